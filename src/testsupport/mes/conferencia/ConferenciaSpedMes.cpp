/*
 * Checks a month's SPED file against the database, the XML of the notes and its own totals. The
 * text is first parsed into its C100 documents, each with the sums of its C190, and its E110; the
 * later checks work on that parsed form and not on the text. The database is reduced to sets of
 * access keys and voided numbers, which are compared with the file in both directions. The checks
 * append to one fault list and run one after the other whatever the earlier ones found.
 */
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "testsupport/ConferenciaSped.h"
#include "testsupport/mes/conferencia/ConferenciasMes.h"
#include "testsupport/mes/conferencia/FiscaisDoMesXml.h"
#include "testsupport/mes/conferencia/SituacoesNota.h"

#include <QFile>
#include <QSet>
#include <QSqlQuery>

namespace pellurix::teste::mes {

namespace {

// A record of the file, its fields numbered as the layout numbers them (REG = 1).
struct RegistroEfd {
    QStringList campos;
    // A field past the end of the record reads as empty instead of failing, so a short record
    // shows up as differences in the checks.
    QString campo(int n) const { return campos.value(n - 1); }
    Decimal valor(int n) const
    {
        // The file writes decimals with a comma: 1234,56 becomes 1234.56 before it is parsed.
        return Decimal::fromString(QString(campo(n)).replace(QLatin1Char(','), QLatin1Char('.')));
    }
};

// A C100 with the sums of its C190.
struct DocumentoEfd {
    // Fields used by number here and below: 2 is the operation (1 for outgoing), 3 the issuer (0
    // for the branch itself, 1 for a third party), 5 the model, 6 the situation, 7 the series, 8
    // the number, 9 the access key and 12 the total.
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
    // Empty when the file has no E110, which the assessment check reports as a fault of its own.
    std::optional<RegistroEfd> e110;
};

ArquivoEfd lerEfd(const QByteArray& conteudo)
{
    ArquivoEfd arquivo;
    for (QByteArray linha : conteudo.split('\n')) {
        // Drops the carriage return of a CRLF ending; left in place, it would make the cut below
        // remove it and not the closing bar.
        linha = linha.trimmed();
        if (linha.size() < 2)
            continue;
        // Cutting the outer bars lets the field numbers match the layout: |C100|1|0| becomes C100,
        // 1 and 0, that is, fields 1, 2 and 3.
        const RegistroEfd r { QString::fromLatin1(linha.mid(1, linha.size() - 2)).split(QLatin1Char('|')) };
        const QString reg = r.campo(1);
        if (reg == QLatin1String("C100"))
            arquivo.documentos.append({ r, {}, {} });
        else if (reg == QLatin1String("C190") && !arquivo.documentos.isEmpty()) {
            // A C190 carries no key of its document; it belongs to the last C100 read, so the
            // order of the lines matters. Field 5 is the value of the operation and field 7 its
            // ICMS.
            arquivo.documentos.last().operacaoC190 += r.valor(5);
            arquivo.documentos.last().icmsC190 += r.valor(7);
        } else if (reg == QLatin1String("E110"))
            arquivo.e110 = r;
    }
    return arquivo;
}

// The database's documents of the period: notes of the branch (NF-e and NFC-e) by status (authorised or
// cancelled), voided numbers (model, series, number) and purchases.
struct ChavesDoBanco {
    QSet<QString> autorizadas, canceladas, compras;
    QSet<QString> inutilizadas; // "55/1/12"
};

// The number goes through an integer, so leading zeros do not matter, while model and series are
// compared as text. The database and XML checks must both build the key here to match what the
// file yields.
QString numeroDoModelo(const QString& modelo, const QString& serie, qint64 numero)
{
    return QStringLiteral("%1/%2/%3").arg(modelo, serie).arg(numero);
}

ChavesDoBanco chavesDoBanco(const QDate& inicio, const QDate& fim, int filial)
{
    ChavesDoBanco c;
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT NF.CHAVE_NFE, NF.STATUS_NF, VB.TIPO_DOC, VB.SERIE_NF, VB.NR_NF FROM VEN_BASIC VB JOIN "
                       "VEN_NF NF ON NF.CHAVE_TABELA = VB.CHAVE_TABELA WHERE VB.TIPO_DOC IN ('NF', 'NFC') AND "
                       "VB.FILIAL = ? AND VB.DATA_EMISSAO BETWEEN ? AND ?"),
        { filial, inicio, fim });
    while (q.next()) {
        const QString chave = textoDoCampo(q, 0).trimmed();
        const QString status = textoDoCampo(q, 1).trimmed();
        // Tested before the key, because a voided number is identified by model, series and number
        // and has to count even when it has no key.
        if (status == QLatin1String("102"))
            c.inutilizadas.insert(numeroDoModelo(
                textoDoCampo(q, 2).trimmed() == QLatin1String("NFC") ? QStringLiteral("65") : QStringLiteral("55"),
                textoDoCampo(q, 3).trimmed(), q.value(4).toLongLong()));
        else if (chave.isEmpty())
            continue;
        else if (autorizadaNoBanco(status))
            c.autorizadas.insert(chave);
        else if (canceladaNoBanco(status))
            c.canceladas.insert(chave);
    }
    // Purchases without a key are left out, as there would be nothing to look for in the file.
    QSqlQuery compras = Executa_Select(
        QStringLiteral("SELECT CHAVE_NF_E FROM COM_BASIC WHERE FILIAL = ? AND DATA BETWEEN ? AND ? AND "
                       "COALESCE(CHAVE_NF_E, '') <> ''"),
        { filial, inicio, fim });
    while (compras.next())
        c.compras.insert(textoDoCampo(compras, 0).trimmed());
    return c;
}

