#pragma once

#include "dfe/nfse/configuracao/ConfigParams.h"
#include "dfe/nfse/conversao/Enumeracoes.h"

#include <QString>

namespace pellurix::dfe {
class TIniMemoria;
}

// What a provider object knows of its web service: the addresses of each environment, the names and
// namespaces of its messages, the schemas, which messages are signed and its general switches. The
// provider sets its defaults in code and completes them from the services INI (CarregarURL).
namespace pellurix::dfe::nfse {

struct TWebserviceInfo {
    QString LinkURL; // template of the public consultation link
    QString NameSpace; // SOAP
    QString XMLNameSpace; // of the messages
    QString Recepcionar;
    QString ConsultarLote;
    QString ConsultarNFSeRps;
    QString ConsultarSituacao;
    QString ConsultarNFSe;
    QString ConsultarNFSePorChave;
    QString ConsultarNFSePorFaixa;
    QString ConsultarNFSeServicoPrestado;
    QString ConsultarNFSeServicoTomado;
    QString ConsultarLinkNFSe;
    QString CancelarNFSe;
    QString GerarNFSe;
    QString RecepcionarSincrono;
    QString SubstituirNFSe;
    QString AbrirSessao;
    QString FecharSessao;
    QString TesteEnvio;
    QString SoapAction;
    QString GerarToken;
    QString EnviarEvento;
    QString ConsultarEvento;
    QString ConsultarDFe;
    QString ConsultarParam;
    QString ConsultarSeqRps;
};

class TConfigWebServices {
public:
    QString VersaoDados; // inside the header's version element
    QString VersaoAtrib; // the header's version attribute
    QString AtribVerLote; // name of the batch element's version attribute
    TWebserviceInfo Producao;
    TWebserviceInfo Homologacao;

