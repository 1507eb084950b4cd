// Registers and look-ups opened from the screens that call them, on a new installation: each opens and closes
// as a user closes it, and the caller goes on. A register frees itself when it closes; one its caller kept
// on the stack ended the program when it closed.
#include "app/caminhos/tests/CaminhoInstalacaoNova.h"
#include "registry/people_fiscal_finance/forms/TF_Clientes.h"
#include "sales/orders/forms/TF_Ped010_Dados_Entra.h"
#include "config/forms/TF_Lista_Impressora.h"
#include "services/forms/TF_VenOS2.h"
#include "shared/consultas/Consultas.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "shared/forms/TF_CadastroPadrao.h"
#include "shell/menu/forms/ComandosMenu.h"
#include "testsupport/janelas/DigitacaoTeste.h"
#include "testsupport/janelas/JanelaAtiva.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTest>

namespace pellurix {
namespace {

// A register left as a user leaves it: what was being typed cancelled, then closed.
void fecharComoUsuario(QWidget& janela)
{
    if (auto* cadastro = qobject_cast<TF_CadastroPadrao*>(&janela)) {
        if (cadastro->estado() == EstadoCadastro::Editando)
            cadastro->BtnCancelarClick();
        cadastro->close();
    } else if (auto* dialogo = qobject_cast<QDialog*>(&janela)) {
        dialogo->reject();
    } else {
        janela.close();
    }
}

// While it lives, every modal window that opens is noted and closed as a user closes it.
class FechaModais {
public:
    FechaModais()
    {
        m_vigia.setInterval(10);
        QObject::connect(&m_vigia, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                m_vistas << QString::fromLatin1(modal->metaObject()->className());
                fecharComoUsuario(*modal);
            }
        });
        m_vigia.start();
    }
    const QStringList& vistas() const { return m_vistas; }

private:
    QTimer m_vigia;
    QStringList m_vistas;
};

class CadastrosDoChamador : public CaminhoInstalacaoNova { };

// Every registered look-up opened as its callers open it, every register of the menu's "Cadastros" opened from
// the menu, and the client register from the order's client tab (F11) and the service order's "Cad Clientes":
// each closes and the program goes on.
TEST_F(CadastrosDoChamador, CadaConsultaECadastroAbreEFechaPeloChamador)
{
    if (HasFatalFailure())
        return;
    trocarMensagens(std::make_unique<MensagensLivres>());

    const QStringList consultas = Formularios_Consulta_Registrados();
    ASSERT_GE(consultas.size(), 20) << consultas.join(QLatin1Char(' ')).toStdString();
    QStringList semJanela;
    for (const QString& nome : consultas) {
        SCOPED_TRACE(nome.toStdString());
        FechaModais fecha;
        try {
            Abre_Consulta_Registrada(PedidoConsulta { nome, {}, {} });
        } catch (const std::exception&) {
            // A look-up over a peer this test does not start.
        }
        if (fecha.vistas().isEmpty())
            semJanela << nome;
    }
    // A look-up that shows nothing on a new installation says why in a box (its list is empty).
    EXPECT_LT(semJanela.size(), 5) << semJanela.join(QLatin1Char(' ')).toStdString();

    int cadastros = 0;
    for (const ComandoMenu& comando : Tabela_Comandos_Menu()) {
        if (comando.grupo != QLatin1String("&1-Cadastros") || comando.alvo.isEmpty())
            continue;
        SCOPED_TRACE(comando.nome.toStdString());
        const QList<QWidget*> antes = QApplication::topLevelWidgets();
        {
            FechaModais fecha;
            Executa_Comando_Menu(comando);
            QApplication::processEvents();
        }
        for (QWidget* janela : QApplication::topLevelWidgets()) {
            if (antes.contains(janela) || !janela->isVisible())
                continue;
            ++cadastros;
            const QPointer<QWidget> aberta(janela);
            fecharComoUsuario(*janela);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(!aberta || !aberta->isVisible()) << janela->metaObject()->className();
        }
    }
    EXPECT_GE(cadastros, 20);

    // The client register from the order's client tab, opened for a new client.
    {
        TF_Ped010_Dados_Entra pedido;
        ASSERT_TRUE(mostrarAtiva(pedido));
        FechaModais fecha;
        pedido.BtnCadClienteClick();
        EXPECT_EQ(fecha.vistas(), QStringList { QStringLiteral("pellurix::TF_Clientes") });
        EXPECT_TRUE(pedido.isVisible());
        pedido.hide();
    }
    // ... and from the service order's client tab.
    {
        TF_VenOS2 os;
        ASSERT_TRUE(mostrarAtiva(os));
        FechaModais fecha;
        os.CadClientesClick();
        EXPECT_EQ(fecha.vistas(), QStringList { QStringLiteral("pellurix::TF_Clientes") });
        EXPECT_TRUE(os.isVisible());
        os.hide();
    }
}

