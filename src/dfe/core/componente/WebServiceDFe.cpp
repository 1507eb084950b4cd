/*
 * Runs one exchange with a SOAP web service, from building the request to handling the answer.
 * Executar sets the order: address and service names, DadosMsg, the envelope around it, saving,
 * sending and TratarResposta. Derived classes supply the service-specific steps, several of which
 * have base versions here that report them as not implemented. The steps pass data on through
 * shared members, so each relies on those before it: DadosMsg goes into EnvelopeSoap, and the raw
 * reply arrives in RetornoWS.
 */
#include "dfe/core/componente/WebServiceDFe.h"

#include "dfe/core/componente/ComponenteDFe.h"
#include "dfe/core/componente/ConfiguracaoDFe.h"
#include "dfe/core/seguranca/DFeSSL.h"
#include "dfe/core/texto/DFeExcecao.h"
#include "platform/Caminhos.h"
#include "platform/Relogio.h"

#include <QFileInfo>

namespace pellurix::dfe {

TDFeWebService::TDFeWebService(TDfxDFe& owner)
    : m_owner(owner)
{
    Clear();
}

TConfiguracoes& TDFeWebService::configuracoes() const
{
    return m_owner.Configuracoes();
}

void TDFeWebService::Clear()
{
    DadosMsg.clear();
    RetornoWS.clear();
    RetWS.clear();
    Msg.clear();
}

void TDFeWebService::FazerLog(const QString& linha, bool exibir)
{
    // Lines are shown only through the component's log handler; no box from this layer.
    Q_UNUSED(exibir);
    if (!linha.isEmpty())
        m_owner.FazerLog(linha);
}

void TDFeWebService::GerarException(const QString& mensagem, const std::exception* excecao)
{
    m_owner.GerarException(mensagem, excecao);
}

void TDFeWebService::InicializarServico()
{
    Clear();
    DefinirURL();
    if (URL.isEmpty())
        GerarException(QStringLiteral("URL não definida para: ") + nomeClasse());
    DefinirServicoEAction();
    if (Servico.isEmpty())
        GerarException(QStringLiteral("Servico não definido para: ") + nomeClasse());
    if (SoapAction.isEmpty())
        GerarException(QStringLiteral("SoapAction não definido para: ") + nomeClasse());
    // An asterisk lets a derived class ask for an empty SoapAction: it gets past the emptiness
    // check above and is only then cleared.
    if (SoapAction == QLatin1String("*"))
        SoapAction.clear();
}

void TDFeWebService::DefinirServicoEAction()
{
    Servico.clear();
    SoapAction.clear();
    GerarException(QStringLiteral("DefinirServicoEAction não implementado para: ") + nomeClasse());
}

void TDFeWebService::DefinirURL()
{
    GerarException(QStringLiteral("DefinirURL não implementado para: ") + nomeClasse());
}

void TDFeWebService::DefinirDadosMsg()
{
    DadosMsg.clear();
    GerarException(QStringLiteral("DefinirDadosMsg não implementado para: ") + nomeClasse());
}

// Servico becomes the namespace of both the header and the body element, and an empty
// ElementoCabecalho leaves the whole header out. DadosMsg is inserted without escaping, so it must
// already be text that can stand inside an XML element.
void TDFeWebService::DefinirEnvelopeSoap()
{
    const QByteArray p = PrefixoSoap.toUtf8();
    const QByteArray s = Servico.toUtf8();
    QByteArray e = '<' + p + ":Envelope " + AtributosEnvelope.toUtf8() + '>';
    if (!ElementoCabecalho.isEmpty()) {
        const QByteArray h = ElementoCabecalho.toUtf8();
        e += '<' + p + ":Header><" + h + " xmlns=\"" + s + "\">" + GerarCabecalhoSoap().toUtf8() + "</" + h + "></" + p
            + ":Header>";
    }
    const QByteArray b = ElementoCorpo.toUtf8();
    e += '<' + p + ":Body><" + b + " xmlns=\"" + s + "\">" + DadosMsg + "</" + b + "></" + p + ":Body></" + p
        + ":Envelope>";
    EnvelopeSoap = e;
}

QString TDFeWebService::GerarCabecalhoSoap()
{
    return GerarUFSoap() + GerarVersaoDadosSoap();
}

QString TDFeWebService::GerarVersaoDadosSoap()
{
    GerarException(QStringLiteral("GerarVersaoDadosSoap não implementado para: ") + nomeClasse());
    return {};
}

QString TDFeWebService::GerarUFSoap() const
{
    return QStringLiteral("<cUF>%1</cUF>").arg(configuracoes().WebServices().UFCodigo());
}

// Fourteen digits down to the second; saves within the same second share this prefix and rely on
// the numbering in salvar to stay apart.
QString TDFeWebService::GerarPrefixoArquivo() const
{
    return plataforma::agora().toString(QStringLiteral("yyyyMMddhhmmss"));
}

QString TDFeWebService::GetUrlWsd() const
{
    return m_owner.GetNameSpaceURI() + QStringLiteral("/wsdl/");
}

QString TDFeWebService::GerarMsgErro(const std::exception&) const
{
    return {};
}

void TDFeWebService::salvar(const QString& marca, const QString& final, const QByteArray& conteudo, bool utf8)
{
    const QString prefixo = GerarPrefixoArquivo();
    const QString pasta = configuracoes().Arquivos().PathSalvar();
    // The name is claimed as it is found: the workstations of a branch keep their exchanges in one folder.
    const QString nome = plataforma::reservarNomeLivre(pasta, [&](int n) {
        // With prefix P and mark env, n below 2 gives P-env.xml and n = 3 gives P_3-env.xml.
        return n < 2 ? prefixo + QLatin1Char('-') + marca + final
                     : prefixo + QLatin1Char('_') + QString::number(n) + QLatin1Char('-') + marca + final;
    });
    m_owner.Gravar(nome, conteudo, {}, utf8);
}

void TDFeWebService::SalvarEnvio()
{
    if (ArqEnv.isEmpty())
        return;
    // A signature element in any letter case marks the content as signed, and that result becomes
    // the utf8 argument of the write.
    const auto assinado = [](const QByteArray& t) { return t.toLower().contains("<signature"); };
    if (configuracoes().Geral().Salvar)
        salvar(ArqEnv, QStringLiteral(".xml"), DadosMsg, assinado(DadosMsg));
    if (configuracoes().WebServices().Salvar)
        salvar(ArqEnv, QStringLiteral("-soap.xml"), EnvelopeSoap, assinado(EnvelopeSoap));
}

void TDFeWebService::SalvarResposta()
{
    if (ArqResp.isEmpty())
        return;
    if (configuracoes().Geral().Salvar)
        salvar(ArqResp, QStringLiteral(".xml"), RetWS, true);
    if (configuracoes().WebServices().Salvar)
        salvar(ArqResp, QStringLiteral("-soap.xml"), RetornoWS, true);
}

void TDFeWebService::EnviarDados()
{
    RetWS.clear();
    RetornoWS.clear();
    TDFeSSL& ssl = m_owner.SSL();
    const TCertificadosConf& certificados = configuracoes().Certificados();
    // The expiry check comes before any transmission, and only when a serial number, PFX data or a
    // PFX file is configured.
    if ((!certificados.NumeroSerie().isEmpty() || !certificados.DadosPFX().isEmpty()
            || !certificados.ArquivoPFX().isEmpty())
        && certificados.VerificarValidade) {
        const QDateTime vencimento = ssl.CertDataVenc();
        if (plataforma::agora() > vencimento)
            throw EDfxDFeException(QStringLiteral("Data de Validade do Certificado já expirou: ")
                + vencimento.toString(QStringLiteral("dd/MM/yyyy")));
    }
    // The XML declaration goes on a copy, so EnvelopeSoap stays as SalvarEnvio saved it. An empty
    // MimeType counts as XML; an envelope that holds a signature or already starts with a
    // declaration is left unchanged.
    QByteArray envelope = EnvelopeSoap;
    if ((MimeType.isEmpty() || MimeType.contains(QLatin1String("xml"), Qt::CaseInsensitive)) && !envelope.isEmpty()
        && !envelope.toLower().contains("<signature") && !envelope.startsWith("<?xml"))
        envelope.prepend("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

    bool retentar = true;
    while (retentar) {
        retentar = false;
        bool tratado = false;
        RetWS.clear();
        RetornoWS.clear();
        int status = 0;
        int interno = 0;
        try {
            // A transmit handler takes the place of the SSL layer; its non-zero internal code
            // becomes an exception so that both routes fail through the same catch below.
            if (m_owner.OnTransmit) {
                m_owner.OnTransmit(envelope, URL, SoapAction, MimeType, RetornoWS, status, interno);
                if (interno != 0)
                    throw EDfxDFeException(QStringLiteral("Erro ao Transmitir"));
            } else {
                try {
                    RetornoWS
                        = ssl.Enviar(envelope, URL, SoapAction, MimeType, AuthorizationHeader, ValidateReturnCode);
                } catch (...) {
                    // The codes are read before the exception moves on because OnTransmitError
                    // receives them; otherwise it would see 0 for both.
                    status = ssl.HTTPResultCode();
                    interno = ssl.InternalErrorCode();
                    throw;
                }
                status = ssl.HTTPResultCode();
                interno = ssl.InternalErrorCode();
            }
        } catch (const std::exception&) {
            // The handler picks the outcome: retentar goes round the loop again, tratado alone
            // ends it without an error, and neither rethrows. Attempts are not counted here, so a
            // handler that keeps asking for a retry keeps the loop going.
            if (m_owner.OnTransmitError)
                m_owner.OnTransmitError(status, interno, URL, envelope, SoapAction, retentar, tratado);
            if (!retentar && !tratado)
                throw;
        }
    }
}

bool TDFeWebService::TratarResposta()
{
    GerarException(QStringLiteral("TratarResposta não implementado para: ") + nomeClasse());
    return false;
}

void TDFeWebService::VerificarSemResposta()
{
    if (!RetWS.isEmpty())
        return;
    QString texto = QStringLiteral("Erro ao obter resposta do webservice.");
    if (!RetornoWS.isEmpty())
        texto += QStringLiteral("\r\n") + QString::fromUtf8(RetornoWS);
    throw EDfxDFeException(texto);
}

void TDFeWebService::AssinarXML(const QByteArray& xml, const QString& docElement, const QString& infElement,
    const QString& prefixoErro, const QString& signatureNode, const QString& selectionNamespaces,
    const QString& idSignature)
{
    // The signed document lands in DadosMsg, ready for the envelope step. On failure a non-empty
    // prefixoErro stands on its own line above the error text.
    try {
        DadosMsg = m_owner.SSL().Assinar(xml, docElement, infElement, signatureNode, selectionNamespaces, idSignature);
    } catch (const std::exception& e) {
        GerarException(prefixoErro + (prefixoErro.isEmpty() ? QString() : QStringLiteral("\r\n")) + textoDoErro(e));
    }
}

bool TDFeWebService::Executar()
{
    FazerLog(QStringLiteral("Inicio ") + nomeClasse(), false);
    // The destructor runs FinalizarServico on return and on exception alike, but only once
    // InicializarServico has succeeded, since the guard is created after it. Destructors are
    // noexcept by default, so FinalizarServico must not let an exception escape.
    struct Finaliza {
        TDFeWebService& servico;
        ~Finaliza() { servico.FinalizarServico(); }
    };
    InicializarServico();
    const Finaliza finaliza { *this };
    DefinirDadosMsg();
    DefinirEnvelopeSoap();
    SalvarEnvio();
    try {
        EnviarDados();
        bool resultado = false;
        try {
            resultado = TratarResposta();
        } catch (...) {
            // Logging and saving happen even when handling fails, so the reply that caused the
            // failure can still be examined; an error in EnviarDados skips both.
            FazerLog(GerarMsgLog(), true);
            SalvarResposta();
            throw;
        }
        FazerLog(GerarMsgLog(), true);
        SalvarResposta();
        return resultado;
    } catch (const std::exception& e) {
        // Only errors from sending and handling get the text of GerarMsgErro; those from the
        // earlier steps leave Executar directly.
        GerarException(GerarMsgErro(e), &e);
        return false;
    }
}

} // namespace pellurix::dfe
