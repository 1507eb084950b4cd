/*
 * Turns the item being edited into a row of the NF's item grid. Grava_Item runs a chain of checks
 * over the editor's fields, each able to stop the save with false, and only then builds the row,
 * computes its taxes and hands it to the grid. Some checks also change the editor, so their order
 * matters: the ICMS CST is blanked for Simples only after the CST/CSOSN rules have run. The small
 * functions at the end prepare or reset the PIS, COFINS and ICMS bases that the same editor holds
 * and that a later save reads.
 */
#include "nfe/entry/GravacaoItemNF.h"

#include "nfe/entry/BeneficioFiscalItemNF.h"
#include "nfe/entry/ColunasCadastroNF.h"
#include "nfe/entry/CompatibilidadeCST.h"
#include "nfe/entry/ImpostosItem.h"
#include "nfe/entry/ItensNF.h"
#include "nfe/entry/RegrasImpostos.h"
#include "shared/core/Erros.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/estoque/LimitesValorUnitario.h"
#include "shared/fiscal/FundoPobreza.h"
#include "shared/fiscal/NaturezasOperacao.h"
#include "shared/fiscal/RegrasFiscais.h"
#include "shared/fiscal/TabelasFiscais.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/texto/Texto.h"
#include "shared/texto/Utf8.h"

#include <QSqlQuery>

