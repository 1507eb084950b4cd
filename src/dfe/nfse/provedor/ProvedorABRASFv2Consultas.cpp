/*
 * Builds the requests and reads the answers of the batch query, the NFS-e queries by range,
 * services rendered and services taken, and the substitution of a note. A Preparar step fills a
 * local parameter set with the root tag, the namespaces and the inner XML, then hands it to a
 * virtual MontarMsg step that stores the finished message in the answer object. The TratarRetorno
 * steps parse the returned XML into that same object and the component's notes. Failures are
 * recorded there as coded errors. One function classifies the query kind, so preparing, signing
 * and reading take the same branch.
 */
#include "dfe/core/xml/XmlDocument.h"
#include "dfe/nfse/modelo/NFSe.h"
#include "dfe/nfse/provedor/ProvedorABRASFv2.h"
#include "dfe/nfse/provedor/RetornoXmlNFSe.h"
#include "dfe/nfse/webservice/RespostasNFSe.h"

#include <QRegularExpression>

// The ABRASF version 2 provider: the batch consultation, the NFS-e queries and the substitution.
namespace pellurix::dfe::nfse {

namespace {

// Works on a copy, because remove changes the string in place: "12.345-6" gives "123456", and a
// text without digits gives an empty string.
QString consultaDigitos(const QString& texto)
{
    static const QRegularExpression naoDigitos(QStringLiteral("\\D"));
    return QString(texto).remove(naoDigitos);
}

// Records the refusal in the answer instead of throwing, so the caller finds it in the error list.
void consultaErroNaoOferecido(TNFSeWebserviceResponse& r)
{
    AdicionarErroNFSe(r, QStringLiteral("X001"), QStringLiteral("Serviço não implementado pelo Provedor."));
}

enum class TipoDeConsulta { Faixa, ServicoPrestado, ServicoTomado, NaoOferecida };

// Number, range and period share the range message. A kind not named here falls to NaoOferecida,
// so a new query kind is refused until it gets a case.
TipoDeConsulta tipoDeConsulta(TtpConsulta tipo)
{
    switch (tipo) {
    case tcPorNumero:
    case tcPorFaixa:
    case tcPorPeriodo:
        return TipoDeConsulta::Faixa;
    case tcServicoPrestado:
        return TipoDeConsulta::ServicoPrestado;
    case tcServicoTomado:
        return TipoDeConsulta::ServicoTomado;
    default:
        return TipoDeConsulta::NaoOferecida;
    }
}

} // namespace

void TDfxNFSeProviderABRASFv2::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r)
{
    // Without a protocol the method returns before the message is built, leaving only X101 in the
    // answer.
    if (r.Protocolo.isEmpty()) {
        AdicionarErroNFSe(r, QStringLiteral("X101"), QStringLiteral("Número do Protocolo não informado."));
        return;
    }
    const TDocElement& raiz = GetConfigMsgDados().ConsultarLote;
    TNFSeParamsResponse p;
    p.TagEnvio = raiz.DocElemento;
    DefinirNamespaces(raiz.xmlns, p);
    // Virtual call: an heir can change the message body and keep the protocol check and the
    // namespace setup.
    MontarMsgConsultaLoteRps(r, p);
}

void TDfxNFSeProviderABRASFv2::MontarMsgConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r, const TNFSeParamsResponse& p)
{
    // Both values go in through a single arg call, so a percent sequence inside the protocol is
    // not taken for a placeholder.
    QString conteudo = GrupoEmitente(QStringLiteral("Prestador"), p.Prefixo, p.Prefixo2)
        + QStringLiteral("<%1Protocolo>%2</%1Protocolo>").arg(p.Prefixo, r.Protocolo);
    if (GetConfigMsgDados().ConsultarLoteComNumero)
        conteudo += QStringLiteral("<%1NumeroLote>%2</%1NumeroLote>").arg(p.Prefixo, r.NumeroLote);
    r.SetXmlEnvio(ElementoRaiz(p, conteudo));
}

void TDfxNFSeProviderABRASFv2::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r)
{
    LerListaNfse(r, r.CodigoVerificacao, true, false);
}

