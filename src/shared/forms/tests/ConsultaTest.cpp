/*
 * Tests the look-up functions, which open a search window and hand back the chosen row. In most
 * cases the scripted consultas() plays the window: the test queues an answer (a row with a closing
 * result, or a cancel), calls the look-up, then checks the returned code, the caller's edits and
 * the recorded request. The answer has to be queued before the call that consumes it. The last
 * case instead opens registered windows over database rows and drives them with keys sent from a
 * timer while the window is modal.
 */
#include "platform/Caminhos.h"
#include "shared/core/Sessao.h"
#include "shared/data/DadosCad.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "shared/forms/Componentes.h"
#include "shared/forms/ConsultasCadastros.h"
#include "shared/forms/TF_ConsultaPadrao.h"
#include "testsupport/AmbienteTeste.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTimer>

namespace pellurix {
namespace {

// The cases on this fixture live on scripted answers and touch no table themselves.
class Consultas : public AmbienteTeste { };

// These look-ups return the code read from a field named after the window's dataset plus the
// column, so TabVendedoresCODIGO = 5 comes back as 5. A cancel comes back as -1.
TEST_F(Consultas, CodigoOuValorDeCancelamento)
{
    consultas().cancelar();
    EXPECT_EQ(Consulta_Vendedor(false), -1);
    consultas().escolher({ { QStringLiteral("TabVendedoresCODIGO"), 5 } });
    EXPECT_EQ(Consulta_Vendedor(true), 5);
    consultas().escolher({ { QStringLiteral("TabForneceConsCODIGO"), 8 } });
    EXPECT_EQ(Consulta_Fornecedor(), 8);
    consultas().cancelar();
    EXPECT_EQ(Consulta_Entregador(false), -1);
    // One record per call, in call order: the supplier look-up is r[2]. Consulta_Vendedor's
    // argument picks the window, so false gave r[0] its plain form and true gave r[1] the _Tablet
    // one.
    const auto& r = consultas().registros();
    ASSERT_EQ(r.size(), 4);
    EXPECT_EQ(r[0].pedido.formulario, QStringLiteral("TF_Cons_Vendedor"));
    EXPECT_EQ(r[1].pedido.formulario, QStringLiteral("TF_Cons_Vendedor_Tablet"));
    EXPECT_EQ(r[3].pedido.formulario, QStringLiteral("TF_Cons_Entregador"));

    // The compulsory professional look-up cannot be cancelled by its button; the product look-up in
    // order-entry mode is tag 99, and a cancelled one leaves the text empty.
    consultas().escolher({ { QStringLiteral("TabTecnicoCODIGO"), 3 } });
    EXPECT_EQ(Consulta_Profissional_Obrigatoria(), 3);
    EXPECT_EQ(consultas().registros().last().pedido.ajustes.value(QStringLiteral("B_Cancelar.Enabled")), false);
    // Starts filled, so that the empty text after the cancel proves the argument was cleared and
    // not merely left as it was.
    QString produto = QStringLiteral("000000001.23");
    consultas().cancelar();
    Consulta_Produto(produto);
    EXPECT_EQ(produto, QString());
    EXPECT_EQ(consultas().registros().last().pedido.ajustes.value(QStringLiteral("Tag")), 99);
    consultas().escolher({ { QStringLiteral("TabProdutosConsCODIGO"), QStringLiteral("000000002.46") } });
    Consulta_Produto(produto);
    EXPECT_EQ(produto, QStringLiteral("000000002.46"));
}

// The look-ups that fill the caller's edits answer 0 to a cancel, not -1, and then leave both
// edits with the text they had.
TEST_F(Consultas, EditsDoChamador)
{
    QLineEdit codigo(QStringLiteral("1"));
    QLineEdit nome(QStringLiteral("MATRIZ"));
    consultas().cancelar();
    EXPECT_EQ(Consulta_Filial(&codigo, &nome), 0);
    EXPECT_EQ(codigo.text(), QStringLiteral("1"));
    EXPECT_EQ(nome.text(), QStringLiteral("MATRIZ"));
    consultas().escolher({ { QStringLiteral("TabFiliaisConsCODIGO"), 4 },
        { QStringLiteral("TabFiliaisConsNOME"), QStringLiteral("SUL") } });
    // The chosen code arrives twice: as the returned number 4 and as the text "4" in the edit.
    EXPECT_EQ(Consulta_Filial(&codigo, &nome), 4);
    EXPECT_EQ(codigo.text(), QStringLiteral("4"));
    EXPECT_EQ(nome.text(), QStringLiteral("SUL"));

    // The client look-up writes only into edits: an absent name edit or a label get nothing.
    QLabel rotulo(QStringLiteral("intocado"));
    const QVariantMap cliente { { QStringLiteral("TabClientesConsCODIGO_CLIENTE"), 77 },
        { QStringLiteral("TabClientesConsNOME"), QStringLiteral("JOSE") } };
    consultas().escolher(cliente);
    // The last argument is the window height. 0 leaves the setting out of the request altogether,
    // while the 500 further down is sent as Height.
    EXPECT_EQ(Consulta_Cliente(&codigo, nullptr, 0), 77);
    EXPECT_EQ(codigo.text(), QStringLiteral("77"));
    EXPECT_FALSE(consultas().registros().last().pedido.ajustes.contains(QStringLiteral("Height")));
    consultas().escolher(cliente);
    Consulta_Cliente(nullptr, &rotulo, 500);
    EXPECT_EQ(rotulo.text(), QStringLiteral("intocado"));
    EXPECT_EQ(consultas().registros().last().pedido.ajustes.value(QStringLiteral("Height")), 500);

    // This code is text: "5.102" has to reach the edit as it stands, with its point.
    QLineEdit natureza;
    consultas().escolher({ { QStringLiteral("TabNat_OperConsCODIGO_NATUREZA"), QStringLiteral("5.102") },
        { QStringLiteral("TabNat_OperConsNOME"), QStringLiteral("VENDA") } });
    Consulta_Natureza_Operacao(&natureza, nullptr);
    EXPECT_EQ(natureza.text(), QStringLiteral("5.102"));
}

// Two rules for the closing result. Some look-ups take the row for a result other than
// ResultadoCancelar, others insist on OK: with result 0 Consulta_Funcionario returns 12, while
// Consulta_Vendedor returns -1 although its row holds 5.
TEST_F(Consultas, QualquerFechamentoMenosCancelar)
{
    QLineEdit codigo;
    QLineEdit nome;
    const QVariantMap funcionario { { QStringLiteral("TabFuncionaConsCODIGO"), 12 },
        { QStringLiteral("TabFuncionaConsNOME"), QStringLiteral("PEDRO") } };
    // The answer carries a full row together with the cancel result, so the empty edit below shows
    // that the result decides, not whether a row is there.
    consultas().escolher(funcionario, ResultadoCancelar); // the window's close box
    EXPECT_EQ(Consulta_Funcionario(&codigo, &nome), 0);
    EXPECT_EQ(codigo.text(), QString());
    consultas().escolher(funcionario, 0); // closed some other way: the row it stands on
    EXPECT_EQ(Consulta_Funcionario(&codigo, &nome), 12);
    EXPECT_EQ(nome.text(), QStringLiteral("PEDRO"));
    // The others need OK.
    consultas().escolher({ { QStringLiteral("TabVendedoresCODIGO"), 5 } }, 0);
    EXPECT_EQ(Consulta_Vendedor(false), -1);

    // The cash account look-up follows the lenient rule too: result 0 still yields 1101. Its
    // argument travels in the request as Modo.
    consultas().escolher({ { QStringLiteral("TabContasConsCONTA"), 1101 } }, 0);
    EXPECT_EQ(Consulta_Conta_Caixa(3), 1101);
    EXPECT_EQ(consultas().registros().last().pedido.ajustes.value(QStringLiteral("Modo")), 3);
    consultas().escolher({ { QStringLiteral("TabAndaOSConsCODIGO"), 2 },
        { QStringLiteral("TabAndaOSConsNOME"), QStringLiteral("PRONTA") } });
    EXPECT_EQ(Consulta_Andamento_OS(&codigo, &nome), 2);
}

// The menu's text goes in by reference. The request must take its value before the field is
// emptied, so after the call tipo is empty while TipoRelatorio still says VENDEDOR.
TEST_F(Consultas, GiroDeVendasLimpaOCampoDoMenu)
{
    QString tipo = QStringLiteral("VENDEDOR");
    consultas().escolher({}, 0);
    EXPECT_FALSE(Exibe_Giro_De_Vendas(QStringLiteral("Giro de vendas por vendedor"), 3, tipo));
    EXPECT_EQ(tipo, QString());
    const PedidoConsulta& p = consultas().registros().last().pedido;
    EXPECT_EQ(p.formulario, QStringLiteral("TF_DI_GiroDeVendas_Tela"));
    EXPECT_EQ(p.ajustes.value(QStringLiteral("Caption")), QStringLiteral("Giro de vendas por vendedor"));
    EXPECT_EQ(p.ajustes.value(QStringLiteral("TipoRelatorio")), QStringLiteral("VENDEDOR"));
}

// For the cases that insert their own rows through banco().
class ConsultasBanco : public BancoTeste { };

// The order's extra fields are kept as one memo whose lines are spread over 25 numbered edits, and
// the titles file is handed over whole. The case runs first with neither of them and then with
// both.
TEST_F(ConsultasBanco, CamposExtrasDoPedido)
{
    // Without the titles file: the plain message; without a VEN_EXTRAS row: 25 empty edits.
    mensagens().responder(RespOK);
    // An answer with no fields and result 0; the function returns true all the same.
    consultas().escolher({}, 0);
    EXPECT_TRUE(Exibe_Campos_Extras_Pedido(10));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Nao encontrado o arquivo ") + sessao().sPastaSistema
        + QStringLiteral("Matriz\\TitulosCampos_ObsExtensa.txt")));
    QVariantMap ajustes = consultas().registros().last().pedido.ajustes;
    EXPECT_EQ(consultas().registros().last().pedido.formulario, QStringLiteral("TF_VenOrca_Extras"));
    // The edit names carry two digits, so 1 becomes C_EditCampoExtra01 and 25 becomes
    // C_EditCampoExtra25.
    for (int i = 1; i <= 25; ++i)
        EXPECT_EQ(ajustes.value(QStringLiteral("C_EditCampoExtra%1").arg(i, 2, 10, QLatin1Char('0'))), QString()) << i;

