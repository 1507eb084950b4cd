#include "sales/consultation/ConsultasTablet.h"
#include "shared/consultas/Consultas.h"
#include "shared/data/DadosCad.h"
#include "testsupport/AmbienteTeste.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

namespace pellurix {
namespace {

class ConsultaTablet : public BancoTeste { };

// Every look-up opens on the schema (its SELECT runs) and closes with Cancel on Esc.
TEST_F(ConsultaTablet, AbremNoEsquemaEFechamComEsc)
{
    registrarConsultasTablet();
    for (const char* formulario : { "TF_Cons_Vendedor_Tablet", "TF_Cons_Entregador_Tablet" }) {
        QTimer::singleShot(0, [] {
            if (auto* consulta = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                consulta->reject();
        });
        RespostaConsulta r;
        EXPECT_NO_THROW(r = Abre_Consulta_Registrada({ QString::fromLatin1(formulario), {}, {} })) << formulario;
        EXPECT_EQ(r.resultado, ResultadoCancelar) << formulario;
    }
}

} // namespace
} // namespace pellurix
