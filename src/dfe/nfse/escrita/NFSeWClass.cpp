/*
 * Supplies what the NFS-e layout writers inherit: options read from the provider's parameters, ids
 * for the declaration and the RPS, the CPF or CNPJ group, and the formatting of service codes,
 * rates and itemised descriptions. Configuracao has to run before anything is written, since it
 * fills the members that the writing steps consult. The methods work on the document behind NFSe,
 * which this class does not own; several of them change it, so later steps read the ids, totals
 * and description that earlier ones stored there.
 */
#include "dfe/nfse/escrita/NFSeWClass.h"

#include "dfe/core/texto/DFeExcecao.h"
#include "dfe/nfse/configuracao/ConfigProvedor.h"
#include "dfe/nfse/configuracao/ServicosNFSe.h"
#include "dfe/nfse/modelo/NFSe.h"
#include "dfe/nfse/provedor/ProvedorNFSe.h"
#include "shared/texto/Texto.h"

#include <QJsonArray>
#include <QJsonDocument>

#if __has_include(<cxxabi.h>)
#include <cstdlib>
#include <cxxabi.h>
#endif

namespace pellurix::dfe::nfse {

namespace {

QString numero(const Decimal& valor)
{
    return valor.normalizado().toString();
}

// Four digits with a point in the middle; a code longer than five characters stays as it is.
QString formatarCodigoItem(const QString& codigo)
{
    if (codigo.size() > 5)
        return codigo;
    // The trip through a number drops leading zeros and the padding restores them up to four
    // digits: "1.05" gives 105, then "0105", then "01.05". "7" ends as "00.07", and an empty code
    // converts to 0 and ends as "00.00".
    const QString digitos = QString::number(Somente_Digitos(codigo).toLongLong()).rightJustified(4, u'0');
    return digitos.left(2) + QLatin1Char('.') + digitos.mid(2);
}

} // namespace

QString nomeDaClasseNFSe(const std::type_info& tipo)
{
    QString nome = QString::fromLatin1(tipo.name());
#if __has_include(<cxxabi.h>)
    int estado = 0;
    // The demangler allocates the buffer it returns, so it must go back through free. On failure
    // it returns null and the raw type name stays in use.
    if (char* legivel = abi::__cxa_demangle(tipo.name(), nullptr, nullptr, &estado)) {
        nome = QString::fromLatin1(legivel);
        std::free(legivel);
    }
#endif
    // The cut starts at the second colon of the last "::", which remove then deletes:
    // "nfse::TNFSeWClass" becomes ":TNFSeWClass", then "TNFSeWClass". Without "::" the index is
    // -1, so the cut starts at 0 and keeps the whole name.
    return nome.mid(nome.lastIndexOf(QLatin1String("::")) + 1).remove(QLatin1Char(':'));
}

// Configuracao is not called here because a virtual call from a constructor would not reach the
// layout's override. The provider is held by reference and must outlive the writer.
TNFSeWClass::TNFSeWClass(IDfxNFSeXProvider& provedor)
    : TDfxXmlWriter(std::make_unique<TXmlWriterOptions>())
    , m_provedor(provedor)
{
}

TNFSeWClass::~TNFSeWClass() = default;

TXmlWriterOptions& TNFSeWClass::GetOpcoes()
{
    // The cast is unchecked; it holds because the constructor hands the base a TXmlWriterOptions.
    return static_cast<TXmlWriterOptions&>(Opcoes());
}

bool TNFSeWClass::GerarXml()
{
    // typeid of the dereferenced object yields its dynamic type, so the message names the concrete
    // layout rather than this base.
    throw EDfxDFeException(nomeDaClasseNFSe(typeid(*this)) + QStringLiteral(".GerarXml, não implementado"));
}

QString TNFSeWClass::ObterNomeArquivo()
{
    // A null NFSe gives just ".xml". The "Dec_" and "Rps_" prefixes hold no digits, so both ids
    // lead to the same name: number 15 with series "A1" gives "151.xml".
    return Somente_Digitos(NFSe ? NFSe->InfID.ID : QString()) + QStringLiteral(".xml");
}

void TNFSeWClass::Configuracao()
{
    FormatoEmissao = TDfxTipoCampo::txDataHora;
    FormatoCompetencia = TDfxTipoCampo::txDataHora;
    FormatoDiscriminacao = fdNenhum;
    FormatoItemListaServico = 0;
    const TDfxNFSeXConfigParams& params = m_provedor.GetConfigGeral().Params;
    // Later parameters win over earlier ones.
    const std::pair<const char*, int> formatos[]
        = { { "NaoFormatarItemServico", 1 }, { "NaoFormatarItemServicoSemZeroEsquerda", 3 },
              { "FormatarItemServicoSemZeroEsquerda", 2 }, { "FormatarItemServicoNaoSeAplica", 4 } };
    // There is no break, so the last match in the table stays: with both NaoFormatarItemServico
    // and FormatarItemServicoNaoSeAplica present, the format is 4. With none of them it remains 0.
    for (const auto& [nome, formato] : formatos)
        if (params.TemParametro(QLatin1String(nome)))
            FormatoItemListaServico = formato;
    FormatoAliq = params.TemParametro(QStringLiteral("Aliquota2Casas")) ? TDfxTipoCampo::txDec2 : TDfxTipoCampo::txDec4;
    DivAliq100 = params.TemParametro(QStringLiteral("Dividir100"));
    TamMinExigibilidadeISS = 1;
    TamMaxExigibilidadeISS = 1;
    OcorrenciaItemListaServico = 1;
    GerarIDRps = false;
    GerarNSRps = true;
}

void TNFSeWClass::DefinirIDRps()
{
    // Writes the same InfID.ID field as DefinirIDDeclaracao, so whichever runs last decides the id
    // left in the document. NFSe must be set.
    NFSe->InfID.ID
        = QStringLiteral("Rps_") + Somente_Digitos(NFSe->IdentificacaoRps.Numero) + NFSe->IdentificacaoRps.Serie;
}

void TNFSeWClass::DefinirIDDeclaracao()
{
    NFSe->InfID.ID
        = QStringLiteral("Dec_") + Somente_Digitos(NFSe->IdentificacaoRps.Numero) + NFSe->IdentificacaoRps.Serie;
}

std::unique_ptr<TDfxXmlNode> TNFSeWClass::GerarCNPJ(const QString& cnpj)
{
    return AddNode(TDfxTipoCampo::txTexto, QStringLiteral("#1"), QStringLiteral("Cnpj"), 14, 14, 1,
        Somente_Digitos(cnpj), QStringLiteral("CNPJ(MF)"));
}

std::unique_ptr<TDfxXmlNode> TNFSeWClass::GerarCPFCNPJ(const QString& cpfCnpj)
{
    std::unique_ptr<TDfxXmlNode> grupo = CreateElement(QStringLiteral("CpfCnpj"));
    const QString digitos = Somente_Digitos(cpfCnpj);
    // The digit count alone picks the element: 12 or more go to Cnpj, while 11 or fewer, even
    // none, go to Cpf.
    if (digitos.size() > 11)
        grupo->AppendChild(GerarCNPJ(digitos));
    else
        grupo->AppendChild(AddNode(TDfxTipoCampo::txTexto, QStringLiteral("#1"), QStringLiteral("Cpf"), 11, 11, 1,
            digitos, QStringLiteral("CPF")));
    return grupo;
}

QString TNFSeWClass::FormatarItemServico(const QString& codigo, int formato)
{
    // Formats other than 4 start from the pointed form, so "105" and "01.05" give equal results.
    // From "01.05", format 1 gives "0105", 2 gives "1.05" and 3 gives "105"; "10.05" has no
    // leading zero to lose and stays "10.05" under format 2.
    QString resultado = formato == 4 ? codigo : formatarCodigoItem(codigo);
    switch (formato) {
    case 1:
        return Somente_Digitos(resultado);
    case 2:
        return resultado.startsWith(u'0') ? resultado.mid(1, 4) : resultado;
    case 3:
        resultado = Somente_Digitos(resultado);
        return resultado.startsWith(u'0') ? resultado.mid(1, 4) : resultado;
    default:
        return resultado;
    }
}

Decimal TNFSeWClass::NormatizarAliquota(bool dividir, const Decimal& aliquota)
{
    // Values below 1 are read as fractions, so 0.05 becomes 5, while 1 and above count as
    // percentages already.
    Decimal resultado = aliquota < Decimal(1) ? aliquota * Decimal(100) : aliquota;
    // Two more decimal places are enough to divide by 100 without losing digits: 2.5 has one place
    // and becomes 0.025 with three.
    if (dividir)
        resultado = resultado.dividido(Decimal(100), resultado.escala() + 2, Arredondamento::MeioParaCima);
    return resultado.normalizado();
}

QString TNFSeWClass::ObterNomeMunicipio(int codigo, QString& uf) const
{
    return NomeMunicipioNFSe(IniParams, codigo, uf);
}

QString TNFSeWClass::MontarItemTabulado(const TItemServicoCollectionItem& item)
{
    return QStringLiteral("[[Descricao=") + item.Descricao + QStringLiteral("][ItemServico=") + item.ItemListaServico
        + QStringLiteral("][Quantidade=") + numero(item.Quantidade) + QStringLiteral("][ValorUnitario=")
        + numero(item.ValorUnitario) + QStringLiteral("][ValorServico=") + numero(item.ValorTotal)
        + QStringLiteral("][ValorBaseCalculo=") + numero(item.BaseCalculo) + QStringLiteral("][Aliquota=")
        + numero(item.Aliquota) + QStringLiteral("]]");
}

QString TNFSeWClass::MontarItemJson(const TItemServicoCollectionItem& item)
{
    // The description as a JSON string, escaped by the JSON writer.
    QString descricao = QString::fromUtf8(QJsonDocument(QJsonArray { item.Descricao }).toJson(QJsonDocument::Compact));
    // A JSON document needs an array or object at its top, so the text was wrapped in an array;
    // dropping the first and last characters removes the brackets and leaves the quoted string.
    descricao = descricao.mid(1, descricao.size() - 2);
    return QStringLiteral("{\"Descricao\":") + descricao + QStringLiteral(",\"ValorUnitario\":")
        + numero(item.ValorUnitario) + QStringLiteral(",\"Quantidade\":") + numero(item.Quantidade)
        + QStringLiteral(",\"ValorServico\":") + numero(item.ValorTotal) + QLatin1Char('}');
}

void TNFSeWClass::TotalizarItensServico()
{
    TDadosServico& servico = NFSe->Servico;
    // Past this point there is at least one item, which is why ultimo can be dereferenced after
    // the loop.
    if (FormatoDiscriminacao == fdNenhum || servico.ItemServico.isEmpty())
        return;
    TValores total;
    const TItemServicoCollectionItem* ultimo = nullptr;
    QString texto;
    for (const TItemServicoCollectionItem& item : servico.ItemServico) {
        total.ValorDeducoes += item.ValorDeducoes;
        total.ValorServicos += item.ValorTotal;
        total.DescontoCondicionado += item.DescontoCondicionado;
        total.DescontoIncondicionado += item.DescontoIncondicionado;
        total.BaseCalculo += item.BaseCalculo;
        total.ValorPis += item.ValorPis;
        total.ValorCofins += item.ValorCofins;
        total.ValorInss += item.ValorInss;
        total.ValorIr += item.ValorIr;
        total.ValorCsll += item.ValorCsll;
        total.ValorIss += item.ValorIss;
        total.ValorIssRetido += item.ValorIssRetido;
        ultimo = &item;
        switch (FormatoDiscriminacao) {
        case fdTabulado:
            texto += MontarItemTabulado(item);
            break;
        case fdJson:
            texto += (texto.isEmpty() ? QString() : QStringLiteral(",")) + MontarItemJson(item);
            break;
        default:
            // Each description gets a leading semicolon, the first included: items A and B give
            // ";A;B". The ABRASF v2 writer later turns the semicolons into the provider's
            // line-break text.
            texto += QLatin1Char(';') + item.Descricao;
        }
    }
    // A code cannot be summed, so the last item's code stands for the whole service, as its rates
    // do below.
    servico.ItemListaServico = ultimo->ItemListaServico;
    if (FormatoDiscriminacao == fdTabulado)
        servico.Discriminacao = QLatin1Char('{') + texto + QLatin1Char('}');
    else if (FormatoDiscriminacao == fdJson)
        servico.Discriminacao = QStringLiteral("{[") + texto + QStringLiteral("]}");
    else
        servico.Discriminacao = texto;
    // Fields are copied one by one so that those without a total, such as OutrasRetencoes and
    // IssRetido, keep the document's values. The items stay unchanged, so a second call gives the
    // same totals.
    TValores& v = servico.Valores;
    v.ValorDeducoes = total.ValorDeducoes;
    v.ValorServicos = total.ValorServicos;
    v.DescontoCondicionado = total.DescontoCondicionado;
    v.DescontoIncondicionado = total.DescontoIncondicionado;
    v.BaseCalculo = total.BaseCalculo;
    v.ValorPis = total.ValorPis;
    v.ValorCofins = total.ValorCofins;
    v.ValorInss = total.ValorInss;
    v.ValorIr = total.ValorIr;
    v.ValorCsll = total.ValorCsll;
    v.ValorIss = total.ValorIss;
    v.ValorIssRetido = total.ValorIssRetido;
    v.Aliquota = ultimo->Aliquota;
    v.AliquotaPis = ultimo->AliquotaPis;
    v.AliquotaCofins = ultimo->AliquotaCofins;
    v.AliquotaInss = ultimo->AliquotaInss;
    v.AliquotaIr = ultimo->AliquotaIr;
    v.AliquotaCsll = ultimo->AliquotaCsll;
}

} // namespace pellurix::dfe::nfse
