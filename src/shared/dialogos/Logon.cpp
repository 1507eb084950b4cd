/*
 * Passes the logon to the installed window callback, answering false while it is empty.
 */
#include "shared/dialogos/Logon.h"

#include "shared/dialogos/JanelasAcesso.h"

namespace pellurix {

bool Efetuar_Logon(const QString& prompt, bool somentePrincipal, bool listaFiliais)
{
    return janelaLogon() && janelaLogon()(prompt, somentePrincipal, listaFiliais);
}

} // namespace pellurix
