/*
 * Opens look-ups one at a time and cancels each from inside its own modal loop.
 */
#include "testsupport/janelas/ConsultasTeste.h"

#include "shared/consultas/Consultas.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <gtest/gtest.h>

namespace pellurix {

void esperarConsultasAbremEFecham(std::initializer_list<const char*> formularios)
{
    for (const char* formulario : formularios) {
        // Queued before the opening call, which blocks until the dialog closes; the timeout then
        // fires in the dialog's event loop.
        QTimer::singleShot(0, [] {
            if (auto* consulta = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                consulta->reject();
        });
        RespostaConsulta r;
        EXPECT_NO_THROW(r = Abre_Consulta_Registrada({ QString::fromLatin1(formulario), {}, {} })) << formulario;
        EXPECT_EQ(r.resultado, ResultadoCancelar) << formulario;
    }
}

} // namespace pellurix
