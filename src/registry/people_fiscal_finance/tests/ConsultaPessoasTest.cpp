#include "registry/people_fiscal_finance/forms/ConsultasPessoas.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/janelas/ConsultasTeste.h"

namespace pellurix {
namespace {

class ConsultaPessoas : public BancoTeste { };

// Every look-up opens on the schema (its SELECT runs) and closes with Cancel on Esc.
TEST_F(ConsultaPessoas, AbremNoEsquemaEFechamComEsc)
{
    registrarConsultasPessoas();
    esperarConsultasAbremEFecham({ "TF_Cons_Vendedor", "TF_Cons_Tecnico", "TF_Cons_Entregador", "TF_Cons_Filiais",
        "TF_Cons_NatOper", "TF_Cons_Fornece", "TF_Cons_Clientes", "TF_Cons_Funcionarios", "TF_Cons_ContasCaixa",
        "TF_Cons_Bancos", "TF_Cons_Cidades", "TF_Cons_ContasBancarias", "TF_Cons_PlanosDePagamentos",
        "TF_Cons_Transportadora", "TF_Cons_GruposDeContasCaixa", "TF_Cons_SubGruposDeContasCaixa",
        "TF_Cons_GruposDeSGdeContasCaixa", "TF_Cons_GruposDeClientes", "TF_Cons_CentroDeCustos", "TF_Cons_Tributos" });
}

} // namespace
} // namespace pellurix
