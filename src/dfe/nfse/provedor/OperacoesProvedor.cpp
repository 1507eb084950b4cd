/*
 * Runs each web-service operation of a provider through one sequence: prepare the message, sign
 * it, validate it against the schema, send it and read the answer. ExecutarFrame fixes that order,
 * and each public operation supplies its steps as lambdas over a response object owned by the
 * component, where the caller finds the result. The Erros list of that object is the stop signal
 * between steps. Signing goes from an Assinar method through AssinarMensagem to AssinarXml.
 * GeraLote follows the same steps but writes the message to a file, and SubstituiNFSe nests a
 * cancellation inside its preparation.
 */
#include "dfe/core/seguranca/DFeSSL.h"
#include "dfe/core/texto/XmlDFe.h"
#include "dfe/nfse/conversao/Auxiliares.h"
#include "dfe/nfse/conversao/Conversao.h"
#include "dfe/nfse/provedor/ProvedorBase.h"
#include "dfe/nfse/webservice/RespostasNFSe.h"
#include "dfe/nfse/webservice/WebServicesNFSe.h"

#include <QRegularExpression>

// The frame every web-service operation of a provider runs in, and the signing of its messages.
namespace pellurix::dfe::nfse {

namespace {

// Back to idle however the frame ends.
class StatusAoFinal {
public:
    explicit StatusAoFinal(IComponenteNFSe& componente)
        : m_componente(componente)
    {
    }
    // Runs on every exit from the frame, early returns and exceptions included. A destructor is
    // noexcept by default, so a SetStatus that throws here would end the program.
    ~StatusAoFinal() { m_componente.SetStatus(stNFSeIdle); }
    // Not copyable, because a copy's destructor would report idle while the operation is still
    // running.
    StatusAoFinal(const StatusAoFinal&) = delete;
    StatusAoFinal& operator=(const StatusAoFinal&) = delete;

private:
    IComponenteNFSe& m_componente;
};

// Expects a mode already resolved from meAutomatico. A mode without a case of its own, meUnitario
// among them, is sent as tmGerar, which matches the default branch of AssinarEmitir.
TMetodo metodoDoModo(TmodoEnvio modo)
{
    switch (modo) {
    case meLoteAssincrono:
        return tmRecepcionar;
    case meLoteSincrono:
        return tmRecepcionarSincrono;
    case meTeste:
        return tmTeste;
    default:
        return tmGerar;
    }
}

QString numeroCom15Digitos(const QString& numero)
{
    bool ok = false;
    const qlonglong valor = numero.trimmed().toLongLong(&ok);
    // Pads to at least 15 digits: "123" gives 000000000000123, and empty or non-numeric text gives
    // fifteen zeros. A longer number is kept whole, since the width is only a minimum.
    return QStringLiteral("%1").arg(ok ? valor : 0, 15, 10, QLatin1Char('0'));
}

// The attribute the signed element carries: the configured name, else "Id" when only that is there, so
// the Reference never goes out empty.
QString atributoIdPresente(const QString& xml, const QString& elemento, const QString& nome)
{
    // Matches the opening tag with or without a namespace prefix. The word boundary keeps a longer
    // element name that merely begins with this one from matching, and the escape keeps the name
    // literal.
    const QRegularExpression abertura(
        QStringLiteral("<(?:[\\w.-]+:)?%1\\b[^>]*>").arg(QRegularExpression::escape(elemento)));
    // Only the first such element is looked at. Without a match the tag is empty, neither
    // attribute is found, and the configured name is returned.
    const QString tag = abertura.match(xml).captured(0);
    // The leading space and the equals sign make this a test for a whole attribute name, so Id is
    // not found inside a longer one. The comparison is case-sensitive.
    const auto tem = [&tag](const QString& a) { return tag.contains(QLatin1Char(' ') + a + QLatin1Char('=')); };
    // With "ID" configured and a tag that carries only Id="R1", the first test fails and the
    // second finds it, so "Id" is returned.
    if (tem(nome) || !tem(QStringLiteral("Id")))
        return nome;
    return QStringLiteral("Id");
}

} // namespace

// The response object belongs to the component and is used again by later calls. Errors left from
// an earlier call would stop the new one at its first check, so the lists are cleared before any
// step runs.
void TDfxNFSeXProvider::IniciarFrame(TNFSeWebserviceResponse& resposta, int status)
{
    resposta.Erros.Clear();
    resposta.Alertas.Clear();
    resposta.Resumos.Clear();
    Componente().SetStatus(status);
}

// The steps run synchronously inside this call, so the lambdas may hold references to the caller's
// locals. Preparation and signing report failure by adding to Erros; an exception that escapes
// them goes on to the caller, after the status has returned to idle.
void TDfxNFSeXProvider::ExecutarFrame(TNFSeWebserviceResponse& resposta, int status,
    const std::function<void()>& preparar, const std::function<void()>& assinar, const std::function<Envio()>& envio,
    const std::function<void()>& tratarRetorno)
{
    // Declared before the first status change, so that each way out of the frame passes through
    // its destructor.
    StatusAoFinal aoFinal(Componente());
    IniciarFrame(resposta, status);
    preparar();
    if (!resposta.Erros.isEmpty())
        return;
    // Signing comes after preparation has filled XmlEnvio and before validation, so the schema is
    // checked against the text that will be sent, signature included.
    assinar();
    if (!resposta.Erros.isEmpty())
        return;
    // Asked for only now because its fields depend on what preparation settled, such as the
    // resolved mode or the lot number.
    const Envio e = envio();
    ValidarSchema(resposta, e.metodo);
    if (!resposta.Erros.isEmpty())
        return;
    Enviar(resposta, e);
    if (resposta.Sucesso()) {
        Componente().SetStatus(stNFSeRetorno);
        tratarRetorno();
    }
}

// Turns a failed send into an X999 error on the response, so std::exception types do not leave
// this method. Success is marked only after Executar has returned and its answer is stored.
void TDfxNFSeXProvider::Enviar(TNFSeWebserviceResponse& resposta, const Envio& envio)
{
    // Declared outside the try so that the handler can still read the envelopes of a transport
    // that failed halfway.
    std::unique_ptr<TDfxNFSeXWebservice> transporte;
    try {
        Componente().SetStatus(envio.statusEnvio);
        transporte = CriarClienteWebService(envio.metodo);
        // An empty prefix or folder leaves the transport's own setting in place. The prefix
        // becomes part of a file name and may hold a protocol or key, so it goes through
        // NomeArquivoSeguro first.
        if (!envio.prefixo.isEmpty())
            transporte->PrefixoArquivo = NomeArquivoSeguro(envio.prefixo);
        if (!envio.pastaLog.isEmpty())
            transporte->PastaLog = envio.pastaLog;
        resposta.SetXmlRetorno(transporte->Executar(envio.metodo, m_msgDados.DadosCabecalho, resposta.XmlEnvio()));
        if (envio.copiarHtml)
            resposta.HtmlRetorno = transporte->HtmlRetorno;
        resposta.SetSucesso(true);
        resposta.EnvelopeEnvio = transporte->EnvelopeEnvio;
        resposta.EnvelopeRetorno = transporte->EnvelopeRetorno;
    } catch (const std::exception& erro) {
        // Still null when creating the client is what failed; otherwise the envelopes are kept so
        // that the failed exchange can be examined.
        if (transporte) {
            resposta.EnvelopeEnvio = transporte->EnvelopeEnvio;
            resposta.EnvelopeRetorno = transporte->EnvelopeRetorno;
        }
        AdicionarErroNFSe(
            resposta, QStringLiteral("X999"), TextoFalhaComunicacaoNFSe(erro));
    }
}

// Returns the signed text and leaves the caller's unchanged. The attribute name is settled first,
// because both the lookup of the id value and the signer need the one the element really carries.
QString TDfxNFSeXProvider::AssinarXml(const QString& xml, const QString& docElemento, const QString& infElemento)
{
    const QString configurado = m_assinar.UsarIdentificador ? m_geral.Identificador : QStringLiteral("ID");
    // Drops a namespace prefix: "nfse:InfRps" becomes "InfRps". Without a colon indexOf gives -1,
    // so mid starts at 0 and keeps the whole name.
    const QString nomeLocal = infElemento.mid(infElemento.indexOf(QLatin1Char(':')) + 1);
    const QString idAttr = atributoIdPresente(xml, nomeLocal, configurado);
    const QString idValor = GetIdSignatureValue(xml, docElemento, idAttr);
    return QString::fromUtf8(
        Componente().SSL().Assinar(xml.toUtf8(), docElemento, infElemento, {}, {}, {}, idAttr, idValor));
}

// Shared by all the Assinar methods. With assinar false the message stays as prepared; on failure
// XmlEnvio also keeps its unsigned text, and the X801 error stops the frame before anything is
// sent.
void TDfxNFSeXProvider::AssinarMensagem(
    TNFSeWebserviceResponse& resposta, bool assinar, const QString& docElemento, const QString& infElemento)
{
    if (!assinar)
        return;
    // Only the document element gets the prefix here. A caller whose InfElemento needs one adds it
    // before the call, as AssinarEmitir does.
    const QString prefixo = m_msgDados.Prefixo.isEmpty() ? QString() : m_msgDados.Prefixo + QLatin1Char(':');
    try {
        resposta.SetXmlEnvio(AssinarXml(resposta.XmlEnvio(), prefixo + docElemento, infElemento));
    } catch (const std::exception& erro) {
        AdicionarErroNFSe(
            resposta, QStringLiteral("X801"), QStringLiteral("Erro ao Assinar: ") + QString::fromUtf8(erro.what()));
    }
}

void TDfxNFSeXProvider::AssinarEmitir(TNFSeEmiteResponse& r)
{
    const TConfigMsgDados& m = m_msgDados;
    const auto comPrefixo = [](const QString& prefixo, const QString& nome) {
        return prefixo.isEmpty() ? nome : prefixo + QLatin1Char(':') + nome;
    };
    // Each mode has its own message elements, so the mode must be resolved by now. The two lot
    // modes share the LoteRps switch, while the default branch uses LoteGerarNFSe and takes its
    // prefix from PrefixoTS, not Prefixo.
    switch (r.ModoEnvio) {
    case meLoteAssincrono:
    case meTeste:
        AssinarMensagem(r, m_assinar.LoteRps, m.LoteRps.DocElemento, m.LoteRps.InfElemento);
        break;
    case meLoteSincrono:
        AssinarMensagem(
            r, m_assinar.LoteRps, m.LoteRpsSincrono.DocElemento, comPrefixo(m.Prefixo, m.LoteRpsSincrono.InfElemento));
        break;
    default:
        AssinarMensagem(
            r, m_assinar.LoteGerarNFSe, m.GerarNFSe.DocElemento, comPrefixo(m.PrefixoTS, m.GerarNFSe.InfElemento));
        break;
    }
}

void TDfxNFSeXProvider::AssinarConsultaSituacao(TNFSeConsultaSituacaoResponse& r)
{
    AssinarMensagem(r, m_assinar.ConsultarSituacao, m_msgDados.ConsultarSituacao.DocElemento,
        m_msgDados.ConsultarSituacao.InfElemento);
}

void TDfxNFSeXProvider::AssinarConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r)
{
    AssinarMensagem(
        r, m_assinar.ConsultarLote, m_msgDados.ConsultarLote.DocElemento, m_msgDados.ConsultarLote.InfElemento);
}

