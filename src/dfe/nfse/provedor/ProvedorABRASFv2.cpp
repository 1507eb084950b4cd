/*
 * Builds the XML requests of an ABRASF version 2 NFS-e service and reads its answers into response
 * objects. Emission, consultation by RPS and cancellation each run in two steps: a Preparar method
 * validates the input, works out namespaces and optional fragments in a TNFSeParamsResponse and
 * has a MontarMsg method assemble the envelope, then the matching TratarRetorno method parses the
 * returned XML. Configuracao must run first, because the later steps read the settings it fills.
 * Failed checks and service messages collect in the response's Erros and Alertas, while the
 * operations this provider lacks throw from NaoOferecido. Notes read from an answer are matched
 * against the component's NotasFiscais, loaded there and saved.
 */
#include "dfe/nfse/provedor/ProvedorABRASFv2.h"

#include "dfe/core/texto/DFeExcecao.h"
#include "dfe/core/texto/XmlDFe.h"
#include "dfe/core/xml/XmlDocument.h"
#include "dfe/nfse/modelo/NFSe.h"
#include "dfe/nfse/provedor/RetornoXmlNFSe.h"
#include "dfe/nfse/webservice/RespostasNFSe.h"
#include "dfe/nfse/webservice/WebServicesNFSe.h"

#include <QRegularExpression>

