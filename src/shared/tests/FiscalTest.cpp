/*
 * Checks the fiscal lookups and rules against fixed expected values: state and country tables, tax
 * situation codes, time zones, CNPJ handling, CFOP rules and operation natures. The tests on
 * TabelaFiscal call routines and compare results without preparing rows, while those on
 * RegraFiscal first fill database tables in SetUp, because their answers depend on those rows.
 * Many routines answer through a reference argument, so variables often carry an earlier value
 * into a call to show that it is replaced. Where a routine shows a message box, the answer is
 * queued with mensagens().responder before the call, and the recorded box is examined afterwards.
 */
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/documentos/CpfCnpj.h"
#include "shared/fiscal/CidadesCnae.h"
#include "shared/fiscal/NaturezasOperacao.h"
#include "shared/fiscal/RegrasFiscais.h"
#include "shared/fiscal/TabelasFiscais.h"
#include "testsupport/AmbienteTeste.h"

#include <gtest/gtest.h>
#include "testsupport/Literais.h"

namespace pellurix {
namespace {

using ::pellurix::teste::t;

// Adds nothing to the base environment. It keeps the lookups that need no prepared rows apart from
// RegraFiscal, whose SetUp rewrites tables for each test.
class TabelaFiscal : public AmbienteTeste { };

// Each lookup has its own answer for an unknown state: -1 for the index, an empty string for the
// abbreviation and "00" for the IBGE code. Index 0 is a real entry, "EX", so callers must test for
// -1 and not for zero.
TEST_F(TabelaFiscal, EstadosPorIndiceCodigoNomeEPreposicao)
{
    EXPECT_EQ(Indice_UF(t("sp")), 25);
    EXPECT_EQ(Indice_UF(t("EX")), 0);
    EXPECT_EQ(Indice_UF(t("XX")), -1);
    EXPECT_EQ(UF_Por_Indice(27), t("TO"));
    EXPECT_EQ(UF_Por_Indice(28), QString());
    EXPECT_EQ(Codigo_IBGE_Por_Indice_UF(7), t("53"));
    EXPECT_EQ(Codigo_IBGE_UF(t("sp")), t("35"));
    EXPECT_EQ(Codigo_IBGE_UF(t("ZZ")), t("00"));
    EXPECT_EQ(Nome_Estado_UF(t("sp")), QString()); // case-sensitive
    EXPECT_EQ(Nome_Estado_UF(t("|GO|DF|")), t("DISTRITO FEDERAL")); // the row of DF comes first
    EXPECT_EQ(Sigla_UF_Do_Estado(t("SAO PAULO")), t("SP"));
    EXPECT_EQ(Nome_Estado_Com_Preposicao(t("TO"), true), t("em Tocantins"));
    EXPECT_EQ(Nome_Estado_Com_Preposicao(t("EX"), true), t("no Exterior"));
    EXPECT_EQ(Nome_Estado_Com_Preposicao(t("ES"), false), t("Espirito Santo"));
    EXPECT_EQ(Nome_Estado_Com_Preposicao(t("XX"), true), t(" "));
    QString r;
    // The preposition form starts in lower case, as in "em Tocantins". Primeira_Maiuscula raises
    // just the first letter for use at the start of a sentence and hands the result back through
    // r.
    Primeira_Maiuscula(Nome_Estado_Com_Preposicao(t("DF"), true), r);
    EXPECT_EQ(r, t("No Distrito Federal"));
    EXPECT_TRUE(Valida_UF(t("S"), t("COM_MENS"))); // a part of a code is found
    EXPECT_FALSE(Valida_UF(QString(), t("SEM")));
    // The answer has to be queued before the call, since "COM_MENS" makes an unknown state open a
    // box. The blank state above is checked with "SEM" and needs no answer.
    mensagens().responder(RespOK);
    EXPECT_FALSE(Valida_UF(t("XX"), t("COM_MENS")));
    EXPECT_TRUE(mensagens().exibiu(t("UF (estado) informado XX nao existe.")));
}

TEST_F(TabelaFiscal, PaisesPosicoesEListas)
{
    // The count is 245 and the highest index checked is 244, which fits positions counted from
    // zero. Adding or reordering a country shifts these numbers, so the table and these
    // expectations must change together.
    EXPECT_EQ(Quantidade_Paises(), 245);
    EXPECT_EQ(Indice_Pais(1058), 32);
    // The name comes back padded with blanks to 40 characters: 6 of "BRASIL" and 34 spaces. Code
    // that compares or prints it must allow for the padding.
    EXPECT_EQ(Nome_Pais(1058), t("BRASIL") + QString(34, QLatin1Char(' ')));
    EXPECT_EQ(Indice_Pais(1), -1);
    EXPECT_EQ(Nome_Pais(1), QString());
    EXPECT_EQ(Indice_Pais(9950), 21);
    EXPECT_EQ(Indice_Pais(9970), 168);
    EXPECT_EQ(Indice_Pais(9903), 182);
    EXPECT_EQ(Indice_Pais(6653), 244);

    // The result is a position in a list and not the code itself: freight code 9 sits at index 3,
    // while code 3 is not in the list and gives -1.
    EXPECT_EQ(Indice_Modalidade_Frete(9), 3);
    EXPECT_EQ(Indice_Modalidade_Frete(3), -1);
    EXPECT_EQ(Retorna_ItemIndex_FinalidadeNFe(t("4")), 3);
    // An unlisted digit falls back to the first entry for the purpose of the invoice, whereas the
    // letter "X" gives -1. The presence lookup differs: the unlisted digit "4" gives -1 there. Two
    // boxes are expected by the end, matching the two queued answers.
    EXPECT_EQ(Retorna_ItemIndex_FinalidadeNFe(t("7")), 0);
    mensagens().responder({ RespOK, RespOK });
    EXPECT_EQ(Retorna_ItemIndex_FinalidadeNFe(t("X")), -1);
    EXPECT_EQ(Retorna_ItemIndex_IndPresencaNFE(t("9")), 5);
    EXPECT_EQ(Retorna_ItemIndex_IndPresencaNFE(t("4")), -1);
    EXPECT_EQ(mensagens().registros().size(), 2);
}

TEST_F(TabelaFiscal, DescricoesDosCodigosDeSituacao)
{
    // The routines share one signature, so a function pointer lets a single loop drive the three
    // tables. The rows also show which lengths are accepted: ICMS takes "060" and "60" alike,
    // while CSOSN "30" and PIS/COFINS "1" find nothing.
    const struct {
        void (*rotina)(const QString&, QString&);
        const char* codigo;
        const char* texto;
    } casos[] = {
        { Descricao_CST_ICMS, "060", "ICMS cobrado anteriormente por subst. tributária" },
        { Descricao_CST_ICMS, "60", "ICMS cobrado anteriormente por subst. tributária" },
        { Descricao_CST_ICMS, "99", "" },
        { Descricao_CSOSN, "300", "Imune" },
        { Descricao_CSOSN, "30", "" },
        { Descricao_CST_PisCofins, "49", "Outras Operaçoes de Saída" },
        { Descricao_CST_PisCofins, "1", "" },
    };
    for (const auto& c : casos) {
        // Starts with a text that no row expects, so an unknown code passes only if the routine
        // clears the argument and does not merely leave it alone.
        QString texto = t("antes");
        c.rotina(t(c.codigo), texto);
        EXPECT_EQ(texto, t(c.texto)) << c.codigo;
    }
    EXPECT_EQ(CST_ICMS_Por_Indice(5), t("41"));
    EXPECT_EQ(CST_ICMS_Por_Indice(11), QString());

    QString texto;
    // Status "999" replaces the given reason with a text beginning as checked here, while "123"
    // passes the reason through unchanged. The same variable is reused, so the second result also
    // proves that the first was overwritten.
    Mensagem_Status_Sefaz(t("motivo"), t("999"), texto);
    EXPECT_TRUE(texto.startsWith(t("Rejeiçao: Erro nao catalogado")));
    Mensagem_Status_Sefaz(t("motivo"), t("123"), texto);
    EXPECT_EQ(texto, t("motivo"));
}

TEST_F(TabelaFiscal, FusoHorarioPorTabela)
{
    const struct {
        const char* uf;
        const char* sem;
        const char* com;
    } casos[] = {
        { "SP", "-03:00", "-02:00" },
        { "AM", "-04:00", "-04:00" },
        { "AC", "-05:00", "-05:00" },
        { "BA", "-03:00", "-03:00" },
        { "MT", "-04:00", "-03:00" },
        { "RN", "-04:00", "-04:00" },
        { "RO", "-03:00", "-02:00" },
        { "??", "-03:00", "-02:00" },
    };
    for (const auto& c : casos) {
        QString sem, com;
        Fuso_Horario_Sem_Horario_Verao(t(c.uf), sem);
        Fuso_Horario_Com_Horario_Verao(t(c.uf), com);
        EXPECT_EQ(sem, t(c.sem)) << c.uf;
        EXPECT_EQ(com, t(c.com)) << c.uf;
    }
}

// Validation is strict about the raw text: lower case, an inner space or a wrong last digit fails.
// Formatting is more lenient and raises lower case to capitals, so a typed value should be
// normalised before it is validated.
TEST_F(TabelaFiscal, CnpjAlfanumericoEmTodasAsRotinas)
{
    // The tax authority's published example, and the numeric form unchanged.
    EXPECT_TRUE(cnpjValido(t("12ABC34501DE35")));
    EXPECT_FALSE(cnpjValido(t("12ABC34501DE36")));
    EXPECT_FALSE(cnpjValido(t("12abc34501DE35")));
    EXPECT_FALSE(cnpjValido(t("12ABC34501D E5")));
    EXPECT_EQ(Tipo_Pessoa(t("12.ABC.345/01DE-35")), t("J"));
    EXPECT_EQ(Tipo_Pessoa(t("11.222.333/0001-81")), t("J"));
    EXPECT_EQ(Tipo_Pessoa(t("ABC")), t("F"));
    EXPECT_EQ(Formata_CPF_CNPJ(t("12abc34501de35")), t("12.ABC.345/01DE-35"));
    EXPECT_EQ(Formata_CPF_CNPJ(t("11222333000181")), t("11.222.333/0001-81"));
    EXPECT_EQ(Mascara_CNPJ_CPF(t("12ABC34501DE35")), t("12.ABC.345/01DE-35"));
    // Mode 0 goes the other way and strips the punctuation, leaving the 14 characters that
    // cnpjValido accepts above.
    EXPECT_EQ(Formata_CNPJ_CPF_Modo(t("12.ABC.345/01DE-35"), 0), t("12ABC34501DE35"));
    TChecaCPF_CNPJ checador;
    // The checker is silenced because an invalid value is tested below and no answer has been
    // queued for a box.
    checador.setExibirMensagem(false);
    checador.setTexto(t("12ABC34501DE35"));
    // Setting the text already applies the mask, so Texto returns the punctuated form although
    // plain characters went in. Valida accepts that masked form.
    EXPECT_EQ(checador.Texto(), t("12.ABC.345/01DE-35"));
    EXPECT_TRUE(checador.Valida());
    checador.setTexto(t("12.ABC.345/01DE-34"));
    EXPECT_FALSE(checador.Valida());
}

// Prepares the rows that the rules read. The expected values in the tests below come from these
// inserts, so a change here has to be followed through in them.
class RegraFiscal : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // A fatal assertion inside the base SetUp ends only that function. Without this check the
        // inserts would run against a database that failed to open.
        if (HasFatalFailure())
            return;
        // NAT_OPER and the rate table are emptied first, so only these rows count. The natures
        // differ on purpose: 5.102 limits the CST to 00 and 20 and has a blank CSOSN list, 5.405
        // limits the CSOSN and has the FCP flag set, and 1.202 leaves its validation fields unset.
        executarSql({
            "delete from NAT_OPER",
            "insert into NAT_OPER (CODIGO_NATUREZA, NOME, CLASSIFICACAO, FINALIDADE, CSOSN_VALIDACAO, "
            "CST_ICMS_VALIDACAO, INCIDE_FCP, NAT_OPER_COMPATIVEIS) values (5.102, 'VENDA', 'VENDA DE MERCADORIA', "
            "'VENDA', '', '|00|20|', 0, '|003|010|')",
            "insert into NAT_OPER (CODIGO_NATUREZA, NOME, CLASSIFICACAO, FINALIDADE, CSOSN_VALIDACAO, INCIDE_FCP) "
            "values (5.405, 'VENDA ST', 'VENDA ST', 'VENDA', '|101|102|500|', 1)",
            "insert into NAT_OPER (CODIGO_NATUREZA, NOME, FINALIDADE) values (1.202, 'DEV', 'DEVOLUCAO_DE_VENDA')",
            "delete from ALIQ_ICMS_INTERESTADUAIS",
            "insert into ALIQ_ICMS_INTERESTADUAIS values ('GO', 'GO', 19)",
            "insert into ALIQ_ICMS_INTERESTADUAIS values ('SP', 'GO', 7)",
            "insert into CEP_IBGE (CEP_INI, CEP_FIM, UF, CIDADE, IBGE7) values (74000000, 74899999, 'GO', "
            "'GOIANIA', 5208707)",
            "insert into CNAE (CNAE, ITEM_SERV, ITEM_SERV_DESC, COD_TRIB_MUN) values (6201501, '1.01', "
            "'ANALISE', '010101')",
            "insert into CNAE (CNAE, ITEM_SERV, ITEM_SERV_DESC, COD_TRIB_MUN) values (6201501, '1.02', "
            "'PROGRAMACAO', '010201')",
        });
    }
};

