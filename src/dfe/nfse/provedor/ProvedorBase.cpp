/*
 * Keeps one provider's settings and turns them into the addresses, schema names, namespaces,
 * header and id texts that its NFS-e messages need. Configuracao has to run first: it rebuilds the
 * settings from the component's configuration and ends by loading the addresses. After that a
 * TMetodo value selects the address, schema and element of an operation through three parallel
 * switches. ValidarSchema joins these lookups, sets the namespace on the component's shared SSL
 * object and reports problems as error entries in the answer, while a bad environment code or a
 * failed file write raises. GerarXml and LerXml drive the writer and reader an heir creates, and
 * the Salvar methods name and store the results.
 */
#include "dfe/nfse/provedor/ProvedorBase.h"

#include "dfe/core/componente/IniMemoria.h"
#include "dfe/core/seguranca/DFeSSL.h"
#include "dfe/core/texto/DFeExcecao.h"
#include "dfe/core/texto/XmlDFe.h"
#include "dfe/core/xml/XmlDocument.h"
#include "dfe/nfse/conversao/Conversao.h"
#include "dfe/nfse/escrita/NFSeWClass.h"
#include "dfe/nfse/leitura/NFSeRClass.h"
#include "dfe/nfse/modelo/NFSe.h"
#include "dfe/nfse/webservice/RespostasNFSe.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace pellurix::dfe::nfse {

namespace {

// One attribute " name="value"", or nothing without a name.
QString atributo(const QString& nome, const QString& valor)
{
    if (nome.isEmpty())
        return {};
    return QStringLiteral(" %1=\"%2\"").arg(nome, valor);
}

// The prefix is placed directly before the name, so it must bring its own colon. The
// three-argument arg replaces all markers in one pass, so a "%1" inside the content stays as it
// is.
QString elementoPrefixado(const QString& nome, const QString& conteudo, const QString& prefixo)
{
    return QStringLiteral("<%1%2>%3</%1%2>").arg(prefixo, nome, conteudo);
}

// An existing file is replaced; an empty content leaves it as it is.
void gravarArquivo(const QString& caminho, const QByteArray& conteudo)
{
    // Empty content still creates the file when there is none yet; only a file already present is
    // spared.
    if (conteudo.isEmpty() && QFile::exists(caminho))
        return;
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile arquivo(caminho);
    // A short write counts as a failure too, so the byte count is compared with the size of the
    // content.
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate) || arquivo.write(conteudo) != conteudo.size())
        throw EDfxDFeException(
            QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(caminho, arquivo.errorString()));
}

QString comSeparador(const QString& pasta)
{
    // An empty folder stays empty: adding a slash would turn a relative path into one that starts
    // at the root.
    return pasta.isEmpty() || pasta.endsWith(QLatin1Char('/')) || pasta.endsWith(QLatin1Char('\\'))
        ? pasta
        : pasta + QLatin1Char('/');
}

} // namespace

void AdicionarErroNFSe(TNFSeWebserviceResponse& resposta, const QString& codigo, const QString& mensagem)
{
    TNFSeEventoCollectionItem& erro = resposta.Erros.New();
    erro.Codigo = codigo;
    erro.Descricao = mensagem;
}

QString TextoFalhaComunicacaoNFSe(const std::exception& erro)
{
    // The pointer form of dynamic_cast gives null for another exception type instead of throwing.
    // It looks at the real type behind the reference, so callers must pass the caught exception
    // itself and not a copy sliced to std::exception.
    const QString inicio = dynamic_cast<const EDfxXmlException*>(&erro)
        ? QStringLiteral("A resposta da prefeitura não pôde ser lida: ")
        : QStringLiteral("Erro de Conexão: ");
    return inicio + QString::fromUtf8(erro.what());
}

QString NomeArquivoSeguro(const QString& texto)
{
    // Only unaccented ASCII letters pass, and dots and slashes go too, so the result can neither
    // add a folder nor an extension: "São 1/2.x" becomes "So12x". Different texts can end up with
    // the same name, and one without permitted characters becomes empty.
    static const QRegularExpression proibidos(QStringLiteral("[^A-Za-z0-9_-]"));
    return QString(texto).remove(proibidos);
}