// The ABRASF version 2 provider: configuration, message lists, emission, consultation by RPS and
// cancellation.
namespace pellurix::dfe::nfse {

// Default XML namespace of the messages, which Configuracao hands to SetXmlNameSpace.
const QString kNameSpaceAbrasf = QStringLiteral("http://www.abrasf.org.br/nfse.xsd");
const QString kNameSpaceServicoAbrasf = QStringLiteral("http://nfse.abrasf.org.br");

namespace {

// Removes from a copy, so the caller's text keeps its punctuation: "12.345/0001" gives
// "123450001". The pattern is static so that it is compiled only once.
QString abrasfSomenteDigitos(const QString& texto)
{
    static const QRegularExpression naoDigitos(QStringLiteral("\\D"));
    return QString(texto).remove(naoDigitos);
}

// Each message of a list node, or the list node itself when it holds no message element.
void abrasfLerLista(const TDfxNFSeProviderABRASFv2& provedor, const TDfxXmlNode* lista, const QString& elementoMensagem,
    TNFSeWebserviceResponse& resposta)
{
    if (!lista)
        return;
    // A service may put Codigo and Mensagem straight under the list node. With no message element
    // found, the node itself is read as the single message.
    std::vector<TDfxXmlNode*> mensagens = lista->Children().FindAllNodes(elementoMensagem);
    if (mensagens.empty())
        mensagens.push_back(const_cast<TDfxXmlNode*>(lista));
    for (const TDfxXmlNode* m : mensagens) {
        const QString codigo = TextoFilho(m, QStringLiteral("Codigo"));
        const QString texto = TextoFilho(m, QStringLiteral("Mensagem"));
        // The provider's own classification picks the collection. A message that is neither alert
        // nor error, which here means one with empty text, gets no destination and is dropped.
        TNFSeEventoCollection* destino = provedor.EhAlerta(codigo, texto) ? &resposta.Alertas
            : provedor.EhErro(codigo, texto)                              ? &resposta.Erros
                                                                          : nullptr;
        if (!destino)
            continue;
        TNFSeEventoCollectionItem& item = destino->New();
        item.Codigo = codigo;
        item.Descricao = texto;
        item.Correcao = TextoFilho(m, QStringLiteral("Correcao"));
    }
}

} // namespace

void TDfxNFSeProviderABRASFv2::Configuracao()
{
    // The base configuration runs first so that the values set below have the last word.
    TDfxNFSeXProvider::Configuracao();
    TConfigGeral& geral = GetConfigGeral();
    geral.ModoEnvio = meLoteSincrono;
    geral.FaixaComNumeroFinal = false;
    geral.ConsultarPorFaixa = true;
    SetXmlNameSpace(kNameSpaceAbrasf);
    TConfigWebServices& ws = GetConfigWebServices();
    ws.VersaoDados = QStringLiteral("2.00");
    ws.VersaoAtrib = QStringLiteral("2.00");
    // Together with VersaoDados this makes PrepararEmitir write versao="2.00" on LoteRps. An empty
    // name would leave the attribute out.
    ws.AtribVerLote = QStringLiteral("versao");
    TConfigMsgDados& msg = GetConfigMsgDados();
    // InfElemento is the element that gets signed and DocElemento the one around it;
    // RpsParaMensagem passes both to AssinarXml.
    msg.XmlRps.InfElemento = QStringLiteral("InfDeclaracaoPrestacaoServico");
    msg.XmlRps.DocElemento = QStringLiteral("Rps");
    msg.DadosCabecalho = GerarCabecalho();
    // Leaves NameSpace2 empty during emission, so LoteRps carries no namespace declaration of its
    // own and relies on the one in the root element.
    msg.GerarNSLoteRps = false;
}

// Alerts are told from errors by the code alone: any code containing "L000" is an alert, so "L000"
// goes to Alertas and "E10" to Erros. EhErro is the exact opposite for non-empty texts, and both
// refuse an empty text, so a message can never land in both lists.
bool TDfxNFSeProviderABRASFv2::EhAlerta(const QString& codigo, const QString& mensagem) const
{
    return !mensagem.isEmpty() && codigo.contains(QLatin1String("L000"));
}

bool TDfxNFSeProviderABRASFv2::EhErro(const QString& codigo, const QString& mensagem) const
{
    return !mensagem.isEmpty() && !codigo.contains(QLatin1String("L000"));
}

// Gathers the messages found under one node from up to three places. It only adds to the response,
// so a caller can run it on the root and again on a nested node, as TratarRetornoEmitir does with
// ListaNfse. A null node adds nothing.
void TDfxNFSeProviderABRASFv2::LerMensagens(const TDfxXmlNode* no, const QString& elementoMensagem,
    const QString& elementoLista, TNFSeWebserviceResponse& resposta) const
{
    if (!no)
        return;
    const TDfxXmlNode* lista = FilhoXml(no, elementoLista);
    // Without the expected list, a lone MensagemRetorno child takes its place. It normally has no
    // message elements inside, so abrasfLerLista then reads that node as the message.
    abrasfLerLista(*this, lista ? lista : FilhoXml(no, QStringLiteral("MensagemRetorno")), elementoMensagem, resposta);
    // Read in addition to the list above, not instead of it, so messages about the batch are kept
    // as well.
    abrasfLerLista(*this, FilhoXml(no, QStringLiteral("ListaMensagemRetornoLote")), elementoMensagem, resposta);
    // Alerts whatever their code.
    const TDfxXmlNode* alertas = FilhoXml(no, QStringLiteral("ListaMensagemAlertaRetorno"));
    if (!alertas)
        return;
    std::vector<TDfxXmlNode*> mensagens = alertas->Children().FindAllNodes(elementoMensagem);
    if (mensagens.empty())
        mensagens.push_back(const_cast<TDfxXmlNode*>(alertas));
    for (const TDfxXmlNode* m : mensagens) {
        const QString texto = TextoFilho(m, QStringLiteral("Mensagem"));
        // EhAlerta is not consulted on this path, so the rule that a message without text is
        // ignored has to be applied here.
        if (texto.isEmpty())
            continue;
        TNFSeEventoCollectionItem& item = resposta.Alertas.New();
        item.Codigo = TextoFilho(m, QStringLiteral("Codigo"));
        item.Descricao = texto;
        item.Correcao = TextoFilho(m, QStringLiteral("Correcao"));
    }
}

// Works out the xmlns declarations for the root element and the two tag prefixes. Prefixo serves
// the outer elements and Prefixo2 the inner typed ones. With Prefixo "a", PrefixoTS "b" and
// different namespaces N1 and N2, NameSpace becomes xmlns:a="N1" xmlns:b="N2", and the prefixes
// become "a:" and "b:". comRps false leaves the RPS namespace and Prefixo2 out.
void TDfxNFSeProviderABRASFv2::DefinirNamespaces(const QString& nameSpace, TNFSeParamsResponse& params, bool comRps)
{
    const TConfigMsgDados& msg = GetConfigMsgDados();
    const QString& prefixo = msg.Prefixo;
    const QString& prefixoTipos = msg.PrefixoTS;
    // Each declaration starts with a space because it is appended directly to a tag name or to
    // another declaration.
    const auto declaracao = [](const QString& pre, const QString& ns) {
        return pre.isEmpty() ? QStringLiteral(" xmlns=\"%1\"").arg(ns)
                             : QStringLiteral(" xmlns:%1=\"%2\"").arg(pre, ns);
    };
    // Cleared first because the method may run twice on the same params, as in
    // PrepararCancelaNFSe. NameSpace2 is not touched, so a value copied there survives the second
    // call.
    params.NameSpace.clear();
    params.Prefixo.clear();
    params.Prefixo2.clear();
    if (!nameSpace.isEmpty()) {
        params.NameSpace = declaracao(prefixo, nameSpace);
        if (!prefixo.isEmpty())
            params.Prefixo = prefixo + QLatin1Char(':');
    }
    const QString& nsRps = msg.XmlRps.xmlns;
    if (!comRps || nsRps.isEmpty())
        return;
    // A second declaration needs at least one prefix. With both empty, the two would be default
    // xmlns attributes on one element, which XML forbids, so only the first is written.
    if (nsRps != nameSpace && (!prefixo.isEmpty() || !prefixoTipos.isEmpty())) {
        params.NameSpace += declaracao(prefixoTipos, nsRps);
        if (!prefixoTipos.isEmpty())
            params.Prefixo2 = prefixoTipos + QLatin1Char(':');
    } else if (!prefixoTipos.isEmpty()) {
        // No second declaration is written here, but the typed elements still get their prefix.
        params.Prefixo2 = prefixoTipos + QLatin1Char(':');
    }
}

// Wraps the content in the request's root element. The namespace goes into the opening tag only,
// and Prefixo already ends in a colon when it is not empty. All four values go through one arg
// call, which substitutes in a single pass, so a "%1" inside the content is left as it is.
QString TDfxNFSeProviderABRASFv2::ElementoRaiz(const TNFSeParamsResponse& p, const QString& conteudo)
{
    return QStringLiteral("<%1%2%3>%4</%1%2>").arg(p.Prefixo, p.TagEnvio, p.NameSpace, conteudo);
}

// Identifies the configured issuer inside the named element. The outer tag takes one prefix and
// its children the other, and both must arrive with their colon, as DefinirNamespaces leaves them.
QString TDfxNFSeProviderABRASFv2::GrupoEmitente(
    const QString& elemento, const QString& prefixo, const QString& prefixoTipos) const
{
    const TEmitenteConfNFSe& emitente = ConfigComponente().Geral.Emitente;
    return QStringLiteral("<%1%2><%3CpfCnpj>%4</%3CpfCnpj>%5</%1%2>")
        .arg(prefixo, elemento, prefixoTipos, GetCpfCnpj(emitente.CNPJ, prefixoTipos),
            GetInscMunic(emitente.InscMun, prefixoTipos));
}

// Name of the attribute that holds an element's id. TratarRetornoCancelaNFSe looks it up under
// this name, so what is read follows the signing configuration, with "ID" when no identifier is in
// use.
QString TDfxNFSeProviderABRASFv2::IdentificadorAssinatura()
{
    return GetConfigAssinar().UsarIdentificador ? GetConfigGeral().Identificador : QStringLiteral("ID");
}

void TDfxNFSeProviderABRASFv2::NaoOferecido()
{
    // The status goes back to idle before the throw, since nothing after it would run and the
    // component would keep the status of the operation that was refused.
    Componente().SetStatus(stNFSeIdle);
    throw EDfxDFeException(QStringLiteral("Serviço não implementado para este provedor."));
}

// Generates one RPS, signs it if asked, stores and saves it on the note, and returns the text to
// embed in the batch. A signing failure is recorded as X801 and yields an empty string, leaving
// the note's XmlRps as it was, so the caller has to check Erros before using the result.
QString TDfxNFSeProviderABRASFv2::RpsParaMensagem(TNotaFiscal& nota, bool assinar, TNFSeWebserviceResponse& resposta)
{
    QString xml;
    QString alertas;
    GerarXml(nota.NFSe(), xml, alertas);
    if (!xml.startsWith(QLatin1String("<?xml")))
        xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + xml;
    // Line breaks go before signing: they are part of what is digested, and taking them out of the
    // signed element afterwards would invalidate the signature.
    xml.remove(QLatin1Char('\r'));
    xml.remove(QLatin1Char('\n'));
    if (assinar) {
        const TConfigMsgDados& msg = GetConfigMsgDados();
        // The signer gets the qualified name of the parent element, so the prefix is joined with
        // its colon here; without a prefix the name stays plain.
        const QString prefixoTipos = msg.PrefixoTS.isEmpty() ? QString() : msg.PrefixoTS + QLatin1Char(':');
        try {
            xml = AssinarXml(xml, prefixoTipos + msg.XmlRps.DocElemento, msg.XmlRps.InfElemento);
        } catch (const std::exception& erro) {
            AdicionarErroNFSe(
                resposta, QStringLiteral("X801"), QStringLiteral("Erro ao Assinar: ") + QString::fromUtf8(erro.what()));
            return {};
        }
    }
    // The note keeps a complete document, declaration included. Only the returned copy loses it,
    // because an XML declaration may stand only at the start of a document and this text goes
    // inside another one.
    nota.XmlRps = xml;
    SalvarXmlRps(nota);
    return PrepararRpsParaLote(semDeclaracaoInicialXml(xml));
}

// Checks the number of notes, generates every RPS and hands the parts to MontarMsgEmitir. The
// count checks do not stop at the first failure, so an empty component with MinRps 1 in a batch
// mode reports both X002 and X005. Any error ends the method before a message is set.
void TDfxNFSeProviderABRASFv2::PrepararEmitir(TNFSeEmiteResponse& r)
{
    TNotasFiscais& notas = Componente().NotasFiscais();
    const int quantidade = notas.Count();
    if (quantidade == 0)
        AdicionarErroNFSe(r, QStringLiteral("X002"), QStringLiteral("Nenhum RPS adicionado ao componente."));
    if (quantidade > r.MaxRps)
        AdicionarErroNFSe(r, QStringLiteral("X003"),
            QStringLiteral("Conjunto de RPS transmitidos (máximo de %1 RPS) excedido. Quantidade atual: %2")
                .arg(r.MaxRps)
                .arg(quantidade));
    // The minimum applies only to batches; the maximum above holds in unitary mode too.
    if (quantidade < r.MinRps && r.ModoEnvio != meUnitario)
        AdicionarErroNFSe(r, QStringLiteral("X005"),
            QStringLiteral("Conjunto de RPS transmitidos (mínimo de %1 RPS). Quantidade atual: %2")
                .arg(r.MinRps)
                .arg(quantidade));
    if (!r.Erros.isEmpty())
        return;

    const TConfigMsgDados& msg = GetConfigMsgDados();
    // Every mode other than synchronous batch and unitary, meTeste included, uses the LoteRps
    // element.
    const TDocElement& raiz = r.ModoEnvio == meLoteSincrono ? msg.LoteRpsSincrono
        : r.ModoEnvio == meUnitario                         ? msg.GerarNFSe
                                                            : msg.LoteRps;
    TNFSeParamsResponse p;
    p.TagEnvio = raiz.DocElemento;
    DefinirNamespaces(raiz.xmlns, p);
    // Signing of the RPS has separate switches for unitary and batch sending.
    const bool assinarRps = r.ModoEnvio == meUnitario ? GetConfigAssinar().RpsGerarNFSe : GetConfigAssinar().Rps;
    QString lista;
    for (int i = 0; i < quantidade; ++i) {
        const QString rps = RpsParaMensagem(notas.Item(i), assinarRps, r);
        // Erros was empty before the loop, so an entry here comes from the RPS just handled. Notes
        // handled before it have already been stored and saved, although no message is built.
        if (!r.Erros.isEmpty())
            return;
        lista += rps;
    }
    // NameSpace2 ends up on LoteRps, which repeats the root's declarations there when the
    // configuration asks for it.
    if (msg.GerarNSLoteRps)
        p.NameSpace2 = p.NameSpace;
    p.IdAttr = GetIdLote(r.NumeroLote);
    const TConfigWebServices& ws = GetConfigWebServices();
    if (!ws.AtribVerLote.isEmpty())
        p.Versao = QStringLiteral(" %1=\"%2\"").arg(ws.AtribVerLote, ws.VersaoDados);
    // The RPS texts lost their line breaks before signing, so this removes only those added since
    // then.
    lista.remove(QLatin1Char('\r'));
    lista.remove(QLatin1Char('\n'));
    p.Xml = lista;
    MontarMsgEmitir(r, p);
}

// In unitary mode the RPS goes directly under the root. Otherwise it is wrapped in LoteRps with
// batch number, issuer, quantity and list, in that order. LoteRps takes Prefixo while its children
// take Prefixo2.
void TDfxNFSeProviderABRASFv2::MontarMsgEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p)
{
    if (r.ModoEnvio == meUnitario) {
        r.SetXmlEnvio(ElementoRaiz(p, p.Xml));
        return;
    }
    const QString& t = p.Prefixo2;
    const TEmitenteConfNFSe& emitente = ConfigComponente().Geral.Emitente;
    QString prestador = QStringLiteral("<%1CpfCnpj>%2</%1CpfCnpj>%3")
                            .arg(t, GetCpfCnpj(emitente.CNPJ, t), GetInscMunic(emitente.InscMun, t));
    // By default the issuer's data stand directly in LoteRps; this setting groups them in a
    // Prestador element.
    if (GetConfigMsgDados().GerarPrestadorLoteRps)
        prestador = QStringLiteral("<%1Prestador>%2</%1Prestador>").arg(t, prestador);
    // Joined, not formatted: the RPS texts may hold "%" followed by digits.
    const QString lote = QStringLiteral("<%1LoteRps%2%3%4>").arg(p.Prefixo, p.NameSpace2, p.IdAttr, p.Versao)
        + QStringLiteral("<%1NumeroLote>%2</%1NumeroLote>").arg(t, r.NumeroLote) + prestador
        + QStringLiteral("<%1QuantidadeRps>%2</%1QuantidadeRps>").arg(t).arg(Componente().NotasFiscais().Count())
        + QStringLiteral("<%1ListaRps>").arg(t) + p.Xml + QStringLiteral("</%1ListaRps></%2LoteRps>").arg(t, p.Prefixo);
    r.SetXmlEnvio(ElementoRaiz(p, lote));
}

