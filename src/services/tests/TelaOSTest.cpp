/*
 * Drives the service-order screen TF_VenOS2 as a user would, through fields, grids, buttons and
 * keys, and checks what it shows, what it tells and what reaches the database. A fixture loads the
 * rows and settings and replaces the choice of order type by a hook; answers to messages, typed
 * entries and look-up picks are queued before the action that needs them. An order moves through
 * three tabs of PageControl1: item lines (0), client (1) and closing with its payment plans (2).
 * Stored orders are then changed, closed and settled, and a last test stops the server just before
 * a save.
 */
#include "finance/receivables_payables/DialogoParcelas.h"
#include "platform/Relogio.h"
#include "services/ConfirmacaoOS.h"
#include "services/FechaOS.h"
#include "services/GravacaoOS.h"
#include "services/SituacaoOS.h"
#include "services/forms/ModelosOS.h"
#include "services/forms/TF_VenOS2.h"
#include "shared/config/Configuracao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "shared/vendas/DocumentoVenda.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/EstacoesServidor.h"
#include "testsupport/janelas/JanelaAtiva.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

namespace pellurix {
namespace {

// Gives the value as trimmed text, so the tests compare strings; amounts are cast to numeric(15,
// 2) in the SQL to give a fixed form such as "74.40".
QString telaValor(const QString& sql, const QVariantList& valores = {})
{
    return Consulta_Valor_SQL(sql, valores).toString().trimmed();
}

// Fixture of the screen's tests. It adds its own rows to those of BancoTeste and keeps hooks set
// by one test from reaching the next.
class TelaOS : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // A failed ASSERT returns from prepararDados alone; the wrapper makes SetUp fail with it,
        // so no test runs on half the data.
        ASSERT_NO_FATAL_FAILURE(prepararDados());
    }
    // The rows and settings the screen's tests take, on the database the test is connected to.
    void prepararDados()
    {
        // Client 2 and service 3 are the ones the tests type. The price of 50 enters the totals
        // checked below, so changing it changes those expectations too.
        executarSql({
            "INSERT INTO CLIENTES (CODIGO_CLIENTE, FILIAL, CODIGO_GRUPO, PESSOA, NOME, CIDADE, DATA_CADASTRO, "
            "DESATIVADO) VALUES (2, 1, 1, 'F', 'MARIA DAS DORES', 'GOIÂNIA', CURRENT_DATE, 'N')",
            "INSERT INTO SERVICOS (CODIGO, DESCRICAO, CODIGO_GRUPO, VALOR, CODIGO_TRIBUTO) "
            "VALUES (3, 'TROCA DE TELA', 1, 50, '01')",
        });
        ASSERT_TRUE(ConfigGrava(QStringLiteral("OS-NrMaximoItensNaTelaOS"), QStringLiteral("0"), QStringLiteral("N")));
        ASSERT_TRUE(ConfigGrava(QStringLiteral("Geral-Pzo_Med_Gerente"), QStringLiteral("30"), QStringLiteral("N")));
        // Answers the choice of order type with "OS" whatever the argument, so no dialog waits for
        // a user.
        definirEscolhaTipoOS([](bool) -> std::optional<QString> { return QStringLiteral("OS"); });
    }
    void TearDown() override
    {
        // Both hooks are set through free functions and outlive the screen, so they are emptied
        // here even for tests that set just one of them.
        definirEscolhaTipoOS({});
        registrarDialogoParcelas({});
        BancoTeste::TearDown();
    }
    // Types a line as a user does: the kind, Enter, the code, Enter.
    static void digitarLinha(TF_VenOS2& tela, const char* tipo, const QString& codigo)
    {
        QAbstractItemModel* modelo = tela.DBGrid_Itens->model();
        // Read once, before the first Enter: Enter moves the current cell, while the kind, code
        // and price belong to this same row.
        const int linha = tela.DBGrid_Itens->currentIndex().row();
        modelo->setData(modelo->index(linha, ModeloItensOS::TipoItem), QString::fromLatin1(tipo));
        tela.DBGrid_Itens->setCurrentIndex(modelo->index(linha, ModeloItensOS::TipoItem));
        tela.enterNaGradeItens();
        // The current cell is not set here: the Enter before has to have moved it from the kind to
        // the code, which the next Enter then looks up.
        modelo->setData(modelo->index(linha, ModeloItensOS::Codigo), codigo);
        tela.enterNaGradeItens();
        // Enter on the unit price finishes the line and leaves a new empty one current, which is
        // why calls can follow one another: the next call starts from the current row.
        tela.DBGrid_Itens->setCurrentIndex(modelo->index(linha, ModeloItensOS::ValorUnitario));
        tela.enterNaGradeItens();
    }
};

