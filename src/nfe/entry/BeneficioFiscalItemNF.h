#pragma once

#include <QString>

// The tax-benefit code an item's CST may need at the tax authority, asked of the product's register.
namespace pellurix::nfe {

// With a CST 020/030/040/041/050/070 ("0" + situation) whose product has no benefit code, asks whether
// to go on; false on "Não".
bool Confirma_Sem_Beneficio_Fiscal(const QString& codigoProduto, const QString& cst);

} // namespace pellurix::nfe
