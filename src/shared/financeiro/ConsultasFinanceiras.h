#pragma once

#include <QString>
#include <utility>

// The finance look-ups the settlement and payable screens share: each opens its registry's look-up through
// the look-up seam and answers the chosen code.
namespace pellurix {

// A cost centre that exists comes back unchanged; otherwise the look-up's choice, empty when cancelled.
QString Consulta_CentroDeCusto(const QString& codigo);
// The chosen bank's code and name; both empty when cancelled.
std::pair<QString, QString> Consulta_Banco();
// The chosen employee's code, 0 when cancelled.
int Consulta_Codigo_Funcionario();

} // namespace pellurix
