/*
 * Exercises the rules that fill, check and total the items of an NF under the previous screen's
 * policy, and sets them beside the current screen's results where the two differ. The fixture
 * holds one note whose policy, CRT and recipient state steer the rules; the tests change those
 * fields, call the rule functions directly, then look at the editor, the item rows and the
 * recorded messages. A note built locally without a policy stands for the current screen. Some
 * checks receive no note and depend on the stored CRT setting instead, so the two CRTs are set
 * separately. Answers to message boxes are queued before the call that shows them.
 */
#include "nfe/entry/ChequesMoradiaNF.h"
#include "nfe/entry/CombinacoesImpostosNF.h"
#include "nfe/entry/FechamentoNF.h"
#include "nfe/entry/GravacaoItemNF.h"
#include "nfe/entry/ImpostosItem.h"
#include "nfe/entry/RegrasImpostos.h"
#include "nfe/entry/SubstituicaoST.h"
#include "nfe/entry/SugestaoNaturezaNF.h"
#include "nfe/entry/SugestoesImpostos.h"
#include "nfe/entry/ValoresOpcionaisNF.h"
#include "nfe/entry/tests/ApoioEntradaNF.h"
#include "nfe/legacy/ItensLegadoNF.h"
#include "nfe/legacy/ServicosEntradaLegado.h"
#include "shared/config/Configuracao.h"
#include "shared/numeros/Numeros.h"

#include <functional>

