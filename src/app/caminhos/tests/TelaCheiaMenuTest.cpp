// The main window and the screens that take the whole display, on a new installation: the menu bar, the toolbar and
// the shortcuts go while such a screen is shown and come back when the last one shown is closed or minimised,
// whatever was opened before, kept hidden or is still open under it.
#include "app/caminhos/tests/CaminhoInstalacaoNova.h"
#include "config/forms/TF_ConfigPrincipal.h"
#include "nfe/entry/forms/TF_NF010_Dados_Entra.h"
#include "nfe/legacy/forms/TF_NFW010_Dados_Entra.h"
#include "nfse/forms/TF_NFSe.h"
#include "purchases/forms/TF_Compras_novo.h"
#include "sales/consultation/forms/TF_Cons_VenOrca.h"
#include "sales/orders/forms/TF_Ped010_Dados_Entra.h"
#include "sales/tables/forms/TF_Ped020_Mesa.h"
#include "services/forms/TF_VenOS2.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "shell/forms/TF_Menu_Pellurix.h"
#include "shell/menu/forms/ComandosMenu.h"
#include "testsupport/janelas/DigitacaoTeste.h"
#include "testsupport/janelas/JanelaAtiva.h"

#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace pellurix {
namespace {

// A screen as the user reaches it, and whether it takes the whole display.
struct Documento {
    const char* nome;
    std::function<void()> abrir;
    std::function<QWidget*()> aberta;
    bool telaCheia;
};

class TelaCheiaMenu : public CaminhoInstalacaoNova {
protected:
    void preparar() override
    {
        // NF-e enabled, the restaurant's tables counted and the NFS-e tab filled, as the README says, so every
        // document opens.
        configurar([](TF_ConfigPrincipal& tela) {
            definirControle(tela, "NfeHabilitada", QStringLiteral("S"));
            definirControle(tela, "edtNumeroDeMesas", QStringLiteral("10"));
        });
        if (HasFatalFailure())
            return;
        configurarNFSe();
        if (HasFatalFailure())
            return;
        mensagens().limpar();
        auto livres = std::make_unique<MensagensLivres>();
        livres->respostaPergunta = RespSim; // "Deseja fechar ...?" and the technician's lock: yes
        trocarMensagens(std::move(livres));
        menu = abrirJanelaPrincipal();
    }
    void desfazer() override
    {
        for (QWidget* janela : QApplication::topLevelWidgets())
            if (janela != menu.get() && janela->isVisible())
                janela->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        menu.reset();
    }
    QToolButton* botaoBarra(const char* nome) const { return pellurix::botaoBarra(*menu, nome); }
    bool menuLivre() const { return pellurix::menuLivre(*menu); }
    static void fechar(QWidget* janela)
    {
        ASSERT_NE(janela, nullptr);
        janela->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

    std::unique_ptr<TF_Menu_Pellurix> menu;
};

// The road of the trial: "Vendas NFC", "Fechar" without selling, "NFS-e", closed with Esc: the menu bar, the toolbar,
// Ctrl+F5 and Alt+1 are back.
TEST_F(TelaCheiaMenu, NFSeDepoisDoPedidoDevolveOMenu)
{
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(menuLivre());
    QTest::mouseClick(botaoBarra("Btn_VendasNFC"), Qt::LeftButton);
    TF_Ped010_Dados_Entra* pedido = janelaAberta<TF_Ped010_Dados_Entra>();
    ASSERT_NE(pedido, nullptr);
    EXPECT_FALSE(menuLivre());
    QTest::mouseClick(pedido->BtnDesfazerVenda, Qt::LeftButton); // "Fechar"
    ASSERT_FALSE(pedido->isVisible());
    EXPECT_TRUE(menuLivre());

    QTest::mouseClick(botaoBarra("Btn_NFSe"), Qt::LeftButton);
    TF_NFSe* nfse = janelaAberta<TF_NFSe>();
    ASSERT_NE(nfse, nullptr) << mensagens().registros().size();
    EXPECT_FALSE(menuLivre());
    capturar(*menu, QStringLiteral("menu_com_nfse_aberta"));
    QTest::mouseClick(botao(*nfse, QStringLiteral("&Fechar ESC")), Qt::LeftButton); // "Fechar ESC"
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(janelaAberta<TF_NFSe>(), nullptr);
    EXPECT_TRUE(menuLivre());
    capturar(*menu, QStringLiteral("menu_depois_da_nfse"));

    // Ctrl+F5 brings the sales back; Alt+1 opens the registers' menu.
    ASSERT_TRUE(mostrarAtiva(*menu));
    QTest::keyClick(menu.get(), Qt::Key_F5, Qt::ControlModifier);
    QApplication::processEvents();
    pedido = janelaAberta<TF_Ped010_Dados_Entra>();
    ASSERT_NE(pedido, nullptr);
    fechar(pedido);
    ASSERT_TRUE(mostrarAtiva(*menu));
    QTest::keyClick(menu.get(), Qt::Key_1, Qt::AltModifier);
    QApplication::processEvents();
    auto* cadastros = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(cadastros, nullptr);
    EXPECT_EQ(cadastros->title(), QStringLiteral("&1-Cadastros"));
    cadastros->close();
}

// The restaurant mode turned on in the configuration while the order screen is kept for the next sale: the next
// "Vendas NFC" shows "Mesas Ctrl+M" without a restart.
TEST_F(TelaCheiaMenu, MesasAparecemAoLigarORamoDePizzaria)
{
    if (HasFatalFailure())
        return;
    QTest::mouseClick(botaoBarra("Btn_VendasNFC"), Qt::LeftButton);
    TF_Ped010_Dados_Entra* pedido = janelaAberta<TF_Ped010_Dados_Entra>();
    ASSERT_NE(pedido, nullptr);
    EXPECT_FALSE(pedido->btnMostrarMesa->isVisible());
    QTest::mouseClick(pedido->BtnDesfazerVenda, Qt::LeftButton);
    configurar([](TF_ConfigPrincipal& tela) { definirControle(tela, "C_Ramo_Pizzaria", QStringLiteral("S")); });
    if (HasFatalFailure())
        return;
    QTest::mouseClick(botaoBarra("Btn_VendasNFC"), Qt::LeftButton);
    ASSERT_EQ(janelaAberta<TF_Ped010_Dados_Entra>(), pedido) << "the same screen, kept";
    EXPECT_TRUE(pedido->btnMostrarMesa->isVisible());
    capturar(*pedido, QStringLiteral("pedido_com_mesas"));
}

// Every pair of documents, one opened over the other: closing the second leaves the frame to the first, and closing
// the first gives it back; a minimised document holds nothing. Every document takes the display the same way.
TEST_F(TelaCheiaMenu, CadaParDeDocumentos)
{
    if (HasFatalFailure())
        return;
    const auto comando
        = [](const char* nome) { return [nome] { EXPECT_TRUE(Executa_Comando_Menu(QLatin1String(nome))) << nome; }; };
    const QList<Documento> documentos {
        { "pedido", comando("Btn_VendasNFC"), [] { return janelaAberta<TF_Ped010_Dados_Entra>(); }, true },
        { "mesas", [] { TF_Ped020_Mesa::Mostrar(); }, [] { return janelaAberta<TF_Ped020_Mesa>(); }, true },
        { "NF-e", comando("Btn_NFe"), [] { return janelaAberta<TF_NF010_Dados_Entra>(); }, true },
        { "NF-e anterior",
            [this] {
                entradas().digitar(QLatin1String(kSenhaDoTecnico)); // the technician's password
                EXPECT_TRUE(Executa_Comando_Menu(QStringLiteral("MI_NFeAnterior")));
            },
            [] { return janelaAberta<TF_NFW010_Dados_Entra>(); }, true },
        { "NFS-e", comando("Btn_NFSe"), [] { return janelaAberta<TF_NFSe>(); }, true },
        { "O.S.", comando("Btn_OS"), [] { return janelaAberta<TF_VenOS2>(); }, true },
        { "compras", comando("Btn_Compras"), [] { return janelaAberta<compras::TF_Compras_novo>(); }, true },
        { "consulta de vendas",
            [] {
                auto* consulta = new TF_Cons_VenOrca(); // as the order screen's "Geren. Vendas" shows it
                consulta->setAttribute(Qt::WA_DeleteOnClose);
                consulta->showMaximized();
            },
            [] { return janelaAberta<TF_Cons_VenOrca>(); }, true },
    };
    const auto abrir = [this](const Documento& d) {
        d.abrir();
        QApplication::processEvents();
        QWidget* janela = d.aberta();
        QStringList vistas;
        for (const auto& r : mensagens().registros())
            vistas << r.titulo + QStringLiteral(": ") + r.texto;
        EXPECT_NE(janela, nullptr) << d.nome << vistas.join(QLatin1Char('\n')).toStdString();
        return janela;
    };
    for (const Documento& primeiro : documentos) {
        for (const Documento& segundo : documentos) {
            if (&primeiro == &segundo)
                continue;
            SCOPED_TRACE(std::string(primeiro.nome) + " e " + segundo.nome);
            QWidget* a = abrir(primeiro);
            if (!a)
                return;
            EXPECT_EQ(menuLivre(), !primeiro.telaCheia);
            QWidget* b = abrir(segundo);
            if (!b)
                return;
            EXPECT_EQ(menuLivre(), !primeiro.telaCheia && !segundo.telaCheia);
            // Minimised, the second holds nothing; shown again, it holds what it held.
            b->showMinimized();
            QApplication::processEvents();
            EXPECT_EQ(menuLivre(), !primeiro.telaCheia);
            b->showMaximized();
            QApplication::processEvents();
            EXPECT_EQ(menuLivre(), !primeiro.telaCheia && !segundo.telaCheia);
            fechar(b);
            EXPECT_EQ(menuLivre(), !primeiro.telaCheia);
            fechar(a);
            EXPECT_TRUE(menuLivre());
            if (HasFailure())
                return;
        }
    }
}

} // namespace
} // namespace pellurix
