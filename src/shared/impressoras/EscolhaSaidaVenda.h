#pragma once

#include <QString>
#include <functional>

// What to do with a sale, order or quote being output, and in which print layout: asked in the output
// choice window when the branch requires it ("Pedido-ExigirLayoutImpressao"), else the configured layout
// is printed directly. The print dispatcher and the order screen ask here; the window is installed at
// start by the configuration screens, so that this layer opens no window of its own.
namespace pellurix {

struct EscolhaSaida {
    QString acao = QStringLiteral("CANCELAR"); // "IMPRIMIR", "VISUALIZAR", "ENVIAR" or "CANCELAR"
    QString layout; // "6-MEIA_PAGINA.LAY" from the window, the stored name otherwise
    bool enviarNFCeRemoto = false;
    // "Enviar esta venda para o caixa(ECF) remotamente - F7": the sale goes to the store's cashier through
    // the web base instead of any other output.
    bool enviarVendaCaixaRemoto = false;
};

// The output choice window for a document: its key, whether its fiscal document is done, whether it is a
// quote.
using JanelaEscolhaSaida = std::function<EscolhaSaida(int chave, bool fiscalConcluido, bool orcamento)>;
void definirJanelaEscolhaSaida(JanelaEscolhaSaida janela);

// The choice for the document of that key (`CHAVE_TABELA` of VEN_BASIC). Without a window installed
// where one is required, "CANCELAR": nothing is output that nobody chose.
EscolhaSaida Escolhe_Saida_Documento_Venda(int chave);

} // namespace pellurix
