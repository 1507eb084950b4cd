#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The users the walk logs its workstations on as: the shop's manager (user 1, a principal user) and the two
// cashiers day 0 registers through the employee register, each with a password of his own and every right of the
// shop's branch.
namespace pellurix::passeio {

// Day 0: the cashiers registered, their first password changed and their rights granted, as the register, the
// password window and the rights editor do it. The failures in Portuguese.
QStringList cadastrarOperadores();

// The codes of the walk's users: the manager and the cashiers.
QList<int> operadoresDoPasseio();
QString senhaDoOperador(int codigo);

// The logon on `filial` as `operador`, confirmed as the logon window does it; the failure, empty when the session
// is there.
QString entrarComo(int filial, int operador);

} // namespace pellurix::passeio