// The pointer is kept without ownership, so the component must outlive the provider. Later methods
// dereference it unchecked, which is why null is refused here.
TDfxNFSeXProvider::TDfxNFSeXProvider(IComponenteNFSe* componente)
    : m_componente(componente)
{
    if (!componente)
        throw EDfxDFeException(QStringLiteral("Componente DfxNFSeX não informado"));
}

TDfxNFSeXProvider::~TDfxNFSeXProvider() = default;

// Starts from fresh defaults, so values an heir put into the general, message or signing settings
// are lost on a second call until the heir sets them again.
void TDfxNFSeXProvider::Configuracao()
{
    const TConfiguracoesNFSe& conf = ConfigComponente();
    m_geral = TConfigGeral();
    m_geral.Autenticacao = TDfxNFSeXAutenticacao();
    m_geral.ServicosDisponibilizados = TDfxNFSeXServicosDispobilizados();
    m_geral.Provedor = conf.Geral.Provedor;
    m_geral.Versao = conf.Geral.Versao;
    m_geral.xMunicipio = conf.Geral.xMunicipio;
    // Every code but 1 counts as the test environment here; GetWebServiceURL is the one that
    // refuses codes other than 1 and 2.
    m_geral.Homologacao = conf.WebServices.AmbienteCodigo != 1;
    m_geral.CodigoMunicipio = QString::number(conf.Geral.CodigoMunicipio);
    m_geral.IniTabServicos = conf.Arquivos.IniTabServicos;

    m_msgDados = TConfigMsgDados();
    m_assinar = TConfigAssinar();
    m_assinar.Assinaturas = conf.Geral.Assinaturas;
    SetSchema(TConfigSchemas::kNfseXsd);
    m_webServices.AtribVerLote.clear();
    // Comes last because the loader receives m_geral and m_webServices, which must already hold
    // the values copied above. The call is virtual, so an heir's own loading runs here.
    CarregarURL();
}

void TDfxNFSeXProvider::CarregarURL()
{
    const TConfiguracoesNFSe& conf = ConfigComponente();
    const TIniMemoria ini(conf.WebServices.Params);
    // The nfse qualifier is required: inside the class the plain name finds this member, which
    // hides the free function.
    nfse::CarregarURL(ini, QString::number(conf.Geral.CodigoMunicipio), conf.Geral.xProvedor,
        conf.Geral.Provedor == proPadraoNacional, m_webServices, m_geral);
}

// Punctuation is stripped before the length decides the element: a masked number with 14 digits
// gives Cnpj, while any other length, 11 for example, gives Cpf. A text without digits gives no
// element at all.
QString TDfxNFSeXProvider::GetCpfCnpj(const QString& documento, const QString& prefixo) const
{
    static const QRegularExpression naoDigitos(QStringLiteral("\\D"));
    const QString digitos = QString(documento).remove(naoDigitos);
    if (digitos.isEmpty())
        return {};
    return elementoPrefixado(digitos.size() == 14 ? QStringLiteral("Cnpj") : QStringLiteral("Cpf"), digitos, prefixo);
}

QString TDfxNFSeXProvider::GetInscMunic(const QString& inscricao, const QString& prefixo) const
{
    // Unlike GetCpfCnpj, the text is kept as given, punctuation included.
    return inscricao.isEmpty() ? QString()
                               : elementoPrefixado(QStringLiteral("InscricaoMunicipal"), inscricao, prefixo);
}

QString TDfxNFSeXProvider::GetWebServiceURL(TMetodo metodo)
{
    // A code other than 1 or 2 would send a request marked as a test to the production address.
    const int ambiente = ConfigComponente().WebServices.AmbienteCodigo;
    if (ambiente != 1 && ambiente != 2)
        throw EDfxDFeException(
            QStringLiteral("Ambiente %1 inválido: use 1 (produção) ou 2 (homologação).").arg(ambiente));
    return UrlDoMetodo(ambiente == 2 ? m_webServices.Homologacao : m_webServices.Producao, metodo);
}

