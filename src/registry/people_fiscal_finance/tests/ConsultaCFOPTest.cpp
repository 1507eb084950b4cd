/*
 * Checks the CFOP look-up in two layers: text functions that need no database, and queries run
 * against a small NAT_OPER table. The plain tests cover how typed text is rewritten, matched by
 * words and refused with messages. The ConsultaCFOP fixture then seeds a few operations that
 * differ by one or two columns, so a filter can be recognised by the exact codes it lets through.
 * The queries come back as SQL plus bound values, and cfops() runs them and reduces the result to
 * the list of codes.
 */
#include "registry/people_fiscal_finance/ConsultaCFOP.h"

#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "testsupport/AmbienteTeste.h"

#include <QSqlQuery>
#include "testsupport/Literais.h"

namespace pellurix {
namespace {

using ::pellurix::teste::t;

// Runs the query with its bound values and keeps the order in which the rows arrive, so
// comparisons made with the result check the sorting as well as the content. An empty result gives
// an empty list.
QStringList cfops(const ConsultaSqlCFOP& c)
{
    QStringList r;
    QSqlQuery q = Executa_Select(c.sql, c.valores);
    while (q.next())
        r << q.value(QStringLiteral("CFOP_PESQUISA")).toString();
    return r;
}

TEST(ConsultaCFOPTexto, ReescritaEPalavras)
{
    // Four digits get a comma after the first one (5102 becomes 5,102) and a dot between digits
    // becomes a comma. Text without a group digit, such as 102, and text that is not a number,
    // such as A.B., must come back untouched, or a search by words would be altered.
    const struct {
        const char* digitado;
        const char* reescrito;
    } reescritas[] = { { "5102", "5,102" }, { "5.1", "5,1" }, { "5,102", "5,102" }, { "102", "102" },
        { "VENDA", "VENDA" }, { "A.B.", "A.B." } };
    for (const auto& r : reescritas)
        EXPECT_EQ(Reescreve_Busca_CFOP(t(r.digitado)), t(r.reescrito)) << r.digitado;
    // A code search needs a plausible first digit: 5,1 qualifies, while 0,1 is left to the search
    // by words.
    EXPECT_TRUE(Busca_Por_CFOP(t("5,1")));
    EXPECT_FALSE(Busca_Por_CFOP(t("0,1")));
    EXPECT_FALSE(Busca_Por_CFOP(t("VENDA")));

    // Each typed word must occur somewhere in the line, in whatever order and even in the middle
    // of a word: 102 is found in both 1,102 and 2,102. One missing word is enough to reject the
    // line, as VENDA does in the fifth case.
    const struct {
        const char* digitado;
        const char* linha;
        bool casa;
    } palavras[] = {
        { "COMPRA DEVOLUCAO", "DEVOLUCAO DE COMPRA PARA COMERCIALIZACAO", true },
        { "DEVOLUCAO COMPRA", "DEVOLUCAO DE COMPRA", true },
        { "102", "1,102", true },
        { "102", "2,102", true },
        { "COMPRA VENDA", "DEVOLUCAO DE COMPRA", false },
        { "ompra de", "DEVOLUCAO DE COMPRA DE", true },
    };
    for (const auto& p : palavras)
        EXPECT_EQ(Confere_Palavras_CFOP(t(p.digitado), t(p.linha)), p.casa) << p.digitado << " / " << p.linha;
}

TEST(ConsultaCFOPTexto, CFOPEscolhidoSobFinalidadeFixada)
{
    // Exit inside the state fixed by the caller.
    EXPECT_EQ(Confere_CFOP_Escolhido(t("6,102"), 2, 1, t("VENDA"), t("VENDA")),
        t("O CFOP informado (6,102) é para destino INTERESTADUAL. Retorne ao Destinatário e verifique a UF "
          "escolhida.||"));
    // The arguments after the code are the operation (2 is an exit), the destination (1 is inside
    // the state), the purpose fixed by the caller and the purpose of the CFOP itself. Code 1,102
    // has the right destination but is an entry, so the operation message comes alone. The
    // destination and operation messages end in "||", which separates them from what follows; the
    // purpose message has no such ending.
    EXPECT_EQ(Confere_CFOP_Escolhido(t("1,102"), 2, 1, t("VENDA"), t("VENDA")),
        t("O CFOP informado (1,102) não pertence a uma operação de SAÍDA. Retorne ao Assistente e informe a operação "
          "correta.||"));
    // Every failure at once, destination first.
    EXPECT_EQ(Confere_CFOP_Escolhido(t("3,102"), 2, 1, t("VENDA"), t("COMPRA")),
        t("O CFOP informado (3,102) é para destino EXTERIOR. Retorne ao Destinatário e verifique a UF e País "
          "escolhidos.||O CFOP informado (3,102) não pertence a uma operação de SAÍDA. Retorne ao Assistente e "
          "informe a operação correta.||O CFOP informado (3,102 - COMPRA) não é de VENDA. Retorne ao assistente e "
          "altere a finalidade."));
    EXPECT_EQ(Confere_CFOP_Escolhido(t("5,102"), 2, 1, t("VENDA"), t("VENDA")), QString());
    // Zero for operation and destination and TODAS for purpose mean no restriction, so a code that
    // was refused above now gives an empty text.
    EXPECT_EQ(Confere_CFOP_Escolhido(t("6,102"), 0, 0, t("TODAS"), t("VENDA")), QString());
}

class ConsultaCFOP : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // A fatal assertion inside the base SetUp only leaves that function, so without this check
        // the inserts would run on a database that was not prepared.
        if (HasFatalFailure())
            return;
        // The table is emptied first because the tests compare complete lists. Codes are stored
        // with a dot (5.102) and read back with a comma (5,102). ST appears as a tax type only in
        // 5.405 and as an extra filter only in 5.102, which tells those two filters apart. 6.102
        // is inactive, 5.929 issues no invoice, and nature 020 is referred to by no CFOP.
        executarSql({ "delete from NAT_OPER",
            "insert into NAT_OPER (CODIGO_NATUREZA, NOME, FINALIDADE, APLICACAO, SITUACAO, EMITE_NF, "
            "TIPO_TRIBUTACAO_NA_EMISSAO_NF, NAT_OPER_COMPATIVEIS, MAIS_FILTROS) values (1.102, 'COMPRA PARA "
            "COMERCIALIZACAO', 'COMPRA', 'REVENDA', 'ATIVO', 'SIM', '|TRIBUTADO|', '|010|', '|REVENDA|')",
            "insert into NAT_OPER (CODIGO_NATUREZA, NOME, FINALIDADE, APLICACAO, SITUACAO, EMITE_NF, "
            "TIPO_TRIBUTACAO_NA_EMISSAO_NF, NAT_OPER_COMPATIVEIS, MAIS_FILTROS) values (5.102, 'VENDA DE "
            "MERCADORIA', 'VENDA', 'REVENDA', 'ATIVO', 'SIM', '|TRIBUTADO|', '|003|', '|REVENDA|ST|')",
            "insert into NAT_OPER (CODIGO_NATUREZA, NOME, FINALIDADE, APLICACAO, SITUACAO, EMITE_NF, "
            "TIPO_TRIBUTACAO_NA_EMISSAO_NF, NAT_OPER_COMPATIVEIS) values (5.405, 'VENDA COM ST', 'VENDA', "
            "'REVENDA', 'ATIVO', 'SIM', '|ST|', '|003|')",
            "insert into NAT_OPER (CODIGO_NATUREZA, NOME, FINALIDADE, APLICACAO, SITUACAO, EMITE_NF) values (6.102, "
            "'VENDA FORA', 'VENDA', 'REVENDA', 'INATIVO', 'SIM')",
            "insert into NAT_OPER (CODIGO_NATUREZA, NOME, FINALIDADE, APLICACAO, SITUACAO, EMITE_NF) values (5.929, "
            "'CUPOM', 'VENDA', 'CUPOM', 'ATIVO', 'NAO')",
            "update or insert into NAT_OPERACAO_NOVA values ('003', 'VENDA DE MERCADORIA', 'VENDA', 'NAO', 'NAO')",
            "insert into NAT_OPERACAO_NOVA values ('010', 'COMPRA', 'COMPRA', 'NAO', 'NAO')",
            "insert into NAT_OPERACAO_NOVA values ('020', 'SEM CFOP', 'VENDA', 'NAO', 'NAO')" });
    }
};

