#pragma once

#include "shared/vendas/DocumentoVenda.h"

#include <QString>
#include <QStringList>
#include <functional>

// The output chooser of text-mode documents and service orders: the caller names the kind of document,
// the chooser lists that kind's layouts and answers, in the current print (impressaoCorrente()), the
// action ("VISUALIZAR", "IMPRIMIR", "ENVIAR_CF_REMOTO", "PRINT_REMOTO", "ENVIAR", "CANCELAR") and the
// chosen layout as a path: the program folder, "Dados\", the item. The report screens pass their own
// kinds ("Caixa", "A.P.", "Copia de cheque"), which list no layout.
namespace pellurix {

struct PedidoEscolhaLayout {
    QString tipoDocumento;
    QString sufixoTitulo;
    QString tituloBotoes;
    QString legendaVisualizar;
    QString legendaImprimir;
    bool cancelarHabilitado = true;
    bool remotoVisivel = false;
    QStringList layouts;
    TIDDocVenda documento; // a service order given to Escolhe_Layout_Impressao_Doc
};

// The fixed catalogue of a kind: "PEDIDO" 12 layouts, "OS" 7, any other none.
QStringList Catalogo_Layouts_Impressao(const QString& tipoDocumento);

// Opens the chooser modally. Installed by the forms at start; without it the answer is "CANCELAR".
using DialogoEscolhaLayout = std::function<void(const PedidoEscolhaLayout&)>;
void definirDialogoEscolhaLayout(DialogoEscolhaLayout dialogo);

void Escolhe_Layout_Impressao(const QString& sTipoDoc, const QString& sCaptionSufixo, const QString& sTituloBotoes,
    bool bRemotoVisivel, bool bCancelarHabilitado, const QString& sCaptionImprimir, const QString& sCaptionVisualizar);
void Escolhe_Layout_Impressao_Doc(const QString& sTipoDoc, const QString& sCaptionSufixo, const QString& sTituloBotoes,
    const TIDDocVenda& documento, bool bRemotoVisivel, bool bCancelarHabilitado, const QString& sCaptionImprimir,
    const QString& sCaptionVisualizar);

} // namespace pellurix