namespace pellurix::nfe {

namespace {

// Every code stands between two separators, the form Esta_Na_Lista is given throughout this code.
// The refusal message prints this same text, so a code added here is also shown to the user.
const QString kCSTsPisCofins = QString::fromUtf8(
    "¦01¦02¦03¦04¦05¦06¦07¦08¦09¦49¦50¦51¦52¦53¦54¦55¦56¦60¦61¦62¦63¦64¦65¦66¦67¦70¦71¦72¦73¦74¦75¦98¦99¦");

// The false result lets a check show its message and refuse the item in a single return statement.
bool erroGravacaoItemNF(const QString& texto, const QString& titulo, int tipo = MsgErro)
{
    ExibeMsg(texto, titulo, tipo);
    return false;
}

// Rounds to the cent with ties to the even digit: 0.125 becomes 0.12 and 0.135 becomes 0.14.
Decimal dois(const Decimal& valor)
{
    return valor.arredondado(2, Arredondamento::MeioParaPar);
}

// Step 4: a unit value above the highest one issued is confirmed first.
bool confirmaValorUnitario(const Decimal& valor)
{
    // A limit of zero or less turns the question off, and a value equal to the limit passes
    // without it.
    const Decimal limite = limitesValorUnitario().rValorUnitarioAlertaNFe;
    if (limite <= Decimal() || valor <= limite)
        return true;
    const QString informado = formatarComMascara(valor, QStringLiteral(",0.00"));
    const QString nbsp = QString(3, QChar(0xA0));
    return ExibeMsg(t("Atenção!||O valor informado (R$ ") + informado
                   + t(") é superior ao maior valor já emitido|para NFe (Nota Fiscal Eletrônica) no sistema (R$ ")
                   + formatarComMascara(limite, QStringLiteral(",0.00")) + t(").||Confirma o valor R$ ") + informado
                   + t(" para este item") + nbsp + QStringLiteral("?"),
               t("Valor Unitário"), MsgPersonalizada, 16,
               QStringLiteral("Manter ") + formatarComMascara(valor, QStringLiteral(",#0.00"))
                   + QStringLiteral("|Arial|14|$00FFDBAE||Este valor pode ter sido digitado acidentalmente"),
               t("Trocar Valor|Arial|14|$00C1FFC1|ESC|Clique para trocar o Valor Unitário"))
        == RespSim;
}

// Step 7: the PIS/COFINS CST and its rates.
bool conferePisCofins(NotaEntrada& nota, const QString& cfop)
{
    EditorItemNF& e = nota.editor;
    const QString cst = e.cstPisCofins.trimmed();
    const QString titulo = QStringLiteral("ERRO CST Pis/Cofins");
    if (cst.isEmpty() || !Esta_Na_Lista(cst, kCSTsPisCofins))
        return erroGravacaoItemNF(t("CST do Pis/Cofins deve ser um dos CST válidos: |") + kCSTsPisCofins
                + t(".|Se você não estiver obrigado a informar PIS/COFINS na NFe |então informe o CST 07 (Operação "
                    "Isenta da Contribuição). |(Consulte sempre seu contador)"),
            titulo);
    if (Esta_Na_Lista(cst, t("¦04¦06¦07¦08¦09¦")) && (e.aliqPis > Decimal() || e.aliqCofins > Decimal())) {
        ExibeMsg(t("O CST de Pis/Cofins 04, 06, 07, 08, ou 09, |não suporta alíquota para PIS nem para COFINS. |Para "
                   "informar alíquota de PIS ou COFINS, você terá que |informar outro CST do PIS/COFINS diferente "
                   "desse."),
            t("ERRO Alíquota do Pis/Cofins"), MsgErro);
        // The rates are cleared but the save is still refused, so the user sees the zeros before
        // trying again. With CST 07 and a PIS rate of 1.65, the first attempt stops here and the
        // second passes this test.
        e.aliqPis = {};
        e.aliqCofins = {};
        return false;
    }
    // CST 05 only gives a notice; the checks go on.
    if (cst == QLatin1String("05"))
        ExibeMsg(t("O CST 05 do Pis/Cofins |só será aceito a partir da NFe versão 3.10 "), t("CST 05 Pis/Cofins"),
            MsgInformacao);
    QSqlQuery natureza = Executa_Select(
        QStringLiteral("SELECT CST_PIS_COFINS, ALIQ_PIS, ALIQ_COFINS FROM NAT_OPER WHERE CODIGO_NATUREZA = ?"),
        { Cfop_Armazenado(cfop) });
    // next() has to come first, since it places the query on the row the other terms read. A
    // nature that is not registered counts as different and may lead to the question below.
    const bool igualNatureza = natureza.next() && cst == textoDoCampo(natureza, 0).trimmed()
        && e.aliqPis == decimalDoCampo(natureza, 1) && e.aliqCofins == decimalDoCampo(natureza, 2);
    if (igualNatureza)
        return true;
    // The difference is accepted without asking for a product marked MONOFASICO, for a Simples
    // company and for a nature that is not a sale.
    const bool monofasico = Coluna_Produto(e.codigo.trimmed(), "MONOFASICO") == QLatin1String("S");
    if (monofasico || Regime_Simples(nota) || !Natureza_E_Venda(cfop))
        return true;
    return ExibeMsg(t("O CFOP informado (") + cfop
                   + t(") |está cadastrado com um CST e/ou Alíquotas |de pis/cofins "
                       "diferentes. |Confirma usar o CST ")
                   + cst + t("| e as alíquotas de pis/cofins informadas ? "),
               titulo, MsgPergunta)
        == RespSim;
}

} // namespace

// The division keeps 10 decimals, leaving the rounding to the cent to the caller. A reduction of
// 10 over 80.00 gives 72.00, and a reduction of 0 returns the value unchanged.
Decimal Aplica_Reducao_BC(const Decimal& percentual, const Decimal& valor)
{
    return valor - (valor * percentual).dividido(100, 10, Arredondamento::MeioParaPar);
}

// The grid is touched only by Grava_Item_No_CDS, after the last check, so a refusal leaves no
// partial row. The editor itself may already have changed by then, with its PIS/COFINS rates
// zeroed or its CST cleared.
bool Grava_Item(NotaEntrada& nota, const std::function<void()>& abrirEditorCST)
{
    EditorItemNF& e = nota.editor;
    const QString codigo = e.codigo.trimmed().toUpper();
    if (codigo.isEmpty() || !Valida_Produto_a_Inserir_no_CDS(codigo))
        return false;
    // The CFOP is checked before anything reads its nature: a mistyped one is told as such.
    const QString cfop = e.cfop.trimmed();
    if (!Valida_CFOP_a_Inserir_no_CDS(cfop))
        return false;
    const bool simples = Regime_Simples(nota);
    if (!simples && nota.politica.perguntaBeneficioFiscalDoProduto && !Confirma_Sem_Beneficio_Fiscal(codigo, e.cst))
        return false;
    // With the product question turned off by the policy, a typed benefit code is checked only for
    // length, and only when the CST's own record says it is used. The table is looked up without
    // the first character of the CST: "040" is searched as "40".
    if (!simples && !nota.politica.perguntaBeneficioFiscalDoProduto && !e.beneficio.trimmed().isEmpty()
        && Coluna_CSOSN_CST(e.cst.trimmed().mid(1, 2), "BENEF_FISC_NA_VENDA") == QLatin1String("SIM")
        && e.beneficio.trimmed().size() != 8)
        return erroGravacaoItemNF(
            t("O Código do Benefício Fiscal informado precisa ter 8 caracteres, ou a SEFAZ rejeitará sua NF-e."),
            t("ERRO Cód. Benefício Fiscal"));
    // These rules refuse by throwing, so the exception becomes a plain false and the caller
    // handles it like the other refusals.
    try {
        Valida_CST_CSOSN_Pela_NatOper(nota, ModoValidacaoCST::Item, abrirEditorCST);
    } catch (const AbortoSilencioso&) {
        return false;
    }
    const Decimal quantidade = StrToFloatLocal(e.quantidade);
    const Decimal unitario = StrToFloatLocal(e.valorUnitario);
    if (!confirmaValorUnitario(unitario))
        return false;
    const QString nome = Coluna_Produto(codigo, "NOME");
    if (!Valida_Qtde_a_Inserir_no_CDS(nome, quantidade) || !Valida_ValorUnitario_a_Inserir_no_CDS(nome, unitario))
        return false;
    if (!simples && !Valida_CST_a_Inserir_no_CDS(codigo, e.cst))
        return false;
    // The CST rules above have already run on the typed value. From here on a Simples item has no
    // CST, so the row is saved with it blank and the FCP test further down receives it blank.
    if (simples)
        e.cst.clear();
    if (!conferePisCofins(nota, cfop))
        return false;
    if (simples && !Valida_CSOSN_a_Inserir_no_CDS(codigo, e.csosn.left(3), nota.politica.csosnSemPortaoCRT))
        return false;
    const Decimal aliquotaICMS = StrToFloatLocal(e.aliquotaICMS);
    if (e.reducao.negativo())
        return erroGravacaoItemNF(t("[Alíquota de Redução de BC do ICMS] não pode ser menor que zero (vr negativo) "),
            t("Erro [Aliquota de Redução de BC do ICMS]"));
    if (aliquotaICMS.negativo())
        return erroGravacaoItemNF(
            t("[Alíquota de ICMS] não pode ser menor que zero (vr negativo) "), t("Erro [Aliquota de ICMS]"));
    if (e.aliquotaFCP.negativo())
        return erroGravacaoItemNF(
            t("[Alíquota de FCP] não pode ser menor que zero (vr negativo) "), t("Erro [Aliquota de FCP]"));
    if (!Valida_ReducaoBC_Com_IcmsZero(codigo, aliquotaICMS, e.reducao))
        return false;
    if (e.aliquotaIPI.negativo())
        return erroGravacaoItemNF(
            t("Alíquota de IPI não pode ser menor que zero (vr negativo) "), t("ERRO Alíquota de IPI"));
    // Only the first two characters count, so a description after the code does no harm. A rate of
    // zero accepts any CST here; a positive one needs a code from the list.
    const QString cstIPI = e.cstIPI.trimmed().left(2);
    if (e.aliquotaIPI > Decimal() && !Esta_Na_Lista(cstIPI, t("¦00¦49¦50¦99¦")))
        return erroGravacaoItemNF(
            t("Se você informar [Alíquota de IPI] maior que 0,00 |então terá que informar tambem um dos [CST "
              "IPI] válidos como ")
                + (nota.cab.operacaoIndice == 0 ? t("00 ou 49.") : t("50 ou 99. "))
                + t("||Fale com seu contador, ele é a pessoa mais indicada para |lhe orientar sobre qual [CST IPI] e "
                    "[Alíquota de IPI] deve usar. ||O [CST IPI] ")
                + cstIPI + t(" que você informou só pode ser usado com [Alíquota de IPI] |zerada (0,00) . "),
            t("Erro [CST do IPI] / [Alíquota de IPI]"));

    ItemNF item;
    item.CODIGO = codigo;
    item.NOME = nome;
    item.UNIDADE = Coluna_Produto(codigo, "MEDIDA");
    item.QTDE = quantidade;
    item.VALOR_UNITARIO = unitario;
    item.SITUACAO_TRIB = e.cst;
    item.ALIQUOTA_ICMS = aliquotaICMS;
    item.ALIQUOTA_IPI = e.aliquotaIPI;
    item.CST_IPI = cstIPI;
    item.CST_PIS_COFINS = e.cstPisCofins.trimmed();
    item.ALIQ_PIS = e.aliqPis;
    item.ALIQ_COFINS = e.aliqCofins;
    // Zero stands for "no separate base": the PIS and COFINS totals then use the item's discounted
    // value instead.
    item.VR_BC_PIS_Q07 = e.bcPis > Decimal() ? e.bcPis : Decimal();
    item.VR_BC_COFINS_S08 = e.bcCofins > Decimal() ? e.bcCofins : Decimal();
    item.REDUCAO_BASE_CALC_ICMS = e.reducao;
    item.CFOP_ITENS = cfop;
    item.CSOSN = e.csosn;
    item.BENEFICIO_FISC = e.beneficio.trimmed();
    // A base typed apart from the item's value; otherwise 0, and the NF's save gives the item its share.
    const Decimal produto = quantidade * unitario;
    // A typed base equal to quantity × unit value counts as not typed. For 2 × 50.00, a base of
    // 100.00 becomes 0 while 80.00 is kept.
    const Decimal base = e.baseICMS > Decimal() && e.baseICMS != produto ? e.baseICMS : Decimal();
    // ICMS and FCP are both taken from this base after it is reduced and rounded. A base of 80.00
    // with a reduction of 10 gives 72.00; at 18% the ICMS is 12.96 and at 2% the FCP is 1.44. With
    // a base of 0 both are 0 at this point.
    item.BASE_CALC_ICMS = dois(Aplica_Reducao_BC(e.reducao, base));
    item.VR_ICMS = dois((aliquotaICMS * item.BASE_CALC_ICMS).dividido(100, 10, Arredondamento::MeioParaPar));
    // IPI ignores the typed base and the reduction: it is the rate over the full quantity × unit
    // value, so 10% of 2 × 50.00 is 10.00.
    item.VR_IPI = dois((e.aliquotaIPI * produto).dividido(100, 10, Arredondamento::MeioParaPar));
    item.NCM = e.ncm.trimmed();
    item.CODIGO_BARRA = e.codigoBarra.trimmed();
    item.ALIQUOTA_FCP = e.aliquotaFCP;
    item.VR_FCP = dois((e.aliquotaFCP * item.BASE_CALC_ICMS).dividido(100, 10, Arredondamento::MeioParaPar));
    item.CSOSN_CST_ORIGEM = e.origem.left(1);
    // The substitution rate is looked up by the recipient's state and the issuing branch, and a
    // state without a rate gives 0.
    if (Incide_FCP(cfop, codigo, e.cst))
        item.ALIQUOTA_FCP_ST = GetAliquotaFCPEstado(nota.cab.estado, nota.cab.filialEmitente).value_or(Decimal());
    item.INFO_COMPLE = e.infoComplementar.trimmed();
    Grava_Item_No_CDS(nota, item);

    const bool basesDiferenciadas = item.VR_BC_PIS_Q07 > Decimal() || item.VR_BC_COFINS_S08 > Decimal();
    nota.paineis.totaisBloqueados = basesDiferenciadas;
    if (basesDiferenciadas) {
        ExibeMsg(t("Você optou por alterar a BASE DE CÁLCULO DO PIS/COFINS (MSG-24022018221103) conforme o modelo do "
                   "seu negócio, desta forma os seguintes campos DOS TOTAIS que influenciam no total da NF, serão "
                   "desabilitados para não permitir que sejam informados :||[DESCONTOS], [IPI], [ICMS SUBST.], "
                   "[DESPESAS ACESSÓRIAS], [SEGURO], [FRETE]"),
            t("BASE DE CALC. DO PIS / COFINS FORAM ALTERADOS"), MsgInformacao);
        // The amounts are zeroed together with the lock; otherwise a value typed earlier would
        // stay in a field the user can no longer edit.
        nota.totais.descVr = {};
        nota.totais.descPerc = {};
        nota.st.ipi = {};
        nota.st.valorST = {};
        nota.st.despesas = {};
        nota.st.seguro = {};
        nota.st.frete = {};
    }
    // Restored only after a successful save; a refused item leaves the message mode as it was.
    e.modoMensagemCST = QStringLiteral("COM_MSG");
    return true;
}

// The two bases fall back independently: with a PIS base of 80.00, no COFINS base and a discounted
// value of 95.00, the dialog starts with 80.00 and 95.00.
BasesPisCofins Bases_PisCofins_Iniciais(const NotaEntrada& nota, const Decimal& valorComDesconto)
{
    return { nota.editor.bcPis > Decimal() ? nota.editor.bcPis : valorComDesconto,
        nota.editor.bcCofins > Decimal() ? nota.editor.bcCofins : valorComDesconto };
}

// A COFINS base that already holds an amount is kept, so different bases for the two taxes survive
// leaving the field.
void Sai_Base_Pis(BasesPisCofins& bases)
{
    if (bases.cofins.isZero())
        bases.cofins = bases.pis;
}

// The rates have to be cleared along with the CST, because conferePisCofins refuses CST 08 with a
// rate above zero.
void Zera_Base_PisCofins(NotaEntrada& nota)
{
    nota.editor.bcPis = {};
    nota.editor.bcCofins = {};
    nota.editor.cstPisCofins = QStringLiteral("08");
    nota.editor.aliqPis = {};
    nota.editor.aliqCofins = {};
}

// A base of zero or less counts as not typed and gives way to the discounted value.
Decimal Base_ICMS_Inicial(const NotaEntrada& nota, const Decimal& valorComDesconto)
{
    return nota.editor.baseICMS > Decimal() ? nota.editor.baseICMS : valorComDesconto;
}

} // namespace pellurix::nfe
