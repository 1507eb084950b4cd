/*
 * Walks the element tree of an ABRASF version 2 document and fills the note in NFSe. LerXml
 * prepares the text and then takes one of two paths: an NFS-e goes through LerXmlNfse and
 * lerInfNfse, which in turn read the declaration nested in it, while an RPS goes straight to
 * lerDeclaracao. The same fields can thus be met more than once, and the order of the calls
 * together with the tests for zero, empty or stNenhum settles which source wins. Derived amounts
 * are computed after a service has been read.
 */
#include "dfe/nfse/leitura/NFSeR_ABRASFv2.h"

#include "dfe/core/xml/XmlBase.h"
#include "dfe/core/xml/XmlDocument.h"
#include "dfe/nfse/configuracao/ConfigProvedor.h"
#include "dfe/nfse/conversao/CodigosAbrasf.h"
#include "dfe/nfse/conversao/Conversao.h"
#include "dfe/nfse/modelo/NFSe.h"
#include "dfe/nfse/provedor/ProvedorNFSe.h"
#include "shared/texto/Texto.h"

namespace pellurix::dfe::nfse {

namespace {

// A null parent gives a null child, so lookups can be chained through optional groups without a
// test at each level.
const TDfxXmlNode* filho(const TDfxXmlNode* no, const char* nome)
{
    return no ? no->Children().FindNode(QString::fromUtf8(nome)) : nullptr;
}

// The first of the children named that exists.
const TDfxXmlNode* filhoOu(const TDfxXmlNode* no, const char* nome, const char* alternativo)
{
    const TDfxXmlNode* achado = filho(no, nome);
    return achado ? achado : filho(no, alternativo);
}

QString texto(const TDfxXmlNode* no, const char* nome)
{
    return ObterConteudoTag(filho(no, nome), TDfxTipoCampo::txTexto).toString();
}

Decimal decimal(const TDfxXmlNode* no, const char* nome)
{
    return ObterConteudoTag(filho(no, nome), TDfxTipoCampo::txDec4).value<Decimal>();
}

int inteiro(const TDfxXmlNode* no, const char* nome)
{
    return ObterConteudoTag(filho(no, nome), TDfxTipoCampo::txInteiro).toInt();
}

QDateTime dataHora(const TDfxXmlNode* no, const char* nome)
{
    return ObterConteudoTag(filho(no, nome), TDfxTipoCampo::txDataHora).toDateTime();
}

// The first nonzero source wins: an amount taken from ValoresNfse is not replaced by the one in
// the service's Valores.
void seZero(Decimal& campo, const TDfxXmlNode* no, const char* nome)
{
    if (campo.isZero())
        campo = decimal(no, nome);
}

// A code read only when its element is there: a missing element leaves the field as it was.
template <typename E, typename Conversao> void codigo(E& campo, const TDfxXmlNode* no, const char* nome, Conversao conv)
{
    if (!filho(no, nome))
        return;
    bool ok = false;
    campo = conv(ok, texto(no, nome));
}

// A name escaped twice in the text still holds "&amp;" after parsing, and this turns "A &amp; B"
// into "A & B".
QString semEscapeDeE(const QString& s)
{
    return QString(s).replace(QLatin1String("&amp;"), QLatin1String("&"));
}

// The taker's and the intermediary's number: "Cpf" inside "CpfCnpj", else "Cnpj".
QString cpfCnpj(const TDfxXmlNode* no)
{
    const TDfxXmlNode* grupo = filho(no, "CpfCnpj");
    const QString cpf = texto(grupo, "Cpf");
    return cpf.isEmpty() ? texto(grupo, "Cnpj") : cpf;
}

// The provider's: a "Cnpj" of its own, else the group's.
QString cpfCnpjPrestador(const TDfxXmlNode* no)
{
    const QString cnpj = texto(no, "Cnpj");
    return cnpj.isEmpty() ? cpfCnpj(no) : cnpj;
}

// 30 December 1899 is day zero of OLE dates, so a date equal to it or earlier counts as not
// filled.
bool dataPreenchida(const QDateTime& data)
{
    return data.isValid() && data.date() > QDate(1899, 12, 30);
}

} // namespace

bool TNFSeR_ABRASFv2::LerXml()
{
    // This has to come first: it sets tpXML, on which the choice below depends, and builds the
    // document.
    PrepararLeitura();
    const TDfxXmlNode* raiz = Document->DocElement();
    if (tpXML == 1) {
        LerXmlNfse(raiz);
    } else {
        // lerValores and LerServico read the withholding only while it is stNenhum, so the field
        // starts from that value here.
        NFSe->Servico.Valores.IssRetido = stNenhum;
        lerDeclaracao(raiz);
    }
    // The tree is released once the note is filled; no node pointer may be kept beyond this point.
    Document.reset();
    return true;
}

// The provider's line-break mark becomes CR LF whatever its case: with "<br>" configured, "a<BR>b"
// is split too. With no mark configured the text is returned untouched.
QString TNFSeR_ABRASFv2::comQuebras(const QString& texto) const
{
    if (QuebraDeLinha.isEmpty())
        return texto;
    return QString(texto).replace(QuebraDeLinha, QLatin1String("\r\n"), Qt::CaseInsensitive);
}

// Gives "name/UF" for a municipality code, or an empty string when the table has no name for it,
// so that no lone "/" is shown.
QString TNFSeR_ABRASFv2::municipioComUf(const QString& codigo)
{
    QString uf;
    const QString nome = ObterNomeMunicipio(Somente_Digitos(codigo).toInt(), uf);
    return nome.isEmpty() ? QString() : nome + QLatin1Char('/') + uf;
}

QDateTime TNFSeR_ABRASFv2::LerDataHoraCancelamento(const TDfxXmlNode* no)
{
    return dataHora(no, "DataHora");
}

// Reads the date directly under Confirmacao, whereas LerDataHoraCancelamento gets the
// InfConfirmacaoCancelamento group; lerCancelamento prefers this one.
QDateTime TNFSeR_ABRASFv2::LerDataHoraConfirmacao(const TDfxXmlNode* no)
{
    return dataHora(no, "DataHora");
}

QDateTime TNFSeR_ABRASFv2::LerDataEmissao(const TDfxXmlNode* no)
{
    return dataHora(no, "DataEmissao");
}

// The element has the same name as the note's own date, but the node passed is the RPS group, and
// the result goes to DataEmissaoRps.
QDateTime TNFSeR_ABRASFv2::LerDataEmissaoRps(const TDfxXmlNode* no)
{
    return dataHora(no, "DataEmissao");
}

QDateTime TNFSeR_ABRASFv2::LerCompetencia(const TDfxXmlNode* no)
{
    return dataHora(no, "Competencia");
}

// Accepts several wrappings: a tcCompNfse group inside the root, a root that holds Nfse directly,
// or a root that is itself the parent of InfNfse. Cancellation and substitution are looked up
// directly under the root, beside the note and not inside it.
void TNFSeR_ABRASFv2::LerXmlNfse(const TDfxXmlNode* raiz)
{
    const TDfxXmlNode* comp = filho(raiz, "tcCompNfse");
    if (!comp)
        comp = raiz;
    const TDfxXmlNode* nfse = filho(comp, "Nfse");
    if (!nfse)
        nfse = raiz;
    lerInfNfse(filho(nfse, "InfNfse"));
    // This follows lerInfNfse because it consults StatusRps, which the nested declaration sets.
    lerCancelamento(raiz);
    lerSubstituicao(raiz);
    // The link comes last, since it may be cut from OutrasInformacoes, which the declaration can
    // still fill, or be built from the complete note.
    PreencherLink();
}

void TNFSeR_ABRASFv2::lerInfNfse(const TDfxXmlNode* inf)
{
    if (!inf)
        return;
    TNFSe& n = *NFSe;
    // The name of the id attribute depends on the provider, so it comes from the configuration.
    // Without the attribute the id is not touched.
    if (const TDfxXmlAttribute* id = inf->Attributes().FindAttribute(Provider().GetConfigGeral().Identificador))
        n.InfID.ID = id->Content().trimmed();
    n.Numero = texto(inf, "Numero");
    n.CodigoVerificacao = texto(inf, "CodigoVerificacao");
    n.DataEmissao = LerDataEmissao(inf);
    n.NfseSubstituida = texto(inf, "NfseSubstituida");
    n.OutrasInformacoes = comQuebras(texto(inf, "OutrasInformacoes"));
    n.SetInformacoesComplementares(comQuebras(texto(inf, "InformacoesComplementares")));
    n.Link = texto(inf, "UrlNfse");
    n.Competencia = LerCompetencia(inf);
    // A withholding given at this level takes precedence over those LerServico and lerValores
    // would read, as they look only while the field is stNenhum.
    codigo(n.Servico.Valores.IssRetido, inf, "IssRetido", StrToIssRetido);
    // UrlNfse is preferred to LinkNota; if both are empty, PreencherLink tries the other sources
    // later.
    if (n.Link.isEmpty())
        n.Link = semEscapeDeE(texto(inf, "LinkNota"));
    // The note's totals are read before any service, because lerValores completes only the taxes
    // and rates that are still zero.
    lerValoresNfse(filho(inf, "ValoresNfse"));
    // The layout's element has no accent; some providers spell it with one.
    n.DescricaoCodigoTributacaoMunicipio = texto(inf, "DescricaoCodigoTributacaoMunicipio");
    if (n.DescricaoCodigoTributacaoMunicipio.isEmpty())
        n.DescricaoCodigoTributacaoMunicipio = texto(inf, "DescricaoCodigoTributacaoMunicípio");
    n.ValorCredito = decimal(inf, "ValorCredito");
    lerIdentificacaoRps(filho(inf, "IdentificacaoRps"), n.IdentificacaoRps);
    LerServico(inf);
    lerTomador(inf);
    lerPrestador(filhoOu(inf, "PrestadorServico", "Prestador"));
    // Comes after lerPrestador, so an EnderecoPrestadorServico group overrides the address found
    // inside the provider's group.
    LerEnderecoPrestador(inf, QStringLiteral("EnderecoPrestadorServico"));
    if (const TDfxXmlNode* orgao = filho(inf, "OrgaoGerador")) {
        n.OrgaoGerador.CodigoMunicipio = texto(orgao, "CodigoMunicipio");
        n.OrgaoGerador.Uf = texto(orgao, "Uf");
    }
    // The declaration goes after the note's own elements: it fills what they left empty and
    // replaces what is assigned without a test, such as the service's codes.
    if (const TDfxXmlNode* declaracao = filhoOu(inf, "DeclaracaoPrestacaoServico", "Rps"))
        lerDeclaracao(declaracao);
    n.ChaveAcesso = texto(inf, "ChaveAcesso");
    // NumeroRps is the last resort, used when neither the identification group above nor the
    // declaration gave a number.
    if (n.IdentificacaoRps.Numero.isEmpty())
        n.IdentificacaoRps.Numero = texto(inf, "NumeroRps");
}

// The amounts go to ValoresNfse and are copied into the service's values, so that later steps find
// them in both places.
void TNFSeR_ABRASFv2::lerValoresNfse(const TDfxXmlNode* no)
{
    if (!no)
        return;
    TValoresNfse& vn = NFSe->ValoresNfse;
    TValores& v = NFSe->Servico.Valores;
    vn.BaseCalculo = decimal(no, "BaseCalculo");
    vn.Aliquota = NormatizarAliquota(decimal(no, "Aliquota"));
    vn.ValorIss = decimal(no, "ValorIss");
    vn.ValorLiquidoNfse = decimal(no, "ValorLiquidoNfse");
    v.AliquotaIr = decimal(no, "AliquotaIr");
    v.ValorIr = decimal(no, "ValorIr");
    v.AliquotaInss = decimal(no, "AliquotaInss");
    v.ValorInss = decimal(no, "ValorInss");
    v.AliquotaPis = decimal(no, "AliquotaPis");
    v.ValorPis = decimal(no, "ValorPis");
    v.AliquotaCofins = decimal(no, "AliquotaCofins");
    v.ValorCofins = decimal(no, "ValorCofins");
    v.AliquotaCsll = decimal(no, "AliquotaCsll");
    v.ValorCsll = decimal(no, "ValorCsll");
    v.AliquotaCpp = decimal(no, "AliquotaCpp");
    v.ValorCpp = decimal(no, "ValorCpp");
    v.BaseCalculo = vn.BaseCalculo;
    v.Aliquota = vn.Aliquota;
    v.ValorIss = vn.ValorIss;
    v.ValorLiquidoNfse = vn.ValorLiquidoNfse;
    // A provisional gross value: with a net of 950 the service counts as 950 until lerValores
    // finds a nonzero ValorServicos, say 1000, and replaces it.
    v.ValorServicos = vn.ValorLiquidoNfse;
}

// Serves both the RPS itself and the one it replaces. A missing group leaves the earlier
// identification as it was.
void TNFSeR_ABRASFv2::lerIdentificacaoRps(const TDfxXmlNode* no, TIdentificacaoRps& rps)
{
    if (!no)
        return;
    rps.Numero = texto(no, "Numero");
    rps.Serie = texto(no, "Serie");
    codigo(rps.Tipo, no, "Tipo", StrToTipoRPS);
}

// Reads an RPS or the declaration inside an NFS-e. Each inner group may be absent, in which case
// its elements are looked up one level higher: inf falls back to the node received and rps to inf.
void TNFSeR_ABRASFv2::lerDeclaracao(const TDfxXmlNode* no)
{
    TNFSe& n = *NFSe;
    const TDfxXmlNode* inf = filho(no, "InfDeclaracaoPrestacaoServico");
    if (!inf)
        inf = no;
    const TDfxXmlNode* rps = filho(inf, "Rps");
    if (!rps)
        rps = inf;
    lerIdentificacaoRps(filho(rps, "IdentificacaoRps"), n.IdentificacaoRps);
    n.DataEmissaoRps = LerDataEmissaoRps(rps);
    codigo(n.StatusRps, rps, "Status", StrToStatusRPS);
    // This holds as it stands for an RPS. For an NFS-e with a cancellation confirmation,
    // lerCancelamento sets the situation again and takes StatusRps into account.
    if (n.StatusRps == srCancelado)
        n.SituacaoNfse = snCancelado;
    lerIdentificacaoRps(filho(rps, "RpsSubstituido"), n.RpsSubstituido);

    // The period of InfNfse, when it was read as a valid date, prevails over the declaration's.
    if (!n.Competencia.isValid())
        n.Competencia = LerCompetencia(inf);
    // The list goes before the single service, so that a Servico directly under the declaration
    // has the last word on the fields both write.
    LerListaServicos(inf);
    LerServico(inf);
    lerPrestador(filho(inf, "Prestador"));
    lerTomador(inf);
    lerIntermediario(filho(inf, "Intermediario"));
    if (const TDfxXmlNode* obra = filho(inf, "ConstrucaoCivil")) {
        n.ConstrucaoCivil.CodigoObra = texto(obra, "CodigoObra");
        n.ConstrucaoCivil.Art = texto(obra, "Art");
    }
    codigo(n.RegimeEspecialTributacao, inf, "RegimeEspecialTributacao", StrToRegimeEspecialTributacao);
    // Unlike the codes read through codigo, a missing element here resets the field to noNenhum.
    const QString natureza = texto(inf, "NaturezaOperacao");
    bool ok = false;
    n.NaturezaOperacao = natureza.isEmpty() ? noNenhum : StrToNaturezaOperacao(ok, natureza);
    codigo(n.OptanteSimplesNacional, inf, "OptanteSimplesNacional", StrToSimNao);
    codigo(n.IncentivadorCultural, inf, "IncentivoFiscal", StrToSimNao);
    n.DataPagamento = dataHora(inf, "DataPagamento");

    // An escaped break tag left in the text becomes ";" first and then passes through comQuebras,
    // so with ";" as the configured mark it ends as CR LF.
    const auto informacao = [&](const char* nome) {
        return comQuebras(texto(inf, nome).replace(QLatin1String("&lt;br&gt;"), QLatin1String(";")));
    };
    // These two texts are taken from the declaration only when InfNfse brought none.
    if (n.InformacoesComplementares().isEmpty())
        n.SetInformacoesComplementares(informacao("InformacoesComplementares"));
    if (n.OutrasInformacoes.isEmpty())
        n.OutrasInformacoes = informacao("OutrasInformacoes");
}

// Reads the one service under the node, with its data either directly in Servico or in a
// tcDadosServico inside it. It runs for InfNfse and again for the declaration: the second run
// replaces codes and description, while taxes already nonzero stay.
void TNFSeR_ABRASFv2::LerServico(const TDfxXmlNode* no)
{
    const TDfxXmlNode* servico = filho(no, "Servico");
    if (const TDfxXmlNode* dados = filho(servico, "tcDadosServico"))
        servico = dados;
    if (!servico)
        return;
    TDadosServico& s = NFSe->Servico;
    // The amounts come first, because the withholding test and the derived values below depend on
    // them.
    lerValores(filho(servico, "Valores"));
    s.ItemListaServico = texto(servico, "ItemListaServico");
    // Without a list item the digits of the municipal tax code stand in for it.
    if (s.ItemListaServico.isEmpty())
        s.ItemListaServico = Somente_Digitos(texto(servico, "CodigoTributacaoMunicipio"));
    bool ok = false;
    s.ResponsavelRetencao = StrToResponsavelRetencao(ok, texto(servico, "ResponsavelRetencao"));
    // The test matters because FormatarItemServico would turn an empty code into "00.01". With 105
    // the code becomes "01.05" and its description is looked up under "0105".
    if (!s.ItemListaServico.isEmpty()) {
        s.ItemListaServico = FormatarItemServico(s.ItemListaServico);
        s.xItemListaServico = ItemListaServicoDescricao(s.ItemListaServico);
    }
    s.CodigoCnae = texto(servico, "CodigoCnae");
    s.Discriminacao = comQuebras(texto(servico, "Discriminacao"));
    // The description is parsed after its breaks are converted, and items found in it are added to
    // the service's item list.
    LerItensDiscriminacao(s.Discriminacao);
    lerDadosDoServico(servico);
    // The withholding may stand in Valores or directly in the service; lerValores has already
    // tried the former.
    if (s.Valores.IssRetido == stNenhum)
        codigo(s.Valores.IssRetido, servico, "IssRetido", StrToIssRetido);
    calcularValoresDerivados();
}

// The elements a service and an item of the service list share; the last one read wins.
void TNFSeR_ABRASFv2::lerDadosDoServico(const TDfxXmlNode* servico)
{
    TDadosServico& s = NFSe->Servico;
    s.CodigoTributacaoMunicipio = texto(servico, "CodigoTributacaoMunicipio");
    s.CodigoNbs = texto(servico, "CodigoNbs");
    s.CodigoMunicipio = texto(servico, "CodigoMunicipio");
    // Some layouts name the place of the service MunicipioPrestacaoServico instead.
    if (s.CodigoMunicipio.isEmpty())
        s.CodigoMunicipio = texto(servico, "MunicipioPrestacaoServico");
    s.xMunicipio = municipioComUf(s.CodigoMunicipio);
    s.CodigoPais = inteiro(servico, "CodigoPais");
    codigo(s.ExigibilidadeISS, servico, "ExigibilidadeISS", StrToExigibilidadeISS);
    s.IdentifNaoExigibilidade = texto(servico, "IdentifNaoExigibilidade");
    s.MunicipioIncidencia = inteiro(servico, "MunicipioIncidencia");
    // A missing or zero code gives an empty name, which also clears the name left by an earlier
    // service.
    s.xMunicipioIncidencia
        = s.MunicipioIncidencia > 0 ? municipioComUf(QString::number(s.MunicipioIncidencia)) : QString();
    s.NumeroProcesso = texto(servico, "NumeroProcesso");
    // Replaced only when the element exists, unlike its neighbours, so a later service without it
    // keeps the earlier text.
    if (filho(servico, "InfAdicional"))
        s.InfAdicional = texto(servico, "InfAdicional");
}

// Merges a service's Valores into what ValoresNfse may have left. Taxes and rates are filled only
// while zero, whereas deductions, the calculation base, other withholdings and discounts are taken
// from this group as they stand.
void TNFSeR_ABRASFv2::lerValores(const TDfxXmlNode* no)
{
    if (!no)
        return;
    TValores& v = NFSe->Servico.Valores;
    TValoresNfse& vn = NFSe->ValoresNfse;
    const Decimal servicos = decimal(no, "ValorServicos");
    // A nonzero gross value replaces the provisional one; the net value of this group is used only
    // when there is nothing else.
    if (!servicos.isZero())
        v.ValorServicos = servicos;
    else if (v.ValorServicos.isZero())
        v.ValorServicos = decimal(no, "ValorLiquidoNfse");
    v.ValorDeducoes = decimal(no, "ValorDeducoes");
    // Each row binds the fields of one tax to the names of its elements. The members are
    // references, so the loop writes straight into the service's values, and a new tax needs just
    // another row.
    const struct {
        Decimal& aliquota;
        TnfseSimNao& retido;
        Decimal& valor;
        const char* nomeAliquota;
        const char* nomeRetido;
        const char* nomeValor;
    } tributos[] = {
        { v.AliquotaPis, v.RetidoPis, v.ValorPis, "AliquotaPis", "RetidoPis", "ValorPis" },
        { v.AliquotaCofins, v.RetidoCofins, v.ValorCofins, "AliquotaCofins", "RetidoCofins", "ValorCofins" },
        { v.AliquotaInss, v.RetidoInss, v.ValorInss, "AliquotaInss", "RetidoInss", "ValorInss" },
        { v.AliquotaIr, v.RetidoIr, v.ValorIr, "AliquotaIr", "RetidoIr", "ValorIr" },
        { v.AliquotaCsll, v.RetidoCsll, v.ValorCsll, "AliquotaCsll", "RetidoCsll", "ValorCsll" },
    };
    for (const auto& t : tributos) {
        seZero(t.aliquota, no, t.nomeAliquota);
        codigo(t.retido, no, t.nomeRetido, StrToSimNao);
        seZero(t.valor, no, t.nomeValor);
    }
    seZero(v.ValorIss, no, "ValorIss");
    seZero(v.AliquotaCpp, no, "AliquotaCpp");
    codigo(v.RetidoCpp, no, "RetidoCpp", StrToSimNao);
    seZero(v.ValorCpp, no, "ValorCpp");
    v.OutrasRetencoes = decimal(no, "OutrasRetencoes");
    v.ValTotTributos = decimal(no, "ValTotTributos");
    v.BaseCalculo = decimal(no, "BaseCalculo");
    // The note's totals take the service's amounts only where ValoresNfse gave none, so an RPS
    // also ends with them filled.
    if (vn.BaseCalculo.isZero())
        vn.BaseCalculo = v.BaseCalculo;
    if (vn.ValorIss.isZero())
        vn.ValorIss = v.ValorIss;
    // The rate is normalised only when read here, so 0.02 becomes 2, and a rate already set by
    // ValoresNfse is not converted a second time.
    if (v.Aliquota.isZero())
        v.Aliquota = NormatizarAliquota(decimal(no, "Aliquota"));
    const Decimal liquido = decimal(no, "ValorLiquidoNfse");
    if (!liquido.isZero())
        v.ValorLiquidoNfse = liquido;
    if (vn.ValorLiquidoNfse.isZero())
        vn.ValorLiquidoNfse = v.ValorLiquidoNfse;
    v.DescontoCondicionado = decimal(no, "DescontoCondicionado");
    v.DescontoIncondicionado = decimal(no, "DescontoIncondicionado");
    if (v.IssRetido == stNenhum)
        codigo(v.IssRetido, no, "IssRetido", StrToIssRetido);
}

// Worked example: a service of 1000 with PIS 6.50, COFINS 30 and a withheld ISS of 50 has federal
// withholdings of 36.50 and a net of 913.50. A stated net of 1000 is lowered to 913.50, one of 900
// is kept. Totals are assigned and not accumulated, so the method may run after each service read.
void TNFSeR_ABRASFv2::calcularValoresDerivados()
{
    TValores& v = NFSe->Servico.Valores;
    // ISS reduces the net value only when it is withheld; otherwise the provider pays it and this
    // amount is zero.
    v.ValorIssRetido = v.IssRetido == stRetencao ? v.ValorIss : Decimal();
    v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll + v.ValorCpp;
    const Decimal liquido = v.ValorServicos - v.RetencoesFederais - v.OutrasRetencoes - v.ValorIssRetido
        - v.DescontoIncondicionado - v.DescontoCondicionado;
    // A net value absent, or above what the values allow, is the computed one; the note's own total
    // follows, so the printed net value and the service's agree.
    if (v.ValorLiquidoNfse.isZero() || v.ValorLiquidoNfse > liquido)
        v.ValorLiquidoNfse = liquido;
    TValoresNfse& vn = NFSe->ValoresNfse;
    if (vn.ValorLiquidoNfse.isZero() || vn.ValorLiquidoNfse > liquido)
        vn.ValorLiquidoNfse = liquido;
    // The note's total takes off the discounts but not the withholdings, so in the example above
    // it remains 1000.
    v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
}

// Adds one item per Servico of the list and also copies its codes and places into the single
// service of the note, where a later item overwrites an earlier one.
void TNFSeR_ABRASFv2::LerListaServicos(const TDfxXmlNode* no)
{
    const TDfxXmlNode* lista = filho(no, "ListaServicos");
    if (!lista)
        return;
    for (const TDfxXmlNode* servico : lista->Children().FindAllNodes(QStringLiteral("Servico"))) {
        TItemServicoCollectionItem& item = NFSe->Servico.ItemServico.New();
        const TDfxXmlNode* valores = filho(servico, "Valores");
        // An entry states one amount and no quantity, so it counts as one unit and the total
        // equals the unit value.
        item.Quantidade = Decimal(1);
        item.ValorUnitario = decimal(valores, "ValorServicos");
        item.ValorDeducoes = decimal(valores, "ValorDeducoes");
        item.ValorIss = decimal(valores, "ValorIss");
        item.Aliquota = NormatizarAliquota(decimal(valores, "Aliquota"));
        item.BaseCalculo = decimal(valores, "BaseCalculo");
        item.ValorTotal = item.Quantidade * item.ValorUnitario;
        const QString codigoItem = texto(servico, "ItemListaServico");
        // An absent code stays empty instead of becoming "00.01".
        item.ItemListaServico = codigoItem.isEmpty() ? QString() : FormatarItemServico(codigoItem);
        item.CodigoCnae = texto(servico, "CodigoCnae");
        item.Descricao = comQuebras(texto(servico, "Discriminacao"));
        lerDadosDoServico(servico);
        // An item without the element leaves the withholding found so far; otherwise the last item
        // decides.
        codigo(NFSe->Servico.Valores.IssRetido, servico, "IssRetido", StrToIssRetido);
    }
    // Runs after the loop, when the final withholding is known.
    calcularValoresDerivados();
}

// Called for the provider group of InfNfse and again for the declaration's. The identification is
// replaced by each group found, while the name from the first one stays, as the second may carry
// only numbers.
void TNFSeR_ABRASFv2::lerPrestador(const TDfxXmlNode* prestador)
{
    if (!prestador)
        return;
    TDadosPrestador& p = NFSe->Prestador;
    const TDfxXmlNode* id = filho(prestador, "IdentificacaoPrestador");
    // Without an identification group, the numbers are looked up in the provider's group itself.
    if (!id)
        id = prestador;
    p.Identificacao.CpfCnpj = cpfCnpjPrestador(id);
    p.Identificacao.InscricaoMunicipal = texto(id, "InscricaoMunicipal");
    if (p.RazaoSocial.isEmpty())
        p.RazaoSocial = semEscapeDeE(texto(prestador, "RazaoSocial"));
    const QString fantasia = texto(prestador, "NomeFantasia");
    // An empty trade name must not erase the one read earlier.
    if (!fantasia.isEmpty())
        p.NomeFantasia = fantasia;
    LerEnderecoPrestador(prestador, QStringLiteral("Endereco"));
    if (const TDfxXmlNode* contato = filho(prestador, "Contato"))
        lerContato(contato, p.Contato);
}

// The group's name is a parameter because the address comes as Endereco inside the provider or as
// EnderecoPrestadorServico beside it. A missing group leaves the address alone; one that exists
// replaces it whole.
void TNFSeR_ABRASFv2::LerEnderecoPrestador(const TDfxXmlNode* no, const QString& grupo)
{
    const TDfxXmlNode* e = no ? no->Children().FindNode(grupo) : nullptr;
    if (!e)
        return;
    TEndereco& endereco = NFSe->Prestador.Endereco;
    // Inside the group, an element again called Endereco holds the street; other layouts call it
    // Logradouro.
    endereco.Endereco = texto(e, "Endereco");
    if (endereco.Endereco.isEmpty())
        endereco.Endereco = texto(e, "Logradouro");
    endereco.Numero = texto(e, "Numero");
    endereco.Complemento = texto(e, "Complemento");
    endereco.Bairro = texto(e, "Bairro");
    endereco.CodigoMunicipio = texto(e, "CodigoMunicipio");
    endereco.UF = texto(e, "Uf");
    endereco.CodigoPais = inteiro(e, "CodigoPais");
    endereco.CEP = texto(e, "Cep");
    QString uf;
    endereco.xMunicipio = ObterNomeMunicipio(Somente_Digitos(endereco.CodigoMunicipio).toInt(), uf);
    // The state given in the document prevails; the one found with the municipality only fills the
    // gap.
    if (endereco.UF.isEmpty())
        endereco.UF = uf;
}

// Runs for InfNfse and again for the declaration, whose taker replaces the name and NIF of the
// first. A node without a taker changes nothing.
void TNFSeR_ABRASFv2::lerTomador(const TDfxXmlNode* no)
{
    const TDfxXmlNode* tomador = filhoOu(no, "TomadorServico", "Tomador");
    if (!tomador)
        return;
    TDadosTomador& t = NFSe->Tomador;
    t.RazaoSocial = semEscapeDeE(texto(tomador, "RazaoSocial"));
    t.Identificacao.Nif = texto(tomador, "NifTomador");
    if (const TDfxXmlNode* id = filho(tomador, "IdentificacaoTomador")) {
        t.Identificacao.CpfCnpj = cpfCnpj(id);
        t.Identificacao.InscricaoMunicipal = texto(id, "InscricaoMunicipal");
        t.Identificacao.InscricaoEstadual = texto(id, "InscricaoEstadual");
        if (t.RazaoSocial.isEmpty())
            t.RazaoSocial = semEscapeDeE(texto(id, "RazaoSocial"));
        // Address and contact may sit inside the identification or beside it. Both places are
        // tried, and the outer one, read second, prevails when it exists.
        LerEnderecoTomador(id);
        if (const TDfxXmlNode* contato = filho(id, "Contato"))
            lerContato(contato, t.Contato);
    }
    LerEnderecoTomador(tomador);
    if (const TDfxXmlNode* contato = filho(tomador, "Contato"))
        lerContato(contato, t.Contato);
}

void TNFSeR_ABRASFv2::LerEnderecoTomador(const TDfxXmlNode* no)
{
    TEndereco& endereco = NFSe->Tomador.Endereco;
    if (const TDfxXmlNode* e = filho(no, "Endereco")) {
        endereco.Endereco = texto(e, "Endereco");
        if (endereco.Endereco.isEmpty())
            endereco.Endereco = texto(e, "Logradouro");
        endereco.Numero = texto(e, "Numero");
        endereco.Complemento = texto(e, "Complemento");
        endereco.Bairro = texto(e, "Bairro");
        endereco.CodigoMunicipio = texto(e, "CodigoMunicipio");
        endereco.UF = texto(e, "Uf");
        endereco.CEP = texto(e, "Cep");
        QString uf;
        endereco.xMunicipio = ObterNomeMunicipio(Somente_Digitos(endereco.CodigoMunicipio).toInt(), uf);
        if (endereco.UF.isEmpty())
            endereco.UF = uf;
    }
    // A foreign address is handled after the national one, so its full text and country override
    // the street and state read above.
    if (const TDfxXmlNode* exterior = filho(no, "EnderecoExterior")) {
        const QString completo = texto(exterior, "EnderecoCompletoExterior");
        if (!completo.isEmpty())
            endereco.Endereco = completo;
        endereco.CodigoPais = inteiro(exterior, "CodigoPais");
        // A country code of 0 or 1058 leaves the state as read; any other positive code sets "EX",
        // the same mark by which TNFSeW_ISSNet204 recognises a foreign taker.
        if (endereco.CodigoPais > 0 && endereco.CodigoPais != 1058)
            endereco.UF = QStringLiteral("EX");
    }
}

void TNFSeR_ABRASFv2::lerContato(const TDfxXmlNode* no, TContato& contato)
{
    contato.Telefone = texto(no, "Telefone");
    contato.Email = texto(no, "Email");
}

void TNFSeR_ABRASFv2::lerIntermediario(const TDfxXmlNode* no)
{
    if (!no)
        return;
    TDadosIntermediario& i = NFSe->Intermediario;
    if (const TDfxXmlNode* id = filho(no, "IdentificacaoIntermediario")) {
        i.Identificacao.CpfCnpj = cpfCnpj(id);
        i.Identificacao.InscricaoMunicipal = texto(id, "InscricaoMunicipal");
    }
    i.RazaoSocial = semEscapeDeE(texto(no, "RazaoSocial"));
    i.CodigoMunicipio = texto(no, "CodigoMunicipio");
}

// A confirmation cancels the note only if it carries a filled date or the RPS is itself cancelled.
// Sucesso is recorded but does not decide the situation.
void TNFSeR_ABRASFv2::lerCancelamento(const TDfxXmlNode* raiz)
{
    // The nested lookup gives null when either group is missing, and the situation set by
    // lerDeclaracao then stands.
    const TDfxXmlNode* confirmacao = filho(filho(raiz, "NfseCancelamento"), "Confirmacao");
    if (!confirmacao)
        return;
    TConfirmacaoCancelamento& c = NFSe->NfseCancelamento;
    if (const TDfxXmlNode* pedido = filho(filho(confirmacao, "Pedido"), "InfPedidoCancelamento")) {
        const TDfxXmlNode* id = filho(pedido, "IdentificacaoNfse");
        c.Pedido.IdentificacaoNfse.Numero = texto(id, "Numero");
        c.Pedido.IdentificacaoNfse.CpfCnpj = cpfCnpjPrestador(id);
        c.Pedido.IdentificacaoNfse.InscricaoMunicipal = texto(id, "InscricaoMunicipal");
        c.Pedido.IdentificacaoNfse.CodigoMunicipio = texto(id, "CodigoMunicipio");
        c.Pedido.CodigoCancelamento = texto(pedido, "CodigoCancelamento");
    }
    // Starts again from normal, discarding what lerDeclaracao set; the last test of this method
    // restores the cancellation from StatusRps.
    NFSe->SituacaoNfse = snNormal;
    if (const TDfxXmlNode* inf = filho(confirmacao, "InfConfirmacaoCancelamento")) {
        c.Sucesso = ObterConteudoTag(filho(inf, "Sucesso"), TDfxTipoCampo::txLogico).toBool();
        c.DataHora = LerDataHoraCancelamento(inf);
        if (dataPreenchida(c.DataHora))
            NFSe->SituacaoNfse = snCancelado;
    }
    const QDateTime dataHora = LerDataHoraConfirmacao(confirmacao);
    // The date directly in Confirmacao replaces the inner one only when filled, so an absent
    // element does not erase it.
    if (dataPreenchida(dataHora))
        c.DataHora = dataHora;
    if (dataPreenchida(dataHora) || NFSe->StatusRps == srCancelado)
        NFSe->SituacaoNfse = snCancelado;
}

// Records the note that took this one's place, the opposite direction of NfseSubstituida, which
// lerInfNfse reads.
void TNFSeR_ABRASFv2::lerSubstituicao(const TDfxXmlNode* raiz)
{
    const TDfxXmlNode* substituicao = filho(filho(raiz, "NfseSubstituicao"), "SubstituicaoNfse");
    if (substituicao)
        NFSe->NfseSubstituidora = texto(substituicao, "NfseSubstituidora");
}

} // namespace pellurix::dfe::nfse
