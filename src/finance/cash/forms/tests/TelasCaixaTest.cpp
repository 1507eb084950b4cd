/*
 * Exercises the cash-day screens: entries, receipt and graphic closing, opening, proposed shifts,
 * operator password and the choice of day. Each test starts from a day opened by the fixture,
 * 07/03/2024, shift 01, department LOJA, and compares what the screen shows with what the tables
 * hold. Message boxes take their answers from a queue filled beforehand, and the text report goes
 * to a list in place of a printer.
 */
#include "finance/cash/forms/ImpressaoFechamento.h"
#include "finance/cash/forms/TF_Ab_Caixa.h"
#include "finance/cash/forms/TF_Caixa.h"
#include "finance/cash/forms/TF_Cons_Turnos.h"
#include "finance/cash/forms/TF_DataReferenciaCaixa.h"
#include "finance/cash/tests/CaixaTeste.h"
#include "testsupport/janelas/JanelaAtiva.h"
#include "shared/caixa/AberturaCaixa.h"
#include "shared/core/Erros.h"
#include "shared/impressao/RotinasRelatorioTexto.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTest>

namespace pellurix {
namespace {

// The text output of the test: keeps what it was given; fails when told to.
class SaidaTextoTeste : public SaidaRelatorioTexto {
public:
    // Keeps a reference to the list, so the list has to outlive the printing done through this
    // output.
    explicit SaidaTextoTeste(QStringList& linhas, bool falhar)
        : m_linhas(linhas)
        , m_falhar(falhar)
    {
    }
    bool visualizar(RelatorioTexto& relatorio) override
    {
        // Thrown before a line is stored, so a failed print leaves the list as it was.
        if (m_falhar)
            throw Erro(QStringLiteral("impressora desligada"));
        for (const PecaTexto& p : relatorio.paginas().value(0))
            m_linhas << p.texto;
        return true;
    }
    // Printing and previewing end in the same capture, so a test does not depend on which of the
    // two the report asks for.
    bool imprimir(RelatorioTexto& relatorio) override { return visualizar(relatorio); }

private:
    QStringList& m_linhas;
    bool m_falhar;
};

class TelasCaixa : public teste::CaixaBase {
protected:
    void SetUp() override
    {
        teste::CaixaBase::SetUp();
        // A failed ASSERT in the base only returns from the base's own SetUp; without this test
        // the day would be opened on a half-built fixture.
        if (HasFatalFailure())
            return;
        // Opening the day shows a message, so its answer is queued first.
        mensagens().responder(RespOK);
        ASSERT_TRUE(Abre_Caixa(QStringLiteral("01"), QStringLiteral("LOJA"), QStringLiteral("07/03/2024"), {}));
    }
    void TearDown() override
    {
        // Drops the output a test may have installed, so the next test does not write into a list
        // that belonged to this one.
        definirSaidaRelatorioTexto(nullptr);
        teste::CaixaBase::TearDown();
    }
    // The screen on the register day of the 7th, as the chooser hands it over.
    std::unique_ptr<TF_Caixa> tela()
    {
        auto t = std::make_unique<TF_Caixa>();
        t->usarDia(diaLoja(7), {}, {});
        return t;
    }
    // Index of the first line whose description is exactly this one, or -1. It searches the
    // statement and not the grid, and the tests also use the index as the grid's row.
    static int linhaCom(const TF_Caixa& t, const QString& descricao)
    {
        for (int i = 0; i < t.demonstrativo().linhas.size(); ++i) {
            if (t.demonstrativo().linhas[i].descricao == descricao)
                return i;
        }
        return -1;
    }
};

TEST_F(TelasCaixa, SangriaExpressaSaldoAnteriorProtegidoEValorZero)
{
    auto t = tela();
    EXPECT_EQ(t->LbSituacao->text(), QStringLiteral("[CAIXA ABERTO]"));
    // Account -10 brings money in and -11 takes it out: 200,00 - 50,00 = 150,00, the balance
    // expected below.
    t->LancamentoExpresso(-10);
    t->EdValor->setText(QStringLiteral("200,00"));
    t->BtnGravarClick();
    t->LancamentoExpresso(-11);
    EXPECT_EQ(t->estado(), QStringLiteral("INSERCAO"));
    // The express entry fills in the history with a trailing space, ready for more text; saved
    // with nothing added, the line is found as "SANGRIA".
    EXPECT_EQ(t->EdHistorico->text(), QStringLiteral("SANGRIA "));
    t->EdValor->setText(QStringLiteral("50,00"));
    t->BtnGravarClick();
    EXPECT_EQ(t->demonstrativo().saldo(), Decimal(150));
    const int sangria = linhaCom(*t, QStringLiteral("SANGRIA"));
    ASSERT_GE(sangria, 0);
    EXPECT_EQ(t->demonstrativo().linhas[sangria].saida, QStringLiteral("50,00"));
    EXPECT_EQ(t->LbSaldo->text(), QStringLiteral("Saldo: 150,00"));

    // The carried balance can be selected, never changed nor deleted.
    t->Grid->setCurrentCell(linhaCom(*t, QStringLiteral("SALDO ANTERIOR")), 0);
    EXPECT_FALSE(t->BtnEditar->isEnabled());
    EXPECT_FALSE(t->BtnExcluir->isEnabled());

    // A value of 0,00 is refused; every field empty does nothing.
    t->BtnNovoClick();
    t->EdConta->setText(QStringLiteral("1"));
    t->EdHistorico->setText(QStringLiteral("DESPESA"));
    mensagens().responder(RespOK);
    t->BtnGravarClick();
    EXPECT_EQ(ultimaMensagem(), QStringLiteral("O valor do caixa não pode ser 0. Tente novamente."));
    t->EdConta->clear();
    t->EdHistorico->clear();
    t->EdFilial->clear();
    t->BtnGravarClick();
    // Neither of the last two saves may add a row to CAIXA.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM CAIXA")), QStringLiteral("3"));
}

// Enter in an empty account opens the accounts' look-up; the chosen account arrives with its name.
TEST_F(TelasCaixa, EnterNaContaVaziaTrazAContaEscolhida)
{
    auto t = tela();
    // The field has to be on a visible screen to take the focus that the Enter key depends on.
    t->show();
    t->BtnNovoClick();
    t->EdConta->clear();
    t->EdConta->setFocus();
    // The choice is queued before the key, because the look-up is answered while the key is being
    // handled.
    consultas().escolher({ { QStringLiteral("TabContasConsCONTA"), 1 } });
    QTest::keyClick(t->EdConta, Qt::Key_Return);
    ASSERT_EQ(consultas().registros().size(), 1);
    EXPECT_EQ(consultas().registros()[0].pedido.formulario, QStringLiteral("TF_Cons_ContasCaixa"));
    EXPECT_EQ(t->EdConta->text(), QStringLiteral("1"));
    EXPECT_EQ(t->EdNomeConta->text(), valor(QStringLiteral("SELECT NOME FROM CONTAS WHERE CONTA = 1")));
    // Without this check, two empty names would also pass the comparison above.
    EXPECT_FALSE(t->EdNomeConta->text().isEmpty());
}

// A value typed with a point is saved as typed: 5,50, never 550,00.
TEST_F(TelasCaixa, PontoDigitadoNoValorESeparadorDecimal)
{
    auto t = tela();
    t->BtnNovoClick();
    t->EdConta->setText(QStringLiteral("1"));
    t->EdHistorico->setText(QStringLiteral("CAFE"));
    t->EdValor->clear();
    // Sent as real key presses: setText would put the text in directly and skip the handling that
    // turns the point into a comma.
    QTest::keyClicks(t->EdValor, QStringLiteral("5.50"));
    EXPECT_EQ(t->EdValor->text(), QStringLiteral("5,50"));
    t->BtnGravarClick();
    // The database gives the number back with a point and no trailing zero, hence 5.5 for the 5,50
    // on the screen.
    EXPECT_EQ(valor(QStringLiteral("SELECT VALOR FROM CAIXA WHERE HISTORICO STARTING WITH 'CAFE'")),
        QStringLiteral("5.5"));
}

TEST_F(TelasCaixa, FechamentoEBobinaSemExtraCaixaMesmoQuandoAImpressaoFalha)
{
    movimento(1, 7, -10, "120.00", "SUPRIMENTO");
    // The final "S" makes this an extra-cash movement: listed when everything is shown, left out
    // of the closing and of its balance.
    movimento(2, 7, -15, "999.00", "TRANSFERENCIA", "S");
    auto t = tela();
    t->rMostrarTodos->setChecked(true);
    EXPECT_GE(linhaCom(*t, QStringLiteral("TRANSFERENCIA")), 0);

    QStringList impresso;
    definirSaidaRelatorioTexto(std::make_unique<SaidaTextoTeste>(impresso, false));
    t->ImprimeFechamentoBobina();
    EXPECT_TRUE(impresso.filter(QStringLiteral("TRANSFERENCIA")).isEmpty());
    // Only the supply counts; with the 999,00 added as an entry the line would read 1.119,00.
    EXPECT_TRUE(impresso.contains(QStringLiteral("* SALDO DE CAIXA ============     120,00")));
    EXPECT_GE(linhaCom(*t, QStringLiteral("TRANSFERENCIA")), 0) << "the view is rebuilt after the print";

    // The new output shares the list but throws before writing to it. The flag and the full view
    // checked below therefore have to be restored on the exception's path as well.
    definirSaidaRelatorioTexto(std::make_unique<SaidaTextoTeste>(impresso, true));
    EXPECT_THROW(t->ImprimeFechamentoBobina(), Erro);
    EXPECT_FALSE(t->CbEmitindoRelatFechamento->isChecked());
    EXPECT_GE(linhaCom(*t, QStringLiteral("TRANSFERENCIA")), 0);

    // Yes confirms the closing and OK dismisses the success message.
    mensagens().responder({ RespSim, RespOK });
    t->BtnFecharCaixaClick();
    EXPECT_EQ(ultimaMensagem(), QStringLiteral("Caixa fechado com sucesso."));
    EXPECT_EQ(t->LbSituacao->text(), QStringLiteral("[CAIXA FECHADO]"));
    EXPECT_FALSE(t->BtnNovo->isEnabled());
    EXPECT_FALSE(t->BtnFecharCaixa->isEnabled());
    EXPECT_TRUE(t->BtnAbrirCaixa->isEnabled());
    // Closing records the balance in CAIXA under account -16, again 120 without the extra-cash
    // movement.
    EXPECT_EQ(valor(QStringLiteral("SELECT VALOR FROM CAIXA WHERE NUMERO_CONTA = -16")), QStringLiteral("120"));
}

TEST_F(TelasCaixa, FechamentoGraficoEmPdf)
{
    // The text is read back with an external program, so the test is skipped where it is not
    // installed.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is missing: scripts/dependencias.sh --testes";
    // Entries of 150,00 less withdrawals of 30,00 give the 120,00 expected in the printed balance.
    movimento(1, 7, -10, "150.00", "SUPRIMENTO");
    movimento(2, 7, -11, "30.00", "SANGRIA");
    auto t = tela();
    const QString pdf = pasta(QStringLiteral("fechamento.pdf"));
    ASSERT_TRUE(Gera_PDF_Relatorio(Relatorio_Fechamento_Grafico(t->demonstrativo(), { dia(7), dia(7), true }), pdf));
    QProcess p;
    p.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
    ASSERT_TRUE(p.waitForFinished(30000));
    // simplified() reduces each run of spaces and line breaks to one space, so the phrases match
    // whatever padding -layout puts between columns.
    const QString texto = QString::fromUtf8(p.readAllStandardOutput()).simplified();
    for (const char* esperado : { "FECHAMENTO DE CAIXA [07/03/2024] ATÉ [07/03/2024] ABERTO", "Total Entradas",
             "R$ 150,00", "Total Saídas", "R$ 30,00", "SALDO DE CAIXA (DIN, CHQ, TIK): R$ 120,00", "SANGRIA" })
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
}

TEST_F(TelasCaixa, AberturaPelaTelaPropoeTesourariaEAbre)
{
    TF_Ab_Caixa tela;
    tela.BtnNovoClick();
    EXPECT_EQ(tela.CbDepartamento->currentText(), QStringLiteral("TESOURARIA")) << "LOJA is open";
    // The screen goes from INS while the new day is being typed to NAV once it is saved.
    EXPECT_EQ(tela.modo(), QStringLiteral("INS"));
    EXPECT_EQ(tela.MEdDataCaixa->text(), QStringLiteral("07/03/2024"));
    mensagens().responder(RespOK);
    tela.btnSalvarClick();
    EXPECT_EQ(ultimaMensagem(), QStringLiteral("Caixa aberto com sucesso."));
    EXPECT_EQ(tela.LbSituacao->text(), QStringLiteral("ABERTO"));
    EXPECT_EQ(tela.modo(), QStringLiteral("NAV"));
    EXPECT_EQ(
        valor(QStringLiteral("SELECT COUNT(*) FROM AB_CAIX WHERE DEPARTAMENTO = 'TESOURARIA'")), QStringLiteral("1"));
}

// The shift proposed follows the date typed: the day after the closed shifts of that date, the first on a day that
// had none.
TEST_F(TelasCaixa, TurnoPropostoSegueADataDigitada)
{
    // Closes the fixture's day, so LOJA is proposed again, and adds two closed shifts on the 5th.
    // The 6th is left with none.
    executarSql({ "UPDATE AB_CAIX SET SITUACAO = 'F' WHERE DATA = '2024-03-07'",
        "INSERT INTO AB_CAIX (FILIAL, DATA, TURNO, DEPARTAMENTO, SITUACAO) VALUES (1, '2024-03-05', '01', 'LOJA', 'F')",
        "INSERT INTO AB_CAIX (FILIAL, DATA, TURNO, DEPARTAMENTO, SITUACAO) VALUES (1, '2024-03-05', '02', 'LOJA', "
        "'F')" });
    TF_Ab_Caixa tela;
    // Focus changes reach the fields only in an active window, and the proposal is recalculated on
    // leaving the date.
    ASSERT_TRUE(mostrarAtiva(tela));
    tela.BtnNovoClick();
    ASSERT_EQ(tela.CbDepartamento->currentText(), QStringLiteral("LOJA"));
    EXPECT_EQ(tela.CbTurno->currentText(), QStringLiteral("02")) << "shift 01 of the 7th is closed";
    // Replaces the date with the digits given, the separators being left to the field, and leaves
    // it with Enter; returns the shift then proposed.
    const auto data = [&tela](const char* digitada) {
        tela.MEdDataCaixa->setFocus();
        tela.MEdDataCaixa->selectAll();
        QTest::keyClicks(tela.MEdDataCaixa, QString::fromLatin1(digitada));
        QTest::keyClick(tela.MEdDataCaixa, Qt::Key_Return);
        return tela.CbTurno->currentText();
    };
    // The 5th has shifts 01 and 02 closed, so 03 comes next; the 6th has none, so 01; the 7th has
    // 01 closed, so 02. Going back to the 7th shows that the proposal does not just grow.
    EXPECT_EQ(data("05032024"), QStringLiteral("03"));
    EXPECT_EQ(data("06032024"), QStringLiteral("01"));
    EXPECT_EQ(data("07032024"), QStringLiteral("02"));
    // No date change may raise a message that the test did not expect.
    EXPECT_TRUE(mensagens().inesperadas().isEmpty()) << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
}

TEST_F(TelasCaixa, AberturaGravaOOperadorDaSenhaDigitada)
{
    // Operator 1 is the only one given a password here, so "9" matches nobody.
    definirSenhas({ { 1, "1" } });
    // Per date the password is optional, yet one typed names who opened the day, as it does per operator.
    for (const char* porOperador : { "N", "S" }) {
        SCOPED_TRACE(porOperador);
        configurar("GERAL-CAIXAPOROPERADOR", porOperador);
        // Removes the day opened in the previous pass; otherwise TESOURARIA would already be open
        // and would not be proposed again.
        executarSql({ "DELETE FROM AB_CAIX WHERE DEPARTAMENTO = 'TESOURARIA'" });
        TF_Ab_Caixa tela;
        tela.BtnNovoClick();
        ASSERT_EQ(tela.CbDepartamento->currentText(), QStringLiteral("TESOURARIA"));
        QTest::keyClicks(tela.EdSenhaOperador, QStringLiteral("9"));
        mensagens().responder(RespOK);
        tela.btnSalvarClick();
        EXPECT_EQ(ultimaMensagem(), QStringLiteral("Senha do Operador Inválida."));
        // Typed without clearing the field: it works only if the refusal emptied it, as otherwise
        // the password would be "91".
        QTest::keyClicks(tela.EdSenhaOperador, QStringLiteral("1"));
        mensagens().responder(RespOK);
        tela.btnSalvarClick();
        EXPECT_EQ(ultimaMensagem(), QStringLiteral("Caixa aberto com sucesso."));
        EXPECT_EQ(tela.EdNomeOperador->text(), QStringLiteral("TÉCNICO"));
        // The operator's code is stored with the day, not just shown by name on the screen.
        EXPECT_EQ(valor(QStringLiteral("SELECT OPERADOR FROM AB_CAIX WHERE DEPARTAMENTO = 'TESOURARIA'")),
            QStringLiteral("1"));
    }
}

TEST_F(TelasCaixa, EscolhaDoDiaETurnos)
{
    // A day opened 60 days ago and still open is listed beside the month's.
    executarSql({ "INSERT INTO AB_CAIX (FILIAL, DATA, TURNO, DEPARTAMENTO, SITUACAO) VALUES (1, '2024-01-07', '01', "
                  "'LOJA', 'A')" });
    TF_DataReferenciaCaixa escolha;
    ASSERT_EQ(escolha.Grid->rowCount(), 2);
    EXPECT_EQ(escolha.EdData->text(), QStringLiteral("07/03/2024"));
    // The most recent day comes first: row 0 is 07/03 and row 1 is 07/01, which is then returned
    // as the previous day.
    escolha.Grid->setCurrentCell(0, 0);
    escolha.btnOKClick();
    ASSERT_TRUE(escolha.escolha());
    EXPECT_EQ(escolha.escolha()->dia.data, dia(7));
    EXPECT_EQ(escolha.escolha()->anterior, QDate(2024, 1, 7)) << "the day listed after the chosen one";

    escolha.MEdDataFinal->clear();
    mensagens().responder(RespOK);
    escolha.btnAtualizarClick();
    EXPECT_EQ(ultimaMensagem(), QStringLiteral("Data inicial inválida."));

    TF_Cons_Turnos turnos;
    // The shift consultation lists a single row although AB_CAIX now holds two days.
    ASSERT_EQ(turnos.Grid->rowCount(), 1);
    EXPECT_EQ(turnos.campo(QStringLiteral("TURNO")).toString(), QStringLiteral("01"));
}

} // namespace
} // namespace pellurix
