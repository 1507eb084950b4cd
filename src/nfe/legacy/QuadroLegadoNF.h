#pragma once

#include "nfe/entry/NotaEntrada.h"

#include <QList>
#include <Qt>

// The frame of the previous NF-e screen over the shared NF record: its four working tabs, the reset for a
// new NF, the number change, the closing questions, the key map and the tutorials.
namespace pellurix::nfe {

class ServicosEntradaNF;

// The previous screen's tabs (its wizard pages 0..4 come later).
enum PaginaLegadaNF : int {
    PaginaLegadaItens = 5,
    PaginaLegadaDestinatario = 6,
    PaginaLegadaFechamento = 7,
    PaginaLegadaEnvio = 8,
};
// The tab that shows a page of the record, and back; -1 when the other side has no such page.
int Pagina_Legada(int paginaNF);
int Pagina_NF_Da_Legada(int paginaLegada);

// A new NF: the shared reset, then this screen's defaults (consumer recipient, country 1058, purpose
// "1-Normal", "Saída", dates blank, carrier "1" with freight by the recipient) on the items tab.
void Prepara_Nova_NF_Legada(NotaEntrada& nota, ServicosEntradaNF& servicos);

// "Canc.Edição": true without items or on "Sim".
bool Confirma_Cancelar_Edicao_Legada(const NotaEntrada& nota);
// Closing: items, a recipient typed and a wizard page each ask; any "Não" keeps the screen open.
bool Confirma_Fechar_Legado(const NotaEntrada& nota);

enum class AcaoTeclaLegada {
    Nenhuma, // not a key of the page
    Ignorada, // consumed without effect (busy, or the button is disabled)
    Fechar,
    ComplementaNome, // Ctrl+4 on the items tab
    AlterarItem,
    ExcluirItem,
    ProsseguirItens, // to the recipient
    ProsseguirDestinatario, // to the closing
    VoltarItens,
    PesquisaCliente,
    PesquisaCidade,
    MotivoProsseguir, // the purpose question's buttons
    MotivoVoltar,
    MotivoConsumo,
    MotivoRevenda,
    Gravar,
    VoltarDestinatario,
    PesquisaPlano,
    GerarParcelas,
    ExcluirPlano,
    FecharEnvio, // "&OK - F12"
};
struct EstadoTeclasLegadas {
    bool motivoVisivel = false; // pnMotivo
    bool gravarHabilitado = true;
    bool okEnvioHabilitado = false;
};
AcaoTeclaLegada Acao_Tecla_Legada(
    const NotaEntrada& nota, int tecla, Qt::KeyboardModifiers modificadores, const EstadoTeclasLegadas& estado);

struct TutorialNF {
    QString legenda;
    QString arquivo; // under the program folder
};
const QList<TutorialNF>& Tutoriais_NF_Legados();
// Opens the tutorial's PDF with the system's opener; false (with a notice) when it cannot.
bool Abre_Tutorial_NF(int indice);

} // namespace pellurix::nfe
