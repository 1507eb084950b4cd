/*
 * Runs the SQL the other checks hand in and turns the results into plain values and display text.
 * Two readers do the querying, one for whole rows and one for a single value; the setting and
 * branch lookups are built on them, and the formatters keep no state.
 */
#include "testsupport/passeio/verdades/ConsultasVerdades.h"

#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace pellurix::passeio::verdades {

QList<Linha> linhas(const QString& sql, const QVariantList& valores)
{
    QList<Linha> resultado;
    QSqlQuery q = Executa_Select(sql, valores);
    const int colunas = q.record().count();
    while (q.next()) {
        Linha l;
        l.reserve(colunas);
        for (int c = 0; c < colunas; ++c)
            l << q.value(c);
        resultado << l;
    }
    return resultado;
}

QVariant valor(const QString& sql, const QVariantList& valores)
{
    QSqlQuery q = Executa_Select(sql, valores);
    // No row and a NULL column both count as null, so texto() makes either one empty.
    return q.next() ? q.value(0) : QVariant();
}

QString texto(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString().trimmed();
}

Decimal decimal(const QVariant& v)
{
    return decimalDoValor(v);
}

QString reais(const Decimal& v)
{
    return v.toString(2);
}

QString quantidade(const Decimal& v)
{
    QString t = v.toString(4);
    // The point test protects whole numbers: "10.0000" shrinks to "10." and then "10", where the
    // loop stops before eating the last zero.
    while (t.contains(QLatin1Char('.')) && (t.endsWith(QLatin1Char('0')) || t.endsWith(QLatin1Char('.'))))
        t.chop(1);
    return t;
}

QString dia(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

QString configuracao(const QString& chave, int filial)
{
    // If a key is repeated for a branch, the highest CHAVE_CONFIG wins; a missing one reads as
    // empty.
    return texto(valor(QStringLiteral("SELECT FIRST 1 CONTEUDO FROM CONFIG WHERE UPPER(SECAO_CAMPO) = ? AND FILIAL = ? "
                                      "ORDER BY CHAVE_CONFIG DESC"),
                     { chave.toUpper(), filial }))
        .toUpper();
}

QList<int> filiais()
{
    QList<int> r;
    for (const Linha& l : linhas(QStringLiteral("SELECT CODIGO FROM FILIAIS ORDER BY CODIGO")))
        r << l.at(0).toInt();
    return r;
}

} // namespace pellurix::passeio::verdades
