#pragma once

#include "sales/orders/DocumentoPedido.h"
#include "sales/orders/fechamento/PagamentosPedido.h"

#include <QString>

// The closing tab without its window: the payment-line editor (lines typed, altered and deleted by hand,
// the instalment series), entering the tab, the express and detailed payment modes and the exits of the
// totals and payment value fields. Each routine changes the document and tells the user what went wrong
// through the message box; the routines that can keep the user in a field answer that field's name
// ("C_CodigoPlano"), empty when the focus may move on. The tab shows the document and moves the focus.
namespace pellurix {

QString textoOperacaoPlano(OperacaoPlano operacao); // "", "INCLUINDO", "ALTERANDO"
// "1 pgto." below two lines, otherwise "3 Pgtos.".
QString textoQuantidadePgtos(int linhas);

// Sum of the payment lines, money-rounded (Panel_TotalPlanosPagto).
Decimal TotalPlanos(const DocumentoPedido& documento);
// TabPlanosVazio: no line and a lines total of 0.
bool TabPlanosVazio(const DocumentoPedido& documento);

// Consulta_Plano_Pagamento: the code when PLANOS_PG has it; otherwise the payment-plan look-up, 0 when
// cancelled.
int Consulta_Plano_Pagamento(const QString& codigo);

// The editor cleared and idle (PreparaParaNovoPlanoPgto); Inicia_Inclusao_Plano from idle.
void PreparaParaNovoPlanoPgto(DocumentoPedido& documento);
void Inicia_Inclusao_Plano(DocumentoPedido& documento);
// The selected line loaded into the editor for alteration; false without lines.
bool EditarPlanoLancado(DocumentoPedido& documento);

// Enter in the plan code: a known code stays and the focus moves on; an unknown one opens the look-up.
// Answers the field to focus ("C_CodigoPlano" when nothing was chosen).
QString EnterCodigoPlano(DocumentoPedido& documento);
// Leaving the plan code: trimmed ("0" is no code), an insertion started from idle and the due date
// proposed by the plan's nature. Answers the plan's name (empty for no or an unknown code).
QString SaidaCodigoPlano(DocumentoPedido& documento);
// Leaving the due date with a text, or the value above 0: an insertion starts from idle.
void SaidaVencimentoOuValorPlano(DocumentoPedido& documento);

// InsereAlteraPlano: the editor's line inserted, or the line being altered changed, then the lines
// renumbered and the editor cleared. On a refusal the message is shown and the field to fix answered.
QString InsereAlteraPlano(DocumentoPedido& documento);
// FuncaoExcluirPlano: the selected line deleted (the messages when there is none) and the rest renumbered.
bool FuncaoExcluirPlano(DocumentoPedido& documento);
// BtnExcluir_ParcelasClick: every line deleted.
void BtnExcluir_ParcelasClick(DocumentoPedido& documento);
// PlanoEmEdicaoIgualGrid: the editor holds exactly the only line of the grid.
bool PlanoEmEdicaoIgualGrid(const DocumentoPedido& documento);
// Before the conclusion: a line being altered or typed is recorded (false: refused, nothing concluded);
// an editor equal to the only line is cleared.
bool RegistraPlanoPendente(DocumentoPedido& documento);

// BtnGerar_ParcelasClick: the instalment dialog prefilled from the lines, the question, then the series
// in place of the lines. False when nothing was generated.
bool BtnGerar_ParcelasClick(DocumentoPedido& documento);

// TabSheet_FechamentoEnter: the totals recomputed (a saved document's lines of one plan re-split; a new
// document's automatic cash line given the new total), and the automatic cash line when there is no line.
void TabSheet_FechamentoEnter(DocumentoPedido& documento);
// The payment modes: express empties the lines and puts the rest in cash; detailed zeroes the value
// fields and opens the automatic cash line for alteration when it is the only line and pays the whole
// net total (answered true).
void btnExpressoClick(DocumentoPedido& documento);
bool btnDetalhadoClick(DocumentoPedido& documento);

// Leaving a payment value field: a value above 0 needs a plan of the kind's nature, a negative value is
// refused (both told); otherwise the totals and the automatic lines follow. False keeps the focus.
bool SaidaCampoPagamento(DocumentoPedido& documento, TipoPagamento tipo, const Decimal& valor);

// The totals fields of the closing tab.
enum class CampoTotal { DescPerc, DescVr, AcresVr, VrFrete };
// Typing in a totals field recomputes at once, keeping what is being typed.
void DigitaCampoTotal(DocumentoPedido& documento, CampoTotal campo, const Decimal& valor);
// Leaving it: the totals and the cash line follow the new net total; a negative freight is refused
// (false keeps the focus).
bool SaidaCampoTotal(DocumentoPedido& documento, CampoTotal campo);

} // namespace pellurix
