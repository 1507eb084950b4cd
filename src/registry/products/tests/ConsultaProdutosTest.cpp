#include "registry/products/ConsultasProdutos.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/ConsultasTeste.h"

namespace pellurix {
namespace {

class ConsultaProdutos : public BancoTeste { };

// Every look-up opens on the schema (its SELECT runs) and closes with Cancel on Esc.
TEST_F(ConsultaProdutos, AbremNoEsquemaEFechamComEsc)
{
    registrarConsultasProdutos();
    esperarConsultasAbremEFecham({ "TF_Cons_Produtos_PC", "TF_Cons_SubGruposDeProd" });
}

} // namespace
} // namespace pellurix