// A counter sale whose client is not registered yet: on the client tab the clerk types the CPF, the name and the
// address, presses F11, the register opens with them, the clerk adds the district and saves; the order takes the
// new client and is concluded with him.
TEST_F(CadastrosDoChamador, ClienteCadastradoPeloPedidoSegueNoPedido)
{
    if (HasFatalFailure())
        return;
    auto pedido = std::make_unique<TF_Ped010_Dados_Entra>();
    TF_Ped010_Dados_Entra& tela = *pedido;
    ASSERT_TRUE(mostrarAtiva(tela));
    item(tela, QStringLiteral("000000003.52"), QStringLiteral("2"));
    entradas().escolher(0);
    tecla(tela.focusWidget(), Qt::Key_F12);
    tela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tela));
    ASSERT_EQ(tela.abaAtual(), AbaPedido::Cliente);
    // A CPF no client holds: the tab stays on the consumer, with the CPF typed.
    QTest::keyClicks(tela.focusWidget(), QStringLiteral("52998224725"));
    tecla(tela.focusWidget(), Qt::Key_Return);
    ASSERT_EQ(tela.C_CodigoClienteB->text().trimmed(), QStringLiteral("1"));
    digitar(tela.C_NomeB, QStringLiteral("MARIA LIMA"));
    digitar(tela.C_EnderecoB, QStringLiteral("QUADRA 302 CONJUNTO 4"));
    digitar(tela.C_NumeroEndeB, QStringLiteral("12"));
    digitar(tela.C_Fone1, QStringLiteral("61 3333-4444"));

    QString cpfNoCadastro, nomeNoCadastro, enderecoNoCadastro;
    aoAbrir<TF_Clientes>([&](TF_Clientes& cadastro) {
        cpfNoCadastro = cadastro.edit(QStringLiteral("C_CPF_CGC"))->text();
        nomeNoCadastro = cadastro.edit(QStringLiteral("C_Nome"))->text();
        enderecoNoCadastro = cadastro.edit(QStringLiteral("C_Endereco"))->text();
        capturar(cadastro, QStringLiteral("cliente_do_pedido"));
        digitar(cadastro.edit(QStringLiteral("C_Bairro")), QStringLiteral("ASA SUL"));
        digitar(cadastro.edit(QStringLiteral("C_CodigoCidade")), QStringLiteral("5300108"));
        // The delivery address is the main one; the client goes to the order being typed.
        mensagens().responder({ RespSim, RespSim });
        tecla(cadastro.focusWidget() ? cadastro.focusWidget() : &cadastro, Qt::Key_F12);
        if (cadastro.isVisible()) {
            ADD_FAILURE() << "the register stayed open: "
                          << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
            cadastro.BtnCancelarClick();
            cadastro.close();
        }
    });
    tecla(tela.focusWidget(), Qt::Key_F11);
    EXPECT_EQ(cpfNoCadastro, QStringLiteral("529.982.247-25"));
    EXPECT_EQ(nomeNoCadastro, QStringLiteral("MARIA LIMA"));
    EXPECT_EQ(enderecoNoCadastro, QStringLiteral("QUADRA 302 CONJUNTO 4"));
    const QString cliente = linhas(QStringLiteral("select CODIGO_CLIENTE from CLIENTES where NOME = 'MARIA LIMA'"));
    ASSERT_FALSE(cliente.isEmpty()) << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(linhas(QStringLiteral("select CGC_CPF, ENDERECO, NUMERO, BAIRRO, FONE1 from CLIENTES where CODIGO_CLIENTE = %1")
                         .arg(cliente)),
        QStringLiteral("529.982.247-25;QUADRA 302 CONJUNTO 4;12;ASA SUL;61 3333-4444"));

    // The order goes on with him.
    ASSERT_TRUE(tela.isVisible());
    EXPECT_EQ(tela.C_CodigoClienteB->text().trimmed(), cliente);
    tela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tela));
    tecla(tela.focusWidget(), Qt::Key_F12);
    ASSERT_EQ(tela.abaAtual(), AbaPedido::Fechamento) << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
    aoAbrir<TF_Lista_Impressora>(
        [](TF_Lista_Impressora& escolha) { QTest::mouseClick(escolha.PnBotaoCancelar, Qt::LeftButton); });
    tecla(tela.focusWidget(), Qt::Key_F12);
    EXPECT_EQ(linhas(QStringLiteral("select NR_PED_ORC_OS, CODIGO_CLIENTE, VR_TOTAL_LIQUIDO from VEN_BASIC")),
        QStringLiteral("PED01-1;%1;43,8").arg(cliente))
        << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
    mensagens().responder(RespSim);
    pedido.reset();
    EXPECT_TRUE(mensagens().inesperadas().isEmpty()) << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
}

// A service order for a client not registered yet: "Cad Clientes" on its client tab, the client typed and saved in the
// register, the register closed: the order goes on with him, not with the walk-in client.
TEST_F(CadastrosDoChamador, ClienteCadastradoPelaOSSegueNaOS)
{
    if (HasFatalFailure())
        return;
    TF_VenOS2 os;
    ASSERT_TRUE(mostrarAtiva(os));
    ASSERT_EQ(os.C_CodCliente->text().trimmed(), QStringLiteral("1"));
    aoAbrir<TF_Clientes>([&](TF_Clientes& cadastro) {
        tecla(cadastro.focusWidget() ? cadastro.focusWidget() : &cadastro, Qt::Key_F4); // Novo
        digitarCliente(cadastro, QStringLiteral("52998224725"), QStringLiteral("joao pereira"));
        tecla(cadastro.focusWidget() ? cadastro.focusWidget() : &cadastro, Qt::Key_F12); // Gravar
        EXPECT_EQ(cadastro.estado(), EstadoCadastro::Navegando)
            << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
        cadastro.close();
    });
    os.CadClientesClick();
    const QString cliente = linhas(QStringLiteral("select CODIGO_CLIENTE from CLIENTES where NOME = 'JOAO PEREIRA'"));
    ASSERT_FALSE(cliente.isEmpty()) << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(os.C_CodCliente->text().trimmed(), cliente);
    EXPECT_EQ(os.C_NomeB->text(), QStringLiteral("JOAO PEREIRA"));
    capturar(os, QStringLiteral("os_cliente_cadastrado"));
    os.hide();
    EXPECT_TRUE(mensagens().inesperadas().isEmpty()) << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace pellurix
