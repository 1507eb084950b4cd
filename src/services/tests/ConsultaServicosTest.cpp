#include "services/forms/ConsultasServicos.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/janelas/ConsultasTeste.h"

namespace pellurix {
namespace {

class ConsultaServicos : public BancoTeste { };

// Every look-up opens on the schema (its SELECT runs) and closes with Cancel on Esc.
TEST_F(ConsultaServicos, AbremNoEsquemaEFechamComEsc)
{
    registrarConsultasServicos();
    esperarConsultasAbremEFecham({ "TF_Cons_AndaOS", "TF_Cons_GruposDeServicos" });
}

} // namespace
} // namespace pellurix
