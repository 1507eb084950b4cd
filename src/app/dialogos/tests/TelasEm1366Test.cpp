// The main screens with grids open on a 1366 x 768 notebook (about 1366 x 728 left by the desktop's panel) with
// their frame on the screen and their grids in view, nothing to scroll to find them. The test program runs on a
// screen of that usable area (CMakeLists.txt gives the offscreen platform its size).
#include "app/dialogos/tests/DialogosPrograma.h"
#include "email/forms/TF_Config_Emails.h"
#include "nfe/emission/forms/TF_NF999_CCe_Aviso.h"
#include "nfe/legacy/ServicosEntradaLegado.h"
#include "registry/people_fiscal_finance/forms/TF_CFOP.h"
#include "sales/tables/forms/TF_Ped020_Mesa.h"
#include "shared/forms/TamanhoAbertura.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/janelas/DigitacaoTeste.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <functional>
#include <memory>

namespace pellurix {
namespace {

const QSize kAreaUtil(1366, 728);

// The controls that their ancestors (a page that scrolls, the window's edge) cut.
QStringList cortados(QWidget& janela, const QList<QWidget*>& controles)
{
    QStringList cortadas;
    for (QWidget* controle : controles) {
        const QRect naJanela(controle->mapTo(&janela, QPoint(0, 0)), controle->size());
        QRect visivel = naJanela;
        for (QWidget* acima = controle->parentWidget(); acima; acima = acima->parentWidget())
            visivel &= QRect(acima->mapTo(&janela, QPoint(0, 0)), acima->size());
        if (visivel != naJanela)
            cortadas << QStringLiteral("%1 (%2x%3 de %4x%5 à vista)")
                            .arg(controle->objectName())
                            .arg(visivel.width())
                            .arg(visivel.height())
                            .arg(naJanela.width())
                            .arg(naJanela.height());
    }
    return cortadas;
}

// The grids of the window that its ancestors cut.
QStringList gradesCortadas(QWidget& janela)
{
    QList<QWidget*> grades;
    for (QAbstractItemView* grade : janela.findChildren<QAbstractItemView*>())
        if (grade->isVisible() && !qobject_cast<QHeaderView*>(grade) && grade->window() == &janela)
            grades << grade;
    return cortados(janela, grades);
}

// The window and its frame inside the usable area, with room for the title bar and borders a desktop draws.
void confereNaTela(QWidget& janela, const char* classe)
{
    const QRect area = janela.screen()->availableGeometry();
    const QMargins moldura = Moldura_Janela(janela);
    const QRect comMoldura(janela.frameGeometry().topLeft(), janela.geometry().bottomRight()
            + QPoint(moldura.right(), moldura.bottom()));
    EXPECT_TRUE(area.contains(comMoldura)) << classe << ": frame " << comMoldura.x() << "," << comMoldura.y() << " "
                                           << comMoldura.width() << "x" << comMoldura.height();
    EXPECT_LE(janela.height() + moldura.top() + moldura.bottom(), area.height()) << classe;
    EXPECT_LE(janela.width() + moldura.left() + moldura.right(), area.width()) << classe;
    const QStringList cortadas = gradesCortadas(janela);
    EXPECT_TRUE(cortadas.isEmpty()) << classe << ": " << cortadas.join(QStringLiteral(", ")).toStdString();
}

class TelasEm1366 : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        trocarMensagens(std::make_unique<MensagensLivres>());
    }
    void TearDown() override
    {
        mensagens().limpar();
        BancoTeste::TearDown();
    }
};

TEST_F(TelasEm1366, TelasComGradesAbremInteirasNaTela)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry().size(), kAreaUtil)
        << "the test program runs on the offscreen screen its CMakeLists.txt sizes (run it through ctest)";
    // Orders, NF-e (and the previous NF-e screen), service orders, receivables, payables, the NFC-e manager,
    // purchases, stock, the till, and their consultations; the NFS-e, labels, sales turnover, SPED Fiscal and the
    // order's extras.
    const QSet<QString> telas { QStringLiteral("TF_Ped010_Dados_Entra"), QStringLiteral("TF_Cons_VenOrca"),
        QStringLiteral("TF_NF010_Dados_Entra"), QStringLiteral("TF_NFW010_Dados_Entra"),
        QStringLiteral("TF_Cons_VenNF"), QStringLiteral("TF_VenOS2"), QStringLiteral("TF_Cons_VenOS"),
        QStringLiteral("TF_Cons_DupReceb"), QStringLiteral("TF_DupReceb"), QStringLiteral("TF_Cons_DupPagar"),
        QStringLiteral("TF_NFc000_Gerenciador"), QStringLiteral("TF_Compras_novo"), QStringLiteral("TF_Cons_Compras"),
        QStringLiteral("TF_TransferenciaDeProdutos"), QStringLiteral("TF_Cons_TransferenciaDeProdutos"),
        QStringLiteral("TF_Cons_AjustEst"), QStringLiteral("TF_Caixa"), QStringLiteral("TF_GerenciadorCaixa"),
        QStringLiteral("TF_Cons_Produtos_PC"), QStringLiteral("TF_NFSe"), QStringLiteral("TF_Etiquetas"),
        QStringLiteral("TF_DI_GiroDeVendas_Tela"), QStringLiteral("TF_SpedFisc_aPrincipal"),
        QStringLiteral("TF_VenOrca_Extras") };
    QSet<QString> abertas;
    for (const Dialogo& d : todosOsDialogos()) {
        if (!telas.contains(QString::fromLatin1(d.classe)))
            continue;
        std::unique_ptr<QWidget> janela;
        {
            FechaDialogos fecha(nullptr); // a box the screen shows on opening is closed as the user would
            janela = d.criar();
            janela->show();
            QApplication::processEvents();
        }
        abertas << QString::fromLatin1(d.classe);
        confereNaTela(*janela, d.classe);
        janela->hide();
    }
    EXPECT_EQ(abertas, telas);

    // The restaurant's tables fill the screen.
    TF_Ped020_Mesa mesas;
    mesas.showMaximized();
    QApplication::processEvents();
    confereNaTela(mesas, "TF_Ped020_Mesa");
}

