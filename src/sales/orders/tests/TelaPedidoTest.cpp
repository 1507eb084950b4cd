#include "registry/people_fiscal_finance/Clientes.h"
#include "sales/orders/forms/TF_Ped010_Dados_Entra.h"
#include "sales/orders/forms/TF_RecuperaDoc.h"
#include "sales/orders/forms/TF_VenOrcCliente.h"
#include "shared/config/Configuracao.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/janelas/JanelaAtiva.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace pellurix {
namespace {

// The order screen driven from the keyboard as a salesperson drives it. With PELLURIX_CAPTURAS set to a
// folder, each tab is saved there as a picture to be looked at.
class TelaPedido : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        if (HasFatalFailure())
            return;
        executarSql({
            "INSERT INTO PRODUTOS (CODIGO, NOME, MEDIDA, CODIGO_GRUPO, CODIGO_BARRA, DESATIVADO, FRACIONAR_QTDE, "
            "CST_PARA_DENTRO, CSOSN_PARA_DENTRO, CFOP_PADRAO_PARA_DENTRO) VALUES ('P100', 'PRODUTO CEM', 'UN', 1, "
            "'7891000100103', 'N', 'N', '000', '102', 5.102)",
            "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) VALUES (101, 'P100', 1, 50)",
            "insert into CLIENTES (CODIGO_CLIENTE, FILIAL, CODIGO_GRUPO, PESSOA, NOME, CGC_CPF, ENDERECO, NUMERO, "
            "BAIRRO, CIDADE, ESTADO, CEP, CODIGO_CIDADE, FONE1, LIMITE_CREDITO, DESATIVADO) values (10, 1, 1, 'F', "
            "'ANA SOUZA', '529.982.247-25', 'QUADRA 302 CONJUNTO 4', '12', 'ASA SUL', 'BRASILIA', 'DF', '70338-040', "
            "'5300108', '(61)3333-4444', 1000, 'N')",
            "insert into FUNCIONA (CODIGO, NOME, FILIAL, STATUS_USUARIO, VENDEDOR) values (7, 'VERA VENDEDORA', 1, "
            "'N', "
            "'S')",
        });
        definirSenhas({ { 7, "VERA" } });
        config("Pedido-Exigir_senha_fx_pedido", "S");
        config("PEDIDO-USAR_CAMPOS_EXTRAS_NA_VENDA", "S");
    }

    void config(const char* chave, const char* valor)
    {
        ASSERT_TRUE(ConfigGrava(QString::fromLatin1(chave), QString::fromLatin1(valor), QStringLiteral("N")));
    }
    void tecla(TF_Ped010_Dados_Entra& tela, int codigo, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget* alvo = tela.focusWidget() ? tela.focusWidget() : &tela;
        EntradasRoteirizadas::enviarTecla(alvo, codigo, mods);
        QApplication::processEvents();
    }
    void digita(TF_Ped010_Dados_Entra& tela, const QString& texto)
    {
        EntradasRoteirizadas::enviarTexto(tela.focusWidget(), texto);
        QApplication::processEvents();
    }
    void reativa(TF_Ped010_Dados_Entra& tela)
    {
        tela.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&tela));
    }
    void captura(TF_Ped010_Dados_Entra& tela, const char* nome)
    {
        const QString pasta = qEnvironmentVariable("PELLURIX_CAPTURAS");
        if (pasta.isEmpty())
            return;
        QDir().mkpath(pasta);
        tela.grab().save(pasta + QStringLiteral("/pedido_") + QString::fromLatin1(nome) + QStringLiteral(".png"));
    }
};