QString modeloNome(const QString& modelo)
{
    return modelo == QLatin1String("65") ? QStringLiteral("NFC-e") : QStringLiteral("NF-e");
}

// Goes over the file first, asking whether each regular document is known to the database, then
// over the database's sets, asking whether each entry is in the file. Own and third-party
// documents are told apart by the issuer in field 3, not by the direction in field 2, so an
// incoming note issued by the branch is still looked up among its own notes.
void conferirDocumentos(const ArquivoEfd& efd, const ChavesDoBanco& banco, Falhas& falhas)
{
    QSet<QString> proprias, entradas, todas, inutilizadas;
    for (const DocumentoEfd& d : efd.documentos) {
        // Holds the keys of documents in whatever situation: a cancelled note only has to be
        // present here, and one written as regular is reported separately below.
        todas.insert(d.chave());
        if (d.c100.campo(6) == QLatin1String("05"))
            inutilizadas.insert(numeroDoModelo(d.c100.campo(5), d.c100.campo(7), d.c100.campo(8).toLongLong()));
        // Cancelled, voided and other situations take no part in the value check or in the sets of
        // regular keys.
        if (!d.regular())
            continue;
        (d.c100.campo(3) == QLatin1String("0") ? proprias : entradas).insert(d.chave());
        // Cancelled comes before not authorised: a cancelled key is in neither set of valid notes,
        // and the first matching branch gives the more exact reason, once.
        if (d.c100.campo(3) == QLatin1String("0") && banco.canceladas.contains(d.chave()))
            falhas << d.texto() + QStringLiteral(": nota cancelada escriturada como regular");
        else if (d.c100.campo(3) == QLatin1String("0") && !banco.autorizadas.contains(d.chave()))
            falhas << d.texto() + QStringLiteral(": não é nota autorizada do período no banco");
        else if (d.c100.campo(3) == QLatin1String("1") && !d.chave().isEmpty() && !banco.compras.contains(d.chave()))
            falhas << d.texto() + QStringLiteral(": não é compra do período no banco");
        if (d.operacaoC190 != d.c100.valor(12))
            falhas << d.texto()
                    + QStringLiteral(": VL_DOC %1, os C190 somam %2")
                          .arg(d.c100.valor(12).toString(2), d.operacaoC190.toString(2));
    }
    for (const QString& chave : banco.autorizadas)
        if (!proprias.contains(chave))
            falhas << QStringLiteral("nota autorizada %1 fora do SPED").arg(chave);
    for (const QString& chave : banco.canceladas)
        if (!todas.contains(chave))
            falhas << QStringLiteral("nota cancelada %1 fora do SPED").arg(chave);
    for (const QString& chave : banco.compras)
        if (!entradas.contains(chave))
            falhas << QStringLiteral("compra de chave %1 fora do SPED").arg(chave);
    for (const QString& numero : banco.inutilizadas)
        if (!inutilizadas.contains(numero))
            falhas << QStringLiteral("número inutilizado %1 (modelo/série/número) fora do SPED").arg(numero);
}