void TDfxNFSeXProvider::AssinarConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r)
{
    AssinarMensagem(r, m_assinar.ConsultarNFSeRps, m_msgDados.ConsultarNFSeRps.DocElemento,
        m_msgDados.ConsultarNFSeRps.InfElemento);
}

void TDfxNFSeXProvider::AssinarConsultaNFSe(TNFSeConsultaNFSeResponse& r)
{
    const TConfigMsgDados& m = m_msgDados;
    // Reads the kind as it stands before ConsultaNFSe rewrites it in its sending step. Range and
    // period share one message group; a query by key has no case and is signed with the plain
    // ConsultarNFSe settings.
    switch (r.InfConsultaNFSe.TipoConsulta) {
    case tcPorFaixa:
    case tcPorPeriodo:
        AssinarMensagem(r, m_assinar.ConsultarNFSePorFaixa, m.ConsultarNFSePorFaixa.DocElemento,
            m.ConsultarNFSePorFaixa.InfElemento);
        break;
    case tcServicoPrestado:
        AssinarMensagem(r, m_assinar.ConsultarNFSeServicoPrestado, m.ConsultarNFSeServicoPrestado.DocElemento,
            m.ConsultarNFSeServicoPrestado.InfElemento);
        break;
    case tcServicoTomado:
        AssinarMensagem(r, m_assinar.ConsultarNFSeServicoTomado, m.ConsultarNFSeServicoTomado.DocElemento,
            m.ConsultarNFSeServicoTomado.InfElemento);
        break;
    default:
        AssinarMensagem(r, m_assinar.ConsultarNFSe, m.ConsultarNFSe.DocElemento, m.ConsultarNFSe.InfElemento);
        break;
    }
}

