/*
 * Fills a provider's web-service settings from INI sections, for production and homologation
 * separately. CarregarURL drives the work: it runs every loader on the municipality's section,
 * then runs again, on the provider's section, those whose deciding field came out empty. The
 * loaders overwrite their fields rather than merge, so the order of the two passes decides which
 * section wins.
 */
#include "dfe/nfse/configuracao/ConfigProvedor.h"

#include "dfe/core/componente/IniMemoria.h"

namespace pellurix::dfe::nfse {

namespace {

// The operation keys in the order they are read (after "Recepcionar", whose address is every other's default).
struct ChaveOperacao {
    const char* nome;
    // Pointer to the field that receives the address, so one loop can fill either environment's
    // structure.
    QString TWebserviceInfo::*membro;
};

// An operation added to TWebserviceInfo needs a line here too, or its address is never read from
// the INI. The name must equal the INI key without its environment prefix.
const ChaveOperacao kOperacoes[] = {
    { "ConsultarSituacao", &TWebserviceInfo::ConsultarSituacao },
    { "ConsultarLote", &TWebserviceInfo::ConsultarLote },
    { "ConsultarNFSeRps", &TWebserviceInfo::ConsultarNFSeRps },
    { "ConsultarNFSe", &TWebserviceInfo::ConsultarNFSe },
    { "ConsultarLinkNFSe", &TWebserviceInfo::ConsultarLinkNFSe },
    { "CancelarNFSe", &TWebserviceInfo::CancelarNFSe },
    { "GerarNFSe", &TWebserviceInfo::GerarNFSe },
    { "RecepcionarSincrono", &TWebserviceInfo::RecepcionarSincrono },
    { "SubstituirNFSe", &TWebserviceInfo::SubstituirNFSe },
    { "AbrirSessao", &TWebserviceInfo::AbrirSessao },
    { "FecharSessao", &TWebserviceInfo::FecharSessao },
    { "GerarToken", &TWebserviceInfo::GerarToken },
    { "EnviarEvento", &TWebserviceInfo::EnviarEvento },
    { "ConsultarEvento", &TWebserviceInfo::ConsultarEvento },
    { "ConsultarDFe", &TWebserviceInfo::ConsultarDFe },
    { "ConsultarParam", &TWebserviceInfo::ConsultarParam },
    { "ConsultarNFSePorChave", &TWebserviceInfo::ConsultarNFSePorChave },
    { "ConsultarNFSePorFaixa", &TWebserviceInfo::ConsultarNFSePorFaixa },
    { "ConsultarNFSeServicoPrestado", &TWebserviceInfo::ConsultarNFSeServicoPrestado },
    { "ConsultarNFSeServicoTomado", &TWebserviceInfo::ConsultarNFSeServicoTomado },
    { "TesteEnvio", &TWebserviceInfo::TesteEnvio },
    { "ConsultarSeqRps", &TWebserviceInfo::ConsultarSeqRps },
};

void lerUrls(TWebserviceInfo& info, const TIniMemoria& ini, const QString& secao, const QString& ambiente)
{
    // Must be read before the loop, which passes it as the default. With ProRecepcionar = A and
    // ProGerarNFSe = B, GerarNFSe becomes B and the operations without a key become A.
    info.Recepcionar = ini.ReadString(secao, ambiente + QStringLiteral("Recepcionar"));
    for (const ChaveOperacao& op : kOperacoes)
        info.*op.membro = ini.ReadString(secao, ambiente + QLatin1String(op.nome), info.Recepcionar);
}

// Key prefixes that let one section hold both environments: "Pro" + "CancelarNFSe" reads the key
// "ProCancelarNFSe".
const QString kPro = QStringLiteral("Pro");
const QString kHom = QStringLiteral("Hom");

} // namespace

QString ExtensaoDoFormato(TFormatoArq formato)
{
    switch (formato) {
    case tfaJson:
        return QStringLiteral(".json");
    case tfaTxt:
        return QStringLiteral(".txt");
    // Covers tfaXml and any value outside the enumeration.
    default:
        return QStringLiteral(".xml");
    }
}

void TConfigWebServices::LoadUrlProducao(const TIniMemoria& ini, const QString& secao)
{
    lerUrls(Producao, ini, secao, kPro);
}

void TConfigWebServices::LoadUrlHomologacao(const TIniMemoria& ini, const QString& secao)
{
    lerUrls(Homologacao, ini, secao, kHom);
}

void TConfigWebServices::LoadLinkUrlProducao(const TIniMemoria& ini, const QString& secao)
{
    // Assigned even when the key is missing, so a value set earlier in code does not survive.
    // CarregarURL relies on the resulting empty field to turn to the provider's section. The other
    // single-key loaders below work the same way.
    Producao.LinkURL = ini.ReadString(secao, QStringLiteral("ProLinkURL"));
}

void TConfigWebServices::LoadLinkUrlHomologacao(const TIniMemoria& ini, const QString& secao)
{
    Homologacao.LinkURL = ini.ReadString(secao, QStringLiteral("HomLinkURL"));
}

void TConfigWebServices::LoadXMLNameSpaceProducao(const TIniMemoria& ini, const QString& secao)
{
    Producao.XMLNameSpace = ini.ReadString(secao, QStringLiteral("ProXMLNameSpace"));
}

void TConfigWebServices::LoadXMLNameSpaceHomologacao(const TIniMemoria& ini, const QString& secao)
{
    Homologacao.XMLNameSpace = ini.ReadString(secao, QStringLiteral("HomXMLNameSpace"));
}

void TConfigWebServices::LoadNameSpaceProducao(const TIniMemoria& ini, const QString& secao)
{
    Producao.NameSpace = ini.ReadString(secao, QStringLiteral("ProNameSpace"));
}

void TConfigWebServices::LoadNameSpaceHomologacao(const TIniMemoria& ini, const QString& secao)
{
    Homologacao.NameSpace = ini.ReadString(secao, QStringLiteral("HomNameSpace"));
}

void TConfigWebServices::LoadSoapActionProducao(const TIniMemoria& ini, const QString& secao)
{
    Producao.SoapAction = ini.ReadString(secao, QStringLiteral("ProSoapAction"));
}

void TConfigWebServices::LoadSoapActionHomologacao(const TIniMemoria& ini, const QString& secao)
{
    Homologacao.SoapAction = ini.ReadString(secao, QStringLiteral("HomSoapAction"));
}

void TConfigGeral::LoadParams(const TIniMemoria& ini, const QString& secao)
{
    // Replaces the whole parameter list; nothing of an earlier line remains.
    Params.SetAsString(ini.ReadString(secao, QStringLiteral("Params")));
}

void CarregarURL(const TIniMemoria& ini, const QString& codigoMunicipio, const QString& secaoProvedor,
    bool padraoNacional, TConfigWebServices& ws, TConfigGeral& geral)
{
    using Carga = void (TConfigWebServices::*)(const TIniMemoria&, const QString&);
    // Each loader writes fields of its own, so their order here is free, unlike that of the reload
    // table below.
    const Carga cargas[] = { &TConfigWebServices::LoadUrlProducao, &TConfigWebServices::LoadUrlHomologacao,
        &TConfigWebServices::LoadLinkUrlProducao, &TConfigWebServices::LoadLinkUrlHomologacao,
        &TConfigWebServices::LoadXMLNameSpaceProducao, &TConfigWebServices::LoadXMLNameSpaceHomologacao,
        &TConfigWebServices::LoadNameSpaceProducao, &TConfigWebServices::LoadNameSpaceHomologacao,
        &TConfigWebServices::LoadSoapActionProducao, &TConfigWebServices::LoadSoapActionHomologacao };
    // Runs without conditions, so that the emptiness tested afterwards reflects the municipality's
    // section and not what ws held before the call.
    for (Carga carga : cargas)
        (ws.*carga)(ini, codigoMunicipio);
    geral.LoadParams(ini, codigoMunicipio);

    // What decides whether each group comes again from the provider's section.
    const std::pair<Carga, const QString*> recargas[] = {
        { &TConfigWebServices::LoadUrlProducao, &ws.Producao.Recepcionar },
        { &TConfigWebServices::LoadUrlHomologacao, &ws.Homologacao.Recepcionar },
        { &TConfigWebServices::LoadLinkUrlProducao, &ws.Producao.LinkURL },
        { &TConfigWebServices::LoadLinkUrlHomologacao, &ws.Homologacao.LinkURL },
        { &TConfigWebServices::LoadXMLNameSpaceProducao, &ws.Producao.XMLNameSpace },
        { &TConfigWebServices::LoadXMLNameSpaceHomologacao, &ws.Homologacao.XMLNameSpace },
        { &TConfigWebServices::LoadNameSpaceProducao, &ws.Producao.NameSpace },
        { &TConfigWebServices::LoadNameSpaceHomologacao, &ws.Homologacao.NameSpace },
        { &TConfigWebServices::LoadSoapActionProducao, &ws.Producao.SoapAction },
        { &TConfigWebServices::LoadSoapActionHomologacao, &ws.Homologacao.SoapAction },
    };
    // The table stores pointers to the fields, so each test sees the value the first pass has just
    // left there.
    for (std::size_t i = 0; i < std::size(recargas); ++i) {
        // The two address groups must stay first in the table, because only their position marks
        // them as subject to padraoNacional.
        const bool grupoDeEnderecos = i < 2;
        // An address group is judged by Recepcionar alone. If the municipality gives
        // ProCancelarNFSe but no ProRecepcionar, the whole production group is read again and its
        // ProCancelarNFSe is replaced by the provider's address, while a homologation group with
        // HomRecepcionar stays. With padraoNacional both address groups are reloaded regardless,
        // but links, namespaces and SOAP actions still follow the empty test.
        if (recargas[i].second->isEmpty() || (grupoDeEnderecos && padraoNacional))
            (ws.*recargas[i].first)(ini, secaoProvedor);
    }
    // All or nothing: a single parameter in the municipality's line keeps out the provider's whole
    // line, so a municipality that overrides one must repeat the others it needs.
    if (geral.Params.AsString().isEmpty())
        geral.LoadParams(ini, secaoProvedor);
}

} // namespace pellurix::dfe::nfse
