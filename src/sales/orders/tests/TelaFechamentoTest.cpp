/*
 * Drives the order screen with simulated keys through the items, client and closing tabs, then
 * checks the labels, the rows saved and the blank screen that follows. The fixture prepares the
 * sample database, a client, a salesperson and the settings, and installs a recorder in place of
 * the printer. Answers to dialogs are queued before the key that opens them, because the dialog
 * runs while that key is being handled. One test completes two sales in a row, so its later stock
 * and key checks build on the first sale; the other shows that a negative cash value stops the
 * conclusion.
 */
#include "platform/Relogio.h"
#include "sales/orders/conclusao/SaidaPedido.h"
#include "sales/orders/forms/TF_Ped010_AbaFechamento.h"
#include "sales/orders/forms/TF_Ped010_Dados_Entra.h"
#include "sales/orders/forms/TelasPedido.h"
#include "sales/orders/tests/VendaExemplo.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "testsupport/AmbienteTeste.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableWidget>
#include <QTest>

namespace pellurix {
namespace {

// The printout of the saved order, recorded.
class SaidaRegistrada : public SaidaPedido {
public:
    // Only a reference to the caller's list is kept, so the list has to outlive the recorder.
    explicit SaidaRegistrada(QStringList& registro)
        : m_registro(registro)
    {
    }
    // Reports success without printing. The entry holds the sale's key and the half-page flag, for
    // example "grafico 12 1"; the last argument is not recorded.
    bool imprimirGrafico(int chave, bool meiaPagina, bool) override
    {
        m_registro << QStringLiteral("grafico %1 %2").arg(chave).arg(meiaPagina);
        return true;
    }

private:
    QStringList& m_registro;
};

// Whole sales typed on the order screen from the keyboard, from the first item to the blank screen of
// the next sale. With PELLURIX_CAPTURAS set to a folder, the closing tab is saved there as pictures.
class TelaFechamento : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // A failed ASSERT in the base setup returns only from that function, so the failure has to
        // be tested here before the database is used.
        if (HasFatalFailure())
            return;
        teste::prepararBancoVenda();
        // The sample data comes first because the update relies on employee 1 being there already.
        // Client 10 is stored with a punctuated CPF, which the tests type as bare digits, and
        // employee 7 becomes the salesperson of each sale.
        executarSql({
            "insert into CLIENTES (CODIGO_CLIENTE, FILIAL, CODIGO_GRUPO, PESSOA, NOME, CGC_CPF, ENDERECO, NUMERO, "
            "BAIRRO, CIDADE, ESTADO, CEP, CODIGO_CIDADE, FONE1, LIMITE_CREDITO, DESATIVADO) values (10, 1, 1, 'F', "
            "'ANA SOUZA', '529.982.247-25', 'QUADRA 302 CONJUNTO 4', '12', 'ASA SUL', 'BRASILIA', 'DF', '70338-040', "
            "'5300108', '(61)3333-4444', 1000, 'N')",
            "insert into FUNCIONA (CODIGO, NOME, FILIAL, STATUS_USUARIO, VENDEDOR) values (7, 'VERA VENDEDORA', 1, "
            "'N', 'S')",
            "update FUNCIONA set ENTREGADOR = -1 where CODIGO = 1",
        });
        definirSenhas({ { 7, "VERA" } });
        // The settings are stored before a screen exists; a write that fails ends the setup at
        // once.
        for (const auto& [chave, valor] : std::initializer_list<std::pair<const char*, const char*>> {
                 { "Pedido-Exigir_senha_fx_pedido", "S" }, { "PEDIDO-USAR_CAMPOS_EXTRAS_NA_VENDA", "N" },
                 { "Pedido-ExigirLayoutImpressao", "N" }, { "Pedido-LayoutImpressaoSerImpresso", "6-MEIA_PAGINA.LAY" },
                 { "Geral-Pzo_Med_Gerente", "90" }, { "Geral-Pzo_Med_Vendedor", "30" } })
            ASSERT_TRUE(ConfigGrava(QString::fromLatin1(chave), QString::fromLatin1(valor), QStringLiteral("N")));
        definirSaidaPedido(std::make_unique<SaidaRegistrada>(saidas));
        // The program's dialogs, as the order screens register them at start.
        registrarTelasPedido([](const QString&, std::function<void()>) {});
    }
    void TearDown() override
    {
        // The screen goes first, then the recorder that refers to saidas, and the base environment
        // last.
        tela.reset();
        definirSaidaPedido(nullptr);
        BancoTeste::TearDown();
    }

