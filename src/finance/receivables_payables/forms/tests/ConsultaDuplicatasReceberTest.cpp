#include "finance/receivables_payables/forms/TF_Cons_DupReceb.h"
#include "finance/receivables_payables/forms/TF_DupRecebBaixar.h"
#include "finance/receivables_payables/forms/TF_DupRecebBaixarMarcadas.h"
#include "finance/receivables_payables/tests/ReceberTeste.h"
#include "testsupport/janelas/TelaModalTeste.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace pellurix {
namespace {

// The consultation opens on 07/03/2024 (open receivables of branch 1 due from 06/02 to 06/04).
class ConsultaDuplicatasReceber : public teste::ReceberBase {
protected:
    static QStringList numeros(const TF_Cons_DupReceb& tela)
    {
        QStringList lista;
        for (const LinhaDuplicataReceber& l : tela.linhas())
            lista << l.numero;
        return lista;
    }
    // Acts on the modal screen of that class once it is shown.
};

// Status, invoiced flag, period (due date, or payment date for the settled ones), client and branch.
TEST_F(ConsultaDuplicatasReceber, FiltraPorSituacaoPeriodoClienteEFilial)
{
    executarSql({ "INSERT INTO FILIAIS (CODIGO, NOME, APELIDO, ATIVA) VALUES (2, 'LOJA DOIS', 'LOJA 2', 'S')" });
    duplicata(1, "P1", "10.00");
    duplicata(2, "P2", "20.00", 11);
    duplicata(3, "P3", "30.00");
    duplicata(4, "P4", "40.00");
    duplicata(5, "P5", "50.00");
    executarSql(
        { "UPDATE DUP_REC SET FATURADO = 'N' WHERE ORDEM = 1", "UPDATE DUP_REC SET FATURADO = 'S' WHERE ORDEM = 2",
            "UPDATE DUP_REC SET SITUACAO = 'Q', FATURADO = 'S', DATA_VENCIMENTO = '2024-01-01', DATA_PAGAMENTO = "
            "'2024-03-05' WHERE ORDEM = 3",
            "UPDATE DUP_REC SET DATA_VENCIMENTO = '2024-05-30' WHERE ORDEM = 4",
            "UPDATE DUP_REC SET FILIAL = 2 WHERE ORDEM = 5" });
    TF_Cons_DupReceb tela;
    EXPECT_EQ(numeros(tela), QStringList({ "P1", "P2" }));
    EXPECT_EQ(tela.Grid->item(0, 4)->text(), QStringLiteral("JOAO"));
    EXPECT_EQ(tela.Grid->item(0, 7)->text(), QStringLiteral("10,00"));

    struct Caso {
        int status; // 0 all, 1 settled, 2 open
        int faturado; // 0 any, 1 yes, 2 no
        const char* cliente;
        bool todasFiliais;
        QStringList esperado;
    };
    const Caso casos[] = {
        { 1, 1, "", false, { "P3" } },
        { 1, 2, "", false, {} },
        { 0, 0, "", true, { "P1", "P2", "P5" } },
        { 2, 0, "11", false, { "P2" } },
        { 2, 1, "", false, { "P2" } },
        { 0, 2, "10", true, { "P1" } },
    };
    for (const Caso& c : casos) {
        tela.ComboSTATUS->setCurrentIndex(c.status);
        tela.CB_Faturados->setCurrentIndex(c.faturado);
        tela.C_CodigoCliente->setText(QString::fromLatin1(c.cliente));
        tela.C_CodigoClienteExit();
        tela.cbFilial->setCurrentIndex(
            c.todasFiliais ? 0 : tela.cbFilial->findText(QStringLiteral("001"), Qt::MatchStartsWith));
        tela.BtnFiltrarClick();
        EXPECT_EQ(numeros(tela), c.esperado) << c.status << c.faturado << c.cliente;
    }
    tela.C_CodigoCliente->setText(QStringLiteral("11"));
    tela.C_CodigoClienteExit();
    EXPECT_EQ(tela.L_NomeCliente->text(), QStringLiteral("MARIA"));
    EXPECT_FALSE(tela.RB_TodosClientes->isChecked());
}

// "Forma de Pagamento": a settled receivable shows the form it was received in; an open one is received in no form
// yet (its FORMA_PG is only the default every new receivable takes), so it shows the plan it was sold on, or nothing.
TEST_F(ConsultaDuplicatasReceber, FormaDePagamentoDaAbertaEOPlanoDaVenda)
{
    const struct {
        const char* numero;
        const char* situacao;
        int forma; // DUP_REC.FORMA_PG
        const char* plano; // DUP_REC.MEIO_PGTO
        const char* coluna;
    } casos[] = {
        { "BOLETO", "A", 1, "8", "BOLETO BANCÁRIO" },
        { "CREDIARIO", "A", 1, "7", "CREDIÁRIO" },
        { "SEM PLANO", "A", 1, nullptr, "" },
        { "PAGO NO BANCO", "Q", 5, "8", "CRÉDITO POR DOC" },
        { "PAGO NO CAIXA", "Q", 1, "8", "CARTEIRA DINHEIRO" },
    };
    int ordem = 0;
    for (const auto& c : casos) {
        duplicata(++ordem, c.numero, "10.00");
        QSqlQuery q(banco());
        q.prepare(QStringLiteral("UPDATE DUP_REC SET SITUACAO = ?, FORMA_PG = ?, MEIO_PGTO = ?, DATA_PAGAMENTO = "
                                 "'2024-03-01' WHERE ORDEM = ?"));
        q.addBindValue(QString::fromLatin1(c.situacao));
        q.addBindValue(c.forma);
        q.addBindValue(c.plano ? QVariant(QString::fromLatin1(c.plano).toInt()) : QVariant(QMetaType(QMetaType::Int)));
        q.addBindValue(ordem);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
    TF_Cons_DupReceb tela;
    tela.ComboSTATUS->setCurrentIndex(0); // every receivable
    tela.BtnFiltrarClick();
    ASSERT_EQ(tela.Grid->rowCount(), int(std::size(casos)));
    for (int i = 0; i < tela.Grid->rowCount(); ++i) {
        const QString numero = tela.Grid->item(i, 1)->text();
        for (const auto& c : casos) {
            if (numero == QLatin1String(c.numero)) {
                EXPECT_EQ(tela.Grid->item(i, 12)->text(), QString::fromUtf8(c.coluna)) << c.numero;
            }
        }
    }
}

// The search box finds by the chosen column (the number and the name also order the list); "Histórico" filters by
// the text taken literally. The name typed on the sale stands before the client's.
TEST_F(ConsultaDuplicatasReceber, BuscaPorColunaEHistorico)
{
    executarSql({ "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL) VALUES (402, 'PED', 1)",
        "INSERT INTO VEN_ORCA (CHAVE_TABELA, CLIENTE) VALUES (402, 'BALCAO')" });
    duplicata(1, "P3", "10.00", 10, 402);
    duplicata(2, "P1", "20.00", 11);
    duplicata(3, "P2", "30.00", 10);
    executarSql({ "UPDATE DUP_REC SET HISTORICO = 'DESCONTO 50%' WHERE ORDEM = 2",
        "UPDATE DUP_REC SET HISTORICO = 'DESCONTO 50 REAIS' WHERE ORDEM = 3" });
    TF_Cons_DupReceb tela;
    ASSERT_EQ(numeros(tela), QStringList({ "P3", "P1", "P2" }));
    EXPECT_EQ(tela.Grid->item(0, 4)->text(), QStringLiteral("BALCAO"));
    EXPECT_EQ(tela.Grid->item(2, 4)->text(), QStringLiteral("JOAO"));
    QTest::keyClick(tela.Edit_Consultar_Grid, Qt::Key_F4);
    EXPECT_EQ(numeros(tela), QStringList({ "P1", "P2", "P3" }));
    QTest::keyClick(tela.Edit_Consultar_Grid, Qt::Key_F5);
    QTest::keyClicks(tela.Edit_Consultar_Grid, QStringLiteral("ma"));
    EXPECT_EQ(tela.Edit_Consultar_Grid->text(), QStringLiteral("MA"));
    EXPECT_EQ(tela.Grid->item(tela.Grid->currentRow(), 1)->text(), QStringLiteral("P1"));
    tela.RG_EscolheCampo->setCurrentIndex(2);
    tela.Edit_Consultar_Grid->setText(QStringLiteral("50%"));
    tela.BtnFiltrarClick();
    EXPECT_EQ(numeros(tela), QStringList({ "P1" }));
    tela.Edit_Consultar_Grid->setText(QStringLiteral("O'"));
    tela.BtnFiltrarClick();
    EXPECT_TRUE(numeros(tela).isEmpty());
}

// F8 marks an open row and refuses a settled one; "Marcar Todos" skips the settled ones and names them; the
// total is exact.
TEST_F(ConsultaDuplicatasReceber, MarcasESeuTotal)
{
    duplicata(1, "P1", "0.10");
    duplicata(2, "P2", "0.20");
    duplicata(3, "P3", "5.00");
    executarSql({ "UPDATE DUP_REC SET SITUACAO = 'Q' WHERE ORDEM = 3" });
    TF_Cons_DupReceb tela;
    tela.ComboSTATUS->setCurrentIndex(0);
    tela.BtnFiltrarClick();
    ASSERT_EQ(numeros(tela), QStringList({ "P1", "P2", "P3" }));
    tela.Grid->setCurrentCell(0, 1);
    QTest::keyClick(tela.Edit_Consultar_Grid, Qt::Key_F8);
    tela.Grid->setCurrentCell(1, 1);
    QTest::keyClick(tela.Edit_Consultar_Grid, Qt::Key_F8);
    EXPECT_EQ(tela.vTotalMarcado->text(), QStringLiteral("0,30"));
    EXPECT_EQ(tela.Grid->item(1, 0)->text(), QStringLiteral("X"));
    EXPECT_EQ(tela.BtnMarcar->text(), QStringLiteral("Desmarcar F8"));
    tela.Grid->setCurrentCell(2, 1);
    mensagens().responder(RespOK);
    tela.Marcar();
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Este documento já se encontra quitado!")));
    tela.Grid->setCurrentCell(0, 1);
    tela.Marcar();
    EXPECT_EQ(tela.vTotalMarcado->text(), QStringLiteral("0,20"));

    mensagens().responder(RespOK);
    tela.BtnMarcarTodos->click();
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("não foram marcados pois já estão quitados:|P3")));
    EXPECT_EQ(tela.vTotalMarcado->text(), QStringLiteral("0,30"));
    EXPECT_EQ(tela.BtnMarcarTodos->text(), QStringLiteral("Desmarcar Todos"));
    tela.BtnMarcarTodos->click();
    EXPECT_EQ(tela.vTotalMarcado->text(), QStringLiteral("0,00"));
    EXPECT_EQ(tela.Grid->item(0, 0)->text(), QString());
    // Reading the list again drops the marks.
    mensagens().responder(RespOK);
    tela.BtnMarcarTodos->click();
    tela.BtnFiltrarClick();
    EXPECT_EQ(tela.vTotalMarcado->text(), QStringLiteral("0,00"));
}