namespace pellurix::nfe {
namespace {

// Both families' records over the same seeded base: the legacy one unless a test takes the current one.
class ItensRegrasLegado : public BaseEntradaNF {
protected:
    // Leaves a Simples Nacional note (CRT 1) for a recipient in DF under the legacy policy, plus
    // the register rows that the product loading reads.
    void SetUp() override
    {
        // The base has to run first: the UPDATE of product P1 below would match no row if the
        // product were not there yet.
        BaseEntradaNF::SetUp();
        nota.politica = Politica_NF_Legada();
        nota.cab.ufDestinatario = nota.cab.estado = QStringLiteral("DF");
        nota.cab.crt = QStringLiteral("1");
        // The product's own FCP rate is 0 while the state's is 2, so a load that took the fund
        // from the recipient's state would show up as 2. The price 4.5 and the export CFOP 7.102
        // come back in the editor as "4,50" and "7,102".
        executarSql(
            { "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) VALUES (900001, 'P1', 1, 4.5)",
                "INSERT INTO PRODUTOS_TRIB (CODIGO_PRODUTO, CODIGO_FILIAL, ALIQ_ICMS_INTERNA, ALIQUOTA_FCP) VALUES "
                "('P1', 1, 18, 0)",
                "UPDATE OR INSERT INTO ALIQ_FCP (UF, ALIQ_FCP) VALUES ('DF', 2) MATCHING (UF)",
                "UPDATE PRODUTOS SET CFOP_PADRAO_PARA_EXTERIOR = 7.102 WHERE CODIGO = 'P1'" });
    }
    // Writes the CRT to the stored configuration, which is separate from nota.cab.crt. The CSOSN
    // insertion check receives no note, so changing the note's CRT would not reach it.
    void crtConfigurado(const char* crt)
    {
        ConfigGrava(QStringLiteral("Nota_Fiscal_Eletronica_CRT"), QString::fromLatin1(crt), QStringLiteral("N"));
    }
    // Builds a P1 row of quantity 1 at 10 with CFOP 5,102, so that CST, CSOSN and ICMS rate are
    // what varies between cases. An empty CST or CSOSN means the row belongs to the other regime.
    ItemNF itemCom(const char* cst, const char* csosn, const char* aliquota)
    {
        ItemNF i = item("P1", "5,102", "1", "10");
        i.SITUACAO_TRIB = QString::fromLatin1(cst);
        i.CSOSN = QString::fromLatin1(csosn);
        i.ALIQUOTA_ICMS = d(aliquota);
        return i;
    }
    // GoogleTest builds a new fixture for each test, so nothing carries over between tests. Within
    // one test the note keeps its state from step to step, and later checks build on it.
    NotaEntrada nota;
};

// Loads a product into the editor by its code, tries the same code again, then loads it for a
// recipient abroad under the normal regime.
TEST_F(ItensRegrasLegado, ProdutoCarregadoPeloLugarDoDestinatarioEUmaVezSo)
{
    ProdutoLegado r = Carrega_Produto_Legado(nota, QStringLiteral("P1"));
    ASSERT_TRUE(r.carregado);
    const EditorItemNF& e = nota.editor;
    EXPECT_EQ(e.quantidade, QStringLiteral("1"));
    EXPECT_EQ(e.valorUnitario, QStringLiteral("4,50"));
    EXPECT_EQ(e.cfop, QStringLiteral("5,102"));
    EXPECT_EQ(e.csosn, QStringLiteral("101"));
    EXPECT_TRUE(e.aliquotaICMS.isEmpty()); // CRT 1 sale: no rate, whatever the register holds
    EXPECT_EQ(e.aliquotaFCP, Decimal()); // the product has none: no fund of its own, whatever the recipient's state
    EXPECT_EQ(e.ncm, QStringLiteral("10063021"));

    // The same code again changes nothing the user typed.
    nota.editor.valorUnitario = QStringLiteral("9,99");
    // The refusal matters because a second load would put the register's 4,50 back over the typed
    // 9,99.
    EXPECT_FALSE(Carrega_Produto_Legado(nota, QStringLiteral("P1")).carregado);
    EXPECT_EQ(nota.editor.valorUnitario, QStringLiteral("9,99"));

    // Normal regime abroad: the product's export CFOP and its ICMS rate on the exit.
    PreparaParaNovoItem(nota);
    // The editor was reset just above; without that, P1 would count as already loaded and the new
    // CRT and state would have no effect on it. The same product that got an empty ICMS rate under
    // CRT 1 now gets 18,00.
    nota.cab.crt = QStringLiteral("3");
    nota.cab.ufDestinatario = QStringLiteral("EX");
    ASSERT_TRUE(Carrega_Produto_Legado(nota, QStringLiteral("P1")).carregado);
    EXPECT_EQ(nota.editor.cfop, QStringLiteral("7,102"));
    EXPECT_EQ(nota.editor.cst, QStringLiteral("010")); // CST_PARA_FORA
    EXPECT_EQ(nota.editor.aliquotaICMS, QStringLiteral("18,00"));
}

// Opening a stored row for alteration must show what was stored, even where the register now says
// something else.
TEST_F(ItensRegrasLegado, AlteracaoMantemOsValoresGravados)
{
    nota.cab.crt = QStringLiteral("3");
    ItemNF gravado = itemCom("020", "", "7");
    // Ten decimals, the most the field keeps: a conversion to two decimals on the way to the
    // editor would lose digits of the stored price.
    gravado.VALOR_UNITARIO = d("3.3333333333");
    gravado.CSOSN_CST_ORIGEM = QStringLiteral("x");
    nota.itens << gravado;
    ASSERT_TRUE(Carrega_Item_Para_Alterar(nota, 0));
    EXPECT_EQ(nota.sModoEdicaoItem, QStringLiteral("ALTERANDO_ITEM"));
    // The row is already in the editor, so loading its product is refused. Had it gone through,
    // the register's price 4,50 would replace 3,3333333333.
    EXPECT_FALSE(Carrega_Produto_Legado(nota, QStringLiteral("P1")).carregado);
    EXPECT_EQ(nota.editor.aliquotaICMS, QStringLiteral("7,00"));
    EXPECT_EQ(nota.editor.valorUnitario, QStringLiteral("3,3333333333"));
    EXPECT_EQ(nota.editor.cst, QStringLiteral("020"));
    EXPECT_EQ(nota.editor.origem, QStringLiteral("0")); // an unreadable origin gives row 0
}

// Covers the limits on typed quantities and prices, then the totals panel and the buttons as rows
// are added and removed.
TEST_F(ItensRegrasLegado, QuantidadeValorPainelEBotoes)
{
    mensagens().responder(RespOK);
    // The fifth decimal is cut, not rounded: rounding 1,23456 would give 1,2346.
    EXPECT_EQ(Normaliza_Quantidade(QStringLiteral("1,23456")).texto, QStringLiteral("1,2345"));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("4 casas")));
    mensagens().limpar();
    // Ten decimals are the field's limit: kept, no message; the row's total has two.
    EXPECT_EQ(Normaliza_Valor_Unitario(QStringLiteral("12,3456789012")).texto, QStringLiteral("12,3456789012"));
    // 3 x 12.3456789012 = 37.0370367036, which becomes 37.04: the unit price enters the product
    // with its ten decimals and rounding comes afterwards.
    EXPECT_EQ(Valor_Total_Item(d("3"), d("12.3456789012")), d("37.04"));
    mensagens().responder(RespOK);
    // Eleven decimals are cut to ten, 2,1234567890, and the trailing zero is dropped from the
    // text.
    EXPECT_EQ(Normaliza_Valor_Unitario(QStringLiteral("2,12345678901")).texto, QStringLiteral("2,123456789"));
    mensagens().responder(RespOK);
    // A thirteen-digit number is not accepted as a quantity; the field goes back to 1.
    EXPECT_EQ(Normaliza_Quantidade(QStringLiteral("7891000100103")).texto, QStringLiteral("1"));