    // Every operation address of the environment: a missing "Recepcionar" is empty, every other missing
    // key takes the "Recepcionar" address just read.
    void LoadUrlProducao(const TIniMemoria& ini, const QString& secao);
    void LoadUrlHomologacao(const TIniMemoria& ini, const QString& secao);
    void LoadLinkUrlProducao(const TIniMemoria& ini, const QString& secao);
    void LoadLinkUrlHomologacao(const TIniMemoria& ini, const QString& secao);
    void LoadXMLNameSpaceProducao(const TIniMemoria& ini, const QString& secao);
    void LoadXMLNameSpaceHomologacao(const TIniMemoria& ini, const QString& secao);
    void LoadNameSpaceProducao(const TIniMemoria& ini, const QString& secao);
    void LoadNameSpaceHomologacao(const TIniMemoria& ini, const QString& secao);
    void LoadSoapActionProducao(const TIniMemoria& ini, const QString& secao);
    void LoadSoapActionHomologacao(const TIniMemoria& ini, const QString& secao);
};

struct TDocElement {
    QString xmlns;
    QString InfElemento; // signed, or carrying the identifier
    QString DocElemento; // outermost element of the message
};

struct TConfigMsgDados {
    QString Prefixo;
    QString PrefixoTS;
    QString DadosCabecalho;
    TDocElement XmlRps { {}, QStringLiteral("InfRps"), QStringLiteral("Rps") };
    TDocElement LoteRps { {}, QStringLiteral("LoteRps"), QStringLiteral("EnviarLoteRpsEnvio") };
    TDocElement LoteRpsSincrono { {}, QStringLiteral("LoteRps"), QStringLiteral("EnviarLoteRpsSincronoEnvio") };
    TDocElement ConsultarSituacao { {}, {}, QStringLiteral("ConsultarSituacaoLoteRpsEnvio") };
    TDocElement ConsultarLote { {}, {}, QStringLiteral("ConsultarLoteRpsEnvio") };
    TDocElement ConsultarNFSeRps { {}, {}, QStringLiteral("ConsultarNfseRpsEnvio") };
    TDocElement ConsultarNFSe { {}, {}, QStringLiteral("ConsultarNfseEnvio") };
    TDocElement ConsultarNFSePorChave;
    TDocElement ConsultarNFSePorFaixa { {}, {}, QStringLiteral("ConsultarNfseFaixaEnvio") };
    TDocElement ConsultarNFSeServicoPrestado { {}, {}, QStringLiteral("ConsultarNfseServicoPrestadoEnvio") };
    TDocElement ConsultarNFSeServicoTomado { {}, {}, QStringLiteral("ConsultarNfseServicoTomadoEnvio") };
    TDocElement ConsultarLinkNFSe;
    TDocElement CancelarNFSe { {}, QStringLiteral("InfPedidoCancelamento"), QStringLiteral("Pedido") };
    TDocElement GerarNFSe { {}, {}, QStringLiteral("GerarNfseEnvio") };
    TDocElement SubstituirNFSe { {}, QStringLiteral("SubstituicaoNfse"), QStringLiteral("SubstituirNfseEnvio") };
    TDocElement AbrirSessao;
    TDocElement FecharSessao;
    TDocElement GerarToken;
    TDocElement EnviarEvento;
    TDocElement ConsultarEvento;
    TDocElement ConsultarDFe;
    TDocElement ConsultarParam;
    TDocElement ConsultarSeqRps;
    bool GerarNSLoteRps = false;
    bool GerarPrestadorLoteRps = false;
    bool ConsultarLoteComNumero = false;
};

struct TConfigSchemas {
    QString Recepcionar = kNfseXsd;
    QString ConsultarSituacao = kNfseXsd;
    QString ConsultarLote = kNfseXsd;
    QString ConsultarNFSeRps = kNfseXsd;
    QString ConsultarNFSe = kNfseXsd;
    QString ConsultarNFSePorFaixa = kNfseXsd;
    QString ConsultarNFSeServicoPrestado = kNfseXsd;
    QString ConsultarNFSeServicoTomado = kNfseXsd;
    QString CancelarNFSe = kNfseXsd;
    QString GerarNFSe = kNfseXsd;
    QString RecepcionarSincrono = kNfseXsd;
    QString SubstituirNFSe = kNfseXsd;
    QString AbrirSessao = kNfseXsd;
    QString FecharSessao = kNfseXsd;
    QString Teste = kNfseXsd;
    QString GerarToken = kNfseXsd;
    QString EnviarEvento = kNfseXsd;
    QString ConsultarEvento = kNfseXsd;
    QString ConsultarDFe = kNfseXsd;
    QString ConsultarParam = kNfseXsd;
    QString ConsultarSeqRps = kNfseXsd;
    QString ConsultarLinkNFSe = kNfseXsd;
    QString ConsultarNFSePorChave = kNfseXsd;
    bool Validar = true;

