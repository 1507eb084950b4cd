/*
 * Checks the commercial summary of a client: first and last order, monthly averages, totals and
 * the text lines, for the whole history, a period and one branch. The fixture adds a second branch
 * and dated orders, and both tests take their expected figures from those rows. The first test
 * calls the calculation directly; the second reads figures from the screen, where F7 recalculates
 * with the dates typed in.
 */
#include "registry/people_fiscal_finance/ResumoComercial.h"

#include "registry/people_fiscal_finance/forms/TF_Cliente_Info_Comerc.h"
#include "shared/mensagens/MensagensRoteirizadas.h"
#include "shared/numeros/FormatoNumero.h"
#include "testsupport/AmbienteTeste.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace pellurix {
namespace {

// Client 1 bought on 01/01/2023 (500, branch 1), 15/02/2023 (100, branch 2) and 31/03/2023 (300, branch 1);
// a cancelled order and a quote in between never count.
class ResumoComercialTeste : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it is tested here
        // before any SQL runs on a database that may not be ready.
        if (HasFatalFailure())
            return;
        // The cancelled order and the quote carry 1000 each, so counting either would upset the
        // total of 900. The cancelled one is also dated after the last valid order and would move
        // the final date to 10/04/2023.
        executarSql({ "INSERT INTO FILIAIS (CODIGO, NOME, APELIDO, ATIVA) VALUES (2, 'NORTE', 'LOJA NORTE XYZW', 'S')",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, CODIGO_CLIENTE, DATA_EMISSAO, "
            "VR_TOTAL_LIQUIDO, CANCELADO) VALUES (10, 'PED', 'PED01-10', 1, 1, '2023-01-01', 500, 'N')",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, CODIGO_CLIENTE, DATA_EMISSAO, "
            "VR_TOTAL_LIQUIDO, CANCELADO) VALUES (11, 'PED', 'PED02-11', 2, 1, '2023-02-15', 100, 'N')",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, CODIGO_CLIENTE, DATA_EMISSAO, "
            "VR_TOTAL_LIQUIDO, CANCELADO) VALUES (12, 'PED', 'PED01-12', 1, 1, '2023-03-31', 300, 'N')",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, CODIGO_CLIENTE, DATA_EMISSAO, "
            "VR_TOTAL_LIQUIDO, CANCELADO) VALUES (13, 'PED', 'PED01-13', 1, 1, '2023-04-10', 1000, 'S')",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, CODIGO_CLIENTE, DATA_EMISSAO, "
            "VR_TOTAL_LIQUIDO, CANCELADO) VALUES (14, 'ORC', 'ORC01-14', 1, 1, '2023-02-10', 1000, 'N')" });
    }
    static QString v(const Decimal& valor) { return formatarComMascara(valor, QStringLiteral("#,##0.00")); }
};