void TDfxNFSeProviderABRASFv2::LerListaNfse(
    TNFSeWebserviceResponse& r, QString& codigoVerificacao, bool loteRps, bool listaOpcional)
{
    // The queries answer with the notes they found, never beside notes of an earlier query.
    if (!loteRps)
        Componente().NotasFiscais().Clear();
    // The notes were already cleared above for the non-batch queries, so an empty answer leaves
    // the component without notes as well as with X201.
    if (r.XmlRetorno().isEmpty()) {
        AdicionarErroNFSe(r, QStringLiteral("X201"), QStringLiteral("WebService retornou um XML vazio."));
        return;
    }
    try {
        TDfxXmlDocument documento;
        CarregarRetornoNFSe(documento, r.XmlRetorno());
        const TDfxXmlNode* raiz = documento.DocElement();
        const QString mensagem = QStringLiteral("MensagemRetorno");
        const QString listaMensagens = QStringLiteral("ListaMensagemRetorno");
        // Messages can stand directly under the root or inside the list. The root is read first,
        // so its messages are kept even when the list is missing and reading stops at X202.
        LerMensagens(raiz, mensagem, listaMensagens, r);
        if (loteRps) {
            // The batch status is looked for under two element names; the second is tried only
            // when the first gives no text.
            r.Situacao = TextoFilho(raiz, QStringLiteral("Situacao"));
            if (r.Situacao.isEmpty())
                r.Situacao = TextoFilho(raiz, QStringLiteral("SituacaoLoteRps"));
        }
        const TDfxXmlNode* lista = FilhoXml(raiz, QStringLiteral("ListaNfse"));
        // A missing list is an error only where it is mandatory. When it is optional, the CompNfse
        // elements are looked for under the root instead.
        if (!lista && !listaOpcional) {
            AdicionarErroNFSe(r, QStringLiteral("X202"), QStringLiteral("Lista de NFSe não encontrada! (ListaNfse)"));
            return;
        }
        if (lista)
            LerMensagens(lista, mensagem, listaMensagens, r);
        // Must follow both message readings, since success here means that no error has been
        // collected so far; alerts do not count against it.
        r.SetSucesso(r.Erros.isEmpty());
        const std::vector<TDfxXmlNode*> comps
            = (lista ? lista : raiz)->Children().FindAllNodes(QStringLiteral("CompNfse"));
        if (comps.empty()) {
            AdicionarErroNFSe(r, QStringLiteral("X203"), QStringLiteral("Não foi retornado nenhuma NFSe."));
            return;
        }
        // The first entry that cannot be read ends the loop. Notes read before it stay in the
        // answer, and the entries after it are not looked at.
        for (const TDfxXmlNode* comp : comps) {
            const TDfxXmlNode* nfse = FilhoXml(comp, QStringLiteral("Nfse"));
            // For the non-batch queries a CompNfse without Nfse ends the reading without an error;
            // for the batch the same case falls through to X203 below.
            if (!nfse && !loteRps)
                return;
            if (!nfse || !LerNfseRetornada(nfse, comp, r, codigoVerificacao)) {
                AdicionarErroNFSe(r, QStringLiteral("X203"), QStringLiteral("Não foi retornado nenhuma NFSe."));
                return;
            }
            // A note read successfully replaces the status taken from the root, so a batch with at
            // least one such note ends with "4".
            if (loteRps)
                r.Situacao = QStringLiteral("4");
        }
    } catch (const std::exception& erro) {
        // Covers the loading of the XML and the reading of the notes alike. What was stored before
        // the exception stays in the answer.
        AdicionarErroNFSe(
            r, QStringLiteral("X999"), TextoFalhaComunicacaoNFSe(erro));
    }
}