    EXPECT_TRUE(Botoes_ComItens(nota).novaVenda);
    nota.itens << item("P1", "5,102", "5", "2") << item("P2", "5,102", "3", "1.005");
    const PainelTotaisItens painel = Painel_Totais_Itens(nota);
    EXPECT_EQ(painel.linhas, 2); // rows, not the quantities' sum
    // 5 x 2 = 10 and 3 x 1.005 = 3.015, so 13.015 is shown as 13.02.
    EXPECT_EQ(painel.total, d("13.02"));
    EXPECT_TRUE(Botoes_ComItens(nota).cancelarEdicao);
    EXPECT_FALSE(Botoes_ComItens(nota).recuperarPedido);
    // The last row goes first: removing row 0 first would move the other one into its place and
    // leave index 1 out of range.
    ASSERT_TRUE(Exclui_Item(nota, 1));
    ASSERT_TRUE(Exclui_Item(nota, 0));
    const BotoesItensNF semItens = Botoes_ComItens(nota);
    EXPECT_TRUE(semItens.novaVenda && semItens.recuperarPedido && !semItens.cancelarEdicao);
}

// The item rules under both families: only the CSOSN list check's CRT gate differs.
TEST_F(ItensRegrasLegado, RegrasDoItemNasDuasFamilias)
{
    crtConfigurado("3");
    for (const bool legado : { true, false }) {
        SCOPED_TRACE(legado ? "legado" : "atual");
        mensagens().responder(RespOK);
        // The CST's first digit is checked on its own: 900 is refused for its 9, while 350 passes
        // with a 3.
        EXPECT_FALSE(Valida_CST_a_Inserir_no_CDS(QStringLiteral("ARROZ"), QStringLiteral("900")));
        EXPECT_TRUE(mensagens().exibiu(QStringLiteral("primeiro dígito")));
        EXPECT_TRUE(Valida_CST_a_Inserir_no_CDS(QStringLiteral("ARROZ"), QStringLiteral("350")));
        // Under CRT 3 the legacy check alone refuses CSOSN "10" with a message, so an answer is
        // queued for that family alone.
        if (legado)
            mensagens().responder(RespOK);
        EXPECT_EQ(Valida_CSOSN_a_Inserir_no_CDS(QStringLiteral("ARROZ"), QStringLiteral("10"), legado), !legado);
        EXPECT_TRUE(Valida_CSOSN_a_Inserir_no_CDS(QStringLiteral("ARROZ"), QStringLiteral("101"), legado));
    }
    // With CRT 1 configured the difference disappears: both families check the list and refuse
    // "10".
    crtConfigurado("1");
    for (const bool legado : { true, false }) {
        mensagens().responder(RespOK);
        EXPECT_FALSE(Valida_CSOSN_a_Inserir_no_CDS(QStringLiteral("ARROZ"), QStringLiteral("10"), legado));
    }
    // -1 means the code is not in the list, which callers must tell apart from row 0.
    EXPECT_EQ(Retorna_ItemIndex_CSOSN(nota, QStringLiteral("10"), false), -1);
    EXPECT_EQ(Retorna_ItemIndex_CSOSN(nota, QStringLiteral("900"), false), 9);
    mensagens().responder(RespOK);
    EXPECT_EQ(Retorna_ItemIndex_CST_IPI(-1, QStringLiteral("77")), -1);
    EXPECT_EQ(Retorna_ItemIndex_CST_IPI(1, QStringLiteral("99")), 7);
    // For a recipient in another state the leading 5 becomes 6. An empty result, as for 5,405,
    // means no CFOP could be offered, so it must not be taken as a valid code.
    EXPECT_EQ(Ajusta_CFOP_Pela_UF(nota, QStringLiteral("SP"), QStringLiteral("5,102")), QStringLiteral("6,102"));
    EXPECT_TRUE(Ajusta_CFOP_Pela_UF(nota, QStringLiteral("SP"), QStringLiteral("5,405")).isEmpty());

    // Leaving the items of a Simples Nacional NF: the legacy family zeroes rates off CSOSN 900.
    NotaEntrada atual;
    for (NotaEntrada* n : { &nota, &atual })
        n->itens = { itemCom("", "102", "18"), itemCom("", "900", "18") };
    Valida_Sugere_AliqICMS_Zerada_Para_CRT1(nota);
    Valida_Sugere_AliqICMS_Zerada_Para_CRT1(atual);
    // CSOSN 102 loses its 18% while 900 keeps it; the current note's 102 row, identical at the
    // start, stays at 18.
    EXPECT_TRUE(nota.itens.at(0).ALIQUOTA_ICMS.isZero());
    EXPECT_EQ(nota.itens.at(1).ALIQUOTA_ICMS, d("18"));
    EXPECT_EQ(atual.itens.at(0).ALIQUOTA_ICMS, d("18"));
    // A percentage above 100 is handled by the policy flag: 150 is limited to 100,00 in the legacy
    // family and falls to 0,00 in the current one.
    EXPECT_EQ(Normaliza_Aliquota_Percentual(QStringLiteral("150"), nota.politica.fcpAcimaDeCemLimita),
        QStringLiteral("100,00"));
    EXPECT_EQ(Normaliza_Aliquota_Percentual(QStringLiteral("150"), atual.politica.fcpAcimaDeCemLimita),
        QStringLiteral("0,00"));
}

