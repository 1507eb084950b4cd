// The TXT output of the generic writer: records opened by the groups, filled by the fields.
#include "dfe/core/xml/Gerador.h"

#include <QRegularExpression>

namespace pellurix::dfe {

namespace {
QString chaveDeNivel(const QString& idNivel)
{
    return QLatin1Char('<') + idNivel + QLatin1Char('>');
}

QString marcador(const QString& campo)
{
    return QLatin1Char('|') + campo + QStringLiteral("¨");
}
} // namespace

void TGerador::abrirRegistrosTXT()
{
    if (IDNivel.isEmpty())
        return;
    const QString chave = chaveDeNivel(IDNivel);
    // Each call appends fresh copies, so a group that repeats gets a new record every time. Both
    // sides are compared in capitals, as wGrupo has already raised IDNivel.
    for (const QString& registro : LayoutArquivoTXT)
        if (registro.toUpper().contains(chave))
            ArquivoFormatoTXT += registro + QLatin1Char('\r');
}

void TGerador::preencherTXT(const QString& campo, const QString& conteudo)
{
    const QString chave = chaveDeNivel(IDNivel);
    const QString procurado = marcador(campo);
    QStringList linhas = ArquivoFormatoTXT.split(QLatin1Char('\r'));
    // Every open record with the current key is tried, but a filled placeholder is gone, so
    // earlier copies keep their content. Filling cUF with 35 turns "<B01>B|cUF¨|cNF¨|" into
    // "<B01>B|35|cNF¨|".
    for (QString& linha : linhas) {
        if (!linha.contains(chave, Qt::CaseInsensitive))
            continue;
        const qsizetype p = linha.indexOf(procurado, 0, Qt::CaseInsensitive);
        if (p >= 0)
            linha.replace(p, procurado.size(), QLatin1Char('|') + conteudo);
    }
    ArquivoFormatoTXT = linhas.join(QLatin1Char('\r'));
}

void TGerador::FinalizarTXT(const QString& idDocumento)
{
    QStringList marcadores;
    static const QRegularExpression reMarcador(QStringLiteral("\\|[^|¨]*¨"));
    for (const QString& registro : LayoutArquivoTXT)
        for (const QRegularExpressionMatch& m : reMarcador.globalMatch(registro))
            marcadores.append(m.captured());

    QStringList resultado;
    for (QString linha : ArquivoFormatoTXT.split(QLatin1Char('\r'), Qt::SkipEmptyParts)) {
        // Only an exact, unchanged copy of a template is dropped; a template without placeholders
        // has nothing to receive and is kept.
        if (LayoutArquivoTXT.contains(linha) && linha.contains(QStringLiteral("¨")))
            continue; // a record that received nothing
        const qsizetype id = linha.indexOf(QLatin1String("^ID^"), 1);
        if (id >= 0)
            linha.replace(id, 4, idDocumento);
        // The list keeps duplicates, and each entry clears one occurrence, leaving the bar so that
        // the columns do not shift.
        for (const QString& m : marcadores) {
            const qsizetype p = linha.indexOf(m);
            if (p >= 0)
                linha.replace(p, m.size(), QLatin1Char('|'));
        }
        // The key ends at the first ">". In what follows, a record name of three or more
        // characters that ends in a letter gets that letter in lower case: "C02A|1" becomes
        // "C02a|1".
        const qsizetype fimChave = linha.indexOf(QLatin1Char('>'));
        if (fimChave >= 0) {
            linha = linha.mid(fimChave + 1).trimmed();
            const qsizetype barra = linha.indexOf(QLatin1Char('|'));
            const QString registro = barra < 0 ? linha : linha.left(barra);
            if (registro.size() > 2 && registro.compare(QLatin1String("NOTA FISCAL"), Qt::CaseInsensitive) != 0
                && !registro.back().isDigit())
                linha[registro.size() - 1] = linha[registro.size() - 1].toLower();
        }
        resultado.append(linha);
    }
    ArquivoFormatoTXT = resultado.join(QLatin1String("\r\n"));
}

} // namespace pellurix::dfe