void TDfxNFSeProviderABRASFv2::PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r)
{
    switch (tipoDeConsulta(r.InfConsultaNFSe.TipoConsulta)) {
    case TipoDeConsulta::Faixa:
        PrepararConsultaNFSePorFaixa(r);
        break;
    case TipoDeConsulta::ServicoPrestado:
        PrepararConsultaNFSeServicoPrestado(r);
        break;
    case TipoDeConsulta::ServicoTomado:
        PrepararConsultaNFSeServicoTomado(r);
        break;
    case TipoDeConsulta::NaoOferecida:
        // The offered kinds set Metodo in their own Preparar methods; a refused one gets it here,
        // with the query by key told apart from the rest.
        r.Metodo = r.InfConsultaNFSe.TipoConsulta == tcPorChave ? tmConsultarNFSePorChave : tmConsultarNFSe;
        consultaErroNaoOferecido(r);
        break;
    }
}

// The signing flag and the root element must belong to the same operation as the message built in
// PrepararConsultaNFSe, hence the same classification.
void TDfxNFSeProviderABRASFv2::AssinarConsultaNFSe(TNFSeConsultaNFSeResponse& r)
{
    const TConfigMsgDados& msg = GetConfigMsgDados();
    const TConfigAssinar& assinar = GetConfigAssinar();
    switch (tipoDeConsulta(r.InfConsultaNFSe.TipoConsulta)) {
    case TipoDeConsulta::Faixa:
        AssinarMensagem(r, assinar.ConsultarNFSePorFaixa, msg.ConsultarNFSePorFaixa.DocElemento, {});
        break;
    case TipoDeConsulta::ServicoPrestado:
        AssinarMensagem(r, assinar.ConsultarNFSeServicoPrestado, msg.ConsultarNFSeServicoPrestado.DocElemento, {});
        break;
    case TipoDeConsulta::ServicoTomado:
        AssinarMensagem(r, assinar.ConsultarNFSeServicoTomado, msg.ConsultarNFSeServicoTomado.DocElemento, {});
        break;
    case TipoDeConsulta::NaoOferecida:
        consultaErroNaoOferecido(r);
        break;
    }
}

void TDfxNFSeProviderABRASFv2::TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& r)
{
    switch (tipoDeConsulta(r.InfConsultaNFSe.TipoConsulta)) {
    case TipoDeConsulta::Faixa:
    case TipoDeConsulta::ServicoPrestado:
        LerRetornoConsultaNFSe(r, false);
        break;
    case TipoDeConsulta::ServicoTomado:
        // Only the query of services taken accepts an answer without ListaNfse; the other two
        // report X202.
        LerRetornoConsultaNFSe(r, true);
        break;
    case TipoDeConsulta::NaoOferecida:
        consultaErroNaoOferecido(r);
        break;
    }
}

void TDfxNFSeProviderABRASFv2::LerRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& r, bool listaOpcional)
{
    LerListaNfse(r, r.CodigoVerificacao, false, listaOpcional);
}

void TDfxNFSeProviderABRASFv2::PrepararConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r)
{
    const TDocElement& raiz = GetConfigMsgDados().ConsultarNFSePorFaixa;
    TNFSeParamsResponse p;
    p.TagEnvio = raiz.DocElemento;
    DefinirNamespaces(raiz.xmlns, p);
    r.Metodo = tmConsultarNFSePorFaixa;
    // Both ends are reduced to digits before they are compared, so "1.0" and "10" count as the
    // same number.
    const QString inicial = consultaDigitos(r.InfConsultaNFSe.NumeroInicial);
    const QString final = consultaDigitos(r.InfConsultaNFSe.NumeroFinal);
    QString faixa = QStringLiteral("<%1NumeroNfseInicial>%2</%1NumeroNfseInicial>").arg(p.Prefixo2, inicial);
    // A range of one note needs no upper end: 10 to 10 sends only NumeroNfseInicial, while 10 to
    // 20 sends both. FaixaComNumeroFinal forces the second element even when the numbers are
    // equal.
    if (final != inicial || GetConfigGeral().FaixaComNumeroFinal)
        faixa += QStringLiteral("<%1NumeroNfseFinal>%2</%1NumeroNfseFinal>").arg(p.Prefixo2, final);
    // The outer group takes the message prefix and its inner elements the second one.
    // MensagemConsultaNFSe later inserts p.Xml unchanged, so the prefixes must be complete here.
    p.Xml = QStringLiteral("<%1Faixa>%2</%1Faixa>").arg(p.Prefixo, faixa);
    MontarMsgConsultaNFSePorFaixa(r, p);
}

