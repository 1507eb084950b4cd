#include "registry/products/ConsultasProdutos.h"
#include "shared/consultas/Consultas.h"
#include "shared/data/DadosCad.h"
#include "testsupport/AmbienteTeste.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

namespace pellurix {
namespace {

class ConsultaProdutos : public BancoTeste { };

// Every look-up opens on the schema (its SELECT runs) and closes with Cancel on Esc.
TEST_F(ConsultaProdutos, AbremNoEsquemaEFechamComEsc)
{
    registrarConsultasProdutos();
    for (const char* formulario : { "TF_Cons_Produtos_PC", "TF_Cons_SubGruposDeProd" }) {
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
