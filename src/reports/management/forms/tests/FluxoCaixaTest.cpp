#include "reports/management/forms/TF_Di_FluxoCaixa.h"
#include "reports/management/forms/tests/ApoioGerenciais.h"

#include <QLineEdit>
#include <QPushButton>

namespace pellurix::relatorios::teste {
namespace {

class FluxoCaixaTest : public BaseGerenciais {
protected:
    // Whole units, a half up, as the report stores every value; written here apart from the program.
    static Decimal inteiroFluxo(const Decimal& v) { return (v + d("0.5")).arredondado(0, Arredondamento::Truncar); }
    static QDate mesFluxo(int k) { return QDate(2025, 11, 1).addMonths(k); }
    // The database's sum over months [de, ate] of the start, over `divisor`.
    static Decimal somaMeses(const char* sql, int de, int ate, QVariantList valores = {})
    {
        valores << mesFluxo(de) << mesFluxo(ate + 1).addDays(-1);
        return somaApart(sql, valores);
    }
    // A line's six cells and its running totals against the sums read apart.
    static void confereLinha(const LinhaFluxo& l, const char* real, const char* previsto, QVariantList valores = {})
    {
        Decimal totalReal;
        Decimal totalPrevisto;
        for (int k = 0; k < kMesesFluxo; ++k) {
            const Decimal r = somaMeses(real, k, k, valores);
            const Decimal p = somaMeses(previsto, k - 3, k - 1, valores);
            EXPECT_EQ(l.realizado[k], inteiroFluxo(r)) << l.descricao.toStdString() << " real " << k;
            EXPECT_EQ(l.previsto[k], inteiroFluxo(p)) << l.descricao.toStdString() << " prev " << k;
            totalReal = inteiroFluxo(totalReal + r);
            totalPrevisto = inteiroFluxo(totalPrevisto + p);
        }
        EXPECT_EQ(l.realizadoTotal, totalReal) << l.descricao.toStdString();
        EXPECT_EQ(l.previstoTotal, totalPrevisto) << l.descricao.toStdString();
    }
};

TEST_F(FluxoCaixaTest, IntervaloDeSeisMeses)
{
    struct Caso {
        const char* inicial;
        const char* final;
        bool aceito;
        const char* mensagem; // "" with a refusal: the month check's own box
        const char* inicialFinal;
        const char* finalFinal;
    };
    const Caso casos[] = {
        { "11/2025", "04/2026", true, "", "11/2025", "04/2026" },
        { "03/2024", "  /    ", true, "", "03/2024", "08/2024" },
        { "  /    ", "04/2026", true, "", "11/2025", "04/2026" },
        { "11/2024", "05/2025", false, "Intervalo de fluxo (Mês/Ano) inválido.", "11/2024", "05/2025" },
        { "06/2025", "01/2025", false, "Data inicial não pode ser maior que Data final.", "06/2025", "01/2025" },
        { "13/2025", "06/2026", false, "", "13/2025", "06/2026" },
    };
    for (const Caso& c : casos) {
        QString inicial = QString::fromLatin1(c.inicial);
        QString final = QString::fromLatin1(c.final);
        mensagens().limpar();
        if (!c.aceito)
            mensagens().responder(RespOK);
        EXPECT_EQ(Valida_Intervalo_Fluxo(inicial, final), c.aceito) << c.inicial << " " << c.final;
        EXPECT_EQ(inicial, QString::fromLatin1(c.inicialFinal));
        EXPECT_EQ(final, QString::fromLatin1(c.finalFinal));
        ASSERT_EQ(mensagens().registros().size(), c.aceito ? 0 : 1) << c.inicial;
        if (!c.aceito && *c.mensagem) {
            EXPECT_TRUE(mensagens().registros()[0].texto.startsWith(t(c.mensagem)));
            EXPECT_EQ(mensagens().registros()[0].titulo, t("ERRO INTERVALO RELATÓRIO FLUXO DE CAIXA"));
        }
    }
    EXPECT_EQ(Arredonda_Fluxo(d("1234.50")), d("1235"));
    EXPECT_EQ(Arredonda_Fluxo(d("1234.49")), d("1234"));
}

TEST_F(FluxoCaixaTest, CadaMesEhASomaDoBancoArredondada)
{
    const FluxoCaixa f = Monta_Fluxo_Caixa(QStringLiteral("11/2025"));
    EXPECT_EQ(f.titulosMeses(),
        QStringList({ "11/2025", "12/2025", "01/2026", "02/2026", "03/2026", "04/2026" }));

    ASSERT_EQ(f.vendas.size(), 2);
    confereLinha(f.vendas[0],
        "select sum(VR_TOTAL_LIQUIDO) from VEN_BASIC where VENDA = 'S' and DATA_EMISSAO between ? and ?",
        "select sum(VR_TOTAL_LIQUIDO) / 3 from VEN_BASIC where TIPO_DOC = 'PED' and DATA_EMISSAO between ? and ?");
    confereLinha(f.vendas[1],
        "select sum(VR_TOTAL_LIQUIDO) from VEN_BASIC where TIPO_DOC = 'OS' and DATA_EMISSAO between ? and ?",
        "select sum(VR_TOTAL_LIQUIDO) / 3 from VEN_BASIC where TIPO_DOC = 'OS' and DATA_EMISSAO between ? and ?");
    EXPECT_EQ(f.vendas[0].realizado[1], d("1235")); // 1234,50
    EXPECT_EQ(f.vendas[1].realizado[2], d("1234")); // 1234,49, a closed service order...
    EXPECT_EQ(f.vendas[0].realizado[2], d("1234")); // ...counted among the sales too
    EXPECT_EQ(f.vendas[0].previsto[0], d("150")); // (300 + an order never sold 150) / 3
    ASSERT_EQ(f.totalVendas.size(), 1);
    for (int k = 0; k < kMesesFluxo; ++k)
        EXPECT_EQ(f.totalVendas[0].realizado[k], *f.vendas[0].realizado[k] + *f.vendas[1].realizado[k]);

    // Accounts with movements in the six months only: 12 moved before them and has no line, nor a forecast.
    ASSERT_EQ(f.receitas.size(), 2);
    EXPECT_EQ(f.receitas[0].descricao, QStringLiteral("ALUGUEL RECEBIDO"));
    EXPECT_EQ(f.receitas[1].descricao, QStringLiteral("VENDAS BALCAO EXTRA"));
    const char* realConta
        = "select sum(VALOR) from CAIXA where NUMERO_CONTA = ? and DATA between ? and ?";
    const char* previstoConta
        = "select sum(VALOR) / 3 from CAIXA where NUMERO_CONTA = ? and DATA between ? and ?";
    for (const LinhaFluxo& l : f.receitas)
        confereLinha(l, realConta, previstoConta, { l.ordem });
    ASSERT_EQ(f.despesas.size(), 1);
    confereLinha(f.despesas[0], realConta, previstoConta, { 20 });

    ASSERT_EQ(f.totalReceitas.size(), 2);
    const LinhaFluxo& receitas = f.totalReceitas[0];
    EXPECT_EQ(receitas.descricao, QStringLiteral("TOTAL RECEITAS"));
    EXPECT_EQ(receitas.previsto[0], d("30")); // account 10's 90,00 of October; not account 12's 33,00
    EXPECT_FALSE(receitas.realizado[1].has_value()); // December: no listed account moved
    EXPECT_EQ(receitas.realizado[4], d("1100")); // March: 60 + 1000 (branch 2) + 40
    Decimal seis;
    for (int k = 0; k < kMesesFluxo; ++k)
        seis += receitas.realizado[k].value_or(Decimal());
    EXPECT_EQ(receitas.realizadoTotal, seis);
    const LinhaFluxo& geral = f.totalReceitas[1];
    EXPECT_EQ(geral.descricao, QStringLiteral("TOTAL VENDAS + RECEITAS"));
    EXPECT_EQ(geral.realizado[1], f.totalVendas[0].realizado[1]);
    EXPECT_EQ(geral.realizadoTotal, f.totalVendas[0].realizadoTotal + receitas.realizadoTotal);
    ASSERT_EQ(f.totalDespesas.size(), 1);
    EXPECT_EQ(f.totalDespesas[0].realizado[2], d("120")); // 120,40 in January
    EXPECT_EQ(f.totalDespesas[0].realizadoTotal, d("150"));
}

TEST_F(FluxoCaixaTest, TelaPreencheMesesMostraAuditaEExporta)
{
    TF_Di_FluxoCaixa tela;
    EXPECT_EQ(tela.C_DataIni->text(), QStringLiteral("11/2025"));
    EXPECT_EQ(tela.C_DataFin->text(), QStringLiteral("04/2026"));
    tela.C_DataFin->setText(QStringLiteral("05/2026"));
    tela.BtnDataIniClick();
    EXPECT_EQ(tela.C_DataIni->text(), QStringLiteral("12/2025"));
    tela.C_DataIni->setText(QStringLiteral("11/2025"));
    tela.BtnDataFinClick();
    EXPECT_EQ(tela.C_DataFin->text(), QStringLiteral("04/2026"));

    tela.C_DataFin->clear(); // a blank end is the start plus five months
    tela.Visualizar();
    EXPECT_EQ(tela.C_DataFin->text(), QStringLiteral("04/2026"));
    ASSERT_EQ(saidas.size(), 1);
    for (const char* trecho : { "Fluxo de Caixa", "Mês / Ano|11/2025|PREV.|REAL.|12/2025|PREV.|REAL.",
             "04/2026|PREV.|REAL.|TOTAL|PREV.|REAL.|VENDAS DE PRODUTOS|150|1000|",
             "TOTAL RECEITAS|30|46", "TOTAL VENDAS + RECEITAS", "ENERGIA", "TOTAL DESPESAS" })
        EXPECT_TRUE(saidas[0].contains(t(trecho))) << trecho << "\n" << saidas[0].toStdString();
    EXPECT_EQ(auditoriasGerenciais("EMITIU RELATÓRIO FLUXO DE CAIXA"), 1);

    // Seven months: the box, no output and no audit line.
    tela.C_DataIni->setText(QStringLiteral("10/2025"));
    mensagens().responder(RespOK);
    tela.Visualizar();
    EXPECT_TRUE(mensagens().exibiu(t("Intervalo de fluxo (Mês/Ano) inválido.")));
    EXPECT_EQ(saidas.size(), 1);
    EXPECT_EQ(auditoriasGerenciais("EMITIU RELATÓRIO FLUXO DE CAIXA"), 1);

    tela.C_DataIni->setText(QStringLiteral("11/2025"));
    QString anexo;
    tela.enviarEmail = [&](const email::PedidoEmailRelatorio& pedido) { anexo = pedido.arquivo; };
    mensagens().responder(RespNao);
    tela.Exportar(FormatoExportacao::PDF);
    EXPECT_EQ(anexo, arquivoMatriz(QStringLiteral("RelatorioFluxoCaixa.pdf")));
    const QString pdf = textoDoPdf(anexo);
    for (const char* trecho : { "Fluxo de Caixa", "01/2026", "VENDAS DE SERVI", "1235", "1234", "TOTAL VENDAS + RECEITAS" })
        EXPECT_TRUE(pdf.contains(t(trecho))) << trecho << "\n" << pdf.toStdString();
    EXPECT_EQ(auditoriasGerenciais("EMITIU RELATÓRIO FLUXO DE CAIXA"), 2);
}

} // namespace
} // namespace pellurix::relatorios::teste
