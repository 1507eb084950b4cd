#pragma once

#include "shared/core/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The payment forms of a payable's settlement (DUP_PAG_TIPO_PGTO), shared by the settlement of one payable
// and of the marked ones: the forms offered, the code each stores, the checks of the rows typed, and the
// writes each form brings inside the settlement's unit of work (the bank debit, the customer's cheque passed
// on to the supplier) and their undoing when a settlement is cancelled or a payable deleted.
namespace pellurix {

struct TDescTransacao;

// One row of the forms grid as typed.
struct FormaPagamentoPagar {
    QString forma; // the list entry, "02 - Cheque Emitido"; its first two characters are the form's number
    Decimal valor;
    qint64 chequeCliente = 0; // CHEQ_PRE.CHAVE_CHEQ_PRE of form 04
    QString contaBancaria; // CTA_BAN.NUMERO_CONTA of forms 02 and 05
    QString documentoBancario;
    QString historico;
    int contaCaixa = 0; // plan-of-accounts account of the bank movement (single settlement)
};

// The entries of the single settlement's list ("01 - Carteira Dinheiro" ... "06 - PIX") and of the batch's
// (no PIX, "05 - Débito Automático").
const QStringList& Formas_Baixa_Pagar();
const QStringList& Formas_Baixa_Pagar_Marcadas();

// "D", "E", "V", "P", "A", "X" for the numbers 01 to 06, "O" for any other.
QString Codigo_Tipo_Pagamento(const QString& forma);
// 01 and 03: money that leaves the drawer (cash, a client's cheque at sight), as the cash statement counts it; such a
// payment goes through the register day of its date.
bool Forma_Do_Caixa_Pagar(const QString& forma);
bool Forma_Bancaria_Pagar(const QString& forma); // 02, 05
bool Forma_Cheque_Cliente_Pagar(const QString& forma); // 04

// What the dialog does after a refused check: the row and the control to focus ("FORMA", "VALOR",
// "CONTA_BANC", "DOC_BANC", "HISTORICO", "CHEQUE").
struct FocoForma {
    int linha = -1;
    QString controle;
};

// The checks of the rows, in the dialogs' order, each told in its box: every form begins with a number, the
// bank rows carry account, document, history and an amount, a customer cheque is known, still with the business and of
// the row's amount. The first failure; nothing when the rows pass.
std::optional<FocoForma> Valida_Formas_Numeradas(const QList<FormaPagamentoPagar>& formas);
std::optional<FocoForma> Valida_Dados_Bancarios(const QList<FormaPagamentoPagar>& formas);
std::optional<FocoForma> Valida_Cheques_Cliente(const QList<FormaPagamentoPagar>& formas);

// No payment is negative: a row of a negative amount is refused in its box, the row to fix; nothing when every
// amount is 0 or more.
std::optional<FocoForma> Valida_Valores_Nao_Negativos(const QList<FormaPagamentoPagar>& formas);
// A discount above what is owed (the value and its surcharges) would pay a negative amount: refused in its box
// ("ERRO DESCONTO"), false. True when the discount fits.
bool Confere_Desconto_Pagar(const Decimal& valor, const Decimal& acrescimos, const Decimal& descontos);

// The sum of the rows' amounts.
Decimal Total_Formas_Pagar(const QList<FormaPagamentoPagar>& formas);
bool Possui_Forma(const QList<FormaPagamentoPagar>& formas, bool (*tipo)(const QString&));
// The accounts the bank rows debit (the units of work lock them).
QStringList Contas_Das_Formas(const QList<FormaPagamentoPagar>& formas);

// Inside the settlement's unit of work.
// The debit of a bank row of that amount: kind "PE" for an issued cheque (02), "OU" otherwise, the branch given.
// Its key.
qint64 Lanca_Debito_Pagar(const FormaPagamentoPagar& forma, const Decimal& valor, const QDate& data, int contaPlano,
    int filial, TDescTransacao& transacao);
// The payment-form row.
void Grava_Forma_Pagar(qint64 chaveDupPag, int ordem, const FormaPagamentoPagar& forma, const Decimal& valor,
    qint64 chaveMovimento, TDescTransacao& transacao);
// The customer's cheque passed on to the supplier, taken only while it is still with the business; Erro when
// another settlement took it meanwhile.
void Repassa_Cheque_Cliente(qint64 chaveCheque, int fornecedor, const QDate& data, TDescTransacao& transacao);

// The payment forms of the payables undone: each bank movement leaves the ledger whole, each cheque returns to the
// business, and the rows are deleted. Erro when a movement was already compensated ("OK"), or when a movement or
// cheque also paid a settled payable not among them (it would stand whole for less than it paid).
void Desfaz_Formas_Pagar(const QList<qint64>& chavesDupPag, TDescTransacao& transacao);
// The settled payables paid together with this one: those paid on its date whose forms share one of its bank movements
// or customer cheques, and theirs in turn; the payable itself among them, in key order. (A cheque given back and given
// again is another payment: its first payables are not among them, and the cancellation refuses to cut it.)
QList<qint64> Duplicatas_Pagas_Juntas(qint64 chaveDupPag);
// The bank accounts the payable's forms debited, and whether one of their movements is compensated.
QStringList Contas_Movimentos_Da_Duplicata(qint64 chaveDupPag);
bool Possui_Movimento_Compensado(qint64 chaveDupPag);

// The stored forms, as the grids list them: text of the code and amount, in ORDEM.
struct FormaPaga {
    QString descricao; // "02 - Cheque Emitido"
    Decimal valor;
};
QList<FormaPaga> Formas_Pagas_DupPag(qint64 chaveDupPag);

} // namespace pellurix
