#pragma once

#include "sales/orders/fechamento/Parcelas.h"

#include <QString>

// The payment side of the closing tab on the order document: totals recomputed from the item rows,
// the automatic payment lines of the express mode and of the one-click buttons, the instalment series
// and the renumbering of the lines. Window-free; the closing tab binds its fields to these.
namespace pellurix {

struct DocumentoPedido;
struct FechamentoPedido;

// Kinds of automatic payment line, each tied to one plan nature.
enum class TipoPagamento { Dinheiro, Cheque, Prazo, CartaoCred, CartaoDeb, Pix };

QString naturezaPagamento(TipoPagamento tipo); // "DINHEIRO", "CHEQ VISTA", "ACUMULATIVO", ...
// PLANOS_PG.NOME and the trimmed NATUREZA of a plan; empty for an unknown plan.
QString nomePlano(int codigo);
QString naturezaDoPlano(int codigo);
// The payment value field of a kind (C_VrDinheiro ... C_VrPIX).
Decimal& campoPagamento(FechamentoPedido& fechamento, TipoPagamento tipo);
// The lowest plan code of a nature; 0 when no plan has it (Existe_Plano_Natureza is false).
int planoPadraoNatureza(const QString& natureza);

// CalculaTotaisFechamento over the document: products total from its rows, subtotal, net total, cash
// (kept when `manterDinheiro`), change.
void CalculaTotaisFechamento(DocumentoPedido& documento, bool manterDinheiro = false);

// The payment fields of a saved express document, refilled from its lines by the nature of each line's
// plan (credit natures on account, cheques on cheque, cards, PIX, cash), the rest zeroed.
void PreenchePagamentosDasLinhas(DocumentoPedido& documento);
// Payment by typed lines (any mode but the express one): the payment fields say what the lines pay, by nature
// (the cash field the cash lines, not the whole sale), and the change follows.
void Espelha_Linhas_Nos_Pagamentos(DocumentoPedido& documento);

// One automatic line of the kind (InserePlanoAuto_EXPRESSA): value 0 removes the kind's line; otherwise
// the kind's line is changed or added with the lowest plan of its nature, due today (on account: in 30
// days). Cash with `considerarTroco` stores cash less change. False when no plan has the nature (the
// caller tells the user).
bool InserePlanoAuto_EXPRESSA(
    DocumentoPedido& documento, TipoPagamento tipo, bool considerarTroco, const Decimal& valor, const QDate& hoje);

// After a payment value changed (Insere_Ou_Altera_Plano): the totals recomputed keeping the typed cash;
// express mode keeps one automatic line per kind plus the cash line; detailed mode makes the cash line
// when there is none and gives a single line the net total. The change counts in the cash line in the
// Federal District only (Empresa-UF "DF"). False when no plan has the kind's nature.
bool Insere_Ou_Altera_Plano(DocumentoPedido& documento, TipoPagamento tipo, const Decimal& valor, const QDate& hoje);

// A one-click payment button: the whole net total on one kind, every other payment field and line
// cleared. False (nothing changed) when no plan has the nature; the caller shows
// mensagemPlanoPadraoAusente and concludes otherwise.
bool PagamentoUmClique(DocumentoPedido& documento, TipoPagamento tipo, const QDate& hoje);
QString mensagemPlanoPadraoAusente(TipoPagamento tipo);

// The instalment series replaces the lines (plan names from PLANOS_PG); the tag marks a down payment.
void GerarParcelas(DocumentoPedido& documento, const PedidoParcelas& pedido);

// ORDEM in due-date order, from 0 with a down payment, else from 1 (two or more lines).
void Renumera_Ordem_Planos(DocumentoPedido& documento);

} // namespace pellurix
