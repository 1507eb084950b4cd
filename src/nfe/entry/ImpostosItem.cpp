/*
 * Proposes the tax data of an item while it is being entered and adds up the PIS and COFINS of the
 * whole NF. The suggestions weigh what was chosen in the assistant against the product's record,
 * the nature of the CFOP and the states of the company and the recipient. Most functions only read
 * the NF and return a value for the caller to apply; the exception is the toggle that opens or
 * closes the ICMS rate, which changes a flag on the NF. Where the user has to decide or be told
 * something, the function shows the message itself.
 */
#include "nfe/entry/ImpostosItem.h"

#include "nfe/entry/Assistente.h"
#include "nfe/entry/SugestoesImpostos.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/fiscal/NaturezasOperacao.h"
#include "shared/fiscal/RegrasFiscais.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/produtos/CodigosProduto.h"
#include "shared/texto/Utf8.h"

#include <QSqlQuery>

namespace pellurix::nfe {

namespace {

QString colunaProduto(const QString& codigo, const QString& coluna)
{
    return MostraCampo_Txt(QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO"), codigo, coluna).trimmed();
}

Decimal termo(const Decimal& aliquota, const ItemNF& item, const Decimal& baseReduzida)
{
    const Decimal base = baseReduzida > Decimal() ? baseReduzida : item.VALOR_TOTAL_COM_DESCONTO;
    return (aliquota * base).dividido(Decimal::fromString(u"100"), 2, Arredondamento::MeioParaPar);
}

} // namespace

QString Sugere_CFOP_Item(
    const NotaEntrada& nota, const QString& codigoProduto, bool dentroDoEstado, bool& abrirConsulta)
{
    abrirConsulta = false;
    // A CFOP already chosen in the assistant is returned as it stands, except for a sale, where
    // each product's own CFOP is looked up.
    if (!nota.botoes.edCFOP.isEmpty() && Finalidade_Assistente(nota) != QLatin1String("VENDA"))
        return nota.botoes.edCFOP;
    QString cfop = colunaProduto(codigoProduto,
        dentroDoEstado ? QStringLiteral("CFOP_PADRAO_PARA_DENTRO") : QStringLiteral("CFOP_PADRAO_PARA_FORA"));
    const FinalidadeAssistente f = nota.botoes.finalidade;
    // A service replaces the product's CFOP with a fixed one and needs no lookup. Transfer,
    // shipment, return and purpose index 3 keep the product's CFOP but ask the caller to open the
    // lookup, since that CFOP is only a starting point.
    if (f == FinalidadeAssistente::Servicos)
        cfop = nota.wizard.OperacaoDest != 0 ? QStringLiteral("6.933") : QStringLiteral("5.933");
    else if (f == FinalidadeAssistente::Transferencia || f == FinalidadeAssistente::Remessa
        || f == FinalidadeAssistente::Retorno || nota.cab.finalidadeIndice == 3)
        abrirConsulta = true;
    // Tested last, so a recipient abroad overrides the choices above, services included. A missing
    // export CFOP only gives a notice, and the empty value is still returned.
    if (nota.cab.ufDestinatario.trimmed().toUpper() == QLatin1String("EX")) {
        cfop = colunaProduto(codigoProduto, QStringLiteral("CFOP_PADRAO_PARA_EXTERIOR"));
        if (Cfop_Armazenado(cfop).isEmpty())
            Avisa_CFOP_Exterior_Ausente(codigoProduto);
    }
    // The rest of the NF works with a comma in the CFOP, so "6.933" leaves as "6,933".
    return cfop.replace(QLatin1Char('.'), QLatin1Char(','));
}

void Avisa_CFOP_Exterior_Ausente(const QString& codigoProduto)
{
    ExibeMsg(t("O produto ") + codigoProduto.trimmed()
            + t(" não tem o CFOP de venda para o exterior cadastrado (\"CFOP padrão para exterior\" no cadastro do "
                "produto).|Informe o CFOP do item ou cadastre-o no produto."),
        t("CFOP PARA O EXTERIOR"), MsgInformacao);
}

CodigosICMSItem Sugere_CST_CSOSN_Item(const NotaEntrada& nota, const QString& codigoProduto, const QString& cfop,
    bool dentroDoEstado, const QString& compativel)
{
    CodigosICMSItem r;
    const QString csosnProduto = colunaProduto(
        codigoProduto, dentroDoEstado ? QStringLiteral("CSOSN_PARA_DENTRO") : QStringLiteral("CSOSN_PARA_FORA"));
    const QString cstProduto = Sugere_CST_Item(codigoProduto, dentroDoEstado, nota.cab.inscEstRg);
    const QString& escolhido = nota.botoes.codigoAssistente;
    const bool escolhaCST = escolhido.startsWith(QStringLiteral("CST"));
    // "CST: 060" becomes "060". A CSOSN choice has no such prefix and passes through unchanged.
    const QString codigoEscolhido = QString(escolhido).remove(QStringLiteral("CST: ")).trimmed();
    const bool porCFOP = nota.botoes.tipo == TipoNotaAssistente::CFOP;
    // Out of state with a CFOP type of note, only the assistant's choice counts: one of the two
    // codes is filled and the product's record is not used directly.
    if (!dentroDoEstado && porCFOP) {
        if (escolhaCST)
            r.cst = codigoEscolhido;
        else
            r.csosn = CSOSN_Sugerido(nota, codigoEscolhido, false);
        return r;
    }
    const bool venda = Natureza_E_Venda(cfop);
    if (dentroDoEstado && !nota.botoes.edCFOP.isEmpty()) {
        // The first code available wins: the assistant's, then the product's for a normal purpose,
        // then the one compatible with the CFOP, and at last the product's again.
        if (escolhaCST)
            r.cst = !codigoEscolhido.isEmpty()                           ? codigoEscolhido
                : nota.botoes.finalidade == FinalidadeAssistente::Normal ? cstProduto
                : !compativel.isEmpty()                                  ? compativel
                                                                         : cstProduto;
        else
            r.csosn = !codigoEscolhido.isEmpty() ? codigoEscolhido
                : venda                          ? csosnProduto
                                                 : CSOSN_Sugerido(nota, compativel, true);
        return r;
    }
    // With no assistant CFOP in play, both codes are filled and the caller can use the one its tax
    // regime needs. A sale follows the product; another nature prefers the compatible code and
    // falls back to the product when there is none.
    if (venda) {
        r.cst = cstProduto;
        r.csosn = csosnProduto;
    } else {
        r.cst = compativel.isEmpty() ? cstProduto : compativel;
        r.csosn = compativel.isEmpty() ? csosnProduto : CSOSN_Sugerido(nota, compativel, true);
    }
    return r;
}

// The states are compared exactly as given, so both must arrive in the same case; "sp" and "SP"
// would be taken as an interstate operation.
Decimal Aliquota_ICMS_Por_UF(const QString& ufEmpresa, const QString& ufDestino)
{
    Decimal interna;
    Decimal interestadual;
    Busca_Aliquotas_ICMS_Interestaduais(ufEmpresa, ufDestino, interna, interestadual);
    return ufEmpresa == ufDestino ? interna : interestadual;
}

// Zero means that no rate is suggested: a Simples company, or a nature that is not a sale.
Decimal Sugere_AliqICMS_Item(const NotaEntrada& nota, const QString& cfop)
{
    if (Regime_Simples(nota) || !Natureza_E_Venda(cfop))
        return {};
    return Aliquota_ICMS_Por_UF(UF_Empresa(nota), nota.cab.estado.trimmed().toUpper());
}

Decimal Sugere_FCP_Item(const NotaEntrada& nota, const QString& codigoProduto)
{
    // Both conditions are needed: a Simples company without this setting still gets the product's
    // rate for the issuing branch.
    if (Config_NF(QStringLiteral("NFE_SIMPLES_SEM_DIFAL")).trimmed() == QLatin1String("S") && Config_CRT_Simples())
        return {};
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT ALIQUOTA_FCP FROM PRODUTOS_TRIB WHERE CODIGO_PRODUTO = ? AND CODIGO_FILIAL = ?"),
        { codigoProduto, nota.cab.filialEmitente });
    // Only the goods the law names carry the fund: a product without its own rate has none, and the recipient's
    // state reaches an interstate sale only through the substitution or the interstate difference.
    return q.next() ? decimalDoCampo(q, 0) : Decimal();
}

// Returns true only when the flag actually changed, in either direction. The free policy skips the
// three refusals below, but not the confirmation for opening the rate on a sale.
bool Alterna_Aliquota_ICMS_Aberta(NotaEntrada& nota, const QString& codigoProduto, const QString& cfop)
{
    const bool livre = nota.politica.aliquotaAbertaSemRecusa;
    if (!livre && codigoProduto.trimmed().isEmpty())
        return false;
    const QString titulo = t("ALÍQUOTA DE ICMS");
    // A complete CFOP has five characters, such as "5,102"; the nature of a shorter one could not
    // be judged below.
    if (!livre && cfop.trimmed().size() != 5) {
        ExibeMsg(t("É preciso informar o CFOP antes de alterar a alíquota."), titulo, MsgInformacao);
        return false;
    }
    const bool venda = Natureza_E_Venda(cfop);
    // A Simples company cannot open the rate on a sale; the message shows the standard rate
    // between the two states instead.
    if (!livre && Config_CRT_Simples() && venda) {
        const QString ufEmpresa = UF_Empresa(nota);
        const QString ufDestino = nota.cab.estado.trimmed().toUpper();
        ExibeMsg(t("Não é possível alterar a Alíquota do ICMS numa operação de VENDA.||CFOP :") + cfop + t("|")
                + t("Alíquota ICMS de ") + ufEmpresa + t(" para ") + ufDestino + t(": ")
                + Aliquota_ICMS_Por_UF(ufEmpresa, ufDestino)
                      .toString(2, Arredondamento::MeioParaPar)
                      .replace(QLatin1Char('.'), QLatin1Char(',')),
            titulo, MsgInformacao);
        return false;
    }
    if (!nota.aliquotaICMSAberta) {
        // Only a sale asks for confirmation; for other natures the second test is not reached and
        // the rate opens at once.
        if (venda
            && ExibeMsg(t("Confirma deixar ABERTO todas alíquotas de ICMS desta NF ?||Ao confirmar esta operação, a "
                          "Alíquota de ICMS vai ficar aberto, permitindo que você informe qualquer alíquota para "
                          "qualquer tipo de NF (inclusive alíquota ZERO), até mesmo para NF de saida para outros "
                          "estados, de devolução OU de entrada."),
                   t("ABRIR ALÍQUOTA DE ICMS"), MsgPergunta)
                != RespSim)
            return false;
        nota.aliquotaICMSAberta = true;
        return true;
    }
    nota.aliquotaICMSAberta = false;
    if (venda)
        ExibeMsg(t("Todas alíquotas de ICMS desta NF voltaram ao padrão do sistema."), titulo, MsgInformacao);
    return true;
}

// The question appears only for a positive rate in a Simples company that has the setting on. Any
// answer but "Sim" turns the typed rate into 0; in the other cases it returns untouched.
Decimal Confirma_FCP_Digitado(const Decimal& aliquota)
{
    if (!(aliquota > Decimal()) || Config_NF(QStringLiteral("NFE_SIMPLES_SEM_DIFAL")).trimmed() != QLatin1String("S")
        || !Config_CRT_Simples())
        return aliquota;
    const int r = ExibeMsg(t("Tem certeza que deseja informar FCP? ||Empresas optantes pelo Simples Nacional não "
                             "recolhem FCP. "),
        t("ABRIR ALÍQUOTA DE ICMS"), MsgPergunta);
    return r == RespSim ? aliquota : Decimal();
}

// Without a reduction the result is 0, which tells the caller there is no reduced base, not that
// the item is worth nothing. For 2 × 50.00 and a reduction of 10 it is 90.00. The value is not
// rounded to the cent here.
Decimal Calcula_BC_Reduzida_Item(const Decimal& quantidade, const Decimal& valorUnitario, const Decimal& reducao)
{
    if (!(reducao > Decimal()))
        return {};
    const Decimal base = quantidade * valorUnitario;
    const Decimal reduzida
        = base - (base * reducao).dividido(Decimal::fromString(u"100"), 10, Arredondamento::MeioParaPar);
    return reduzida > Decimal() ? reduzida : base;
}

// Uses the PIS base of each item, so a base typed for COFINS alone does not affect this total; an
// NF without items gives 0.
Decimal Calcula_VrTotal_PIS(const NotaEntrada& nota)
{
    Decimal soma;
    for (const ItemNF& item : nota.itens)
        soma = soma + termo(item.ALIQ_PIS, item, item.VR_BC_PIS_Q07);
    return soma;
}

Decimal Calcula_VrTotal_COFINS(const NotaEntrada& nota)
{
    Decimal soma;
    for (const ItemNF& item : nota.itens)
        soma = soma + termo(item.ALIQ_COFINS, item, item.VR_BC_COFINS_S08);
    return soma;
}

// No value means the text is not a bar code and the field stays as typed. Otherwise the result is
// the field's new content, so the caller must test for a value and not for empty text.
std::optional<QString> Campo_Tributo_Com_Codigo_Barras(CampoTributo campo, const QString& digitado)
{
    if (Texto_Codigo_Barras_No_Campo(digitado).isEmpty())
        return std::nullopt;
    const QString aliquota = t("|Por favor, informe a alíquota novamente.");
    QString frase;
    switch (campo) {
    case CampoTributo::CFOP:
        frase = t(" campo CFOP.|Por favor, informe o CFOP novamente.");
        break;
    case CampoTributo::NCM:
        frase = t(" campo NCM.|Por favor, informe o NCM novamente.");
        break;
    case CampoTributo::AliquotaICMS:
        frase = t(" campo Alíquota ICMS.") + aliquota;
        break;
    case CampoTributo::Reducao:
        frase = t(" campo Alíquota de Redução BC.") + aliquota;
        break;
    case CampoTributo::FCP:
        frase = t(" campo Alíquota FCP.") + aliquota;
        break;
    case CampoTributo::IPI:
        frase = t(" campo Alíquota IPI.") + aliquota;
        break;
    case CampoTributo::PIS:
        frase = t("no campo Alíquota PIS.") + aliquota;
        break;
    case CampoTributo::COFINS:
        frase = t(" campo Alíquota COFINS.") + aliquota;
        break;
    }
    ExibeMsg(t("Você informou") + t(" um Código de Barras ") + frase, t("Validação"), MsgInformacao);
    // The CFOP is cleared to blank, a valid result distinct from no value; the other fields, NCM
    // included, go back to "0".
    return campo == CampoTributo::CFOP ? QString() : QStringLiteral("0");
}

} // namespace pellurix::nfe
