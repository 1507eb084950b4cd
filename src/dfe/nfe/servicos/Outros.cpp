/*
 * Implements four independent services on the common web service base: the taxpayer registry
 * query, the administration of the CSC, the distribution of documents, and a free call with the
 * caller's own address and XML. Each one overrides the steps of the base that differ: address,
 * service name, message, and reading of the answer. The first three parse the answer into an
 * object that Clear also creates empty, so that the log has something to read. Distribution
 * additionally names and saves each document it receives, while the free call does not interpret
 * its answer.
 */
#include "dfe/nfe/servicos/Outros.h"

#include "dfe/core/tabelas/Conversao.h"
#include "dfe/core/tabelas/Estados.h"
#include "dfe/core/tabelas/EventosDFe.h"
#include "dfe/core/texto/ChaveAcesso.h"
#include "dfe/nfe/componente/DfxNFe.h"
#include "dfe/nfe/distribuicao/DistDFeInt.h"
#include "dfe/nfe/servicos/StatusServico.h"
#include "platform/Relogio.h"

#include <QDir>
#include <QRegularExpression>

namespace pellurix::dfe::nfe {

namespace {
// Reads the model from offset 20 of the access key, behind state, year and month, and CNPJ. An
// empty key or another model falls back to the configured one, so the key is optional.
QString modeloDaChave(const QString& chave, TdfxModeloDF configurado)
{
    const QString m = chave.mid(20, 2);
    if (m == QLatin1String("55"))
        return QStringLiteral("NFe");
    if (m == QLatin1String("65"))
        return QStringLiteral("NFCe");
    return ModeloDFToPrefixo(configurado);
}
} // namespace

// ---- registry

TNFeConsultaCadastro::TNFeConsultaCadastro(TDfxNFe& owner)
    : TNFeWebService(owner, TStatusNFe::stNfeCadastro, TLayOut::LayNfeCadastro)
{
    ArqEnv = QStringLiteral("ped-cad");
    ArqResp = QStringLiteral("cad");
}

void TNFeConsultaCadastro::Clear()
{
    TNFeWebService::Clear();
    versao.clear();
    verAplic.clear();
    xMotivo.clear();
    cStat = 0;
    // Starts as the configured state and is replaced by the one in the answer.
    cUF = conf().WebServices().UFCodigo();
    dhCons = {};
    RetConsCad = std::make_unique<TRetConsCad>();
}

// For MT with version 4.00 the body element has another name. The usual one is remembered after
// the base has initialised, so that FinalizarServico can put it back and the change does not reach
// the next query.
void TNFeConsultaCadastro::InicializarServico()
{
    TNFeWebService::InicializarServico();
    m_corpoSalvo = ElementoCorpo;
    if (conf().Geral().VersaoDF == TdfxVersaoDF::ve400 && UF.toUpper() == QLatin1String("MT"))
        ElementoCorpo = QStringLiteral("consultaCadastro");
}

void TNFeConsultaCadastro::FinalizarServico()
{
    TNFeWebService::FinalizarServico();
    // Nothing was remembered if InicializarServico did not get that far, and an empty name must
    // not overwrite the element.
    if (!m_corpoSalvo.isEmpty())
        ElementoCorpo = m_corpoSalvo;
}

void TNFeConsultaCadastro::DefinirURL()
{
    // The default is written into the field itself, so the message and the SOAP header built from
    // UF name the same state as the address.
    if (UF.isEmpty())
        UF = conf().WebServices().UF();
    lerEndereco(ModeloDFToPrefixo(conf().Geral().ModeloDF()), UF, conf().WebServices().Ambiente,
        VersaoDFToDbl(conf().Geral().VersaoDF));
}

void TNFeConsultaCadastro::DefinirServicoEAction()
{
    servicoPadrao(QStringLiteral("CadConsultaCadastro4"), QStringLiteral("/consultaCadastro"));
}

void TNFeConsultaCadastro::DefinirDadosMsg()
{
    TConsCad pedido;
    pedido.UF = UF;
    pedido.IE = IE;
    pedido.CNPJ = CNPJ;
    pedido.CPF = CPF;
    pedido.Versao = VersaoServico;
    QString xml;
    pedido.GerarXML(xml);
    // The same condition that renames the body element also calls for this extra wrapper around
    // the message.
    if (conf().Geral().VersaoDF == TdfxVersaoDF::ve400 && UF.toUpper() == QLatin1String("MT"))
        xml = QStringLiteral("<nfeDadosMsg>") + xml + QStringLiteral("</nfeDadosMsg>");
    DadosMsg = xml.toUtf8();
}

// Uses the state being queried, which may differ from the configured one.
QString TNFeConsultaCadastro::GerarUFSoap() const
{
    return QStringLiteral("<cUF>%1</cUF>").arg(UFtoCUF(UF));
}

bool TNFeConsultaCadastro::TratarResposta()
{
    lerResultado({ QStringLiteral("consultaCadastroResult"), QStringLiteral("consultaCadastro2Result"),
        QStringLiteral("nfeResultMsg"), QStringLiteral("consultaCadastro4Result") });
    RetConsCad = std::make_unique<TRetConsCad>();
    RetConsCad->XML = textoResposta();
    RetConsCad->LerXml();
    versao = RetConsCad->versao;
    verAplic = RetConsCad->verAplic;
    cStat = RetConsCad->cStat;
    xMotivo = RetConsCad->xMotivo;
    Msg = xMotivo;
    dhCons = RetConsCad->dhCons;
    cUF = RetConsCad->cUF;
    // These two codes count as success; the fields above are filled either way, so a refusal can
    // still be read from cStat and xMotivo.
    return cStat == 111 || cStat == 112;
}

QString TNFeConsultaCadastro::GerarMsgLog() const
{
    return QStringLiteral("Versão Layout: %1 \r\nVersão Aplicativo: %2 \r\nStatus Código: %3 \r\nStatus Descrição: %4 \r\n"
                          "UF: %5 \r\nConsulta: %6 \r\n")
        .arg(versao, verAplic, QString::number(cStat), xMotivo, CUFtoUF(cUF), DataHoraLog(dhCons));
}

// ---- CSC

TAdministrarCSCNFCe::TAdministrarCSCNFCe(TDfxNFe& owner)
    : TNFeWebService(owner, TStatusNFe::stAdmCSCNFCe, TLayOut::LayAdministrarCSCNFCe)
{
    ArqEnv = QStringLiteral("ped-csc");
    ArqResp = QStringLiteral("csc");
}

void TAdministrarCSCNFCe::Clear()
{
    TNFeWebService::Clear();
    // Gives GerarMsgLog an object to read even when no answer has arrived.
    retAdmCSCNFCe = std::make_unique<TRetAdmCSCNFCe>();
}

void TAdministrarCSCNFCe::DefinirServicoEAction()
{
    // Service and action are put together here and not by servicoPadrao, as in the distribution
    // service below.
    Servico = GetUrlWsd() + QStringLiteral("CscNFCe");
    SoapAction = Servico + QStringLiteral("/admCscNFCe");
}

void TAdministrarCSCNFCe::DefinirDadosMsg()
{
    TAdmCSCNFCe pedido;
    pedido.Gerador.Opcoes = opcoesGerador();
    pedido.Versao = VersaoServico;
    pedido.tpAmb = conf().WebServices().Ambiente;
    pedido.indOp = indOP;
    pedido.raizCNPJ = RaizCNPJ;
    pedido.idCsc = idCsc;
    pedido.codigoCsc = codigoCsc;
    pedido.GerarXML();
    DadosMsg = pedido.Gerador.ArquivoFormatoXML.toUtf8();
}

bool TAdministrarCSCNFCe::TratarResposta()
{
    lerResultado({ QStringLiteral("cscNFCeResult"), QStringLiteral("nfeResultMsg") });
    retAdmCSCNFCe = std::make_unique<TRetAdmCSCNFCe>();
    retAdmCSCNFCe->Leitor.Arquivo = textoResposta();
    retAdmCSCNFCe->LerXml();
    Msg = retAdmCSCNFCe->xMotivo;
    const int c = retAdmCSCNFCe->cStat;
    // The range is inclusive: 150 and 153 are accepted, 149 and 154 are not.
    return c >= 150 && c <= 153;
}

QString TAdministrarCSCNFCe::GerarMsgLog() const
{
    return QStringLiteral("Versão Layout: %1 \r\nAmbiente: %2 \r\nStatus Código: %3 \r\nStatus Descrição: %4 \r\n")
        .arg(retAdmCSCNFCe->versao, TpAmbToStr(retAdmCSCNFCe->tpAmb), QString::number(retAdmCSCNFCe->cStat),
            retAdmCSCNFCe->xMotivo);
}

// The exception's own text is not used; the user gets this fixed message whatever the cause.
QString TAdministrarCSCNFCe::GerarMsgErro(const std::exception&) const
{
    return QStringLiteral("WebService Administrar CSC da NFC-e:\r\n- Inativo ou Inoperante tente novamente.");
}

// ---- distribution

TDistribuicaoDFe::TDistribuicaoDFe(TDfxNFe& owner)
    : TNFeWebService(owner, TStatusNFe::stDistDFeInt, TLayOut::LayDistDFeInt)
{
    ArqEnv = QStringLiteral("con-dist-dfe");
    ArqResp = QStringLiteral("dist-dfe");
}

void TDistribuicaoDFe::Clear()
{
    TNFeWebService::Clear();
    // Set after the base's Clear so that these values are the ones left standing; the header
    // element is emptied for this service.
    ElementoCorpo = QStringLiteral("nfeDistDFeInteresse");
    ElementoCabecalho.clear();
    retDistDFeInt = std::make_unique<TRetDistDFeInt>(QStringLiteral("NFe"));
    ListaArqs.clear();
    NomeArq.clear();
}

void TDistribuicaoDFe::DefinirURL()
{
    // The address is that of "AN" whatever the state; a key affects nothing here but the model.
    lerEndereco(modeloDaChave(chNFe, conf().Geral().ModeloDF()), QStringLiteral("AN"), conf().WebServices().Ambiente,
        VersaoDFToDbl(conf().Geral().VersaoDF));
}

void TDistribuicaoDFe::DefinirServicoEAction()
{
    Servico = GetUrlWsd() + QStringLiteral("NFeDistribuicaoDFe");
    SoapAction = Servico + QStringLiteral("/nfeDistDFeInteresse");
}

void TDistribuicaoDFe::DefinirDadosMsg()
{
    TDistDFeInt pedido(VersaoServico, QStringLiteral("xmlns=\"") + kNameSpaceNFe + QLatin1Char('"'),
        QStringLiteral("nfeDadosMsg"), QStringLiteral("consChNFe"), QStringLiteral("chNFe"), true);
    pedido.Gerador.Opcoes = opcoesGerador();
    pedido.tpAmb = conf().WebServices().Ambiente;
    pedido.cUFAutor = cUFAutor;
    pedido.CNPJCPF = CNPJCPF;
    pedido.ultNSU = ultNSU.trimmed();
    pedido.NSU = NSU.trimmed();
    pedido.chDFe = chNFe.trimmed();
    pedido.GerarXML();
    DadosMsg = pedido.Gerador.ArquivoFormatoXML.toUtf8();
}

// Parses the answer, then goes through the returned documents, giving each known kind a file name,
// a folder and, if configured, a file. Returns true for status 137 or 138; documents are handled
// before that test.
bool TDistribuicaoDFe::TratarResposta()
{
    lerResultado({ QStringLiteral("nfeDistDFeInteresseResult"), QStringLiteral("nfeResultMsg") });
    retDistDFeInt = std::make_unique<TRetDistDFeInt>(QStringLiteral("NFe"));
    retDistDFeInt->Leitor.Arquivo = textoResposta();
    retDistDFeInt->XML = retDistDFeInt->Leitor.Arquivo;
    retDistDFeInt->LerXml();
    TArquivosConfNFe& arquivos = conf().Arquivos();
    const auto nomeSeguro = [this](const QString& digitos, int tamanho) { return prefixoSeguro(digitos, tamanho); };
    for (int i = 0; i < retDistDFeInt->docZip.Count(); ++i) {
        TdocZipCollectionItem& doc = retDistDFeInt->docZip[i];
        // An entry without XML has nothing to save and gets no name.
        if (doc.XML.isEmpty())
            continue;
        // Names come from the authority's answer: only the letters and digits of a key or an event Id make one.
        QString nome;
        bool evento = false;
        switch (doc.schema) {
        case TSchemaDFe::schresNFe:
            nome = nomeSeguro(CaracteresChave(doc.resDFe.chDFe), 44) + QStringLiteral("-resNFe.xml");
            break;
        case TSchemaDFe::schresEvento:
            // A six-digit type, the 44-character key and the sequence padded to two digits make up
            // the 52: type 110111 with sequence 1 gives "110111", the key, then "01".
            nome = nomeSeguro(TpEventoToStr(doc.resEvento.tpEvento) + CaracteresChave(doc.resEvento.chDFe)
                           + QString::number(doc.resEvento.nSeqEvento).rightJustified(2, QLatin1Char('0')),
                       52)
                + QStringLiteral("-resEventoNFe.xml");
            evento = true;
            break;
        case TSchemaDFe::schprocNFe:
            nome = nomeSeguro(CaracteresChave(doc.resDFe.chDFe), 44) + QStringLiteral("-nfe.xml");
            break;
        case TSchemaDFe::schprocEventoNFe:
            nome = nomeSeguro(CaracteresIdEvento(doc.procEvento.Id), 52) + QStringLiteral("-procEventoNFe.xml");
            evento = true;
            break;
        default:
            // Other schemas are left out entirely: no name, no entry in ListaArqs and no file.
            continue;
        }
        const QDateTime data = arquivos.EmissaoPathNFe
            ? (doc.schema == TSchemaDFe::schresNFe ? doc.resDFe.dhEmi : doc.procEvento.dhEvento)
            : plataforma::agora();
        const QString emitente = evento ? doc.resEvento.CNPJCPF : doc.resDFe.CNPJCPF;
        const QString pasta = arquivos.GetPathDownload(evento ? QString() : doc.resDFe.xNome, emitente,
            evento ? QString() : doc.resDFe.IE, data);
        const QString completo = QDir(pasta).filePath(nome);
        // The path is recorded even if the document is not saved below, so an entry in ListaArqs
        // is no proof that the file exists. NomeArq ends up with the last one.
        ListaArqs << completo;
        doc.NomeArq = completo;
        NomeArq = completo;
        // Events need both switches, other documents just Salvar.
        if (arquivos.Salvar && (!evento || arquivos.SalvarEvento))
            nfe().Gravar(nome, doc.XML.toUtf8(), pasta, true);
    }
    Msg = retDistDFeInt->xMotivo;
    return retDistDFeInt->cStat == 137 || retDistDFeInt->cStat == 138;
}

QString TDistribuicaoDFe::GerarMsgLog() const
{
    return QStringLiteral("Versão Layout: %1 \r\nAmbiente: %2 \r\nVersão Aplicativo: %3 \r\nStatus Código: %4 \r\n"
                          "Status Descrição: %5 \r\nResposta: %6 \r\nÚltimo NSU: %7 \r\nMáximo NSU: %8 \r\n")
        .arg(retDistDFeInt->versao, TpAmbToStr(retDistDFeInt->tpAmb), retDistDFeInt->verAplic,
            QString::number(retDistDFeInt->cStat), retDistDFeInt->xMotivo, DataHoraLog(retDistDFeInt->dhResp),
            retDistDFeInt->ultNSU, retDistDFeInt->maxNSU);
}

QString TDistribuicaoDFe::GerarMsgErro(const std::exception&) const
{
    return QStringLiteral("WebService Distribuição de DFe:\r\n- Inativo ou Inoperante tente novamente.");
}

// ---- free call

TNFeEnvioWebService::TNFeEnvioWebService(TDfxNFe& owner)
    : TNFeWebService(owner, TStatusNFe::stEnvioWebService, TLayOut::LayNfeStatusServico)
{
}

void TNFeEnvioWebService::Clear()
{
    TNFeWebService::Clear();
    Versao.clear();
}

void TNFeEnvioWebService::DefinirURL()
{
    // The caller's address is taken as it is, with no lookup by state or model.
    URL = URLEnvio;
}

void TNFeEnvioWebService::DefinirServicoEAction()
{
    Servico = SoapActionEnvio;
    SoapAction = SoapActionEnvio;
}

void TNFeEnvioWebService::DefinirDadosMsg()
{
    // Anchored at the start, the pattern takes versao from the first element only, after an
    // optional declaration: <?xml version="1.0"?><a versao="4.00"> gives "4.00". A versao deeper
    // in the message is ignored, and with no match Versao becomes empty.
    static const QRegularExpression versao(QStringLiteral("^\\s*(?:<\\?xml[^>]*\\?>)?\\s*<[^>]*\\sversao=\"([^\"]*)\""));
    Versao = versao.match(XMLEnvio).captured(1);
    DadosMsg = XMLEnvio.toUtf8();
}

QString TNFeEnvioWebService::GerarVersaoDadosSoap()
{
    // Repeats the version found in the caller's XML, so DefinirDadosMsg must have run before.
    return QStringLiteral("<versaoDados>") + Versao + QStringLiteral("</versaoDados>");
}

// Takes the whole SOAP body as the result and does not look at any status code in it; judging the
// content is left to the caller.
bool TNFeEnvioWebService::TratarResposta()
{
    lerResultado({ QStringLiteral("soap:Body"), QStringLiteral("Body") });
    return true;
}

QString TNFeEnvioWebService::GerarMsgErro(const std::exception&) const
{
    return QStringLiteral("WebService: ") + Servico + QStringLiteral("\r\n- Inativo ou Inoperante tente novamente.");
}

} // namespace pellurix::dfe::nfe