TEST_F(RegraFiscal, CompatibilidadeDeCstECsosnComOCfop)
{
    // The mode argument works both ways: it says whether to show a box, and after a silent refusal
    // it holds the allowed codes as text. It must therefore be set again before the next call, or
    // that list would be taken as the mode.
    QString modo = t("SEM_MSG");
    EXPECT_TRUE(CST_CSOSN_Compativel_CFOP(modo, t("1"), {}, t("500"), t("5.102"), {})); // blank list
    // Only the last two digits of the CST meet the list |00|20|: "060" gives 60 and is refused,
    // while "020" gives 20 and passes. The CFOP is accepted as "5,102", "5.102" or "5102".
    EXPECT_FALSE(CST_CSOSN_Compativel_CFOP(modo, t("3"), t("060"), {}, t("5,102"), {}));
    EXPECT_EQ(modo, t("00 e 20"));
    modo = t("SEM_MSG");
    EXPECT_TRUE(CST_CSOSN_Compativel_CFOP(modo, t("3"), t("020"), {}, t("5102"), {}));
    EXPECT_FALSE(CST_CSOSN_Compativel_CFOP(modo, t("1"), {}, t("900"), t("5.405"), {}));
    EXPECT_EQ(modo, t("101 102 e 500"));

    modo = t("COM_MSG");
    mensagens().responder(RespNao); // the second button, Prosseguir
    EXPECT_TRUE(CST_CSOSN_Compativel_CFOP(modo, t("1"), {}, t("900"), t("5.405"), {}));
    // After the box has been answered with Prosseguir the mode becomes "JA_EXIBIU", so the caller
    // can tell that the user was already asked. It is reset below to make the box appear again.
    EXPECT_EQ(modo, t("JA_EXIBIU"));
    const auto& msg = mensagens().registros().constLast();
    EXPECT_EQ(msg.titulo, t("CSOSN incompatível com o CFOP"));
    EXPECT_EQ(msg.detalhes, t("CSOSN 900 .: Outros||CFOP 5.405 : VENDA ST"));
    modo = t("COM_MSG");
    mensagens().responder(RespSim); // the first button, Voltar
    EXPECT_FALSE(CST_CSOSN_Compativel_CFOP(modo, t("3"), t("160"), {}, t("5.102"), {}));
}

