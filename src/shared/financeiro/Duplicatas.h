#pragma once

#include <QString>
#include <functional>

// Shared routines of receivables and payables: the invoicing mark of a sale's receivables and the payment
// forms of a settled payable.
namespace pellurix {

struct TDescTransacao;

// The key of the order from which the NF-e being issued was made, set by the NF-e entry screens (0 when
// none).
qint64& iChavePedidoVinculadoNF();

// Inside the caller's transaction: every receivable of the sale with that key gets FATURADO "S" and the NF
// number, with the audit line. True (nothing done) when no order is linked to an NF being issued
// (iChavePedidoVinculadoNF 0); false when the update failed, which is told after the caller's unit of work;
// the success is told the same way.
bool Fatura_Duplicatas_Venda(TDescTransacao& transacao, qint64 chaveVenda, const QString& numeroNF);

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

} // namespace pellurix
