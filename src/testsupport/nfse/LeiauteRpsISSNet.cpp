/*
 * Checks an RPS against a fixed table of its groups and reports each departure as a line of text,
 * without a schema. FalhasDoLeiauteRpsISSNet parses the text and hands the root to rpsConferir,
 * which walks down the tree and carries the path of names with it. That path is the key into
 * rpsLayout, so one element name can have different rules at different depths. Failures gather in
 * one list passed by reference, and a failure does not stop the check of the siblings. Only local
 * names are compared; namespaces play no part.
 */
#include "testsupport/nfse/LeiauteRpsISSNet.h"

#include "dfe/core/xml/XmlDocument.h"

#include <map>
#include <vector>

namespace pellurix::teste {

using dfe::TDfxXmlDocument;
using dfe::TDfxXmlNode;

namespace {

// The element table of the layout: per group, its children in order, whether each is required, and the
// text's length limits (0, 0 for a group; a decimal's limits include the point; dates are written as
// dates).
struct RpsRegra {
    const char* nome;
    bool obrigatorio;
    // Zero together with a non-zero maximum allows an element that is present but empty, as
    // InformacoesComplementares does with 0 to 2000.
    int minimo = 0;
    // Zero is what marks a group: rpsConferir then descends instead of measuring, so the group
    // needs its own path in the table, CpfCnpj excepted.
    int maximo = 0;
};

const std::map<QString, std::vector<RpsRegra>>& rpsLayout()
{
    // Built once, on the first call, and only read afterwards. The order inside each list is the
    // order demanded of the children, so moving an entry changes what is accepted.
    static const std::map<QString, std::vector<RpsRegra>> layout = {
        { QStringLiteral("Rps"), { { "InfDeclaracaoPrestacaoServico", true } } },
        { QStringLiteral("Rps/InfDeclaracaoPrestacaoServico"),
            { { "Rps", false }, { "Competencia", true, 10, 10 }, { "Servico", true }, { "Prestador", true },
                { "TomadorServico", false }, { "Intermediario", false }, { "ConstrucaoCivil", false },
                { "RegimeEspecialTributacao", false, 1, 2 }, { "OptanteSimplesNacional", true, 1, 1 },
                { "IncentivoFiscal", true, 1, 1 }, { "InformacoesComplementares", false, 0, 2000 } } },
        { QStringLiteral("Rps/InfDeclaracaoPrestacaoServico/Rps"),
            { { "IdentificacaoRps", true }, { "DataEmissao", true, 10, 10 }, { "Status", true, 1, 1 },
                { "RpsSubstituido", false } } },
        { QStringLiteral("Rps/InfDeclaracaoPrestacaoServico/Rps/IdentificacaoRps"),
            { { "Numero", true, 1, 15 }, { "Serie", true, 1, 5 }, { "Tipo", true, 1, 1 } } },
        { QStringLiteral("Rps/InfDeclaracaoPrestacaoServico/Rps/RpsSubstituido"),
            { { "Numero", true, 1, 15 }, { "Serie", true, 1, 5 }, { "Tipo", true, 1, 1 } } },
        { QStringLiteral("Rps/InfDeclaracaoPrestacaoServico/Servico"),
            { { "Valores", true }, { "IssRetido", true, 1, 1 }, { "ResponsavelRetencao", false, 1, 1 },
                { "ItemListaServico", true, 1, 8 }, { "CodigoCnae", false, 1, 9 },
                { "CodigoTributacaoMunicipio", false, 1, 20 }, { "CodigoNbs", false, 1, 9 },
                { "Discriminacao", true, 1, 2000 }, { "CodigoMunicipio", true, 1, 7 }, { "CodigoPais", false, 4, 4 },
                { "ExigibilidadeISS", true, 1, 1 }, { "MunicipioIncidencia", false, 7, 7 },
                { "NumeroProcesso", false, 1, 30 } } },
        { QStringLiteral("Rps/InfDeclaracaoPrestacaoServico/Servico/Valores"),
            { { "ValorServicos", true, 2, 16 }, { "ValorDeducoes", false, 2, 16 }, { "ValorPis", false, 2, 16 },
                { "ValorCofins", false, 2, 16 }, { "ValorInss", false, 2, 16 }, { "ValorIr", false, 2, 16 },
                { "ValorCsll", false, 2, 16 }, { "OutrasRetencoes", false, 2, 16 }, { "ValorIss", false, 2, 16 },
                { "Aliquota", false, 2, 6 }, { "DescontoIncondicionado", false, 2, 16 },
                { "DescontoCondicionado", false, 2, 16 } } },
        { QStringLiteral("Rps/InfDeclaracaoPrestacaoServico/Prestador"),
            { { "CpfCnpj", true }, { "InscricaoMunicipal", false, 1, 15 } } },
        { QStringLiteral("Rps/InfDeclaracaoPrestacaoServico/TomadorServico"),
            { { "IdentificacaoTomador", false }, { "NifTomador", false, 1, 40 }, { "RazaoSocial", false, 1, 115 },
                { "Endereco", false }, { "EnderecoExterior", false }, { "Contato", false } } },
        { QStringLiteral("Rps/InfDeclaracaoPrestacaoServico/TomadorServico/IdentificacaoTomador"),
            { { "CpfCnpj", false }, { "InscricaoMunicipal", false, 1, 15 } } },
        { QStringLiteral("Rps/InfDeclaracaoPrestacaoServico/TomadorServico/Endereco"),
            { { "Endereco", false, 1, 125 }, { "Numero", false, 1, 10 }, { "Complemento", false, 1, 60 },
                { "Bairro", false, 1, 60 }, { "CodigoMunicipio", false, 7, 7 }, { "Uf", false, 2, 2 },
                { "Cep", false, 8, 8 } } },
        { QStringLiteral("Rps/InfDeclaracaoPrestacaoServico/TomadorServico/EnderecoExterior"),
            { { "CodigoPais", false, 4, 4 }, { "EnderecoCompletoExterior", false, 1, 255 } } },
        { QStringLiteral("Rps/InfDeclaracaoPrestacaoServico/TomadorServico/Contato"),
            { { "Telefone", false, 1, 11 }, { "Email", false, 1, 80 } } },
        { QStringLiteral("Rps/InfDeclaracaoPrestacaoServico/Intermediario"),
            { { "IdentificacaoIntermediario", false }, { "RazaoSocial", false, 1, 115 },
                { "CodigoMunicipio", true, 7, 7 } } },
        { QStringLiteral("Rps/InfDeclaracaoPrestacaoServico/Intermediario/IdentificacaoIntermediario"),
            { { "CpfCnpj", true }, { "InscricaoMunicipal", false, 1, 15 } } },
        { QStringLiteral("Rps/InfDeclaracaoPrestacaoServico/ConstrucaoCivil"),
            { { "CodigoObra", true, 1, 15 }, { "Art", true, 1, 15 } } },
    };
    return layout;
}

// Every departure of the document from the element table: an unknown or misplaced element, a required
// one missing, a text outside its limits. The CPF/CNPJ group holds one of its two choices.
void rpsConferir(const TDfxXmlNode& no, const QString& caminho, QStringList& falhas)
{
    if (no.LocalName() == QLatin1String("CpfCnpj")) {
        // A lone Cnpj child must hold 14 characters, another lone child 11. With no child or
        // several the length is -1, which equals neither and so is reported.
        const bool cnpj = no.Children().Count() == 1 && no.Children().Items(0)->LocalName() == QLatin1String("Cnpj");
        const int tamanho = no.Children().Count() == 1 ? int(no.Children().Items(0)->Content().size()) : -1;
        if (tamanho != (cnpj ? 14 : 11))
            falhas << caminho + QStringLiteral(": CpfCnpj inválido");
        return;
    }
    const auto grupo = rpsLayout().find(caminho);
    // Without rules nothing below this element can be judged, so the branch ends with one failure.
    if (grupo == rpsLayout().end()) {
        falhas << caminho + QStringLiteral(": grupo desconhecido");
        return;
    }
    const std::vector<RpsRegra>& regras = grupo->second;
    // First rule still open to the next child. It moves only forward, which enforces the order and
    // also refuses a repeated element.
    std::size_t proxima = 0;
    std::vector<bool> presente(regras.size(), false);
    for (const auto& filho : no.Children()) {
        // If Prestador (rule 3) comes before Servico (rule 2), proxima is 4 when Servico is
        // sought, so the search runs off the end. Servico is reported as out of order here and as
        // missing by the last loop.
        std::size_t i = proxima;
        while (i < regras.size() && filho->LocalName() != QString::fromLatin1(regras[i].nome))
            ++i;
        if (i == regras.size()) {
            falhas << caminho + QLatin1Char('/') + filho->LocalName()
                    + QStringLiteral(": fora de ordem ou desconhecido");
            // proxima stays where it was, so one stray element does not make the valid ones after
            // it fail.
            continue;
        }
        presente[i] = true;
        proxima = i + 1;
        const RpsRegra& r = regras[i];
        const QString subcaminho = caminho + QLatin1Char('/') + filho->LocalName();
        if (r.maximo == 0) {
            rpsConferir(*filho, subcaminho, falhas);
        } else {
            const qsizetype tamanho = filho->Content().size();
            if (tamanho < r.minimo || tamanho > r.maximo)
                falhas << subcaminho + QStringLiteral(": tamanho %1").arg(tamanho);
        }
    }
    // Runs after the children, since only then is it known which rules found no element. The
    // required children of an absent optional group are not asked for.
    for (std::size_t i = 0; i < regras.size(); ++i)
        if (regras[i].obrigatorio && !presente[i])
            falhas << caminho + QLatin1Char('/') + QString::fromLatin1(regras[i].nome) + QStringLiteral(": ausente");
}

} // namespace

QStringList FalhasDoLeiauteRpsISSNet(const QString& xml)
{
    TDfxXmlDocument documento;
    documento.LoadFromXml(xml);
    QStringList falhas;
    // The path starts with the root's own name, so a root named Servico, say, has no entry and
    // gives the single failure of an unknown group.
    rpsConferir(*documento.DocElement(), documento.DocElement()->LocalName(), falhas);
    return falhas;
}

} // namespace pellurix::teste
