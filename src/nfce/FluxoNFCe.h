#pragma once

#include "nfce/ContingenciaNFCe.h"
#include "nfce/HostEmissaoNFCe.h"
#include "nfce/PreencheNFCe.h"
#include "shared/config/ConfigFixada.h"
#include "shared/logs/LogDiversos.h"

#include <QString>
#include <functional>
#include <future>
#include <memory>
#include <optional>

namespace pellurix::dfe::nfe {
class TDfxNFe;
}

// The conductor of an NFC-e: from a finished order to an authorised, refused or contingency note. Checks, clone
// and number, a component for the issuing branch, the note filled, written, pre-stored, signed, validated and
// sent; the answer stored and printed, a taken or voided number renumbered and sent again, the clock advice,
// rejections stored; a connection failure retried (the pause ends when the user interrupts) or handed to the
// offline contingency when the branch allows it. One emission at a time per workstation, on the thread that
// owns the database connection.
//
//     FluxoNFCe& fluxo = F_NFC000_FluxoNFCe();
//     FluxoNFCe::Emprestimo e(fluxo, host);     // the host's controls, lent for the call
//     fluxo.definirChavePedido(chave);
//     fluxo.Emitir_NFCe(0);                    // raises Erro("") after an error box was shown
//     fluxo.Verifica_XML_Autorizado();
namespace pellurix {

// The pause between attempts: waits the milliseconds unless `interrompido` turns true. Tests put their own.
using PausaNFCe = std::function<void(int milissegundos, const std::function<bool()>& interrompido)>;
void definirPausaNFCe(PausaNFCe pausa);

class FluxoNFCe : public FluxoEmissaoNFCe {
public:
    FluxoNFCe();
    ~FluxoNFCe() override;

    // Lends a host's controls to the flow for the scope of the object; the flow's own silent host otherwise.
    class Emprestimo {
    public:
        Emprestimo(FluxoNFCe& fluxo, HostEmissaoNFCe& host);
        ~Emprestimo();
        Emprestimo(const Emprestimo&) = delete;
        Emprestimo& operator=(const Emprestimo&) = delete;

    private:
        FluxoNFCe& m_fluxo;
        HostEmissaoNFCe* m_anterior;
        // The settings, each read once for the call.
        const Config_Fixada m_configFixada;
        // The order log's switch read once for the call, not for each of its logged lines.
        const Log_Pedido_Fixado m_logFixado;
    };

    // Emits the NFC-e of chavePedido(); `filial` 0 keeps the order's branch. False when no issuing branch was
    // found or a failure reached the flow; raises Erro with an empty text after an error box was shown.
    bool Emitir_NFCe(int filial);
    // After an emission: the authorised note's "-nfce.xml" exists, rebuilt when needed.
    void Verifica_XML_Autorizado();
    // The stored status of the note `chaveNFCe` as the last Verifica_XML_Autorizado read it, when the check ended
    // there (no authorisation stored, nothing done after the read); empty when it read none for that note.
    std::optional<QString> statusLidoNaVerificacao(int chaveNFCe) const;
    // Frees the component of the last emission (its certificate with it) once the host is done with it.
    void liberarComponente();

    QString cStatRetorno, xMotivoRetorno, nProtRetorno;
    QString CaminhoXMLEnviado, cStatEnvio, XMLAssinadoAnterior;
    QString RetornoEnvio;
    int UltimaChaveNFCe = 0;

