#pragma once

#include "shared/cadastro/Cadastro.h"

// The bank register and the register of the firm's own bank accounts.
namespace pellurix {

DefinicaoCadastro Cadastro_Bancos();
DefinicaoCadastro Cadastro_ContasBancarias();

// True when another bank has this number: any bank on insert ("INSERCAO"), any other than the one of
// `ordem` on edit ("EDICAO").
bool Codigo_Banco_Duplicado(const QString& numero, const QString& modo, const QString& ordem);
// True when an account has this number.
bool Conta_Bancaria_Duplicada(const QString& numero);
// The name of the bank with this number; empty when there is none.
QString Nome_Banco(const QString& numero);

} // namespace pellurix