TEST_F(TelaOS, TelaNovaEFaltaDoServicoFixo)
{
    {
        // This screen lives in its own block, so it is gone before the service is renamed and the
        // second screen is built.
        TF_VenOS2 tela;
        EXPECT_EQ(tela.PageControl1->currentIndex(), 0);
        EXPECT_EQ(tela.C_CodCliente->text(), QStringLiteral("1"));
        EXPECT_EQ(tela.C_NomeB->text(), QStringLiteral("CONSUMIDOR"));
        EXPECT_EQ(tela.C_CodigoAndamentoOS->text(), QStringLiteral("1"));
        EXPECT_EQ(tela.C_NomeAndamentoOS->text(), QStringLiteral("EM ABERTO"));
        EXPECT_EQ(tela.C_Data_Ped->text(), plataforma::hoje().toString(QStringLiteral("dd/MM/yyyy")));
        EXPECT_EQ(tela.PainelTotal->text(), QStringLiteral("0,00"));
        EXPECT_EQ(tela.DBGrid_Itens->model()->rowCount(), 1);
        EXPECT_EQ(tela.DBGrid_Itens->currentIndex().column(), int(ModeloItensOS::TipoItem));
        EXPECT_TRUE(tela.DBGrid_Itens->isEnabled());

        // "&Novo F4" on an empty grid and closing an empty new order ask nothing.
        tela.acoesDoCiclo.first()->click();
        // No answer was queued for the click or for the reject that follows: with nothing typed
        // there is nothing to confirm.
        EXPECT_TRUE(mensagens().registros().isEmpty());
        tela.reject();
        EXPECT_EQ(tela.result(), int(QDialog::Rejected));
    }
    // The fixed service is checked while the screen is built, so both the rename and the queued
    // answer have to come before the constructor.
    executarSql({ "UPDATE SERVICOS SET DESCRICAO = 'MAO DE OBRA' WHERE CODIGO = 1" });
    mensagens().responder(RespOK);
    TF_VenOS2 tela;
    EXPECT_EQ(mensagens().registros().last().texto,
        QStringLiteral("Para abrir tela de OS, o servico [1] tem que ter o nome = [SERVIÇO]"));
    // The screen still opens after the refusal, but with the grid, the way on to the client and
    // the buttons of the cycle disabled, so no order can be started.
    EXPECT_FALSE(tela.DBGrid_Itens->isEnabled());
    EXPECT_FALSE(tela.BtnProsseguirParaCli->isEnabled());
    for (QPushButton* b : tela.acoesDoCiclo)
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
}

TEST_F(TelaOS, PopupDaGradeEProfissional)
{
    TF_VenOS2 tela;
    // Leaves two rows: the product at row 0 and the new empty line at row 1.
    digitarLinha(tela, "P", QStringLiteral("000000002.75"));
    tela.DBGrid_Itens->setCurrentIndex(tela.DBGrid_Itens->model()->index(0, ModeloItensOS::Codigo));
    tela.tracoNoItem();
    // The dashes replace the description alone; the value stays, as the deletion below still
    // reports R$ 2,50 for this line.
    EXPECT_EQ(tela.documento().itens.first().descricao, QString(90, QLatin1Char('-')));
    EXPECT_EQ(tela.documento().itens.first().tipoItem, QStringLiteral("P")) << "a dash line keeps its kind";
    tela.inserirLinhaEmBranco();
    // The dash line, the empty line after it and the one just inserted. The insertion goes in at
    // the current row 0, so the dash line is now at row 1.
    EXPECT_EQ(tela.documento().itens.size(), 3);
    EXPECT_TRUE(tela.documento().itens.first().codigo.isEmpty());
    tela.DBGrid_Itens->setCurrentIndex(tela.DBGrid_Itens->model()->index(1, ModeloItensOS::Codigo));
    // Yes to the question, then OK to the note that the item was cancelled.
    mensagens().responder({ RespSim, RespOK });
    tela.excluirItem();
    EXPECT_EQ(
        mensagens().registros().last().texto, QStringLiteral("O ítem no valor de R$ 2,50 foi cancelado com sucesso."));
    EXPECT_EQ(tela.documento().itens.size(), 2);

    mensagens().responder(RespOK);
    tela.C_CodTecnico->setText(QStringLiteral("77"));
    // setText does not emit editingFinished, so the test emits it to stand for leaving the field;
    // without it the code would not be looked up.
    emit tela.C_CodTecnico->editingFinished();
    EXPECT_EQ(mensagens().registros().last().texto, QStringLiteral("Profissional não encontrado."));
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
}

