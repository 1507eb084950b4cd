/*
 * Drives the sale price calculator over a small seeded database and compares the texts it shows
 * with the figures it returns. The cost rows of a product give the totals, and the totals with
 * margin and factor give the final price. Grid edits go through the model, which refuses bad rows
 * and refreshes the totals. Accepting the screen leaves the purchase total in shared state, from
 * which the screen of a product without costs starts.
 */
#include "shared/forms/TF_CalcPVe.h"

#include "shared/forms/Componentes.h"
#include "shared/forms/TRealEdit.h"
#include "testsupport/AmbienteTeste.h"

#include <QDir>
#include <QLineEdit>

namespace pellurix {
namespace {

class Calculadora : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // A fatal failure in the base set-up returns only from that function, so it is tested here
        // before the inserts use the database.
        if (HasFatalFailure())
            return;
        // The remembered purchase total outlives the screen that stored it; without this reset the
        // value left by one test would reach the next.
        Define_Ultimo_Pco_Compra_Calculo({});
        executarSql({
            "insert into PRODUTOS (CODIGO, NOME) values ('T1', 'MESA')",
            "insert into PRODUTOS (CODIGO, NOME) values ('T2', 'CADEIRA')",
            "insert into SUB_PRODUTO (CODIGO, NOME, PCO_COMPRA) values ('5', 'TAMPO', 100)",
            "insert into PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PERC_A_LUCRAR) values (77, 'T1', 1, 30)",
            "insert into CUSTOS_PROD_FINAL (CODIGO_PRODUTO, TIPO_CUSTO, COD_SUB_PRODUTO, COD_PLANO_CONTA, QTDE, "
            "PCO_COMPRA, PERC_FRETE, PERC_IPI) values ('T1', 'SP', '5', 1, 1, 100, 10, 5)",
        });
    }
    // Saves a picture of the window as a PNG in the folder named by the environment variable.
    // Without the variable it returns at once, so an ordinary run writes no pictures.
    static void capturar(QWidget& janela, const char* nome)
    {
        const QString pasta = qEnvironmentVariable("PELLURIX_CAPTURAS");
        if (pasta.isEmpty())
            return;
        QDir().mkpath(pasta);
        janela.grab().save(pasta + QLatin1Char('/') + QString::fromLatin1(nome) + QStringLiteral(".png"));
    }
};

// The product found by its price row: 100 with 10 % freight and 5 % IPI at the row's margin of 30.
TEST_F(Calculadora, AbreComAComposicaoEAMargemDoPreco)
{
    // The product code is left empty on purpose: T1 can be reached only through the price row with
    // key 77.
    TF_CalcPVe tela({ {}, QStringLiteral("77"), QStringLiteral("MESA"), Decimal(1) });
    tela.show();
    capturar(tela, "calculadora-preco");
    EXPECT_EQ(tela.C_PcoCompra->text(), QStringLiteral("100,00"));
    EXPECT_EQ(tela.C_Frete->text(), QStringLiteral("10,00"));
    EXPECT_EQ(tela.C_IPI->text(), QStringLiteral("5,00"));
    EXPECT_EQ(tela.C_TotalCusto->text(), QStringLiteral("115,0000"));
    EXPECT_EQ(tela.C_Alucrar1->text(), QStringLiteral("30,0000"));
    // The margin applies to the cost with freight and IPI, not to the bare purchase price: 100 +
    // 10 + 5 = 115, and 115 x 1.30 = 149.5.
    EXPECT_EQ(tela.C_PcoFinal1->text(), QStringLiteral("149,5000"));

    // Factor 2 doubles the price; the OK remembers the purchase total for the next product.
    tela.C_Fator->setText(QStringLiteral("2"));
    tela.Calcula_Preco_Final();
    EXPECT_EQ(tela.C_PcoFinal1->text(), QStringLiteral("299,0000"));
    tela.BtnOKClick();
    EXPECT_EQ(tela.result(), QDialog::Accepted);
    EXPECT_EQ(tela.dados().Preco_Venda, Decimal(299));
    EXPECT_EQ(tela.dados().Fator_Frete, Decimal::fromString(u"0.1"));
    EXPECT_EQ(Ultimo_Pco_Compra_Calculo(), Decimal(100));

    // T2 has no cost rows in the seeded data, so its single line takes the 100 remembered by the
    // OK above.
    TF_CalcPVe outra({ QStringLiteral("T2"), {}, QStringLiteral("CADEIRA"), Decimal(1) });
    EXPECT_EQ(outra.C_PcoCompra->text(), QStringLiteral("100,00"));
    ASSERT_EQ(outra.modelo().rowCount(), 1);
    EXPECT_EQ(outra.modelo().linhas().front().item.Codigo_Custo, QStringLiteral("1"));
}

