/*
 * Builds the XML of an RPS declaration in the ABRASF version 2 layout from the document behind
 * NFSe. GerarXml settles the version-dependent switches, totals the items when a description
 * format asks for it, and then builds the tree from the top down, each method returning a detached
 * node that its caller appends. Groups without data return null instead of a node. The order of
 * the appends is the order of the elements, and the occurrence counts set in Configuracao let a
 * derived layout tune an element without rewriting its group. Building also changes the document:
 * the id, the RPS issue date and the service totals.
 */
#include "dfe/nfse/escrita/NFSeW_ABRASFv2.h"

#include "dfe/nfse/configuracao/ConfigProvedor.h"
#include "dfe/nfse/conversao/CodigosAbrasf.h"
#include "dfe/nfse/modelo/NFSe.h"
#include "dfe/nfse/provedor/ProvedorNFSe.h"
#include "shared/texto/Texto.h"

namespace pellurix::dfe::nfse {

namespace {

QString deUtf8(const char* texto)
{
    // Labels such as "Competência" carry accents, so the narrow literals are decoded as UTF-8.
    return QString::fromUtf8(texto);
}

// Decides whether an optional group is written. Text made only of spaces counts as blank.
bool algumPreenchido(std::initializer_list<QString> textos)
{
    for (const QString& texto : textos)
        if (!texto.trimmed().isEmpty())
            return true;
    return false;
}

// Hands the child over to the group. The pointer may be null, since the builders of optional
// groups return null when they have nothing to write, and it is passed to AppendChild as it is.
void anexar(TDfxXmlNode& grupo, std::unique_ptr<TDfxXmlNode> filho)
{
    grupo.AppendChild(std::move(filho));
}

} // namespace

void TNFSeW_ABRASFv2::Configuracao()
{
    // The base has to come first: it sets both date formats to date and time, and running it later
    // would undo the date-only choice below.
    TNFSeWClass::Configuracao();
    FormatoEmissao = TDfxTipoCampo::txData;
    FormatoCompetencia = TDfxTipoCampo::txData;
    NrOcorrValorIss = 0;
    NrOcorrAliquota = 0;
    NrOcorrRespRetencao = 0;
    NrOcorrCodigoCnae = 0;
    // The members ending in _1 and _2 are separate counts for one element that GerarServico offers
    // at two positions. By default the first position gets 0 or 1 and the second gets -1; a layout
    // moves the element by changing the pair.
    NrOcorrCodTribMun_1 = 0;
    NrOcorrCodTribMun_2 = -1;
    NrOcorrCodigoNbs = -1;
    NrOcorrDiscriminacao_1 = 1;
    NrOcorrDiscriminacao_2 = -1;
    NrOcorrCodigoMunic_1 = 1;
    NrOcorrCodigoMunic_2 = -1;
    NrOcorrCodigoPaisServico = 0;
    NrOcorrMunIncid = 0;
    NrOcorrNumProcesso = 0;
    NrOcorrInscMunTomador = 0;
    NrOcorrCodigoPaisTomador = 0;
    NrOcorrRazaoSocialInterm = 0;
    NrOcorrCodigoMunicInterm = -1;
    NrOcorrRegimeEspecialTributacao = 0;
    NrOcorrInformacoesComplementares = -1;
    // The group names are members because a layout may call these groups something else while
    // keeping their contents.
    TagTomador = QStringLiteral("Tomador");
    TagIntermediario = QStringLiteral("Intermediario");
}

bool TNFSeW_ABRASFv2::GerarXml()
{
    // Alerts from an earlier run are dropped so that the list belongs to this document alone.
    ListaDeAlertas.clear();
    Opcoes().QuebraLinha = Provider().GetConfigGeral().QuebraDeLinha;
    const bool v203 = VersaoNFSe == ve203;
    const bool v204 = VersaoNFSe == ve204;
    // These three members are recomputed from VersaoNFSe on each run, so values that a layout
    // gives them in Configuracao do not last. Version 2.03 allows the foreign tax id but not the
    // foreign address, 2.04 allows both, and other versions allow neither.
    GerarNifTomador = v203 || v204;
    ComEnderecoExterior = v204;
    NrOcorrCodigoMunicInterm = (v203 || v204) ? 1 : -1;

    Document().Clear();
    std::unique_ptr<TDfxXmlNode> raiz = CreateElement(QStringLiteral("Rps"));
    const QString ns = NameSpaceRps();
    if (!ns.isEmpty())
        raiz->SetNamespace(ns, Prefixo);
    // Must precede the building of the tree, because GerarServico and GerarValores read the
    // totals, the code and the description that this call stores in the document.
    if (FormatoDiscriminacao != fdNenhum)
        TotalizarItensServico();
    raiz->AppendChild(GerarInfDeclaracaoPrestacaoServico());
    Document().SetDocElement(std::move(raiz));
    // The result is true whenever the build reaches its end; ListaDeAlertas is not consulted here,
    // so a caller has to look at it separately.
    return true;
}

QString TNFSeW_ABRASFv2::NameSpaceRps()
{
    // The namespace configured for the RPS message wins. Only when it is empty does the
    // environment matter: 0 takes the production namespace and any other value the test one.
    const QString proprio = Provider().GetConfigMsgDados().XmlRps.xmlns;
    if (!proprio.isEmpty())
        return proprio;
    const TConfigWebServices& ws = Provider().GetConfigWebServices();
    return Ambiente == 0 ? ws.Producao.XMLNameSpace : ws.Homologacao.XMLNameSpace;
}

bool TNFSeW_ABRASFv2::TomadorEstrangeiro() const
{
    const TEndereco& endereco = NFSe->Tomador.Endereco;
    // Only the state field decides: "EX" in either case and with spaces around it means abroad,
    // and the country code is not looked at.
    return endereco.UF.trimmed().compare(QLatin1String("EX"), Qt::CaseInsensitive) == 0;
}

std::unique_ptr<TDfxXmlNode> TNFSeW_ABRASFv2::Texto(const char* id, const char* tag, int minimo, int maximo,
    int ocorrencias, const QString& valor, const char* descricao)
{
    return AddNode(
        TDfxTipoCampo::txTexto, deUtf8(id), deUtf8(tag), minimo, maximo, ocorrencias, valor, deUtf8(descricao));
}

std::unique_ptr<TDfxXmlNode> TNFSeW_ABRASFv2::Valor(const char* id, const char* tag, int ocorrencias,
    const Decimal& valor, const char* descricao, TDfxTipoCampo tipo, int maximo)
{
    // The decimal travels inside a QVariant, so its type stays known to AddNode, which also
    // receives the number format in tipo.
    return AddNode(
        tipo, deUtf8(id), deUtf8(tag), 1, maximo, ocorrencias, QVariant::fromValue(valor), deUtf8(descricao));
}

std::unique_ptr<TDfxXmlNode> TNFSeW_ABRASFv2::Inteiro(
    const char* id, const char* tag, int minimo, int maximo, int ocorrencias, int valor, const char* descricao)
{
    return AddNode(
        TDfxTipoCampo::txInteiro, deUtf8(id), deUtf8(tag), minimo, maximo, ocorrencias, valor, deUtf8(descricao));
}

std::unique_ptr<TDfxXmlNode> TNFSeW_ABRASFv2::Data(
    const char* id, const char* tag, TDfxTipoCampo formato, const QDateTime& valor, const char* descricao)
{
    // The length is the written form's: a date alone, or a date and time.
    const int tamanho = formato == TDfxTipoCampo::txData ? 10 : 19;
    return AddNode(formato, deUtf8(id), deUtf8(tag), tamanho, tamanho, 1, valor, deUtf8(descricao));
}

std::unique_ptr<TDfxXmlNode> TNFSeW_ABRASFv2::GerarInfDeclaracaoPrestacaoServico()
{
    // The id must exist before the attribute is set, and the attribute must be set before
    // GerarRps, which overwrites the same field with the "Rps_" id. For number 15 and series "A"
    // the attribute holds "Dec_15A", while the document ends up with "Rps_15A".
    DefinirIDDeclaracao();
    std::unique_ptr<TDfxXmlNode> grupo = CreateElement(QStringLiteral("InfDeclaracaoPrestacaoServico"));
    const QString ns = NameSpaceDeclaracao();
    // Unlike the root, this group gets its namespace without Prefixo.
    if (!ns.isEmpty())
        grupo->SetNamespace(ns);
    // The provider's configuration names the id attribute; an empty name means that no id is
    // written, although the document still receives one.
    const QString atributo = Provider().GetConfigGeral().Identificador;
    if (!atributo.isEmpty())
        grupo->SetAttribute(atributo, NFSe->InfID.ID);

    anexar(*grupo, GerarRps());
    anexar(*grupo, Data("#4", "Competencia", FormatoCompetencia, NFSe->Competencia, "Competência"));
    anexar(*grupo, GerarServico());
    anexar(*grupo, GerarPrestador());
    anexar(*grupo, GerarTomador());
    anexar(*grupo, GerarIntermediario());
    anexar(*grupo, GerarConstrucaoCivil());
    anexar(*grupo,
        Texto("#6", "RegimeEspecialTributacao", 1, 2, NrOcorrRegimeEspecialTributacao,
            RegimeEspecialTributacaoToStr(NFSe->RegimeEspecialTributacao), "Regime Especial de Tributação"));
    anexar(*grupo,
        Texto("#7", "OptanteSimplesNacional", 1, 1, 1, SimNaoToStr(NFSe->OptanteSimplesNacional),
            "Optante pelo Simples Nacional"));
    // The element is fed by the document's IncentivadorCultural member; there is no separate field
    // for it here.
    anexar(
        *grupo, Texto("#8", "IncentivoFiscal", 1, 1, 1, SimNaoToStr(NFSe->IncentivadorCultural), "Incentivo Fiscal"));
    anexar(*grupo,
        Texto("#9", "InformacoesComplementares", 0, 2000, NrOcorrInformacoesComplementares,
            NFSe->InformacoesComplementares(), "Informações Complementares"));
    return grupo;
}

std::unique_ptr<TDfxXmlNode> TNFSeW_ABRASFv2::GerarRps()
{
    // Without a number the group is left out and DefinirIDRps does not run, so the document keeps
    // the declaration's id.
    if (NFSe->IdentificacaoRps.Numero.trimmed().isEmpty())
        return nullptr;
    DefinirIDRps();
    // The fallback is stored in the document, not just written out, so whoever reads
    // DataEmissaoRps after the build sees the issue date of the invoice.
    if (!NFSe->DataEmissaoRps.isValid())
        NFSe->DataEmissaoRps = NFSe->DataEmissao;
    std::unique_ptr<TDfxXmlNode> grupo = CreateElement(QStringLiteral("Rps"));
    anexar(*grupo, GerarIdentificacaoRps());
    anexar(*grupo, Data("#4", "DataEmissao", FormatoEmissao, NFSe->DataEmissaoRps, "Data e Hora de Emissão"));
    anexar(*grupo, GerarStatus());
    anexar(*grupo, GerarRpsSubstituido());
    return grupo;
}

std::unique_ptr<TDfxXmlNode> TNFSeW_ABRASFv2::GerarIdentificacaoRps()
{
    const TIdentificacaoRps& rps = NFSe->IdentificacaoRps;
    std::unique_ptr<TDfxXmlNode> grupo = CreateElement(QStringLiteral("IdentificacaoRps"));
    // Only the digits of the number are written, whereas the series goes out unchanged because it
    // may contain letters.
    anexar(*grupo, Texto("#1", "Numero", 1, 15, 1, Somente_Digitos(rps.Numero), "Numero do RPS"));
    anexar(*grupo, Texto("#2", "Serie", 1, 5, 1, rps.Serie, "Serie do RPS"));
    anexar(*grupo, GerarTipoRps(rps));
    return grupo;
}

std::unique_ptr<TDfxXmlNode> TNFSeW_ABRASFv2::GerarTipoRps(const TIdentificacaoRps& rps)
{
    return Texto("#3", "Tipo", 1, 1, 1, TipoRPSToStr(rps.Tipo), "Tipo do RPS");
}

std::unique_ptr<TDfxXmlNode> TNFSeW_ABRASFv2::GerarStatus()
{
    return Texto("#5", "Status", 1, 1, 1, StatusRPSToStr(NFSe->StatusRps), "Indicador de Status");
}

std::unique_ptr<TDfxXmlNode> TNFSeW_ABRASFv2::GerarRpsSubstituido()
{
    const TIdentificacaoRps& rps = NFSe->RpsSubstituido;
    // The number alone decides: a series or type without it writes no group.
    if (rps.Numero.trimmed().isEmpty())
        return nullptr;
    std::unique_ptr<TDfxXmlNode> grupo = CreateElement(QStringLiteral("RpsSubstituido"));
    anexar(*grupo, Texto("#10", "Numero", 1, 15, 1, Somente_Digitos(rps.Numero), "Numero do RPS Substituido"));
    anexar(*grupo, Texto("#11", "Serie", 1, 5, 1, rps.Serie, "Serie do RPS Substituido"));
    // The type is written directly rather than through GerarTipoRps, so a change made there
    // affects the main RPS but not the replaced one.
    anexar(*grupo, Texto("#12", "Tipo", 1, 1, 1, TipoRPSToStr(rps.Tipo), "Tipo do RPS Substituido"));
    return grupo;
}

std::unique_ptr<TDfxXmlNode> TNFSeW_ABRASFv2::GerarServico()
{
    const TDadosServico& servico = NFSe->Servico;
    // Line breaks of the description travel as the provider's line-break text.
    const QString quebra = Provider().GetConfigGeral().QuebraDeLinha;
    // Works on a copy, leaving the document's text as it was. With "|" as the break text, ";A;B"
    // is written as "|A|B"; with an empty one the semicolons simply disappear. Semicolons inside
    // the tabulated and JSON forms are replaced as well.
    const QString discriminacao = QString(servico.Discriminacao).replace(u';', quebra, Qt::CaseInsensitive);
    // The three lambdas build elements that can stand at either of two positions. Each call makes
    // a new node, because a node is owned by the group it is appended to, and only the occurrence
    // count differs between the calls.
    const auto gerarDiscriminacao = [&](int ocorrencias) {
        return Texto("#30", "Discriminacao", 1, 2000, ocorrencias, discriminacao, "Discriminação do Serviço");
    };
    const auto gerarCodigoMunicipio = [&](int ocorrencias) {
        return Texto("#31", "CodigoMunicipio", 1, 7, ocorrencias, Somente_Digitos(servico.CodigoMunicipio),
            "Código IBGE do município");
    };
    const auto gerarCodTribMun = [&](int ocorrencias) {
        return Texto("#29", "CodigoTributacaoMunicipio", 1, 20, ocorrencias, servico.CodigoTributacaoMunicipio,
            "Código de Tributação do Município");
    };

    std::unique_ptr<TDfxXmlNode> grupo = CreateElement(QStringLiteral("Servico"));
    anexar(*grupo, GerarValores());
    anexar(*grupo, gerarDiscriminacao(NrOcorrDiscriminacao_1));
    anexar(*grupo, gerarCodigoMunicipio(NrOcorrCodigoMunic_1));
    anexar(*grupo, Texto("#24", "IssRetido", 1, 1, 1, IssRetidoToStr(servico.Valores.IssRetido), "ISS Retido"));
    anexar(*grupo,
        Texto("#25", "ResponsavelRetencao", 1, 1, NrOcorrRespRetencao,
            ResponsavelRetencaoToStr(servico.ResponsavelRetencao), "Responsável pela Retenção"));
    // When the items were totalled, this is the code of the last item. It is reshaped here only,
    // so the document keeps the original form.
    anexar(*grupo,
        Texto("#26", "ItemListaServico", 1, 8, OcorrenciaItemListaServico,
            FormatarItemServico(servico.ItemListaServico, FormatoItemListaServico),
            "Código do Item da Lista Prestação de Serviços"));
    // Stripping the punctuation brings the code within the limit: "6201-5/01" becomes "6201501",
    // seven digits of the nine allowed.
    anexar(*grupo,
        Texto("#27", "CodigoCnae", 1, 9, NrOcorrCodigoCnae, Somente_Digitos(servico.CodigoCnae), "Código CNAE"));
    anexar(*grupo, gerarCodTribMun(NrOcorrCodTribMun_1));
    anexar(*grupo, Texto("#28", "CodigoNbs", 1, 9, NrOcorrCodigoNbs, Somente_Digitos(servico.CodigoNbs), "Código NBS"));
    // Second positions of the description, the municipality and the municipal tax code, for
    // layouts that expect them after the NBS code.
    anexar(*grupo, gerarDiscriminacao(NrOcorrDiscriminacao_2));
    anexar(*grupo, gerarCodigoMunicipio(NrOcorrCodigoMunic_2));
    anexar(*grupo, gerarCodTribMun(NrOcorrCodTribMun_2));
    anexar(*grupo, Inteiro("#32", "CodigoPais", 4, 4, NrOcorrCodigoPaisServico, servico.CodigoPais, "Código do País"));
    // Calls AddNode directly because the value is already text while the field type is numeric:
    // Inteiro takes an int and Texto would mark it as text. The length limits come from members,
    // so a layout can ask for a wider code.
    anexar(*grupo,
        AddNode(TDfxTipoCampo::txInteiro, QStringLiteral("#33"), QStringLiteral("ExigibilidadeISS"),
            TamMinExigibilidadeISS, TamMaxExigibilidadeISS, 1, ExigibilidadeISSToStr(servico.ExigibilidadeISS),
            QStringLiteral("Exigibilidade ISS")));
    anexar(*grupo,
        Inteiro("#34", "MunicipioIncidencia", 7, 7, NrOcorrMunIncid, servico.MunicipioIncidencia,
            "Código do Município de Incidência"));
    anexar(*grupo,
        Texto("#35", "NumeroProcesso", 1, 30, NrOcorrNumProcesso, servico.NumeroProcesso, "Número do Processo"));
    return grupo;
}

std::unique_ptr<TDfxXmlNode> TNFSeW_ABRASFv2::GerarValores()
{
    const TValores& v = NFSe->Servico.Valores;
    std::unique_ptr<TDfxXmlNode> grupo = CreateElement(QStringLiteral("Valores"));
    // The service value is requested with a count of 1 and the deductions and withholdings with 0;
    // the ISS value and the rate take their counts from members so that a layout can change them.
    anexar(*grupo, Valor("#13", "ValorServicos", 1, v.ValorServicos, "Valor do Serviço"));
    anexar(*grupo, Valor("#14", "ValorDeducoes", 0, v.ValorDeducoes, "Valor das Deduções"));
    anexar(*grupo, Valor("#15", "ValorPis", 0, v.ValorPis, "Valor do PIS"));
    anexar(*grupo, Valor("#16", "ValorCofins", 0, v.ValorCofins, "Valor do COFINS"));
    anexar(*grupo, Valor("#17", "ValorInss", 0, v.ValorInss, "Valor do INSS"));
    anexar(*grupo, Valor("#18", "ValorIr", 0, v.ValorIr, "Valor do IR"));
    anexar(*grupo, Valor("#19", "ValorCsll", 0, v.ValorCsll, "Valor do CSLL"));
    anexar(*grupo, Valor("#20", "OutrasRetencoes", 0, v.OutrasRetencoes, "Outras Retenções"));
    anexar(*grupo, Valor("#21", "ValorIss", NrOcorrValorIss, v.ValorIss, "Valor do ISS"));
    // The rate may be stored as a fraction or a percentage; normalising makes both alike. 0.05 and
    // 5 are both written from 5, or from 0.05 when DivAliq100 is set, and FormatoAliq then sets
    // the decimals.
    anexar(*grupo,
        Valor("#22", "Aliquota", NrOcorrAliquota, NormatizarAliquota(DivAliq100, v.Aliquota), "Alíquota", FormatoAliq,
            5));
    anexar(*grupo, Valor("#23", "DescontoIncondicionado", 0, v.DescontoIncondicionado, "Desconto Incondicionado"));
    anexar(*grupo, Valor("#36", "DescontoCondicionado", 0, v.DescontoCondicionado, "Desconto Condicionado"));
    return grupo;
}

std::unique_ptr<TDfxXmlNode> TNFSeW_ABRASFv2::GerarPrestador()
{
    const TIdentificacao& id = NFSe->Prestador.Identificacao;
    std::unique_ptr<TDfxXmlNode> grupo = CreateElement(QStringLiteral("Prestador"));
    // The provider group has no blank test: it is created for each declaration, and an empty
    // document number takes the Cpf branch of GerarCPFCNPJ.
    anexar(*grupo, GerarCPFCNPJ(id.CpfCnpj));
    anexar(*grupo, Texto("#37", "InscricaoMunicipal", 1, 15, 0, id.InscricaoMunicipal, "Inscrição Municipal"));
    return grupo;
}

std::unique_ptr<TDfxXmlNode> TNFSeW_ABRASFv2::GerarTomador()
{
    const TDadosTomador& tomador = NFSe->Tomador;
    // One of these five fields is enough to write the group. A municipal registration, a foreign
    // tax id or a state on its own is not, so a customer known only by those is left out.
    if (!algumPreenchido({ tomador.Identificacao.CpfCnpj, tomador.RazaoSocial, tomador.Endereco.Endereco,
            tomador.Contato.Telefone, tomador.Contato.Email }))
        return nullptr;
    const bool estrangeiro = TomadorEstrangeiro();
    std::unique_ptr<TDfxXmlNode> grupo = CreateElement(TagTomador);
    anexar(*grupo, GerarIdentificacaoTomador());
    // Needs all three: a version that has the element, a customer abroad and a tax id that is not
    // blank.
    if (GerarNifTomador && estrangeiro && !tomador.Identificacao.Nif.trimmed().isEmpty())
        anexar(*grupo, Texto("#38", "NifTomador", 1, 40, 1, tomador.Identificacao.Nif, "NIF do Tomador"));
    anexar(*grupo, Texto("#39", "RazaoSocial", 1, 115, 0, tomador.RazaoSocial, "Razão social ou Nome"));
    // The two address forms exclude each other. A foreign customer never falls back to the
    // domestic form, so under version 2.03 such a customer is written without an address.
    if (!estrangeiro)
        anexar(*grupo, GerarEndereco());
    else if (ComEnderecoExterior && !tomador.Endereco.Endereco.trimmed().isEmpty())
        anexar(*grupo, GerarEnderecoExterior());
    anexar(*grupo, GerarContato());
    return grupo;
}

std::unique_ptr<TDfxXmlNode> TNFSeW_ABRASFv2::GerarIdentificacaoTomador()
{
    const TIdentificacao& id = NFSe->Tomador.Identificacao;
    if (!algumPreenchido({ id.CpfCnpj, id.InscricaoMunicipal }))
        return nullptr;
    std::unique_ptr<TDfxXmlNode> grupo = CreateElement(QStringLiteral("IdentificacaoTomador"));
    // Tested again because the group may exist for the municipal registration alone; without the
    // test, a blank number would be treated as a CPF.
    if (!id.CpfCnpj.trimmed().isEmpty())
        anexar(*grupo, GerarCPFCNPJ(id.CpfCnpj));
    anexar(*grupo,
        Texto("#37", "InscricaoMunicipal", 1, 15, NrOcorrInscMunTomador, id.InscricaoMunicipal, "Inscrição Municipal"));
    return grupo;
}

std::unique_ptr<TDfxXmlNode> TNFSeW_ABRASFv2::GerarEndereco()
{
    const TEndereco& e = NFSe->Tomador.Endereco;
    // The complement and the country code do not count as an address: with only those filled in,
    // the group is omitted.
    if (!algumPreenchido({ e.Endereco, e.Numero, e.Bairro, e.CodigoMunicipio, e.UF, e.CEP }))
        return nullptr;
    std::unique_ptr<TDfxXmlNode> grupo = CreateElement(QStringLiteral("Endereco"));
    anexar(*grupo, Texto("#40", "Endereco", 1, 125, 0, e.Endereco, "Endereço"));
    anexar(*grupo, Texto("#41", "Numero", 1, 10, 0, e.Numero, "Número"));
    anexar(*grupo, Texto("#42", "Complemento", 1, 60, 0, e.Complemento, "Complemento"));
    anexar(*grupo, Texto("#43", "Bairro", 1, 60, 0, e.Bairro, "Bairro"));
    anexar(*grupo,
        Texto("#44", "CodigoMunicipio", 7, 7, 0, Somente_Digitos(e.CodigoMunicipio), "Código IBGE do município"));
    anexar(*grupo, Texto("#45", "Uf", 2, 2, 0, e.UF, "Sigla do Estado"));
    anexar(*grupo, Inteiro("#46", "CodigoPais", 4, 4, NrOcorrCodigoPaisTomador, e.CodigoPais, "Código do País"));
    // The eight characters are digits alone, so "01310-100" is written as "01310100".
    anexar(*grupo, Texto("#47", "Cep", 8, 8, 0, Somente_Digitos(e.CEP), "CEP"));
    return grupo;
}

std::unique_ptr<TDfxXmlNode> TNFSeW_ABRASFv2::GerarEnderecoExterior()
{
    const TEndereco& e = NFSe->Tomador.Endereco;
    // There is no blank test here; GerarTomador calls this only when the address text is filled
    // in.
    std::unique_ptr<TDfxXmlNode> grupo = CreateElement(QStringLiteral("EnderecoExterior"));
    anexar(*grupo, Inteiro("#46", "CodigoPais", 4, 4, 0, e.CodigoPais, "Código do País"));
    // Abroad, the whole address is expected in the single Endereco field; number, district and
    // postal code are not written separately.
    anexar(*grupo, Texto("#40", "EnderecoCompletoExterior", 1, 255, 0, e.Endereco, "Endereço Completo no Exterior"));
    return grupo;
}

std::unique_ptr<TDfxXmlNode> TNFSeW_ABRASFv2::GerarContato()
{
    const TContato& c = NFSe->Tomador.Contato;
    if (!algumPreenchido({ c.Telefone, c.Email }))
        return nullptr;
    std::unique_ptr<TDfxXmlNode> grupo = CreateElement(QStringLiteral("Contato"));
    // A two-digit area code and a nine-digit number fill the limit of 11 exactly, so a country
    // prefix would go past it.
    anexar(*grupo, Texto("#48", "Telefone", 1, 11, 0, Somente_Digitos(c.Telefone), "Telefone"));
    anexar(*grupo, Texto("#49", "Email", 1, 80, 0, c.Email, "E-mail"));
    return grupo;
}

std::unique_ptr<TDfxXmlNode> TNFSeW_ABRASFv2::GerarIntermediario()
{
    const TDadosIntermediario& intermediario = NFSe->Intermediario;
    // A name or a document number is enough; the municipality code alone does not create the
    // group.
    if (!algumPreenchido({ intermediario.RazaoSocial, intermediario.Identificacao.CpfCnpj }))
        return nullptr;
    std::unique_ptr<TDfxXmlNode> grupo = CreateElement(TagIntermediario);
    anexar(*grupo, GerarIdentificacaoIntermediario());
    anexar(*grupo,
        Texto(
            "#39", "RazaoSocial", 1, 115, NrOcorrRazaoSocialInterm, intermediario.RazaoSocial, "Razão social ou Nome"));
    // The count comes from GerarXml: 1 for versions 2.03 and 2.04, otherwise -1. The code is
    // passed as stored, without reducing it to digits, so it must already be seven characters
    // long.
    anexar(*grupo,
        Texto("#31", "CodigoMunicipio", 7, 7, NrOcorrCodigoMunicInterm, intermediario.CodigoMunicipio,
            "Código IBGE do município"));
    return grupo;
}

std::unique_ptr<TDfxXmlNode> TNFSeW_ABRASFv2::GerarIdentificacaoIntermediario()
{
    const TIdentificacao& id = NFSe->Intermediario.Identificacao;
    // Stricter than the customer's identification: a municipal registration without a CPF or CNPJ
    // writes nothing, so an intermediary known only by name has no identification group.
    if (id.CpfCnpj.trimmed().isEmpty())
        return nullptr;
    std::unique_ptr<TDfxXmlNode> grupo = CreateElement(QStringLiteral("IdentificacaoIntermediario"));
    anexar(*grupo, GerarCPFCNPJ(id.CpfCnpj));
    anexar(*grupo, Texto("#37", "InscricaoMunicipal", 1, 15, 0, id.InscricaoMunicipal, "Inscrição Municipal"));
    return grupo;
}

std::unique_ptr<TDfxXmlNode> TNFSeW_ABRASFv2::GerarConstrucaoCivil()
{
    const TDadosConstrucaoCivil& obra = NFSe->ConstrucaoCivil;
    // The work's code decides whether the group exists; an Art without it is not written. Once the
    // group exists, both elements are requested with a count of 1, even if Art is blank.
    if (obra.CodigoObra.trimmed().isEmpty())
        return nullptr;
    std::unique_ptr<TDfxXmlNode> grupo = CreateElement(QStringLiteral("ConstrucaoCivil"));
    anexar(*grupo, Texto("#50", "CodigoObra", 1, 15, 1, obra.CodigoObra, "Código da Obra"));
    anexar(*grupo, Texto("#51", "Art", 1, 15, 1, obra.Art, "Anotação de Responsabilidade Técnica"));
    return grupo;
}

} // namespace pellurix::dfe::nfse
