/*
 * Checks the tax rules of an entry NF, from the codes suggested for an item to the ICMS, PIS,
 * COFINS and substitution totals. The first group covers suggestions, validations and NF totals;
 * the second covers how a single item is prepared and which tax fields its regime shows. Results
 * depend on the product row, on the recipient in nota.cab and on settings written with
 * ConfigGrava, and some functions read the CRT from the setting while others read nota.cab.crt, so
 * a test has to set the one its function uses. Where a rule shows a message, its reply is queued
 * first.
 */
#include "nfe/entry/EditoresImpostosNF.h"
#include "nfe/entry/ImpostosItem.h"
#include "nfe/entry/ItensNF.h"
#include "nfe/entry/QuadroNF.h"
#include "nfe/entry/RegrasImpostos.h"
#include "nfe/entry/SubstituicaoST.h"
#include "nfe/entry/SugestoesImpostos.h"
#include "nfe/entry/tests/ApoioEntradaNF.h"
#include "shared/config/Configuracao.h"
#include "shared/fiscal/FundoPobreza.h"

#include <vector>

namespace pellurix::nfe {
namespace {

class ImpostosNF : public BaseEntradaNF {
protected:
    NotaEntrada nota;
};

TEST_F(ImpostosNF, SugestoesDeCSTECSOSN)
{
    // Outside the state, a contributor's "10" becomes its non-contributor equivalent "60", origin 0.
    EXPECT_EQ(Sugere_CST_Item(QStringLiteral("P1"), false, QString()), QStringLiteral("060"));
    // The last argument is the recipient's state registration: when present, the product's own
    // out-of-state "010" stands. Inside the state the other CST of the product, "000", is used.
    EXPECT_EQ(Sugere_CST_Item(QStringLiteral("P1"), false, QStringLiteral("0731234500196")), QStringLiteral("010"));
    EXPECT_EQ(Sugere_CST_Item(QStringLiteral("P1"), true, QString()), QStringLiteral("000"));
    // An imported product keeps its origin when its situation changes for a non-contributor.
    executarSql({ "UPDATE PRODUTOS SET CST_PARA_FORA = '210' WHERE CODIGO = 'P1'" });
    // Only the last two digits change: 210 becomes 260, and the leading 2, the origin, is kept.
    EXPECT_EQ(Sugere_CST_Item(QStringLiteral("P1"), false, QString()), QStringLiteral("260"));
    EXPECT_EQ(Origem_Produto(QStringLiteral("P1"), false), QStringLiteral("2"));
    EXPECT_EQ(Origem_Produto(QStringLiteral("PB"), false), QStringLiteral("0")) << "no CST: national";
    executarSql({ "UPDATE PRODUTOS SET CST_PARA_FORA = '010' WHERE CODIGO = 'P1'" });

    // The two swapping issuers come from a setting: empty swaps nothing.
    ConfigGrava(QStringLiteral("EMPRESA-CGC"), QStringLiteral("11.222.333/0001-81"), QStringLiteral("N"));
    // The swap needs three things together: the issuer listed in the setting, the last argument
    // true, and a code that does not fit the recipient. Without a state registration 101 becomes
    // 102, and with one 102 becomes 101. The issuer's number is stored with punctuation and the
    // list without it, so the comparison has to ignore the punctuation.
    nota.cab.inscEstRg = QStringLiteral("123");
    nota.bDestinatarioSemIE = true;
    EXPECT_EQ(CSOSN_Sugerido(nota, QStringLiteral("101"), true), QStringLiteral("101"));
    ConfigGrava(
        QStringLiteral("NFE_CNPJ_TROCA_CSOSN_101_102"), QStringLiteral("11222333000181;99"), QStringLiteral("N"));
    EXPECT_EQ(CSOSN_Sugerido(nota, QStringLiteral("101"), true), QStringLiteral("102"));
    EXPECT_EQ(CSOSN_Sugerido(nota, QStringLiteral("101"), false), QStringLiteral("101"));
    nota.bDestinatarioSemIE = false;
    EXPECT_EQ(CSOSN_Sugerido(nota, QStringLiteral("102"), true), QStringLiteral("101"));
    // The result is a position in the list of codes: 900 is at 9, and a text that is no CSOSN
    // gives -1, which must not be used as an index.
    EXPECT_EQ(Retorna_ItemIndex_CSOSN(nota, QStringLiteral("900"), false), 9);
    EXPECT_EQ(Retorna_ItemIndex_CSOSN(nota, QStringLiteral("10"), false), -1);
}

// Each list starts with a blank entry, so the codes begin at 1. Entries (0) hold 00 to 05 and 49
// at positions 1 to 7, exits (1) hold 50 to 55 and 99 at 1 to 7, and -1 joins both, which puts 50
// at 8 and 99 at 14. A code from the other direction gives 0, the blank, in the split lists.
TEST_F(ImpostosNF, PosicaoDoCSTDeIPIPorOperacao)
{
    struct Caso {
        int operacao;
        const char* cst;
        int posicao;
    };
    for (const Caso& c : { Caso { 0, "XX", 0 }, Caso { 0, "", 0 }, Caso { 0, "00", 1 }, Caso { 0, "49", 7 },
             Caso { 0, "50", 0 }, Caso { 1, "50", 1 }, Caso { 1, "99", 7 }, Caso { 1, "05", 0 }, Caso { -1, "05", 6 },
             Caso { -1, "50", 8 }, Caso { -1, "99", 14 } })
        EXPECT_EQ(Retorna_ItemIndex_CST_IPI(c.operacao, QString::fromLatin1(c.cst)), c.posicao)
            << c.operacao << " " << c.cst;
    EXPECT_EQ(Lista_CST_IPI(1).size(), 8);
    EXPECT_EQ(Lista_CST_IPI(1).at(Retorna_ItemIndex_CST_IPI(1, QStringLiteral("50"))), t("50-Saída tributada"));
    EXPECT_EQ(Lista_CST_IPI(-1).size(), 15);
    // In the joined list an unknown code is an error with a message and -1, unlike the silent 0 of
    // the split lists.
    mensagens().responder(RespOK);
    EXPECT_EQ(Retorna_ItemIndex_CST_IPI(-1, QStringLiteral("77")), -1);
}

TEST_F(ImpostosNF, PisCofinsPorRegimeEFinalidade)
{
    struct Caso {
        const char* crt;
        const char* cfop;
        const char* cst;
        const char* pis;
    };
    ConfigGrava(QStringLiteral("NFE_SIMPLES_PIS_ALIQ"), QStringLiteral("0,65"), QStringLiteral("N"));
    // With CRT 1 the rate from the setting applies just to the sale, 5,102. The return (5,202),
    // the other exit (5,949) and the purchase (1,102) get rate zero, with CST 99, 49 and 98. The
    // CRT 3 row gets CST 50 and 1.65, untouched by the Simples setting of 0,65.
    for (const Caso& c :
        { Caso { "1", "5,102", "49", "0.65" }, Caso { "1", "5,202", "99", "0" }, Caso { "1", "5,949", "49", "0" },
            Caso { "1", "1,102", "98", "0" }, Caso { "3", "1,102", "50", "1.65" } }) {
        nota.cab.crt = QString::fromLatin1(c.crt);
        const PisCofinsItem r = Sugere_PisCofins_Item(nota, QString::fromLatin1(c.cfop), QStringLiteral("P1"), {});
        EXPECT_EQ(r.cst, QString::fromLatin1(c.cst)) << c.crt << " " << c.cfop;
        EXPECT_EQ(r.aliqPis, d(c.pis)) << c.crt << " " << c.cfop;
    }
    // CRT 3 with a CFOP that has no PIS/COFINS CST: CST 07 after the error.
    nota.cab.crt = QStringLiteral("3");
    mensagens().responder(RespOK);
    EXPECT_EQ(Sugere_PisCofins_Item(nota, QStringLiteral("5,949"), QStringLiteral("P1"), {}).cst, QStringLiteral("07"));
}

TEST_F(ImpostosNF, LimitesDosCamposDeAliquotaENCM)
{
    // A value above 100 or one that is not a number is replaced by "0,00" and not cut to the
    // limit; 100,01 is the nearest case past it. An empty field gives a plain "0", and a valid
    // value comes back as typed.
    for (const char* valor : { "150", "abc", "100,01" })
        EXPECT_EQ(Normaliza_Aliquota_Percentual(QString::fromLatin1(valor)), QStringLiteral("0,00")) << valor;
    EXPECT_EQ(Normaliza_Aliquota_Percentual(QStringLiteral("")), QStringLiteral("0"));
    EXPECT_EQ(Normaliza_Aliquota_Percentual(QStringLiteral("2,5")), QStringLiteral("2,5"));
    mensagens().responder(RespOK);
    EXPECT_FALSE(Valida_NCM_Digitado(QStringLiteral("1006302")));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("8 digitos")));
    EXPECT_TRUE(Valida_NCM_Digitado(QStringLiteral("10063021")));
}

