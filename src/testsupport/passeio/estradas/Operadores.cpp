#include "testsupport/passeio/estradas/Operadores.h"

#include "shell/logon/Logon.h"
#include "shared/core/Sessao.h"

namespace pellurix::passeio {

const QList<OperadorPasseio>& operadoresDoPasseio()
{
    static const QList<OperadorPasseio> operadores { { 1, QStringLiteral("1") } };
    return operadores;
}

QString senhaDoOperador(int codigo)
{
    for (const OperadorPasseio& o : operadoresDoPasseio()) {
        if (o.codigo == codigo)
            return o.senha;
    }
    return {};
}

QString entrarComo(int filial, int operador)
{
    if (!Confirma_Logon(PedidoLogon { senhaDoOperador(operador), filial }))
        return QStringLiteral("logon do usuário %1 na filial %2 recusado").arg(operador).arg(filial);
    if (sessao().iCodigoFilial != filial || sessao().iCodigoUsuario != operador)
        return QStringLiteral("o logon do usuário %1 na filial %2 deixou a sessão no usuário %3, filial %4")
            .arg(operador)
            .arg(filial)
            .arg(sessao().iCodigoUsuario)
            .arg(sessao().iCodigoFilial);
    return {};
}

} // namespace pellurix::passeio