namespace {

// The optional groups of the services queries, each only when its data is set.
QString gruposServico(const TDfxNFSeProviderABRASFv2& provedor, const TInfConsultaNFSe& c, const QString& p,
    const QString& t, bool comPrestador)
{
    // Builds one person's group. Without a document the whole group is dropped, even if a
    // registration is set. With an empty p and "tc:" as t, "Tomador" gives a Tomador element
    // holding tc:CpfCnpj followed by whatever GetInscMunic returns.
    const auto pessoa = [&](const char* elemento, const QString& documento, const QString& inscricao) {
        if (documento.isEmpty())
            return QString();
        return QStringLiteral("<%1%2><%3CpfCnpj>%4</%3CpfCnpj>%5</%1%2>")
            .arg(p, QLatin1String(elemento), t, provedor.GetCpfCnpj(documento, t), provedor.GetInscMunic(inscricao, t));
    };
    QString grupos;
    // The services queries filter by a single number, the initial one; NumeroFinal is not used
    // here.
    if (!c.NumeroInicial.isEmpty())
        grupos += QStringLiteral("<%1NumeroNfse>%2</%1NumeroNfse>").arg(p, consultaDigitos(c.NumeroInicial));
    // The period needs both dates; with only one valid the group is left out. Dates are written
    // year first, with month and day in two digits.
    if (c.DataInicial.isValid() && c.DataFinal.isValid())
        grupos += QStringLiteral("<%1PeriodoEmissao><%2DataInicial>%3</%2DataInicial><%2DataFinal>%4</%2DataFinal>"
                                 "</%1PeriodoEmissao>")
                      .arg(p, t, c.DataInicial.toString(QStringLiteral("yyyy-MM-dd")),
                          c.DataFinal.toString(QStringLiteral("yyyy-MM-dd")));
    // Set only for services taken. In the query of services rendered the issuer itself is written
    // as Prestador, and a second such element would result.
    if (comPrestador)
        grupos += pessoa("Prestador", c.CpfCnpjPrestador, c.InscMunPrestador);
    grupos += pessoa("Tomador", c.CpfCnpjTomador, c.InscMunTomador);
    grupos += pessoa("Intermediario", c.CpfCnpjIntermediario, c.InscMunIntermediario);
    return grupos;
}

} // namespace

void TDfxNFSeProviderABRASFv2::PrepararConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& r)
{
    const TDocElement& raiz = GetConfigMsgDados().ConsultarNFSeServicoPrestado;
    TNFSeParamsResponse p;
    p.TagEnvio = raiz.DocElemento;
    DefinirNamespaces(raiz.xmlns, p);
    r.Metodo = tmConsultarNFSeServicoPrestado;
    // The false leaves Prestador out of the filters, since MontarMsgConsultaNFSeServicoPrestado
    // writes the issuer under that name.
    p.Xml = gruposServico(*this, r.InfConsultaNFSe, p.Prefixo, p.Prefixo2, false);
    MontarMsgConsultaNFSeServicoPrestado(r, p);
}

void TDfxNFSeProviderABRASFv2::PrepararConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& r)
{
    const TDocElement& raiz = GetConfigMsgDados().ConsultarNFSeServicoTomado;
    TNFSeParamsResponse p;
    p.TagEnvio = raiz.DocElemento;
    DefinirNamespaces(raiz.xmlns, p);
    r.Metodo = tmConsultarNFSeServicoTomado;
    p.Xml = gruposServico(*this, r.InfConsultaNFSe, p.Prefixo, p.Prefixo2, true);
    MontarMsgConsultaNFSeServicoTomado(r, p);
}

// Fixes the order shared by the three queries: the issuer, the filters already in p.Xml, then the
// page. The caller must have filled p.Xml and the prefixes beforehand.
QString TDfxNFSeProviderABRASFv2::MensagemConsultaNFSe(const TNFSeConsultaNFSeResponse& r, const TNFSeParamsResponse& p,
    const QString& elementoEmitente) const
{
    return ElementoRaiz(p,
        GrupoEmitente(elementoEmitente, p.Prefixo, p.Prefixo2) + p.Xml
            + QStringLiteral("<%1Pagina>%2</%1Pagina>").arg(p.Prefixo).arg(r.InfConsultaNFSe.Pagina));
}

