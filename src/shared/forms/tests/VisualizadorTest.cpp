/*
 * Opens the modal preview of a text report and checks that its print action follows the report's
 * blocking flag. The preview call holds the test until the dialog closes, so the inspection is
 * queued beforehand and runs inside the dialog's own event loop, where it reads the action and
 * then closes the window.
 */
#include "shared/forms/VisualizaRelatorio.h"
#include "shared/impressao/RelatorioTexto.h"
#include "shared/impressao/RotinasRelatorioTexto.h"
#include "shared/impressao/ui/DocumentosCredito.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <gtest/gtest.h>

namespace pellurix {
namespace {

// The preview of a text report as the user gets it: whether its print button can be pressed.
bool botaoImprimirHabilitado(bool bloqueada)
{
    RelatorioTexto relatorio;
    relatorio.titulo = QStringLiteral("Orçamento");
    relatorio.abrir();
    relatorio.imprimir(1, 1, QStringLiteral("ORCAMENTO ORC01-9"));
    relatorio.fechar();
    relatorio.impressaoBloqueada = bloqueada;

    bool habilitado = false;
    bool visto = false;
    // Capturing locals by reference works because the preview call below returns only after this
    // lambda has rejected the dialog.
    QTimer::singleShot(0, [&] {
        auto* janela = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // With no modal dialog visto stays false, and the expectation after the preview fails.
        if (!janela)
            return;
        visto = janela->objectName() == QLatin1String("F_Visualizador")
            && janela->windowTitle() == QStringLiteral("Orçamento");
        if (auto* imprimir = janela->findChild<QAction*>(QStringLiteral("b_imprimir")))
            habilitado = imprimir->isEnabled();
        // Pressing a disabled print does nothing; the window stays until closed.
        if (auto* imprimir = janela->findChild<QAction*>(QStringLiteral("b_imprimir")); imprimir && !habilitado)
            imprimir->trigger();
        janela->reject();
    });
    Instala_Saidas_Relatorios();
    saidaRelatorioTexto().visualizar(relatorio);
    // The outputs are global, so both are uninstalled to keep them from later tests.
    definirSaidaRelatorioTexto(nullptr);
    definirSaidaRelatorioGrafico(nullptr);
    EXPECT_TRUE(visto);
    return habilitado;
}

TEST(Visualizador, BotaoImprimirSegueODireito)
{
    EXPECT_TRUE(botaoImprimirHabilitado(false));
    EXPECT_FALSE(botaoImprimirHabilitado(true));
}

} // namespace
} // namespace pellurix
