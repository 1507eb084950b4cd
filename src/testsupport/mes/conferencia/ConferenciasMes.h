#pragma once

#include "shared/core/Decimal.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// The checks of a month of the shop, run against the process's database once the month's roads have run. Each
// answers the faults it found as Portuguese texts, one per fault; an empty list means the check passed.
namespace pellurix::teste::mes {

using Falhas = QStringList;

// Every NF-e, NFC-e, event and voiding XML under `pasta` (its sub-folders included), validated by xmllint
// against each schema series under `pastaEsquemas` (PL_009_V4, PL_010) that carries its schema and its
// signature verified by xmlsec1 trusting only the CA in `caConfiavel` (PEM). Other XML files (answers, NFS-e)
// are left alone. The programs run without a shell, a batch of files per run. `conferidos`, when given,
// receives how many files were checked.
Falhas conferirXmlsFiscais(
    const QString& pasta, const QString& pastaEsquemas, const QString& caConfiavel, int* conferidos = nullptr);

// The status the tax authority holds for a key, as its double remembers it (key -> cStat).
using SituacoesSefaz = QMap<QString, int>;

// The authority's memory against the database's notes (VEN_NF): every key it holds authorised is authorised
// or cancelled here, every key it holds cancelled is cancelled here, and every note authorised or cancelled
// here is known to it with that status. Then each sale of `vendas` (VEN_BASIC keys of orders, or of notes
// issued on their own) has exactly one authorised note.
Falhas conferirAutorizacoes(const SituacoesSefaz& sefaz, const QList<qint64>& vendas);

// The fiscal numbering of NF-e and NFC-e: per branch, type and series, no number held by two documents and
// every number between the first and the last held by a document or by a voiding record.
Falhas conferirNumeracao();

// The register days of the period (of the register branch): each closed day's closing ("SALDO DE CAIXA") is
// its carried balance plus its entries less its exits, as the day's statement counts them now; the next day
// of the same department carries that closing. A day left open before a later one of its department is a fault.
Falhas conferirDiasDeCaixa(const QDate& inicio, const QDate& fim);

// Receivables settled in the period against the bank: a settlement's received value is its document plus
// additions less discounts, less the balance left in a new receivable; a settlement with a bank credit has
// that credit in the ledger for exactly the value received; a credit of a settled slip belongs to one receivable.
Falhas conferirRecebiveisEBanco(const QDate& inicio, const QDate& fim);

// The sales-turnover report of documents for the period and branch, as the screen opens it: each order's net
// total and the report's sum equal the orders the database holds for that period.
Falhas conferirGiroDeVendas(const QDate& inicio, const QDate& fim, int filial);

// The EFD ICMS/IPI file of the period: the independent reading of the file, then its C100 against the
// month's documents in the database (every authorised NF-e and NFC-e of the branch as a regular document, every
// cancelled one present and not as regular, every voided number as situation 05, the purchases with their keys)
// and against the month's XML under `pastasXml` (every note authorised in production in the period with the
// values of its total, cancelled ones as cancelled, every number voided in production; none when empty), its C190
// summed per regular document against the C100's VL_DOC, and E110's debits and credits against the C190.
Falhas conferirSpedDoMes(
    const QString& arquivoSped, const QDate& inicio, const QDate& fim, int filial, const QStringList& pastasXml);

// Stock of the products of a branch (column ESTOQUE_ATUAL_FILIAL<n>, code -> quantity).
using EstoquePorProduto = QMap<QString, Decimal>;
EstoquePorProduto lerEstoque(int filial);

// Each product's stock now against its stock at the start (`inicial`, read with lerEstoque) plus the period's
// purchases, less the items of the sales of the types in `tiposQueBaixam`, plus entry and less exit adjustments: a
// product whose stock another product holds moves that one's, by its quantity per unit, and keeps its own. Services and
// the waiter's charge are left out.
Falhas conferirEstoque(const EstoquePorProduto& inicial, const QDate& inicio, const QDate& fim, int filial,
    const QStringList& tiposQueBaixam = { QStringLiteral("PED") });

} // namespace pellurix::teste::mes