TEST_F(TelaPedido, PedidoDigitadoPeloTeclado)
{
    TF_Ped010_Dados_Entra tela;
    tela.resize(1100, 800);
    ASSERT_TRUE(mostrarAtiva(tela));
    QApplication::processEvents();
    ASSERT_EQ(tela.focusWidget(), tela.C_CodigoItem);

    // A click on a tab does nothing: only the screen moves between its steps.
    EXPECT_EQ(tela.abaAtual(), AbaPedido::Itens);

    // Two items: code, Enter, quantity, Enter, Enter on the price the product brought.
    digita(tela, QStringLiteral("p100"));
    tecla(tela, Qt::Key_Return);
    ASSERT_EQ(tela.focusWidget(), tela.C_quantidade_Item);
    tela.C_quantidade_Item->selectAll();
    digita(tela, QStringLiteral("2"));
    tecla(tela, Qt::Key_Return);
    ASSERT_EQ(tela.focusWidget(), tela.C_Valor_Unitario_Item);
    tecla(tela, Qt::Key_Return);
    ASSERT_EQ(tela.focusWidget(), tela.C_CodigoItem);
    digita(tela, QStringLiteral("7891000100103"));
    tecla(tela, Qt::Key_Return);
    if (tela.focusWidget() == tela.C_quantidade_Item)
        tecla(tela, Qt::Key_Return);
    if (tela.focusWidget() == tela.C_Valor_Unitario_Item)
        tecla(tela, Qt::Key_Return);
    ASSERT_EQ(tela.focusWidget(), tela.C_CodigoItem);
    ASSERT_EQ(tela.documento().TabItens.size(), 2);
    EXPECT_EQ(tela.GridItens->rowCount(), 2);
    EXPECT_EQ(tela.GridItens->item(0, 6)->text(), QStringLiteral("100,00"));
    EXPECT_EQ(tela.Painel_Tot_Itens->text(), QStringLiteral("R$ 150,00"));
    captura(tela, "1_itens");

    // F12: order or quote ("1" answers order), then the salesperson's password; the client tab opens on
    // the CPF/CNPJ.
    entradas().escolher(0);
    entradas().digitar(QStringLiteral("VERA"));
    tecla(tela, Qt::Key_F12);
    reativa(tela); // the offscreen platform gives the activation back to no window after a dialog
    ASSERT_EQ(tela.abaAtual(), AbaPedido::Cliente);
    EXPECT_EQ(tela.documento().TipoDoc, TipoDocumento::Pedido);
    EXPECT_EQ(tela.C_CodigoVen->text(), QStringLiteral("007"));
    EXPECT_EQ(tela.C_NomeVendedor->text(), QStringLiteral("VERA VENDEDORA"));
    ASSERT_EQ(tela.focusWidget(), tela.C_CPF_CGC);

    // The client by CPF: Enter leaves the field and loads him.
    digita(tela, QStringLiteral("52998224725"));
    tecla(tela, Qt::Key_Return);

    EXPECT_EQ(tela.C_CodigoClienteB->text(), QStringLiteral("10"));
    EXPECT_EQ(tela.C_NomeB->text(), QStringLiteral("ANA SOUZA"));
    EXPECT_EQ(tela.C_CPF_CGC->text(), QStringLiteral("529.982.247-25"));
    captura(tela, "2_cliente");

    // F12: the extra fields, then the closing.
    tecla(tela, Qt::Key_F12);
    ASSERT_EQ(tela.abaAtual(), AbaPedido::Extras);
    digita(tela, QStringLiteral("entregar na portaria"));
    EXPECT_EQ(tela.C_EditCampoExtra[0]->text(), QStringLiteral("ENTREGAR NA PORTARIA"));
    captura(tela, "3_extras");
    tecla(tela, Qt::Key_F12);
    ASSERT_EQ(tela.abaAtual(), AbaPedido::Fechamento);
    EXPECT_EQ(tela.documento().cliente.camposExtras[0], QStringLiteral("ENTREGAR NA PORTARIA"));
    captura(tela, "4_fechamento");

    // Esc walks back: closing -> client -> items.
    tecla(tela, Qt::Key_Escape);
    EXPECT_EQ(tela.abaAtual(), AbaPedido::Cliente);
    tecla(tela, Qt::Key_Escape);
    EXPECT_EQ(tela.abaAtual(), AbaPedido::Itens);
    EXPECT_EQ(tela.documento().cliente.C_CodigoClienteB, QStringLiteral("10"));

    // Leaving with items asks first; "Não" keeps the order on screen.
    mensagens().responder(RespNao);
    tela.close();
    EXPECT_TRUE(tela.isVisible());
    EXPECT_EQ(tela.documento().TabItens.size(), 2);
    mensagens().responder(RespSim);
    tela.close();
    EXPECT_FALSE(tela.isVisible());
}

