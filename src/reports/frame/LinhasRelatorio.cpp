/*
 * Keeps a query result as one flat list and finds a cell by arithmetic. Le_Linhas fills it from
 * the database; texto and decimal both read through valor and share its null for an unknown row or
 * column.
 */
#include "reports/frame/LinhasRelatorio.h"

#include "shared/data/SqlGenerico.h"
#include "shared/data/TextoDoValor.h"
#include "shared/data/ValoresSql.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace pellurix::relatorios {

QVariant LinhasRelatorio::valor(int linha, const QString& coluna) const
{
    // Stored names are upper case, so the requested one is raised to match. With 5 columns, column
    // 3 of row 2 is item 2 * 5 + 3 = 13.
    const qsizetype indice = colunas.indexOf(coluna.toUpper());
    if (indice < 0 || linha < 0 || linha >= quantidade())
        return {};
    return valores.at(linha * colunas.size() + indice);
}

void LinhasRelatorio::adiciona(const QVariantList& linha)
{
    // A short row is padded with nulls and a long one cut, because any other length would shift
    // the rows after it.
    for (qsizetype i = 0; i < colunas.size(); ++i)
        valores.append(linha.value(i));
}

QString LinhasRelatorio::texto(int linha, const QString& coluna) const
{
    QString s = textoDoValor(valor(linha, coluna));
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

Decimal LinhasRelatorio::decimal(int linha, const QString& coluna) const
{
    return decimalDoValor(valor(linha, coluna));
}

LinhasRelatorio Le_Linhas(const ConsultaRelatorio& consulta)
{
    QSqlQuery q = Executa_Select(consulta.sql, consulta.valores);
    LinhasRelatorio resultado;
    const QSqlRecord registro = q.record();
    const int colunas = registro.count();
    for (int i = 0; i < colunas; ++i)
        resultado.colunas << registro.fieldName(i).toUpper();
    while (q.next())
        for (int i = 0; i < colunas; ++i)
            resultado.valores.append(q.value(i));
    return resultado;
}

} // namespace pellurix::relatorios