// The file against the month's own XML: every note authorised in production in the period is in it with the
// values of its total (a cancelled one as cancelled), every number voided in production as situation 05.
void conferirXmls(const ArquivoEfd& efd, const FiscaisDoMes& xml, const QDate& inicio, const QDate& fim, Falhas& falhas)
{
    // Points into the list held by the parsed file, so that list must not change while the map is
    // in use. Documents without a key are left out, since they would all share the empty one.
    QMap<QString, const DocumentoEfd*> porChave;
    QSet<QString> inutilizados;
    for (const DocumentoEfd& d : efd.documentos) {
        if (!d.chave().isEmpty())
            porChave.insert(d.chave(), &d);
        if (d.c100.campo(6) == QLatin1String("05"))
            inutilizados.insert(numeroDoModelo(d.c100.campo(5), d.c100.campo(7), d.c100.campo(8).toLongLong()));
    }
    for (const NotaXml& n : xml.notas) {
        // The folders may hold notes of other days; both ends of the period are included.
        if (n.emissao < inicio || n.emissao > fim)
            continue;
        const QString nome = QStringLiteral("%1 nº %2 (chave %3)").arg(modeloNome(n.modelo), n.numero, n.chave);
        const DocumentoEfd* d = porChave.value(n.chave);
        if (!d) {
            falhas << nome + QStringLiteral(" autorizada fora do SPED");
            continue;
        }
        const bool cancelada = xml.canceladas.contains(n.chave);
        // Both sides must agree: a cancelled note needs situation 02, and a note that was not
        // cancelled must not have it. On a mismatch the values are not compared.
        if (cancelada != (d->c100.campo(6) == QLatin1String("02"))) {
            falhas << nome
                    + QStringLiteral(": situação %1 no SPED, o XML a tem %2")
                          .arg(
                              d->c100.campo(6), cancelada ? QStringLiteral("cancelada") : QStringLiteral("autorizada"));
            continue;
        }
        // The values of a cancelled note are not compared, only its presence and situation.
        if (cancelada)
            continue;
        // Differences are gathered so that a note gives one fault listing them all, not one for
        // each field.
        QStringList diferencas;
        const auto compara = [&](const char* campo, int numero, const Decimal& esperado) {
            if (d->c100.valor(numero) != esperado)
                diferencas << QStringLiteral("%1 %2 (XML %3)")
                                  .arg(QLatin1String(campo), d->c100.valor(numero).toString(2), esperado.toString(2));
        };
        compara("VL_DOC", 12, n.vNF);
        compara("VL_DESC", 14, n.vDesc);
        compara("VL_MERC", 16, n.vProd);
        compara("VL_BC_ICMS", 21, n.vBC);
        compara("VL_ICMS", 22, n.vICMS);
        // ST and IPI are compared for model 55 only; for an NFC-e these two fields are not looked
        // at.
        if (n.modelo == QLatin1String("55")) {
            compara("VL_ICMS_ST", 24, n.vST);
            compara("VL_IPI", 25, n.vIPI);
        }
        if (d->c100.campo(5) != n.modelo || d->c100.campo(8) != n.numero)
            diferencas << QStringLiteral("modelo %1 nº %2").arg(d->c100.campo(5), d->c100.campo(8));
        if (!diferencas.isEmpty())
            falhas << nome + QStringLiteral(": ") + diferencas.join(QStringLiteral(", "));
    }
    for (const InutilizacaoXml& i : xml.inutilizacoes) {
        if (i.recebimento < inicio || i.recebimento > fim)
            continue;
        // A voiding covers a range with both ends included: 12 to 14 needs three separate
        // documents of situation 05 in the file.
        for (qint64 numero = i.inicial; numero <= i.final; ++numero)
            if (!inutilizados.contains(numeroDoModelo(i.modelo, i.serie, numero)))
                falhas << QStringLiteral("%1 série %2 nº %3 inutilizada fora do SPED")
                              .arg(modeloNome(i.modelo), i.serie)
                              .arg(numero);
    }
}