TEST_F(TelaOS, OrdemDigitadaEConcluidaPelaTela)
{
    TF_VenOS2 tela;
    // The professional comes first because the order has a service line: without one the screen
    // refuses to go on, as ProfissionalQueFaltaVemPeloF6 shows.
    tela.C_CodTecnico->setText(QStringLiteral("1"));
    emit tela.C_CodTecnico->editingFinished();
    digitarLinha(tela, "P", QStringLiteral("000000002.75"));
    digitarLinha(tela, "P", QStringLiteral("000000003.52"));
    digitarLinha(tela, "S", QStringLiteral("3"));
    EXPECT_EQ(tela.documento().itens.size(), 4) << "three lines and the new empty one";
    // 2,50 for the first product, 21,90 for the second and 50,00 for the service: 74,40.
    EXPECT_EQ(tela.PainelTotal->text(), QStringLiteral("74,40"));

    tela.BtnProsseguirParaCliClick();
    ASSERT_EQ(tela.PageControl1->currentIndex(), 1);
    EXPECT_EQ(tela.documento().itens.size(), 3) << "the empty last line is gone";
    tela.C_CodCliente->setText(QStringLiteral("2"));
    emit tela.C_CodCliente->editingFinished();
    EXPECT_EQ(tela.C_NomeB->text(), QStringLiteral("MARIA DAS DORES"));
    EXPECT_EQ(tela.C_CidadeB->text(), QStringLiteral("GOIÂNIA"));

    tela.ProsseguirParaFechamentoClick();
    ASSERT_EQ(tela.PageControl1->currentIndex(), 2);
    ASSERT_EQ(tela.DBGrid_Planos->model()->rowCount(), 1) << "the proposed first row";
    EXPECT_EQ(tela.C_TotalLiq->text(), QStringLiteral("74,40"));
    // Stands in for the instalment dialog and has to be registered before the click. Its answer
    // turns the single proposed row into two.
    registrarDialogoParcelas([](bool, const PreenchimentoParcelas&) { return QStringLiteral("CN|2|000001+30^*-0"); });
    mensagens().responder(RespSim);
    tela.B_Gerar_parcelaClick();
    ASSERT_EQ(tela.DBGrid_Planos->model()->rowCount(), 2);

    mensagens().responder(RespOK);
    tela.ConcluirClick();
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
    // The key is read from the database because the screen has already moved on to a blank order.
    const QString chave = telaValor(QStringLiteral("select max(CHAVE_TABELA) from VEN_BASIC where TIPO_DOC = 'OS'"));
    ASSERT_FALSE(chave.isEmpty());
    const QVariantList k { chave.toInt() };
    // Client and net total are joined into one string, so a single comparison checks both on the
    // same row.
    EXPECT_EQ(
        telaValor(QStringLiteral(
                      "select CODIGO_CLIENTE || ';' || cast(VR_TOTAL_LIQUIDO as numeric(15, 2)) from VEN_BASIC where "
                      "CHAVE_TABELA = ?"),
            k),
        QStringLiteral("2;74.40"));
    // The lines are split by kind when saved: the two products go to VEN_ITENS and the service to
    // VEN_SERV.
    EXPECT_EQ(
        telaValor(QStringLiteral("select count(*) from VEN_ITENS where CHAVE_TABELA = ?"), k), QStringLiteral("2"));
    EXPECT_EQ(
        telaValor(QStringLiteral("select count(*) from VEN_SERV where CHAVE_TABELA = ?"), k), QStringLiteral("1"));
    // 74,40 in two instalments gives 37,20 each. The inner query orders them by due date before
    // list() joins them.
    EXPECT_EQ(
        telaValor(
            QStringLiteral(
                "select list(cast(VALOR as numeric(15, 2)), '/') from (select VALOR from VEN_PLANO where CHAVE_TABELA "
                "= ? order by VENCIMENTO)"),
            k),
        QStringLiteral("37.20/37.20"));
    EXPECT_EQ(tela.PageControl1->currentIndex(), 0) << "a blank screen follows";
    EXPECT_EQ(tela.C_NomeB->text(), QStringLiteral("CONSUMIDOR"));
    EXPECT_EQ(tela.documento().chave, 0);

    // The toolbar's actions on the stored order, picked through the screen's look-up hook.
    QStringList letras;
    // Answers with the stored order instead of opening the look-up and notes the letter it was
    // asked with. It captures locals by reference, so they have to outlive the actions below.
    tela.definirBuscaOS([&](const QString& letra) {
        letras << letra;
        return chave.toInt();
    });
    tela.acaoDoCiclo(QStringLiteral("BtnAlterar"));
    EXPECT_EQ(tela.documento().chave, chave.toInt());
    EXPECT_EQ(
        tela.C_NomeB->text(), telaValor(QStringLiteral("select CLIENTE from VEN_ORCA where CHAVE_TABELA = ?"), k));
    // The two products and the service: a reloaded order shows no extra empty line at this point.
    EXPECT_EQ(tela.DBGrid_Itens->model()->rowCount(), 3);
    // Loading the order for change marks its row as being edited in the database.
    EXPECT_EQ(
        telaValor(QStringLiteral("select EM_EDICAO from VEN_BASIC where CHAVE_TABELA = ?"), k), QStringLiteral("S"));
    // Three messages are answered in the order they appear; the date asked for on the way comes
    // from the separate queue of typed entries.
    mensagens().responder({ RespOK, RespSim, RespOK });
    entradas().digitar(plataforma::hoje().toString(QStringLiteral("dd/MM/yyyy")));
    tela.acaoDoCiclo(QStringLiteral("BtnFecharOS"));
    // One letter for each action: the change and the closing both look for an order with "A".
    EXPECT_EQ(letras, (QStringList { QStringLiteral("A"), QStringLiteral("A") }));
    EXPECT_EQ(mensagens().registros().last().texto, QStringLiteral("O.S. Fechada com sucesso"));
    EXPECT_EQ(telaValor(QStringLiteral("select STATUS from VEN_BASIC where CHAVE_TABELA = ?"), k), QStringLiteral("F"));
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
}