void TDfxNFSeXProvider::AssinarConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r)
{
    AssinarMensagem(r, m_assinar.ConsultarLinkNFSe, m_msgDados.ConsultarLinkNFSe.DocElemento,
        m_msgDados.ConsultarLinkNFSe.InfElemento);
}

void TDfxNFSeXProvider::AssinarCancelaNFSe(TNFSeCancelaNFSeResponse& r)
{
    AssinarMensagem(
        r, m_assinar.CancelarNFSe, m_msgDados.CancelarNFSe.DocElemento, m_msgDados.CancelarNFSe.InfElemento);
}

void TDfxNFSeXProvider::AssinarSubstituiNFSe(TNFSeSubstituiNFSeResponse& r)
{
    AssinarMensagem(
        r, m_assinar.SubstituirNFSe, m_msgDados.SubstituirNFSe.DocElemento, m_msgDados.SubstituirNFSe.InfElemento);
}

void TDfxNFSeXProvider::AssinarGerarToken(TNFSeGerarTokenResponse& r)
{
    AssinarMensagem(r, m_assinar.GerarToken, m_msgDados.GerarToken.DocElemento, m_msgDados.GerarToken.InfElemento);
}

void TDfxNFSeXProvider::AssinarEnviarEvento(TNFSeEnviarEventoResponse& r)
{
    AssinarMensagem(
        r, m_assinar.EnviarEvento, m_msgDados.EnviarEvento.DocElemento, m_msgDados.EnviarEvento.InfElemento);
}

