#pragma once

#include <QList>
#include <QString>

// The users the walk logs its workstations on as: the shop's manager (user 1) and the cashiers day 0 registers.
namespace pellurix::passeio {

struct OperadorPasseio {
    int codigo = 0;
    QString senha;
};

const QList<OperadorPasseio>& operadoresDoPasseio();
QString senhaDoOperador(int codigo);

// The logon on `filial` as `operador`, confirmed as the logon window does it; the failure, empty when the session
// is there.
QString entrarComo(int filial, int operador);

} // namespace pellurix::passeio
