// Reports on a machine without any printer, from the menus: a preview and an export to PDF are made without asking
// for a preferred printer; only printing needs one.
#include "app/caminhos/tests/CaminhoInstalacaoNova.h"
#include "config/forms/TF_Lista_Impressora.h"
#include "email/forms/TF_DI_RelEmail.h"
#include "reports/products/forms/TF_DI_GiroAnaliticoDeProdutos.h"
#include "reports/turnover/forms/TF_DI_GiroDeVendas_Tela.h"
#include "sales/orders/forms/TF_Ped010_Dados_Entra.h"
#include "shared/impressoras/Impressoras.h"
#include "shell/menu/forms/ComandosMenu.h"
#include "stock/forms/TF_DI_PosicaoDeEstoque.h"
#include "testsupport/janelas/JanelaAtiva.h"
#include "testsupport/janelas/SaidaRelatorioGravada.h"

#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace pellurix {
namespace {

class SemImpressoras : public FonteImpressoras {
public:
    QStringList nomes() const override { return {}; }
    QString padrao() const override { return {}; }
};

class RelatoriosSemImpressora : public CaminhoInstalacaoNova {
protected:
    void preparar() override
    {
        definirFonteImpressoras(std::make_unique<SemImpressoras>());
        definirSaidaRelatorioGrafico(std::make_unique<teste::SaidaRelatorioGravada>(previas));
    }
    // The report screen the menu command opens, with `acao` run on it, then closed.
    template <class Tela> void abrirPeloMenu(const char* comando, std::function<void(Tela&)> acao)
    {
        bool aberta = false;
        aoAbrir<Tela>([&](Tela& tela) {
            aberta = true;
            acao(tela);
            tela.reject();
        });
        ASSERT_TRUE(Executa_Comando_Menu(QString::fromLatin1(comando)));
        EXPECT_TRUE(aberta) << comando;
    }
    QStringList previas;
};

// The PDF files written under the installation folder.
QStringList pdfs(const QString& pasta)
{
    QStringList arquivos;
    for (QDirIterator it(pasta, { QStringLiteral("*.pdf"), QStringLiteral("*.PDF") }, QDir::Files,
             QDirIterator::Subdirectories);
         it.hasNext();)
        arquivos << QFileInfo(it.next()).fileName();
    return arquivos;
}

TEST_F(RelatoriosSemImpressora, VisualizarEExportarSemImpressoraPreferencial)
{
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(Retorna_Impressora_Grafica().isEmpty());
    // Two notebooks sold for cash, for the turnover to list.
    {
        TF_Ped010_Dados_Entra tela;
        ASSERT_TRUE(mostrarAtiva(tela));
        item(tela, QStringLiteral("000000003.52"), QStringLiteral("2"));
        fechamento(tela);
        if (HasFatalFailure())
            return;
        aoAbrir<TF_Lista_Impressora>(
            [](TF_Lista_Impressora& escolha) { QTest::mouseClick(escolha.PnBotaoCancelar, Qt::LeftButton); });
        tecla(tela.focusWidget(), Qt::Key_F12);
    }
    ASSERT_FALSE(linhas(QStringLiteral("select NR_PED_ORC_OS from VEN_BASIC")).isEmpty());

    // The sales turnover by product exported to PDF; the file is not opened.
    abrirPeloMenu<relatorios::TF_DI_GiroDeVendas_Tela>("MI_GiroProduto", [this](relatorios::TF_DI_GiroDeVendas_Tela& t) {
        mensagens().responder(RespNao);
        // The report's e-mail, offered once the file is written, is not sent.
        aoAbrir<TF_DI_RelEmail>([](TF_DI_RelEmail& envio) {
            EXPECT_EQ(envio.windowTitle(), QStringLiteral("Enviar relatório por e-mail (F_DI_RelEmail)"));
            envio.reject();
        });
        QTest::mouseClick(botao(t, QStringLiteral("Exp. PDF")), Qt::LeftButton);
    });
    EXPECT_EQ(pdfs(pasta()).size(), 1) << pdfs(pasta()).join(QLatin1Char(' ')).toStdString();

    // The analytic product turnover and the stock position previewed.
    abrirPeloMenu<relatorios::TF_DI_GiroAnaliticoDeProdutos>("MI_RelGiroAnalitico",
        [](relatorios::TF_DI_GiroAnaliticoDeProdutos& t) {
            digitar(t.findChild<QLineEdit*>(QStringLiteral("C_Produto")), QStringLiteral("000000003.52"));
            QTest::mouseClick(botao(t, QStringLiteral("Visualizar F8")), Qt::LeftButton);
        });
    abrirPeloMenu<TF_DI_PosicaoDeEstoque>("MI_RelPosicaoEstoque",
        [](TF_DI_PosicaoDeEstoque& t) { QTest::mouseClick(botao(t, QStringLiteral("Visualizar F8")), Qt::LeftButton); });
    EXPECT_EQ(previas.size(), 2);
    EXPECT_FALSE(mensagens().exibiu(QStringLiteral("Nenhuma impressora preferencial")));
    EXPECT_TRUE(mensagens().inesperadas().isEmpty()) << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace pellurix
