/*
 * Compares each item's CFOP with the direction and destination its note declares, and returns the
 * first disagreement as a rejection. One streaming pass over the XML gathers tpNF, idDest and the
 * CFOPs, and the rules then walk that list in item order. The order of items and of tests
 * therefore decides which code is returned.
 */
#include "testsupport/sefaz/CfopSefaz.h"

#include <QStringList>
#include <QXmlStreamReader>

namespace pellurix::teste {

namespace {

struct CamposCfop {
    QString tpNF;
    QString idDest;
    QStringList cfops; // one per item, in order
};

// The stack of open elements lets a tag count only under its expected parent, so a CFOP outside
// prod is ignored.
CamposCfop lerCamposCfop(const QString& nfe)
{
    CamposCfop campos;
    QXmlStreamReader leitor(nfe);
    QStringList caminho;
    while (!leitor.atEnd()) {
        leitor.readNext();
        if (leitor.isStartElement()) {
            const QString nome = leitor.name().toString();
            // At the root the stack is empty and value(-1) gives an empty string, which matches no
            // parent.
            const QString pai = caminho.value(caminho.size() - 1);
            caminho << nome;
            if (pai == QLatin1String("ide") && nome == QLatin1String("tpNF"))
                campos.tpNF = leitor.readElementText().trimmed();
            else if (pai == QLatin1String("ide") && nome == QLatin1String("idDest"))
                campos.idDest = leitor.readElementText().trimmed();
            else if (pai == QLatin1String("prod") && nome == QLatin1String("CFOP"))
                campos.cfops << leitor.readElementText().trimmed();
            else
                continue;
            caminho.removeLast(); // readElementText consumed the end of the element
        } else if (leitor.isEndElement() && !caminho.isEmpty()) {
            caminho.removeLast();
        }
    }
    return campos;
}

// The destination a CFOP's first digit names, as idDest writes it: 1 in the state, 2 another state, 3 abroad.
QChar destinoDoCfop(QChar primeiro)
{
    switch (primeiro.toLatin1()) {
    case '1':
    case '5':
        return QLatin1Char('1');
    case '2':
    case '6':
        return QLatin1Char('2');
    default:
        return QLatin1Char('3');
    }
}

} // namespace

RejeicaoTotais Confere_CFOP_NFe(const QString& nfe)
{
    const CamposCfop campos = lerCamposCfop(nfe);
    for (const QString& cfop : campos.cfops) {
        if (cfop.isEmpty())
            continue;
        const QChar primeiro = cfop.at(0);
        const bool entrada = primeiro >= QLatin1Char('1') && primeiro <= QLatin1Char('3');
        const bool saida = primeiro >= QLatin1Char('5') && primeiro <= QLatin1Char('7');
        // Direction is tested before destination: CFOP 2102 with tpNF 1 and idDest 1 gives 518,
        // not 732.
        if (campos.tpNF == QLatin1String("1") && entrada)
            return { 518, QStringLiteral("Rejeicao: CFOP de entrada para NF-e de saida") };
        if (campos.tpNF == QLatin1String("0") && saida)
            return { 519, QStringLiteral("Rejeicao: CFOP de saida para NF-e de entrada") };
        // A first digit outside 1-3 and 5-7, or a note without idDest, leaves nothing to compare.
        if ((!entrada && !saida) || campos.idDest.isEmpty())
            continue;
        // CFOP 6102 gives '2'; with idDest 1 they differ and the result is 732.
        const QChar destino = destinoDoCfop(primeiro);
        if (campos.idDest.at(0) == destino)
            continue;
        if (destino == QLatin1Char('3'))
            return { 731, QStringLiteral("Rejeicao: CFOP de operacao com Exterior e idDest <> 3") };
        if (destino == QLatin1Char('2'))
            return { 732, QStringLiteral("Rejeicao: CFOP de operacao interestadual e idDest <> 2") };
        return { 733, QStringLiteral("Rejeicao: CFOP de operacao interna e idDest <> 1") };
    }
    return {};
}

} // namespace pellurix::teste