TEST_F(RegraFiscal, RegrasDeCfopCstEAliquota)
{
    const struct {
        const char* crt;
        const char* cst;
        const char* csosn;
        // Each row fills only the code that goes with its CRT, the CSOSN for "1" and the CST for
        // "3", and leaves the other blank.
        const char* cfop;
    } nfce[] = { { "1", "", "500", "5102" }, { "3", "60", "", "5405" }, { "3", "00", "", "5102" },
        { "1", "", "201", "5405" } };
    for (const auto& c : nfce) {
        QString cfop;
        CFOP_NFCe_Por_Tributacao(t(c.crt), t(c.cst), t(c.csosn), cfop);
        EXPECT_EQ(cfop, t(c.cfop)) << c.crt << c.cst << c.csosn;
    }
    // CFOP 9.999 has no row, yet FCP applies with CST 10. With 5.102 the stored flag 0 gives false
    // and with 5.405 the flag 1 gives true. The last case shows a product value of 2.75 winning
    // over the flag 0 of 5.102.
    EXPECT_TRUE(Incide_FCP(t("9.999"), t("XXX"), t("10")));
    EXPECT_FALSE(Incide_FCP(t("5.102"), t("XXX"), t("010")));
    EXPECT_TRUE(Incide_FCP(t("5,405"), t("XXX"), t("00")));
    EXPECT_TRUE(Incide_FCP(t("5.102"), t("000000002.75"), t("00"))); // the product's own mark

    // CST 000 with a zero rate is refused, and the same call with 18 passes, so the rate alone
    // decides between these two cases.
    EXPECT_FALSE(Valida_CFOP_CST_Aliq_ICMS({}, {}, {}, t("5.405"), t("000"), Decimal(0), {}));
    EXPECT_TRUE(Valida_CFOP_CST_Aliq_ICMS({}, {}, {}, t("5.405"), t("000"), Decimal(18), {}));
    // A blank inside the code is tolerated, but the digit before the two-digit CST is required: "2
    // 60" passes and a bare "60" does not.
    EXPECT_TRUE(Valida_CST_Item(t("2 60"), false));
    EXPECT_FALSE(Valida_CST_Item(t("360"), false));
    EXPECT_FALSE(Valida_CST_Item(t("60"), false));

    Decimal interna, interestadual;
    // Two rows answer this call: GO to GO supplies the internal rate of the destination, 19, and
    // SP to GO supplies the interstate rate, 7.
    Busca_Aliquotas_ICMS_Interestaduais(t("SP"), t("GO"), interna, interestadual);
    EXPECT_EQ(interna, Decimal(19));
    EXPECT_EQ(interestadual, Decimal(7));
    // A pair the table lacks is taxed at the law's rate, never at 0 %; a state's internal rate is its own.
    Busca_Aliquotas_ICMS_Interestaduais(t("SP"), t("MG"), interna, interestadual);
    // The variables still held 19 and 7 from the call before, so the zero proves that the missing
    // internal rate is written and not left over.
    EXPECT_TRUE(interna.isZero());
    EXPECT_EQ(interestadual, Decimal(12));
    // Direction matters: SP to BA gives 7, but BA to SP gives 12. A sale within one state, or to
    // "EX", has no interstate rate and gives 0.
    const struct {
        const char *origem, *destino;
        int aliquota;
    } pelaLei[] = { { "SP", "BA", 7 }, { "MG", "ES", 7 }, { "RS", "DF", 7 }, { "ES", "SP", 12 }, { "DF", "BA", 12 },
        { "BA", "SP", 12 }, { "PR", "SC", 12 }, { "GO", "GO", 0 }, { "SP", "EX", 0 } };
    for (const auto& c : pelaLei) {
        EXPECT_EQ(aliquotaInterestadualPorLei(t(c.origem), t(c.destino)), Decimal(c.aliquota))
            << c.origem << " " << c.destino;
    }

    // The first digit decides both direction and reach: 1 is an entry within the state, 6 an exit
    // outside it and 7 an exit abroad. A leading blank is skipped. For "4.100" or an empty text
    // all five answers are false, so "not an entry" does not imply "an exit".
    const struct {
        const char* cfop;
        bool entrada, saida, dentro, fora, exterior;
    } testes[] = {
        { "1.102", true, false, true, false, false },
        { "6,102", false, true, false, true, false },
        { " 7102", false, true, false, false, true },
        { "4.100", false, false, false, false, false },
        { "", false, false, false, false, false },
    };
    for (const auto& c : testes) {
        const QString cfop = t(c.cfop);
        EXPECT_EQ(CFOP_E_Entrada(cfop), c.entrada) << c.cfop;
        EXPECT_EQ(CFOP_E_Saida(cfop), c.saida) << c.cfop;
        EXPECT_EQ(CFOP_Dentro_Estado(cfop), c.dentro) << c.cfop;
        EXPECT_EQ(CFOP_Fora_Estado(cfop), c.fora) << c.cfop;
        EXPECT_EQ(CFOP_Exterior(cfop), c.exterior) << c.cfop;
    }
    // The stored form is one digit, a point and three digits. Short input is filled with zeros on
    // the right, so "5,1" becomes "5.100", and five digits give an empty string instead of being
    // cut.
    EXPECT_EQ(Cfop_Armazenado(t("5102")), t("5.102"));
    EXPECT_EQ(Cfop_Armazenado(t("5,1")), t("5.100"));
    EXPECT_EQ(Cfop_Armazenado(t("51020")), QString());
    EXPECT_TRUE(Possui_Item_CFOP_Cupom_Fiscal({ t("5,102"), t("5,929") }));
    EXPECT_FALSE(Possui_Item_CFOP_Cupom_Fiscal({ t("5,102") }));
}

