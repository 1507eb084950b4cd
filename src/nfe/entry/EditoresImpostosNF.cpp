/*
 * Fills and guards the tax fields of the item editor held in nota.editor. Choosing a product
 * resets the editor and derives the CFOP first, since the CST or CSOSN, the ICMS rate and the
 * PIS/COFINS are suggested from it. Later edits of the origin or the CFOP then adjust only the
 * fields that depend on them. Rates are computed as Decimal but kept in the editor as text with a
 * decimal comma.
 */
#include "nfe/entry/EditoresImpostosNF.h"

#include "nfe/entry/Assistente.h"
#include "nfe/entry/ColunasCadastroNF.h"
#include "nfe/entry/DocumentoOrigemNF.h"
#include "nfe/entry/EscolhaCST.h"
#include "nfe/entry/ImpostosItem.h"
#include "nfe/entry/ItensNF.h"
#include "nfe/entry/NotaDevolucao.h"
#include "nfe/entry/SugestoesImpostos.h"
#include "shared/data/SqlGenerico.h"
#include "shared/fiscal/NaturezasOperacao.h"
#include "shared/fiscal/RegrasFiscais.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/texto/Utf8.h"

namespace pellurix::nfe {

namespace {
// Two places and a comma, as the editor's fields hold a rate: 18 becomes "18,00".
QString textoAliquota(const Decimal& aliquota)
{
    return aliquota.toString(2).replace(QLatin1Char('.'), QLatin1Char(','));
}


} // namespace

Decimal Aliquota_ICMS_Sugerida(
    const NotaEntrada& nota, const QString& ufOrigem, const QString& ufDestino, const QString& cst)
{
    const Decimal calculada = Calcula_Aliquota_ICMS(nota.paineis.calculadoraBase, nota.paineis.calculadoraValor);
    // The calculator wins only when all three hold: a purchase return, a rate above zero and the
    // totals option chosen. Otherwise its figures are ignored.
    if (NF_E_Devolucao_Compra(nota) && calculada > Decimal() && nota.paineis.calculadoraTotais)
        return calculada;
    // The first character is the origin digit, so "040" is looked up as "40". An empty CST skips
    // this test and takes the rate between the states.
    if (!cst.trimmed().isEmpty()
        && Coluna_CSOSN_CST(cst.trimmed().mid(1, 2), "TIPO_ALIQ_ICMS") == QLatin1String("ZERO"))
        return {};
    return Aliquota_ICMS_Por_UF(ufOrigem.trimmed().toUpper(), ufDestino.trimmed().toUpper());
}

Decimal Calcula_Aliquota_ICMS(const Decimal& base, const Decimal& valor)
{
    // Also keeps a zero base out of the division below.
    if (base <= Decimal() || valor <= Decimal())
        return {};
    // Base 150 and tax 18 give 1800 / 150 = 12; base 3 and tax 1 give 33.3333333333, cut at ten
    // places.
    return (valor * 100).dividido(base, 10, Arredondamento::MeioParaCima).normalizado();
}

void Confirma_Calculadora_ICMS(NotaEntrada& nota)
{
    // Rounding to two places happens only here, on the way into the field. With nothing usable
    // typed the field receives "0,00".
    nota.editor.aliquotaICMS = Calcula_Aliquota_ICMS(nota.paineis.calculadoraBase, nota.paineis.calculadoraValor)
                                   .toString(2)
                                   .replace(QLatin1Char('.'), QLatin1Char(','));
    nota.paineis.painelAberto = false;
}

AcaoEditor Libera_Editor_Tributo(NotaEntrada& nota, EditorTributo editor)
{
    EditorItemNF& e = nota.editor;
    if (e.codigo.trimmed().isEmpty())
        return AcaoEditor::Nada;
    const bool simples = Config_CRT_Simples();
    switch (editor) {
    case EditorTributo::CSOSN:
        if (!simples)
            return AcaoEditor::Nada;
        // A complete CFOP in the form's notation has five characters, as in "5,102".
        if (e.cfop.trimmed().size() != 5) {
            ExibeMsg(t("Informe o CFOP antes de prosseguir com o CSOSN."), QStringLiteral("CSOSN"), MsgInformacao);
            return AcaoEditor::Recusado;
        }
        return AcaoEditor::EscolherCSOSN;
    case EditorTributo::IPI: {
        const QString cfop = e.cfop.trimmed();
        if (cfop.isEmpty()) {
            ExibeMsg(t("Informe o CFOP antes de ativar o IPI."), t("Ativar IPI"), MsgInformacao);
            return AcaoEditor::Recusado;
        }
        // The CFOP decides whether IPI is allowed, so the test above must come first. The message
        // below depends on whether that CFOP is a sale.
        const CamposIPI ipi = Habilita_IPI_Pelo_CFOP(nota, cfop);
        if (ipi.habilitado)
            return AcaoEditor::Liberar;
        ExibeMsg(Natureza_E_Venda(cfop) ? t("A Empresa não está configurada como INDÚSTRIA.|Como tal, não pode "
                                            "aplicar IPI com um CFOP de VENDA.||")
                                        : t("A Empresa não está configurada como INDÚSTRIA e PERMITIR IPI NA VENDA."),
            t("Ativar IPI"), MsgInformacao);
        return AcaoEditor::Recusado;
    }
    case EditorTributo::BeneficioFiscal:
        return simples ? AcaoEditor::Nada : AcaoEditor::Liberar;
    // The remaining groups open under either regime once a product is in the editor.
    default:
        return AcaoEditor::Liberar;
    }
}

// Leaves at most one of the two codes filled: the CSOSN under Simples, the CST otherwise.
void Ajusta_Codigos_Pelo_Regime(NotaEntrada& nota)
{
    if (Config_CRT_Simples())
        nota.editor.cst.clear();
    else
        nota.editor.csosn.clear();
}

void Prepara_Editor_Do_Produto(NotaEntrada& nota, const ProdutoEntrada& produto)
{
    EditorItemNF& e = nota.editor;
    // Starting from an empty editor keeps values of the previous product from leaking into this
    // one.
    e = EditorItemNF {};
    e.codigo = produto.codigo;
    e.nome = produto.nome;
    e.ncm = produto.ncm;
    e.codigoBarra = produto.codigoBarra;
    e.beneficio = produto.beneficio;
    const bool dentro = Destino_Interno_Produto(nota);
    bool abrirConsulta = false;
    e.cfop = Sugere_CFOP_Item(nota, produto.codigo, dentro, abrirConsulta);
    const CodigosICMSItem codigos = Sugere_CST_CSOSN_Item(nota, produto.codigo, e.cfop, dentro, {});
    e.csosn = codigos.csosn;
    // Whatever code the CFOP or the wizard suggests, the goods keep their own origin.
    e.origem = Origem_Produto(produto.codigo, dentro);
    // Only a three-character CST has an origin digit to replace: origin 2 on "000" gives "200".
    // Another length is taken unchanged.
    e.cst = codigos.cst.size() == 3 ? e.origem + codigos.cst.mid(1) : codigos.cst;
    // The suggested rate is only the starting value; the CFOP's own priority taxation may override
    // it.
    e.aliquotaICMS = textoAliquota(Retorna_AliqICMS_Prioritaria(e.cfop, Sugere_AliqICMS_Item(nota, e.cfop)));
    e.aliquotaFCP = Sugere_FCP_Item(nota, produto.codigo);
    const PisCofinsItem pis = Sugere_PisCofins_Item(nota, e.cfop, produto.codigo, {});
    e.cstPisCofins = pis.cst;
    e.aliqPis = pis.aliqPis;
    e.aliqCofins = pis.aliqCofins;
    // Runs last because both codes may have been filled above.
    Ajusta_Codigos_Pelo_Regime(nota);
}

void Altera_Origem(NotaEntrada& nota, const QString& linhaOrigem)
{
    // The chosen line begins with the origin digit, so its first character is enough.
    const QString origem = linhaOrigem.trimmed().left(1);
    if (origem.isEmpty())
        return;
    nota.editor.origem = origem;
    // An empty CST stays empty; otherwise an item under Simples would end up with a lone origin
    // digit as its CST.
    if (!nota.editor.cst.isEmpty())
        nota.editor.cst = origem + nota.editor.cst.mid(1);
}

bool Sai_CFOP_Item(NotaEntrada& nota)
{
    EditorItemNF& e = nota.editor;
    const QString armazenado = Cfop_Armazenado(e.cfop);
    // The query is skipped when the typed CFOP has no stored form. Both refusals come before the
    // first assignment, so the editor is left untouched.
    if (armazenado.isEmpty()
        || !Executa_Select(QStringLiteral("SELECT 1 FROM NAT_OPER WHERE CODIGO_NATUREZA = ?"), { armazenado }).next())
        return false;
    e.cfop = Texto_CFOP(armazenado);
    // The rate now in the field is passed along as the one to use when the CFOP imposes none.
    e.aliquotaICMS = textoAliquota(Retorna_AliqICMS_Prioritaria(e.cfop, StrToFloatLocal(e.aliquotaICMS)));
    return true;
}

} // namespace pellurix::nfe