// The switch has no default label, so a compiler can warn when a new TMetodo value lacks a case.
// The same value then needs a case in SchemaDoMetodo and ElementoDoMetodo. Operations without an
// address of their own give an empty text.
QString TDfxNFSeXProvider::UrlDoMetodo(const TWebserviceInfo& info, TMetodo metodo) const
{
    switch (metodo) {
    case tmRecepcionar:
        return info.Recepcionar;
    case tmConsultarSituacao:
        return info.ConsultarSituacao;
    case tmConsultarLote:
        return info.ConsultarLote;
    case tmConsultarNFSePorRps:
        return info.ConsultarNFSeRps;
    case tmConsultarNFSe:
        return info.ConsultarNFSe;
    case tmConsultarNFSePorFaixa:
        return info.ConsultarNFSePorFaixa;
    case tmConsultarNFSeServicoPrestado:
        return info.ConsultarNFSeServicoPrestado;
    case tmConsultarNFSeServicoTomado:
        return info.ConsultarNFSeServicoTomado;
    case tmCancelarNFSe:
        return info.CancelarNFSe;
    case tmGerar:
        return info.GerarNFSe;
    case tmRecepcionarSincrono:
        return info.RecepcionarSincrono;
    case tmSubstituirNFSe:
        return info.SubstituirNFSe;
    case tmAbrirSessao:
        return info.AbrirSessao;
    case tmFecharSessao:
        return info.FecharSessao;
    case tmTeste:
        return info.TesteEnvio;
    case tmGerarToken:
        return info.GerarToken;
    case tmEnviarEvento:
        return info.EnviarEvento;
    case tmConsultarEvento:
        return info.ConsultarEvento;
    case tmConsultarDFe:
        return info.ConsultarDFe;
    case tmConsultarParam:
        return info.ConsultarParam;
    case tmConsultarSeqRps:
        return info.ConsultarSeqRps;
    case tmConsultarLinkNFSe:
        return info.ConsultarLinkNFSe;
    case tmConsultarNFSePorChave:
        return info.ConsultarNFSePorChave;
    case tmGerarLote:
    case tmTodos:
        break;
    }
    return {};
}

// Operations without a schema of their own, tmTeste among them, get the Teste entry. The name
// "***" is a marker that ValidarSchema reads as an operation the provider does not offer.
QString TDfxNFSeXProvider::SchemaDoMetodo(TMetodo metodo) const
{
    const TConfigSchemas& s = m_schemas;
    switch (metodo) {
    case tmRecepcionar:
        return s.Recepcionar;
    case tmConsultarSituacao:
        return s.ConsultarSituacao;
    case tmConsultarLote:
        return s.ConsultarLote;
    case tmConsultarNFSePorRps:
        return s.ConsultarNFSeRps;
    case tmConsultarNFSe:
        return s.ConsultarNFSe;
    case tmConsultarNFSePorFaixa:
        return s.ConsultarNFSePorFaixa;
    case tmConsultarNFSeServicoPrestado:
        return s.ConsultarNFSeServicoPrestado;
    case tmConsultarNFSeServicoTomado:
        return s.ConsultarNFSeServicoTomado;
    case tmCancelarNFSe:
        return s.CancelarNFSe;
    case tmGerar:
        return s.GerarNFSe;
    case tmRecepcionarSincrono:
        return s.RecepcionarSincrono;
    case tmSubstituirNFSe:
        return s.SubstituirNFSe;
    case tmAbrirSessao:
        return s.AbrirSessao;
    case tmFecharSessao:
        return s.FecharSessao;
    case tmGerarToken:
        return s.GerarToken;
    case tmEnviarEvento:
        return s.EnviarEvento;
    case tmConsultarEvento:
        return s.ConsultarEvento;
    case tmConsultarDFe:
        return s.ConsultarDFe;
    case tmConsultarParam:
        return s.ConsultarParam;
    case tmConsultarSeqRps:
        return s.ConsultarSeqRps;
    case tmConsultarLinkNFSe:
        return s.ConsultarLinkNFSe;
    case tmConsultarNFSePorChave:
        return s.ConsultarNFSePorChave;
    case tmGerarLote:
    case tmTeste:
    case tmTodos:
        break;
    }
    return s.Teste;
}