TEST_F(ImpostosNF, CodigosCSTECSOSN)
{
    // Both validators take the regime from this setting, and each checks its code in its own
    // regime only: with CRT 3 the CST is checked and a bad CSOSN passes, with CRT 1 it is the
    // other way round.
    ConfigGrava(QStringLiteral("Nota_Fiscal_Eletronica_CRT"), QStringLiteral("3"), QStringLiteral("N"));
    struct Caso {
        const char* cst;
        bool aceito;
        const char* trecho;
    };
    // The first digit and the last two are judged apart, with different messages: 950 fails on the
    // 9, while 099 fails on the 99 after a valid 0. An empty code is reported under the first
    // digit.
    for (const Caso& c :
        { Caso { "350", true, "" }, Caso { "000", true, "" }, Caso { "099", false, "Segundo+Terceiro" },
            Caso { "950", false, "primeiro d" }, Caso { "", false, "primeiro d" } }) {
        // exibiu searches the recorded messages, so they are cleared each round; otherwise the
        // text from one case could satisfy the next.
        mensagens().limpar();
        if (!c.aceito)
            mensagens().responder(RespOK);
        EXPECT_EQ(Valida_CST_a_Inserir_no_CDS(QStringLiteral("ARROZ"), QString::fromLatin1(c.cst)), c.aceito) << c.cst;
        if (!c.aceito) {
            EXPECT_TRUE(mensagens().exibiu(QString::fromUtf8(c.trecho))) << c.cst;
        }
    }
    EXPECT_TRUE(Valida_CSOSN_a_Inserir_no_CDS(QStringLiteral("ARROZ"), QStringLiteral("10"))); // CRT 3 accepts

    ConfigGrava(QStringLiteral("Nota_Fiscal_Eletronica_CRT"), QStringLiteral("1"), QStringLiteral("N"));
    EXPECT_TRUE(Valida_CST_a_Inserir_no_CDS(QStringLiteral("ARROZ"), QStringLiteral("999")));
    // Refused for different reasons: too short, empty, a letter O in place of a zero, and three
    // digits that are no CSOSN. The line after the loop shows that a full list text is accepted,
    // its code being read from the start.
    for (const char* csosn : { "10", "", "1O1", "901" }) {
        mensagens().responder(RespOK);
        EXPECT_FALSE(Valida_CSOSN_a_Inserir_no_CDS(QStringLiteral("ARROZ"), QString::fromLatin1(csosn))) << csosn;
    }
    EXPECT_TRUE(Valida_CSOSN_a_Inserir_no_CDS(QStringLiteral("ARROZ"), QStringLiteral("102 - TRIBUTADA")));

    mensagens().responder(RespOK);
    // A base reduction has no meaning without an ICMS rate, so 20 % over a zero rate is refused
    // and over 12 % accepted.
    EXPECT_FALSE(Valida_ReducaoBC_Com_IcmsZero(QStringLiteral("P1"), Decimal(), d("20")));
    EXPECT_TRUE(Valida_ReducaoBC_Com_IcmsZero(QStringLiteral("P1"), d("12"), d("20")));
    nota.itens << item("P1", "5,102", "1", "5");
    // CSOSN 102 cannot carry a base reduction and 900 can, so changing the code alone, with the
    // reduction still at 10, turns the refusal into acceptance.
    nota.itens[0].CSOSN = QStringLiteral("102");
    nota.itens[0].REDUCAO_BASE_CALC_ICMS = d("10");
    mensagens().responder(RespOK);
    EXPECT_FALSE(Valida_CSOSN_com_ReducaoBC(nota));
    nota.itens[0].CSOSN = QStringLiteral("900");
    EXPECT_TRUE(Valida_CSOSN_com_ReducaoBC(nota));

    // Substitution values need an item whose group carries them; ordinary items beside it keep their codes.
    // A CST 60 item (tax already withheld) carries no substitution value.
    struct NotaST {
        const char* crt;
        std::vector<std::pair<const char*, const char*>> codigos; // (CST, CSOSN) per item
        bool aceita;
    };
    // One fitting item is enough for the whole NF. In the fifth case 270 qualifies through its
    // last two digits, 70, whatever the origin digit. The code that counts is the one of the NF's
    // regime: CSOSN with CRT 1, CST with CRT 3.
    const NotaST notas[] = {
        { "1", { { "", "102" } }, false }, { "1", { { "", "102" }, { "", "202" } }, true },
        { "3", { { "060", "" } }, false }, { "3", { { "000", "" }, { "010", "" } }, true },
        { "3", { { "000", "102" }, { "270", "" } }, true },
        { "3", { { "000", "202" } }, false }, // a CSOSN left on a normal-regime item does not count
    };
    for (const NotaST& c : notas) {
        NotaEntrada mista;
        mista.cab.crt = QString::fromLatin1(c.crt);
        for (const auto& [cst, csosn] : c.codigos) {
            mista.itens << item("P1", "5,102", "1", "5");
            mista.itens.last().SITUACAO_TRIB = QString::fromLatin1(cst);
            mista.itens.last().CSOSN = QString::fromLatin1(csosn);
        }
        EXPECT_EQ(Valida_CST_CSOSN_Compativel_Com_IcmsSubst(mista), c.aceita) << c.crt << " " << c.codigos.size();
    }
}