    void tecla(int codigo, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // The key goes to the focused field, as from a real keyboard, or to the window when no
        // field has the focus. Events are processed at once so that a move of focus is done before
        // the next check.
        EntradasRoteirizadas::enviarTecla(tela->focusWidget() ? tela->focusWidget() : tela.get(), codigo, mods);
        QApplication::processEvents();
    }
    void digita(const QString& texto)
    {
        // Needs a focused field: unlike tecla, it has no fallback to the window.
        EntradasRoteirizadas::enviarTexto(tela->focusWidget(), texto);
        QApplication::processEvents();
    }
    void reativa()
    {
        // A dialog that has closed can leave the window inactive, so this is called after keys
        // that open one and waits until the window is active again.
        tela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(tela.get()));
    }
    QWidget* foco() const { return tela->focusWidget(); }
    void captura(const char* nome)
    {
        // Without the variable nothing is saved. With it, a name such as 2_parcelas becomes
        // fechamento_2_parcelas.png in that folder, which is created if needed.
        const QString pasta = qEnvironmentVariable("PELLURIX_CAPTURAS");
        if (pasta.isEmpty())
            return;
        QDir().mkpath(pasta);
        tela->grab().save(pasta + QStringLiteral("/fechamento_") + QString::fromLatin1(nome) + QStringLiteral(".png"));
    }
    // Items and client as a salesperson types them, ending on the closing tab.
    void digitaItensECliente(const char* quantidade)
    {
        digita(QString::fromLatin1(teste::kCaderno));
        tecla(Qt::Key_Return);
        ASSERT_EQ(foco(), tela->C_quantidade_Item);
        // Selecting the proposed quantity makes the typed one replace it instead of being added to
        // it.
        tela->C_quantidade_Item->selectAll();
        digita(QString::fromLatin1(quantidade));
        // Two Enters finish the line and bring the focus back to the code field, ready for another
        // item.
        tecla(Qt::Key_Return);
        tecla(Qt::Key_Return);
        ASSERT_EQ(foco(), tela->C_CodigoItem);
        // F12 on the items tab asks for the salesperson: entry 0 is chosen and the password VERA
        // identifies employee 7.
        entradas().escolher(0);
        entradas().digitar(QStringLiteral("VERA"));
        tecla(Qt::Key_F12);
        reativa();
        ASSERT_EQ(tela->abaAtual(), AbaPedido::Cliente);
        digita(QStringLiteral("52998224725"));
        tecla(Qt::Key_Return);
        // The bare digits must find the client whose CPF is stored with punctuation.
        ASSERT_EQ(tela->C_CodigoClienteB->text(), QStringLiteral("10"));
        // F12 moves on one step each time: from items to client, from client to closing, and on
        // the closing tab it concludes the sale.
        tecla(Qt::Key_F12);
        ASSERT_EQ(tela->abaAtual(), AbaPedido::Fechamento);
    }
    // The rows of a statement, columns joined by ";" and rows by "|".
    static QString linhas(const QString& sql)
    {
        // Rows come in the order the statement gives, so add an order by when several are
        // expected. No rows give an empty text, and numbers lose trailing zeros, as in "87,6".
        QSqlQuery q = Executa_Select(sql);
        QStringList resultado;
        while (q.next()) {
            QStringList colunas;
            for (int i = 0; i < q.record().count(); ++i)
                colunas << textoDoCampo(q, i);
            resultado << colunas.join(QLatin1Char(';'));
        }
        return resultado.join(QLatin1Char('|'));
    }
    void confereTelaEmBranco(int chave)
    {
        EXPECT_EQ(tela->abaAtual(), AbaPedido::Itens);
        EXPECT_EQ(foco(), tela->C_CodigoItem);
        EXPECT_EQ(tela->GridItens->rowCount(), 0);
        EXPECT_EQ(tela->Painel_Tot_Itens->text(), QStringLiteral("R$ 0,00"));
        // The client typed for the last sale is replaced by client 1, while the document still
        // remembers the key of the sale just saved.
        EXPECT_EQ(tela->C_CodigoClienteB->text(), QStringLiteral("1"));
        EXPECT_EQ(tela->documento().iChaveUltimoDocumento, chave);
        EXPECT_TRUE(tela->documento().TabPlanos.isEmpty());
        EXPECT_EQ(tela->abaFechamento()->GridPlanos->rowCount(), 0);
        EXPECT_EQ(tela->abaFechamento()->C_TotalLiq->text(), QStringLiteral("0,00"));
    }

    // Filled by SaidaRegistrada through its reference.
    QStringList saidas;
    std::unique_ptr<TF_Ped010_Dados_Entra> tela;
};