// The client tab: the search text matched whole, the CPF/CNPJ leading to its client (the consumer when none
// has it, an invalid one told and kept in the field), the same client again keeping what was typed over,
// the city look-up telling a changed name, and the client register behind its right.
TEST_F(TelaOS, ClientePelaConsultaPeloCpfEPelaCidade)
{
    // The CPF is stored with its punctuation while the test types bare digits, so the match has to
    // work across both forms.
    executarSql(
        { "UPDATE CLIENTES SET PESQUISA1 = 'DONA MARIA', CGC_CPF = '529.982.247-25' WHERE CODIGO_CLIENTE = 2" });
    TF_VenOS2 tela;
    // The checks on focusWidget() and the keys sent below need a window that is really shown and
    // active.
    ASSERT_TRUE(mostrarAtiva(tela));
    tela.PageControl1->setCurrentIndex(1);
    // Types a value and leaves the field, since setText alone emits no editingFinished.
    const auto sair = [](QLineEdit* campo, const QString& texto) {
        campo->setText(texto);
        emit campo->editingFinished();
    };
    tela.C_Pesquisa1b->setFocus();
    // As an SQL pattern this would match "DONA MARIA" and bring client 2; the consumer staying in
    // place shows the percent sign is taken literally.
    tela.C_Pesquisa1b->setText(QStringLiteral("DONA%"));
    EntradasRoteirizadas::enviarTecla(tela.C_Pesquisa1b, Qt::Key_Return);
    EXPECT_EQ(tela.C_CodCliente->text(), QStringLiteral("1")) << "the search text is no pattern";
    tela.C_Pesquisa1b->setFocus();
    tela.C_Pesquisa1b->setText(QStringLiteral("DONA MARIA"));
    EntradasRoteirizadas::enviarTecla(tela.C_Pesquisa1b, Qt::Key_Return);
    EXPECT_EQ(tela.C_CodCliente->text(), QStringLiteral("2"));
    EXPECT_EQ(tela.C_NomeB->text(), QStringLiteral("MARIA DAS DORES"));
    ASSERT_EQ(tela.focusWidget(), tela.C_CPF_CGC) << "Enter moves on";

    // The name is changed by hand first, so a reload of client 2 through its own CPF would show by
    // restoring the registered name.
    tela.C_NomeB->setText(QStringLiteral("MARIA D. DORES"));
    sair(tela.C_CPF_CGC, QStringLiteral("52998224725"));
    EXPECT_EQ(tela.C_CPF_CGC->text(), QStringLiteral("529.982.247-25"));
    EXPECT_EQ(tela.C_NomeB->text(), QStringLiteral("MARIA D. DORES")) << "the client shown on entering stays as typed";

    // A well-formed CPF that no client has: the screen falls back to client 1 but keeps the
    // number, now with its punctuation.
    sair(tela.C_CPF_CGC, QStringLiteral("11144477735"));
    EXPECT_EQ(tela.C_CodCliente->text(), QStringLiteral("1"));
    EXPECT_EQ(tela.C_NomeB->text(), QStringLiteral("CONSUMIDOR"));
    EXPECT_EQ(tela.C_CPF_CGC->text(), QStringLiteral("111.444.777-35"));

    // Focus is moved away first, so finding it on the CPF field afterwards shows that the screen
    // put it back.
    tela.C_CodCliente->setFocus();
    mensagens().responder(RespOK);
    // The first nine digits call for the check digits 09, so 00 is refused.
    sair(tela.C_CPF_CGC, QStringLiteral("12345678900"));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("O CPF foi digitado de forma incorreta.")));
    EXPECT_EQ(tela.focusWidget(), tela.C_CPF_CGC);
    EXPECT_EQ(tela.C_CodCliente->text(), QStringLiteral("1"));
    // Emptied so that moving on to the city does not leave the invalid number behind to be told
    // again.
    tela.C_CPF_CGC->clear();

    const QVariantMap goiania { { QStringLiteral("CdsCidadesCODIGO_MUNICIPIO_NFE"), QStringLiteral("5208707") },
        { QStringLiteral("CdsCidadesNOME_MUNICIPIO"), QStringLiteral("GOIÂNIA") } };
    tela.C_CidadeB->setFocus();
    // Typed without the accent, so the name that comes back differs and the change is told; the
    // same pick made later with the name already right needs no answer.
    tela.C_CidadeB->setText(QStringLiteral("GOIANIA"));
    consultas().escolher(goiania);
    mensagens().responder(RespOK);
    EntradasRoteirizadas::enviarTecla(tela.C_CidadeB, Qt::Key_F7);
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("NOME CIDADE / CÓD MUNICÍPIO"));
    EXPECT_EQ(tela.C_CidadeB->text(), QStringLiteral("GOIÂNIA"));
    EXPECT_EQ(tela.C_CodigoCidadeB->text(), QStringLiteral("5208707"));
    EXPECT_EQ(tela.focusWidget(), tela.C_CodigoCidadeB);
    consultas().escolher(goiania);
    tela.BtnCodigoCidadeB->click(); // the same name: nothing to tell

    int cadastros = 0;
    // The hook is static and captures a local by reference, so it is emptied before the test
    // returns.
    TF_VenOS2::definirCadastroCliente([&cadastros] { ++cadastros; });
    tela.Panel4->click();
    TF_VenOS2::definirCadastroCliente({});
    EXPECT_EQ(cadastros, 1);
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
}