// The registers a first day opens that were drawn taller or wider than a notebook: the CFOP register shows its last row
// (the filter words) and the e-mail accounts their two header lines and their fields, with nothing to scroll to.
TEST_F(TelasEm1366, CadastrosAbremInteirosNaTela)
{
    const struct {
        const char* classe;
        std::function<std::unique_ptr<QWidget>()> criar;
        QStringList ultimos; // the controls at the bottom and at the right
    } telas[] = {
        { "TF_CFOP", [] { return std::make_unique<TF_CFOP>(); },
            { QStringLiteral("edtMaisFiltros"), QStringLiteral("Panel12") } },
        { "TF_Config_Emails", [] { return std::make_unique<TF_Config_Emails>(); }, {} },
    };
    for (const auto& t : telas) {
        std::unique_ptr<QWidget> janela;
        {
            FechaDialogos fecha(nullptr);
            janela = t.criar();
            janela->show();
            QApplication::processEvents();
        }
        confereNaTela(*janela, t.classe);
        QList<QWidget*> ultimos;
        for (const QString& nome : t.ultimos) {
            auto* controle = janela->findChild<QWidget*>(nome);
            ASSERT_NE(controle, nullptr) << t.classe << " " << nome.toStdString();
            ultimos << controle;
        }
        const QStringList cortadas = cortados(*janela, ultimos);
        EXPECT_TRUE(cortadas.isEmpty()) << t.classe << ": " << cortadas.join(QStringLiteral(", ")).toStdString();
        if (const QString capturas = qEnvironmentVariable("PELLURIX_CAPTURAS"); !capturas.isEmpty())
            janela->grab().save(capturas + QStringLiteral("/%1_1366.png").arg(QLatin1String(t.classe)));
        janela->hide();
    }
}

// The correction letter's notice, of either NF-e screen, opens with every line of its text in view: nothing cut at the
// right, nothing below to scroll to.
TEST_F(TelasEm1366, AvisoDaCartaDeCorrecaoInteiro)
{
    for (const nfe::PoliticaFamiliaNF& politica : { nfe::PoliticaFamiliaNF {}, nfe::Politica_NF_Legada() }) {
        SCOPED_TRACE(politica.tracosAvisoCCe);
        TF_NF999_CCe_Aviso aviso(nullptr, politica);
        aviso.show();
        QApplication::processEvents();
        confereNaTela(aviso, "TF_NF999_CCe_Aviso");
        auto* memo = aviso.findChild<QPlainTextEdit*>(QStringLiteral("Memo_Aviso"));
        ASSERT_NE(memo, nullptr);
        const QFontMetrics medida(memo->font());
        const QStringList linhas = TF_NF999_CCe_Aviso::textoAviso(politica);
        for (const QString& linha : linhas) {
            if (!linha.startsWith(QLatin1Char('-'))) {
                EXPECT_LE(medida.horizontalAdvance(linha), memo->viewport()->width()) << linha.toStdString();
            }
        }
        EXPECT_FALSE(memo->verticalScrollBar()->isVisible());
        EXPECT_FALSE(memo->horizontalScrollBar()->isVisible());
        EXPECT_GE(memo->viewport()->height(), int(linhas.size()) * medida.lineSpacing());
        if (const QString capturas = qEnvironmentVariable("PELLURIX_CAPTURAS"); !capturas.isEmpty())
            aviso.grab().save(capturas + QStringLiteral("/aviso_cce_%1.png").arg(politica.tracosAvisoCCe));
    }
}

} // namespace
} // namespace pellurix