    static inline const QString kNfseXsd = QStringLiteral("nfse.xsd");
};

struct TConfigAssinar {
    bool Rps = false;
    bool LoteRps = false;
    bool ConsultarSituacao = false;
    bool ConsultarLote = false;
    bool ConsultarNFSeRps = false;
    bool ConsultarNFSe = false;
    bool ConsultarNFSePorChave = false;
    bool ConsultarNFSePorFaixa = false;
    bool ConsultarNFSeServicoPrestado = false;
    bool ConsultarNFSeServicoTomado = false;
    bool ConsultarLinkNFSe = false;
    bool CancelarNFSe = false;
    bool RpsGerarNFSe = false;
    bool LoteGerarNFSe = false;
    bool RpsSubstituirNFSe = false;
    bool SubstituirNFSe = false;
    bool AbrirSessao = false;
    bool FecharSessao = false;
    bool GerarToken = false;
    bool EnviarEvento = false;
    bool ConsultarEvento = false;
    bool ConsultarDFe = false;
    bool ConsultarParam = false;
    bool ConsultarSeqRps = false;
    bool UsarIdentificador = true; // the signed element's id attribute is TConfigGeral::Identificador, else "ID"
    TAssinaturas Assinaturas = taConfigProvedor;
    QString IdSignatureValue;
};

// How the provider authenticates the issuer.
struct TDfxNFSeXAutenticacao {
    bool RequerCertificado = true;
    bool RequerLogin = false;
    bool RequerChaveAcesso = false;
    bool RequerChaveAutorizacao = false;
    bool RequerFraseSecreta = false;
};

// The web-service operations the provider offers.
struct TDfxNFSeXServicosDispobilizados {
    bool EnviarLoteAssincrono = false;
    bool EnviarLoteSincrono = false;
    bool EnviarUnitario = false;
    bool ConsultarSituacao = false;
    bool ConsultarLote = false;
    bool ConsultarRps = false;
    bool ConsultarNfse = false;
    bool ConsultarFaixaNfse = false;
    bool ConsultarServicoPrestado = false;
    bool ConsultarServicoTomado = false;
    bool CancelarNfse = false;
    bool SubstituirNfse = false;
    bool GerarToken = false;
    bool EnviarEvento = false;
    bool ConsultarEvento = false;
    bool ConsultarDFe = false;
    bool ConsultarParam = false;
    bool ConsultarSeqRps = false;
    bool ConsultarLinkNfse = false;
    bool ConsultarNfseChave = false;
    bool TestarEnvio = false;
};

// Formats of the saved request, answer, envelope, RPS, NFS-e and event files.
enum TFormatoArq : uint8_t { tfaXml, tfaJson, tfaTxt };
// ".xml", ".json" or ".txt".
QString ExtensaoDoFormato(TFormatoArq formato);

class TConfigGeral {
public:
    QString Identificador = QStringLiteral("Id");
    QString QuebraDeLinha = QStringLiteral(";");
    bool UsarCertificadoHTTP = true;
    bool UsarCabecalhoAutorizacao = false;
    int MaxRpsGerarNFSe = 1;
    int MaxRpsLote = 50;
    int MinRpsLote = 1;
    bool TabServicosExterna = false;
    TmodoEnvio ModoEnvio = meAutomatico;
    bool ConsultarSituacaoLote = false;
    bool ConsultarLote = true;
    bool ConsultarNFSeAposCancelar = true;
    bool ConsultarPorFaixa = false;
    bool CancelarComMotivo = false;
    bool CancelarComSerie = false;
    bool CancelarComCodigoVerificacao = false;
    bool FaixaComNumeroFinal = false;
    TDfxNFSeXConfigParams Params;
    TnfseProvedor Provedor = proNenhum;
    TVersaoNFSe Versao = ve100;
    QString xMunicipio;
    bool Homologacao = true;
    QString CodigoMunicipio;
    bool ItensNaDiscriminacao = false;
    QString IniTabServicos;
    TFormatoArq FormatoArqEnvio = tfaXml;
    TFormatoArq FormatoArqRetorno = tfaXml;
    TFormatoArq FormatoArqEnvioSoap = tfaXml;
    TFormatoArq FormatoArqRetornoSoap = tfaXml;
    TFormatoArq FormatoArqRps = tfaXml;
    TFormatoArq FormatoArqNota = tfaXml;
    TFormatoArq FormatoArqEvento = tfaXml;
    bool ImprimirLocalPrestServ = true;
    TDfxNFSeXAutenticacao Autenticacao;
    TDfxNFSeXServicosDispobilizados ServicosDisponibilizados;

    void LoadParams(const TIniMemoria& ini, const QString& secao);
};

// Completes the web services and the parameters from the services INI: the municipality's section first;
// then, from the provider's section, every group the municipality left empty (a group read again is
// replaced whole). The national standard always takes its addresses from the provider's section.
void CarregarURL(const TIniMemoria& ini, const QString& codigoMunicipio, const QString& secaoProvedor,
    bool padraoNacional, TConfigWebServices& webServices, TConfigGeral& geral);

} // namespace pellurix::dfe::nfse
