/*
 * Drives the modal barcode prompt from within its own event loop. A case first queues what the
 * user would do, then calls Solicita_Codigo_Barras, which returns once the dialog has closed, and
 * checks the text it gave back. The action must be queued before that call, because no later line
 * of the test runs while the dialog is open.
 */
#include "registry/products/forms/TF_LeituraCodBarras.h"
#include "shared/documentos/Gtin.h"
#include "testsupport/AmbienteTeste.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace pellurix {
namespace {

class DocumentoLeituraCodBarras : public AmbienteTeste {
protected:
    void TearDown() override
    {
        // Sets an empty prompt before the base teardown, so the one a test installed does not
        // carry over to the next.
        definirDialogoCodigoBarras({});
        AmbienteTeste::TearDown();
    }

    // Acts on the dialog once it is shown modally.
    static void quandoAberto(std::function<void(TF_LeituraCodBarras*)> acao)
    {
        // A zero timer fires once an event loop runs, here the dialog's. The return after the
        // first match keeps the failure below for the case where none is visible.
        QTimer::singleShot(0, [acao] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* dialogo = qobject_cast<TF_LeituraCodBarras*>(w); dialogo && dialogo->isVisible())
                    return acao(dialogo);
            ADD_FAILURE() << "barcode dialog not shown";
        });
    }
};

TEST_F(DocumentoLeituraCodBarras, EnterDevolveOCodigoEEscCancela)
{
    instalarLeituraCodigoBarras();
    quandoAberto([](TF_LeituraCodBarras* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral(u"Código de Barras"));
        QTest::keyClicks(d->C_CodigoBarras, QStringLiteral("7891234567895"));
        QTest::keyClick(d->C_CodigoBarras, Qt::Key_Return);
    });
    EXPECT_EQ(Solicita_Codigo_Barras(), QStringLiteral("7891234567895"));

    quandoAberto([](TF_LeituraCodBarras* d) {
        QTest::keyClicks(d->C_CodigoBarras, QStringLiteral("123"));
        QTest::keyClick(d, Qt::Key_Escape);
    });
    EXPECT_EQ(Solicita_Codigo_Barras(), QString());

    quandoAberto([](TF_LeituraCodBarras* d) {
        d->C_CodigoBarras->setText(QStringLiteral("96385074"));
        QTest::keyClick(d, Qt::Key_F12);
    });
    EXPECT_EQ(Solicita_Codigo_Barras(), QStringLiteral("96385074"));
}

} // namespace
} // namespace pellurix
