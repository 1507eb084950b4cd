/*
 * Checks the CFOP register's rules against a test database: how a typed code is read, what
 * validation refuses, how a record is stored, and how the filter words are listed and removed. The
 * fixture refills NAT_OPER with four known rows before each test, and the tests start from one
 * valid sale record and change one thing at a time. Validation comes before saving, as it also
 * fills in fields of the record.
 */
#include "registry/people_fiscal_finance/CadastroCFOP.h"

#include "shared/data/SqlGenerico.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/Literais.h"

namespace pellurix {
namespace {

using ::pellurix::teste::t;

class CadastroCFOP : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // A fatal failure in the base set-up only returns from that function, so it has to be
        // checked before touching the database.
        if (HasFatalFailure())
            return;
        // The words are chosen to catch careless removal: ST stands last, alone and in the middle
        // of a list, and FST contains it as a mere part.
        executarSql({ "delete from NAT_OPER",
            "insert into NAT_OPER (CODIGO_NATUREZA, NOME, MAIS_FILTROS) values (1.102, 'COMPRA', '|REVENDA|ST|')",
            "insert into NAT_OPER (CODIGO_NATUREZA, NOME, MAIS_FILTROS) values (2.102, 'COMPRA FORA', '|FST|')",
            "insert into NAT_OPER (CODIGO_NATUREZA, NOME, MAIS_FILTROS) values (6.102, 'VENDA FORA', '|ST|')",
            "insert into NAT_OPER (CODIGO_NATUREZA, NOME, MAIS_FILTROS) values (7.102, 'EXPORTA', '|A|ST|B|')" });
    }
    // A record that passes validation with the fixture rows: 6.102 and 7.102 exist as its related
    // codes. One is written with a comma and the other with a point, since both forms are
    // accepted.
    static RegistroCFOP venda()
    {
        RegistroCFOP r;
        r.codigo = t("5102");
        r.nome = t("VENDA DE MERCADORIA");
        r.cstPisCofins = t("01");
        r.finalidade = t("VENDA");
        r.aplicacao = t("REVENDA");
        r.tipoTributacao = t("|TRIBUTADO|");
        r.relacionadoFora = t("6,102");
        r.relacionadoEx = t("7.102");
        return r;
    }
};

TEST_F(CadastroCFOP, RegraDoCampoCodigo)
{
    // The first digit alone settles the group: 5 gives 0, 2 gives 1, 7 and 3 give 2. An empty code
    // or an unused first digit such as 4 gives -1. The outside label says Saída for 5 and 7 and
    // Entrada for 2 and 3.
    const struct {
        const char* codigo;
        int proprio;
        const char* descricao;
        const char* rotuloFora;
    } casos[] = {
        { "5,102", 0, "Saída Estadual", "Saída fora do Estado" },
        { "2102", 1, "Entrada Interestadual", "Entrada fora do Estado" },
        { "7.1", 2, "Exportação", "Saída fora do Estado" },
        { "3", 2, "Importação", "Entrada fora do Estado" },
        { "", -1, "---", "Fora do Estado" },
        { "4,100", -1, "", "Fora do Estado" },
    };
    for (const auto& c : casos) {
        const RegraCodigoCFOP r = Regra_Codigo_CFOP(t(c.codigo));
        EXPECT_EQ(r.grupoProprio, c.proprio) << c.codigo;
        EXPECT_EQ(r.descricao, t(c.descricao)) << c.codigo;
        EXPECT_EQ(r.rotulos[1], t(c.rotuloFora)) << c.codigo;
    }
    EXPECT_EQ(Codigo_CFOP_Armazenado(t("5102")), t("5.102"));
    EXPECT_EQ(Codigo_CFOP_Armazenado(t("5,102")), t("5.102"));
}