// Returns a reference into m_msgDados, not a copy, so a later Configuracao or SetXmlNameSpace
// changes what the caller sees.
const TDocElement& TDfxNFSeXProvider::ElementoDoMetodo(TMetodo metodo) const
{
    const TConfigMsgDados& m = m_msgDados;
    switch (metodo) {
    case tmRecepcionar:
        return m.LoteRps;
    case tmConsultarSituacao:
        return m.ConsultarSituacao;
    case tmConsultarLote:
        return m.ConsultarLote;
    case tmConsultarNFSePorRps:
        return m.ConsultarNFSeRps;
    case tmConsultarNFSe:
        return m.ConsultarNFSe;
    case tmConsultarNFSePorFaixa:
        return m.ConsultarNFSePorFaixa;
    case tmConsultarNFSeServicoPrestado:
        return m.ConsultarNFSeServicoPrestado;
    case tmConsultarNFSeServicoTomado:
        return m.ConsultarNFSeServicoTomado;
    case tmCancelarNFSe:
        return m.CancelarNFSe;
    case tmGerar:
        return m.GerarNFSe;
    case tmRecepcionarSincrono:
        return m.LoteRpsSincrono;
    case tmSubstituirNFSe:
        return m.SubstituirNFSe;
    case tmAbrirSessao:
        return m.AbrirSessao;
    case tmFecharSessao:
        return m.FecharSessao;
    case tmGerarToken:
        return m.GerarToken;
    case tmEnviarEvento:
        return m.EnviarEvento;
    case tmConsultarEvento:
        return m.ConsultarEvento;
    case tmConsultarDFe:
        return m.ConsultarDFe;
    case tmConsultarParam:
        return m.ConsultarParam;
    case tmConsultarSeqRps:
        return m.ConsultarSeqRps;
    case tmConsultarLinkNFSe:
        return m.ConsultarLinkNFSe;
    case tmConsultarNFSePorChave:
        return m.ConsultarNFSePorChave;
    case tmGerarLote:
    case tmTeste:
    case tmTodos:
        break;
    }
    return m.XmlRps; // not reached: DefinirNameSpaceURI answers these with the default namespace
}

QString TDfxNFSeXProvider::GerarCabecalho(const QString& nameSpace) const
{
    // Without an explicit namespace the header takes the one of the RPS element, which
    // SetXmlNameSpace fills.
    const QString ns = nameSpace.isEmpty() ? m_msgDados.XmlRps.xmlns : nameSpace;
    return QStringLiteral("<cabecalho versao=\"%1\" xmlns=\"%2\"><versaoDados>%3</versaoDados></cabecalho>")
        .arg(m_webServices.VersaoAtrib, ns, m_webServices.VersaoDados);
}

// Overwrites the namespace of each listed element, so an heir that needs a different one for a
// single operation must set it after this call. The value is also kept as the default that
// DefinirNameSpaceURI uses for operations without an element.
void TDfxNFSeXProvider::SetXmlNameSpace(const QString& nameSpace)
{
    TConfigMsgDados& m = m_msgDados;
    for (TDocElement* e : { &m.XmlRps, &m.LoteRps, &m.LoteRpsSincrono, &m.ConsultarSituacao, &m.ConsultarLote,
             &m.ConsultarNFSeRps, &m.ConsultarNFSe, &m.ConsultarNFSePorChave, &m.ConsultarNFSePorFaixa,
             &m.ConsultarNFSeServicoPrestado, &m.ConsultarNFSeServicoTomado, &m.ConsultarLinkNFSe, &m.CancelarNFSe,
             &m.GerarNFSe, &m.SubstituirNFSe, &m.AbrirSessao, &m.FecharSessao, &m.GerarToken, &m.EnviarEvento,
             &m.ConsultarEvento, &m.ConsultarDFe, &m.ConsultarParam, &m.ConsultarSeqRps })
        e->xmlns = nameSpace;
    m_nameSpacePadrao = nameSpace;
}

// Gives the listed operations the same file, so individual names, or "***" for an operation not
// offered, must be set afterwards.
void TDfxNFSeXProvider::SetSchema(const QString& arquivo)
{
    TConfigSchemas& s = m_schemas;
    for (QString* nome : { &s.Recepcionar, &s.ConsultarSituacao, &s.ConsultarLote, &s.ConsultarNFSeRps,
             &s.ConsultarNFSe, &s.ConsultarNFSePorFaixa, &s.ConsultarNFSeServicoPrestado, &s.ConsultarNFSeServicoTomado,
             &s.CancelarNFSe, &s.GerarNFSe, &s.RecepcionarSincrono, &s.SubstituirNFSe, &s.AbrirSessao, &s.FecharSessao,
             &s.Teste, &s.GerarToken, &s.EnviarEvento, &s.ConsultarEvento, &s.ConsultarDFe, &s.ConsultarParam,
             &s.ConsultarSeqRps, &s.ConsultarLinkNFSe, &s.ConsultarNFSePorChave })
        *nome = arquivo;
    // Validation is switched on again by each call, so an heir that wants it off has to clear the
    // flag after calling SetSchema.
    s.Validar = true;
}