// The closing tab: "Valor Recebido" follows the net total and "Troco" the received value; a negative received
// value is told. The ellipsis of a payment code takes the plan chosen and leaves its due date alone.
TEST_F(TelaOS, RecebidoTrocoEReticenciasDoPlano)
{
    TF_VenOS2 tela;
    ASSERT_TRUE(mostrarAtiva(tela));
    tela.C_CodTecnico->setText(QStringLiteral("1"));
    emit tela.C_CodTecnico->editingFinished();
    // One service of 50,00 and nothing else, which makes the received value and the change easy to
    // follow.
    digitarLinha(tela, "S", QStringLiteral("3"));
    tela.BtnProsseguirParaCliClick();
    tela.C_CodCliente->setText(QStringLiteral("2"));
    emit tela.C_CodCliente->editingFinished();
    tela.ProsseguirParaFechamentoClick();
    ASSERT_EQ(tela.PageControl1->currentIndex(), 2);
    EXPECT_EQ(tela.C_VrRecebido->text(), QStringLiteral("50,00"));
    EXPECT_EQ(tela.C_Troco->text(), QStringLiteral("0,00"));

    tela.C_VrRecebido->setText(QStringLiteral("100,00"));
    // setText does not emit textEdited, the signal of a user's typing, so it is emitted here:
    // 100,00 received less 50,00 due leaves 50,00 of change.
    emit tela.C_VrRecebido->textEdited(tela.C_VrRecebido->text());
    EXPECT_EQ(tela.C_Troco->text(), QStringLiteral("50,00"));
    // The net total becomes 50,00 - 10,00 = 40,00. It overwrites the 100,00 typed before, and the
    // change returns to zero.
    tela.C_DescVr->setText(QStringLiteral("10,00"));
    emit tela.C_DescVr->editingFinished();
    EXPECT_EQ(tela.C_VrRecebido->text(), QStringLiteral("40,00")) << "a new net total is copied";
    EXPECT_EQ(tela.C_Troco->text(), QStringLiteral("0,00"));
    mensagens().responder(RespOK);
    tela.C_VrRecebido->setText(QStringLiteral("-1,00"));
    emit tela.C_VrRecebido->editingFinished();
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Valor recebido")));
    EXPECT_EQ(tela.focusWidget(), tela.C_VrRecebido);
    // Puts back a valid value before the focus leaves for the grid, so the negative one is not
    // told a second time.
    tela.C_VrRecebido->setText(QStringLiteral("40,00"));

    // A code typed in the cell and Enter: the plan of that code, due today.
    QAbstractItemModel* planos = tela.DBGrid_Planos->model();
    const QModelIndex codigo = planos->index(0, ModeloPlanosOS::Codigo);
    tela.DBGrid_Planos->setFocus();
    tela.DBGrid_Planos->setCurrentIndex(codigo);
    tela.DBGrid_Planos->edit(codigo);
    // edit() opens the cell's editor and gives it the focus, so the editor is reached through
    // focusWidget(); the ASSERT stops the test if none was opened.
    auto* celula = qobject_cast<QLineEdit*>(tela.focusWidget());
    ASSERT_NE(celula, nullptr);
    celula->setText(QStringLiteral("3"));
    EntradasRoteirizadas::enviarTecla(celula, Qt::Key_Return);
    EXPECT_EQ(tela.documento().planos.first().nomePlano, QStringLiteral("CARTÃO DE DÉBITO"));
    EXPECT_EQ(tela.DBGrid_Planos->currentIndex().column(), int(ModeloPlanosOS::Vencimento));

    // A typed code makes the plan due today, so a date ten days ahead shows whether the look-up
    // leaves the due date alone.
    const QDate vencimento = plataforma::hoje().addDays(10);
    planos->setData(planos->index(0, ModeloPlanosOS::Vencimento), vencimento.toString(QStringLiteral("dd/MM/yyyy")));
    tela.DBGrid_Planos->setCurrentIndex(codigo);
    tela.DBGrid_Planos->edit(codigo);
    auto* editor = qobject_cast<QLineEdit*>(tela.focusWidget());
    ASSERT_NE(editor, nullptr);
    // The button is a child of the cell's editor, so it exists only while the cell is being
    // edited.
    auto* reticencias = editor->findChild<QToolButton*>(QStringLiteral("BtnReticencias"));
    ASSERT_NE(reticencias, nullptr);
    editor->setText(QStringLiteral("9")); // typed, then dropped by the look-up
    consultas().escolher({ { QStringLiteral("TabPlanos_PgConsCODIGO_PLANO"), 4 } });
    reticencias->click();
    ASSERT_EQ(tela.documento().planos.size(), 1);
    EXPECT_EQ(tela.documento().planos.first().codigoPlano, 4);
    EXPECT_EQ(tela.documento().planos.first().nomePlano, QStringLiteral("CARTÃO DE CRÉDITO"));
    EXPECT_EQ(tela.documento().planos.first().vencimento, vencimento);
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
}