TEST_F(Calculadora, LinhaRepetidaOuDeTipoErradoRecusada)
{
    TF_CalcPVe tela({ QStringLiteral("T1"), QStringLiteral("77"), {}, Decimal(1) });
    ModeloCustoFinal& m = tela.modelo();
    tela.BtnNovoItemClick();
    ASSERT_EQ(m.rowCount(), 2);
    // The answer is set before the edit because the message appears while setData is still
    // running.
    mensagens().responder(RespOK);
    m.setData(m.index(1, ModeloCustoFinal::Tipo), QStringLiteral("x"));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("ERRO TIPO ÍTEM DO CUSTO")));

    // The lower-case letter is accepted as the sub-product type, so code 5 now repeats the seeded
    // row. The duplicate is refused and its row dropped, which brings the count from 2 back to 1.
    m.setData(m.index(1, ModeloCustoFinal::Tipo), QStringLiteral("s"));
    mensagens().responder(RespOK);
    m.setData(m.index(1, ModeloCustoFinal::Codigo), QStringLiteral("5"));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("custo sub-produto código [5] já foi lançado.")));
    EXPECT_EQ(m.rowCount(), 1);

    // Enter walks the row: from the quantity to the price, from the last column to a new row's type.
    tela.DBGrid_CustoFinal->setCurrentIndex(m.index(0, ModeloCustoFinal::Qtde));
    tela.Enter_Na_Grade();
    EXPECT_EQ(tela.DBGrid_CustoFinal->currentIndex().column(), int(ModeloCustoFinal::PcoCompra));
    tela.DBGrid_CustoFinal->setCurrentIndex(m.index(0, ModeloCustoFinal::CustoTotal));
    tela.Enter_Na_Grade();
    EXPECT_EQ(m.rowCount(), 2);
    EXPECT_EQ(tela.DBGrid_CustoFinal->currentIndex(), m.index(1, ModeloCustoFinal::Tipo));
    // The current row is the blank one that Enter has just added; removing it leaves the seeded
    // row alone for the quantity checks.
    tela.BtnExcluirItemClick();
    ASSERT_EQ(m.rowCount(), 1);

    // A quantity typed with a point is a decimal comma; the totals follow.
    m.setData(m.index(0, ModeloCustoFinal::Qtde), QStringLiteral("2.5"));
    // The quantity multiplies freight and IPI too: 2.5 x 100 = 250 of purchase, 2.5 x 115 = 287.5
    // of cost, and 287.5 x 1.30 = 373.75.
    EXPECT_EQ(tela.C_PcoCompra->text(), QStringLiteral("250,00"));
    EXPECT_EQ(tela.C_PcoFinal1->text(), QStringLiteral("373,7500"));
    EXPECT_FALSE(m.setData(m.index(0, ModeloCustoFinal::Qtde), QStringLiteral("abc")));

    // A bad margin leaves the figures as they were.
    mensagens().responder(RespOK);
    tela.C_Alucrar1->setText(QStringLiteral("abc"));
    tela.Calcula_Preco_Final();
    EXPECT_EQ(tela.dados().Preco_Venda, Decimal::fromString(u"373.75"));
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
}

} // namespace
} // namespace pellurix