    // sPastaSistema is joined with Windows separators, so caminhoLocal has to turn it into a path
    // this machine can open. The folder is made first because QFile creates the file but not its
    // directory.
    QDir().mkpath(plataforma::caminhoLocal(sessao().sPastaSistema + QStringLiteral("Matriz")));
    QFile titulos(
        plataforma::caminhoLocal(sessao().sPastaSistema + QStringLiteral("Matriz\\TitulosCampos_ObsExtensa.txt")));
    ASSERT_TRUE(titulos.open(QIODevice::WriteOnly));
    // Opened without text mode, so the CR LF pairs are stored as written; the check below expects
    // the same characters in the titles memo.
    titulos.write("Cor\r\nTamanho\r\n");
    // Closing flushes the text to disk before the function under test reads the file.
    titulos.close();
    QSqlQuery q(banco());
    ASSERT_TRUE(q.exec(QStringLiteral("insert into VEN_BASIC (CHAVE_TABELA) values (10)")));
    // The memo is AZUL, CR LF, CR LF, GG: three lines with an empty one in the middle. Line n goes
    // to edit n, so 01 gets AZUL, 02 stays empty, 03 gets GG, and 04 is empty because the memo has
    // ended. Skipping blank lines would move GG under the wrong title.
    ASSERT_TRUE(q.exec(
        QStringLiteral("insert into VEN_EXTRAS (CHAVE_TABELA, CAMPOS_EXTRAS_MEMO) values (10, "
                       "'AZUL' || ascii_char(13) || ascii_char(10) || ascii_char(13) || ascii_char(10) || 'GG')")));
    // No message answer is queued this time, since the titles file now exists.
    consultas().escolher({}, 0);
    Exibe_Campos_Extras_Pedido(10);
    ajustes = consultas().registros().last().pedido.ajustes;
    EXPECT_EQ(
        ajustes.value(QStringLiteral("M_TitulosCamposExtras_Memo_NaVenda")), QStringLiteral("Cor\r\nTamanho\r\n"));
    EXPECT_EQ(ajustes.value(QStringLiteral("C_EditCampoExtra01")), QStringLiteral("AZUL"));
    EXPECT_EQ(ajustes.value(QStringLiteral("C_EditCampoExtra02")), QString());
    EXPECT_EQ(ajustes.value(QStringLiteral("C_EditCampoExtra03")), QStringLiteral("GG"));
    EXPECT_EQ(ajustes.value(QStringLiteral("C_EditCampoExtra04")), QString());
}

