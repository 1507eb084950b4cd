#include "sales/orders/gravacao/ProdutosEmLotes.h"

#include "shared/data/SqlGenerico.h"

#include <QSqlQuery>
#include <QVariantList>

namespace pellurix {

void lerProdutosEmLotes(
    const QString& select, const QStringList& codigos, const std::function<void(const QSqlQuery&)>& linha)
{
    // The engine checks every row it reads against the whole list: ten codes a statement cost less than one
    // statement per code and less than one long list.
    constexpr int kPorVez = 10;
    for (qsizetype inicio = 0; inicio < codigos.size(); inicio += kPorVez) {
        const QStringList parte = codigos.mid(inicio, kPorVez);
        QVariantList valores;
        for (const QString& codigo : parte)
            valores << codigo;
        QSqlQuery q = Executa_Select(select + QStringLiteral(" where CODIGO in (")
                + QStringList(parte.size(), QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')'),
            valores);
        while (q.next())
            linha(q);
    }
}

} // namespace pellurix
