#pragma once

#include "nfe/entry/NotaEntrada.h"

#include <QDate>
#include <functional>
#include <optional>

// The closing page of the NF-e entry: the totals and how each is computed, the automatic cash plan, the
// instalment series of the plan grid and the three plan checks the save runs. Window-free: the screen
// binds its money fields to NotaEntrada::totais and NotaEntrada::st.
namespace pellurix::nfe {

// Products total: the items' VALOR_TOTAL summed in 4-decimal fixed point.
Decimal Totaliza_Itens(const NotaEntrada& nota);
// Each item rounded to 2 places first (what a loaded NF, order or coupon gets).
Decimal TotaisItens_Retorna(const NotaEntrada& nota);
Decimal SomaQtdeNF(const NotaEntrada& nota);
// Per item ALIQUOTA_IPI % of (VALOR_TOTAL + its shares of freight, insurance and expenses by value),
// each rounded to the cent (IPI_Item_NF: NFE_ARRED_TRUNC_IPI "T" truncates): what the NF-e's items carry.
QList<Decimal> IPI_Itens_NF(const NotaEntrada& nota);
// Their sum: the NF's IPI.
Decimal Total_IPI_Itens(const NotaEntrada& nota);
// The previous screen's sum: each item's IPI unrounded (truncated to the cent with NFE_ARRED_TRUNC_IPI "T").
Decimal Total_IPI_Itens_Sem_Arredondar(const NotaEntrada& nota);
// Discount value plus the percentage over the products total, rounded half up to the cent.
Decimal TotDescontoNF(const NotaEntrada& nota);
// TotDescontoNF as a fraction of the products total (0 without products).
Decimal TotDescPercent(const NotaEntrada& nota);
Decimal Total_Planos_NF(const NotaEntrada& nota);

// Recomputes the closing (products, IPI, subtotal, net, retentions, the automatic cash plan, ISSQN) and
// returns the net total. `nomePlanoDinheiro` is PLANOS_PG.NOME of plan 1.
Decimal CalculaFechamentoFormNF(NotaEntrada& nota, const QDate& hoje);
// True when the net total is typed rather than computed: an entry NF from abroad.
bool TotalLiquidoDigitado(const NotaEntrada& nota);

// The instalment dialog's answer ("CN|3|000002+30^000001*10/03/2025-0.00").
struct RespostaParcelasNF {
    bool todoDia = false; // "T": day N of every month; "C": every N days
    int quantidade = 0;
    int plano = 0;
    int dias = 0;
    int planoEntrada = 0;
    QDate inicio;
    Decimal entrada;
};
std::optional<RespostaParcelasNF> Le_Resposta_Parcelas(const QString& resposta, const QDate& hoje);

// The question before the series: "Deseja gerar 3 parcelas, com 10,00 reais de entrada?".
QString Pergunta_Gerar_Parcelas(const RespostaParcelasNF& resposta);

// The plan rows of a series over the net total: the down payment first (due today) when above 0, then
// the instalments (DivideEmParcelas: the remainder a cent at a time from the first). Plan names from
// PLANOS_PG; false, with the message, when the rest cannot be split into parts of a cent at least (the
// grid kept) or a plan does not exist (the grid emptied).
bool GeraParcelasNF(NotaEntrada& nota, const RespostaParcelasNF& resposta, const QDate& hoje);

// The plan checks of the save, in their order; each true to go on and false with its message.
bool VerificaTotalPlanosNF(const NotaEntrada& nota);
// Mean of the days from today to each due date; 0 for an empty grid.
Decimal PrazoMedioNF(const NotaEntrada& nota, const QDate& hoje);
bool VerificaPrazoMedioNF(const NotaEntrada& nota, const QDate& hoje);
// Per plan: the user's maximum discount for the plan (a larger one asked or authorised) and the plan's
// minimum value; then the pre-dated cheque register when the plans hold cheques. Plans of receivables open
// no window: the save makes their receivables itself, and a receivables register opened here, before they
// exist, could only show an empty form.
bool VerificaPlanosPagamentoNF(const NotaEntrada& nota);

// The register the plan check opens modally, installed by the windows library; without it (no screen)
// nothing opens.
struct CadastrosPlanosNF {
    std::function<void()> chequesPre; // TF_CheqPre
};
void definirCadastrosPlanosNF(CadastrosPlanosNF cadastros);

// While a settled instalment exists the plans cannot change: the message and false.
bool PodeAlterarPlanos(const NotaEntrada& nota);

} // namespace pellurix::nfe