// The whole path with real windows: a registered query, the search edit, the grid and the keys
// that choose or cancel.
TEST_F(ConsultasBanco, ConsultaPadraoRegistradaAbertaDeVerdade)
{
    // From here on a look-up opens the window registered under its form name instead of taking a
    // scripted answer.
    consultas().abrirFormulariosRegistrados();
    // A look-up no registry registered yet: said to the user, and cancelled.
    mensagens().responder(RespOK);
    EXPECT_EQ(Consulta_Fornecedor(), -1);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("TF_Cons_Fornece")));

    QSqlQuery q(banco());
    // The rows go in with SUL before SUDOESTE, but the query sorts by name. Typing "su" leaves
    // SUDOESTE and then SUL, so one step down lands on SUL, code 4.
    ASSERT_TRUE(q.exec(QStringLiteral("insert into FILIAIS (CODIGO, NOME, ATIVA) values (2, 'CENTRO', 'S')")));
    ASSERT_TRUE(q.exec(QStringLiteral("insert into FILIAIS (CODIGO, NOME, ATIVA) values (4, 'SUL', 'S')")));
    ASSERT_TRUE(q.exec(QStringLiteral("insert into FILIAIS (CODIGO, NOME, ATIVA) values (5, 'SUDOESTE', 'S')")));
    // The form name is the key the look-up asks for. The "S" fills the query's parameter, and
    // TabFiliaisCons is the prefix that turns the column NOME into the field TabFiliaisConsNOME.
    Registra_Consulta_Padrao(QStringLiteral("TF_Cons_Filiais"),
        { QStringLiteral("F_Cons_Filiais"), QStringLiteral("Consultar filiais"),
            QStringLiteral("select CODIGO, NOME from FILIAIS where ATIVA = ? order by NOME"), { QStringLiteral("S") },
            QStringLiteral("TabFiliaisCons"), QStringLiteral("NOME") });

    // The user types "su" in the search edit (filtering), goes one row down and chooses with Enter.
    const auto usuario = [](std::function<void(TF_ConsultaPadrao&)> acao) {
        // The look-up blocks in its modal loop, so the action must be scheduled before the call;
        // the zero timer fires once that loop runs. acao is captured by copy because the parameter
        // is gone by then.
        QTimer::singleShot(0, [acao] {
            auto* consulta = qobject_cast<TF_ConsultaPadrao*>(QApplication::activeModalWidget());
            ASSERT_NE(consulta, nullptr);
            acao(*consulta);
        });
    };
    usuario([](TF_ConsultaPadrao& c) {
        EntradasRoteirizadas::enviarTexto(c.Edit_Consultar_Grid, QStringLiteral("su"));
        EXPECT_EQ(c.DBGridConsultar->model()->rowCount(), 2);
        EntradasRoteirizadas::enviarTecla(c.Edit_Consultar_Grid, Qt::Key_Down);
        EntradasRoteirizadas::enviarTecla(c.Edit_Consultar_Grid, Qt::Key_Return);
    });
    QLineEdit codigo;
    QLineEdit nome;
    EXPECT_EQ(Consulta_Filial(&codigo, &nome), 4);
    EXPECT_EQ(nome.text(), QStringLiteral("SUL"));

    // Esc cancels; with the cancel button disabled it does not.
    usuario([](TF_ConsultaPadrao& c) { EntradasRoteirizadas::enviarTecla(c.Edit_Consultar_Grid, Qt::Key_Escape); });
    // The cancel returns 0, and the SUL below is left over from the previous choice.
    EXPECT_EQ(Consulta_Filial(&codigo, &nome), 0);
    EXPECT_EQ(nome.text(), QStringLiteral("SUL"));
    Registra_Consulta_Padrao(QStringLiteral("TF_Cons_Tecnico"),
        { QStringLiteral("F_Cons_Tecnico"), QStringLiteral("Consultar profissionais"),
            QStringLiteral("select CODIGO, NOME from FUNCIONA order by NOME"), {}, QStringLiteral("TabTecnico"),
            QStringLiteral("NOME") });
    // Esc must leave the window open, because this look-up disables the cancel button. The action
    // then has to close it with Ctrl+Enter, or the modal call would not return.
    usuario([](TF_ConsultaPadrao& c) {
        EntradasRoteirizadas::enviarTecla(c.Edit_Consultar_Grid, Qt::Key_Escape);
        EXPECT_TRUE(c.isVisible());
        EXPECT_EQ(tagDe(&c), 0);
        EntradasRoteirizadas::enviarTecla(c.Edit_Consultar_Grid, Qt::Key_Return, Qt::ControlModifier);
    });
    // This test inserts no FUNCIONA row, so code 1 relies on the data the test database starts
    // with.
    EXPECT_EQ(Consulta_Profissional_Obrigatoria(), 1);
}

} // namespace
} // namespace pellurix