TEST_F(ImpostosNF, CFOPEUFDoDestinatario)
{
    // Chooses which of the three validators a row of the table goes to, so they can share one loop
    // and one set of expectations.
    enum Regra { Exterior, Dentro, Entrada };
    struct Caso {
        Regra regra;
        const char* cfop;
        const char* uf;
        const char* estado;
        const char* doc;
        bool aceito;
        // Kept apart from aceito because a rule can warn and still accept, as the 6,102 sale
        // inside DF does.
        bool mensagem;
    };
    // Abroad: a CFOP starting with 7 and the UF EX must come together, and without a recipient
    // document the rule is not applied. Inside: a mismatch between 5 or 6 and the state only
    // warns. Entry: 1 is refused for GO, 2 is refused for DF, 3 goes with EX, and 5 is no entry at
    // all. The last row repeats 2,102 for DF with estado empty and is accepted, so the refusal
    // depends on that field too.
    const QList<Caso> casos {
        { Exterior, "7,102", "SP", "", "123", false, true },
        { Exterior, "5,102", "EX", "", "123", false, true },
        { Exterior, "7,102", "SP", "", "", true, false },
        { Exterior, "7,102", "EX", "", "123", true, false },
        { Dentro, "6,102", "DF", "", "123", true, true }, // warning only
        { Dentro, "5,102", "DF", "", "123", true, false },
        { Dentro, "5,102", "SP", "", "123", true, true },
        { Entrada, "1,102", "GO", "GO", "123", false, true },
        { Entrada, "2,102", "GO", "GO", "123", true, false },
        { Entrada, "2,102", "DF", "DF", "123", false, true },
        { Entrada, "3,102", "EX", "", "123", true, false },
        { Entrada, "5,102", "DF", "", "123", false, true },
        { Entrada, "2,102", "DF", "", "123", true, false },
    };
    for (const Caso& c : casos) {
        mensagens().limpar();
        if (c.mensagem)
            mensagens().responder(RespOK);
        // The same nota serves every row, so the three recipient fields are written each time and
        // none carries over from the row before.
        nota.cab.ufDestinatario = QString::fromLatin1(c.uf);
        nota.cab.estado = QString::fromLatin1(c.estado);
        nota.cab.cnpjCpf = QString::fromLatin1(c.doc);
        ItemNF i = item("P1", c.cfop, "1", "1");
        const bool r = c.regra == Exterior ? Valida_CFOP7_com_Venda_Para_EXTERIOR(nota, i)
            : c.regra == Dentro            ? Valida_CFOP5_com_Venda_Para_Dentro_do_Estado(nota, i, QStringLiteral("S"))
                                           : Valida_CFOP1_com_Entrada_de_Dentro_do_Estado(nota, i, QStringLiteral("E"));
        EXPECT_EQ(r, c.aceito) << c.regra << " " << c.cfop << " " << c.uf;
        EXPECT_EQ(mensagens().registros().size(), c.mensagem ? 1 : 0) << c.regra << " " << c.cfop << " " << c.uf;
    }
}