// Reads one returned NFS-e into a summary and into the component's notes. The false returns come
// before anything is written, so a refused NFS-e leaves no partial summary. On success the number
// and RPS fields of the response are overwritten, so after several notes they hold those of the
// last one, while Resumos keeps them all.
bool TDfxNFSeProviderABRASFv2::LerNfseRetornada(
    const TDfxXmlNode* nfse, const TDfxXmlNode* compNfse, TNFSeWebserviceResponse& r, QString& codigoVerificacao)
{
    const TDfxXmlNode* inf = FilhoXml(nfse, QStringLiteral("InfNfse"));
    if (!inf)
        return false;
    const QString numero = TextoFilho(inf, QStringLiteral("Numero"));
    const QString codigo = TextoFilho(inf, QStringLiteral("CodigoVerificacao"));
    const QDateTime emissao = DataHoraFilho(inf, QStringLiteral("DataEmissao"));
    // The declaration is accepted under two names, the full one or plain Rps.
    const TDfxXmlNode* declaracao = FilhoXml(inf, QStringLiteral("DeclaracaoPrestacaoServico"));
    if (!declaracao)
        declaracao = FilhoXml(inf, QStringLiteral("Rps"));
    const TDfxXmlNode* infDeclaracao = FilhoXml(declaracao, QStringLiteral("InfDeclaracaoPrestacaoServico"));
    if (!infDeclaracao)
        return false;
    const TDfxXmlNode* identificacao
        = FilhoXml(FilhoXml(infDeclaracao, QStringLiteral("Rps")), QStringLiteral("IdentificacaoRps"));
    const QString numeroRps = TextoFilho(identificacao, QStringLiteral("Numero"));
    const QString serieRps = TextoFilho(identificacao, QStringLiteral("Serie"));

    TNFSeResumoCollectionItem& resumo = r.Resumos.New();
    resumo.NumeroNota = numero;
    resumo.Data = emissao;
    resumo.CodigoVerificacao = codigo;
    resumo.NumeroRps = numeroRps;
    resumo.SerieRps = serieRps;
    r.NumeroNota = numero;
    r.NumeroRps = numeroRps;
    r.SerieRps = serieRps;
    codigoVerificacao = codigo;

    TNotasFiscais& notas = Componente().NotasFiscais();
    // An RPS number identifies the note that was sent, before it had an NFS-e number. An empty,
    // zero or non-numeric RPS number converts to 0, and the NFS-e number is used instead: "15"
    // searches by RPS, "" by NFS-e.
    TNotaFiscal* nota = numeroRps.toLongLong() > 0 ? notas.FindByRps(numeroRps) : notas.FindByNFSe(numero);
    // The whole CompNfse element is loaded, not just the Nfse inside it. The note may be null when
    // the component holds no match, so the code goes on with the reference returned by
    // CarregarXmlNfse.
    TNotaFiscal& carregada = CarregarXmlNfse(nota, XmlDoElementoNFSe(compNfse));
    SalvarXmlNfse(carregada);
    resumo.NomeArq = carregada.NomeArq;
    return true;
}

