#include "registry/people_fiscal_finance/ConsultasPessoas.h"
#include "shared/consultas/Consultas.h"
#include "shared/data/DadosCad.h"
#include "testsupport/AmbienteTeste.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

namespace pellurix {
namespace {

class ConsultaPessoas : public BancoTeste { };

// Every look-up opens on the schema (its SELECT runs) and closes with Cancel on Esc.
TEST_F(ConsultaPessoas, AbremNoEsquemaEFechamComEsc)
{
    registrarConsultasPessoas();
    for (const char* formulario :
        { "TF_Cons_Vendedor", "TF_Cons_Tecnico", "TF_Cons_Entregador", "TF_Cons_Filiais", "TF_Cons_NatOper",
            "TF_Cons_Fornece", "TF_Cons_Clientes", "TF_Cons_Funcionarios", "TF_Cons_ContasCaixa" }) {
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