// "Insc. Est./RG": a company's state registration, a person's RG; a person with no RG shows the registration the
// register keeps ("ISENTO" included), never an empty field.
TEST_F(TelaOS, InscricaoOuRGDoClienteChamado)
{
    // One row for each outcome. Code 13 has an RG too, which a company must not show; code 14 has
    // neither value stored, and the field is then blank.
    const struct {
        int codigo;
        const char* pessoa;
        const char* inscricao;
        const char* rg;
        const char* mostrado;
    } casos[] = {
        { 11, "F", "ISENTO", nullptr, "ISENTO" },
        { 12, "F", "ISENTO", "1234567", "1234567" },
        { 13, "J", "ISENTO", "1234567", "ISENTO" },
        { 14, "F", nullptr, nullptr, "" },
    };
    for (const auto& caso : casos) {
        // NULL has to go in without quotes, or the column would hold the word as text.
        const auto textoOuNulo
            = [](const char* v) { return v ? QStringLiteral("'%1'").arg(QLatin1String(v)) : QStringLiteral("NULL"); };
        // The first arg() fills %1 with the code; the call with three strings then fills %2 to %4
        // in one pass, so nothing inserted is taken for a placeholder.
        const QByteArray sql
            = QStringLiteral("INSERT INTO CLIENTES (CODIGO_CLIENTE, FILIAL, CODIGO_GRUPO, PESSOA, NOME, "
                             "CIDADE, DATA_CADASTRO, DESATIVADO, INSC_EST_RG, RG) VALUES (%1, 1, 1, "
                             "'%2', 'CLIENTE', 'GOIANIA', CURRENT_DATE, 'N', %3, %4)")
                  .arg(caso.codigo)
                  .arg(QLatin1String(caso.pessoa), textoOuNulo(caso.inscricao), textoOuNulo(caso.rg))
                  .toUtf8();
        executarSql({ sql.constData() });
    }
    TF_VenOS2 tela;
    digitarLinha(tela, "P", QStringLiteral("000000002.75"));
    tela.BtnProsseguirParaCliClick();
    ASSERT_EQ(tela.PageControl1->currentIndex(), 1);
    // The same screen takes the clients one after another, so a value left over from the one
    // before would show: code 14 has to clear the "ISENTO" of code 13.
    for (const auto& caso : casos) {
        tela.C_CodCliente->setText(QString::number(caso.codigo));
        emit tela.C_CodCliente->editingFinished();
        EXPECT_EQ(tela.C_InscEst->text(), QString::fromLatin1(caso.mostrado)) << caso.codigo;
    }
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
}

// "Gravar" writes the technician into the current service line and says so; a zero code, or the switch off,
// writes nothing.
TEST_F(TelaOS, GravarProfissionalNoItem)
{
    // Stored before the screen is built; the other setting is likewise tried on a second screen
    // built after the change.
    ASSERT_TRUE(ConfigGrava(QStringLiteral("OS-SelecionarVendedorTecnico"), QStringLiteral("S"), QStringLiteral("N")));
    TF_VenOS2 tela;
    QAbstractItemModel* itens = tela.DBGrid_Itens->model();
    itens->setData(itens->index(0, ModeloItensOS::TipoItem), QStringLiteral("S"));
    itens->setData(itens->index(0, ModeloItensOS::Codigo), QStringLiteral("3"));
    tela.DBGrid_Itens->setCurrentIndex(itens->index(0, ModeloItensOS::Codigo));
    tela.enterNaGradeItens();
    ASSERT_EQ(tela.documento().itens.first().codigo, QStringLiteral("3"));
    // "Gravar" works on the current line, and Enter has moved the current cell on, so it is
    // brought back to row 0.
    tela.DBGrid_Itens->setCurrentIndex(itens->index(0, ModeloItensOS::TipoItem));

    // The refusal comes first, while the line still has technician 0; after the success the same
    // check could not tell a refusal from a written zero. "00001" is read as number 1.
    const struct {
        const char* codigo;
        const char* mensagem;
        int tecnico;
    } casos[] = {
        { "0", "Para gravar um profissional em um item de serviço, informe o código do profissional corretamente", 0 },
        { "00001", "Operação realizada com sucesso!", 1 },
    };
    for (const auto& caso : casos) {
        tela.C_CodTecnico->setText(QString::fromLatin1(caso.codigo));
        mensagens().responder(RespOK);
        tela.BtnGravar->click();
        EXPECT_EQ(mensagens().registros().last().texto, QString::fromUtf8(caso.mensagem)) << caso.codigo;
        EXPECT_EQ(tela.documento().itens.first().tecnico, caso.tecnico) << caso.codigo;
    }
    ASSERT_TRUE(ConfigGrava(QStringLiteral("OS-SelecionarVendedorTecnico"), QStringLiteral("N"), QStringLiteral("N")));
    TF_VenOS2 semTecnicoPorItem;
    semTecnicoPorItem.C_CodTecnico->setText(QStringLiteral("1"));
    // No answer is queued for this click, so a message shown with the switch off would turn up
    // among the unexpected ones below.
    semTecnicoPorItem.BtnGravar->click();
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
}

