/*
 * Tests the invoice layout from its field list up to the dialog that edits it. The field table and
 * the position clean-up are checked without a fixture; the dialog tests then confirm, cancel or
 * fail a save and read the CONFIG rows of branch 2 directly. Each save is expected to be all or
 * nothing, so the tests count rows as well as comparing values.
 */
#include "config/LayoutNotaFiscal.h"
#include "config/forms/TF_ConfigNF.h"
#include "config/tests/ConfiguracaoTeste.h"
#include "shared/config/Configuracao.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>

namespace pellurix {
namespace {

class LayoutNotaFiscal : public ConfiguracaoTeste {
protected:
    void SetUp() override
    {
        ConfiguracaoTeste::SetUp();
        // Must match the FILIAL = 2 used by chavesNF and guardado, which would otherwise look at a
        // branch the dialog did not write.
        sessao().iCodigoFilial = 2;
    }
    // "starting with" is case-sensitive in Firebird, so only upper-case keys are counted.
    static int chavesNF()
    {
        return Consulta_Valor_SQL(
            QStringLiteral("select count(*) from CONFIG where FILIAL = 2 and SECAO_CAMPO starting with 'NOTA_FISCAL-'"))
            .toInt();
    }
    static QString guardado(const QString& chave) { return armazenado(chave, 2); }
};

TEST(CamposLayoutNF, CentoECincoCamposEmTresPaginas)
{
    const QList<CampoLayoutNF>& campos = Campos_Layout_NF();
    ASSERT_EQ(campos.size(), 105);
    // Indexed by the field's page, which therefore has to be 0, 1 or 2.
    int porPagina[3] = {};
    // Names are compared in upper case because the stored keys are upper case: two fields
    // differing only in case would share one row.
    QSet<QString> nomes;
    for (const CampoLayoutNF& c : campos) {
        ++porPagina[c.pagina];
        nomes.insert(c.nome.toUpper());
    }
    EXPECT_EQ(porPagina[0], 50);
    EXPECT_EQ(porPagina[1], 42);
    EXPECT_EQ(porPagina[2], 13);
    EXPECT_EQ(nomes.size(), 105);
    EXPECT_EQ(Chave_Layout_NF('L', QStringLiteral("Numero_NF")), QStringLiteral("NOTA_FISCAL-L_NUMERO_NF"));
}

TEST(CamposLayoutNF, PosicaoNormalizada)
{
    // Blank and all-zero input becomes "1", so a position is never stored as zero. Spaces are
    // dropped even between digits, turning "1 2" into "12", while leading zeros survive when
    // another digit follows, as in "007".
    const struct {
        const char* digitado;
        const char* guardado;
    } casos[] = { { "", "1" }, { "   ", "1" }, { "000", "1" }, { "0", "1" }, { "7", "7" }, { "007", "007" },
        { " 12", "12" }, { "1 2", "12" } };
    for (const auto& c : casos)
        EXPECT_EQ(Normaliza_Posicao_NF(QString::fromLatin1(c.digitado)), QString::fromLatin1(c.guardado)) << c.digitado;
}

// An empty branch confirmed at once stores the 316 keys: "N", "1" everywhere and size 12. A mixed-case row
// is not the layout's; a size of 1 or 20 shows 12; "s" shows unchecked and goes back as "N".
TEST_F(LayoutNotaFiscal, FilialVaziaGravaAs316Chaves)
{
    {
        TF_ConfigNF tela;
        EXPECT_FALSE(tela.imprime(QStringLiteral("Numero_NF"))->isChecked());
        EXPECT_TRUE(tela.linha(QStringLiteral("Numero_NF"))->text().isEmpty());
        EXPECT_EQ(tela.SE_TamanhoCodigo->value(), 12);
        // Saves one picture of each tab, only when the variable names a folder; ordinary runs skip
        // this.
        if (const QString pasta = qEnvironmentVariable("PELLURIX_CAPTURAS"); !pasta.isEmpty()) {
            tela.show();
            for (int i = 0; i < 3; ++i) {
                tela.Pagina->setCurrentIndex(i);
                tela.grab().save(pasta + QStringLiteral("/config-nf-%1.png").arg(i));
            }
        }
        tela.sSpeedButton2Click();
        EXPECT_EQ(tela.result(), QDialog::Accepted);
    }
    // Each of the 105 fields has an I, an L and a C key, which gives 315, and the product code
    // size adds one.
    EXPECT_EQ(chavesNF(), 316);
    EXPECT_EQ(guardado(QStringLiteral("NOTA_FISCAL-I_FANTASIACLI")), QStringLiteral("N"));
    EXPECT_EQ(guardado(QStringLiteral("NOTA_FISCAL-L_VALOR_FATURA_F")), QStringLiteral("1"));
    EXPECT_EQ(guardado(QStringLiteral("NOTA_FISCAL-C_NOTA_FISCAL_SAIDA")), QStringLiteral("1"));
    EXPECT_EQ(guardado(QStringLiteral("NOTA_FISCAL-T_CODIGO_PRODUTO")), QStringLiteral("12"));

    // Only 5 is within the accepted range here; the limits tried, negatives and text all fall back
    // to 12.
    for (const auto& [valor, mostrado] : { std::pair { "1", 12 }, { "0", 12 }, { "-3", 12 }, { "20", 12 }, { "x", 12 },
             { "5", 5 } }) {
        ASSERT_TRUE(ConfigGrava(QStringLiteral("Nota_Fiscal-T_Codigo_Produto"), QString::fromLatin1(valor), QString()));
        EXPECT_EQ(Carrega_Layout_NF().tamanhoCodigo, mostrado) << valor;
    }
    ASSERT_TRUE(ConfigGrava(QStringLiteral("Nota_Fiscal-I_Numero_NF"), QStringLiteral("s"), QString()));
    ASSERT_TRUE(ConfigGrava(QStringLiteral("Nota_Fiscal-I_CFOP"), QStringLiteral("S"), QString()));
    // Inserted directly so that the key keeps its mixed case. Marca must still read "1", the value
    // saved by the dialog above, and not 44.
    executarSql({ "insert into CONFIG (CHAVE_CONFIG, SECAO_CAMPO, CONTEUDO, FILIAL) values (99001, "
                  "'Nota_Fiscal-L_Marca', '44', 2)" });
    const LayoutNF l = Carrega_Layout_NF();
    EXPECT_FALSE(l.campos.value(QStringLiteral("Numero_NF")).imprime);
    EXPECT_TRUE(l.campos.value(QStringLiteral("CFOP")).imprime);
    EXPECT_EQ(l.campos.value(QStringLiteral("Marca")).linha, QStringLiteral("1"));
}

// Cancel writes nothing after edits; a write failing midway (a trigger) leaves the old layout whole and
// says so once.
TEST_F(LayoutNotaFiscal, CancelarOuFalharNaoGravaNada)
{
    {
        TF_ConfigNF tela;
        tela.linha(QStringLiteral("Numero_NF"))->setText(QStringLiteral("7"));
        tela.reject();
    }
    // Zero rows means that not even the defaults were written, since a confirmed save would have
    // stored all 316.
    EXPECT_EQ(chavesNF(), 0);
    {
        TF_ConfigNF tela;
        // Typed values pass through the same clean-up on saving: "007" is kept, while "000" in the
        // column becomes "1".
        tela.linha(QStringLiteral("Numero_NF"))->setText(QStringLiteral("007"));
        tela.coluna(QStringLiteral("Numero_NF"))->setText(QStringLiteral("000"));
        tela.imprime(QStringLiteral("Numero_NF"))->setChecked(true);
        tela.sSpeedButton2Click();
    }
    EXPECT_EQ(guardado(QStringLiteral("NOTA_FISCAL-L_NUMERO_NF")), QStringLiteral("007"));
    EXPECT_EQ(guardado(QStringLiteral("NOTA_FISCAL-C_NUMERO_NF")), QStringLiteral("1"));
    EXPECT_EQ(guardado(QStringLiteral("NOTA_FISCAL-I_NUMERO_NF")), QStringLiteral("S"));

    // The trigger fires on updates only, so it depends on the save above having created the rows.
    // It rejects a single key, which lets the save fail after it has begun.
    executarSql({ "CREATE EXCEPTION E_NF 'falha'",
        "CREATE TRIGGER T_NF FOR CONFIG BEFORE UPDATE AS BEGIN IF (NEW.SECAO_CAMPO = 'NOTA_FISCAL-L_PESO_BRUTO') THEN "
        "EXCEPTION E_NF; END" });
    {
        TF_ConfigNF tela;
        tela.linha(QStringLiteral("Numero_NF"))->setText(QStringLiteral("9"));
        tela.linha(QStringLiteral("Peso_Bruto"))->setText(QStringLiteral("30"));
        mensagens().responder(RespOK);
        tela.sSpeedButton2Click();
        EXPECT_NE(tela.result(), QDialog::Accepted);
        EXPECT_EQ(mensagens().registros().size(), 1);
    }
    // Numero_NF was edited to 9 and its own row raises no error, so finding 007 shows that the
    // whole save was undone and not just the rejected row.
    EXPECT_EQ(guardado(QStringLiteral("NOTA_FISCAL-L_NUMERO_NF")), QStringLiteral("007"));
    EXPECT_EQ(guardado(QStringLiteral("NOTA_FISCAL-L_PESO_BRUTO")), QStringLiteral("1"));
    EXPECT_EQ(chavesNF(), 316);
}

} // namespace
} // namespace pellurix
