#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// The one routine that prints a sales document that already exists (after the order is saved, from the
// order consultation, the cash manager, a service order): it takes the action and layout from the
// output-choice dialog or from the configuration, then prints or previews the order on its graphic page,
// half page, text page or roll, sends it by e-mail, prints its promissory notes or booklet, or prints the
// DANFC-e of its NFC-e (emitting it first when there is none).
//
//     TIDDocVenda documento;   // TIPO_DOC, NR_PED_ORC_OS, CHAVE_TABELA of the saved order
//     Imprime_Documento_Venda(documento);
//
// The windows it reaches belong to other subsystems, which install them at start (below); a piece that
// is not installed tells the user that it is not available and prints nothing.
namespace pellurix {

struct TIDDocVenda;

// The order print form: each call creates it, positions it on the key, runs one output and frees it.
// The form reads the action and layout from impressaoCorrente().
class FormularioImpressaoPedido {
public:
    virtual ~FormularioImpressaoPedido() = default;
    // Full A4 page, printed (with the print dialog) or previewed.
    virtual void paginaInteira(int chave, bool imprimir) = 0;
    virtual void meiaPagina(int chave, bool imprimir) = 0;
    // Text page for dot-matrix printers: "PAGINA_INTEIRA" or "PAGINA_MEIA"; kind "PED", "ORC", "ECF", "REC".
    virtual void modoTexto(int chave, const QString& pagina, const QString& tipo) = 0;
    virtual void comandaTexto(int chave, int copias) = 0;
    virtual void comandaGrafica(int chave) = 0;
    // The sale's promissory notes or booklet, printed or previewed by the action.
    virtual void notasPromissorias(const TIDDocVenda& documento, const QString& acao) = 0;
    virtual void carne(const TIDDocVenda& documento, const QString& acao) = 0;
};
void definirFormularioImpressaoPedido(std::unique_ptr<FormularioImpressaoPedido> formulario);

// Sending the document by e-mail (document, number, heading such as "Pedido:").
using EnvioEmailDocumento = std::function<void(const TIDDocVenda&, const QString& numero, const QString& rotulo)>;
void definirEnvioEmailDocumento(EnvioEmailDocumento envio);
// Through the installed sender, whose screen tells how the sending went; without one the user is told that it
// is not available and the answer is false.
bool Envia_Email_Documento_Venda(const TIDDocVenda& documento, const QString& numero, const QString& rotulo);

// The NFC-e pieces: printing a DANFC-e from its XML (once, with the preview) on a printer (empty: the
// default one), and emitting the NFC-e of an order, its progress lines appended to `andamento`.
struct ServicosNFCe {
    std::function<void(const QString& xml, const QString& impressora)> imprimirDANFCe;
    std::function<void(int chavePedido, QStringList& andamento)> emitir;
};
void definirServicosNFCe(ServicosNFCe servicos);

// Prints the document as described above. `andamento` receives the progress lines of an NFC-e emission
// (the calling screen's memo); they are also saved in the branch's NFC-e log folder. A DANFC-e whose XML
// file is missing raises Erro (the caller shows it).
void Imprime_Documento_Venda(const TIDDocVenda& documento, QStringList* andamento = nullptr);

// Before a fiscal-printer coupon is printed again for an order linked to one: asks, and answers true only
// for "Sim". An order not linked to a coupon answers false without asking.
bool Confirma_Reimpressao_Cupom(int chavePedido);

} // namespace pellurix