// Reads the answer to an emission. The service's messages are collected first, so a rejection
// without ListaNfse reports them along with X202. Alerts do not prevent success; only entries in
// Erros do.
void TDfxNFSeProviderABRASFv2::TratarRetornoEmitir(TNFSeEmiteResponse& r)
{
    if (r.XmlRetorno().isEmpty()) {
        AdicionarErroNFSe(r, QStringLiteral("X201"), QStringLiteral("WebService retornou um XML vazio."));
        return;
    }
    try {
        TDfxXmlDocument documento;
        CarregarRetornoNFSe(documento, r.XmlRetorno());
        const TDfxXmlNode* raiz = documento.DocElement();
        LerMensagens(raiz, QStringLiteral("MensagemRetorno"), QStringLiteral("ListaMensagemRetorno"), r);
        r.Data = DataHoraFilho(raiz, QStringLiteral("DataRecebimento"));
        r.Protocolo = TextoFilho(raiz, QStringLiteral("Protocolo"));
        // These modes end with the receipt: date and protocol are kept, no NFS-e is looked for,
        // and success means that no error message came.
        if (r.ModoEnvio == meLoteAssincrono || r.ModoEnvio == meTeste) {
            r.SetSucesso(r.Erros.isEmpty());
            return;
        }
        const TDfxXmlNode* lista = FilhoXml(raiz, QStringLiteral("ListaNfse"));
        if (!lista) {
            AdicionarErroNFSe(r, QStringLiteral("X202"), QStringLiteral("Lista de NFSe não encontrada! (ListaNfse)"));
            return;
        }
        // The list can carry messages of its own, which are added to those read from the root.
        LerMensagens(lista, QStringLiteral("MensagemRetorno"), QStringLiteral("ListaMensagemRetorno"), r);
        const std::vector<TDfxXmlNode*> comps = lista->Children().FindAllNodes(QStringLiteral("CompNfse"));
        if (comps.empty()) {
            AdicionarErroNFSe(r, QStringLiteral("X203"), QStringLiteral("Não foi retornado nenhuma NFSe."));
            return;
        }
        // An NFS-e without its declaration ends the reading; the notes read before it stay. An answer of
        // which no NFS-e could be read is no authorisation.
        for (const TDfxXmlNode* comp : comps) {
            const TDfxXmlNode* nfse = FilhoXml(comp, QStringLiteral("Nfse"));
            const TDfxXmlNode* inf = FilhoXml(nfse, QStringLiteral("InfNfse"));
            if (!inf)
                break;
            // Replaces the receipt date read from the root, so after a synchronous emission Data
            // holds the issue date of the last NFS-e reached.
            r.Data = DataHoraFilho(inf, QStringLiteral("DataEmissao"));
            if (!LerNfseRetornada(nfse, comp, r, r.CodigoVerificacao))
                break;
        }
        if (r.Resumos.isEmpty()) {
            AdicionarErroNFSe(r, QStringLiteral("X203"), QStringLiteral("Não foi retornado nenhuma NFSe."));
            return;
        }
        r.SetSucesso(r.Erros.isEmpty());
    } catch (const std::exception& erro) {
        // A parsing or loading failure becomes an X999 error instead of leaving the method.
        // Summaries added before the failure stay in the response.
        AdicionarErroNFSe(r, QStringLiteral("X999"), TextoFalhaComunicacaoNFSe(erro));
    }
}