TEST_F(ItensRegrasLegado, CombinacoesDaNFInteira)
{
    // One table row: the rule, the single item it sees, the purpose index and recipient state of
    // the note, then the expected verdict and the exact number of message boxes.
    struct Caso {
        const char* nome;
        std::function<bool(const NotaEntrada&)> regra;
        ItemNF linha;
        int finalidade;
        const char* uf;
        bool aceito;
        int caixas;
    };
    const QList<Caso> casos {
        { "CSOSN 102 com alíquota", Valida_CSOSN_com_AliqICMS, itemCom("", "102", "18"), 0, "DF", false, 2 },
        { "CSOSN 900 com alíquota", Valida_CSOSN_com_AliqICMS, itemCom("", "900", "18"), 0, "DF", true, 0 },
        { "CSOSN 102 para o exterior", Valida_CSOSN_com_Venda_Para_EXTERIOR, itemCom("", "102", "0"), 0, "EX", false,
            2 },
        { "CSOSN 300 para o exterior", Valida_CSOSN_com_Venda_Para_EXTERIOR, itemCom("", "300", "0"), 0, "EX", true,
            0 },
        { "CST 000 sem alíquota", Valida_CST_com_AliqICMS, itemCom("000", "", "0"), 0, "DF", false, 1 },
        { "CST 000 sem alíquota em devolução", Valida_CST_com_AliqICMS, itemCom("000", "", "0"), 3, "DF", true, 0 },
        { "CST 000 para o exterior", Valida_CST_com_Venda_Para_EXTERIOR, itemCom("000", "", "0"), 0, "EX", false, 2 },
        { "CST 041 para o exterior", Valida_CST_com_Venda_Para_EXTERIOR, itemCom("041", "", "0"), 0, "EX", true, 0 },
    };
    // All cases share the fixture's note, so each pass replaces the items, purpose and state, and
    // clears the messages so that the count belongs to this case alone.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        mensagens().limpar();
        nota.itens = { c.linha };
        nota.cab.finalidadeIndice = c.finalidade;
        nota.cab.ufDestinatario = QString::fromLatin1(c.uf);
        for (int i = 0; i < c.caixas; ++i)
            mensagens().responder(RespOK);
        EXPECT_EQ(c.regra(nota), c.aceito);
        // The count also catches a rule that reaches the right verdict with a box too many or too
        // few; an accepted case must show none.
        EXPECT_EQ(int(mensagens().registros().size()), c.caixas);
    }
    // Freed ICMS rates accept any rate on a Simples Nacional item.
    nota.itens = { itemCom("", "102", "18") };
    // The same row, CSOSN 102 at 18%, was refused in the first case of the table; the flag alone
    // turns it into an accepted one.
    nota.aliquotaICMSAberta = true;
    EXPECT_TRUE(Valida_CSOSN_com_AliqICMS(nota));
}