    // FluxoEmissaoNFCe
    int chavePedido() const override { return m_chavePedido; }
    void definirChavePedido(int chave) override { m_chavePedido = chave; }
    int chaveNFCe() const override { return m_chaveNFCe; }
    void definirChaveNFCe(int chave) override { m_chaveNFCe = chave; }
    int filialEmitente() const override { return m_filial; }
    void definirFilialEmitente(int filial) override { m_filial = filial; }
    HostEmissaoNFCe& host() override { return *m_host; }
    void gravaLog(const QString& texto) override;
    void configurarComponente(bool salvar) override;
    dfe::nfe::TDfxNFe& componente() override;
    bool gerarDataSet(bool contingencia) override;
    QString assinarXML() override;
    QString arquivoNota() const override;
    QString arquivoContingencia() const override;
    QString xmlAssinado() const override { return m_xmlAssinado; }
    void definirXmlAssinado(const QString& xml) override { m_xmlAssinado = xml; }
    QString caminhoUltimoXml() const override { return m_caminhoUltimoXml; }
    void definirCaminhoUltimoXml(const QString& caminho) override { m_caminhoUltimoXml = caminho; }
    void salvarDados(const QString& resposta, bool autorizada) override;
    void imprimirDANFCe(const QString& xml, int copias) override;
    bool emitirModoNormal(bool reemissao, bool janelasEspera) override;
    bool tentarReenvio() override;
    bool reemitirNovaNumeracao(bool janelasEspera) override;
    bool falhaDeConexao(const QString& texto) const override;
    void registrarFalhaConexao(const std::exception& falha) override;
    QString causaFalhaConexao() const override { return m_causaFalha; }

private:
    QString config(const char* chave) const; // of the issuing branch, silently
    QString uf() const;
    int segundosPausa() const;
    bool contingenciaPermitida() const;
    void atualizaLabels();
    void exibePronto();
    void fecharEspera();
    void apagar(const QString& caminho) const;
    void filialDoPedido();
    QString enviarConformeSincronia(bool registrar);
    void lerResposta();
    bool agirSobreResposta(bool reemissao, bool janelas);
    void autorizada(bool reemissao, bool janelas, bool reenvio);
    bool resolverPelaConsulta(bool reemissao, bool janelas, bool reenvio);
    void registrarFalhaDeEnvio(const QString& m);
    void guardarResultadoIncerto();
    bool notasIncertasDoPedido();
    void renumerar(bool identificacaoCompleta);
    void conselhoRelogio();
    void salvarRejeicao();
    [[noreturn]] void rejeicao(bool reemissao, bool janelas);
    void tratarFalhaEmissao(const QString& m);
    bool reenviarXmlAssinado();
    void abandonarParaContingencia();
    void marcarAbandonada(int chave);
    bool contingenciaOuFim(const QString& m);
    bool proximaTentativa(bool perguntar, const QString& fimEspera);
    bool outraTentativa(const std::exception& e, bool perguntar, const QString& fimEspera);
    void pausar(int segundos);
    QString adviceLink() const;
    std::future<void> adiantarEsquema();

    std::unique_ptr<dfe::nfe::TDfxNFe> m_componente;
    QString m_esquemaAdiantado; // the schema file already compiled ahead in this process
    std::unique_ptr<HostEmissaoNFCe> m_hostProprio;
    HostEmissaoNFCe* m_host;
    PreenchedorNFCe m_preenchedor;
    int m_chavePedido = 0;
    int m_chaveNFCe = 0;
    // The NFC document whose last send may have reached the authority unanswered: its key is consulted before it is
    // sent again or renumbered; 0 when every send of the run was answered.
    int m_chaveIncerta = 0;
    int m_filial = 0;
    QString m_xmlAssinado;
    QString m_caminhoUltimoXml;
    QString m_causaFalha;
    bool m_erroExibido = false;
    // The last answer's status is the note's (inside its protocol), not one about the batch or the request.
    bool m_respostaDaNota = false;
    // What Verifica_XML_Autorizado read and stopped at: the note's key and its stored status.
    int m_chaveVerificada = 0;
    QString m_statusVerificado;
};

// The one flow of the program.
FluxoNFCe& F_NFC000_FluxoNFCe();

// True for the texts of a connection failure.
bool Falha_Conexao_NFCe(const QString& texto);

} // namespace pellurix
