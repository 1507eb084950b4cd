/*
 * Tests tax codes and per-state ICMS rates against a test database: validation first, then saving,
 * reading back and deleting, with audit lines counted through SQL along the way. One record struct
 * is handed from call to call, so later steps work on what earlier ones left in it. A tax code has
 * to be unique within its branch, while a state may have one rate row across branches. The last
 * test uses no database fixture and checks that the chooser lists agree with their index-based
 * codes.
 */
#include "registry/people_fiscal_finance/TributosAliquotas.h"

#include "shared/data/SqlGenerico.h"
#include "shared/fiscal/SituacaoTributaria.h"
#include "shared/fiscal/TabelasFiscais.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/Literais.h"

namespace pellurix {
namespace {

using ::pellurix::teste::t;

// Counts the audit rows whose HISTORICO begins with the given text. What follows that prefix is
// not compared, and an expected 1 also shows that no second row with the same start was written.
int auditorias(const char* inicio)
{
    return Consulta_Valor_SQL(t("select count(*) from AUDITOR where HISTORICO starting with ?"), { t(inicio) }).toInt();
}

class TributosAliquotas : public BancoTeste { };

TEST_F(TributosAliquotas, CodigoDeTributoPorFilial)
{
    // The demo has code "01" in branch 1: the same code is new in branch 2.
    RegistroTributo r { t("01"), t("17,00"), 1 };
    EXPECT_EQ(Valida_Tributo(r, true)->texto,
        t("(01)||O código do tributo foi duplicado,|já existe um código "
          "cadastrado igual a este."));
    EXPECT_FALSE(Valida_Tributo(r, false)); // an update of the row shown
    // Code and branch together make the key, so the clash seen in branch 1 is gone once the record
    // points at branch 2.
    r.filial = 2;
    ASSERT_FALSE(Valida_Tributo(r, true));
    Grava_Tributo(r, true);
    EXPECT_EQ(Consulta_Valor_SQL(t("select count(*) from TRIBUTOS where CODIGO = '01'")).toInt(), 2);
    EXPECT_EQ(auditorias("INCLUIU TRIBUTO / 17,00 - 01"), 1);

    r.imposto = t("18,50");
    Grava_Tributo(r, false);
    EXPECT_EQ(Le_Tributo(t("01"), 2)->imposto, t("18,50"));
    // The branch 1 row keeps its own rate, which shows that the update matched on the branch as
    // well as the code.
    EXPECT_EQ(Le_Tributo(t("01"), 1)->imposto, t("0,00"));
    EXPECT_EQ(
        Consulta_Valor_SQL(t("select count(*) from AUDITOR where HISTORICO containing 'TRIBUTO / 18,50'")).toInt(),
        0); // altering writes no audit line

    Exclui_Tributo(r);
    EXPECT_FALSE(Le_Tributo(t("01"), 2));
    EXPECT_TRUE(Le_Tributo(t("01"), 1));
    EXPECT_EQ(auditorias("EXCLUIU TRIBUTO / 18,50 - 01"), 1);

    // Each case breaks one field and leaves the others filled. A code made of a single space
    // counts as empty.
    const struct {
        RegistroTributo registro;
        const char* titulo;
        const char* foco;
    } falhas[] = {
        { { t(" "), t("1,00"), 1 }, "ERRO CÓD. TRIBUTO", "C_Codigo" },
        { { t("T2"), t(""), 1 }, "ERRO IMPOSTO", "C_Imposto" },
    };
    for (const auto& f : falhas) {
        const auto aviso = Valida_Tributo(f.registro, true);
        // This check is fatal because the next two lines dereference aviso.
        ASSERT_TRUE(aviso) << f.titulo;
        EXPECT_EQ(aviso->titulo, t(f.titulo));
        EXPECT_EQ(aviso->foco, t(f.foco));
    }
}

TEST_F(TributosAliquotas, AliquotasDeICMSPorEstado)
{
    // Row 4 in branch 2 makes SP taken for a record of branch 1 and sets the highest number from
    // which the new row is counted.
    executarSql({ "insert into ALIQ_ICMS (CODIGO, CODIGO_FILIAL, UF, ALIQUOTA_CONTRIB, ALIQUOTA_NAO_CONTRIB, "
                  "CODIGO_TRIBUTO_CONTRIB, ALIQUOTA_FCP) values (4, 2, 'SP', 18, 18, '01', 0)" });
    const RegistroAliquotaICMS valida { 0, t("GO"), t("17,00"), t("17,00"), t("01"), t("0,00"), 1 };
    const struct {
        void (*muda)(RegistroAliquotaICMS&);
        const char* titulo;
        const char* foco;
    } falhas[] = {
        { [](RegistroAliquotaICMS& r) { r.uf.clear(); }, "ERRO ESTADO", "C_Cod" },
        // SP is registered in another branch: a second row for it is refused.
        { [](RegistroAliquotaICMS& r) { r.uf = t("SP"); }, "ERRO ESTADO", "C_Cod" },
        { [](RegistroAliquotaICMS& r) { r.aliquotaContrib.clear(); }, "ERRO ALÍQUOTA", "C_Aliq_contrib" },
        { [](RegistroAliquotaICMS& r) { r.tributoContrib.clear(); }, "ERRO CÓD. DO TRIBUTO", "C_TributoContrib" },
        { [](RegistroAliquotaICMS& r) { r.tributoContrib = t("99"); }, "ERRO CÓD. TRIBUTO", "C_TributoContrib" },
        { [](RegistroAliquotaICMS& r) { r.aliquotaNaoContrib.clear(); }, "ERRO ALÍQUOTA", "C_Aliq_nao_contrib" },
        { [](RegistroAliquotaICMS& r) { r.aliquotaFcp = t(" "); }, "ERRO ALÍQUOTA", "C_Aliq_FCP" },
    };
    // Each case starts from a fresh copy of the valid record, so one broken field cannot hide
    // behind another.
    for (const auto& f : falhas) {
        RegistroAliquotaICMS r = valida;
        f.muda(r);
        const auto aviso = Valida_AliquotaICMS(r);
        ASSERT_TRUE(aviso) << f.foco;
        EXPECT_EQ(aviso->titulo, t(f.titulo)) << f.foco;
        EXPECT_EQ(aviso->foco, t(f.foco));
    }
    // True means the state is taken. An insertion finds SP in row 4, while an edit of row 4 does
    // not count that row against itself.
    EXPECT_TRUE(Verifica_AliquotaICMS(t("INSERCAO"), t("SP"), 0));
    EXPECT_FALSE(Verifica_AliquotaICMS(t("EDICAO"), t("SP"), 4));

    // A new row takes the highest record number plus one, and is then the row altered and deleted.
    RegistroAliquotaICMS r = valida;
    ASSERT_FALSE(Valida_AliquotaICMS(r)); // a zero rate is accepted
    Grava_AliquotaICMS(r);
    // The save writes the new number (4 + 1 = 5) back into r. The next save relies on it to update
    // row 5, which is why the table still holds two rows afterwards.
    EXPECT_EQ(r.codigo, 5);
    EXPECT_EQ(auditorias("INCLUIU ALÍQUOTA / GO - ALÍQUOTA : 17,00"), 1);
    EXPECT_FALSE(Valida_AliquotaICMS(r)); // its own state is no duplicate once saved
    r.aliquotaContrib = t("19,00");
    Grava_AliquotaICMS(r);
    EXPECT_EQ(Le_AliquotaICMS(5, 1)->aliquotaContrib, t("19,00"));
    EXPECT_EQ(Consulta_Valor_SQL(t("select count(*) from ALIQ_ICMS")).toInt(), 2);
    EXPECT_TRUE(AliquotaICMS_Padrao(t("GO")));
    EXPECT_FALSE(AliquotaICMS_Padrao(t("SP")));
    RegistroAliquotaICMS sp = *Le_AliquotaICMS(4, 2);
    Exclui_AliquotaICMS(sp);
    EXPECT_FALSE(Le_AliquotaICMS(4, 2));
    EXPECT_EQ(auditorias("EXCLUIU ALÍQUOTA / SP - ALÍQUOTA : 18,00"), 1);
}

TEST(SituacaoTributaria, ItensDosEscolhedoresEOCSTComposto)
{
    const QStringList origens = Itens_Origem_Mercadoria();
    ASSERT_EQ(origens.size(), 9);
    // The digit after '&' has to equal the item's position, 0 to 8 for the nine items.
    for (int i = 0; i < origens.size(); ++i)
        EXPECT_TRUE(origens[i].startsWith(QLatin1Char('&') + QString::number(i))) << i;
    const QStringList situacoes = Itens_Tributacao_ICMS();
    ASSERT_EQ(situacoes.size(), 11);
    // mid(1, 2) skips the first character and takes the two of the code, so this list and
    // CST_ICMS_Por_Indice must keep the same order.
    for (int i = 0; i < situacoes.size(); ++i)
        EXPECT_EQ(situacoes[i].mid(1, 2), CST_ICMS_Por_Indice(i)) << i;
    // The origin goes in front of the situation: 2 and 60 give 260. Without an origin the result
    // is empty, not a bare 60.
    EXPECT_EQ(CST_Origem_Situacao(t("2"), t("60")), t("260"));
    EXPECT_EQ(CST_Origem_Situacao(t(""), t("60")), QString());
}

} // namespace
} // namespace pellurix