// F11 opens the settlement of the current row with its value; settled, it leaves the list of open ones.
TEST_F(ConsultaDuplicatasReceber, BaixaDaDuplicataAtual)
{
    duplicata(1, "P1", "100.00");
    duplicata(2, "P2", "35.50");
    TF_Cons_DupReceb tela;
    tela.Grid->setCurrentCell(0, 1);
    naTelaModal<TF_DupRecebBaixar>([this](TF_DupRecebBaixar& baixa) {
        EXPECT_EQ(baixa.C_Documento->text(), QStringLiteral("100,00"));
        EXPECT_EQ(baixa.C_ValorPago->text(), QStringLiteral("100,00"));
        mensagens().responder({ RespSim, RespOK });
        QTest::keyClick(baixa.C_ValorPago, Qt::Key_F12);
    });
    QTest::keyClick(tela.Edit_Consultar_Grid, Qt::Key_F11);
    EXPECT_EQ(coluna(1, "SITUACAO") + coluna(1, "VALOR_RECEBIDO"), QStringLiteral("Q100"));
    EXPECT_EQ(numeros(tela), QStringList({ "P2" }));
    // A row settled elsewhere since the list was read is refused.
    executarSql({ "UPDATE DUP_REC SET SITUACAO = 'Q' WHERE ORDEM = 2" });
    mensagens().responder(RespOK);
    tela.Button_BaixarDuplicClick();
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("O documento já foi baixado. Impossível baixar novamente.")));
}

