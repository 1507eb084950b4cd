#pragma once

#include "shared/cadastro/Cadastro.h"

#include <optional>

// The chart of cash accounts (table CONTAS) on the register protocol, without its window.
namespace pellurix {

DefinicaoCadastro Cadastro_ContasCaixa();

// Account 1 and every account with a negative code belong to the system: Alterar and Excluir refuse them
// with this message; nothing for any other code (an empty one included).
std::optional<Aviso> Conta_Do_Sistema(const QString& conta);

// The name of a group, sub-group or group of sub-groups by its code; empty when the code is none of them.
QString Nome_Grupo_Conta(const QString& tabela, const QString& codigo);

// An entry account is never an expense, an exit account never a revenue: the boxes a direction keeps.
struct MarcasConta {
    bool despesa = false;
    bool receita = false;
};
MarcasConta Marcas_Da_Direcao(const QString& tipo, MarcasConta marcas);
QString Tipo_Por_Extenso(const QString& tipo); // "ENTRADA" for "E", "SAIDA" otherwise

} // namespace pellurix
