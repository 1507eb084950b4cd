#include "finance/cash/forms/TF_DI_Caixa.h"
#include "finance/cash/forms/TF_GerenciadorCaixa.h"
#include "finance/cash/tests/CaixaTeste.h"
#include "shared/core/Sessao.h"
#include "shared/impressao/EscolhaLayout.h"
#include "shared/impressao/ImpressaoCorrente.h"
#include "shared/impressao/RelatorioTexto.h"
#include "shared/impressao/RotinasRelatorioTexto.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/ini/IniLocal.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace pellurix {
namespace {

class GerenciadorCaixaTela : public teste::CaixaBase { };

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
    // "Cx Ven O.S." asks the main window for the service-order report.
    tela.findChild<QPushButton*>(QStringLiteral("BT_Relat_OS"))->click();
    EXPECT_EQ(doMenu.last(), caixa::AcaoCaixa::RelatorioOS);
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

class SaidaCapturada : public SaidaRelatorioTexto {
public:
    explicit SaidaCapturada(QStringList& vistos)
        : m_vistos(vistos)
    {
    }
    bool visualizar(RelatorioTexto& relatorio) override
    {
        for (const PecaTexto& p : relatorio.paginas().value(0))
            m_vistos << p.texto;
        return true;
    }
    bool imprimir(RelatorioTexto& relatorio) override { return visualizar(relatorio); }

private:
    QStringList& m_vistos;
};

// A blank date is refused; a preview of a valid one shows the report of that day.
TEST_F(GerenciadorCaixaTela, RelatorioDeFechamentoPelaTela)
{
    QStringList vistos;
    definirSaidaRelatorioTexto(std::make_unique<SaidaCapturada>(vistos));
    definirDialogoEscolhaLayout(
        [](const PedidoEscolhaLayout&) { impressaoCorrente().sAcaoImpressao = QStringLiteral("VISUALIZAR"); });
    configurar("EXIBIR_FORMA_PAGTO_CARTEIRA", "N");
    TF_DI_Caixa tela;
    tela.C_Caixa->setText(QString());
    mensagens().responder(RespOK);
    tela.BtnImprimirClick();
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Data do caixa deve ser informada.")));
    EXPECT_TRUE(vistos.isEmpty());
    tela.C_Caixa->setText(QStringLiteral("07/03/2024"));
    tela.C_Filial->setText(QStringLiteral("1"));
    tela.BtnImprimirClick();
    definirDialogoEscolhaLayout({});
    definirSaidaRelatorioTexto(nullptr);
    ASSERT_GT(vistos.size(), 10);
    EXPECT_TRUE(vistos[3].contains(QStringLiteral("quinta-feira, 07 de março de 2024"))) << vistos[3].toStdString();
}

} // namespace
} // namespace pellurix