// Only the RPS number is mandatory here; series and type go into the message as given, even when
// empty.
void TDfxNFSeProviderABRASFv2::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r)
{
    if (r.NumeroRpsConsulta.isEmpty()) {
        AdicionarErroNFSe(r, QStringLiteral("X102"), QStringLiteral("Número do RPS não informado."));
        return;
    }
    const TDocElement& raiz = GetConfigMsgDados().ConsultarNFSeRps;
    TNFSeParamsResponse p;
    p.TagEnvio = raiz.DocElemento;
    DefinirNamespaces(raiz.xmlns, p);
    MontarMsgConsultaNFSeporRps(r, p);
}

// IdentificacaoRps and Prestador are direct children of the root and take Prefixo, while the
// fields inside them take Prefixo2.
void TDfxNFSeProviderABRASFv2::MontarMsgConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& r, const TNFSeParamsResponse& p)
{
    const QString identificacao
        = QStringLiteral(
            "<%1IdentificacaoRps><%2Numero>%3</%2Numero><%2Serie>%4</%2Serie><%2Tipo>%5</%2Tipo></%1IdentificacaoRps>")
              .arg(p.Prefixo, p.Prefixo2, r.NumeroRpsConsulta, r.SerieRpsConsulta, r.TipoRpsConsulta);
    r.SetXmlEnvio(ElementoRaiz(p, identificacao + GrupoEmitente(QStringLiteral("Prestador"), p.Prefixo, p.Prefixo2)));
}

