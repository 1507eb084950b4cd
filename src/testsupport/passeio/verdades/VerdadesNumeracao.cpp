#include "testsupport/passeio/verdades/ConsultasVerdades.h"
#include "testsupport/passeio/verdades/GruposVerdades.h"

#include <QMap>
#include <QSet>

namespace pellurix::passeio {

using namespace verdades;

namespace {

// The documents' own numbers (orders, quotes, service orders and their quotes): each once. The number carries the
// type and the branch (PED01-123), so once per type is once per branch.
QStringList conferirNumerosDosDocumentos()
{
    QStringList falhas;
    for (const Linha& l : linhas(QStringLiteral("SELECT NR_PED_ORC_OS, LIST(CHAVE_TABELA, ', ') FROM VEN_BASIC WHERE "
                                                "TIPO_DOC IN ('PED', 'ORC', 'OS', 'OSO') GROUP BY TIPO_DOC, "
                                                "NR_PED_ORC_OS HAVING COUNT(*) > 1")))
        falhas << QStringLiteral("número %1 em mais de um documento (chaves %2)").arg(texto(l.at(0)), texto(l.at(1)));
    return falhas;
}

// A number as the municipality and the database may write it (zeros in front or not).
QString semZeros(const QString& n)
{
    bool ok = false;
    const qint64 v = n.trimmed().toLongLong(&ok);
    return ok ? QString::number(v) : n.trimmed();
}

// What the municipality issued: each NFS-e number with the RPS it was issued for.
QMap<QString, QString> rpsDasNotas(const ContextoVerdades& c)
{
    QMap<QString, QString> rpsDaNota;
    for (const auto& [rps, nota] : c.rpsAutorizados)
        rpsDaNota.insert(semZeros(nota), semZeros(rps));
    return rpsDaNota;
}

// The RPS numbers of each branch and series: each on one document, whatever its status (a number handed out stays
// with its document). Then the municipality: no RPS it authorised twice, and each NFS-e held here held by one
// document, the one with the RPS it was issued for, cancelled here as it is there; every NFS-e held here is one it
// issued.
QStringList conferirRps(const ContextoVerdades& c)
{
    QStringList falhas;
    for (const Linha& l : linhas(QStringLiteral(
             "SELECT FILIAL_T1C45, SERIE_T1C6, NR_RPS_T1C3, LIST(CHAVE_TABELA_T1C1, ', ') FROM VEN_NFS_T1 WHERE "
             "NR_RPS_T1C3 IS NOT NULL GROUP BY FILIAL_T1C45, SERIE_T1C6, NR_RPS_T1C3 HAVING COUNT(*) > 1")))
        falhas << QStringLiteral("RPS %1 da série %2 (filial %3) em mais de um documento (chaves %4)")
                      .arg(texto(l.at(2)), texto(l.at(1)), texto(l.at(0)), texto(l.at(3)));
    QSet<QString> rpsAutorizados, canceladas;
    for (const auto& [rps, nota] : c.rpsAutorizados) {
        const QString r = semZeros(rps);
        if (rpsAutorizados.contains(r))
            falhas << QStringLiteral("a prefeitura autorizou o RPS %1 duas vezes").arg(r);
        rpsAutorizados.insert(r);
    }
    const QMap<QString, QString> rpsDaNota = rpsDasNotas(c);
    for (const QString& nota : c.nfseCanceladas)
        canceladas.insert(semZeros(nota));
    QMap<QString, QStringList> documentosDaNota;
    for (const Linha& l :
        linhas(QStringLiteral("SELECT CHAVE_TABELA_T1C1, NR_RPS_T1C3, NR_NF_T1C5, STATUS_T1C44 FROM "
                              "VEN_NFS_T1 WHERE NR_NF_T1C5 IS NOT NULL ORDER BY CHAVE_TABELA_T1C1"))) {
        const QString chave = texto(l.at(0));
        const QString rps = texto(l.at(1));
        const QString nota = semZeros(texto(l.at(2)));
        documentosDaNota[nota] << chave;
        if (!rpsDaNota.contains(nota))
            falhas << QStringLiteral("documento %1 guarda a NFS-e %2 (RPS %3), que a prefeitura não emitiu")
                          .arg(chave, nota, rps);
        else if (rpsDaNota.value(nota) != rps)
            falhas << QStringLiteral("documento %1 guarda a NFS-e %2 com o RPS %3; a prefeitura a emitiu para o RPS %4")
                          .arg(chave, nota, rps, rpsDaNota.value(nota));
        else if (canceladas.contains(nota) != (texto(l.at(3)) == QLatin1String("C")))
            falhas << QStringLiteral("documento %1 guarda a NFS-e %2 com status \"%3\"; na prefeitura ela está %4")
                          .arg(chave, nota, texto(l.at(3)),
                              canceladas.contains(nota) ? QStringLiteral("cancelada") : QStringLiteral("autorizada"));
    }
    for (auto d = documentosDaNota.cbegin(); d != documentosDaNota.cend(); ++d) {
        if (d->size() > 1)
            falhas << QStringLiteral("NFS-e %1 guardada em mais de um documento (chaves %2)")
                          .arg(d.key(), d->join(QStringLiteral(", ")));
    }
    return falhas;
}

// Every NFS-e the municipality issued is held by a document of the program (a note it issued that no document holds
// is a service billed that the shop does not know of). Before the program's consultations ran, one whose RPS a pending
// document holds may still be waiting for its answer.
QStringList conferirNFSeDaPrefeitura(const ContextoVerdades& c)
{
    QSet<QString> guardadas;
    for (const Linha& l : linhas(QStringLiteral("SELECT NR_NF_T1C5 FROM VEN_NFS_T1 WHERE NR_NF_T1C5 IS NOT NULL")))
        guardadas.insert(semZeros(texto(l.at(0))));
    QMap<QString, QString> pendenteDoRps; // RPS -> the pending document that holds it
    for (const Linha& l : linhas(QStringLiteral("SELECT NR_RPS_T1C3, CHAVE_TABELA_T1C1 FROM VEN_NFS_T1 WHERE "
                                                "STATUS_T1C44 = 'P' AND NR_RPS_T1C3 IS NOT NULL")))
        pendenteDoRps.insert(semZeros(texto(l.at(0))), texto(l.at(1)));
    QStringList falhas;
    const QMap<QString, QString> rpsDaNota = rpsDasNotas(c);
    for (auto n = rpsDaNota.cbegin(); n != rpsDaNota.cend(); ++n) {
        if (guardadas.contains(n.key()))
            continue;
        const QString pendente = pendenteDoRps.value(n.value());
        if (!pendente.isEmpty() && !c.consultasFeitas)
            continue;
        falhas << QStringLiteral("NFS-e %1 (RPS %2) emitida pela prefeitura e guardada em nenhum documento%3")
                      .arg(n.key(), n.value(),
                          pendente.isEmpty()
                              ? QString()
                              : QStringLiteral(" (o documento %1, pendente, guarda esse RPS)").arg(pendente));
    }
    return falhas;
}

// Receivables and payables. A receivable's number is its alone also as a bank and a remittance read it (zeros in
// front dropped, upper case); a supplier's document number belongs to one purchase of that supplier.
QStringList conferirTitulos()
{
    QStringList falhas;
    for (const Linha& l : linhas(QStringLiteral(
             "SELECT CODIGO_FORNECEDOR, NUMERO_DOC, LIST(DISTINCT NUMERO_COMPRA, ', ') FROM DUP_PAG WHERE "
             "COALESCE(NUMERO_COMPRA, 0) > 0 GROUP BY CODIGO_FORNECEDOR, NUMERO_DOC HAVING COUNT(DISTINCT "
             "NUMERO_COMPRA) > 1")))
        falhas << QStringLiteral("duplicata %1 do fornecedor %2 em mais de uma compra (%3)")
                      .arg(texto(l.at(1)), texto(l.at(0)), texto(l.at(2)));
    for (const Linha& l :
        linhas(QStringLiteral("SELECT TRIM(LEADING '0' FROM UPPER(NUMERO_DUPLIC)), LIST(NUMERO_DUPLIC, "
                              "', ') FROM DUP_REC GROUP BY 1 HAVING COUNT(*) > 1")))
        falhas << QStringLiteral("número de duplicata %1 em mais de um documento a receber (%2)")
                      .arg(texto(l.at(0)), texto(l.at(1)));
    return falhas;
}

} // namespace

QList<Verdade> verdadesDaNumeracao()
{
    return {
        // NF-e and NFC-e: per branch, type and series, each number on one document, and no number skipped that was
        // not voided (the month's own check, written from the same definition).
        { QStringLiteral("numeracao.fiscal"), {},
            [](const ContextoVerdades&) { return teste::mes::conferirNumeracao(); } },
        { QStringLiteral("numeracao.documentos"), {},
            [](const ContextoVerdades&) { return conferirNumerosDosDocumentos(); } },
        { QStringLiteral("numeracao.rps"), {}, conferirRps },
        { QStringLiteral("numeracao.nfse_da_prefeitura"), {}, conferirNFSeDaPrefeitura },
        { QStringLiteral("numeracao.titulos"), {}, [](const ContextoVerdades&) { return conferirTitulos(); } },
    };
}

} // namespace pellurix::passeio
