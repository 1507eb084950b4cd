#pragma once

#include <QString>
#include <exception>
#include <memory>

namespace pellurix::dfe::nfe {
class TDfxNFe;
}

// The hand-off between the NFC-e emission flow and the offline contingency. When the tax authority cannot be
// reached and the branch allows it, the flow hands the note to the contingency, which signs it as an emission
// of type 9, stores it pending ("-50"), prints it and later sends it. The contingency is installed at start;
// without one installed the flow never turns a note into a contingency note (it retries instead).
//
// Window-free: questions and boxes go through the message seam, progress through the flow's log.
namespace pellurix {

class HostEmissaoNFCe;

// What the contingency uses of the emission flow: the state of the current emission and the flow's steps,
// each acting on the flow's current component and NFC document.
class FluxoEmissaoNFCe {
public:
    virtual ~FluxoEmissaoNFCe() = default;

    // The order being emitted (for a stored contingency note chosen in the manager: that note's own key).
    virtual int chavePedido() const = 0;
    virtual void definirChavePedido(int chave) = 0;
    // The NFC document of the current note; 0 between emissions.
    virtual int chaveNFCe() const = 0;
    virtual void definirChaveNFCe(int chave) = 0;
    // The issuing branch; every setting of the emission is read for it.
    virtual int filialEmitente() const = 0;
    virtual void definirFilialEmitente(int filial) = 0;

    // The screen that lent its controls (never null during an emission).
    virtual HostEmissaoNFCe& host() = 0;
    // A line of the operation log "EMISSAO NFC-E", also shown in the host's log box.
    virtual void gravaLog(const QString& texto) = 0;

    // A new component for the issuing branch: emission form "Contingencia" when the branch is in automatic
    // contingency ("10"), else "Normal"; `salvar` lets the component keep its own copies of the files.
    virtual void configurarComponente(bool salvar) = 0;
    // The current component (configured by the call above); raises when there is none.
    virtual dfe::nfe::TDfxNFe& componente() = 0;

    // The note of the current NFC document filled into the component (contingency: emission type 9 with its
    // date and reason); raises with the filler's text on failure.
    virtual bool gerarDataSet(bool contingencia) = 0;
    // Signs the component's note; the signed XML, empty on failure (already reported).
    virtual QString assinarXML() = 0;
    // The note's files in the branch's folder: "<key>-nfce.xml" and "<key>-nfce-contingencia.xml".
    virtual QString arquivoNota() const = 0;
    virtual QString arquivoContingencia() const = 0;
    // The signed XML of the current note (XMLAssinado) and the path of the last XML written (CaminhoUltimoXML).
    virtual QString xmlAssinado() const = 0;
    virtual void definirXmlAssinado(const QString& xml) = 0;
    virtual QString caminhoUltimoXml() const = 0;
    virtual void definirCaminhoUltimoXml(const QString& caminho) = 0;

    // Salva_Dados_NFCe on the current order and NFC document: the answer (or the signed XML of a contingency
    // note), authorised or pending ("-50" when `autorizada` is false). Raises when the row was not written.
    virtual void salvarDados(const QString& resposta, bool autorizada) = 0;
    // Imprime_DANFCe: 1 copy prints once, any other number twice (consumer's, then establishment's).
    virtual void imprimirDANFCe(const QString& xml, int copias) = 0;

    // The online emission of the current NFC document (Emitir_Modo_Normal): re-emission fills it as a
    // contingency note and prints nothing after the authorisation.
    virtual bool emitirModoNormal(bool reemissao, bool janelasEspera) = 0;
    // One step of the retry loop (Tentar_Reenvio) and the rebuild after a renumbering.
    virtual bool tentarReenvio() = 0;
    virtual bool reemitirNovaNumeracao(bool janelasEspera) = 0;
    // The connection-failure class of a failure text: "CONTINGENCIA", "...SOAPACTION...", "Não Conectado".
    virtual bool falhaDeConexao(const QString& texto) const = 0;
    // A connection failure of this emission: its cause, in the user's words, is logged and kept for the notice
    // of a contingency note; causaFalhaConexao() is empty until one was registered.
    virtual void registrarFalhaConexao(const std::exception& falha) = 0;
    virtual QString causaFalhaConexao() const = 0;
};

// The offline contingency, as the flow and the hosts call it.
class ContingenciaNFCe {
public:
    virtual ~ContingenciaNFCe() = default;

    // Ativa_Contingencia_Automatica: puts the logged branch in automatic contingency ("10") when it allows
    // contingency; failures ignored.
    virtual void ativarContingenciaAutomatica() = 0;
    // Emitir_Contingencia: the NFC document fluxo.chaveNFCe() as a contingency note, with the component the
    // flow configured. Raises on failure (the text reaches the host's guard).
    virtual bool emitirContingencia(FluxoEmissaoNFCe& fluxo) = 0;
    // Reemitir_Contingencia_Rejeitada: the host set chavePedido (the order) and chaveNFCe (its pending
    // contingency note, rejected) and calls this instead of the emission; 0 keeps the order's branch.
    virtual bool reemitirContingenciaRejeitada(FluxoEmissaoNFCe& fluxo, int filialEmitente) = 0;
    // Enviar_NFCe_Contingencia: the manager's send of a stored contingency note (chavePedido = the note's
    // own NFC document; the host lends the stored XML as its signed XML).
    virtual bool enviarNFCeContingencia(FluxoEmissaoNFCe& fluxo) = 0;
};

// Installed at start by the contingency; null while none is installed.
void definirContingenciaNFCe(std::unique_ptr<ContingenciaNFCe> contingencia);
ContingenciaNFCe* contingenciaNFCe();

} // namespace pellurix