TEST_F(ResumoComercialTeste, MediasPeriodoFilialELinhas)
{
    // The average is the total divided by the days and multiplied by 30: 900 / 89 * 30 = 303.37.
    // The 89 days are those from 01/01/2023 to 31/03/2023. At 30 days the total comes out
    // unchanged.
    EXPECT_EQ(v(Media_Mensal(Decimal(900), 89)), QStringLiteral("303,37"));
    EXPECT_EQ(v(Media_Mensal(Decimal(900), 30)), QStringLiteral("900,00"));
    EXPECT_EQ(v(Media_Mensal(Decimal(900), 31)), QStringLiteral("870,97"));

    const ResumoComercial todos = Calcula_Resumo_Comercial(1, kTodasFiliais, {}, {});
    ASSERT_TRUE(todos.temPedidos);
    EXPECT_EQ(todos.dataPrimeira, QDate(2023, 1, 1));
    EXPECT_EQ(todos.dataUltima, QDate(2023, 3, 31));
    EXPECT_EQ(v(todos.valorPrimeira) + QLatin1Char(' ') + v(todos.valorUltima), QStringLiteral("500,00 300,00"));
    EXPECT_EQ(v(todos.mediaTotal), QStringLiteral("303,37"));
    EXPECT_EQ(v(todos.mediaPeriodo), QStringLiteral("303,37"));
    EXPECT_EQ(todos.inicio, QDate(2023, 1, 1)) << "a blank period takes the orders' span";
    EXPECT_EQ(v(todos.totalPedidos), QStringLiteral("900,00"));
    const QString tracos(53, QLatin1Char('-'));
    // LOJA NORTE XYZW is cut to its first 12 characters, LOJA NORTE X, so that the order column
    // stays aligned.
    EXPECT_EQ(Linhas_Resumo_Comercial(todos),
        QStringList({ tracos, QStringLiteral(" DATA         FILIAL         PEDIDO        VALOR     "), tracos,
            QStringLiteral(" 01/01/2023   1-MATRIZ       PED01-10         500,00"),
            QStringLiteral(" 15/02/2023   2-LOJA NORTE X PED02-11         100,00"),
            QStringLiteral(" 31/03/2023   1-MATRIZ       PED01-12         300,00"), tracos }));

    // A period starting before the first order: the average runs from the first order (600 over 45 days),
    // the period itself stays as typed.
    const ResumoComercial periodo = Calcula_Resumo_Comercial(1, kTodasFiliais, QDate(2022, 12, 1), QDate(2023, 2, 15));
    // 600 / 45 * 30 = 400. Counted from the typed 01/12/2022 the span would be 76 days and the
    // average 236.84.
    EXPECT_EQ(v(periodo.mediaPeriodo), QStringLiteral("400,00"));
    // The total average ignores the period and still covers the three orders.
    EXPECT_EQ(v(periodo.mediaTotal), QStringLiteral("303,37"));
    EXPECT_EQ(periodo.inicio, QDate(2022, 12, 1));
    EXPECT_EQ(periodo.pedidos.size(), 2);

    // Branch 2: one order, a span of no days, the plain total as average.
    const ResumoComercial filial = Calcula_Resumo_Comercial(1, 2, {}, {});
    EXPECT_EQ(filial.dataPrimeira, QDate(2023, 2, 15));
    EXPECT_EQ(filial.dataUltima, QDate(2023, 2, 15));
    EXPECT_EQ(v(filial.mediaTotal), QStringLiteral("100,00"));
    EXPECT_EQ(filial.pedidos.size(), 1);
    // The blank-date refills look at every branch.
    EXPECT_EQ(Data_Pedido_Cliente(1, true), QDate(2023, 1, 1));
    EXPECT_EQ(Data_Pedido_Cliente(1, false), QDate(2023, 3, 31));

    const ResumoComercial nenhum = Calcula_Resumo_Comercial(1, 3, {}, {});
    EXPECT_FALSE(nenhum.temPedidos);
    EXPECT_EQ(Linhas_Resumo_Comercial(nenhum),
        QStringList({ QString(), QString::fromUtf8("  -  Cliente sem pedidos no período.  -  "), QString() }));
    // The entry for all branches comes first, the codes have two digits, and the nickname is shown
    // whole here, unlike in the lines above.
    EXPECT_EQ(Filiais_Resumo_Comercial(),
        QStringList(
            { QStringLiteral("99 - TODAS"), QStringLiteral("01 - MATRIZ"), QStringLiteral("02 - LOJA NORTE XYZW") }));
}

TEST_F(ResumoComercialTeste, TelaMostraOClienteERecalculaComF7)
{
    TF_Cliente_Info_Comerc tela(1);
    ASSERT_TRUE(tela.preparar());
    EXPECT_EQ(tela.P_Cliente->text(), QStringLiteral(" Cliente:000001 CONSUMIDOR FINAL"));
    EXPECT_EQ(tela.lbMediaTotal->text(), QStringLiteral("303,37"));
    EXPECT_EQ(tela.C_DataIni->text(), QStringLiteral("01/01/2023"));
    tela.C_DataIni->setText(QStringLiteral("01/12/2022"));
    tela.C_DataFim->setText(QStringLiteral("15/02/2023"));
    QKeyEvent f7(QEvent::KeyPress, Qt::Key_F7, Qt::NoModifier);
    tela.previsualizarTecla(&f7);
    EXPECT_EQ(tela.lbMediaFiltro->text(), QStringLiteral("400,00"));
    // The typed start stays, though the average is counted from the first order on 01/01/2023.
    EXPECT_EQ(tela.C_DataIni->text(), QStringLiteral("01/12/2022"));
    EXPECT_EQ(tela.lbQtde->text(), QStringLiteral("2"));
    tela.C_DataFim->clear();
    // The exit handler is called by hand, as no real focus change takes place. It refills the
    // blank date with the client's last order, not the last one within the period just shown,
    // which was 15/02/2023.
    tela.C_DataFimExit();
    EXPECT_EQ(tela.C_DataFim->text(), QStringLiteral("31/03/2023"));

    TF_Cliente_Info_Comerc outro(999);
    mensagens().responder(RespOK);
    EXPECT_FALSE(outro.preparar());
    // The count of 1 also shows that the first screen raised no box, since the list was not
    // cleared in between.
    ASSERT_EQ(mensagens().registros().size(), 1);
    EXPECT_EQ(mensagens().registros()[0].titulo, QString::fromUtf8("INFORMAÇÕES COMERCIAIS"));
}

} // namespace
} // namespace pellurix