// An order left unfinished on another workstation is offered as the screen opens: the list comes up, its
// salesperson types his password, and the order is rebuilt on the screen with its client.
TEST_F(TelaPedido, DocumentoNaoSalvoOferecidoAoAbrir)
{
    config("RECUPERA_DOC_PED-ITENS", "S");
    config("RECUPERA_DOC_PED-CLIENTE", "S");
    executarSql({
        "insert into RECUPERA_DOC (CODIGO, DOCUMENTO, OPERACAO, FILIAL, VENDEDOR, USUARIO_LOGIN, DATA_HORA_LOG, "
        "NOME_MAQUINA) values (5, 'PEDIDO', 'INSERCAO', 1, 7, 1, current_timestamp, 'CAIXA2')",
        "insert into RECUPERA_DOC_DADOS values (101, 5, 'ITEM', 1, 'CODIGO', 'P100')",
        "insert into RECUPERA_DOC_DADOS values (102, 5, 'ITEM', 1, 'NOME', 'PRODUTO CEM')",
        "insert into RECUPERA_DOC_DADOS values (103, 5, 'ITEM', 1, 'UND', 'UN')",
        "insert into RECUPERA_DOC_DADOS values (104, 5, 'ITEM', 1, 'QTDE', '3')",
        "insert into RECUPERA_DOC_DADOS values (105, 5, 'ITEM', 1, 'VR_UNIT', '50')",
        "insert into RECUPERA_DOC_DADOS values (106, 5, 'ITEM', 1, 'VR_TOTAL', '150')",
        "insert into RECUPERA_DOC_DADOS values (107, 5, 'ITEM', 1, 'GR_PRECO_PRODUTO', '1')",
        "insert into RECUPERA_DOC_DADOS values (110, 5, 'CLIENTE', 0, 'CLI_EDIT_CODIGO', '10')",
        "insert into RECUPERA_DOC_DADOS values (111, 5, 'CLIENTE', 0, 'CLI_EDIT_NOME', 'ANA SOUZA')",
        "insert into RECUPERA_DOC_DADOS values (112, 5, 'CLIENTE', 0, 'VALOR_TOT_DOC', '150,00')",
    });
    mensagens().responder(1); // "Prosseguir" to the question before recovering
    entradas().digitar(QStringLiteral("VERA"));
    TF_Ped010_Dados_Entra tela;
    int linhasListadas = -1;
    QTimer vigia;
    vigia.setInterval(20);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        auto* lista = qobject_cast<TF_RecuperaDoc*>(QApplication::activeModalWidget());
        if (!lista)
            return;
        vigia.stop();
        linhasListadas = lista->linhas();
        const QString pasta = qEnvironmentVariable("PELLURIX_CAPTURAS");
        if (!pasta.isEmpty())
            lista->grab().save(pasta + QStringLiteral("/pedido_0_recuperar.png"));
        lista->BtnRecuperarClick();
    });
    vigia.start();
    tela.resize(1100, 800);
    tela.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tela.documento().TabItens.size() == 1; }, 20000));
    EXPECT_EQ(linhasListadas, 1);
    const ItemPedido& item = tela.documento().TabItens[0];
    EXPECT_EQ(item.CODIGO, QStringLiteral("P100"));
    EXPECT_EQ(item.quantidade, Decimal(3));
    EXPECT_EQ(tela.Painel_Tot_Itens->text(), QStringLiteral("R$ 150,00"));
    EXPECT_EQ(tela.C_NomeB->text(), QStringLiteral("ANA SOUZA"));
    EXPECT_EQ(tela.C_CodigoVen->text(), QStringLiteral("007"));
    // The old journal stays listed until discarded: the panel keeps offering it.
    EXPECT_TRUE(tela.pnRecuperar->isVisible());
    mensagens().responder(RespSim);
    tela.close();
}

