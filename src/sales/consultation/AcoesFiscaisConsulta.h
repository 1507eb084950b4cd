#pragma once

#include "sales/consultation/ConsultaVendas.h"

#include <QList>
#include <QStringList>
#include <functional>
#include <optional>

// The fiscal actions of the order consultation on its current row: issue the order's NFC-e, start an
// NF-e from the marked orders, cancel the NFC-e or NF-e made from the order, void a number, consult a
// document at the tax authority. The consultation decides when each may run, what is checked and asked
// first and what happens around it (Valida_NFCe_Pedido and its neighbours); the fiscal work itself is
// installed at start by the NFC-e, NF-e entry and NF-e emission subsystems. A piece that is not installed
// tells the user it is not available and changes nothing. Progress lines go to `andamento` (the
// consultation's progress memo).
namespace pellurix {

// What the NFC-e cancellation of an order hands to the fiscal routine.
struct CancelamentoNFCePedido {
    QString chaveAcesso; // 44 digits
    QString protocolo;
    QString justificativa;
    int chaveNFC = 0; // the NFC document's CHAVE_TABELA
    QString pastaXml; // "NFCe/Log20/XmlDestinatario_Filial01/"
    QString arquivoXml; // access key + "-nfce.xml"
};

struct AcoesFiscaisConsulta {
    // The issuing branch of the order's NFC-e (the branch chooser); nullopt when it was closed.
    std::function<std::optional<int>(const QString& numeroPedido)> escolherFilialNFCe;
    // The key of the order's NFC-e pending in offline contingency; 0 when there is none.
    std::function<int(const QString& numeroPedido)> nfceContingenciaPendente;
    // The NFC-e flow: the order's NFC-e issued by `filial` (0: the flow chooses) or, with a contingency key,
    // the rejected contingency NFC-e issued again; then the authorised XML checked.
    std::function<void(int chavePedido, int filial, int chaveContingencia, QStringList& andamento)> emitirNFCe;
    // The NF-e entry form opened with the orders' keys (origin "Caixa" or "Pedido"); true when it opened.
    std::function<bool(const QList<int>& chaves, const QString& numero, const QString& origem)> abrirNFeDoPedido;
    // Cancels the NFC-e at the tax authority, marks it and the order, or offers to cancel the order anyway.
    std::function<void(const CancelamentoNFCePedido& dados, QStringList& andamento)> cancelarNFCePedido;
    // Cancels the NF-e of that document key (its own justification and messages); true when cancelled.
    std::function<bool(int chaveNFe, QStringList& andamento)> cancelarNFe;
    // The voiding screens of an NFC-e and of an NF-e number.
    std::function<void(int numero, int chaveNFC)> inutilizarNFCe;
    std::function<void(int numero, int chaveNFe, const QString& origem)> inutilizarNFe;
    // The consultations by access key; they align the stored status themselves.
    std::function<void(const QString& chaveAcesso, int chaveNFC, const QString& statusNF)> consultarNFCe;
    std::function<void(int chaveNFe, const QString& statusNF, QStringList& andamento)> consultarNFe;
};
// The installed pieces: each subsystem sets its own members at start.
AcoesFiscaisConsulta& acoesFiscaisConsulta();
void definirAcoesFiscaisConsulta(AcoesFiscaisConsulta acoes);

// True when the row's linked document is an NF-e of the logged branch ("NF01" on branch 1); any other
// linked document is an NFC-e.
bool Vinculo_E_NFe_Da_Filial(const LinhaConsultaVenda& linha, int filialLogada);

// "&Validar NFCe": the right, the issuer's IE, a quote, a cancelled order or one with a fiscal document
// refused; the branch chosen when every branch issues; the DF service-CFOP question; then the emission or
// the contingency re-emission. True when the list should be read again (not after an early end).
bool Valida_NFCe_Pedido(const LinhaConsultaVenda& linha, QStringList& andamento);
// "&Validar NFe": an order already linked is refused; the marked orders (or the current one) go to the
// NF-e entry. `daCaixa`: the consultation was opened by the cash manager. True when the NF-e screen opened
// (the consultation then closes).
bool Valida_NFe_Pedido(const LinhaConsultaVenda& linha, bool daCaixa);
// "Cancelar &NF": the NFC-e after the question, or the NF-e and then, asked, the order. True: read again.
bool Cancela_NF_Pedido(const LinhaConsultaVenda& linha, QStringList& andamento);
// Cancela_NFCe_Do_Pedido: only an authorised NFC-e (100 or 150) whose key, protocol and document exist.
bool Cancela_NFCe_Do_Pedido(const LinhaConsultaVenda& linha, QStringList& andamento);
// "Inutilizar Nr" (on an empty list too) and "Cons.Chave", routed to the NFC-e or the NF-e.
bool Inutiliza_Numero_Pedido(const LinhaConsultaVenda& linha);
bool Consulta_Chave_Pedido(const LinhaConsultaVenda& linha, QStringList& andamento);

} // namespace pellurix