// F9 without marks is refused; with marks it opens the settlement of the marked rows, which settles them.
TEST_F(ConsultaDuplicatasReceber, BaixaDasMarcadas)
{
    duplicata(1, "P1", "10.00");
    duplicata(2, "P2", "20.00");
    duplicata(3, "P3", "70.00");
    TF_Cons_DupReceb tela;
    mensagens().responder(RespOK);
    QTest::keyClick(tela.Edit_Consultar_Grid, Qt::Key_F9);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Primeiro você deve marcar pelo menos um documento!")));
    for (int i : { 0, 2 }) {
        tela.Grid->setCurrentCell(i, 1);
        tela.Marcar();
    }
    naTelaModal<TF_DupRecebBaixarMarcadas>([this](TF_DupRecebBaixarMarcadas& baixa) {
        EXPECT_EQ(baixa.vMarcarTotal->text(), QStringLiteral("80,00"));
        mensagens().responder(RespOK);
        QTest::keyClick(baixa.rPercDesc, Qt::Key_F6);
        mensagens().responder({ RespSim, RespOK });
        QTest::keyClick(baixa.eDataPago, Qt::Key_F7);
    });
    QTest::keyClick(tela.Edit_Consultar_Grid, Qt::Key_F9);
    EXPECT_EQ(coluna(1, "SITUACAO") + coluna(2, "SITUACAO") + coluna(3, "SITUACAO"), QStringLiteral("QAQ"));
    EXPECT_EQ(numeros(tela), QStringList({ "P2" }));
    EXPECT_EQ(tela.vTotalMarcado->text(), QStringLiteral("0,00"));
}

// The order screen's "CONTAS_RECEBER" opens it by name; the menu's "Receber" opens it too.
TEST_F(ConsultaDuplicatasReceber, RegistradaPeloNome)
{
    QStringList alvos;
    registrarConsultaDuplicatasReceber([&](const QString& alvo, std::function<void()>) { alvos << alvo; });
    EXPECT_TRUE(Formulario_Consulta_Registrado(QStringLiteral("TF_Cons_DupReceb")));
    EXPECT_EQ(alvos, QStringList({ "TF_DupReceb" }));
}

} // namespace
} // namespace pellurix