TEST_F(CadastroCFOP, ValidaEGravaOCodigoNaFormaArmazenada)
{
    std::optional<Aviso> info;
    RegistroCFOP r = venda();
    // The streamed second call runs only when the assertion fails, to print the reason.
    ASSERT_FALSE(Valida_CFOP(r, true, info)) << Valida_CFOP(r, true, info)->texto.toStdString();
    EXPECT_EQ(r.classificacao, t("VENDA DE MERCADORIA")); // the name when left blank
    EXPECT_FALSE(info);
    Grava_CFOP(r, true);
    // "5102" typed without separator is 5.102, not a new code 5102.
    EXPECT_EQ(Consulta_Valor_SQL(t("select NOME from NAT_OPER where CODIGO_NATUREZA = 5.102")).toString(),
        t("VENDA DE MERCADORIA"));
    EXPECT_EQ(Consulta_Valor_SQL(t("select count(*) from NAT_OPER where CODIGO_NATUREZA = 5102")).toInt(), 0);
    EXPECT_EQ(Le_CFOP(t("5,102"))->relacionadoFora, t("6,102"));
    // The same code in its comma form must be recognised as the row just stored, so a second
    // insert is refused.
    r.codigo = t("5,102");
    EXPECT_EQ(Valida_CFOP(r, true, info)->titulo, t("ERRO CÓD. CFOP"));

    // Each case breaks one rule of the valid record and names a piece of the expected message.
    // 6,949 is refused because no such row exists, while 1,102 does exist and fails only on its
    // first digit.
    const struct {
        void (*muda)(RegistroCFOP&);
        const char* fragmento;
    } falhas[] = {
        { [](RegistroCFOP& x) { x.cstPisCofins = t("10"); }, "deve ser um dos CST válidos" },
        { [](RegistroCFOP& x) {
             x.cstPisCofins = t("07");
             x.aliqPis = Decimal(1);
         },
            "não suporta alíquota" },
        { [](RegistroCFOP& x) { x.nome.clear(); }, "O nome do CFOP deve ser preenchido." },
        { [](RegistroCFOP& x) { x.relacionadoFora.clear(); }, "fora do estado não pode ser vazio" },
        { [](RegistroCFOP& x) { x.relacionadoFora = t("6,949"); }, "fora do estado não está cadastado" },
        { [](RegistroCFOP& x) { x.relacionadoFora = t("1,102"); },
            "O CFOP de Saída fora do Estado deve iniciar com 6." },
        { [](RegistroCFOP& x) { x.maisFiltros = QString(61, QLatin1Char('X')); }, "Mais Filtros excedeu" },
    };
    for (const auto& f : falhas) {
        RegistroCFOP x = venda();
        // 5.102 is already stored by now, so another code is needed or each case would stop at the
        // repeated code.
        x.codigo = t("5,405");
        f.muda(x);
        const auto aviso = Valida_CFOP(x, true, info);
        ASSERT_TRUE(aviso) << f.fragmento;
        EXPECT_TRUE(aviso->texto.contains(t(f.fragmento))) << aviso->texto.toStdString();
    }
    RegistroCFOP semRelacionado = venda();
    semRelacionado.codigo = t("5.405");
    // 9,999 is not in NAT_OPER either, yet it passes here, unlike 6,949 in the cases above.
    semRelacionado.relacionadoFora = t("9,999");
    semRelacionado.cstPisCofins = t("07");
    EXPECT_FALSE(Valida_CFOP(semRelacionado, true, info));
    ASSERT_TRUE(info); // a sales CFOP with CST 07 is told, not refused

    // Excluir with no CFOP shown removes nothing.
    const int antes = Consulta_Valor_SQL(t("select count(*) from NAT_OPER")).toInt();
    Exclui_CFOP(RegistroCFOP {});
    EXPECT_EQ(Consulta_Valor_SQL(t("select count(*) from NAT_OPER")).toInt(), antes);
}

TEST_F(CadastroCFOP, ListasDeCodigosEPalavrasDeFiltro)
{
    EXPECT_EQ(Lista_Codigos_Escolhidos({}), QString());
    // Only the part before the dash is kept, in the order chosen and not sorted, with a bar on
    // both ends.
    EXPECT_EQ(Lista_Codigos_Escolhidos({ t("10 - TRIBUTADA E ..."), t("00 - TRIBUTADA INTEGRALMENTE") }), t("|10|00|"));
    EXPECT_EQ(Lista_Codigos_Escolhidos({ t("101 - X"), t("500 - Y") }), t("|101|500|"));
    EXPECT_EQ(Linhas_Candidatas(t("CSOSNV")).size(), 10);
    EXPECT_EQ(Linhas_Candidatas(t("CSTS")).size(), 11);
    // The words of all rows come back once each and sorted: ST is in three rows but appears once.
    EXPECT_EQ(Palavras_Filtro(), QStringList({ t("A"), t("B"), t("FST"), t("REVENDA"), t("ST") }));
    EXPECT_EQ(Lista_Filtros({ t("REVENDA"), t("ST") }), t("|REVENDA|ST|"));
    EXPECT_EQ(Lista_Filtros({}), QString());

    Exclui_Filtro_Definitivo(t("ST"));
    const auto filtros = [](double cfop) {
        return Consulta_Valor_SQL(t("select MAIS_FILTROS from NAT_OPER where CODIGO_NATUREZA = ?"), { cfop })
            .toString();
    };
    EXPECT_EQ(filtros(1.102), t("|REVENDA|"));
    // FST survives because a whole word between bars is removed, not the letters ST.
    EXPECT_EQ(filtros(2.102), t("|FST|"));
    // Removing the only word leaves the two bars, whereas Lista_Filtros gives an empty string for
    // no words.
    EXPECT_EQ(filtros(6.102), t("||"));
    EXPECT_EQ(filtros(7.102), t("|A|B|"));
    // A word is a value, whatever it says.
    Exclui_Filtro_Definitivo(t("' OR 1=1 --"));
    EXPECT_EQ(filtros(1.102), t("|REVENDA|"));
}

} // namespace
} // namespace pellurix
