// A typed purchase on a new installation, from the toolbar's "Compras": a paper NF (no access key) of the demo's
// supplier, a line whose product code is left with Tab, saved with the price update accepted.
#include "app/caminhos/tests/CaminhoInstalacaoNova.h"
#include "purchases/forms/TF_Compras_novo.h"
#include "shell/menu/forms/ComandosMenu.h"
#include "testsupport/janelas/JanelaAtiva.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <algorithm>

namespace pellurix {
namespace {

using compras::CampoItem;
using compras::TF_Compras_novo;

class CompraDigitada : public CaminhoInstalacaoNova { };

TEST_F(CompraDigitada, NFSemChaveComLinhaDigitadaComTab)
{
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(Executa_Comando_Menu(QStringLiteral("Btn_Compras")));
    TF_Compras_novo* tela = janelaAberta<TF_Compras_novo>();
    ASSERT_NE(tela, nullptr);
    ASSERT_TRUE(mostrarAtiva(*tela));
    entradas().escolher(1); // a purchase, not an order
    QTest::mouseClick(tela->BtnNovoPedido, Qt::LeftButton);
    digitar(tela->C_Cod_Forn, QStringLiteral("1"));
    tecla(tela->C_Cod_Forn, Qt::Key_Return);
    tela->C_TipoDoc->setCurrentIndex(0); // NF
    tela->C_TipoPag->setCurrentIndex(tela->C_TipoPag->findText(QStringLiteral("F - Fatura Posterior")));
    ASSERT_GE(tela->C_TipoPag->currentIndex(), 0); // a later invoice: the save runs at once
    digitar(tela->C_NumeroDoc, QStringLiteral("555"));

    // The line: the pen's code left with Tab brings the product whole, as Enter does.
    tela->btn_IncluirItemClick();
    ASSERT_TRUE(tela->painelAberto());
    // The offscreen platform gives the activation back to no window after the document chooser.
    ASSERT_TRUE(mostrarAtiva(*tela));
    QLineEdit* codigo = tela->campoItem(CampoItem::Codigo);
    digitar(codigo, QStringLiteral("000000002.75"));
    tecla(codigo, Qt::Key_Tab);
    EXPECT_EQ(tela->EdtNomeProduto->text(), QStringLiteral("CANETA ESFEROGRÁFICA AZUL"));
    EXPECT_EQ(tela->campoItem(CampoItem::Unidade)->text(), QStringLiteral("UN"));
    EXPECT_EQ(tela->campoItem(CampoItem::Ncm)->text(), QStringLiteral("96081000"));
    EXPECT_EQ(tela->campoItem(CampoItem::Unitario)->text(), QStringLiteral("0,80"));
    EXPECT_EQ(tela->campoItem(CampoItem::PrecoVenda)->text(), QStringLiteral("2,50"));
    digitar(tela->campoItem(CampoItem::Qtde), QStringLiteral("10"));
    tecla(tela->campoItem(CampoItem::Qtde), Qt::Key_Tab);
    capturar(*tela, QStringLiteral("compra_linha_com_tab"));
    tela->btnGravaItemClick();
    ASSERT_EQ(tela->documento().itens.size(), 1);
    tela->btnCancelaEdicaoItemClick();

    // No access key: the SPED warning once, and the purchase goes on; saved, the prices updated.
    mensagens().responder({ RespOK, RespSim, RespSim });
    entradas().cancelar(); // "O que deseja fazer agora?" after the save: nothing
    tela->BtnProsseguirClick();
    EXPECT_EQ(linhas(QStringLiteral("select TIPO_DOC, NUMERO_DOC, coalesce(CHAVE_NF_E, '') from COM_BASIC")),
        QStringLiteral("NF;555;"))
        << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
    // The SPED warning is the first box of the purchase (the logon's own boxes came before it).
    const auto& caixas = mensagens().registros();
    EXPECT_TRUE(std::any_of(
        caixas.cbegin(), caixas.cend(), [](const auto& c) { return c.titulo == QStringLiteral("CHAVE NF-E"); }));
    EXPECT_EQ(
        linhas(QStringLiteral("select PCO_VENDA, PCO_COMPRA, ESTOQUE_ATUAL_FILIAL1, CODIGO_MERCOSUL from PRODUTOS "
                              "where CODIGO = '000000002.75'")),
        QStringLiteral("2,5;0,8;130;96081000"));
    tela->close();
    EXPECT_TRUE(mensagens().inesperadas().isEmpty()) << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace pellurix
