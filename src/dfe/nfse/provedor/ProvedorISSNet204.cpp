#include "dfe/nfse/provedor/ProvedorISSNet204.h"

#include "dfe/core/texto/DFeExcecao.h"
#include "dfe/core/xml/XmlDocument.h"
#include "dfe/nfse/escrita/NFSeW_ISSNet204.h"
#include "dfe/nfse/leitura/NFSeR_ISSNet204.h"
#include "dfe/nfse/provedor/RetornoXmlNFSe.h"
#include "dfe/nfse/transporte/TransporteISSNet204.h"
#include "dfe/nfse/webservice/RespostasNFSe.h"
#include "platform/Relogio.h"

#include <algorithm>

namespace pellurix::dfe::nfse {

namespace {
// The municipality the platform's homologation environment takes in a cancellation.
const QString kMunicipioHomologacaoISSNet = QStringLiteral("5002704");
} // namespace

void TDfxNFSeProviderISSNet204::Configuracao()
{
    TDfxNFSeProviderABRASFv2::Configuracao();
    GetConfigGeral().FaixaComNumeroFinal = true;
    TConfigAssinar& a = GetConfigAssinar();
    // The model's schema takes no signature in the consultations (by RPS, range, services rendered and taken).
    a.Rps = a.LoteRps = a.ConsultarLinkNFSe = a.CancelarNFSe = a.RpsGerarNFSe = a.SubstituirNFSe = true;
    a.ConsultarNFSeRps = a.ConsultarNFSePorFaixa = a.ConsultarNFSeServicoPrestado = a.ConsultarNFSeServicoTomado = false;
    a.ConsultarSituacao = a.ConsultarLote = a.ConsultarNFSe = a.LoteGerarNFSe = a.RpsSubstituirNFSe = false;
    a.UsarIdentificador = false;
    TConfigWebServices& ws = GetConfigWebServices();
    ws.VersaoDados = QStringLiteral("2.04");
    ws.VersaoAtrib = QStringLiteral("1.00");
    TConfigMsgDados& msg = GetConfigMsgDados();
    msg.DadosCabecalho = GerarCabecalho();
    msg.GerarPrestadorLoteRps = true;
}

QString TDfxNFSeProviderISSNet204::NaturezaOperacaoDescricao(TnfseNaturezaOperacao t)
{
    switch (t) {
    case no1:
        return QStringLiteral("1 - Exigível");
    case no2:
        return QStringLiteral("2 - Não Incidência");
    case no4:
        return QStringLiteral("4 - Exportação");
    case no5:
        return QStringLiteral("5 - Imunidade");
    case no6:
        return QStringLiteral("6 - Exigibilidade Suspensa por Decisão Judicial");
    case no7:
        return QStringLiteral("7 - Exigibilidade Suspensa por Processo Administrativo");
    default:
        return TDfxNFSeProviderABRASFv2::NaturezaOperacaoDescricao(t);
    }
}

std::unique_ptr<TNFSeWClass> TDfxNFSeProviderISSNet204::CriarGeradorXml(TNFSe& nfse)
{
    auto escritor = CriarParaProvedor<TNFSeW_ISSNet204>(*this);
    escritor->NFSe = &nfse;
    return escritor;
}

std::unique_ptr<TNFSeRClass> TDfxNFSeProviderISSNet204::CriarLeitorXml(TNFSe& nfse)
{
    auto leitor = CriarParaProvedor<TNFSeR_ISSNet204>(*this);
    leitor->NFSe = &nfse;
    return leitor;
}

std::unique_ptr<TDfxNFSeXWebservice> TDfxNFSeProviderISSNet204::CriarClienteWebService(TMetodo metodo)
{
    const QString url = GetWebServiceURL(metodo);
    if (url.isEmpty())
        throw EDfxDFeException(ConfigComponente().WebServices.AmbienteCodigo == 2
                ? QStringLiteral(
                    "Não informado a URL de Homologação, favor entrar em contato com a Prefeitura ou Provedor.")
                : QStringLiteral(
                    "Não informado a URL de Produção, favor entrar em contato com a Prefeitura ou Provedor."));
    return std::make_unique<TDfxNFSeXWebserviceISSNet204>(
        Componente(), GetConfigGeral(), QStringLiteral("text/xml"), QStringLiteral("POST"), url, metodo);
}

void TDfxNFSeProviderISSNet204::MontarMsgCancelarNFSe(TNFSeCancelaNFSeResponse& r, const TNFSeParamsResponse& p)
{
    const bool homologacao = ConfigComponente().WebServices.AmbienteCodigo == 2;
    r.SetXmlEnvio(
        MensagemCancelamento(r, p, homologacao ? kMunicipioHomologacaoISSNet : GetConfigGeral().CodigoMunicipio));
}

void TDfxNFSeProviderISSNet204::PrepararConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r)
{
    const TEmitenteConfNFSe& emitente = ConfigComponente().Geral.Emitente;
    if (emitente.CNPJ.isEmpty()) {
        AdicionarErroNFSe(r, QStringLiteral("X130"), QStringLiteral("Emitente.CNPJ não informado."));
        return;
    }
    if (emitente.InscMun.isEmpty()) {
        AdicionarErroNFSe(r, QStringLiteral("X129"), QStringLiteral("Emitente.InscMun não informada."));
        return;
    }
    const TInfConsultaLinkNFSe& c = r.InfConsultaLinkNFSe;
    if (c.NumeroNFSe.isEmpty()) {
        if (c.NumeroRps == 0 && !c.Competencia.isValid() && !c.DataEmissao.isValid()) {
            AdicionarErroNFSe(r, QStringLiteral("X108"), QStringLiteral("Número da NFSe não informado."));
            return;
        }
        if (c.NumeroRps != 0 && c.SerieRps.isEmpty()) {
            AdicionarErroNFSe(r, QStringLiteral("X103"), QStringLiteral("Série do Rps não informada."));
            return;
        }
        if (c.NumeroRps != 0 && c.TipoRps.isEmpty()) {
            AdicionarErroNFSe(r, QStringLiteral("X104"), QStringLiteral("Tipo do Rps não informado."));
            return;
        }
    }
    if (c.Pagina == 0) {
        AdicionarErroNFSe(r, QStringLiteral("X132"), QStringLiteral("Página de retorno da consulta não informada."));
        return;
    }
    TNFSeParamsResponse p;
    p.TagEnvio = QStringLiteral("ConsultarUrlNfseEnvio");
    DefinirNamespaces(GetConfigMsgDados().ConsultarLinkNFSe.xmlns, p, false);
    MontarMsgConsultaLinkNFSe(r, p);
}

