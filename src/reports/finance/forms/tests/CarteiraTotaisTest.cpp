#include "reports/finance/forms/TF_DI_DupPagar.h"
#include "reports/finance/forms/TF_DI_DupReceb.h"
#include "reports/finance/forms/tests/CarteiraFinanceira.h"
#include "reports/frame/forms/GrupoOpcoes.h"

#include <QLineEdit>
#include <QRegularExpression>

namespace pellurix::relatorios::teste {
namespace {

class CarteiraTotais : public BaseCarteiraFinanceira {
protected:
    // The whole quarter: every situation, group, branch and salesperson.
    static void carteiraReceberTrimestre(TF_DI_DupReceb& tela)
    {
        tela.C_DataIni->setText(QStringLiteral("01/07/25"));
        tela.C_DataFim->setText(QStringLiteral("30/09/25"));
        tela.C_GrInicial->clear();
        tela.C_FilialIni->clear();
        tela.C_FilialFim->clear();
    }
    static QString dataCarteira(const QDate& data) { return data.toString(QStringLiteral("dd/MM/yyyy")); }
    // "1234,56": the text report's sub-total mask has no thousands points.
    static QString semMilharCarteira(const Decimal& valor)
    {
        return valor.toString(2).replace(QLatin1Char('.'), QLatin1Char(','));
    }
};

// Every due date's sub-totals and the grand totals of the graphic report are the sums of the rows written.
TEST_F(CarteiraTotais, ReceberGraficoSomaAoCentavo)
{
    TF_DI_DupReceb tela;
    carteiraReceberTrimestre(tela);
    tela.Visualizar();
    ASSERT_EQ(saidas.size(), 1);
    const QString& saida = saidas[0];
    EXPECT_EQ(saida.count(QRegularExpression(QStringLiteral("\\|R\\d{4}\\|"))), esperado.quantidadeReceber);
    for (auto it = esperado.receberPorVencimento.cbegin(); it != esperado.receberPorVencimento.cend(); ++it)
        EXPECT_TRUE(saida.contains(Formata_Dinheiro(it->valor) + u'|' + Formata_Dinheiro(it->pago)
            + t("|>>>> Total até o vencimento ..  ") + dataCarteira(it.key())))
            << dataCarteira(it.key()).toStdString();
    EXPECT_TRUE(saida.contains(Formata_Dinheiro(esperado.receber.valor) + u'|' + Formata_Dinheiro(esperado.receber.pago)
        + QStringLiteral("|Total Documentos")))
        << saida.right(400).toStdString();
}

// The text report of the same rows: every page within 137 columns and its header again (the filters on
// the first only), nothing over the footer, each due date's sub-total and the general total equal the sums.
TEST_F(CarteiraTotais, ReceberTextoPaginasESomas)
{
    TF_DI_DupReceb tela;
    carteiraReceberTrimestre(tela);
    mensagens().responder(RespNao);
    teclaFinanceira(&tela, Qt::Key_F7);
    ASSERT_EQ(textos.size(), 1);
    const RelatorioTexto& r = textos[0];
    ASSERT_GT(r.paginas().size(), 5);
    QStringList subtotais;
    QString total;
    int detalhes = 0;
    for (int p = 1; p <= r.paginas().size(); ++p) {
        SCOPED_TRACE(p);
        const QStringList linhas = linhasTextoFinanceiro(r, p);
        EXPECT_TRUE(linhas[p == 1 ? 1 : 0].contains(QStringLiteral("*** CONTAS A RECEBER ***")));
        EXPECT_TRUE(linhas[p == 1 ? 1 : 0].contains(QStringLiteral("PAG %1").arg(p, 6, 10, QLatin1Char('0'))));
        EXPECT_EQ(linhas.filter(QStringLiteral("Período de vencimento")).size(), p == 1 ? 1 : 0);
        EXPECT_EQ(linhas[63], QString(137, u'='));
        for (int i = 0; i < 63; ++i) {
            const QString& l = linhas[i];
            EXPECT_LE(l.size(), 137) << l.toStdString();
            if (l.startsWith(QStringLiteral("*** sub-total")))
                subtotais << l.simplified();
            else if (l.startsWith(QStringLiteral("T O T A L")))
                total = l.simplified();
            else if (QRegularExpression(QStringLiteral("^R\\d{4} ")).match(l.mid(53)).hasMatch())
                ++detalhes;
        }
    }
    EXPECT_EQ(detalhes, esperado.quantidadeReceber);
    QStringList esperados;
    for (auto it = esperado.receberPorVencimento.cbegin(); it != esperado.receberPorVencimento.cend(); ++it)
        esperados << QStringLiteral("*** sub-total para o vencimento ") + it.key().toString(QStringLiteral("dd/MM/yy"))
                + u' ' + semMilharCarteira(it->valor) + u' ' + semMilharCarteira(it->pago);
    EXPECT_EQ(subtotais, esperados);
    EXPECT_EQ(total,
        QStringLiteral("T O T A L G E R A L (PARA O PERIODO) Vr Doc. >>> ") + Formata_Dinheiro(esperado.receber.valor)
            + QStringLiteral(" Vr Rece. >>> ") + Formata_Dinheiro(esperado.receber.pago));
}

// The payables of the four banks: each due date's sub-total and the general total to the cent, a blank
// situation counted with the open ones.
TEST_F(CarteiraTotais, PagarSomaAoCentavo)
{
    TF_DI_DupPagar tela;
    tela.C_Listar->escolhe(1);
    tela.C_Situacao->escolhe(2);
    tela.C_DataIni->setText(QStringLiteral("01/07/2025"));
    tela.C_DataFim->setText(QStringLiteral("30/09/2025"));
    tela.C_Custo->setText(QStringLiteral("50"));
    tela.C_CustoFinal->setText(QStringLiteral("51"));
    tela.C_For->setText(QStringLiteral("50"));
    tela.C_ForFinal->setText(QStringLiteral("52"));
    tela.C_BancoIni->setText(QStringLiteral("001"));
    tela.C_BancoFin->setText(QStringLiteral("004"));
    tela.Visualizar();
    ASSERT_EQ(saidas.size(), 1);
    const QString& saida = saidas[0];
    EXPECT_EQ(saida.count(QRegularExpression(QStringLiteral(">P\\d{4}\\|"))), esperado.quantidadePagar);
    for (auto it = esperado.pagarPorVencimento.cbegin(); it != esperado.pagarPorVencimento.cend(); ++it)
        EXPECT_TRUE(saida.contains(Formata_Dinheiro(it->valor) + u'|' + Formata_Dinheiro(it->pago)
            + QStringLiteral("|Sub-total do vencimento : ") + dataCarteira(it.key())))
            << dataCarteira(it.key()).toStdString();
    EXPECT_TRUE(saida.contains(Formata_Dinheiro(esperado.pagar.valor) + u'|' + Formata_Dinheiro(esperado.pagar.pago)
        + QStringLiteral("|Total Geral")));

    // "A pagar": the open and the blank situations, none paid.
    tela.C_Situacao->escolhe(0);
    tela.Visualizar();
    ASSERT_EQ(saidas.size(), 2);
    Decimal abertas;
    for (int m = 1; m <= kPagarCarteira; ++m)
        if (m % 3 != 0)
            abertas += valorCarteira(m, 6311);
    EXPECT_TRUE(saidas[1].contains(Formata_Dinheiro(abertas) + QStringLiteral("|0,00|Total Geral")));
}

} // namespace
} // namespace pellurix::relatorios::teste