TEST_F(RegraFiscal, DescricaoComplementarPelaUfDaEmpresa)
{
    // The state of the company is read from the configuration, so it must be stored before the
    // routine is called. The text names that state, not one passed by the caller.
    ASSERT_TRUE(ConfigGrava(t("Empresa-UF"), t("GO"), t("N")));
    const struct {
        const char* cfop;
        const char* texto;
    } casos[] = {
        { "5.102", "Venda - Saída em Goiás" },
        { "2.102", "Venda - Entrada fora de Goiás" },
        { "7.101", "Venda - Saída para o Exterior" },
        { "4.102", "" },
    };
    for (const auto& c : casos) {
        // The initial text shows that 4.102, whose first digit has no description, clears the
        // result, dropping even the "Venda" passed in.
        QString texto = t("antes");
        Descricao_Complementar_CFOP(t(c.cfop), t("Venda"), texto);
        EXPECT_EQ(texto, t(c.texto)) << c.cfop;
    }
    // Changing the state within the same test shows that the new setting takes effect at once. It
    // also covers a state name that needs the article: "do Distrito Federal" against "de Goiás".
    ASSERT_TRUE(ConfigGrava(t("Empresa-UF"), t("DF"), t("N")));
    QString texto;
    Descricao_Complementar_CFOP(t("6.102"), t("Venda"), texto);
    EXPECT_EQ(texto, t("Venda - Saída fora do Distrito Federal"));
}