TEST_F(ImpostosNF, ICMSDaNFComDescontoEReducao)
{
    // 3 x 10 at 18 % is 5.40, and 50 reduced by 20 % is 40, which at 12 % is 4.80: 10.20 in all. A
    // discount of 8 on goods of 80 takes 10 % off each base and gives 9.18.
    nota.itens << item("P1", "5,102", "3", "10") << item("P2", "5,102", "1", "50");
    nota.itens[0].ALIQUOTA_ICMS = d("18");
    nota.itens[1].ALIQUOTA_ICMS = d("12");
    nota.itens[1].REDUCAO_BASE_CALC_ICMS = d("20");
    nota.totalProdutos = d("80");
    EXPECT_EQ(CalculaImpostosNF(nota), d("10.20"));
    nota.descontoNF = d("8");
    EXPECT_EQ(CalculaImpostosNF(nota), d("9.18"));
    // With a goods total of zero there is nothing to share the discount over, so it is left out
    // and the ICMS returns to 10.20 instead of dividing by zero.
    nota.totalProdutos = Decimal();
    EXPECT_EQ(CalculaImpostosNF(nota), d("10.20"));
}

// The closing page's ICMS is the NF-e's: 60,00 with freight 10,00, insurance 5,00, other expenses 6,00 and 10 % of IPI
// (8,10) sold to a consumer, 18 % of 89,10 = 16,038, cut to 16,03 or, with NFE_ARRED_TRUNC_ICMS "A", rounded to
// 16,04; for resale the IPI stays out (18 % of 81,00).
TEST_F(ImpostosNF, ICMSDaNFSobreAOperacaoDoItem)
{
    nota.itens << item("P1", "5,102", "1", "60");
    nota.itens[0].ALIQUOTA_ICMS = d("18");
    nota.itens[0].ALIQUOTA_IPI = d("10");
    nota.totalProdutos = d("60");
    nota.st.frete = d("10");
    nota.st.seguro = d("5");
    nota.st.despesas = d("6");
    nota.wizard.SetMotivo(0); // consumption
    EXPECT_EQ(CalculaImpostosNF(nota), d("16.03"));
    // Asserted because the next expectation rests on it: if the setting were not saved, the value
    // would still be cut to 16.03 and the failure would point at the calculation.
    ASSERT_TRUE(ConfigGrava(QStringLiteral("NFE_ARRED_TRUNC_ICMS"), QStringLiteral("A"), QStringLiteral("N")));
    EXPECT_EQ(CalculaImpostosNF(nota), d("16.04"));
    nota.wizard.SetMotivo(1); // resale
    // 14.58 is exact, so this value does not depend on the rounding mode set above; the drop from
    // 16.04 comes from leaving the IPI out of the base.
    EXPECT_EQ(CalculaImpostosNF(nota), d("14.58"));
}

