/*
 * Compares the notes SEFAZ holds with the notes of the database, in both directions, then checks
 * that a list of sales has one authorised note per sale. The notes are read once into a map by
 * access key and set against SEFAZ's map of key to cStat; the sales are counted by queries of
 * their own. No check stops at its first difference: they add their texts to one shared list, and
 * an empty list means agreement.
 */
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "testsupport/mes/conferencia/ConferenciasMes.h"
#include "testsupport/mes/conferencia/SituacoesNota.h"

#include <QSqlQuery>

namespace pellurix::teste::mes {

namespace {

// The double's cStat: authorised (in or out of time) or cancelled.
bool autorizadaNaSefaz(int cStat)
{
    return cStat == 100 || cStat == 150;
}
constexpr int kCanceladaNaSefaz = 101;

struct NotaNoBanco {
    QString numero; // NR_PED_ORC_OS
    QString status;
};

// Every note of the database with an access key, by key; a key held by two rows is a fault of its own.
QMap<QString, NotaNoBanco> notasDoBanco(Falhas& falhas)
{
    QMap<QString, NotaNoBanco> notas;
    QSqlQuery q = Executa_Select(QStringLiteral(
        "SELECT NF.CHAVE_NFE, VB.NR_PED_ORC_OS, NF.STATUS_NF FROM VEN_NF NF JOIN VEN_BASIC VB ON "
        "VB.CHAVE_TABELA = NF.CHAVE_TABELA WHERE COALESCE(NF.CHAVE_NFE, '') <> '' ORDER BY NF.CHAVE_TABELA"));
    while (q.next()) {
        const QString chave = textoDoCampo(q, 0).trimmed();
        const NotaNoBanco nota { textoDoCampo(q, 1).trimmed(), textoDoCampo(q, 2).trimmed() };
        if (notas.contains(chave))
            falhas << QStringLiteral("chave %1 gravada em dois documentos: %2 e %3")
                          .arg(chave, notas[chave].numero, nota.numero);
        // Rows come in CHAVE_TABELA order, so of two rows with one key the later replaces the
        // earlier here, and its status is the one the comparison sees.
        notas.insert(chave, nota);
    }
    return notas;
}

void compararComSefaz(const SituacoesSefaz& sefaz, const QMap<QString, NotaNoBanco>& notas, Falhas& falhas)
{
    for (auto s = sefaz.cbegin(); s != sefaz.cend(); ++s) {
        const auto nota = notas.constFind(s.key());
        // A key the database lacks gets an empty status and goes through the same tests as a
        // stored note.
        const QString status = nota == notas.cend() ? QString() : nota->status;
        // A note cancelled here but authorised there is kept out of this test so that the next
        // branch can report it in its own words.
        if (autorizadaNaSefaz(s.value()) && !autorizadaNoBanco(status) && !canceladaNoBanco(status))
            falhas << (nota == notas.cend()
                    ? QStringLiteral("chave %1 autorizada na SEFAZ e ausente do banco").arg(s.key())
                    : QStringLiteral("chave %1 (%2) autorizada na SEFAZ e com status \"%3\" no banco")
                          .arg(s.key(), nota->numero, status));
        else if (autorizadaNaSefaz(s.value()) && canceladaNoBanco(status))
            falhas
                << QStringLiteral("chave %1 (%2) cancelada no banco e autorizada na SEFAZ").arg(s.key(), nota->numero);
        else if (s.value() == kCanceladaNaSefaz && !canceladaNoBanco(status))
            falhas << QStringLiteral("chave %1 cancelada na SEFAZ e com status \"%2\" no banco").arg(s.key(), status);
    }
    for (auto n = notas.cbegin(); n != notas.cend(); ++n) {
        // Other statuses are passed over: a note neither authorised nor cancelled here need not be
        // known to SEFAZ.
        if ((autorizadaNoBanco(n->status) || canceladaNoBanco(n->status)) && !sefaz.contains(n.key()))
            falhas << QStringLiteral("nota %1 (chave %2) com status %3 no banco e desconhecida da SEFAZ")
                          .arg(n->numero, n.key(), n->status);
    }
}

void conferirUmaNotaPorVenda(const QList<qint64>& vendas, Falhas& falhas)
{
    for (const qint64 venda : vendas) {
        // A note issued on its own is the sale; an order counts the notes issued from it.
        QSqlQuery q = Executa_Select(
            QStringLiteral("SELECT VB.NR_PED_ORC_OS, (SELECT COUNT(*) FROM VEN_BASIC N JOIN VEN_NF VN ON "
                           "VN.CHAVE_TABELA = N.CHAVE_TABELA WHERE VN.STATUS_NF IN ('100', '150') AND "
                           "(N.CHAVE_TABELA = VB.CHAVE_TABELA OR (N.ORIGEM_DOC = VB.NR_PED_ORC_OS AND N.TIPO_DOC IN "
                           "('NF', 'NFC')))) FROM VEN_BASIC VB WHERE VB.CHAVE_TABELA = ?"),
            { venda });
        // The count is a subquery, so a sale without notes still returns a row with 0; no row
        // means the sale itself is missing.
        if (!q.next()) {
            falhas << QStringLiteral("venda de chave %1 não está no banco").arg(venda);
            continue;
        }
        const int autorizadas = q.value(1).toInt();
        // An order with an NF and an NFC both authorised counts 2, and one with no authorised note
        // counts 0; both are reported.
        if (autorizadas != 1)
            falhas << QStringLiteral("venda %1 com %2 notas autorizadas (esperada uma)")
                          .arg(textoDoCampo(q, 0).trimmed())
                          .arg(autorizadas);
    }
}

} // namespace

Falhas conferirAutorizacoes(const SituacoesSefaz& sefaz, const QList<qint64>& vendas)
{
    Falhas falhas;
    // The argument is evaluated first, so repeated keys are listed before the differences with
    // SEFAZ.
    compararComSefaz(sefaz, notasDoBanco(falhas), falhas);
    conferirUmaNotaPorVenda(vendas, falhas);
    return falhas;
}

} // namespace pellurix::teste::mes