// The value is written to the SSL object of the component, not to the provider, and stays there
// until something sets it again.
void TDfxNFSeXProvider::DefinirNameSpaceURI(TMetodo metodo)
{
    const bool padrao = metodo == tmGerarLote || metodo == tmTeste || metodo == tmTodos;
    Componente().SSL().NameSpaceURI = padrao ? m_nameSpacePadrao : ElementoDoMetodo(metodo).xmlns;
}

// The parameter cannot be called atributo as in the header, because that name would hide the
// helper used below. With IdSignatureValue "S_" and "R1" returned by EncontrarURI, the result is
// an Id attribute with the value "S_R1".
QString TDfxNFSeXProvider::GetIdSignatureValue(const QString& xml, const QString& elemento, const QString& atributoId)
{
    if (m_assinar.IdSignatureValue.isEmpty())
        return {};
    return atributo(QStringLiteral("Id"), m_assinar.IdSignatureValue + EncontrarURI(xml, elemento, atributoId));
}

// The attribute name comes from Identificador; when that is empty the helper returns nothing and
// the batch carries no id. With "Id" and batch 15 the value is "Lote_15", and the leading space
// lets the text follow an element name directly.
QString TDfxNFSeXProvider::GetIdLote(const QString& lote)
{
    return atributo(m_geral.Identificador, QStringLiteral("Lote_") + lote);
}

QString TDfxNFSeXProvider::GetIdCancelamento(const QString& cnpj, const QString& inscMun, const QString& numero)
{
    // The parts are joined without separators: "A", "B" and "7" give "Canc_AB7".
    return atributo(m_geral.Identificador, QStringLiteral("Canc_") + cnpj + inscMun + numero);
}

// Replaces everything up to the first ">" with a bare Rps opening tag, which drops the attributes,
// such as a namespace, of the original one. The text must therefore begin with that tag, and its
// closing tag must already carry the same prefix, since the rest is left untouched.
QString TDfxNFSeXProvider::PrepararRpsParaLote(const QString& xmlRps)
{
    const QString prefixo = m_msgDados.PrefixoTS.isEmpty() ? QString() : m_msgDados.PrefixoTS + QLatin1Char(':');
    const qsizetype fim = xmlRps.indexOf(QLatin1Char('>'));
    return QStringLiteral("<%1Rps>").arg(prefixo) + xmlRps.mid(fim + 1);
}

// The result ends in a slash so that ValidarSchema can append the file name directly. With the
// folder "xsd", the layout is xsd, then the provider name, then the version.
QString TDfxNFSeXProvider::GetSchemaPath()
{
    const TConfiguracoesNFSe& conf = ConfigComponente();
    return comSeparador(conf.Arquivos.PathSchemas) + conf.Geral.xProvedor + QLatin1Char('/')
        + VersaoNFSeToStr(conf.Geral.Versao) + QLatin1Char('/');
}

void TDfxNFSeXProvider::ValidarSchema(TNFSeWebserviceResponse& resposta, TMetodo metodo)
{
    // With validation off nothing below happens: the namespace is not set and the "***" marker is
    // not reported.
    if (!m_schemas.Validar)
        return;
    DefinirNameSpaceURI(metodo);
    const QString schema = SchemaDoMetodo(metodo);
    if (schema == QLatin1String("***")) {
        AdicionarErroNFSe(resposta, QStringLiteral("X001"), QStringLiteral("Serviço não implementado pelo Provedor."));
        return;
    }
    const TConfiguracoesNFSe& conf = ConfigComponente();
    // MontarPathSchema chooses between the folder per provider and version and the plain schema
    // folder.
    const QString arquivo
        = (conf.Geral.MontarPathSchema ? GetSchemaPath() : comSeparador(conf.Arquivos.PathSchemas)) + schema;
    QString erro;
    // The outcome is taken from the text in erro, which starts empty, and the bytes checked are
    // the UTF-8 form of the request.
    Componente().SSL().Validar(resposta.XmlEnvio().toUtf8(), arquivo, erro);
    if (!erro.isEmpty())
        AdicionarErroNFSe(resposta, QStringLiteral("X800"), QStringLiteral("Erro de Validação: ") + erro);
}

