#pragma once

#include "sales/orders/gravacao/GravaPedido.h"
#include "shared/vendas/DocumentoVenda.h"

#include <QString>
#include <QStringList>

// "Concluir" on the order screen (BtnConcluirClick) without the screen: the checks of the document, the
// save, the output of the saved document and a blank document for the next sale.
namespace pellurix {

struct DocumentoPedido;
class RecuperacaoPedido;

struct ResultadoConclusao {
    int chave = 0; // 0: the document stays as it was, nothing written
    QString numero;
    QStringList saidas; // what the output did ("IMPRIMIR 6-MEIA_PAGINA.LAY")
    QStringList naoFeitas; // outputs asked for that did not happen (the user was told)
    QString foco; // after a refusal: the field the user is sent to ("C_CodigoVen"), empty for none
    // The output was the send to the remote cashier (sent or not): the conclusion ends with the blank
    // document, without the focus, table-screen and cash-manager steps.
    bool enviadaAoCaixaRemoto = false;
};

// The checks of the conclusion in order; the first failing one is told to the user and answers false.
// `foco` receives the field a refusal sends the user to.
bool VerificaConclusao(DocumentoPedido& documento, QString* foco = nullptr);

// The output of a saved document (by the layout chosen in configuration or in the output-choice dialog).
void SaidaDocumentoGravado(int chave, int administradoraTef, ResultadoConclusao& resultado);

// Emite_Documento: text-mode print, kitchen ticket, receipt or the NFC-e of a saved document.
void Emite_Documento(
    const TIDDocVenda& documento, const QString& acao, const QString& layout, ResultadoConclusao& resultado);

// The whole conclusion: checks, save, output, and the document made blank for the next sale (its last
// key kept in iChaveUltimoDocumento). A failed check or save leaves the document as it was. The recovery
// journal of the document, when the screen keeps one, is closed once the document is saved.
ResultadoConclusao BtnConcluirClick(
    DocumentoPedido& documento, const OpcoesGravacaoPedido& opcoes = {}, RecuperacaoPedido* recuperacao = nullptr);

} // namespace pellurix