// On a return note (purpose index 3) the CSOSN check ends in one yes/no question that lists
// product codes, and the answer decides the result.
TEST_F(ItensRegrasLegado, CSOSNDaNotaDeDevolucaoNaoPassaPelaCompatibilidade)
{
    crtConfigurado("1");
    nota.cab.finalidadeIndice = 3;
    nota.itens = { itemCom("", "102", "0"), itemCom("", "400", "0") };
    mensagens().responder(RespSim);
    EXPECT_TRUE(Valida_CSOSN(nota));
    ASSERT_EQ(mensagens().registros().size(), 1);
    EXPECT_TRUE(mensagens().registros().first().texto.endsWith(QStringLiteral("P1, ")));
    mensagens().responder(RespNao);
    // Answering no refuses the note and leaves the form on the items page, where the codes can be
    // changed.
    EXPECT_FALSE(Valida_CSOSN(nota));
    EXPECT_EQ(nota.pagina, PaginaItens);
}

TEST_F(ItensRegrasLegado, SugestoesPelaNaturezaEPeloContribuinte)
{
    crtConfigurado("3");
    nota.editor.codigo = QStringLiteral("P1");
    nota.editor.cfop = QStringLiteral("5,933");
    // CFOP 5,933 brings a suggested CST and asks for the field to be locked; 5,949 leaves the
    // typed CST as it was.
    EXPECT_TRUE(Sugere_CST_CSOSN_Pela_Natureza(nota).bloquear);
    EXPECT_EQ(nota.editor.cst, QStringLiteral("0900"));
    nota.editor.cst = QStringLiteral("000");
    nota.editor.cfop = QStringLiteral("5,949"); // a nature without suggestions
    EXPECT_FALSE(Sugere_CST_CSOSN_Pela_Natureza(nota).sugeriu);
    EXPECT_EQ(nota.editor.cst, QStringLiteral("000"));
    // Blanks are removed before the code is read, giving "060". In the next check the leading 9 is
    // no valid origin, so the callback's answer replaces the whole code.
    EXPECT_EQ(Origem_Tributacao_CST(QStringLiteral(" 0 60"), {}), QStringLiteral("060"));
    EXPECT_EQ(
        Origem_Tributacao_CST(QStringLiteral("960"), [] { return QStringLiteral("141"); }), QStringLiteral("141"));

    // The 101/102 swap only for the issuers named in the setting.
    ConfigGrava(QStringLiteral("EMPRESA-CGC"), QStringLiteral("11.222.333/0001-81"), QStringLiteral("N"));
    nota.cab.codigoCliente = QStringLiteral("7");
    nota.cab.inscEstRg = QStringLiteral("123456");
    nota.itens = { itemCom("", "102", "0") };
    Sugere_CSOSN_Pelo_Contribuinte(nota);
    // The issuer is not named in the setting yet, so the call must neither ask nor change the row.
    EXPECT_TRUE(mensagens().registros().isEmpty());
    EXPECT_EQ(nota.itens.first().CSOSN, QStringLiteral("102"));
    // The issuer's registration is stored with punctuation and the setting holds digits only, so
    // the comparison has to disregard the punctuation.
    ConfigGrava(QStringLiteral("NFE_CNPJ_TROCA_CSOSN_101_102"), QStringLiteral("11222333000181"), QStringLiteral("N"));
    mensagens().responder(RespSim);
    Sugere_CSOSN_Pelo_Contribuinte(nota);
    EXPECT_EQ(nota.itens.first().CSOSN, QStringLiteral("101"));
    EXPECT_EQ(nota.wizard.Motivo, 1);
}