// Words of the name in the code field: the quick search drops down under it; Down and Enter take the row
// and the line goes on to the quantity with the product's price.
TEST_F(TelaPedido, ConsultaRapidaPeloNome)
{
    executarSql({ "INSERT INTO PRODUTOS (CODIGO, NOME, MEDIDA, CODIGO_GRUPO, DESATIVADO, CST_PARA_DENTRO, "
                  "CSOSN_PARA_DENTRO, CFOP_PADRAO_PARA_DENTRO) VALUES ('P200', 'PRODUTO CENTO E DEZ', 'UN', 1, 'N', "
                  "'000', '102', 5.102)",
        "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) VALUES (102, 'P200', 1, 12.5)" });
    TF_Ped010_Dados_Entra tela;
    tela.resize(1100, 800);
    ASSERT_TRUE(mostrarAtiva(tela));
    QApplication::processEvents();
    digita(tela, QStringLiteral("produto ce"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tela.pnConsulta->isVisible(); }, 5000));
    EXPECT_EQ(tela.pnConsulta->rowCount(), 2);
    captura(tela, "1b_consulta_rapida");
    // The search lists names in the database's order: Down until P200 is highlighted.
    if (tela.pnConsulta->item(0, 1)->text() != QLatin1String("P200"))
        tecla(tela, Qt::Key_Down);
    EXPECT_EQ(tela.pnConsulta->item(tela.pnConsulta->currentRow(), 1)->text(), QStringLiteral("P200"));
    // Browsing pre-fills quantity and price, and the panel names the product; the typed text stays.
    EXPECT_EQ(tela.C_quantidade_Item->text(), QStringLiteral("1"));
    EXPECT_EQ(tela.C_Valor_Unitario_Item->text(), QStringLiteral("12,50"));
    EXPECT_TRUE(tela.PanelInformaItem2->text().contains(QStringLiteral("PRODUTO CENTO E DEZ")));
    EXPECT_EQ(tela.C_CodigoItem->text(), QStringLiteral("PRODUTO CE"));
    tecla(tela, Qt::Key_Return);
    EXPECT_FALSE(tela.pnConsulta->isVisible());
    EXPECT_EQ(tela.C_CodigoItem->text(), QStringLiteral("P200"));
    EXPECT_EQ(tela.focusWidget(), tela.C_quantidade_Item);
    tecla(tela, Qt::Key_Return);
    tecla(tela, Qt::Key_Return);
    ASSERT_EQ(tela.documento().TabItens.size(), 1);
    EXPECT_EQ(tela.documento().TabItens[0].CODIGO, QStringLiteral("P200"));
    EXPECT_EQ(tela.documento().TabItens[0].BUSCA, QStringLiteral("PRODUTO CE"));
    mensagens().responder(RespSim);
    tela.close();
}

// Ctrl+I: the item tax panel shows the taxes the product brought; a rate changed there goes into the row.
// The arrows never leave a row being altered.
TEST_F(TelaPedido, ImpostosDoItemNoPainel)
{
    config("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_HABILITADA", "S");
    config("Nota_Fiscal_Eletronica_CRT", "3");
    executarSql({ "INSERT INTO PRODUTOS_TRIB (CODIGO_PRODUTO, CODIGO_FILIAL, CODIGO_TRIBUTO, ALIQ_ICMS_INTERNA, "
                  "PERCENT_REDUC_BC_ICMS) VALUES ('P100', 1, '01', 18, 0)" });
    TF_Ped010_Dados_Entra tela;
    tela.resize(1100, 800);
    ASSERT_TRUE(mostrarAtiva(tela));
    QApplication::processEvents();
    EXPECT_FALSE(tela.Grupo_Impostos->isVisible());
    EXPECT_EQ(tela.cb_CRT->currentIndex(), 2);
    EXPECT_TRUE(tela.C_CST_Item->isEnabled());
    EXPECT_FALSE(tela.CB_CSOSN_Item->isEnabled());

    digita(tela, QStringLiteral("p100"));
    tecla(tela, Qt::Key_Return);
    ASSERT_EQ(tela.focusWidget(), tela.C_quantidade_Item);
    tecla(tela, Qt::Key_I, Qt::ControlModifier);
    ASSERT_TRUE(tela.Grupo_Impostos->isVisible());
    EXPECT_EQ(tela.C_CST_Item->text(), QStringLiteral("000"));
    EXPECT_EQ(tela.C_CFOP_Item->text(), QStringLiteral("5,102"));
    EXPECT_EQ(tela.C_Aliquota_ICMS_Item->text(), QStringLiteral("18"));
    EXPECT_EQ(tela.C_Codigo_Barra->text(), QString()); // the product does not send its barcode
    tela.C_Aliquota_ICMS_Item->setText(QStringLiteral("12"));
    tela.C_NCM->setText(QStringLiteral("96081000"));
    captura(tela, "1c_impostos");
    tecla(tela, Qt::Key_Return);
    ASSERT_EQ(tela.focusWidget(), tela.C_Valor_Unitario_Item);
    tecla(tela, Qt::Key_Return);
    ASSERT_EQ(tela.documento().TabItens.size(), 1);
    const TributosItem& t = tela.documento().TabItens[0].tributos;
    EXPECT_EQ(t.ALIQUOTA_ICMS, Decimal(12));
    EXPECT_EQ(t.NCM, QStringLiteral("96081000"));
    EXPECT_EQ(t.SITUACAO_TRIB, QStringLiteral("000"));
    EXPECT_EQ(t.CFOP_ITENS, QStringLiteral("5,102"));

    // A second row, then F7 alters the first: Up and Down stay on it and the instructions blink.
    digita(tela, QStringLiteral("p100"));
    tecla(tela, Qt::Key_Return);
    tecla(tela, Qt::Key_Return);
    tecla(tela, Qt::Key_Return);
    ASSERT_EQ(tela.documento().TabItens.size(), 2);
    tecla(tela, Qt::Key_Up);
    EXPECT_EQ(tela.documento().itemSelecionado, 0);
    tecla(tela, Qt::Key_F7);
    ASSERT_EQ(tela.documento().operacaoItem, OperacaoItem::Alterando);
    tecla(tela, Qt::Key_Down);
    EXPECT_EQ(tela.documento().itemSelecionado, 0);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return tela.LB_Instrucoes_Itens->text().startsWith(QStringLiteral("Grave este item")); }, 3000));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return tela.LB_Instrucoes_Itens->text().startsWith(QStringLiteral("Utilize Ctrl")); }, 5000));
    EXPECT_TRUE(tela.LB_Instrucoes_Itens->isVisible());

    tecla(tela, Qt::Key_I, Qt::ControlModifier);
    EXPECT_FALSE(tela.Grupo_Impostos->isVisible());
    mensagens().responder(RespSim);
    tela.close();
}