TEST_F(RegraFiscal, NaturezasPelaDataDoAssistenteEPeloCfop)
{
    // The table is emptied so that the lists below can be compared whole. Row 011 has the same
    // purpose as 003 and 010 but "SIM" in its fourth column, and it must stay out of the list for
    // 5.102.
    executarSql({
        "delete from NAT_OPERACAO_NOVA",
        "update or insert into NAT_OPERACAO_NOVA values ('003', 'VENDA DE MERCADORIA', 'VENDA', 'NAO', 'NAO')",
        "insert into NAT_OPERACAO_NOVA values ('010', 'VENDA A ORDEM', 'VENDA', 'NAO', 'NAO')",
        "insert into NAT_OPERACAO_NOVA values ('011', 'MODELO', 'VENDA', 'SIM', 'NAO')",
        "insert into NAT_OPERACAO_NOVA values ('020', 'REMESSA', 'REMESSA', 'NAO', 'NAO')",
    });
    QString tabela;
    // The table changes exactly at 1 January 2024: the day before still uses the old one. A null
    // date counts as current and gets the new table.
    Tabela_Nat_Operacao_Data(false, tabela, QDate(2023, 12, 31));
    EXPECT_EQ(tabela, t("NAT_OPERACAO"));
    Tabela_Nat_Operacao_Data(false, tabela, QDate(2024, 1, 1));
    EXPECT_EQ(tabela, t("NAT_OPERACAO_NOVA"));
    Tabela_Nat_Operacao_Data(false, tabela, QDate());
    EXPECT_EQ(tabela, t("NAT_OPERACAO_NOVA"));
    QString codigo;
    Codigo_Padrao_Nat_Operacao(t("31/12/2023"), codigo);
    EXPECT_EQ(codigo, t("010"));
    // An input mask with no digits typed is treated as no date and gives "003", while the date in
    // 2023 gives "010".
    Codigo_Padrao_Nat_Operacao(t("  /  /    "), codigo);
    EXPECT_EQ(codigo, t("003"));

    // The CFOP narrows the list through its compatible codes, |003|010|. Without a CFOP, the
    // purpose in the third argument does the filtering and leaves only 020.
    EXPECT_EQ(Carrega_Naturezas_Operacao(t("01/02/2024"), t("5.102"), {}),
        QStringList({ t("003 - VENDA DE MERCADORIA"), t("010 - VENDA A ORDEM") }));
    EXPECT_EQ(Carrega_Naturezas_Operacao(t("01/02/2024"), {}, t("REMESSA")), QStringList({ t("020 - REMESSA") }));

    QString finalidade;
    Finalidade_Natureza(t("1,202"), finalidade);
    EXPECT_EQ(finalidade, t("DEVOLUCAO_DE_VENDA"));
    EXPECT_TRUE(Natureza_E_Devolucao(t("1.202")));
    EXPECT_TRUE(Natureza_E_Venda(t("5102")));
    EXPECT_FALSE(Natureza_E_Venda(t("")));
    Descricao_Finalidade(t("DEVOLUCAO_OUTRAS"), finalidade);
    EXPECT_EQ(finalidade, t("Devolução - Outras"));
    // An unknown purpose is returned as it came, so a caller gets a text to show in either case.
    Descricao_Finalidade(t("X"), finalidade);
    EXPECT_EQ(finalidade, t("X"));
    // The variable still held "003", so the empty result shows that the routine clears it when it
    // finds no compatible nature in use.
    Natureza_Compativel_Mais_Usada(t("5.102"), 1, codigo);
    EXPECT_EQ(codigo, QString());
}