// The calculation under both families: the ICMS switch and the closing's IPI rounding differ.
TEST_F(ItensRegrasLegado, CalculoNasDuasFamilias)
{
    // Nature 5.949 is marked exempt, which turns the 18% below into zero. P2 is marked
    // single-phase here for the PIS/COFINS check near the end.
    executarSql({ "UPDATE NAT_OPER SET TIPO_TRIB_PRIORITARIO = 'ISENTO' WHERE CODIGO_NATUREZA = 5.949",
        "UPDATE PRODUTOS SET MONOFASICO = 'S' WHERE CODIGO = 'P2'" });
    EXPECT_TRUE(Retorna_AliqICMS_Prioritaria(QStringLiteral("5,949"), d("18")).isZero());

    // A CFOP that is no sale frees the rates without a question, and closes them without a notice.
    EXPECT_TRUE(Alterna_Aliquota_ICMS_Aberta(nota, QString(), QStringLiteral("5,949")));
    EXPECT_TRUE(nota.aliquotaICMSAberta);
    EXPECT_TRUE(Alterna_Aliquota_ICMS_Aberta(nota, QString(), QStringLiteral("5,949")));
    EXPECT_FALSE(nota.aliquotaICMSAberta);
    EXPECT_TRUE(mensagens().registros().isEmpty());
    // For a sale CFOP the first call asks a question and the second shows a notice, so the answers
    // are queued in that order.
    mensagens().responder({ RespSim, RespOK });
    EXPECT_TRUE(Alterna_Aliquota_ICMS_Aberta(nota, QString(), QStringLiteral("5,102")));
    EXPECT_TRUE(Alterna_Aliquota_ICMS_Aberta(nota, QString(), QStringLiteral("5,102")));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("voltaram ao padrão")));
    NotaEntrada atual;
    EXPECT_FALSE(Alterna_Aliquota_ICMS_Aberta(atual, QString(), QStringLiteral("5,949"))); // needs a product

    // IPI of 12,39 at 10%: 1,239 truncated with "T"; otherwise unrounded (legacy) or to the cent (current).
    nota.itens = { item("P1", "5,102", "1", "12.39") };
    nota.itens[0].ALIQUOTA_IPI = d("10");
    // Copied after the IPI rate is set, so both families total the same row and a difference can
    // come only from the policy.
    atual.itens = nota.itens;
    ConfigGrava(QStringLiteral("NFE_ARRED_TRUNC_IPI"), QStringLiteral("T"), QStringLiteral("N"));
    EXPECT_EQ(Total_IPI_Itens(nota), d("1.23"));
    EXPECT_EQ(Total_IPI_Itens(atual), d("1.23"));
    ConfigGrava(QStringLiteral("NFE_ARRED_TRUNC_IPI"), QStringLiteral("A"), QStringLiteral("N"));
    EXPECT_EQ(Total_IPI_Itens(nota), d("1.239"));
    EXPECT_EQ(Total_IPI_Itens(atual), d("1.24"));

    // ST by MVA with no ST rows: the base is freight alone; FCP-ST shares the base equally over every row.
    nota.st.frete = d("100");
    Calcula_BC_ST_MVA(nota);
    EXPECT_EQ(nota.st.baseST, d("100"));
    nota.itens = { item("P1", "5,102", "1", "10"), item("P2", "5,102", "1", "10") };
    nota.itens[0].ALIQUOTA_FCP_ST = d("2");
    nota.itens[1].VR_FCP = d("0.5");
    // The base of 100 is split over two rows, 50 each. The first row's 2% gives 1.00, and the 0.5
    // of own FCP on the second row comes off, leaving 0.5.
    Atualiza_FCP_ST(nota);
    EXPECT_EQ(nota.st.fcpST, d("0.5"));
    mensagens().responder(RespOK);
    EXPECT_FALSE(Valida_Valor_Nao_Negativo(QStringLiteral("FCP Subst."), d("-1")));

    // PIS/COFINS: a CFOP without CST takes "07" (normal regime); a single-phase product "04" on a sale.
    nota.cab.crt = QStringLiteral("3");
    mensagens().responder(RespOK);
    EXPECT_EQ(Sugere_PisCofins_Item(nota, QStringLiteral("5,949"), QStringLiteral("P1"), {}).cst, QStringLiteral("07"));
    const PisCofinsItem mono = Sugere_PisCofins_Item(nota, QStringLiteral("5,102"), QStringLiteral("P2"), {});
    EXPECT_EQ(mono.cst, QStringLiteral("04"));
    EXPECT_TRUE(mono.aliqPis.isZero() && mono.aliqCofins.isZero());
    EXPECT_EQ(Facult(QStringLiteral("1.50")), QStringLiteral("1.50"));
    // A zero amount becomes an empty text, while a non-zero one passes unchanged.
    EXPECT_TRUE(Facult(QStringLiteral("0.00")).isEmpty());
    nota.cab.indicePresenca = 4;
    // The list index is not the code: index 4 yields "5".
    EXPECT_EQ(Retorna_Indicador_Presenca(nota), QStringLiteral("5"));
}