// Reads the single NFS-e of an RPS consultation: first its cancellation or substitution, then its
// header fields, and last the note itself, which is loaded into the component and saved.
void TDfxNFSeProviderABRASFv2::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r)
{
    if (r.XmlRetorno().isEmpty()) {
        AdicionarErroNFSe(r, QStringLiteral("X201"), QStringLiteral("WebService retornou um XML vazio."));
        return;
    }
    try {
        TDfxXmlDocument documento;
        CarregarRetornoNFSe(documento, r.XmlRetorno());
        const TDfxXmlNode* raiz = documento.DocElement();
        LerMensagens(raiz, QStringLiteral("MensagemRetorno"), QStringLiteral("ListaMensagemRetorno"), r);
        r.SetSucesso(r.Erros.isEmpty());
        const TDfxXmlNode* lista = FilhoXml(raiz, QStringLiteral("ListaNfse"));
        // CompNfse may stand inside ListaNfse or directly under the root.
        const TDfxXmlNode* comp = FilhoXml(lista ? lista : raiz, QStringLiteral("CompNfse"));
        if (!comp) {
            AdicionarErroNFSe(r, QStringLiteral("X203"), QStringLiteral("Não foi retornado nenhuma NFSe."));
            return;
        }
        if (const TDfxXmlNode* cancelamento = FilhoXml(comp, QStringLiteral("NfseCancelamento"))) {
            const TDfxXmlNode* confirmacao = FilhoXml(cancelamento, QStringLiteral("Confirmacao"));
            if (!confirmacao)
                confirmacao = FilhoXml(cancelamento, QStringLiteral("ConfirmacaoCancelamento"));
            r.DataCanc = DataHoraFilho(confirmacao, QStringLiteral("DataHora"));
            // The note is described as cancelled only when the confirmation has a readable date;
            // the mere presence of NfseCancelamento is not enough.
            r.DescSituacao = r.DataCanc.isValid() ? QStringLiteral("Nota Cancelada") : QString();
        }
        r.NfseSubstituidora = TextoFilho(
            FilhoXml(FilhoXml(comp, QStringLiteral("NfseSubstituicao")), QStringLiteral("SubstituicaoNfse")),
            QStringLiteral("NfseSubstituidora"));
        // Tested after the cancellation, so a note that is both cancelled and substituted is
        // described as substituted.
        if (!r.NfseSubstituidora.isEmpty())
            r.DescSituacao = QStringLiteral("Nota Substituida");
        const TDfxXmlNode* nfse = FilhoXml(comp, QStringLiteral("Nfse"));
        if (!nfse) {
            AdicionarErroNFSe(r, QStringLiteral("X203"), QStringLiteral("Não foi retornado nenhuma NFSe."));
            return;
        }
        const TDfxXmlNode* inf = FilhoXml(nfse, QStringLiteral("InfNfse"));
        if (!inf)
            return;
        r.NumeroNota = TextoFilho(inf, QStringLiteral("Numero"));
        r.CodigoVerificacao = TextoFilho(inf, QStringLiteral("CodigoVerificacao"));
        r.Data = DataHoraFilho(inf, QStringLiteral("DataEmissao"));

        TNotasFiscais& notas = Componente().NotasFiscais();
        // The search runs by NFS-e number first and falls back to the RPS number, the reverse of
        // LerNfseRetornada, since a consulted note may already know its NFS-e number.
        TNotaFiscal* nota = notas.FindByNFSe(r.NumeroNota);
        if (!nota) {
            const TDfxXmlNode* declaracao = FilhoXml(inf, QStringLiteral("DeclaracaoPrestacaoServico"));
            if (!declaracao)
                declaracao = FilhoXml(inf, QStringLiteral("Rps"));
            const TDfxXmlNode* infDeclaracao = FilhoXml(declaracao, QStringLiteral("InfDeclaracaoPrestacaoServico"));
            const TDfxXmlNode* rps = FilhoXml(infDeclaracao, QStringLiteral("Rps"));
            const TDfxXmlNode* identificacao = FilhoXml(rps, QStringLiteral("IdentificacaoRps"));
            // A declaration without an Rps group is accepted and the note is loaded with no match.
            // If the declaration is missing, or its Rps has no identification, the method ends
            // here with the header fields filled and nothing loaded or saved.
            if (!infDeclaracao || (rps && !identificacao))
                return;
            if (rps)
                nota = notas.FindByRps(TextoFilho(identificacao, QStringLiteral("Numero")));
        }
        SalvarXmlNfse(CarregarXmlNfse(nota, XmlDoElementoNFSe(comp)));
    } catch (const std::exception& erro) {
        AdicionarErroNFSe(r, QStringLiteral("X999"), TextoFalhaComunicacaoNFSe(erro));
    }
}