// E110 against the C190 of the regular documents, and its balance against its own fields.
void conferirApuracao(const ArquivoEfd& efd, Falhas& falhas)
{
    if (!efd.e110) {
        falhas << QStringLiteral("SPED sem E110");
        return;
    }
    // Only regular documents count, and the direction in field 2 decides the side: the ICMS of
    // outgoing ones is a debit, that of incoming ones a credit.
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
    // Fields 2 to 5 add to the debit side, 6 to 10 to the credit side, the last being the credit
    // brought from the previous period.
    const Decimal saldo = e.valor(2) + e.valor(3) + e.valor(4) + e.valor(5)
        - (e.valor(6) + e.valor(7) + e.valor(8) + e.valor(9) + e.valor(10));
    // The balance goes to one field only and the other must be zero: debits of 900 against credits
    // of 700 plus 300 brought forward give -100, so field 11 must be 0 and field 14 must be 100.
    const Decimal apurado = saldo.negativo() ? Decimal() : saldo;
    const Decimal credor = saldo.negativo() ? Decimal() - saldo : Decimal();
    if (e.valor(11) != apurado || e.valor(14) != credor)
        falhas << QStringLiteral("E110: saldo apurado %1 e credor %2, os débitos e créditos dão %3 e %4")
                      .arg(e.valor(11).toString(2), e.valor(14).toString(2), apurado.toString(2), credor.toString(2));
    // Uses the file's own field 11, so a wrong balance is reported above and does not repeat here
    // as long as the deduction was done right.
    if (e.valor(13) != e.valor(11) - e.valor(12))
        falhas << QStringLiteral("E110: ICMS a recolher %1 difere do saldo apurado %2 - deduções %3")
                      .arg(e.valor(13).toString(2), e.valor(11).toString(2), e.valor(12).toString(2));
}

} // namespace

Falhas conferirSpedDoMes(
    const QString& arquivoSped, const QDate& inicio, const QDate& fim, int filial, const QStringList& pastasXml)
{
    QFile arquivo(arquivoSped);
    if (!arquivo.open(QIODevice::ReadOnly))
        return { QStringLiteral("SPED %1 não abre: %2").arg(arquivoSped, arquivo.errorString()) };
    const QByteArray conteudo = arquivo.readAll();
    Falhas falhas;
    // Faults in the file's own structure are told with a prefix and do not stop the comparisons
    // that follow.
    for (const QString& falha : conferirArquivoSped(conteudo))
        falhas << QStringLiteral("SPED: ") + falha;
    const ArquivoEfd efd = lerEfd(conteudo);
    conferirDocumentos(efd, chavesDoBanco(inicio, fim, filial), falhas);
    // Without XML folders this check is skipped, and the file is still held against the database
    // and its own totals.
    if (!pastasXml.isEmpty())
        conferirXmls(efd, lerFiscaisDoMes(pastasXml), inicio, fim, falhas);
    conferirApuracao(efd, falhas);
    return falhas;
}

} // namespace pellurix::teste::mes