// Covers the PIS/COFINS base dialog and the packing of the cheque fields into one text and back.
TEST_F(ItensRegrasLegado, BasesDosDialogosEChequesMoradia)
{
    BasesPisCofins bases { d("150"), Decimal() };
    Sai_Base_Pis(bases);
    // Leaving the PIS base fills the COFINS base only while that is zero; the 120 already there in
    // the second case is kept.
    EXPECT_EQ(bases.cofins, d("150"));
    bases = { d("150"), d("120") };
    Sai_Base_Pis(bases);
    EXPECT_EQ(bases.cofins, d("120"));
    nota.editor.aliqPis = d("1.65");
    Zera_Base_PisCofins(nota);
    EXPECT_EQ(nota.editor.cstPisCofins, QStringLiteral("08"));
    EXPECT_TRUE(nota.editor.aliqPis.isZero());

    QStringList campos(kCamposChequesMoradia, QString());
    // Field 1 stays empty to leave a gap, and the others carry mask underscores or blanks. The
    // list skips the gap and trims the rest, so no empty entry appears between the separators.
    campos[0] = QStringLiteral("111");
    campos[2] = QStringLiteral("333___");
    campos[3] = QStringLiteral(" 444 ");
    EXPECT_EQ(Monta_Lista_Cheques(campos), QStringLiteral("111|333|444"));
    EXPECT_TRUE(Monta_Lista_Cheques(QStringList(kCamposChequesMoradia, QString())).isEmpty());
    // Loading fills the fields from the first one on, so 333 moves from field 2 to field 1. Field
    // 3, which held " 444 ", must come back empty rather than keep its old text.
    ASSERT_TRUE(Carrega_Cheques(QStringLiteral("111|333|444"), campos));
    EXPECT_EQ(campos.mid(0, 4),
        (QStringList { QStringLiteral("111"), QStringLiteral("333"), QStringLiteral("444"), QString() }));
    QStringList vinteUm;
    for (int i = 1; i <= 21; ++i)
        vinteUm << QString::number(i);
    // One number more than there are fields: the call reports failure but still fills them, so the
    // last holds "20" and the 21st is dropped. A caller that ignores the result loses that number.
    EXPECT_FALSE(Carrega_Cheques(vinteUm.join(QLatin1Char('|')), campos));
    EXPECT_EQ(campos.last(), QStringLiteral("20"));
    EXPECT_TRUE(Natureza_Pede_Cheques_Moradia(nota, QStringLiteral("001 - VENDA CHEQUE MORADIA")));
    EXPECT_FALSE(Natureza_Pede_Cheques_Moradia(nota, QStringLiteral("008 - OUTRA")));
}

} // namespace
} // namespace pellurix::nfe
