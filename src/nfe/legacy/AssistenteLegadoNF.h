#pragma once

#include "nfe/entry/NotaEntrada.h"

#include <Qt>

// The previous NF-e screen's start wizard (the reason of the operation, whether the recipient pays ICMS, a
// summary) and its reason question on the way to the closing (pnMotivo). The answers live in the NF's
// wizard record; this is the screen's navigation over them.
namespace pellurix::nfe {

enum PassoAssistenteLegado : int {
    PassoLegadoMotivo = 2,
    PassoLegadoContribuinte = 3,
    PassoLegadoResumo = 4,
};

struct AssistenteLegado {
    bool aberto = false;
    int passo = PassoLegadoMotivo;
    bool revenda = false; // rgMotivo row 1 (Revenda down)
    // The taxpayer page's pair: none down until answered or shown from the wizard record.
    enum class Contribuinte { Nenhum, Nao, Sim } contribuinte = Contribuinte::Nao;
    QString lblMotivo;
    QString lblTipoContribuinte;
    QString lblDestino; // "Interestadual" / "Dentro do Estado"
};

// "&Wizard": the reason page.
void Abre_Assistente_Legado(AssistenteLegado& a);
// Atualiza_Resumo_Wizard: the answers into the wizard record (operation exit, destination UF and whether
// it is another state) and the summary's labels.
void Atualiza_Resumo_Assistente_Legado(NotaEntrada& nota, AssistenteLegado& a);
// Mostra_Escolhas_Wizard: the pairs from the wizard record.
void Mostra_Escolhas_Assistente_Legado(const NotaEntrada& nota, AssistenteLegado& a);
// The reason page's buttons: "Consumo" goes to the taxpayer page; "Revenda" answers "Sim" there and
// goes to the summary (resale implies a taxpayer).
void Escolhe_Motivo_Assistente_Legado(NotaEntrada& nota, AssistenteLegado& a, bool revenda);
// The taxpayer page's "Não"/"Sim": then the summary.
void Escolhe_Contribuinte_Assistente_Legado(NotaEntrada& nota, AssistenteLegado& a, bool contribuinte);
// "Próximo - F12", "Voltar - Esc", "Início - Home".
void Proximo_Assistente_Legado(NotaEntrada& nota, AssistenteLegado& a);
void Voltar_Assistente_Legado(AssistenteLegado& a);
void Inicio_Assistente_Legado(AssistenteLegado& a);
// "Final" (Ctrl+End): the answers applied (with the items) and the summary shown.
void Final_Assistente_Legado(NotaEntrada& nota, AssistenteLegado& a);
// "Concluir - F12": the answers applied (with the items), the wizard closed, the items page shown.
void Conclui_Assistente_Legado(NotaEntrada& nota, AssistenteLegado& a);

// The wizard pages' keys: Enter/F12 go on (conclude on the summary), Esc goes back (closes the screen on the
// reason page), F9 closes, 1 and 2 answer, Ctrl+End is "Final", Ctrl+Home the reason page.
enum class TeclaAssistenteLegado { Nenhuma, Proximo, Voltar, Fechar, Resposta1, Resposta2, Final, Inicio };
TeclaAssistenteLegado Tecla_Assistente_Legado(const AssistenteLegado& a, int tecla, Qt::KeyboardModifiers modificadores);
// Carries the key out; false when the screen is to be closed.
bool Executa_Tecla_Assistente_Legado(NotaEntrada& nota, AssistenteLegado& a, TeclaAssistenteLegado tecla);

// Aplica_Contribuinte_Wizard: the taxpayer answer into the IE indicator (1, or 9 for a non-taxpayer) and,
// with `itens` under CRT 1, the items' CSOSN: 101 → 102 for a non-taxpayer, 102 → 101 for a taxpayer
// buying for resale.
void Aplica_Contribuinte_Legado(NotaEntrada& nota, bool itens);

// The reason panel on the way to the closing.
struct MotivoLegado {
    bool visivel = false;
    bool revenda = false; // btRevenda down
};
// Whether the panel is to be asked before the closing (ProsseguirParaTotais' first step): a taxpayer or an
// entry NF is asked unless its items settle it (a service CFOP: consumption; a first item that is not a
// sale: resale); anyone else is consumption. True when the panel was shown and the move waits for it.
bool Pergunta_Motivo_Legado(NotaEntrada& nota, MotivoLegado& painel);
// "Revenda": with purpose "1-Normal", when the branch's last 10 authorised NF-e were all for consumption,
// asks first; "Não" keeps "Consumo" and false.
bool Escolhe_Revenda_Motivo_Legado(NotaEntrada& nota, MotivoLegado& painel);
// "Prosseguir": the answer recorded; a resale to a recipient without IE on an exit asks first ("Não"
// keeps the panel open with "Consumo": false). True when the panel closed answered and the move goes on.
bool Prosseguir_Motivo_Legado(NotaEntrada& nota, MotivoLegado& painel);

} // namespace pellurix::nfe