TEST_F(ImpostosNF, SubstituicaoPelaMVAEParcelaDoFCP)
{
    // Fixes the rate from DF to DF at 18 %, so the expected substitution does not depend on what
    // the table already holds.
    executarSql({ "UPDATE OR INSERT INTO ALIQ_ICMS_INTERESTADUAIS (UF_ORIGEM, UF_DESTINO, ALIQ_INTERESTADUAL) "
                  "VALUES ('DF', 'DF', 18) MATCHING (UF_ORIGEM, UF_DESTINO)" });
    nota.cab.estado = QStringLiteral("DF");
    // The two 5,405 items count and the 5,102 one stays out. The base is (100 + 50 + 10 of
    // freight) x 1.40 = 224.00. Of that, 18 % is 40.32; less 27.00, which is 18 % of the 150 of
    // goods, it leaves 13.32.
    nota.itens << item("P1", "5,405", "1", "100") << item("P2", "5,405", "1", "50") << item("P1", "5,102", "1", "30");
    nota.st.frete = d("10");
    nota.st.mva = d("40");
    Calcula_BC_ST_MVA(nota);
    EXPECT_EQ(nota.st.baseST, d("224.00"));
    EXPECT_EQ(nota.st.valorST, d("13.32"));

    // Without items the base stays at zero even though a margin is set.
    NotaEntrada vazia;
    vazia.st.mva = d("40");
    Calcula_BC_ST_MVA(vazia);
    EXPECT_EQ(vazia.st.baseST, Decimal());

    nota.itens << item("P2", "5,102", "1", "1");
    for (ItemNF& i : nota.itens)
        i.ALIQUOTA_FCP_ST = d("2");
    nota.st.baseST = d("100");
    Atualiza_FCP_ST(nota); // 4 rows: 25,00 each, 2% of it
    EXPECT_EQ(nota.st.fcpST, d("2.00"));
    vazia.st.baseST = d("100");
    // The 9 is an old value. With no items to share the base over, it has to be cleared and not
    // left on the NF.
    vazia.st.fcpST = d("9");
    Atualiza_FCP_ST(vazia);
    EXPECT_EQ(vazia.st.fcpST, Decimal());

    // Disabling the margin clears the margin alone; the base of 100 set above survives.
    Habilita_MVA(nota, false);
    EXPECT_EQ(nota.st.mva, Decimal());
    EXPECT_EQ(nota.st.baseST, d("100"));
}

} // namespace
} // namespace pellurix::nfe

