#pragma once

#include <QString>

// The current print of a sales document, as the output-choice dialogs leave it and the print forms read
// it: one record of the session, cleared with it (and by reiniciarImpressaoCorrente).
namespace pellurix {

struct ImpressaoCorrente {
    // "IMPRIMIR", "VISUALIZAR", "ENVIAR", "CANCELAR", "PRINT_REMOTO", "ENVIAR_CF_REMOTO".
    QString sAcaoImpressao;
    // The chosen layout file ("6-MEIA_PAGINA.LAY", or a path ending in it); compared upper-cased.
    QString sArquivoLayoutImpressao;
    // "Enviar esta NFCe caixa(ECF) remotamente - F10" was ticked.
    bool bEnviarNFCeRemoto = false;
    // The graphic quote layouts leave the item values and instalments out.
    bool bOmitirValorItens = false;
    // Key of the document the dispatcher is printing.
    int iChaveDocumentoImpressao = 0;
    // Key of the sales document the screens have in hand (the output chooser applies its rules to it).
    int iChaveDocVendaAtual = 0;
    // "Enviar esta venda para o caixa(ECF) remotamente - F7" was ticked.
    bool bEnviarVendaCaixaRemoto = false;
    // Key whose issue date and hour the text page prints in its header.
    int iChaveVendaImpressao = 0;
    // "CANCELADO" when the user cancelled the printer set-up.
    QString sStatusImpressao;
};

ImpressaoCorrente& impressaoCorrente();
void reiniciarImpressaoCorrente();

} // namespace pellurix
