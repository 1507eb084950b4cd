/*
 * Counts the product and service lines left under a sale's key and builds the refusal text for a
 * sale without them.
 */
#include "shared/vendas/VendaSemItens.h"

#include "shared/data/SqlGenerico.h"

namespace pellurix {

int Linhas_Da_Venda(qint64 chave)
{
    // RDB$DATABASE holds one row, so both counts come back as a single sum; the key is bound once
    // per subquery.
    return Consulta_Valor_SQL(QStringLiteral("SELECT (SELECT COUNT(*) FROM VEN_ITENS WHERE CHAVE_TABELA = ?) + "
                                             "(SELECT COUNT(*) FROM VEN_SERV WHERE CHAVE_TABELA = ?) FROM RDB$DATABASE"),
        { chave, chave })
        .toInt();
}

QString Texto_Venda_Sem_Itens(const QString& numeroVenda)
{
    return QStringLiteral("O pedido %1 não tem itens (foram todos devolvidos ou excluídos): não há nota fiscal a emitir "
                          "para ele. Nada foi emitido.")
        .arg(numeroVenda.trimmed());
}

} // namespace pellurix