// A product with two price tables: the label names the table in use, and a click on it prices the line
// from another one.
TEST_F(TelaPedido, RotuloDoPrecoTrocaATabela)
{
    config("PEDIDO-PERMITE_OUTRAS_TABELAS_DE_PRECOS", "S");
    executarSql({ "INSERT INTO GR_PRECO (CODIGO, NOME) VALUES (2, 'ATACADO')",
        "INSERT INTO PRODUTOS (CODIGO, NOME, MEDIDA, CODIGO_GRUPO, DESATIVADO) VALUES ('TAB2', "
        "'PRODUTO DUAS TABELAS', 'UN', 1, 'N')",
        "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) VALUES (104, 'TAB2', 1, 10)",
        "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) VALUES (105, 'TAB2', 2, 8.25)" });
    TF_Ped010_Dados_Entra tela;
    tela.resize(1100, 800);
    ASSERT_TRUE(mostrarAtiva(tela));
    // The price-table panel answers from the row it is given.
    int linhaEscolhida = 0;
    int paineis = 0;
    QTimer vigia;
    vigia.setInterval(20);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* grade = modal ? modal->findChild<QTableWidget*>(QStringLiteral("DBGridPreco")) : nullptr;
        if (!grade)
            return;
        ++paineis;
        grade->selectRow(linhaEscolhida);
        EntradasRoteirizadas::enviarTecla(grade, Qt::Key_Return, Qt::NoModifier);
    });
    vigia.start();
    digita(tela, QStringLiteral("tab2"));
    tecla(tela, Qt::Key_Return);
    reativa(tela);
    EXPECT_EQ(paineis, 1);
    EXPECT_TRUE(tela.lbPreco->isVisible());
    EXPECT_EQ(tela.C_Valor_Unitario_Item->text(), QStringLiteral("10,00"));
    const QString primeira = tela.lbPreco->text();
    linhaEscolhida = 1;
    tela.lbPreco->click();
    reativa(tela);
    EXPECT_EQ(paineis, 2);
    EXPECT_EQ(tela.C_Valor_Unitario_Item->text(), QStringLiteral("8,25"));
    EXPECT_EQ(tela.lbPreco->text(), QStringLiteral("ATACADO"));
    EXPECT_NE(tela.lbPreco->text(), primeira);
    captura(tela, "1d_tabela_preco");
    vigia.stop();
    mensagens().responder(RespSim);
    tela.close();
}

