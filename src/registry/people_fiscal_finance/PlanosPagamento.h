#pragma once

#include "shared/cadastro/Cadastro.h"

// The payment-plan register: the declaration of the screen and the rules of its standard plans.
namespace pellurix {

// The natures of a plan, in the order of the screen's list (the last one empty).
const QStringList& Naturezas_Plano();

DefinicaoCadastro Cadastro_PlanosDePagamentos();

// True for the system's standard plans, which cannot be deleted: 1 to 7, and 8 while it is "BOLETO".
bool Plano_Padrao(const QString& codigo, const QString& natureza);

// Text of the notice shown before a plan is deleted, and of the one after a new plan is saved.
QString Aviso_Excluir_Plano();

} // namespace pellurix