TEST_F(TelaFechamento, VendaInteiraPeloTecladoGravaEDeixaATelaEmBranco)
{
    tela = std::make_unique<TF_Ped010_Dados_Entra>();
    tela->resize(1100, 860);
    tela->show();
    reativa();
    QApplication::processEvents();
    ASSERT_EQ(foco(), tela->C_CodigoItem);
    TF_Ped010_AbaFechamento& aba = *tela->abaFechamento();
    // Read once, so the proposed and the saved due dates are compared with the same day.
    const QDate hoje = plataforma::hoje();

    // Sale 1: four notebooks of 21,90, 10 % off, three bank slips generated from one typed line.
    digitaItensECliente("4");
    ASSERT_EQ(foco(), aba.C_DescPerc);
    // 4 x 21.90 = 87.60.
    EXPECT_EQ(aba.C_TotalProd->text(), QStringLiteral("87,60"));
    EXPECT_EQ(aba.GridPlanos->rowCount(), 1) << "the automatic cash line";
    digita(QStringLiteral("10"));
    // 10 % of 87.60 is 8.76, which leaves 78.84 before the field is even left.
    EXPECT_EQ(aba.C_TotalLiq->text(), QStringLiteral("78,84")) << "recomputed while typing";
    tecla(Qt::Key_Return);
    EXPECT_EQ(foco(), aba.C_DescVr);
    EXPECT_EQ(aba.GridPlanos->item(0, 4)->text(), QStringLiteral("78,84")) << "the single line follows the total";

    // F5 starts a line, F11 deletes the lines there were: then a bank slip, the due date proposed in 30
    // days, the value.
    tecla(Qt::Key_F5);
    ASSERT_EQ(foco(), aba.C_CodigoPlano);
    tecla(Qt::Key_F11);
    // The automatic cash line already covers the whole total, so it has to go before the bank slip
    // for 78,84 is entered.
    EXPECT_EQ(aba.GridPlanos->rowCount(), 0);
    digita(QString::number(teste::kPlanoBoleto));
    tecla(Qt::Key_Return);
    ASSERT_EQ(foco(), aba.C_VencimentoPlano);
    EXPECT_EQ(aba.LbNomePlano->text(), QStringLiteral("BOLETO BANCÁRIO"));
    EXPECT_EQ(aba.OperacaoPlano->text(), QStringLiteral("INCLUINDO"));
    EXPECT_EQ(aba.C_VencimentoPlano->text(), hoje.addDays(30).toString(QStringLiteral("dd/MM/yyyy")));
    tecla(Qt::Key_Return);
    ASSERT_EQ(foco(), aba.C_ValorLiqPlano);
    digita(QStringLiteral("78,84"));
    tecla(Qt::Key_Return);
    ASSERT_EQ(aba.GridPlanos->rowCount(), 1);
    // An empty label means the line was accepted and no line is being edited.
    EXPECT_EQ(aba.OperacaoPlano->text(), QString());
    captura("1_linha_digitada");

    // F8: the instalment dialog comes prefilled from that line; three instalments instead of one.
    entradas().digitar(QStringLiteral("\b3"));
    // The queued backspace removes the proposed 1 before the 3 is typed; the confirmation is
    // queued too, since F8 asks it before returning.
    mensagens().responder(RespSim);
    tecla(Qt::Key_F8);
    reativa();
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Deseja gerar 3 parcelas?")));
    ASSERT_EQ(aba.GridPlanos->rowCount(), 3);
    // 78.84 / 3 = 26.28 exactly, so no cent is left over, and the due dates run 30, 60 and 90 days
    // from today.
    EXPECT_EQ(aba.GridPlanos->item(0, 0)->text(), QStringLiteral("01/03"));
    EXPECT_EQ(aba.GridPlanos->item(2, 3)->text(), hoje.addDays(90).toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(aba.Panel_TotalPlanosPagto->text(), QStringLiteral("78,84"));
    EXPECT_EQ(aba.lbPgtos->text(), QStringLiteral("3 Pgtos."));
    captura("2_parcelas");

    // F12 concludes: saved, printed, and the screen is blank for the next sale.
    tecla(Qt::Key_F12);
    const int chave1 = Consulta_Valor_SQL(QStringLiteral("select max(CHAVE_TABELA) from VEN_BASIC")).toInt();
    ASSERT_GT(chave1, 0);
    // Comparing the whole list shows that the order was printed exactly once.
    EXPECT_EQ(saidas, QStringList { QStringLiteral("grafico %1 1").arg(chave1) });
    // The salesperson is 7, taken from the password, and the total is net of the discount.
    EXPECT_EQ(linhas(QStringLiteral("select NR_PED_ORC_OS, TIPO_DOC, CODIGO_CLIENTE, CODIGO_VENDEDOR, "
                                    "VR_TOTAL_LIQUIDO from VEN_BASIC")),
        QStringLiteral("PED01-1;PED;10;7;78,84"));
    // The item keeps its gross total; the discount appears only in the header.
    EXPECT_EQ(linhas(QStringLiteral("select ORDEM, CODIGO_PRODUTO, QTDE, VALOR_TOTAL from VEN_ITENS")),
        QStringLiteral("1;000000003.52;4;87,6"));
    EXPECT_EQ(linhas(QStringLiteral("select ORDEM, CODIGO_PLANO, VALOR, VENCIMENTO from VEN_PLANO order by ORDEM")),
        QStringLiteral("1;8;26,28;%1|2;8;26,28;%2|3;8;26,28;%3")
            .arg(hoje.addDays(30).toString(QStringLiteral("dd/MM/yyyy")),
                hoje.addDays(60).toString(QStringLiteral("dd/MM/yyyy")),
                hoje.addDays(90).toString(QStringLiteral("dd/MM/yyyy"))));
    // Each instalment becomes a receivable, numbered with the order number and its position, /01
    // to /03.
    EXPECT_EQ(linhas(QStringLiteral("select NUMERO_DUPLIC, VALOR, CODIGO_CLIENTE from DUP_REC order by 1")),
        QStringLiteral("PED01-1/01;26,28;10|PED01-1/02;26,28;10|PED01-1/03;26,28;10"));
    // The stock was 40 and four were sold.
    EXPECT_EQ(linhas(QStringLiteral("select ESTOQUE_ATUAL_FILIAL1 from PRODUTOS where CODIGO = '000000003.52'")),
        QStringLiteral("36"));
    confereTelaEmBranco(chave1);

    // Sale 2, express: 10,00 on the credit card, 20,00 given in cash, Enter in cash concludes.
    digitaItensECliente("1");
    tecla(Qt::Key_E, Qt::ControlModifier);
    ASSERT_EQ(foco(), aba.C_VrCartao_Cred);
    // The express mode replaces the list of payment lines with fixed fields for card and cash.
    EXPECT_FALSE(aba.GBox_PlanosPagamento->isVisible());
    digita(QStringLiteral("10"));
    tecla(Qt::Key_Return);
    // Cash is proposed as the rest: 21.90 - 10.00 = 11.90.
    EXPECT_EQ(aba.C_VrDinheiro->text(), QStringLiteral("11,90"));
    // Stopping at the discount field as well keeps this from circling through the fields forever;
    // the check below then reports the missing focus.
    while (foco() != aba.C_VrDinheiro && foco() != aba.C_DescPerc)
        tecla(Qt::Key_Return);
    ASSERT_EQ(foco(), aba.C_VrDinheiro);
    aba.C_VrDinheiro->selectAll();
    digita(QStringLiteral("20"));
    // 20.00 given - 11.90 due = 8.10 change.
    EXPECT_EQ(aba.C_VrTroco->text(), QStringLiteral("8,10"));
    EXPECT_FALSE(aba.lbAvisoTroco->text().isEmpty());
    captura("3_expresso_troco");
    tecla(Qt::Key_Return);
    const int chave2 = Consulta_Valor_SQL(QStringLiteral("select max(CHAVE_TABELA) from VEN_BASIC")).toInt();
    ASSERT_GT(chave2, chave1);
    // In the Federal District the cash line holds the cash less the change.
    EXPECT_EQ(linhas(QStringLiteral("select CODIGO_PLANO, VALOR from VEN_PLANO where CHAVE_TABELA = %1 order by "
                                    "CODIGO_PLANO")
                         .arg(chave2)),
        QStringLiteral("1;11,9|4;10"));
    // Cash and card were settled on the spot, so unlike the bank slips they leave no receivable.
    EXPECT_EQ(linhas(QStringLiteral("select count(*) from DUP_REC where CHAVE_TABELA_VENDA = %1").arg(chave2)),
        QStringLiteral("0"));
    // One more sold after the first sale: 36 - 1.
    EXPECT_EQ(linhas(QStringLiteral("select ESTOQUE_ATUAL_FILIAL1 from PRODUTOS where CODIGO = '000000003.52'")),
        QStringLiteral("35"));
    confereTelaEmBranco(chave2);
    // Catches message boxes that appeared without an answer having been queued for them.
    EXPECT_TRUE(mensagens().inesperadas().isEmpty()) << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();

    // Leaving the blank screen asks nothing.
    tela->close();
    EXPECT_FALSE(tela->isVisible());
}

TEST_F(TelaFechamento, EnterNoDinheiroConfereComoASaidaDoCampo)
{
    tela = std::make_unique<TF_Ped010_Dados_Entra>();
    tela->resize(1100, 860);
    tela->show();
    reativa();
    QApplication::processEvents();
    TF_Ped010_AbaFechamento& aba = *tela->abaFechamento();
    digitaItensECliente("1");
    tecla(Qt::Key_E, Qt::ControlModifier);
    // Enter passes through the fields before cash; reaching the discount field means the round
    // went past it, and the check below fails.
    while (foco() != aba.C_VrDinheiro && foco() != aba.C_DescPerc)
        tecla(Qt::Key_Return);
    ASSERT_EQ(foco(), aba.C_VrDinheiro);
    aba.C_VrDinheiro->selectAll();
    // Typed over the proposed amount; leaving the field with a negative value would be refused,
    // and Enter here must not get round that check.
    digita(QStringLiteral("-5"));
    mensagens().responder(RespOK);
    tecla(Qt::Key_Return);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Dinheiro nao pode ser negativo.")));
    // The focus stays on the field so that the amount can be corrected.
    EXPECT_EQ(foco(), aba.C_VrDinheiro);
    EXPECT_EQ(linhas(QStringLiteral("select count(*) from VEN_BASIC")), QStringLiteral("0")) << "nothing concluded";
    EXPECT_TRUE(mensagens().inesperadas().isEmpty()) << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace pellurix
