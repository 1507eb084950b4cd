/*
 * Refuses the payment of an order whose VEN_BASIC row still shows an open table, telling the user
 * where it is paid instead.
 */
#include "shared/vendas/MesaAberta.h"

#include "shared/data/SqlGenerico.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QSqlQuery>

namespace pellurix {

bool Recusa_Quitacao_De_Mesa_Aberta(int chave, const QString& numero, const QString& titulo)
{
    // A null CANCELADO counts as not cancelled. No row for the key also means no refusal, so an
    // unknown order passes.
    QSqlQuery q = Executa_Select(QStringLiteral("select MESA from VEN_BASIC where CHAVE_TABELA = ? and "
                                                "coalesce(MESA, '') <> '' and DATA_QUITACAO is null and "
                                                "coalesce(CANCELADO, 'N') <> 'S'"),
        { chave });
    if (!q.next())
        return false;
    ExibeMsg(QStringLiteral("O documento Nr %1 é a mesa %2, ainda aberta.|Ela é paga ao fechar a mesa (Fechar Mesa "
                            "F12, na tela de mesas).")
                 .arg(numero.trimmed(), q.value(0).toString().trimmed()),
        titulo, MsgErro);
    return true;
}

} // namespace pellurix