TEST_F(RegraFiscal, CidadeDoCepEItensDoCnae)
{
    // The punctuation is dropped and the number is looked up between CEP_INI and CEP_FIM: 74000100
    // lies within 74000000 to 74899999. The answer lists the IBGE code, city and state in that
    // order, and is empty when nothing matches or the text is not a CEP.
    EXPECT_EQ(Busca_Cidade_Pelo_CEP(t("74.000-100")), QStringList({ t("5208707"), t("GOIANIA"), t("GO") }));
    EXPECT_TRUE(Busca_Cidade_Pelo_CEP(t("01000-000")).isEmpty());
    EXPECT_TRUE(Busca_Cidade_Pelo_CEP(t("1 OR 1=1")).isEmpty());
    EXPECT_TRUE(Busca_Cidade_Pelo_CEP(t("")).isEmpty());
    EXPECT_TRUE(Municipio_Pertence_UF(t(" 5208707 "), t("GO")));
    EXPECT_FALSE(Municipio_Pertence_UF(t("5208707"), t("SP")));
    QString descricoes, codigos;
    // The CNAE is compared as a number, so "06.201-5/01" finds 6201501 despite its leading zero.
    // Descriptions are joined by line breaks and codes by bars, in the same order, so the two
    // lists can be matched by position.
    EXPECT_TRUE(Lista_Itens_Servico_CNAE(t("06.201-5/01"), descricoes, codigos));
    EXPECT_EQ(descricoes, t("ANALISE\nPROGRAMACAO"));
    EXPECT_EQ(codigos, t("010101|010201"));
    EXPECT_FALSE(Lista_Itens_Servico_CNAE(t("1"), descricoes, codigos));
    QString codigo;
    Codigo_Tributacao_Municipal(t("6201501"), t("1.02"), codigo);
    EXPECT_EQ(codigo, t("010201"));
}

} // namespace
} // namespace pellurix