void TDfxNFSeProviderISSNet204::MontarMsgConsultaLinkNFSe(
    TNFSeConsultaLinkNFSeResponse& r, const TNFSeParamsResponse& p)
{
    const TInfConsultaLinkNFSe& c = r.InfConsultaLinkNFSe;
    const QString formato = QStringLiteral("yyyy-MM-dd");
    const auto periodo = [&](const char* elemento, const QDate& inicio, const QDate& fim) {
        return QStringLiteral("<%1><DataInicial>%2</DataInicial><DataFinal>%3</DataFinal></%1>")
            .arg(QLatin1String(elemento), inicio.toString(formato), fim.toString(formato));
    };
    QString selecao;
    if (!c.NumeroNFSe.isEmpty()) {
        selecao = QStringLiteral("<NumeroNfse>%1</NumeroNfse>").arg(c.NumeroNFSe);
    } else if (c.NumeroRps != 0) {
        selecao
            = QStringLiteral("<IdentificacaoRps><Numero>%1</Numero><Serie>%2</Serie><Tipo>%3</Tipo></IdentificacaoRps>")
                  .arg(c.NumeroRps)
                  .arg(c.SerieRps, c.TipoRps);
    } else if (c.DataEmissao.isValid()) {
        selecao = periodo("PeriodoEmissao", c.DataEmissao.date(), c.DataEmissao.date());
    } else if (c.Competencia.isValid()) {
        const QDate inicio(c.Competencia.date().year(), c.Competencia.date().month(), 1);
        selecao = periodo("PeriodoCompetencia", inicio, std::min(inicio.addMonths(1).addDays(-1), plataforma::hoje()));
    }
    const QString pedido = QStringLiteral("<Pedido>%1%2<Pagina>%3</Pagina></Pedido>")
                               .arg(GrupoEmitente(QStringLiteral("Prestador"), {}, {}), selecao)
                               .arg(c.Pagina);
    r.SetXmlEnvio(ElementoRaiz(p, pedido));
}

void TDfxNFSeProviderISSNet204::TratarRetornoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r)
{
    if (r.XmlRetorno().isEmpty()) {
        AdicionarErroNFSe(r, QStringLiteral("X201"), QStringLiteral("WebService retornou um XML vazio."));
        return;
    }
    try {
        TDfxXmlDocument documento;
        CarregarRetornoNFSe(documento, r.XmlRetorno());
        const TDfxXmlNode* raiz = documento.DocElement();
        const TDfxXmlNode* lista = FilhoXml(raiz, QStringLiteral("ListaLinks"));
        r.SetSucesso(lista != nullptr);
        if (!lista) {
            LerMensagens(raiz, QStringLiteral("MensagemRetorno"), QStringLiteral("ListaMensagemRetorno"), r);
            return;
        }
        const std::vector<TDfxXmlNode*> links = lista->Children().FindAllNodes(QStringLiteral("Links"));
        if (links.empty()) {
            AdicionarErroNFSe(r, QStringLiteral("X203"), QStringLiteral("Não foi retornado nenhuma NFSe."));
            return;
        }
        for (const TDfxXmlNode* link : links) {
            const TDfxXmlNode* nfse = FilhoXml(link, QStringLiteral("IdentificacaoNfse"));
            if (!nfse)
                break;
            const TDfxXmlNode* rps = FilhoXml(link, QStringLiteral("IdentificacaoRps"));
            TNFSeResumoCollectionItem& resumo = r.Resumos.New();
            resumo.NumeroNota = TextoFilho(nfse, QStringLiteral("Numero"));
            resumo.NumeroRps = TextoFilho(rps, QStringLiteral("Numero"));
            resumo.SerieRps = TextoFilho(rps, QStringLiteral("Serie"));
            resumo.Link = TextoFilho(link, QStringLiteral("UrlVisualizacaoNfse"));
            if (r.Link.isEmpty()) {
                r.NumeroNota = resumo.NumeroNota;
                r.NumeroRps = resumo.NumeroRps;
                r.SerieRps = resumo.SerieRps;
                r.Link = resumo.Link;
            }
        }
    } catch (const std::exception& erro) {
        AdicionarErroNFSe(
            r, QStringLiteral("X999"), TextoFalhaComunicacaoNFSe(erro));
    }
}

} // namespace pellurix::dfe::nfse
