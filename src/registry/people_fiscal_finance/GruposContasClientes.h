#pragma once

#include "shared/cadastro/Cadastro.h"

// The small registers of code and name around clients and the cash-account plan: client groups (each
// tied to a price group) and the account family (groups, sub-groups and groups of sub-groups of accounts,
// cost centres). Row 1 of each is the system's own and is neither altered nor deleted.
namespace pellurix {

DefinicaoCadastro Cadastro_GruposDeClientes();
DefinicaoCadastro Cadastro_GruposDeContasCaixa();
DefinicaoCadastro Cadastro_SubGruposDeContasCaixa();
DefinicaoCadastro Cadastro_GruposDeSGdeContasCaixa();
DefinicaoCadastro Cadastro_CentroDeCustos();

} // namespace pellurix
