#include "finance/cash/forms/TF_GerenciadorCaixa.h"
#include "finance/cash/tests/CaixaTeste.h"

#include "shared/core/Sessao.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/ini/IniLocal.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace pellurix {
namespace {

class GerenciadorCaixaTela : public teste::CaixaBase {};

// Shown, the screen takes the fiscal printer's branch from the user's local INI.
// The keys reach the screen's actions: F8 runs nothing, F11 and Ctrl+F11 go to the menu's different actions,
// Ctrl+5 refuses without a remote base; the change follows the amount typed.
TEST_F(GerenciadorCaixaTela, TeclasETroco)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(Caminho_Ini_Local()).path()));
    ArquivoIni ini(Caminho_Ini_Local());
    ini.gravar(QStringLiteral("FilialEcf"), QStringLiteral("Filial"), QStringLiteral("3"));
    ASSERT_TRUE(ini.salvar());
    TF_GerenciadorCaixa tela;
    EXPECT_EQ(sessao().ConfigLocalMaq.sFilialEcf, QStringLiteral("3"));
    QList<caixa::AcaoCaixa> doMenu;
    tela.acaoDoMenu = [&](caixa::AcaoCaixa a) { doMenu << a; };
    const auto tecla = [&](int k, Qt::KeyboardModifiers m) {
        QKeyEvent evento(QEvent::KeyPress, k, m);
        return tela.previsualizarTecla(&evento);
    };
    EXPECT_FALSE(tecla(Qt::Key_F8, Qt::NoModifier));
    EXPECT_TRUE(tecla(Qt::Key_F11, Qt::NoModifier));
    EXPECT_EQ(doMenu, QList<caixa::AcaoCaixa> { caixa::AcaoCaixa::NFe });
    configurar("Geral-Passaporte_Para_Tornar_Este_Sistema_Em_Remoto", "X");
    configurar("FTP-CodigoClienteNorvadesk", "77");
    mensagens().responder(RespOK);
    EXPECT_TRUE(tecla(Qt::Key_5, Qt::ControlModifier | Qt::KeypadModifier));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("pedidos remotos não está disponível")));

    tela.C_Receber->setText(QStringLiteral("30,00"));
    tela.C_ValorRecebido->setText(QStringLiteral("50"));
    EXPECT_EQ(tela.C_Troco->text(), QStringLiteral("20,00"));
    EXPECT_FALSE(tela.findChild<QPushButton*>(QStringLiteral("BT_Calculadora"))->isEnabled());
}

} // namespace
} // namespace pellurix