// Receivables open when their screen is installed and are told unavailable otherwise; the delivery person's
// button opens the delivery people.
TEST_F(TelaPedido, JanelaFuncoesEEntregador)
{
    TF_Ped010_Dados_Entra tela;
    tela.resize(1100, 800);
    ASSERT_TRUE(mostrarAtiva(tela));
    reativa(tela);

    mensagens().responder(RespOK);
    tela.EventoFuncoes_VenOrca(QStringLiteral("Contas_Receber"));
    ASSERT_FALSE(mensagens().registros().isEmpty());
    EXPECT_EQ(mensagens().registros().last().texto,
        QStringLiteral("Esta função ainda não está disponível nesta instalação."));
    // The profit of the (empty) document.
    mensagens().responder(RespOK);
    tela.EventoFuncoes_VenOrca(QStringLiteral("Lucro_Documento"));
    EXPECT_EQ(mensagens().registros().last().texto, QStringLiteral("Lucro igual a zero."));
    registrarFormularioConsulta(QStringLiteral("TF_Cons_CheqPre"), {});
    consultas().escolher({});
    tela.EventoFuncoes_VenOrca(QStringLiteral("Cheque_pre_datado"));
    ASSERT_FALSE(consultas().registros().isEmpty());
    EXPECT_EQ(consultas().registros().last().pedido.formulario, QStringLiteral("TF_Cons_CheqPre"));

    consultas().escolher({ { QStringLiteral("TabEntregadorCODIGO"), 7 } });
    tela.BtnEnt->click();
    EXPECT_EQ(consultas().registros().last().pedido.formulario, QStringLiteral("TF_Cons_Entregador"));
    EXPECT_EQ(tela.C_CodigoEnt->text(), QStringLiteral("007"));
    EXPECT_EQ(tela.C_NomeEntregador->text(), QStringLiteral("VERA VENDEDORA"));
    consultas().cancelar();
    tela.BtnVen->click();
    EXPECT_EQ(consultas().registros().last().pedido.formulario, QStringLiteral("TF_Cons_Vendedor"));
    EXPECT_TRUE(tela.C_CodigoVen->text().trimmed().isEmpty());

    tela.close();
}

// Ctrl+3: a pre-registered client through the client dialog, copied to the client tab on F12.
TEST_F(TelaPedido, ClienteDoDocumentoPeloDialogo)
{
    TF_Ped010_Dados_Entra tela;
    tela.resize(1100, 800);
    ASSERT_TRUE(mostrarAtiva(tela));
    bool visto = false;
    QTimer vigia;
    vigia.setInterval(20);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        auto* dialogo = qobject_cast<TF_VenOrcCliente*>(QApplication::activeModalWidget());
        if (!dialogo)
            return;
        vigia.stop();
        visto = true;
        EXPECT_EQ(dialogo->C_NomeA->text(), QStringLiteral("CONSUMIDOR"));
        dialogo->C_CodigoClienteA->setText(QStringLiteral("10"));
        emit dialogo->C_CodigoClienteA->editingFinished(); // leaving the code loads the client
        EXPECT_EQ(dialogo->C_NomeA->text(), QStringLiteral("ANA SOUZA"));
        const QString pasta = qEnvironmentVariable("PELLURIX_CAPTURAS");
        if (!pasta.isEmpty())
            dialogo->grab().save(pasta + QStringLiteral("/pedido_5_cliente_dialogo.png"));
        dialogo->BtnConfirmaClick();
    });
    vigia.start();
    tecla(tela, Qt::Key_3, Qt::ControlModifier);
    EXPECT_TRUE(visto);
    EXPECT_EQ(tela.documento().cliente.C_CodigoClienteB, QStringLiteral("10"));
    EXPECT_EQ(tela.C_NomeB->text(), QStringLiteral("ANA SOUZA"));
    EXPECT_EQ(tela.documento().sCodigoClienteConfirmado, QStringLiteral("10"));
}

// F11 on the client tab: the client the register saves comes to the order; a register closed without a
// saved client changes nothing.
TEST_F(TelaPedido, ClienteCadastradoPeloF11VemAoPedido)
{
    TF_Ped010_Dados_Entra tela;
    tela.resize(1100, 800);
    ASSERT_TRUE(mostrarAtiva(tela));
    int aberturas = 0;
    QString salvo;
    TF_Ped010_Dados_Entra::definirCadastroCliente([&](const RegistroCliente&) {
        ++aberturas;
        EXPECT_TRUE(Codigo_Cliente_Retorno().isEmpty()) << "no client of an earlier register is taken";
        Codigo_Cliente_Retorno() = salvo;
    });
    Codigo_Cliente_Retorno() = QStringLiteral("10");
    tela.BtnCadClienteClick();
    EXPECT_EQ(tela.documento().cliente.C_CodigoClienteB, QStringLiteral("1"));
    salvo = QStringLiteral("10");
    tela.BtnCadCliente->click();
    EXPECT_EQ(aberturas, 2);
    EXPECT_EQ(tela.documento().cliente.C_CodigoClienteB, QStringLiteral("10"));
    EXPECT_EQ(tela.C_NomeB->text(), QStringLiteral("ANA SOUZA"));
    EXPECT_EQ(tela.C_CPF_CGC->text(), QStringLiteral("529.982.247-25"));
    EXPECT_TRUE(Codigo_Cliente_Retorno().isEmpty()) << "the hand-back is read once";
    TF_Ped010_Dados_Entra::definirCadastroCliente({});
}

} // namespace
} // namespace pellurix
