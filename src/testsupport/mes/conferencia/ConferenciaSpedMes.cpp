#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "testsupport/ConferenciaSped.h"
#include "testsupport/mes/conferencia/ConferenciasMes.h"
#include "testsupport/mes/conferencia/SituacoesNota.h"

#include <QDirIterator>
#include <QFile>
#include <QSet>
#include <QSqlQuery>
#include <QXmlStreamReader>

namespace pellurix::teste::mes {

namespace {

// A record of the file, its fields numbered as the layout numbers them (REG = 1).
struct RegistroEfd {
    QStringList campos;
    QString campo(int n) const { return campos.value(n - 1); }
    Decimal valor(int n) const
    {
        return Decimal::fromString(QString(campo(n)).replace(QLatin1Char(','), QLatin1Char('.')));
    }
};

// A C100 with the sums of its C190.
struct DocumentoEfd {
    RegistroEfd c100;
    Decimal operacaoC190, icmsC190;
    bool saida() const { return c100.campo(2) == QLatin1String("1"); }
    bool regular() const { return c100.campo(6) == QLatin1String("00"); }
    QString chave() const { return c100.campo(9); }
    QString texto() const
    {
        return QStringLiteral("C100 %1 nº %2 (chave %3)")
            .arg(saida() ? QStringLiteral("de saída") : QStringLiteral("de entrada"), c100.campo(8), chave());
    }
};

struct ArquivoEfd {
    QList<DocumentoEfd> documentos;
    std::optional<RegistroEfd> e110;
};

ArquivoEfd lerEfd(const QByteArray& conteudo)
{
    ArquivoEfd arquivo;
    for (QByteArray linha : conteudo.split('\n')) {
        linha = linha.trimmed();
        if (linha.size() < 2)
            continue;
        const RegistroEfd r { QString::fromLatin1(linha.mid(1, linha.size() - 2)).split(QLatin1Char('|')) };
        const QString reg = r.campo(1);
        if (reg == QLatin1String("C100"))
            arquivo.documentos.append({ r, {}, {} });
        else if (reg == QLatin1String("C190") && !arquivo.documentos.isEmpty()) {
            arquivo.documentos.last().operacaoC190 += r.valor(5);
            arquivo.documentos.last().icmsC190 += r.valor(7);
        } else if (reg == QLatin1String("E110"))
            arquivo.e110 = r;
    }
    return arquivo;
}

// The total of an authorised note: vNF and the discount (vDesc) of its ICMSTot.
struct TotalXml {
    Decimal vNF, vDesc;
};

// The total of every authorised note (nfeProc or signed NFe) under the folder, by key.
QMap<QString, TotalXml> totaisDosXml(const QString& pasta)
{
    QMap<QString, TotalXml> totais;
    QDirIterator it(
        pasta, { QStringLiteral("*.xml"), QStringLiteral("*.XML") }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile arquivo(it.next());
        if (!arquivo.open(QIODevice::ReadOnly))
            continue;
        QXmlStreamReader leitor(&arquivo);
        QString chave;
        bool noTotal = false; // the items carry a vDesc of their own
        TotalXml total;
        while (!leitor.atEnd()) {
            if (leitor.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (chave.isEmpty() && leitor.name() != QLatin1String("nfeProc") && leitor.name() != QLatin1String("NFe"))
                break; // events, voidings, answers
            if (leitor.name() == QLatin1String("infNFe"))
                chave = leitor.attributes().value(QLatin1String("Id")).toString().mid(3);
            else if (leitor.name() == QLatin1String("ICMSTot"))
                noTotal = true;
            else if (noTotal && leitor.name() == QLatin1String("vDesc"))
                total.vDesc = Decimal::fromString(leitor.readElementText());
            else if (noTotal && leitor.name() == QLatin1String("vNF") && !chave.isEmpty()) {
                total.vNF = Decimal::fromString(leitor.readElementText());
                totais.insert(chave, total);
                break;
            }
            if (leitor.name() == QLatin1String("nfeProc"))
                chave = QStringLiteral("?"); // a processed note: its infNFe follows
        }
    }
    totais.remove(QStringLiteral("?"));
    return totais;
}

// The database's keys of the period: output NF-e by status (authorised or cancelled), and purchases.
struct ChavesDoBanco {
    QSet<QString> autorizadas, canceladas, compras;
};

ChavesDoBanco chavesDoBanco(const QDate& inicio, const QDate& fim, int filial)
{
    ChavesDoBanco c;
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT NF.CHAVE_NFE, NF.STATUS_NF FROM VEN_BASIC VB JOIN VEN_NF NF ON NF.CHAVE_TABELA = "
                       "VB.CHAVE_TABELA WHERE VB.TIPO_DOC = 'NF' AND VB.FILIAL = ? AND VB.DATA_EMISSAO BETWEEN ? AND ? "
                       "AND COALESCE(NF.CHAVE_NFE, '') <> ''"),
        { filial, inicio, fim });
    while (q.next()) {
        const QString status = textoDoCampo(q, 1).trimmed();
        if (autorizadaNoBanco(status))
            c.autorizadas.insert(textoDoCampo(q, 0).trimmed());
        else if (canceladaNoBanco(status))
            c.canceladas.insert(textoDoCampo(q, 0).trimmed());
    }
    QSqlQuery compras = Executa_Select(
        QStringLiteral("SELECT CHAVE_NF_E FROM COM_BASIC WHERE FILIAL = ? AND DATA BETWEEN ? AND ? AND "
                       "COALESCE(CHAVE_NF_E, '') <> ''"),
        { filial, inicio, fim });
    while (compras.next())
        c.compras.insert(textoDoCampo(compras, 0).trimmed());
    return c;
}

void conferirDocumentos(const ArquivoEfd& efd, const ChavesDoBanco& banco, const QMap<QString, TotalXml>& totaisXml,
    bool comXml, Falhas& falhas)
{
    QSet<QString> saidas, entradas, todas;
    for (const DocumentoEfd& d : efd.documentos) {
        todas.insert(d.chave());
        if (!d.regular())
            continue;
        (d.saida() ? saidas : entradas).insert(d.chave());
        if (d.saida() && banco.canceladas.contains(d.chave()))
            falhas << d.texto() + QStringLiteral(": nota cancelada escriturada como regular");
        else if (d.saida() && !banco.autorizadas.contains(d.chave()))
            falhas << d.texto() + QStringLiteral(": não é NF-e autorizada do período no banco");
        else if (!d.saida() && !d.chave().isEmpty() && !banco.compras.contains(d.chave()))
            falhas << d.texto() + QStringLiteral(": não é compra do período no banco");
        if (d.operacaoC190 != d.c100.valor(12))
            falhas << d.texto()
                    + QStringLiteral(": VL_DOC %1, os C190 somam %2")
                          .arg(d.c100.valor(12).toString(2), d.operacaoC190.toString(2));
        if (d.saida() && comXml) {
            if (!totaisXml.contains(d.chave()))
                falhas << d.texto() + QStringLiteral(": XML autorizado não encontrado");
            else if (const TotalXml xml = totaisXml.value(d.chave());
                     xml.vNF != d.c100.valor(12) || xml.vDesc != d.c100.valor(14))
                falhas << d.texto()
                        + QStringLiteral(": VL_DOC %1 e VL_DESC %2, o XML autorizado tem vNF %3 e vDesc %4")
                              .arg(d.c100.valor(12).toString(2), d.c100.valor(14).toString(2), xml.vNF.toString(2),
                                  xml.vDesc.toString(2));
        }
    }
    for (const QString& chave : banco.autorizadas)
        if (!saidas.contains(chave))
            falhas << QStringLiteral("NF-e autorizada %1 fora do SPED").arg(chave);
    for (const QString& chave : banco.canceladas)
        if (!todas.contains(chave))
            falhas << QStringLiteral("NF-e cancelada %1 fora do SPED").arg(chave);
    for (const QString& chave : banco.compras)
        if (!entradas.contains(chave))
            falhas << QStringLiteral("compra de chave %1 fora do SPED").arg(chave);
}

// E110 against the C190 of the regular documents, and its balance against its own fields.
void conferirApuracao(const ArquivoEfd& efd, Falhas& falhas)
{
    if (!efd.e110) {
        falhas << QStringLiteral("SPED sem E110");
        return;
    }
    Decimal debitos, creditos;
    for (const DocumentoEfd& d : efd.documentos)
        if (d.regular())
            (d.saida() ? debitos : creditos) += d.icmsC190;
    const RegistroEfd& e = *efd.e110;
    if (e.valor(2) != debitos)
        falhas << QStringLiteral("E110: VL_TOT_DEBITOS %1, os C190 de saída somam %2")
                      .arg(e.valor(2).toString(2), debitos.toString(2));
    if (e.valor(6) != creditos)
        falhas << QStringLiteral("E110: VL_TOT_CREDITOS %1, os C190 de entrada somam %2")
                      .arg(e.valor(6).toString(2), creditos.toString(2));
    const Decimal saldo = e.valor(2) + e.valor(3) + e.valor(4) + e.valor(5)
        - (e.valor(6) + e.valor(7) + e.valor(8) + e.valor(9) + e.valor(10));
    const Decimal apurado = saldo.negativo() ? Decimal() : saldo;
    const Decimal credor = saldo.negativo() ? Decimal() - saldo : Decimal();
    if (e.valor(11) != apurado || e.valor(14) != credor)
        falhas << QStringLiteral("E110: saldo apurado %1 e credor %2, os débitos e créditos dão %3 e %4")
                      .arg(e.valor(11).toString(2), e.valor(14).toString(2), apurado.toString(2), credor.toString(2));
    if (e.valor(13) != e.valor(11) - e.valor(12))
        falhas << QStringLiteral("E110: ICMS a recolher %1 difere do saldo apurado %2 - deduções %3")
                      .arg(e.valor(13).toString(2), e.valor(11).toString(2), e.valor(12).toString(2));
}

} // namespace

Falhas conferirSpedDoMes(
    const QString& arquivoSped, const QDate& inicio, const QDate& fim, int filial, const QString& pastaXml)
{
    QFile arquivo(arquivoSped);
    if (!arquivo.open(QIODevice::ReadOnly))
        return { QStringLiteral("SPED %1 não abre: %2").arg(arquivoSped, arquivo.errorString()) };
    const QByteArray conteudo = arquivo.readAll();
    Falhas falhas;
    for (const QString& falha : conferirArquivoSped(conteudo))
        falhas << QStringLiteral("SPED: ") + falha;
    const ArquivoEfd efd = lerEfd(conteudo);
    const bool comXml = !pastaXml.isEmpty();
    conferirDocumentos(efd, chavesDoBanco(inicio, fim, filial),
        comXml ? totaisDosXml(pastaXml) : QMap<QString, TotalXml>(), comXml, falhas);
    conferirApuracao(efd, falhas);
    return falhas;
}

} // namespace pellurix::teste::mes