// The callback picks which folder getter of the component is asked; this method supplies the
// issuer's two identifiers to it.
QString TDfxNFSeXProvider::PastaEmitente(const std::function<QString(const QString&, const QString&)>& pasta) const
{
    const TEmitenteConfNFSe& emitente = ConfigComponente().Geral.Emitente;
    return pasta(emitente.CNPJ, emitente.InscricaoEstadual);
}

// With a note at hand the XML is attached to it. With null the XML is loaded into the component's
// list and the last entry is returned, which relies on the load appending the note at the end.
// That reference belongs to the list, not to the caller.
TNotaFiscal& TDfxNFSeXProvider::CarregarXmlNfse(TNotaFiscal* nota, const QString& xml)
{
    if (nota) {
        nota->SetXmlNfse(xml);
        return *nota;
    }
    TNotasFiscais& notas = Componente().NotasFiscais();
    notas.CarregarDeTexto(xml, false);
    return notas.Item(notas.Count() - 1);
}

void TDfxNFSeXProvider::SalvarXmlRps(TNotaFiscal& nota)
{
    if (!ConfigComponente().Arquivos.Salvar)
        return;
    const TFormatoArq formato = m_geral.FormatoArqRps;
    const QString extensao = ExtensaoDoFormato(formato);
    // Works on a copy, so the note keeps its XML declaration even when the file is written without
    // it; SalvarXmlNfse changes the note itself.
    QString texto = nota.XmlRps;
    if (formato != tfaXml)
        texto = semDeclaracaoInicialXml(texto);
    // A name already on the note is kept, so saving the same note again goes to the same file.
    if (nota.NomeArqRps.isEmpty())
        nota.NomeArqRps = nota.NomeArqRpsPadrao();
    if (formato != tfaXml)
        nota.NomeArqRps.replace(QStringLiteral(".xml"), extensao);
    Componente().Gravar(nota.NomeArqRps, texto, {}, formato == tfaXml);
}

void TDfxNFSeXProvider::SalvarXmlNfse(TNotaFiscal& nota)
{
    const QString pasta
        = PastaEmitente([this](const QString& c, const QString& ie) { return Componente().GetPathNFSe(c, ie); });
    // The name is rebuilt on each call from the note's key: folder "notas" and key "12.3" give
    // "notas/123-nfse.xml".
    nota.NomeArq
        = comSeparador(pasta) + NomeArquivoSeguro(Componente().ChaveNota(nota.NFSe())) + QStringLiteral("-nfse.xml");
    // Name and confirmation are set before the Salvar check, so a note is marked confirmed even
    // when the configuration keeps files from being written.
    nota.Confirmada = true;
    if (!ConfigComponente().Arquivos.Salvar)
        return;
    const TFormatoArq formato = m_geral.FormatoArqNota;
    if (formato != tfaXml) {
        // The stripped text replaces the note's own XML, so code that reads the note afterwards
        // sees it without the declaration.
        nota.SetXmlNfse(semDeclaracaoInicialXml(nota.XmlNfse()));
        nota.NomeArq.replace(QStringLiteral(".xml"), ExtensaoDoFormato(formato));
    }
    Componente().Gravar(nota.NomeArq, nota.XmlNfse(), {}, formato == tfaXml);
}

void TDfxNFSeXProvider::SalvarXmlEvento(const QString& nome, const QString& conteudo)
{
    if (!ConfigComponente().Arquivos.Salvar)
        return;
    const QString pasta
        = PastaEmitente([this](const QString& c, const QString& ie) { return Componente().GetPathEvento(c, ie); });
    const TFormatoArq formato = m_geral.FormatoArqEvento;
    const QString texto = formato == tfaXml ? conteudo : semDeclaracaoInicialXml(conteudo);
    // Written by the local helper, so a failure raises, and empty content leaves an earlier file
    // of the same event in place. The name gets no suffix beyond the extension, so callers must
    // put into it whatever tells two documents apart.
    gravarArquivo(comSeparador(pasta) + NomeArquivoSeguro(nome) + ExtensaoDoFormato(formato), texto.toUtf8());
}

