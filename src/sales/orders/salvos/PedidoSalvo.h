#pragma once

#include "sales/orders/ProsseguirCliente.h"
#include "sales/orders/gravacao/GravaPedido.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

// A saved order or quote after its save: reopened into the order screen's document for editing, saved
// again in place, copied into a new document, or cancelled. The loaders and the copy work on a
// DocumentoPedido (the order screen's, or any other); the cancellation works on the saved rows alone.
//
// Other screens (the order consultation, the restaurant tables) act on the one order screen through the
// routines at the end, which reach it through the seam the screen's windows library installs at start.
namespace pellurix {

struct DocumentoPedido;
class RecuperacaoPedido;
struct TDescTransacao;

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

// The order of a fiscal note cancelled with the note, in the note's own unit of work, so that neither is stored
// cancelled without the other. What the order's cancellation checks (the right, when asked for; another live note of
// the sale; the register day its money goes through) is checked before the note's event is sent or its cancellation
// stored, each refusal told. The unit then takes that register day before the event leaves and holds it until it
// ends: a closing on another workstation waits for the note's answer and counts the refund, instead of closing the
// day between the check and the answer.
class CancelamentoComANota {
public:
    // Nothing after the refusal told. `notaQueSai`: the key of the note being cancelled, the one live note the order
    // may have.
    static std::optional<CancelamentoComANota> preparar(int chave, qint64 notaQueSai, bool conferirDireito);
    CancelamentoComANota(CancelamentoComANota&&) noexcept;
    CancelamentoComANota& operator=(CancelamentoComANota&&) noexcept;
    ~CancelamentoComANota();

    // Inside the unit, before the note's event leaves: the register day taken until the unit ends; CaixaFechado when
    // it closed since the check.
    void tomarCaixa(TDescTransacao& transacao);
    // Inside the same unit, once the note is marked cancelled: the order cancelled, its money given back through the
    // day taken. A refusal found only now (an Erro in the user's words) or a lost conflict goes up; the unit rolls
    // back.
    void cancelar(TDescTransacao& transacao);
    // After the commit: the open order screen shows its state again.
    void concluir() const;

private:
    struct Dados;
    explicit CancelamentoComANota(std::unique_ptr<Dados> dados);
    std::unique_ptr<Dados> m_dados;
};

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