// The pick of a stored order for an action: any close but Cancel hands over type, number and key.
TEST_F(TelaOS, BuscaDeOrdemGuardada)
{
    TF_VenOS2 tela;
    const QVariantMap linha { { QStringLiteral("TabVen_BasicConsTIPO_DOC"), QStringLiteral("OSO") },
        { QStringLiteral("TabVen_BasicConsNR_PED_ORC_OS"), QStringLiteral("OSO01-7") },
        { QStringLiteral("TabVen_BasicConsCHAVE_TABELA"), 41 } };
    // Two different results that are not Cancel, to show that the pick does not depend on OK
    // alone.
    for (const int resultado : { ResultadoOK, 6 }) {
        TIDDocVenda documento;
        // A branch is filled in beforehand, so the check that it comes back empty means something.
        documento.FILIAL = QStringLiteral("9");
        consultas().escolher(linha, resultado);
        ASSERT_TRUE(tela.BuscaClienteOS(documento)) << resultado;
        // The type and the number are joined without a separator: "OSO" and "OSO01-7".
        EXPECT_EQ(Texto_IDDocVenda(documento), QStringLiteral("OSOOSO01-7"));
        EXPECT_EQ(documento.CHAVE_TABELA, QStringLiteral("41"));
        EXPECT_TRUE(documento.FILIAL.isEmpty()) << "the record is emptied first";
    }
    TIDDocVenda cancelado;
    cancelado.NR_PED_ORC_OS = QStringLiteral("OS01-1");
    consultas().cancelar();
    EXPECT_FALSE(tela.BuscaClienteOS(cancelado));
    // The record is emptied on Cancel as well, so a caller cannot go on with the order it held
    // before.
    EXPECT_TRUE(cancelado.NR_PED_ORC_OS.isEmpty());
    // Two accepted picks and the cancelled one: a cancelled look-up is recorded too.
    ASSERT_EQ(consultas().registros().size(), 3);
    EXPECT_EQ(consultas().registros().first().pedido.formulario, QStringLiteral("TF_Cons_VenOS"));
}

// The professional a service needs: after the refusal F6 opens the professional look-up on the spot the message
// points at, whether one professional serves the order or each service line has its own.
TEST_F(TelaOS, ProfissionalQueFaltaVemPeloF6)
{
    // Sends the key to whatever has the focus, as a keyboard does, so F6 lands where the refusal
    // left the user; the screen itself is the fallback when nothing has it.
    const auto tecla = [](TF_VenOS2& tela, int codigo) {
        QWidget* alvo = QApplication::focusWidget();
        EntradasRoteirizadas::enviarTecla(alvo ? alvo : &tela, codigo);
    };
    for (const char* porItem : { "N", "S" }) {
        SCOPED_TRACE(porItem);
        ASSERT_TRUE(ConfigGrava(
            QStringLiteral("OS-SelecionarVendedorTecnico"), QString::fromLatin1(porItem), QStringLiteral("N")));
        TF_VenOS2 tela;
        ASSERT_TRUE(mostrarAtiva(tela));
        digitarLinha(tela, "P", QStringLiteral("000000002.75"));
        digitarLinha(tela, "S", QStringLiteral("3"));
        mensagens().responder(RespOK);
        tecla(tela, Qt::Key_F12);
        ASSERT_FALSE(mensagens().registros().isEmpty());
        EXPECT_EQ(
            mensagens().registros().last().texto, QStringLiteral("Profissional deve ser informado.|Pressione \"F6\""));
        EXPECT_EQ(tela.PageControl1->currentIndex(), 0);
        EXPECT_EQ(QApplication::focusWidget(), tela.C_CodTecnico) << "the field the message asks for";

        // Look-ups of the first turn of the loop are still recorded in the second, so the test
        // counts from here instead of expecting a fixed number.
        const qsizetype consultasAntes = consultas().registros().size();
        consultas().escolher({ { QStringLiteral("TabTecnicoCODIGO"), 1 } });
        tecla(tela, Qt::Key_F6);
        ASSERT_EQ(consultas().registros().size(), consultasAntes + 1) << "F6 opened no look-up";
        EXPECT_EQ(consultas().registros().last().pedido.formulario, QStringLiteral("TF_Cons_Tecnico"));
        EXPECT_EQ(tela.C_CodTecnico->text(), QStringLiteral("00001"));
        if (QLatin1String(porItem) == QLatin1String("S")) {
            EXPECT_EQ(tela.documento().itens.at(1).tecnico, 1) << "the service line took the professional";
        }
        EXPECT_EQ(mensagens().inesperadas(), QStringList());
        // Clears the messages so that the next setting starts with none.
        mensagens().limpar();
    }
}

