// The small things a new user meets on the first day, each on the road that meets it, on a new installation: the
// keys of the restaurant table and of the service order's grid, the client look-up's columns, and the order printed
// at once after the configuration was saved.
#include "app/caminhos/tests/CaminhoInstalacaoNova.h"
#include "config/forms/TF_ConfigPrincipal.h"
#include "registry/people_fiscal_finance/forms/TF_Cons_Clientes.h"
#include "sales/orders/forms/TF_Ped010_Dados_Entra.h"
#include "sales/tables/forms/TF_Ped020_Mesa.h"
#include "services/forms/ModelosOS.h"
#include "services/forms/TF_VenOS2.h"
#include "shared/forms/Componentes.h"
#include "shell/menu/forms/ComandosMenu.h"
#include "testsupport/TextoPdf.h"
#include "testsupport/janelas/JanelaAtiva.h"

#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <utility>

namespace pellurix {
namespace {

class DetalhesDoPrimeiroDia : public CaminhoInstalacaoNova {
protected:
    // The widget with the keyboard's focus in the window, the window itself when none has it.
    static QWidget* foco(QWidget& janela) { return janela.focusWidget() ? janela.focusWidget() : &janela; }
    // Typed key by key into whatever has the focus: a grid's cell opens its editor at the first key.
    static void teclar(QWidget& janela, const QString& texto)
    {
        for (const QChar c : texto)
            QTest::keyClick(foco(janela), c.toLatin1());
    }
};

// "Escolher forma de impressão ao fechar pedido" turned off and the configuration saved: the next order concluded
// prints on the layout the installation ships (the save kept it), with no question and nothing left unsaid.
TEST_F(DetalhesDoPrimeiroDia, ImpressaoDiretaDepoisDeGravarAConfiguracao)
{
    if (HasFatalFailure())
        return;
    configurar([](TF_ConfigPrincipal& tela) { definirControle(tela, "C_ExigirLayoutImpressao", QStringLiteral("N")); });
    if (HasFatalFailure())
        return;
    TF_Ped010_Dados_Entra tela;
    ASSERT_TRUE(mostrarAtiva(tela));
    item(tela, QStringLiteral("000000003.52"), QStringLiteral("2"));
    fechamento(tela);
    if (HasFatalFailure())
        return;
    tecla(foco(tela), Qt::Key_F12);
    EXPECT_EQ(linhas(QStringLiteral("select NR_PED_ORC_OS from VEN_BASIC")), QStringLiteral("PED01-1"));
    EXPECT_TRUE(mensagens().inesperadas().isEmpty()) << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
    const QString pdf = pasta(QStringLiteral("pedido.pdf"));
    ASSERT_TRUE(QFile::exists(pdf)) << "nothing was printed";
    const QString texto = teste::textoDoPdf(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("PED01-1"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("43,80"))) << texto.toStdString();
}

// An item of a restaurant table: its code and Tab fill the quantity and the price as Enter does, so that "+" takes the
// line (on a table not yet open it asks to open it) instead of refusing it as blank.
TEST_F(DetalhesDoPrimeiroDia, MesaCodigoETab)
{
    if (HasFatalFailure())
        return;
    configurar([](TF_ConfigPrincipal& tela) { definirControle(tela, "edtNumeroDeMesas", QStringLiteral("10")); });
    if (HasFatalFailure())
        return;
    TF_Ped020_Mesa::Mostrar();
    TF_Ped020_Mesa* mesas = janelaAberta<TF_Ped020_Mesa>();
    ASSERT_NE(mesas, nullptr);
    ASSERT_TRUE(mostrarAtiva(*mesas));
    mesas->DBGridConsultar->setCurrentCell(0, 0);
    emit mesas->DBGridConsultar->cellClicked(0, 0);
    digitar(mesas->C_CodigoItem, QStringLiteral("000000003.52"));
    tecla(mesas->C_CodigoItem, Qt::Key_Tab);
    EXPECT_EQ(mesas->C_quantidade_Item->text(), QStringLiteral("1"));
    EXPECT_EQ(mesas->C_Valor_Unitario_Item->text(), QStringLiteral("21,90"));
    mensagens().limpar();
    mensagens().responder(RespNao); // "Esta mesa ainda não está aberta. Deseja prosseguir ...?"
    mesas->Btn_InsereItemClick();
    ASSERT_EQ(mensagens().registros().size(), 1);
    EXPECT_TRUE(mensagens().registros().first().texto.startsWith(QStringLiteral("Esta mesa ainda não está aberta")))
        << mensagens().registros().first().texto.toStdString();
    mesas->close();
}

// A service order's line typed with Tab from cell to cell: Tab past its last cell opens the next line on its "P/S"
// cell, and no box complains of the empty new line.
TEST_F(DetalhesDoPrimeiroDia, OSGradeComTab)
{
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(Executa_Comando_Menu(QStringLiteral("Btn_OS")));
    TF_VenOS2* os = janelaAberta<TF_VenOS2>();
    ASSERT_NE(os, nullptr);
    ASSERT_TRUE(mostrarAtiva(*os));
    mensagens().limpar();
    QTableView* grade = os->DBGrid_Itens;
    ASSERT_EQ(grade->currentIndex().column(), ModeloItensOS::TipoItem);
    for (const QString& celula : { QStringLiteral("P"), QStringLiteral("000000002.75") }) {
        teclar(*os, celula);
        tecla(foco(*os), Qt::Key_Tab);
    }
    ASSERT_EQ(grade->currentIndex().column(), ModeloItensOS::Qtde) << mensagens().registros().size();
    tecla(foco(*os), Qt::Key_Tab); // the quantity as proposed
    ASSERT_EQ(grade->currentIndex().column(), ModeloItensOS::ValorUnitario);
    teclar(*os, QStringLiteral("30"));
    // Past the line's last typed cell, the key delivered through the window as the platform delivers it.
    QTest::keyClick(os->windowHandle(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(mensagens().registros().isEmpty()) << mensagens().registros().first().texto.toStdString();
    EXPECT_EQ(grade->model()->rowCount(), 2);
    EXPECT_EQ(grade->currentIndex().row(), 1);
    EXPECT_EQ(grade->currentIndex().column(), ModeloItensOS::TipoItem);
    EXPECT_EQ(os->documento().itens.first().codigo, QStringLiteral("000000002.75"));
    EXPECT_EQ(os->PainelTotal->text(), QStringLiteral("30,00"));
    capturar(*os, QStringLiteral("os_linha_com_tab"));
    mensagens().responder(RespSim); // "Confirma cancelar possíveis dados desta nova O.S. ?"
    os->close();
}

// The client look-up speaks of the register's fields, not of the table's columns, and opens with room for a name and
// a CPF before a row is read.
TEST_F(DetalhesDoPrimeiroDia, ConsultaDeClientesComTitulosELargura)
{
    if (HasFatalFailure())
        return;
    const QString cliente = cadastrarCliente();
    if (HasFatalFailure())
        return;
    TF_Cons_Clientes consulta;
    ASSERT_TRUE(mostrarAtiva(consulta));
    const QAbstractItemModel* colunas = consulta.DBGridConsultar->model();
    QStringList titulos;
    for (int c = 0; c < 3; ++c)
        titulos << colunas->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titulos,
        (QStringList { QStringLiteral("Nome"), QStringLiteral("Nome fantasia"), QStringLiteral("CNPJ / CPF") }));
    digitar(consulta.Edit_Consultar_Grid, QStringLiteral("ANA"));
    ASSERT_GE(consulta.linhaAtual(), 0);
    ASSERT_EQ(consulta.modelo().texto(consulta.linhaAtual(), QStringLiteral("CODIGO_CLIENTE")), cliente);
    const QFontMetrics medida(consulta.DBGridConsultar->font());
    for (const auto& [coluna, texto] :
        { std::pair { 0, QStringLiteral("ANA SOUZA") }, std::pair { 2, QStringLiteral("529.982.247-25") } })
        EXPECT_GT(consulta.DBGridConsultar->columnWidth(coluna), medida.horizontalAdvance(texto)) << coluna;
    capturar(consulta, QStringLiteral("consulta_clientes"));
}

} // namespace
} // namespace pellurix
