#pragma once

#include "nfe/emission/GravacaoNF.h"

// The payment plans of the NF being saved (VEN_PLANO) and the receivables they make (DUP_REC, listed in
// the NF's billing rows), in the save's unit of work.
namespace pellurix::nfe {

// "NF03-1-77-02/03" (branch 3, series 1, NF 77, second of three): NF for bank slips and cumulative plans, NP for
// promissory notes, CN for booklets. The series keeps the receivables of two series' NF of one number apart;
// without a series the number is "NF03-77-02/03".
QString Numero_Duplicata_NF(
    const QString& natureza, int filial, const QString& serie, const QString& numeroNF, int ordinal, int planos);

// The recipient row VEN_ORCA, the plans, and one receivable per plan of a receivable nature (bank slip,
// cumulative, promissory note, booklet) while the NF has no settled receivable; the replaced NF's and the
// origin's open receivables go first. With Geral-NuncaGerarContasReceber "S" the taken-over orders'
// receivables get the NF number instead. Refused (RecusaGravacaoNF) when the plans of an altered NF changed
// while it has a settled receivable; a failed invoicing of the origin fails the attempt.
void GravaPlanosReceberNF(ContextoGravacaoNF& c, TDescTransacao& transacao);

} // namespace pellurix::nfe
