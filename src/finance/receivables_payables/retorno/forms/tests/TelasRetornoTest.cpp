/*
 * Drives the settlement and report screens from end to end against a test database, with the
 * dialogs and the report output replaced by scripted ones. The fixture prepares one open
 * receivable of 100.00 and a bank 237 return file that pays it, and each test runs a screen on
 * that pair. Answers are queued before the click that needs them, because the dialogs run inside
 * that call. Results are then checked in the widgets, the recorded messages and the database.
 */
#include "finance/receivables_payables/forms/TF_Cons_DupReceb.h"
#include "finance/receivables_payables/forms/TF_DupReceb.h"
#include "finance/receivables_payables/retorno/forms/TF_Di_RetornoBanco.h"
#include "finance/receivables_payables/retorno/tests/RetornoTeste.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "shared/impressao/EscolhaLayout.h"
#include "shared/impressao/ImpressaoCorrente.h"
#include "shared/impressao/RotinasRelatorioTexto.h"
#include "shared/sistema/EscolhaArquivo.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace pellurix {
namespace {

// The report's output as the tests see it: what was sent where.
class SaidaRetornoTeste : public SaidaRelatorioTexto {
public:
    // Keeps a reference to the caller's list: the output object itself is given away to the
    // program, and the test still has to see what was recorded.
    explicit SaidaRetornoTeste(QStringList& destinos)
        : m_destinos(destinos)
    {
    }
    bool visualizar(RelatorioTexto& r) override
    {
        // The action and the report's current page, as in "VISUALIZAR 1".
        m_destinos << QStringLiteral("VISUALIZAR %1").arg(r.paginaAtual());
        return true;
    }
    bool imprimir(RelatorioTexto& r) override
    {
        m_destinos << QStringLiteral("IMPRIMIR %1").arg(r.paginaAtual());
        return true;
    }

private:
    QStringList& m_destinos;
};

class TelasRetorno : public teste::ReceberBase {
protected:
    void SetUp() override
    {
        ReceberBase::SetUp();
        // A fatal assertion in the base set-up returns only from that method, so the failure has
        // to be tested here before the database is used.
        if (HasFatalFailure())
            return;
        // MATCHING updates a row that is already there instead of failing on its key.
        executarSql({ "UPDATE OR INSERT INTO BANCOS (CODIGO, ORDEM, NOME) VALUES ('237', 3, 'BRADESCO') MATCHING (CODIGO)",
            "UPDATE OR INSERT INTO CTA_BAN (NUMERO_CONTA, CODIGO, CODIGO_BANCO, LIMITE, SALDO) VALUES ('0012345678', 3, "
            "'237', 0, 0) MATCHING (NUMERO_CONTA)",
            "UPDATE OR INSERT INTO CONTAS (CONTA, NOME, GRUPO, SUB_GRUPO, GRUPO_DO_SUB_GRUPO, TIPO, SO_GERENCIAL, "
            "DESPESA, RECEITA) VALUES (4, 'BOLETAS RECEBIDAS', 1, 1, 1, 'E', 'N', 'N', 'S') MATCHING (CONTA)" });
        duplicata(1, "P000101/01", "100.00");
        // Puts the receivable with bank 237, the bank whose file is written below.
        executarSql({ "UPDATE DUP_REC SET CODIGO_PORTADOR = '237'" });
        caminho = pasta(QStringLiteral("CB070301.RET"));
        // The slip carries the receivable's own number and pays 10000 cents, which is its whole
        // value of 100.00.
        teste::gravaRetorno(caminho,
            { teste::cabecalho237(),
                teste::detalhe237({ QStringLiteral("06"), QStringLiteral("P000101/01"), QStringLiteral("101"),
                    QStringLiteral("P"), 10000 }),
                teste::trailer237({}) });
        // Every request for a file is answered with this one, so no real dialog opens.
        definirEscolhaArquivo([this](const PedidoEscolhaArquivo&) { return caminho; });
    }
    void TearDown() override
    {
        // The replacements outlive a single screen, and the file choice captures this fixture; all
        // are taken out before the base is torn down.
        definirEscolhaArquivo({});
        definirDialogoEscolhaLayout({});
        definirSaidaRelatorioTexto(nullptr);
        ReceberBase::TearDown();
    }
    QString caminho;
};

// "Bx Cod Barra" of the consultation: the branch chosen, the file settled, the list showing it settled.
TEST_F(TelasRetorno, ConsultaBaixaPeloRetorno)
{
    TF_Cons_DupReceb tela;
    tela.ComboSTATUS->setCurrentIndex(0);
    tela.BtnFiltrarClick();
    ASSERT_EQ(tela.linhas().size(), 1);
    EXPECT_EQ(tela.Grid->item(0, 8)->text(), QStringLiteral("A"));
    // Index 0 is the first branch offered; the two replies after it answer the message boxes in
    // the order they appear.
    entradas().escolher(0);
    mensagens().responder({ RespSim, RespOK });
    tela.BxCodBarraClick();
    ASSERT_EQ(entradas().registros().size(), 1);
    EXPECT_EQ(entradas().registros().first().pedido.formulario, QStringLiteral("F_SelFilial"));
    EXPECT_TRUE(entradas().registros().first().pedido.opcoes.first().startsWith(QStringLiteral("001 - ")));
    EXPECT_TRUE(ultimaMensagem().startsWith(QStringLiteral("Foi baixado 1 documento com sucesso!")));
    EXPECT_EQ(tela.Grid->item(0, 8)->text(), QStringLiteral("Q"));
    // The bank movement carries the number of the branch picked, "001 - " read as 1.
    EXPECT_EQ(valor(QStringLiteral("SELECT FILIAL FROM MOV_BANC")), QStringLiteral("1"));
}

// "Baixar via retorno" of the receivables form: cancelling the branch ends the run; otherwise the receivable on
// screen shows the settlement the file made.
TEST_F(TelasRetorno, FormularioBaixaPeloRetorno)
{
    TF_DupReceb tela;
    ASSERT_TRUE(tela.mostrarDuplicata(1));
    ASSERT_TRUE(tela.BtnBaixaViaRetornoBco->isEnabled());
    // With the branch cancelled the run stops before any question, so no message reply is queued
    // for this first click.
    entradas().cancelar();
    tela.BtnBaixaViaRetornoBco->click();
    EXPECT_EQ(coluna(1, "SITUACAO"), QStringLiteral("A"));
    entradas().escolher(0);
    mensagens().responder({ RespSim, RespOK });
    tela.BtnBaixaViaRetornoBco->click();
    EXPECT_EQ(coluna(1, "SITUACAO"), QStringLiteral("Q"));
    EXPECT_EQ(tela.C_NomeStatus->text().left(7), QStringLiteral("Quitada"));
    EXPECT_EQ(tela.C_ValorPago->text(), QStringLiteral("100,00"));
}

// The report screen: the path from the open dialog, F7 to the output chosen, Esc closes.
TEST_F(TelasRetorno, RelatorioPelaTela)
{
    QStringList destinos;
    definirSaidaRelatorioTexto(std::make_unique<SaidaRetornoTeste>(destinos));
    QString acao = QStringLiteral("VISUALIZAR");
    // Captured by reference: each later assignment to acao changes what the next output dialog
    // answers.
    definirDialogoEscolhaLayout([&acao](const PedidoEscolhaLayout&) { impressaoCorrente().sAcaoImpressao = acao; });
    TF_Di_RetornoBanco tela;
    tela.show();
    EXPECT_EQ(tela.bancoEscolhido(), QStringLiteral("237"));
    EXPECT_FALSE(tela.BtnVisualizar->isEnabled());
    EXPECT_FALSE(tela.BT_ModoGrafico->isEnabled());
    tela.SpeedButton1Click();
    EXPECT_EQ(tela.C_Path->text(), caminho);
    // F7 must reach the same method as the text button; this run is the one recorded as a preview.
    QTest::keyClick(&tela, Qt::Key_F7);
    acao = QStringLiteral("IMPRIMIR");
    tela.BT_ImpModoTexto->click();
    acao = QStringLiteral("CANCELAR");
    tela.BT_ImpModoTexto->click();
    // Three runs but two entries: the cancelled one sent nothing.
    EXPECT_EQ(destinos, (QStringList { QStringLiteral("VISUALIZAR 1"), QStringLiteral("IMPRIMIR 1") }));
    // The second item is bank 422 while the path still names the file of bank 237, so the report
    // is refused with a message and the list stays at two entries.
    tela.CB_Portador->setCurrentIndex(1);
    acao = QStringLiteral("VISUALIZAR");
    mensagens().responder(RespOK);
    tela.BT_ImpModoTexto->click();
    EXPECT_TRUE(ultimaMensagem().contains(QStringLiteral("não do banco 422 escolhido")));
    EXPECT_EQ(destinos.size(), 2);
    QTest::keyClick(&tela, Qt::Key_Escape);
    EXPECT_FALSE(tela.isVisible());
}

} // namespace
} // namespace pellurix
