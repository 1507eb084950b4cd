#pragma once

#include "nfe/entry/AssistenteInicio.h"

#include <functional>

// The destination of the operation and the CFOPs proposed for the wizard's purpose: the configured list
// (CONFIG "NF-CFOP_" + purpose, else the active natures of the purpose) kept to the operation and the
// destination, the one most used in the branch marked "V", and the confirmation of the chosen CFOP.
namespace pellurix::nfe {

// One row of the suggestion grid (cdsCFOP).
struct CFOPSugerido {
    QString codigo; // "5,102"
    QString descricao;
    QString tipo = QStringLiteral("N"); // "V" for the most used
    QString classificacao;
    QString observacao;
};
struct GradeCFOPSugeridos {
    QList<CFOPSugerido> linhas;
    int atual = -1;
    bool maisUsadoVisivel = false; // Shape3 and "CFOP mais usado"
    // -1 when the CFOP is not in the grid.
    int indiceDe(const QString& cfop) const;
};

// 1 inside the state, 2 another state, 3 abroad: the class of the newest authorised NFs' first CFOP.
int Destino_Mais_Usado();
// The configured CFOPs of a purpose ("5,102"); the active NF-emitting natures of the purpose when none is
// configured. Items that are no CFOP are left out.
QStringList Lista_CFOPs_Finalidade(const QString& finalidade);
// The grid for the purpose and destination class (0: any), with the CFOP of `cfopDigitado` added when it
// is missing and the most used CFOP marked.
GradeCFOPSugeridos Carrega_CFOPs_Sugeridos(
    const NotaEntrada& nota, const QString& finalidade, int destino, const QString& cfopDigitado);

// What the screen shows after Sugere_CFOP_Finalidade.
struct PassoSugestaoCFOP {
    bool perguntarDestino = false; // the destination panel, with `destacado` highlighted
    int destacado = 1;
    GradeCFOPSugeridos grade; // the suggestion panel otherwise
    QString tituloFinalidade; // lbPnCFOP
    QString semConfiguracao; // the invitation to configure when the grid is empty
};
PassoSugestaoCFOP Sugere_CFOP_Finalidade(NotaEntrada& nota, bool perguntar);
// btnEstadualClick / btnInterestadualClick / btnExteriorClick (1, 2, 3): then the suggestion.
PassoSugestaoCFOP Escolhe_Destino(NotaEntrada& nota, int destino);

// btnConfirmarCFOPClick over the grid's current row.
enum class ResultadoCFOPSugerido {
    Recusado, // a message told what is missing; the panel stays
    Mantido, // "Não" to a CFOP of another purpose: nothing changed
    Confirmado, // applied to the wizard
    EscolherCodigo, // applied; the CST/CSOSN choice opens for it
};
ResultadoCFOPSugerido Confirma_CFOP_Sugerido(
    NotaEntrada& nota, ServicosEntradaNF& servicos, const GradeCFOPSugeridos& grade);
// btnCancelarCFOPClick: true when the destination panel opens again (the recipient's state is blank).
bool Cancela_CFOP_Sugerido(NotaEntrada& nota);

// "Configurar": the CFOP configuration screen for the purpose, operation and destination; opened only with
// the right COP_EDIT (or an authorisation). False when not opened.
struct PedidoConfigCFOP {
    QString finalidade;
    bool entrada = false;
    int destino = 1;
};
using TelaConfigCFOP = std::function<void(const PedidoConfigCFOP&)>;
// The configuration tabs register their screen; until then "Configurar" says it is not available.
void definirTelaConfigCFOP(TelaConfigCFOP tela);
bool Configura_CFOPs_Sugeridos(const NotaEntrada& nota);

} // namespace pellurix::nfe