// "&Quitar O.S." proposes today's date: cancelling the date gives up and leaves the order closed; the proposal taken
// as it stands settles it.
TEST_F(TelaOS, QuitacaoPropoeADataDeHoje)
{
    // Builds the order in code, without the screen: the test is about settling, which needs an
    // order already saved and closed.
    DocumentoOS d = NovoDocumentoOS(plataforma::hoje(), QTime(10, 0));
    d.vendedor = 1;
    d.itens = { ItemOS {
        1, QStringLiteral("S"), QStringLiteral("3"), QStringLiteral("TROCA DE TELA"), Decimal(1), Decimal(50), 1 } };
    // A single plan of 50 due on the order's date, matching the one service of 1 x 50.
    d.planos = { PlanoOS { 1, {}, d.data, Decimal(50), false } };
    mensagens().responder({ RespOK, RespOK });
    ASSERT_TRUE(GravarOS(d));
    ASSERT_TRUE(Fecha_OS(Identidade_OS(kTipoOS, {}, d.chave)));
    mensagens().limpar();

    TF_VenOS2 tela;
    tela.definirBuscaOS([&](const QString&) { return d.chave; });
    // Queries again at each call, so it gives the status before and after settling.
    const auto status
        = [&] { return telaValor(QStringLiteral("select STATUS from VEN_BASIC where CHAVE_TABELA = ?"), { d.chave }); };
    mensagens().responder({ RespSim });
    // Yes to the settling, then Cancel at the date: the status has to stay "F".
    entradas().cancelar();
    tela.acaoDoCiclo(QStringLiteral("BtnQuitarOS"));
    EXPECT_EQ(status(), QStringLiteral("F"));

    mensagens().responder({ RespSim, RespOK });
    // Typing nothing accepts what the entry proposes; the check on its initial value below shows
    // that this was today's date.
    entradas().digitar({});
    tela.acaoDoCiclo(QStringLiteral("BtnQuitarOS"));
    ASSERT_FALSE(entradas().registros().isEmpty());
    EXPECT_EQ(entradas().registros().last().pedido.inicial, plataforma::hoje().toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(mensagens().registros().last().texto, QStringLiteral("Ordem de Serviço quitada com sucesso!"));
    EXPECT_EQ(status(), QStringLiteral("Q"));
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
}

// Runs the same fixture against a server the test can start and kill.
class TelaOSServidor : public EstacoesServidor<TelaOS> { };

// The server stops answering while the order is saved: the box says the connection was lost and nothing was
// written, the screen keeps what was typed, and once the server is back the same save goes through.
TEST_F(TelaOSServidor, ConexaoPerdidaAoGravarDizOQueHouve)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    ASSERT_NO_FATAL_FAILURE(iniciarServidor());
    // SetUp filled the database in use before the server was started; the test is now connected to
    // another, so the rows and settings are written again.
    ASSERT_NO_FATAL_FAILURE(prepararDados());
    TF_VenOS2 tela;
    tela.C_CodTecnico->setText(QStringLiteral("1"));
    emit tela.C_CodTecnico->editingFinished();
    digitarLinha(tela, "P", QStringLiteral("000000002.75"));
    digitarLinha(tela, "S", QStringLiteral("3"));
    // The two typed lines and the empty one after them, to be compared once the save has failed.
    const int linhas = int(tela.documento().itens.size());

    // Killed after the lines are typed, because typing looks up products and services in the
    // database; the save is then what meets the lost connection.
    servidor.matar();
    mensagens().responder(RespOK);
    tela.acaoDoCiclo(QStringLiteral("BtnGravarOS"));
    // Exactly one box: the lost connection is not followed by a second message about the failed
    // save.
    ASSERT_EQ(mensagens().registros().size(), 1);
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("CONEXÃO COM O BANCO DE DADOS PERDIDA"));
    EXPECT_TRUE(mensagens().registros().last().texto.startsWith(
        QStringLiteral("A conexão com o banco de dados foi perdida e nada foi gravado.")));
    EXPECT_EQ(tela.documento().itens.size(), linhas) << "the screen keeps what was typed";
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
    F_DadosCad()->fechar();
}

} // namespace
} // namespace pellurix