void TDfxNFSeProviderABRASFv2::MontarMsgConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r, const TNFSeParamsResponse& p)
{
    r.SetXmlEnvio(MensagemConsultaNFSe(r, p, QStringLiteral("Prestador")));
}

void TDfxNFSeProviderABRASFv2::MontarMsgConsultaNFSeServicoPrestado(
    TNFSeConsultaNFSeResponse& r, const TNFSeParamsResponse& p)
{
    r.SetXmlEnvio(MensagemConsultaNFSe(r, p, QStringLiteral("Prestador")));
}

void TDfxNFSeProviderABRASFv2::MontarMsgConsultaNFSeServicoTomado(
    TNFSeConsultaNFSeResponse& r, const TNFSeParamsResponse& p)
{
    // The issuer asks here as the one who took the service, so it goes in as Consulente and leaves
    // Prestador free for the optional filter.
    r.SetXmlEnvio(MensagemConsultaNFSe(r, p, QStringLiteral("Consulente")));
}

void TDfxNFSeProviderABRASFv2::PrepararSubstituiNFSe(TNFSeSubstituiNFSeResponse& r)
{
    // The checks run in order, and the later ones only while the error list is empty, so a missing
    // cancellation request hides the count errors. Exactly one note must be loaded: none gives
    // X002 and two give X003.
    if (r.PedidoCancelamento.isEmpty())
        AdicionarErroNFSe(r, QStringLiteral("X107"), QStringLiteral("Pedido de Cancelamento não informado."));
    TNotasFiscais& notas = Componente().NotasFiscais();
    if (r.Erros.isEmpty() && notas.Count() == 0)
        AdicionarErroNFSe(r, QStringLiteral("X002"), QStringLiteral("Nenhum RPS adicionado ao componente."));
    if (r.Erros.isEmpty() && notas.Count() > 1)
        AdicionarErroNFSe(r, QStringLiteral("X003"),
            QStringLiteral("Conjunto de RPS transmitidos (máximo de 1 RPS) excedido. Quantidade atual: %1")
                .arg(notas.Count()));
    if (!r.Erros.isEmpty())
        return;
    const TDocElement& raiz = GetConfigMsgDados().SubstituirNFSe;
    TNFSeParamsResponse p;
    p.TagEnvio = raiz.DocElemento;
    DefinirNamespaces(raiz.xmlns, p);
    TNotaFiscal& nota = notas.Item(0);
    p.Xml = RpsParaMensagem(nota, GetConfigAssinar().RpsSubstituirNFSe, r);
    // A failed signing returns an empty RPS with X801 in the answer, so the errors are tested
    // again before the message is built.
    if (!r.Erros.isEmpty())
        return;
    const QString& identificador = GetConfigGeral().Identificador;
    // With "Id" as the identifier and RPS number 12 the attribute is Id="Sub_12". The leading
    // space separates it from the element name, as it is inserted directly behind it.
    if (!identificador.isEmpty())
        p.IdAttr
            = QStringLiteral(" %1=\"Sub_%2\"").arg(identificador, consultaDigitos(nota.NFSe().IdentificacaoRps.Numero));
    MontarMsgSubstituirNFSe(r, p);
}

void TDfxNFSeProviderABRASFv2::MontarMsgSubstituirNFSe(TNFSeSubstituiNFSeResponse& r, const TNFSeParamsResponse& p)
{
    // The cancellation request comes before the new RPS. All parts are passed in one arg call, so
    // text such as "%2" inside either XML is left as it is.
    r.SetXmlEnvio(ElementoRaiz(p,
        QStringLiteral("<%1SubstituicaoNfse%2>%3%4</%1SubstituicaoNfse>")
            .arg(p.Prefixo, p.IdAttr, r.PedidoCancelamento, p.Xml)));
}

