/*
 * Asks the user, through a callback installed from outside, how and with which layout to print.
 * Escolhe_Layout_Impressao forwards to Escolhe_Layout_Impressao_Doc with an empty document; that
 * one resets the answer fields of the current print, fills a PedidoEscolhaLayout with the
 * catalogue for the kind, and runs the callback. Nothing is returned: callers read the answer from
 * impressaoCorrente() afterwards, so definirDialogoEscolhaLayout has to run before the first
 * choice.
 */
#include "shared/impressao/EscolhaLayout.h"

#include "shared/impressao/ImpressaoCorrente.h"

namespace pellurix {

namespace {

DialogoEscolhaLayout& dialogoAtual()
{
    // Created on first use and empty until a callback is installed, which is the state tested
    // before each call.
    static DialogoEscolhaLayout dialogo;
    return dialogo;
}

} // namespace

QStringList Catalogo_Layouts_Impressao(const QString& tipoDocumento)
{
    // The kind is matched exactly, case included: "os" gets an empty list, not the service order
    // layouts.
    if (tipoDocumento == QLatin1String("PEDIDO"))
        return { QStringLiteral("A-NFC-e.lay"), QStringLiteral("B-Pedido_Cupom_Fiscal.lay"),
            QStringLiteral("C-Pedido_Grafico.lay"), QStringLiteral("D-Pedido_Meia_Pagina.lay"),
            QStringLiteral("E-Pedido_Pagina_Inteira.lay"), QStringLiteral("F-Pedido_Recibo_Grafico.lay"),
            QStringLiteral("G-Pedido_Recibo_Modo_Texto.lay"), QStringLiteral("H-Pedido_Bobina.lay"),
            QStringLiteral("I-Nota_Promissoria.lay"), QStringLiteral("J-Carne.lay"),
            QStringLiteral("K-Pedido_Meia_Pagina_Grafico.lay"), QStringLiteral("L-Meia_Pagina_Grafico_2_vias.lay") };
    if (tipoDocumento == QLatin1String("OS"))
        return { QStringLiteral("A-OS_Grafico.lay"), QStringLiteral("B-OS_Meia_Pagina_6LPP.lay"),
            QStringLiteral("C-OS_Meia_Pagina_8LPP.lay"), QStringLiteral("D-OS_Recibo_Grafico.lay"),
            QStringLiteral("E-OS_Recibo_Modo_Texto.lay"), QStringLiteral("F-OS_Pagina_Inteira_8LPP.lay"),
            QStringLiteral("G-OS_Pagina_Inteira_6LPP.lay") };
    return {};
}

void definirDialogoEscolhaLayout(DialogoEscolhaLayout dialogo)
{
    dialogoAtual() = std::move(dialogo);
}

void Escolhe_Layout_Impressao(const QString& sTipoDoc, const QString& sCaptionSufixo, const QString& sTituloBotoes,
    bool bRemotoVisivel, bool bCancelarHabilitado, const QString& sCaptionImprimir, const QString& sCaptionVisualizar)
{
    // The two flags are adjacent bools and the two captions adjacent strings, so a swapped pair
    // would still compile; keep the order.
    Escolhe_Layout_Impressao_Doc(sTipoDoc, sCaptionSufixo, sTituloBotoes, TIDDocVenda {}, bRemotoVisivel,
        bCancelarHabilitado, sCaptionImprimir, sCaptionVisualizar);
}

void Escolhe_Layout_Impressao_Doc(const QString& sTipoDoc, const QString& sCaptionSufixo, const QString& sTituloBotoes,
    const TIDDocVenda& documento, bool bRemotoVisivel, bool bCancelarHabilitado, const QString& sCaptionImprimir,
    const QString& sCaptionVisualizar)
{
    ImpressaoCorrente& corrente = impressaoCorrente();
    // Cleared before anything else, so an answer from the previous print cannot be taken for this
    // one.
    corrente.sAcaoImpressao.clear();
    corrente.bEnviarVendaCaixaRemoto = false;
    corrente.bEnviarNFCeRemoto = false;
    if (!dialogoAtual()) {
        corrente.sAcaoImpressao = QStringLiteral("CANCELAR");
        return;
    }
    PedidoEscolhaLayout pedido;
    pedido.tipoDocumento = sTipoDoc;
    pedido.sufixoTitulo = sCaptionSufixo;
    pedido.tituloBotoes = sTituloBotoes;
    pedido.legendaImprimir = sCaptionImprimir;
    pedido.legendaVisualizar = sCaptionVisualizar;
    pedido.cancelarHabilitado = bCancelarHabilitado;
    pedido.remotoVisivel = bRemotoVisivel;
    pedido.layouts = Catalogo_Layouts_Impressao(sTipoDoc);
    pedido.documento = documento;
    // The request is a local object passed by reference; a callback that needs it after returning
    // must copy it.
    dialogoAtual()(pedido);
}

} // namespace pellurix