void TDfxNFSeXProvider::AssinarConsultarEvento(TNFSeConsultarEventoResponse& r)
{
    AssinarMensagem(
        r, m_assinar.ConsultarEvento, m_msgDados.ConsultarEvento.DocElemento, m_msgDados.ConsultarEvento.InfElemento);
}

void TDfxNFSeXProvider::AssinarConsultarDFe(TNFSeConsultarDFeResponse& r)
{
    AssinarMensagem(
        r, m_assinar.ConsultarDFe, m_msgDados.ConsultarDFe.DocElemento, m_msgDados.ConsultarDFe.InfElemento);
}

void TDfxNFSeXProvider::AssinarConsultarParam(TNFSeConsultarParamResponse& r)
{
    AssinarMensagem(
        r, m_assinar.ConsultarParam, m_msgDados.ConsultarParam.DocElemento, m_msgDados.ConsultarParam.InfElemento);
}

void TDfxNFSeXProvider::AssinarConsultarSeqRps(TNFSeConsultarSeqRpsResponse& r)
{
    AssinarMensagem(
        r, m_assinar.ConsultarSeqRps, m_msgDados.ConsultarSeqRps.DocElemento, m_msgDados.ConsultarSeqRps.InfElemento);
}

void TDfxNFSeXProvider::Emite()
{
    TNFSeEmiteResponse& r = Componente().WebServices().Emite;
    ExecutarFrame(
        r, stNFSeEmissao,
        [&] {
            // Resolved before anything else because the limits below, the signing and the method
            // of the send all branch on the mode.
            if (r.ModoEnvio == meAutomatico)
                r.ModoEnvio = m_geral.ModoEnvio;
            r.MinRps = m_geral.MinRpsLote;
            // A single-note send has its own upper limit, separate from that of a lot.
            r.MaxRps = r.ModoEnvio == meUnitario ? m_geral.MaxRpsGerarNFSe : m_geral.MaxRpsLote;
            PrepararEmitir(r);
        },
        [&] { AssinarEmitir(r); },
        [&] {
            // Evaluated after preparation, so NumeroLote and the mode are final. The last value
            // asks Enviar to copy the HTML answer, which is done only for a single-note send.
            return Envio { metodoDoModo(r.ModoEnvio), r.NumeroLote, {}, stNFSeTransmissao, r.ModoEnvio == meUnitario };
        },
        [&] { TratarRetornoEmitir(r); });
}

