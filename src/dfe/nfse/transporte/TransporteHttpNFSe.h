#pragma once

#include "dfe/nfse/configuracao/ConfigProvedor.h"
#include "dfe/nfse/provedor/TransporteNFSe.h"

#include <QStringList>
#include <utility>

// The web-service call of an NFS-e provider over the component's HTTPS transport: the request wrapped by
// the variant, the log files of the call, the certificate's validity, the post, the answer's encoding
// made UTF-8, SOAP faults raised and the answer element extracted by name. It knows nothing of the
// NFS-e content; a provider's client gives the operations its service offers.
namespace pellurix::dfe {
class TDFeSSLHttpClass;
class TDfxXmlNode;
} // namespace pellurix::dfe

namespace pellurix::dfe::nfse {

class IComponenteNFSe;

class TDfxNFSeXWebserviceHttp : public TDfxNFSeXWebservice {
public:
    // The provider's general configuration gives the certificate, authorisation and file-format switches;
    // both it and the component outlive the call.
    TDfxNFSeXWebserviceHttp(IComponenteNFSe& componente, const TConfigGeral& geral, QString url, QString metodoHttp,
        TMetodo metodo, QString tipoConteudo);

    // The operation of the kind: one of the service operations below.
    QString Executar(TMetodo metodo, const QString& cabecalho, const QString& mensagem) override;

    // Each raises "Serviço não implementado para este provedor." unless the provider's client offers it.
    virtual QString Recepcionar(const QString& cabecalho, const QString& mensagem);
    virtual QString ConsultarLote(const QString& cabecalho, const QString& mensagem);
    virtual QString ConsultarSituacao(const QString& cabecalho, const QString& mensagem);
    virtual QString ConsultarNFSePorRps(const QString& cabecalho, const QString& mensagem);
    virtual QString ConsultarNFSe(const QString& cabecalho, const QString& mensagem);
    virtual QString ConsultarNFSePorChave(const QString& cabecalho, const QString& mensagem);
    virtual QString ConsultarNFSePorFaixa(const QString& cabecalho, const QString& mensagem);
    virtual QString ConsultarNFSeServicoPrestado(const QString& cabecalho, const QString& mensagem);
    virtual QString ConsultarNFSeServicoTomado(const QString& cabecalho, const QString& mensagem);
    virtual QString ConsultarLinkNFSe(const QString& cabecalho, const QString& mensagem);
    virtual QString Cancelar(const QString& cabecalho, const QString& mensagem);
    virtual QString GerarNFSe(const QString& cabecalho, const QString& mensagem);
    virtual QString RecepcionarSincrono(const QString& cabecalho, const QString& mensagem);
    virtual QString SubstituirNFSe(const QString& cabecalho, const QString& mensagem);
    virtual QString GerarToken(const QString& cabecalho, const QString& mensagem);
    virtual QString AbrirSessao(const QString& cabecalho, const QString& mensagem);
    virtual QString FecharSessao(const QString& cabecalho, const QString& mensagem);
    virtual QString TesteEnvio(const QString& cabecalho, const QString& mensagem);
    virtual QString EnviarEvento(const QString& cabecalho, const QString& mensagem);
    virtual QString ConsultarEvento(const QString& cabecalho, const QString& mensagem);
    virtual QString ConsultarDFe(const QString& cabecalho, const QString& mensagem);
    virtual QString ConsultarParam(const QString& cabecalho, const QString& mensagem);
    virtual QString ConsultarSeqRps(const QString& cabecalho, const QString& mensagem);

    const QString& URL() const { return m_url; }
    const QString& TipoConteudo() const { return m_tipoConteudo; }
    // Scheme and host with the closing "/"; the whole address when it has no path; empty for none.
    QString UrlBase() const;
    // The "codigo_html" element of an answer with its tags, its escaped "<", ">" and quotes decoded.
    static QString ExtrairHtml(const QString& resposta);

protected:
    // One call without SOAP header content.
    QString Executar(
        const QString& acao, const QString& corpo, const QStringList& tagsRetorno, const QStringList& namespaces);
    QString ExecutarComCabecalhoSoap(const QString& acao, const QString& corpo, const QStringList& tagsRetorno,
        const QStringList& namespaces, const QString& cabecalhoSoap);

    // The request of the variant; it clears the HTTP object and sets the variant's headers.
    virtual QString MontarEnvelope(
        const QString& corpo, const QString& acao, const QStringList& namespaces, const QString& cabecalhoSoap)
        = 0;
    virtual QString ExtrairCorpo(const QString& resposta);
    // The answer body before extraction; the base's is ExtrairCorpo.
    virtual QString TratarRetorno(const QString& resposta);
    virtual QString ExtrairRetorno(const QString& resposta, const QStringList& tagsRetorno);
    virtual void DefinirCabecalhosHttp();
    virtual void VerificarCertificado();
    virtual void Transmitir(const QString& acao);
    virtual void ExecutarHttp();
    virtual void ConfigurarHttp();
    virtual void VerificarRespostaHttp();
    // Raises the fault's text when the node is, or holds, a SOAP Fault.
    void VerificarFalhaSoap(const TDfxXmlNode* raiz) const;

    // The component's HTTP object, cleared: the one the variant's envelope fills.
    TDFeSSLHttpClass& NovaRequisicaoHttp();
    void AdicionarCabecalhoHttp(const QByteArray& nome, const QString& valor);
    // The prefix of the call's log files, fixed at its first use (see the .cpp).
    QString PrefixoDosArquivos();
    QString SufixoEnvio() const { return m_sufixoEnvio; }
    IComponenteNFSe& Componente() const { return m_componente; }
    const TConfigGeral& Geral() const { return m_geral; }
    void SetTipoConteudo(const QString& tipo) { m_tipoConteudo = tipo; }

    QString DadosMensagem; // the data message of the call, for the request file

private:
    [[noreturn]] static QString ServicoNaoImplementado();
    void SalvarEnvio(const QString& requisicao, const QString& mensagem);
    void SalvarRetornoSoap(const QString& resposta);
    void SalvarRetornoDados(const QString& retorno);
    void SalvarLog(const QString& sufixo, bool soap, TFormatoArq formato, const QString& conteudo);
    QString PastaDosLogs() const;

    IComponenteNFSe& m_componente;
    const TConfigGeral& m_geral;
    QString m_url;
    QString m_metodoHttp;
    QString m_tipoConteudo;
    QString m_requisicao;
    QString m_resposta;
    QString m_sufixoEnvio;
    QString m_sufixoRetorno;
    TDFeSSLHttpClass* m_http = nullptr; // the component's, not owned
};

// The log-file suffixes of an operation kind (request, answer); empty for the kinds that send nothing.
std::pair<QString, QString> SufixosDoMetodo(TMetodo metodo);

} // namespace pellurix::dfe::nfse