// Validates the cancellation request and prepares its optional fragments. Unlike PrepararEmitir,
// it stops at the first missing field, so one error is reported at a time. InfCancelamento is
// dereferenced at once and must be set by then.
void TDfxNFSeProviderABRASFv2::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r)
{
    const TInfCancelamento& pedido = *r.InfCancelamento;
    if (pedido.NumeroNFSe.isEmpty()) {
        AdicionarErroNFSe(r, QStringLiteral("X108"), QStringLiteral("Número da NFSe não informado."));
        return;
    }
    if (pedido.CodigoCancelamento.isEmpty()) {
        AdicionarErroNFSe(r, QStringLiteral("X109"), QStringLiteral("Código de Cancelamento não informado."));
        return;
    }
    const TDocElement& raiz = GetConfigMsgDados().CancelarNFSe;
    TNFSeParamsResponse p;
    // The first call yields the declarations without the RPS namespace, and the copy in NameSpace2
    // goes onto InfPedidoCancelamento. The second call rebuilds NameSpace and both prefixes for
    // the root. The order matters, because each call overwrites NameSpace.
    DefinirNamespaces(raiz.xmlns, p, false);
    p.NameSpace2 = p.NameSpace;
    DefinirNamespaces(raiz.xmlns, p);
    const TEmitenteConfNFSe& emitente = ConfigComponente().Geral.Emitente;
    // The id is built from bare digits, so punctuation in the configured CNPJ or municipal
    // registration does not reach the attribute.
    p.IdAttr = GetIdCancelamento(
        abrasfSomenteDigitos(emitente.CNPJ), abrasfSomenteDigitos(emitente.InscMun), pedido.NumeroNFSe);
    const TConfigGeral& geral = GetConfigGeral();
    // Series, reason and verification code are required only when the configuration asks for them.
    // Otherwise their fragments stay empty and vanish from the message.
    if (geral.CancelarComSerie) {
        if (pedido.SerieNFSe.isEmpty()) {
            AdicionarErroNFSe(r, QStringLiteral("X112"), QStringLiteral("Série da NFSe não informada."));
            return;
        }
        p.Serie = QStringLiteral("<%1Serie>%2</%1Serie>").arg(p.Prefixo2, pedido.SerieNFSe.trimmed());
    }
    if (geral.CancelarComMotivo) {
        if (pedido.MotivoCancelamento.isEmpty()) {
            AdicionarErroNFSe(r, QStringLiteral("X110"), QStringLiteral("Motivo do Cancelamento não informado."));
            return;
        }
        p.Motivo = QStringLiteral("<%1MotivoCancelamento>%2</%1MotivoCancelamento>")
                       .arg(p.Prefixo, pedido.MotivoCancelamento.trimmed());
    }
    if (geral.CancelarComCodigoVerificacao) {
        if (pedido.CodigoVerificacao.isEmpty()) {
            AdicionarErroNFSe(
                r, QStringLiteral("X117"), QStringLiteral("Código de Verificação/Validação não informado."));
            return;
        }
        p.CodigoVerificacao = QStringLiteral("<%1CodigoVerificacao>%2</%1CodigoVerificacao>")
                                  .arg(p.Prefixo, pedido.CodigoVerificacao.trimmed());
    }
    p.TagEnvio = QStringLiteral("CancelarNfseEnvio");
    MontarMsgCancelarNFSe(r, p);
}

// Builds the cancellation from the inside out: identification of the note, then the request, then
// Pedido and the root. The municipality code is a parameter, so the caller decides which one is
// sent. Each level is filled by a single arg call, so text inserted at one level is not scanned
// again for placeholders.
QString TDfxNFSeProviderABRASFv2::MensagemCancelamento(
    const TNFSeCancelaNFSeResponse& r, const TNFSeParamsResponse& p, const QString& codigoMunicipio) const
{
    const QString& t = p.Prefixo2;
    const TEmitenteConfNFSe& emitente = ConfigComponente().Geral.Emitente;
    const TInfCancelamento& pedido = *r.InfCancelamento;
    const QString identificacao
        = QStringLiteral("<%1IdentificacaoNfse><%1Numero>%2</%1Numero>%3<%1CpfCnpj>%4</%1CpfCnpj>"
                         "%5<%1CodigoMunicipio>%6</%1CodigoMunicipio>%7</%1IdentificacaoNfse>")
              .arg(t, pedido.NumeroNFSe, p.Serie, GetCpfCnpj(emitente.CNPJ, t), GetInscMunic(emitente.InscMun, t),
                  codigoMunicipio, p.CodigoVerificacao);
    // The id and the namespace follow the tag name with nothing between them, so each must bring
    // its own leading space.
    const QString infPedido
        = QStringLiteral("<%1InfPedidoCancelamento%2%3>%4<%1CodigoCancelamento>%5</%1CodigoCancelamento>%6"
                         "</%1InfPedidoCancelamento>")
              .arg(t, p.IdAttr, p.NameSpace2, identificacao, pedido.CodigoCancelamento, p.Motivo);
    return ElementoRaiz(p, QStringLiteral("<%1Pedido>%2</%1Pedido>").arg(t, infPedido));
}

void TDfxNFSeProviderABRASFv2::MontarMsgCancelarNFSe(TNFSeCancelaNFSeResponse& r, const TNFSeParamsResponse& p)
{
    r.SetXmlEnvio(MensagemCancelamento(r, p, GetConfigGeral().CodigoMunicipio));
}