// Builds, signs and validates a lot like Emite but ends by writing it to disk. It works on the
// Gerar response, so the result of an earlier Emite is not overwritten.
void TDfxNFSeXProvider::GeraLote()
{
    TNFSeEmiteResponse& r = Componente().WebServices().Gerar;
    StatusAoFinal aoFinal(Componente());
    IniciarFrame(r, stNFSeEmissao);
    if (r.ModoEnvio == meAutomatico)
        r.ModoEnvio = m_geral.ModoEnvio;
    r.MaxRps = r.ModoEnvio == meUnitario ? m_geral.MaxRpsGerarNFSe : m_geral.MaxRpsLote;
    PrepararEmitir(r);
    // Repeats the stop rule of ExecutarFrame by hand: each step runs only while there are no
    // errors, and nothing is written if one failed.
    if (r.Erros.isEmpty())
        AssinarEmitir(r);
    if (r.Erros.isEmpty())
        ValidarSchema(r, metodoDoModo(r.ModoEnvio));
    if (!r.Erros.isEmpty())
        return;
    const QString nome = NomeArquivoSeguro(r.NumeroLote) + QStringLiteral("-env-lot.xml");
    const QString pasta = ConfigComponente().Arquivos.PathSalvar;
    Componente().Gravar(nome, r.XmlEnvio(), pasta, true);
    // Plain concatenation, which relies on PathSalvar ending with a separator.
    r.NomeArq = pasta + nome;
}

void TDfxNFSeXProvider::ConsultaSituacao()
{
    TNFSeConsultaSituacaoResponse& r = Componente().WebServices().ConsultaSituacao;
    ExecutarFrame(
        r, stNFSeConsultaSituacao, [&] { PrepararConsultaSituacao(r); }, [&] { AssinarConsultaSituacao(r); },
        [&] {
            // The protocol names the log files of this call, so the exchanges of different lots
            // can be told apart.
            return Envio { tmConsultarSituacao, r.Protocolo };
        },
        [&] { TratarRetornoConsultaSituacao(r); });
}

void TDfxNFSeXProvider::ConsultaLoteRps()
{
    TNFSeConsultaLoteRpsResponse& r = Componente().WebServices().ConsultaLoteRps;
    ExecutarFrame(
        r, stNFSeConsulta, [&] { PrepararConsultaLoteRps(r); }, [&] { AssinarConsultaLoteRps(r); },
        [&] {
            return Envio { tmConsultarLote, r.Protocolo };
        },
        [&] { TratarRetornoConsultaLoteRps(r); });
}

void TDfxNFSeXProvider::ConsultaNFSeporRps()
{
    TNFSeConsultaNFSeporRpsResponse& r = Componente().WebServices().ConsultaNFSeporRps;
    ExecutarFrame(
        r, stNFSeConsulta, [&] { PrepararConsultaNFSeporRps(r); }, [&] { AssinarConsultaNFSeporRps(r); },
        [&] {
            // Number and series are simply joined: 12 and A give 12A.
            return Envio { tmConsultarNFSePorRps, r.NumeroRpsConsulta + r.SerieRpsConsulta };
        },
        [&] { TratarRetornoConsultaNFSeporRps(r); });
}

void TDfxNFSeXProvider::ConsultaNFSe()
{
    TNFSeConsultaNFSeResponse& r = Componente().WebServices().ConsultaNFSe;
    const auto envio = [&] {
        TInfConsultaNFSe& c = r.InfConsultaNFSe;
        // Writes the query kind back from the method, so afterwards the two agree. A period query
        // sent by the range method ends up as tcPorFaixa, and a method without a case becomes
        // tcPorNumero.
        switch (r.Metodo) {
        case tmConsultarNFSePorFaixa:
            c.TipoConsulta = tcPorFaixa;
            break;
        case tmConsultarNFSeServicoPrestado:
            c.TipoConsulta = tcServicoPrestado;
            break;
        case tmConsultarNFSeServicoTomado:
            c.TipoConsulta = tcServicoTomado;
            break;
        case tmConsultarNFSePorChave:
            c.TipoConsulta = tcPorChave;
            break;
        default:
            c.TipoConsulta = tcPorNumero;
            break;
        }
        // Both dates must be valid; with only one of them the prefix falls back to the numbers.
        const bool porDatas = c.DataInicial.isValid() && c.DataFinal.isValid();
        // Two dates give 16 digits. Otherwise numbers 5 and 9 with page 1 give 000000000000005,
        // 000000000000009 and 000001 joined, 36 digits, so each page of a query gets a log name of
        // its own.
        const QString prefixo = porDatas
            ? c.DataInicial.toString(QStringLiteral("yyyyMMdd")) + c.DataFinal.toString(QStringLiteral("yyyyMMdd"))
            : numeroCom15Digitos(c.NumeroInicial) + numeroCom15Digitos(c.NumeroFinal)
                + QStringLiteral("%1").arg(c.Pagina, 6, 10, QLatin1Char('0'));
        // The method of the send follows the kind just written; any other method is the plain query.
        const TMetodo metodo = c.TipoConsulta == tcPorNumero ? tmConsultarNFSe : r.Metodo;
        return Envio { metodo, prefixo, {}, stNFSeTransmissao, true };
    };
    ExecutarFrame(
        r, stNFSeConsulta, [&] { PrepararConsultaNFSe(r); }, [&] { AssinarConsultaNFSe(r); }, envio,
        [&] { TratarRetornoConsultaNFSe(r); });
}

