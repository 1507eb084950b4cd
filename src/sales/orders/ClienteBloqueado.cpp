/*
 * Decides whether the order may go on with its client. The block check reads one column of
 * CLIENTES; the release check runs it on the document's client, shows the warning and asks for the
 * access right. A granted code is stored in the document, and a match with it skips both message
 * and prompt.
 */
#include "sales/orders/ClienteBloqueado.h"

#include "sales/orders/DocumentoPedido.h"
#include "shared/data/SqlGenerico.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/seguranca/Acesso.h"

namespace pellurix {

bool Cliente_Bloqueado(const QString& codigoCliente)
{
    const QString codigo = codigoCliente.trimmed();
    if (codigo.isEmpty() || codigo == QLatin1String("1"))
        return false;
    return MostraCampo_Txt(
               QStringLiteral("CLIENTES"), QStringLiteral("CODIGO_CLIENTE"), codigo, QStringLiteral("DESATIVADO"))
               .trimmed()
        == QLatin1String("S");
}

bool Libera_Cliente_Bloqueado(DocumentoPedido& documento)
{
    const QString codigo = documento.cliente.C_CodigoClienteB.trimmed();
    if (!Cliente_Bloqueado(codigo) || codigo == documento.sClienteBloqueadoLiberado)
        return true;
    ExibeMsg(QStringLiteral("Cliente bloqueado para qualquer tipo de venda (mesmo a vista), |caso você esteja logado "
                            "com senha de usuário principal, |esta trasação irá prosseguir sem pedir senha de "
                            "autorização |MSG-19062015104511x."),
        QStringLiteral("CLIENTE BLOQUEADO"), MsgErro);
    if (!Verifica_Acesso(QStringLiteral("PED_CLI_BLOQ"), true))
        return false;
    // The field holds one code: after grants for 120 and then 350, going back to 120 asks again.
    documento.sClienteBloqueadoLiberado = codigo;
    return true;
}

} // namespace pellurix