// Does not look at the Salvar setting, so each call writes. The PDF shares the folder and the
// "-nfse" ending with the note's XML, and the two pair up when the caller passes the same key.
void TDfxNFSeXProvider::SalvarPdfNfse(const QString& nome, const QByteArray& conteudo)
{
    const QString pasta
        = PastaEmitente([this](const QString& c, const QString& ie) { return Componente().GetPathNFSe(c, ie); });
    gravarArquivo(comSeparador(pasta) + NomeArquivoSeguro(nome) + QStringLiteral("-nfse.pdf"), conteudo);
}

bool TDfxNFSeXProvider::GerarXml(TNFSe& nfse, QString& xml, QString& alertas)
{
    const TConfiguracoesNFSe& conf = ConfigComponente();
    // Declared before the writer on purpose: the writer keeps a pointer to it, and locals are
    // destroyed in reverse order, so the pointer stays valid for the writer's whole life.
    const TIniMemoria ini(conf.WebServices.Params);
    std::unique_ptr<TNFSeWClass> gerador = CriarGeradorXml(nfse);
    // The writer counts differently from the configuration: code 1 becomes 0 and anything else
    // becomes 1.
    gerador->Ambiente = conf.WebServices.AmbienteCodigo == 1 ? 0 : 1;
    gerador->CodMunEmit = conf.Geral.CodigoMunicipio;
    gerador->CNPJPrefeitura = conf.Geral.CNPJPrefeitura;
    const TEmitenteConfNFSe& emitente = conf.Geral.Emitente;
    gerador->Usuario = emitente.WSUser;
    gerador->Senha = emitente.WSSenha;
    gerador->ChaveAcesso = emitente.WSChaveAcesso;
    gerador->ChaveAutoriz = emitente.WSChaveAutoriz;
    gerador->FraseSecreta = emitente.WSFraseSecr;
    gerador->Provedor = conf.Geral.Provedor;
    gerador->VersaoNFSe = conf.Geral.Versao;
    gerador->IniParams = &ini;
    gerador->FormatoDiscriminacao = conf.Geral.FormatoDiscriminacao;
    // Taken by reference, so the changes reach the writer; they must be made before GerarXml runs.
    TDfxXmlWriterOptions& opcoes = gerador->Opcoes();
    // An empty setting leaves the writer's own alert format in place.
    if (!conf.Geral.FormatoAlerta.isEmpty())
        opcoes.FormatoAlerta = conf.Geral.FormatoAlerta;
    opcoes.RetirarAcentos = conf.Geral.RetirarAcentos;
    opcoes.RetirarEspacos = conf.Geral.RetirarEspacos;
    const bool ok = gerador->GerarXml();
    // Plain text content has priority, and the XML document is used only when there is none. Text
    // and alerts are handed back even when ok is false, so the caller can show what was produced.
    xml = gerador->ObterConteudoTxt();
    if (xml.isEmpty())
        xml = gerador->Document().Xml();
    alertas = gerador->ListaDeAlertas.join(QLatin1Char('\n'));
    return ok;
}

bool TDfxNFSeXProvider::LerXml(const QString& xml, TNFSe& nfse, int& tipoDocumento, QString& xmlLido)
{
    const TConfiguracoesNFSe& conf = ConfigComponente();
    // Must outlive the reader for the same reason as in GerarXml, hence the order of these two
    // locals.
    const TIniMemoria ini(conf.WebServices.Params);
    std::unique_ptr<TNFSeRClass> leitor = CriarLeitorXml(nfse);
    leitor->Arquivo = xml;
    leitor->Ambiente = conf.WebServices.AmbienteCodigo == 1 ? 0 : 1;
    leitor->Provedor = conf.Geral.Provedor;
    leitor->IniParams = &ini;
    const bool ok = leitor->LerXml();
    tipoDocumento = leitor->tpXML;
    // Read back after the parse because the reader holds the text in its own field, which may then
    // differ from the input. The document type and this text are filled even when reading fails.
    xmlLido = leitor->Arquivo;
    return ok;
}

} // namespace pellurix::dfe::nfse
