#pragma once

#include "sales/orders/ProsseguirCliente.h"
#include "sales/orders/gravacao/GravaPedido.h"

#include <QString>
#include <functional>

// A saved order or quote after its save: reopened into the order screen's document for editing, saved
// again in place, copied into a new document, or cancelled. The loaders and the copy work on a
// DocumentoPedido (the order screen's, or any other); the cancellation works on the saved rows alone.
//
// Other screens (the order consultation, the restaurant tables) act on the one order screen through the
// routines at the end, which reach it through the seam the screen's windows library installs at start.
namespace pellurix {

struct DocumentoPedido;
class RecuperacaoPedido;

// AlterarFromCaixa: loads the saved order or quote of that key into the document for editing (operation
// "ALTERANDO", key and number kept, type locked). Asks its questions and rights first. With `pelaRecuperacao`
// (the recovery journal reopening an unsaved alteration) the items are not read from the database and the
// journal is not rewritten. True when loaded; a refusal leaves a blank document ("INCLUINDO"), except a
// document that is neither an order nor a quote, which leaves the document as it was.
bool AlterarFromCaixa(DocumentoPedido& documento, int chave, const QString& numero, bool pelaRecuperacao = false,
    RecuperacaoPedido* recuperacao = nullptr);
// AlterarFromMesa: the same load for the order of a restaurant table (no transfer re-link, no journal).
bool AlterarFromMesa(DocumentoPedido& documento, int chave, const QString& numero);

// AlteraPed_Master: saves the document loaded by the routines above in place, under the order-saving
// lock, in one unit of work (stock given back and taken again, details rewritten, settled receivables
// kept). The result carries the key, or no key when nothing changed in the database.
ResultadoGravacaoPedido AlteraPed_Master(DocumentoPedido& documento, const OpcoesGravacaoPedido& opcoes = {});
// The same with the transfers the user confirmed for products short in the stock branch: written, with
// their stock moves, in the update's unit of work before the items take the stock.
ResultadoGravacaoPedido AlteraPed_Master(
    DocumentoPedido& documento, const QList<LinhaTransferencia>& transferencias, const OpcoesGravacaoPedido& opcoes);

// Importar: copies the saved order or quote of that key into the document as a new one ("INCLUINDO",
// dated today, no saved identity). Key 0 lets the user pick the source in the order consultation. True
// when copied; a missing right changes nothing; no document leaves a blank one.
bool Importar(DocumentoPedido& documento, int chave);

// Cancela_Documento: cancels the saved order, quote or fiscal coupon of that key in one unit of work
// (stock back, receivables deleted, automatic transfers cancelled). With `perguntar` false the questions
// of an order and a quote and the closing text are not shown (a coupon still asks). `direitoConferido`: the
// right "ORC_EXC" was granted by Permite_Cancelar_Documento just before, and is not asked again. True only when the
// cancellation was committed; the open order screen returns to its ready state then.
bool Cancela_Documento(int chave, bool perguntar, bool direitoConferido = false);
// What Cancela_Documento checks of the register before its question (the day the document's money leaves, or goes
// back through), its refusal told: asked by a cancellation that must not go ahead without the document's (a fiscal
// note's, before anything is sent). True when the register lets the document be cancelled.
bool Caixa_Permite_Cancelar_Documento(int chave);
// The same after the user's right to cancel documents ("ORC_EXC"; another user may authorise it), each refusal told.
bool Permite_Cancelar_Documento(int chave);

// The order screen as other screens reach it; installed by its windows library.
class TelaPedidoSalvo {
public:
    virtual ~TelaPedidoSalvo() = default;
    // Shows the order screen (opening it when none is open) and gives its document.
    virtual DocumentoPedido& abrirTela() = 0;
    virtual RecuperacaoPedido* recuperacao() = 0;
    // The document changed under the screen: show it again, on that tab.
    virtual void mostrarDocumento(AbaPedido aba) = 0;
    virtual void BtnProsseguirParaCliClick() = 0;
    virtual void BtnVoltarClick() = 0;
    virtual bool ExibeEstadoPronto() = 0;
};
// The open screen, or null when none is open (`abrir` true opens one).
void definirTelaPedidoSalvo(std::function<TelaPedidoSalvo*(bool abrir)> tela);
TelaPedidoSalvo* telaPedidoSalvo(bool abrir);

// "&Alterar" of the consultation: reopens the document on the order screen (AlterarFromCaixa with the
// screen's journal) and shows it. False when refused or when no order screen can be opened.
bool AlterarFromCaixa_NaTela(int chave, const QString& numero);
// The restaurant tables: the same with AlterarFromMesa, then the screen's client step.
bool AlterarFromMesa_NaTela(int chave, const QString& numero);
// "Clonar": Importar into the order screen, its client step run on the copy, back on the items tab.
bool Importar_NaTela(int chave);

} // namespace pellurix