// Reads the answer to a cancellation, accepting alternative names for several elements. Missing
// outer elements give X209 or X210; a missing confirmation date gives X211, but only when the
// service reported no error of its own, so its explanation is not buried.
void TDfxNFSeProviderABRASFv2::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r)
{
    if (r.XmlRetorno().isEmpty()) {
        AdicionarErroNFSe(r, QStringLiteral("X201"), QStringLiteral("WebService retornou um XML vazio."));
        return;
    }
    try {
        TDfxXmlDocument documento;
        CarregarRetornoNFSe(documento, r.XmlRetorno());
        const TDfxXmlNode* raiz = documento.DocElement();
        LerMensagens(raiz, QStringLiteral("MensagemRetorno"), QStringLiteral("ListaMensagemRetorno"), r);
        r.SetSucesso(r.Erros.isEmpty());
        const TDfxXmlNode* retorno = FilhoXml(raiz, QStringLiteral("RetCancelamento"));
        if (!retorno)
            retorno = FilhoXml(raiz, QStringLiteral("RetornoCancelamento"));
        if (!retorno) {
            AdicionarErroNFSe(r, QStringLiteral("X209"), QStringLiteral("Retorno do Cancelamento não encontrado."));
            return;
        }
        const TDfxXmlNode* nfseCancelamento = FilhoXml(retorno, QStringLiteral("NfseCancelamento"));
        if (!nfseCancelamento) {
            AdicionarErroNFSe(r, QStringLiteral("X210"), QStringLiteral("Nfse do Cancelamento não encontrada."));
            return;
        }
        const TDfxXmlNode* confirmacao = FilhoXml(nfseCancelamento, QStringLiteral("Confirmacao"));
        if (!confirmacao)
            confirmacao = FilhoXml(nfseCancelamento, QStringLiteral("ConfirmacaoCancelamento"));
        // As a last resort the date and the request are looked for directly under
        // NfseCancelamento.
        if (!confirmacao)
            confirmacao = nfseCancelamento;
        TRetCancelamento& ret = *r.RetCancelamento;
        ret.DataHora = DataHoraFilho(confirmacao, QStringLiteral("DataHora"));
        // Success and situation both depend on a valid DataHora; without one they are blanked, so
        // no earlier value remains.
        const bool confirmado = ret.DataHora.isValid();
        ret.Sucesso = confirmado ? QStringLiteral("Sim") : QString();
        ret.Situacao = confirmado ? QStringLiteral("Cancelado") : QString();

        const TDfxXmlNode* pedido = FilhoXml(confirmacao, QStringLiteral("Pedido"));
        if (!pedido)
            pedido = FilhoXml(confirmacao, QStringLiteral("PedidoCancelamento"));
        // The request data may also stand directly under the confirmation, without a Pedido
        // element.
        const TDfxXmlNode* inf = FilhoXml(pedido ? pedido : confirmacao, QStringLiteral("InfPedidoCancelamento"));
        if (inf) {
            TPedidoCancelamento& lido = ret.Pedido;
            const TDfxXmlAttribute* id = inf->Attributes().FindAttribute(IdentificadorAssinatura());
            lido.InfID.ID = id ? id->Content().trimmed() : QString();
            lido.CodigoCancelamento = TextoFilho(inf, QStringLiteral("CodigoCancelamento"));
            const TDfxXmlNode* identificacao = FilhoXml(inf, QStringLiteral("IdentificacaoNfse"));
            lido.IdentificacaoNfse.Numero = TextoFilho(identificacao, QStringLiteral("Numero"));
            const TDfxXmlNode* cpfCnpj = FilhoXml(identificacao, QStringLiteral("CpfCnpj"));
            // The tax number may come wrapped in CpfCnpj or as a bare Cnpj. Inside the wrapper
            // Cnpj is tried first, and Cpf only when that gives nothing.
            lido.IdentificacaoNfse.CpfCnpj = cpfCnpj ? TextoFilho(cpfCnpj, QStringLiteral("Cnpj"))
                                                     : TextoFilho(identificacao, QStringLiteral("Cnpj"));
            if (cpfCnpj && lido.IdentificacaoNfse.CpfCnpj.isEmpty())
                lido.IdentificacaoNfse.CpfCnpj = TextoFilho(cpfCnpj, QStringLiteral("Cpf"));
            lido.IdentificacaoNfse.InscricaoMunicipal = TextoFilho(identificacao, QStringLiteral("InscricaoMunicipal"));
            lido.IdentificacaoNfse.CodigoMunicipio = TextoFilho(identificacao, QStringLiteral("CodigoMunicipio"));
        }
        // Only the service's confirmation time makes a cancellation: an answer without it is no proof
        // that the note was cancelled.
        if (!confirmado && r.Erros.isEmpty())
            AdicionarErroNFSe(
                r, QStringLiteral("X211"), QStringLiteral("Confirmação do Cancelamento não encontrada (DataHora)."));
    } catch (const std::exception& erro) {
        AdicionarErroNFSe(r, QStringLiteral("X999"), TextoFalhaComunicacaoNFSe(erro));
    }
}

// This and the methods after it refuse their operation by throwing, so a caller gets an exception
// and not an entry in Erros.
void TDfxNFSeProviderABRASFv2::PrepararConsultaSituacao(TNFSeConsultaSituacaoResponse&)
{
    NaoOferecido();
}

void TDfxNFSeProviderABRASFv2::TratarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse&)
{
    NaoOferecido();
}

void TDfxNFSeProviderABRASFv2::PrepararConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse&)
{
    NaoOferecido();
}

void TDfxNFSeProviderABRASFv2::PrepararGerarToken(TNFSeGerarTokenResponse&)
{
    NaoOferecido();
}

void TDfxNFSeProviderABRASFv2::PrepararEnviarEvento(TNFSeEnviarEventoResponse&)
{
    NaoOferecido();
}

void TDfxNFSeProviderABRASFv2::PrepararConsultarEvento(TNFSeConsultarEventoResponse&)
{
    NaoOferecido();
}

void TDfxNFSeProviderABRASFv2::PrepararConsultarDFe(TNFSeConsultarDFeResponse&)
{
    NaoOferecido();
}

void TDfxNFSeProviderABRASFv2::PrepararConsultarParam(TNFSeConsultarParamResponse&)
{
    NaoOferecido();
}

void TDfxNFSeProviderABRASFv2::PrepararConsultarSeqRps(TNFSeConsultarSeqRpsResponse&)
{
    NaoOferecido();
}

} // namespace pellurix::dfe::nfse