namespace pellurix::nfe {
namespace {

// Fixture for the preparation of single items, with an empty NF that each test fills as far as its
// rule needs.
class ImpostosItemNF : public BaseEntradaNF {
protected:
    NotaEntrada nota;
};

// A product sold abroad without its export CFOP: the item is prepared without one and the user is told which CFOP is
// missing, never shown the database's conversion error.
TEST_F(ImpostosItemNF, ProdutoSemCFOPDoExteriorDizQueFalta)
{
    nota.cab.ufDestinatario = QStringLiteral("EX");
    nota.cab.estado = QStringLiteral("EX");
    ProdutoEntrada produto;
    produto.codigo = QStringLiteral("P1");
    produto.nome = QStringLiteral("ARROZ");
    mensagens().responder(RespOK);
    EXPECT_NO_THROW(Prepara_Editor_Do_Produto(nota, produto));
    EXPECT_TRUE(nota.editor.cfop.isEmpty());
    ASSERT_EQ(mensagens().registros().size(), 1);
    EXPECT_EQ(mensagens().registros().first().titulo, t("CFOP PARA O EXTERIOR"));
    EXPECT_EQ(mensagens().registros().first().texto,
        t("O produto P1 não tem o CFOP de venda para o exterior cadastrado (\"CFOP padrão para exterior\" no cadastro "
          "do produto).|Informe o CFOP do item ou cadastre-o no produto."));
    // The product stores the CFOP as a number, 7.102, and the editor gets the text form with a
    // comma. The message count stays at 1 below, so the second preparation shows nothing.
    executarSql({ "UPDATE PRODUTOS SET CFOP_PADRAO_PARA_EXTERIOR = 7.102 WHERE CODIGO = 'P1'" });
    Prepara_Editor_Do_Produto(nota, produto);
    EXPECT_EQ(nota.editor.cfop, QStringLiteral("7,102"));
    EXPECT_EQ(mensagens().registros().size(), 1);
}

// The item's own FCP is the product's only: the fund of the recipient's state is no rate of the goods (between states
// it reaches the sale only through the substitution or the interstate difference, whole), nor is it the issuer's own
// fund inside its state.
TEST_F(ImpostosItemNF, FCPDoItemSoODoProduto)
{
    // The two state funds get rates other than the product's 0 and 3, so a rate taken from either
    // state by mistake would show up as 2 or 1.
    executarSql({ "UPDATE OR INSERT INTO ALIQ_FCP (UF, ALIQ_FCP) VALUES ('RJ', 2) MATCHING (UF)",
        "UPDATE OR INSERT INTO ALIQ_FCP (UF, ALIQ_FCP) VALUES ('DF', 1) MATCHING (UF)" });
    ProdutoEntrada produto;
    produto.codigo = QStringLiteral("P1");
    produto.nome = QStringLiteral("ARROZ");
    for (const auto& [fcpProduto, esperado] : { std::pair { "0", "0" }, std::pair { "3", "3" } })
        for (const char* uf : { "RJ", "DF" }) {
            SCOPED_TRACE(std::string(uf) + " " + fcpProduto);
            // MATCHING makes each round update the one row of P1 in branch 1, so the rate of the
            // round before does not stay beside the new one.
            executarSql(
                { QStringLiteral("UPDATE OR INSERT INTO PRODUTOS_TRIB (CODIGO_PRODUTO, CODIGO_FILIAL, ALIQUOTA_FCP) "
                                 "VALUES ('P1', 1, %1) MATCHING (CODIGO_PRODUTO, CODIGO_FILIAL)")
                        .arg(QLatin1String(fcpProduto))
                        .toUtf8()
                        .constData() });
            nota.cab.ufDestinatario = nota.cab.estado = QString::fromLatin1(uf);
            Prepara_Editor_Do_Produto(nota, produto);
            EXPECT_EQ(nota.editor.aliquotaFCP, d(esperado));
        }
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
}

TEST_F(ImpostosItemNF, CFOPECodigosDeUmItemNovo)
{
    // Output argument: it becomes true when no CFOP can be suggested and the user has to look one
    // up.
    bool consulta = false;
    nota.cab.ufDestinatario = QStringLiteral("DF");
    EXPECT_EQ(Sugere_CFOP_Item(nota, QStringLiteral("P1"), true, consulta), QStringLiteral("5,102"));
    EXPECT_EQ(Sugere_CFOP_Item(nota, QStringLiteral("P1"), false, consulta), QStringLiteral("6,102"));
    EXPECT_FALSE(consulta);
    // For services the kind of NF overrides the product's own CFOP. For a shipment there is no
    // default, so the look-up is requested, unless Finalidade is 5, when the CFOP typed in the
    // wizard is used.
    nota.botoes.finalidade = FinalidadeAssistente::Servicos;
    nota.wizard.OperacaoDest = 1;
    EXPECT_EQ(Sugere_CFOP_Item(nota, QStringLiteral("P1"), false, consulta), QStringLiteral("6,933"));
    nota.botoes.finalidade = FinalidadeAssistente::Remessa;
    Sugere_CFOP_Item(nota, QStringLiteral("P1"), true, consulta);
    EXPECT_TRUE(consulta);
    nota.wizard.Finalidade = 5;
    nota.botoes.edCFOP = QStringLiteral("5,949");
    EXPECT_EQ(Sugere_CFOP_Item(nota, QStringLiteral("P1"), true, consulta), QStringLiteral("5,949"));

    NotaEntrada venda;
    CodigosICMSItem c = Sugere_CST_CSOSN_Item(venda, QStringLiteral("P1"), QStringLiteral("6,102"), false, {});
    EXPECT_EQ(c.cst, QStringLiteral("060")); // no registration: the non-contributor equivalent
    EXPECT_EQ(c.csosn, QStringLiteral("101"));
    // A CST passed by the caller is used as it is for this 5,949 item, ahead of what the product
    // would suggest.
    c = Sugere_CST_CSOSN_Item(venda, QStringLiteral("P1"), QStringLiteral("5,949"), true, QStringLiteral("041"));
    EXPECT_EQ(c.cst, QStringLiteral("041"));
    venda.botoes.tipo = TipoNotaAssistente::CFOP;
    // With the wizard working by CFOP the code comes from its text, after the "CST: " label. A CST
    // chosen this way leaves the CSOSN empty, so an item does not carry both.
    venda.botoes.codigoAssistente = QStringLiteral("CST: 090");
    c = Sugere_CST_CSOSN_Item(venda, QStringLiteral("P1"), QStringLiteral("6,949"), false, {});
    EXPECT_EQ(c.cst, QStringLiteral("090"));
    EXPECT_TRUE(c.csosn.isEmpty());
}

TEST_F(ImpostosItemNF, AliquotasBaseReduzidaETotaisDePisCofins)
{
    executarSql({ "UPDATE OR INSERT INTO ALIQ_ICMS_INTERESTADUAIS (UF_ORIGEM, UF_DESTINO, ALIQ_INTERESTADUAL) "
                  "VALUES ('DF', 'SP', 7) MATCHING (UF_ORIGEM, UF_DESTINO)",
        "UPDATE OR INSERT INTO ALIQ_FCP (UF, ALIQ_FCP) VALUES ('RJ', 2) MATCHING (UF)" });
    nota.cab.crt = QStringLiteral("3");
    nota.cab.estado = QStringLiteral("SP");
    // The interstate rate of 7 applies to the sale under CRT 3. The return CFOP, 5,202, and CRT 1
    // both suggest zero.
    EXPECT_EQ(Sugere_AliqICMS_Item(nota, QStringLiteral("6,102")), d("7"));
    EXPECT_EQ(Sugere_AliqICMS_Item(nota, QStringLiteral("5,202")), Decimal());
    nota.cab.crt = QStringLiteral("1");
    EXPECT_EQ(Sugere_AliqICMS_Item(nota, QStringLiteral("6,102")), Decimal());
    EXPECT_EQ(GetAliquotaFCPEstado(QStringLiteral("rj")), d("2"));
    // A state without a row gives an empty optional and not zero, so a caller can tell "not
    // registered" from a registered rate of 0. The lower-case "rj" above still finds its row.
    EXPECT_EQ(GetAliquotaFCPEstado(QStringLiteral("AM")), std::nullopt);

    // 2 x 50 is 100, and a reduction of 20 % leaves 80. The two ends are special: a reduction of
    // zero returns 0, meaning no reduced base, and one of 100 % returns the full 100 instead of 0.
    EXPECT_EQ(Calcula_BC_Reduzida_Item(d("2"), d("50"), d("20")), d("80"));
    EXPECT_EQ(Calcula_BC_Reduzida_Item(d("2"), d("50"), Decimal()), Decimal());
    EXPECT_EQ(Calcula_BC_Reduzida_Item(d("2"), d("50"), d("100")), d("100"));

    nota.itens << item("P1", "5,102", "1", "100") << item("P2", "5,102", "1", "33.33");
    nota.itens[0].VALOR_TOTAL_COM_DESCONTO = d("100");
    nota.itens[1].VALOR_TOTAL_COM_DESCONTO = d("33.33");
    // An explicit PIS base replaces the item's 33.33 for PIS only: 1.65 % of 10 is 0.165. COFINS
    // still uses 33.33, and 7.6 % of it is 2.533.
    nota.itens[1].VR_BC_PIS_Q07 = d("10");
    for (ItemNF& i : nota.itens) {
        i.ALIQ_PIS = d("1.65");
        i.ALIQ_COFINS = d("7.6");
    }
    EXPECT_EQ(Calcula_VrTotal_PIS(nota), d("1.81")); // 1,65 + 0,165 rounded to the even 0,16
    EXPECT_EQ(Calcula_VrTotal_COFINS(nota), d("10.13")); // 7,60 + 2,53
}

TEST_F(ImpostosItemNF, AliquotaAbertaFCPDoSimplesEPosicoesDoRegime)
{
    ConfigGrava(QStringLiteral("Nota_Fiscal_Eletronica_CRT"), QStringLiteral("3"), QStringLiteral("N"));
    nota.cab.crt = QStringLiteral("3");
    // Without a product the call returns quietly, with no message; an incomplete CFOP such as 5,1
    // does show one.
    EXPECT_FALSE(Alterna_Aliquota_ICMS_Aberta(nota, QString(), QStringLiteral("5,102")));
    mensagens().responder(RespOK);
    EXPECT_FALSE(Alterna_Aliquota_ICMS_Aberta(nota, QStringLiteral("P1"), QStringLiteral("5,1")));
    mensagens().responder(RespSim);
    EXPECT_TRUE(Alterna_Aliquota_ICMS_Aberta(nota, QStringLiteral("P1"), QStringLiteral("5,102")));
    EXPECT_TRUE(nota.aliquotaICMSAberta);
    mensagens().responder(RespOK);
    // The result tells whether the switch took place, not the new state: this call returns true
    // while closing the field again.
    EXPECT_TRUE(Alterna_Aliquota_ICMS_Aberta(nota, QStringLiteral("P1"), QStringLiteral("5,102")));
    EXPECT_FALSE(nota.aliquotaICMSAberta);
    EXPECT_TRUE(Alterna_Aliquota_ICMS_Aberta(nota, QStringLiteral("P1"), QStringLiteral("5,202"))); // no question
    // nota.cab.crt is still 3 at this point, so the refusal comes from the setting and not from
    // the NF.
    ConfigGrava(QStringLiteral("Nota_Fiscal_Eletronica_CRT"), QStringLiteral("1"), QStringLiteral("N"));
    mensagens().responder(RespOK);
    EXPECT_FALSE(Alterna_Aliquota_ICMS_Aberta(nota, QStringLiteral("P1"), QStringLiteral("5,102")));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("numa operação de VENDA")));

