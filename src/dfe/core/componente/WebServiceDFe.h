#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

namespace pellurix::dfe {

class TDfxDFe;
class TConfiguracoes;

// One web-service call of a fiscal-document component in fixed steps: the derived service gives the
// address, action, namespace and request and reads the answer; this base builds the SOAP 1.2 envelope,
// saves the files, sends and reports failures through the component.
class TDFeWebService {
public:
    explicit TDFeWebService(TDfxDFe& owner);
    virtual ~TDFeWebService() = default;
    TDFeWebService(const TDFeWebService&) = delete;
    TDFeWebService& operator=(const TDFeWebService&) = delete;

    virtual QString nomeClasse() const { return QStringLiteral("TDFeWebService"); }

    bool Executar();
    virtual void Clear();

    QString PrefixoSoap = QStringLiteral("soap12");
    QString AtributosEnvelope = QStringLiteral("xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                               "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
                                               "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"");
    QString ElementoCabecalho = QStringLiteral("nfeCabecMsg");
    QString ElementoCorpo = QStringLiteral("nfeDadosMsg");
    QString Servico;
    QString SoapAction;
    QString URL;
    QString VersaoServico;
    QByteArray DadosMsg;
    QByteArray EnvelopeSoap;
    QByteArray RetornoWS;
    QByteArray RetWS;
    QString Msg;
    QString ArqEnv;
    QString ArqResp;
    QString MimeType;
    QString AuthorizationHeader;
    bool ValidateReturnCode = true;

protected:
    virtual void FazerLog(const QString& linha, bool exibir);
    virtual void GerarException(const QString& mensagem, const std::exception* excecao = nullptr);
    virtual void InicializarServico();
    virtual void DefinirServicoEAction();
    virtual void DefinirURL();
    virtual void DefinirDadosMsg();
    virtual void DefinirEnvelopeSoap();
    virtual void SalvarEnvio();
    virtual void EnviarDados();
    virtual bool TratarResposta();
    virtual void SalvarResposta();
    virtual void FinalizarServico() { }
    virtual void VerificarSemResposta();
    virtual QString GetUrlWsd() const;
    virtual void AssinarXML(const QByteArray& xml, const QString& docElement, const QString& infElement,
        const QString& prefixoErro, const QString& signatureNode = {}, const QString& selectionNamespaces = {},
        const QString& idSignature = {});
    virtual QString GerarMsgLog() const { return {}; }
    virtual QString GerarMsgErro(const std::exception& excecao) const;
    virtual QString GerarCabecalhoSoap();
    virtual QString GerarVersaoDadosSoap();
    virtual QString GerarUFSoap() const;
    virtual QString GerarPrefixoArquivo() const;

    TDfxDFe& owner() const { return m_owner; }
    TConfiguracoes& configuracoes() const;

private:
    // Saves under a per-second name; a name already taken gets a suffix instead of being overwritten.
    void salvar(const QString& marca, const QString& final, const QByteArray& conteudo, bool utf8);

    TDfxDFe& m_owner;
};

} // namespace pellurix::dfe