TEST_F(ConsultaCFOP, FiltrosListasESugeridos)
{
    FiltroCFOP f;
    // An untouched filter already restricts: it lists active operations that issue an invoice,
    // which leaves out 6,102 and 5,929.
    EXPECT_EQ(cfops(Consulta_CFOP_Filtrada(f, {})), QStringList({ t("1,102"), t("5,102"), t("5,405") }));
    // Each case changes a fresh filter, so the expected codes show the effect of that change on
    // top of the defaults. In the case of cfopSempreListado, 6,102 appears although it is inactive
    // and not an entry. In alphabetical order 5,405 precedes 5,102, since VENDA COM ST sorts
    // before VENDA DE MERCADORIA.
    const struct {
        void (*muda)(FiltroCFOP&);
        QStringList esperados;
    } casos[] = {
        { [](FiltroCFOP& x) { x.operacao = 2; }, { t("5,102"), t("5,405") } },
        { [](FiltroCFOP& x) {
             x.destino = 2;
             x.somenteAtivos = false;
         },
            { t("6,102") } },
        { [](FiltroCFOP& x) { x.finalidade = t("COMPRA"); }, { t("1,102") } },
        { [](FiltroCFOP& x) { x.tipoTributacao = t("ST"); }, { t("5,405") } },
        { [](FiltroCFOP& x) { x.natureza = t("010 - COMPRA"); }, { t("1,102") } },
        { [](FiltroCFOP& x) { x.maisFiltros = { t("ST") }; }, { t("5,102") } },
        { [](FiltroCFOP& x) { x.emiteNf = false; }, { t("5,929") } },
        // A value is a value: a quote or a wildcard in it finds nothing and breaks nothing.
        { [](FiltroCFOP& x) { x.aplicacao = t("' OR ''='"); }, {} },
        { [](FiltroCFOP& x) { x.maisFiltros = { t("%") }; }, {} },
        { [](FiltroCFOP& x) {
             x.cfopSempreListado = t("6,102");
             x.operacao = 1;
         },
            { t("1,102"), t("6,102") } },
        { [](FiltroCFOP& x) { x.alfabetica = true; }, { t("1,102"), t("5,405"), t("5,102") } },
    };
    for (const auto& c : casos) {
        FiltroCFOP x;
        c.muda(x);
        EXPECT_EQ(cfops(Consulta_CFOP_Filtrada(x, {})), c.esperados) << Consulta_CFOP_Filtrada(x, {}).sql.toStdString();
    }
    // A CFOP typed whole is listed even outside the filters.
    f.operacao = 1;
    EXPECT_EQ(cfops(Consulta_CFOP_Com(f, {}, t("5,405"))), QStringList({ t("1,102"), t("5,405") }));

    // Suggestions are read from branch 1 whatever the logged branch, and apply with a purpose chosen.
    ASSERT_TRUE(ConfigGrava_Filial(t("NF-CFOP_VENDA"), t("5,405|6,102"), t("N"), t("1")));
    sessao().iCodigoFilial = 2;
    // The setting was written for branch 1 and the session is now in branch 2, so finding both
    // codes proves that the logged branch is not used.
    const QStringList sugeridos = CFOPs_Sugeridos(t("VENDA"));
    EXPECT_EQ(sugeridos, QStringList({ t("5,405"), t("6,102") }));
    FiltroCFOP v;
    v.finalidade = t("VENDA");
    v.sugeridos = true;
    // Suggestions narrow the list without overriding the other filters: 6,102 is suggested but
    // inactive, so only 5,405 remains. With purpose TODAS they are ignored and the three default
    // rows return.
    EXPECT_EQ(cfops(Consulta_CFOP_Filtrada(v, sugeridos)), QStringList({ t("5,405") }));
    v.finalidade = t("TODAS");
    EXPECT_EQ(cfops(Consulta_CFOP_Filtrada(v, sugeridos)).size(), 3);

    // The same function searches by code prefix or by words, according to the text typed. For
    // VENDA MERC both words are required, which leaves out VENDA COM ST.
    EXPECT_EQ(cfops(Consulta_CFOP_Banco(t("5,1"), false)), QStringList({ t("5,102") }));
    EXPECT_EQ(cfops(Consulta_CFOP_Banco(t("VENDA MERC"), false)), QStringList({ t("5,102") }));

    // The choices offered are taken from the registered operations that fit the operation,
    // destination and purpose given, with the entry for no restriction put first. CUPOM is offered
    // although its operation issues no invoice.
    EXPECT_EQ(Finalidades_Consulta_CFOP(1, 0), QStringList({ t("TODAS"), t("COMPRA") }));
    EXPECT_EQ(Aplicacoes_Consulta_CFOP(2, 1, t("VENDA")), QStringList({ t("TODAS"), t("CUPOM"), t("REVENDA") }));
    EXPECT_EQ(Tipos_Tributacao_CFOP(), QStringList({ t("TODOS"), t("ST"), t("TRIBUTADO") }));
    // Nature 020 is missing because no CFOP lists it among its compatible natures.
    EXPECT_EQ(Naturezas_Consulta_CFOP(0, 0, t("TODAS")),
        QStringList({ t("TODAS"), t("003 - VENDA DE MERCADORIA"), t("010 - COMPRA") }));
    EXPECT_EQ(Naturezas_Consulta_CFOP(2, 0, t("VENDA")), QStringList({ t("TODAS"), t("003 - VENDA DE MERCADORIA") }));
}

} // namespace
} // namespace pellurix
