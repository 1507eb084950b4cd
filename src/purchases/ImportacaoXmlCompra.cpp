/*
 * Looks an access key up among the recorded purchases and, on a hit, names the purchase and its
 * date in an error box.
 */
#include "purchases/ImportacaoXmlCompra.h"

#include "shared/data/SqlGenerico.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QDate>
#include <QSqlQuery>

namespace pellurix::compras {

bool Recusa_Se_Ja_Importada(const QString& chave)
{
    // COALESCE keeps purchases with a null TIPO in the search, since NULL <> 'OC' is not true in
    // SQL; with several matches the lowest CHAVE_COMPRA is reported.
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT FIRST 1 CHAVE_COMPRA, DATA FROM COM_BASIC WHERE CHAVE_NF_E = ? "
                                                "AND COALESCE(TIPO, '') <> 'OC' ORDER BY CHAVE_COMPRA"),
        { chave.trimmed() });
    if (!q.next())
        return false;
    ExibeMsg(QStringLiteral("A Nota Fiscal com a Chave de Acesso|") + chave
            + QStringLiteral("|já foi importada no Sistema, na compra %1 de %2.||Uma nota do fornecedor entra no "
                             "estoque uma única vez: para corrigir a compra, consulte-a e altere-a.")
                  .arg(q.value(0).toString(), q.value(1).toDate().toString(u"dd/MM/yyyy")),
        QStringLiteral("IMPORTAÇÃO DE XML"), MsgErro);
    return true;
}

} // namespace pellurix::compras