void TDfxNFSeXProvider::ConsultaLinkNFSe()
{
    TNFSeConsultaLinkNFSeResponse& r = Componente().WebServices().ConsultaLinkNFSe;
    ExecutarFrame(
        r, stNFSeConsulta, [&] { PrepararConsultaLinkNFSe(r); }, [&] { AssinarConsultaLinkNFSe(r); },
        [&] {
            // The method comes from the response and is not fixed here, and the status during the
            // send stays at stNFSeConsulta.
            return Envio { r.Metodo, r.Protocolo, {}, stNFSeConsulta };
        },
        [&] { TratarRetornoConsultaLinkNFSe(r); });
}

void TDfxNFSeXProvider::CancelaNFSe()
{
    TNFSeCancelaNFSeResponse& r = Componente().WebServices().CancelaNFSe;
    const auto envio = [&] {
        // InfCancelamento must be set, since it is dereferenced without a test.
        const TInfCancelamento& c = *r.InfCancelamento;
        // Resolved inside the sending step, so a cancellation that fails in preparation or signing
        // never asks for the folder.
        const QString pasta = PastaEmitente(
            [this](const QString& cnpj, const QString& ie) { return Componente().GetPathCan(cnpj, ie); });
        // The log files are named after the note number, or after its key when the number is
        // empty.
        return Envio { tmCancelarNFSe, c.NumeroNFSe.isEmpty() ? c.ChaveNFSe : c.NumeroNFSe, pasta };
    };
    ExecutarFrame(
        r, stNFSeCancelamento, [&] { PrepararCancelaNFSe(r); }, [&] { AssinarCancelaNFSe(r); }, envio,
        [&] { TratarRetornoCancelaNFSe(r); });
}

void TDfxNFSeXProvider::SubstituiNFSe()
{
    TNFSeSubstituiNFSeResponse& r = Componente().WebServices().SubstituiNFSe;
    const auto preparar = [&] {
        // A local response used only to build the cancellation. It never enters a frame of its
        // own, so it is not sent separately, and it relies on its constructor to create
        // InfCancelamento.
        TNFSeCancelaNFSeResponse cancelamento;
        const TInfCancelamento& origem = *r.InfCancelamento;
        TInfCancelamento& pedido = *cancelamento.InfCancelamento;
        pedido.NumeroNFSe = origem.NumeroNFSe;
        pedido.SerieNFSe = origem.SerieNFSe;
        pedido.CodigoCancelamento = origem.CodigoCancelamento;
        pedido.MotivoCancelamento = origem.MotivoCancelamento;
        pedido.CodigoVerificacao = origem.CodigoVerificacao;
        pedido.ChaveNFSe = origem.ChaveNFSe;
        PrepararCancelaNFSe(cancelamento);
        // Signed with the cancellation's own settings before it is embedded. The frame signs the
        // substitution around it later, and a change to the inner part after its signature would
        // invalidate that signature.
        if (cancelamento.Erros.isEmpty())
            AssinarCancelaNFSe(cancelamento);
        if (!cancelamento.Erros.isEmpty()) {
            // The substitution reports why its cancellation part could not be built; nothing is sent.
            for (const TNFSeEventoCollectionItem& erro : cancelamento.Erros) {
                TNFSeEventoCollectionItem& copia = r.Erros.New();
                copia = erro;
            }
            // The copied errors leave r.Erros filled, so ExecutarFrame stops right after this
            // step.
            return;
        }
        // Must precede PrepararSubstituiNFSe, so that the cancellation is already in the response
        // when the substitution is prepared.
        r.PedidoCancelamento
            = ExtrairConteudoTag(cancelamento.XmlEnvio(), QStringLiteral("CancelarNfseEnvio"), false, true);
        PrepararSubstituiNFSe(r);
    };
    ExecutarFrame(
        r, stNFSeSubstituicao, preparar, [&] { AssinarSubstituiNFSe(r); },
        [&] {
            return Envio { tmSubstituirNFSe, r.InfCancelamento->NumeroNFSe };
        },
        [&] { TratarRetornoSubstituiNFSe(r); });
}

