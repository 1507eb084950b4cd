#include "sales/consultation/forms/ConsultasTablet.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/janelas/ConsultasTeste.h"

namespace pellurix {
namespace {

class ConsultaTablet : public BancoTeste { };

// Every look-up opens on the schema (its SELECT runs) and closes with Cancel on Esc.
TEST_F(ConsultaTablet, AbremNoEsquemaEFechamComEsc)
{
    registrarConsultasTablet();
    esperarConsultasAbremEFecham({ "TF_Cons_Vendedor_Tablet", "TF_Cons_Entregador_Tablet" });
}

} // namespace
} // namespace pellurix
