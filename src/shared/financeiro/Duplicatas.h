#pragma once

#include "shared/core/Erros.h"

#include <QString>
#include <functional>

// Shared routines of receivables and payables: the invoicing mark of a sale's receivables and the payment
// forms of a settled payable.
namespace pellurix {

struct TDescTransacao;
struct Condicao;

// The key of the order from which the NF-e being issued was made, set by the NF-e entry screens (0 when
// none).
qint64& iChavePedidoVinculadoNF();

// Inside the caller's transaction: every receivable of the sale with that key gets FATURADO "S" and the NF
// number, with the audit line. True (nothing done) when no order is linked to an NF being issued
// (iChavePedidoVinculadoNF 0); false when the update failed, which is told after the caller's unit of work;
// the success is told the same way.
bool Fatura_Duplicatas_Venda(TDescTransacao& transacao, qint64 chaveVenda, const QString& numeroNF);

// A settled receivable whose settlement must be cancelled before its document's receivables can be deleted.
class DuplicataBaixadaNaoSai : public Erro {
public:
    using Erro::Erro;
};

// Inside the caller's unit of work: the receivables `onde` selects are deleted (the delete logged under `tabela`).
// Refused whole, with DuplicataBaixadaNaoSai naming it, when one of them is settled by a bank credit: that money
// is in the ledger, and only the settlement's cancellation takes it out (a batch's credit with every receivable of
// the batch); deleted here, the credit would stay in the ledger for a settlement that no longer exists. So is one
// settled by a post-dated cheque still in the register: the cheque holds what every row of its settlement received,
// and deleted here one row would leave it held for more than the rows say was paid (a batch's cheque beside its other
// rows, or one alone for a receivable gone); the settlement's cancellation takes the cheques away. Without
// register control any settled one is refused so: no closed register day keeps its receipt, and deleted it would
// leave money received recorded nowhere (and a batch split). Every
// routine that deletes a document's receivables (a sale cancelled or altered, a service order deleted, reopened or
// closed again) goes through here.
void Exclui_Duplicatas_Receber(const QString& tabela, const Condicao& onde, TDescTransacao& transacao);

// The condition that the settled receivable `baixada` (a DUP_REC alias) left `saldo` (another) as its balance
// document: linked by ORDEM, or, by a settlement older than that link, by number. What such a document holds is
// the settlement's own record: the routines that would change it leave it alone or refuse.
QString Sql_Baixa_Com_Saldo(const QString& baixada, const QString& saldo);

// True when the payable's payment-form row has a paid value other than 0.
bool Possui_Pagamento_DupPag(qint64 chaveDupPag);

// "01 - Carteira Dinheiro" ... "06 - PIX"; "00 - Outros" for any other code.
QString Descricao_Tipo_Pagamento(const QString& tipo);

// The payment forms of a settled payable in their window (registered by the receivables' windows): warns
// about an open payable or one without forms. True when the window was shown.
void registrarJanelaFormasPagamentoDupPag(std::function<void(qint64 chaveDupPag)> janela);
bool Exibe_Formas_Pagamento_DupPag(qint64 chaveDupPag);

// The condition that a payable (DUP_PAG alias) is open: its situation "A", empty or missing (a settlement writes
// "Q"; cancelling it writes "A" back). Every report that lists or sums open payables takes it.
QString Sql_Duplicata_Pagar_Aberta(const QString& alias);

// The condition that a receivable (alias) is the balance a standing partial settlement left: part of that
// settlement (received + balance = the settled value), not a line of its document's payment plan. Whatever rewrites
// or abates a document's receivables leaves it as it is; only the settlement's cancellation takes it.
QString Sql_Saldo_De_Baixa(const QString& alias);

} // namespace pellurix
