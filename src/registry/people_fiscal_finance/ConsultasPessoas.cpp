/*
 * Registers the standard look-up windows for staff, branches, operation natures, suppliers,
 * customers and accounts, each under a class name with its own select. One public function makes
 * the calls in sequence through a local helper, which turns the literals into the arguments of
 * Registra_Consulta_Padrao. No query runs here; the SQL is only handed over as text.
 */
#include "registry/people_fiscal_finance/ConsultasPessoas.h"

#include "shared/forms/TF_ConsultaPadrao.h"

namespace pellurix {

namespace {
void registrar(const char* classe, const char* nome, const char* titulo, const char* sql, const char* prefixo)
{
    // UTF-8 decoding keeps the accents of titles such as "operação". "NOME" is fixed for the whole
    // set, so a select added here must return a column of that name.
    Registra_Consulta_Padrao(QString::fromUtf8(classe),
        { QString::fromUtf8(nome), QString::fromUtf8(titulo), QString::fromUtf8(sql), {}, QString::fromUtf8(prefixo),
            QStringLiteral("NOME") });
}
} // namespace

void registrarConsultasPessoas()
{
    // The explicit null test matters: in SQL, null <> 'D' is not true, so staff without a status
    // would otherwise vanish.
    registrar("TF_Cons_Vendedor", "F_Cons_Vendedor", "Consultar vendedores (F_Cons_Vendedor)",
        "select CODIGO, NOME from FUNCIONA where VENDEDOR = 'S' and (STATUS_USUARIO is null or STATUS_USUARIO "
        "<> 'D') order by NOME",
        "TabVendedores");
    registrar("TF_Cons_Tecnico", "F_Cons_Tecnico", "Consultar profissionais (F_Cons_Tecnico)",
        "select CODIGO, NOME from FUNCIONA where TECNICO = 'S' and (STATUS_USUARIO is null or STATUS_USUARIO "
        "<> 'D') order by NOME",
        "TabTecnico");
    registrar("TF_Cons_Entregador", "F_Cons_Entregador", "Consultar entregadores (F_Cons_Entregador)",
        "select CODIGO, NOME from FUNCIONA where ENTREGADOR = 1 order by NOME", "TabEntregador");
    // Depends on the branch register setting ATIVA to 'S' when it inserts a branch.
    registrar("TF_Cons_Filiais", "F_Cons_Filiais", "Consultar filiais (F_Cons_Filiais)",
        "select CODIGO, NOME from FILIAIS where ATIVA = 'S' order by CODIGO", "TabFiliaisCons");
    registrar("TF_Cons_NatOper", "F_Cons_NatOper", "Consultar naturezas de operação (F_Cons_NatOper)",
        "select CODIGO_NATUREZA, NOME from NAT_OPER order by CODIGO_NATUREZA", "TabNat_OperCons");
    registrar("TF_Cons_Fornece", "F_Cons_Fornece", "Consultar fornecedores (F_Cons_Fornece)",
        "select CODIGO, NOME, FANTASIA from FORNECE order by NOME", "TabForneceCons");
    registrar("TF_Cons_Clientes", "F_Cons_Clientes", "Consultar clientes (F_Cons_Clientes)",
        "select CODIGO_CLIENTE, NOME, NOME_FANTASIA from CLIENTES where DESATIVADO is null or DESATIVADO <> "
        "'S' order by NOME",
        "TabClientesCons");
    registrar("TF_Cons_Funcionarios", "F_Cons_Funcionarios", "Consultar funcionários (F_Cons_Funcionarios)",
        "select CODIGO, NOME from FUNCIONA order by NOME", "TabFuncionaCons");
    registrar("TF_Cons_ContasCaixa", "F_Cons_ContasCaixa", "Consultar plano de contas (F_Cons_ContasCaixa)",
        "select CONTA, NOME from CONTAS order by CONTA", "TabContasCons");
}

} // namespace pellurix