// Returns the note's number and saves its XML, for the replaced and the replacing note alike. A
// missing CompNfse gives X203 and an empty result; a missing number gives an empty result with no
// error, and nothing is saved.
QString TDfxNFSeProviderABRASFv2::LerGrupoSubstituicao(const TDfxXmlNode* grupo, TNFSeSubstituiNFSeResponse& r)
{
    const TDfxXmlNode* comp = FilhoXml(grupo, QStringLiteral("CompNfse"));
    if (!comp) {
        AdicionarErroNFSe(r, QStringLiteral("X203"), QStringLiteral("Não foi retornado nenhuma NFSe."));
        return {};
    }
    // The lookups are chained with no check in between, so this relies on FilhoXml and TextoFilho
    // accepting a null node.
    const QString numero = TextoFilho(
        FilhoXml(FilhoXml(comp, QStringLiteral("Nfse")), QStringLiteral("InfNfse")), QStringLiteral("Numero"));
    if (!numero.isEmpty())
        SalvarXmlNfse(CarregarXmlNfse(Componente().NotasFiscais().FindByNFSe(numero), XmlDoElementoNFSe(comp)));
    return numero;
}

// Reads the replaced note first, then the replacing one. The component's notes are not cleared
// here, unlike in the NFS-e queries, and LerGrupoSubstituicao searches them by number.
void TDfxNFSeProviderABRASFv2::TratarRetornoSubstituiNFSe(TNFSeSubstituiNFSeResponse& r)
{
    if (r.XmlRetorno().isEmpty()) {
        AdicionarErroNFSe(r, QStringLiteral("X201"), QStringLiteral("WebService retornou um XML vazio."));
        return;
    }
    try {
        TDfxXmlDocument documento;
        CarregarRetornoNFSe(documento, r.XmlRetorno());
        const TDfxXmlNode* raiz = documento.DocElement();
        const QString mensagem = QStringLiteral("MensagemRetorno");
        const QString listaMensagens = QStringLiteral("ListaMensagemRetorno");
        LerMensagens(raiz, mensagem, listaMensagens, r);
        const TDfxXmlNode* retorno = FilhoXml(raiz, QStringLiteral("RetSubstituicao"));
        if (!retorno) {
            AdicionarErroNFSe(r, QStringLiteral("X205"), QStringLiteral("Retorno da Substituição não encontrado."));
            return;
        }
        LerMensagens(retorno, mensagem, listaMensagens, r);
        // Decided after the messages of the root and of RetSubstituicao are both in, and before
        // the two notes are looked for.
        r.SetSucesso(r.Erros.isEmpty());
        const TDfxXmlNode* substituida = FilhoXml(retorno, QStringLiteral("NfseSubstituida"));
        if (!substituida) {
            AdicionarErroNFSe(r, QStringLiteral("X206"), QStringLiteral("Nfse Substituida não encontrada."));
            return;
        }
        // If this group has no CompNfse, X203 is recorded and the reading still goes on to the
        // replacing note.
        r.NumeroNfseSubstituida = LerGrupoSubstituicao(substituida, r);
        const TDfxXmlNode* inf
            = FilhoXml(FilhoXml(FilhoXml(substituida, QStringLiteral("CompNfse")), QStringLiteral("Nfse")),
                QStringLiteral("InfNfse"));
        // The verification code and the date in the answer are those of the replaced note; for the
        // replacing note only the number is stored in the answer.
        r.CodigoVerificacao = TextoFilho(inf, QStringLiteral("CodigoVerificacao"));
        r.Data = DataHoraFilho(inf, QStringLiteral("DataEmissao"));
        const TDfxXmlNode* substituidora = FilhoXml(retorno, QStringLiteral("NfseSubstituidora"));
        if (!substituidora) {
            AdicionarErroNFSe(r, QStringLiteral("X207"), QStringLiteral("Nfse Substituidora não encontrada."));
            return;
        }
        r.NumeroNfseSubstituidora = LerGrupoSubstituicao(substituidora, r);
    } catch (const std::exception& erro) {
        // An exception midway keeps the fields already filled, such as the replaced note's number,
        // and adds X999 to the errors.
        AdicionarErroNFSe(
            r, QStringLiteral("X999"), TextoFalhaComunicacaoNFSe(erro));
    }
}

} // namespace pellurix::dfe::nfse
