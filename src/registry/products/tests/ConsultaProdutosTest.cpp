#include "registry/products/forms/ConsultasProdutos.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/janelas/ConsultasTeste.h"

namespace pellurix {
namespace {

class ConsultaProdutos : public BancoTeste { };

// Every look-up opens on the schema (its SELECT runs) and closes with Cancel on Esc.
TEST_F(ConsultaProdutos, AbremNoEsquemaEFechamComEsc)
{
    registrarConsultasProdutos();
    esperarConsultasAbremEFecham({ "TF_Cons_Produtos_PC", "TF_Cons_SubGruposDeProd", "TF_Cons_GruposDeProdutos",
        "TF_Cons_GruposDePreco", "TF_Cons_GrDeComissao", "TF_Cons_Medidas", "TF_Cons_Servicos", "TF_Cons_NCM" });
}

} // namespace
} // namespace pellurix