void TDfxNFSeXProvider::GerarToken()
{
    TNFSeGerarTokenResponse& r = Componente().WebServices().GerarToken;
    ExecutarFrame(
        r, stNFSeTokenEvento, [&] { PrepararGerarToken(r); }, [&] { AssinarGerarToken(r); },
        [&] {
            // There is no number or key to name the log files by, so the empty prefix keeps the
            // transport's own naming.
            return Envio { tmGerarToken, {} };
        },
        [&] { TratarRetornoGerarToken(r); });
}

void TDfxNFSeXProvider::EnviarEvento()
{
    TNFSeEnviarEventoResponse& r = Componente().WebServices().EnviarEvento;
    const auto envio = [&] {
        // Events go to their own folder, resolved as in CancelaNFSe only once the message has been
        // prepared and signed.
        const QString pasta = PastaEmitente(
            [this](const QString& cnpj, const QString& ie) { return Componente().GetPathEvento(cnpj, ie); });
        return Envio { tmEnviarEvento, r.InfEvento.Id, pasta };
    };
    ExecutarFrame(
        r, stNFSeTokenEvento, [&] { PrepararEnviarEvento(r); }, [&] { AssinarEnviarEvento(r); }, envio,
        [&] { TratarRetornoEnviarEvento(r); });
}

void TDfxNFSeXProvider::ConsultarEvento()
{
    TNFSeConsultarEventoResponse& r = Componente().WebServices().ConsultarEvento;
    ExecutarFrame(
        r, stNFSeConsultaEvento, [&] { PrepararConsultarEvento(r); }, [&] { AssinarConsultarEvento(r); },
        [&] {
            return Envio { tmConsultarEvento, r.ChaveNFSe };
        },
        [&] { TratarRetornoConsultarEvento(r); });
}

void TDfxNFSeXProvider::ConsultarDFe()
{
    TNFSeConsultarDFeResponse& r = Componente().WebServices().ConsultarDFe;
    ExecutarFrame(
        r, stNFSeConsultaDFe, [&] { PrepararConsultarDFe(r); }, [&] { AssinarConsultarDFe(r); },
        [&] {
            return Envio { tmConsultarDFe, r.ChaveNFSe };
        },
        [&] { TratarRetornoConsultarDFe(r); });
}

void TDfxNFSeXProvider::ConsultarParam()
{
    TNFSeConsultarParamResponse& r = Componente().WebServices().ConsultarParam;
    const auto envio = [&] {
        // Municipality code and parameter kind together name the logs, so queries for different
        // parameters of one municipality stay apart.
        const QString prefixo = m_geral.CodigoMunicipio + QLatin1Char('-') + ParamMunicToStr(r.tpParamMunic);
        return Envio { tmConsultarParam, prefixo };
    };
    ExecutarFrame(
        r, stNFSeConsultaParam, [&] { PrepararConsultarParam(r); }, [&] { AssinarConsultarParam(r); }, envio,
        [&] { TratarRetornoConsultarParam(r); });
}

void TDfxNFSeXProvider::ConsultarSeqRps()
{
    TNFSeConsultarSeqRpsResponse& r = Componente().WebServices().ConsultarSeqRps;
    ExecutarFrame(
        r, stNFSeConsultaSeqRps, [&] { PrepararConsultarSeqRps(r); }, [&] { AssinarConsultarSeqRps(r); },
        [&] {
            return Envio { tmConsultarSeqRps, {} };
        },
        [&] { TratarRetornoConsultarSeqRps(r); });
}

} // namespace pellurix::dfe::nfse
