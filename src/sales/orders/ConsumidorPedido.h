#pragma once

#include <QString>

// The consumer: client code 1 stands for an unidentified buyer. Credit, overdue and registry-update rules
// skip it. Only the code counts: a registered client whose name happens to read "CONSUMIDOR" is a client.
namespace pellurix {

inline constexpr int CodigoClienteConsumidor = 1;
inline QString Nome_Cliente_Consumidor()
{
    return QStringLiteral("CONSUMIDOR");
}

// True for the code "1" (blanks and leading zeros ignored).
bool E_Cliente_Consumidor(const QString& codigoCliente);

} // namespace pellurix