    EXPECT_EQ(Confirma_FCP_Digitado(d("2")), d("2"));
    // With the setting on, a typed FCP has to be confirmed, and "Não" discards it to zero. Before
    // that, the same value passed without a question.
    ConfigGrava(QStringLiteral("NFE_SIMPLES_SEM_DIFAL"), QStringLiteral("S"), QStringLiteral("N"));
    mensagens().responder(RespNao);
    EXPECT_EQ(Confirma_FCP_Digitado(d("2")), Decimal());

    // CRT 1 sale: IPI (not an industry), reduction, ICMS aliquot and FCP fields hidden.
    nota.cab.crt = QStringLiteral("1");
    CamposTributosRegime campos = Ajusta_Campos_Tributos_Regime(nota, QStringLiteral("5,102"));
    EXPECT_FALSE(campos.ipi || campos.reducao || campos.aliquotaICMS || campos.fcp);
    // 5,949 is not a sale, so the ICMS rate field appears even under CRT 1.
    campos = Ajusta_Campos_Tributos_Regime(nota, QStringLiteral("5,949"));
    EXPECT_TRUE(campos.aliquotaICMS);
    nota.cab.crt = QStringLiteral("3");
    campos = Ajusta_Campos_Tributos_Regime(nota, QStringLiteral("5,102"));
    EXPECT_TRUE(campos.ipi && campos.reducao && campos.aliquotaICMS && campos.fcp);
}

TEST_F(ImpostosItemNF, CodigoDeBarrasNosCamposDeTributo)
{
    // An empty optional means that the text is no bar code and the field keeps it; eight digits
    // are a normal NCM.
    EXPECT_FALSE(Campo_Tributo_Com_Codigo_Barras(CampoTributo::NCM, QStringLiteral("10063021")).has_value());
    mensagens().responder({ RespOK, RespOK });
    // For a bar code the optional holds the text to put in the field: an empty string for the
    // CFOP, "0" for the IPI rate. The empty string is a value here and differs from the empty
    // optional above.
    EXPECT_EQ(Campo_Tributo_Com_Codigo_Barras(CampoTributo::CFOP, QStringLiteral("7891000100103")), QString());
    EXPECT_EQ(Campo_Tributo_Com_Codigo_Barras(CampoTributo::IPI, QStringLiteral("7891000100103")), QStringLiteral("0"));
    EXPECT_TRUE(mensagens().exibiu(t("campo Alíquota IPI.")));
}

} // namespace
} // namespace pellurix::nfe
