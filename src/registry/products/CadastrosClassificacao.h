#pragma once

#include "shared/cadastro/Cadastro.h"

// The registers that classify products: groups (with the per-client discounts of a new group), sub-groups,
// units of measure (a typed key), commission groups (one group per rate) and price groups.
namespace pellurix {

DefinicaoCadastro Cadastro_GruposDeProdutos();
DefinicaoCadastro Cadastro_SubGruposDeProd();
DefinicaoCadastro Cadastro_Medidas();
DefinicaoCadastro Cadastro_GrupoDeComissao();
DefinicaoCadastro Cadastro_GrupoDePrecos();

// Writes a 0.00 discount of the new product group for every client that has none yet, inside the save.
void LancarDescontosParaGrupo(qint64 grupo, TDescTransacao& transacao);

} // namespace pellurix
