/*
 * Reads the rows of a stored NF into memory, so later steps work on plain values and not on open
 * queries. Linhas_Consulta runs one statement and copies its rows; Abre_Conjuntos_NF calls it for
 * six sets in turn, writing a mark to the log before and after each. The log function must be
 * callable, as it is called without a test.
 */
#include "nfe/emission/ConjuntosNF.h"

#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace pellurix::nfe {

// NULL is tested first, so it gives an empty text and not a zero. Decimal and double then take the
// same normalising route, so a number reads alike whichever type the column arrives in.
QString LinhaNF::txt(const QString& coluna) const
{
    const QVariant& v = valor(coluna);
    if (v.isNull())
        return {};
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>().normalizado().toString();
    if (v.metaType().id() == QMetaType::Double)
        return decimalDoValor(v).normalizado().toString();
    return v.toString();
}

Decimal LinhaNF::dec(const QString& coluna) const
{
    return decimalDoValor(valor(coluna));
}

// The name index is built at the first row and shared by the rest through the pointer; a statement
// without rows gives an empty list and builds none.
QList<LinhaNF> Linhas_Consulta(const QString& sql, const QVariantList& valores)
{
    QSqlQuery q = Executa_Select(sql, valores);
    QList<LinhaNF> linhas;
    std::shared_ptr<LinhaNF::Indices> indices;
    int colunas = 0;
    while (q.next()) {
        if (!indices) {
            // The first of two columns of one name wins (a join's key columns, the unit price read first).
            indices = std::make_shared<LinhaNF::Indices>();
            const QSqlRecord r = q.record();
            colunas = r.count();
            // A repeated name is inserted again with the position it already holds: a column found
            // at 0 and again at 7 stays at 0.
            for (int i = 0; i < colunas; ++i)
                indices->insert(r.fieldName(i).toUpper(), indices->value(r.fieldName(i).toUpper(), i));
        }
        QList<QVariant> linha;
        linha.reserve(colunas);
        for (int i = 0; i < colunas; ++i)
            linha << q.value(i);
        linhas << LinhaNF(indices, std::move(linha));
    }
    return linhas;
}

ConjuntosNF Abre_Conjuntos_NF(qint64 chave, int filial, const std::function<void(const QString&)>& log)
{
    ConjuntosNF c;
    char letra = 'a';
    // The letter advances at each call, so the twelve marks end in a to l, two for each set; the
    // last one in the log shows which statement was reached.
    const auto marca = [&] { log(QStringLiteral("15040219260101") + QLatin1Char(letra++)); };
    // Without a row the set is an empty LinhaNF: vazia() is true and each column reads as null.
    const auto primeira = [](const QList<LinhaNF>& l) { return l.isEmpty() ? LinhaNF() : l.first(); };
    marca();
    // The branch filters this set alone, so a key paired with another branch leaves venBasic empty
    // while the other sets may still fill.
    c.venBasic = primeira(Linhas_Consulta(
        QStringLiteral("select * from VEN_BASIC where CHAVE_TABELA = ? and FILIAL = ?"), { chave, filial }));
    marca();
    marca();
    c.venOrca = primeira(Linhas_Consulta(QStringLiteral("select * from VEN_ORCA  where CHAVE_TABELA = ?"), { chave }));
    marca();
    marca();
    c.venNF = primeira(Linhas_Consulta(QStringLiteral("select * from VEN_NF    where CHAVE_TABELA = ?"), { chave }));
    marca();
    marca();
    // The cast column comes before vi.*, so VALOR_UNITARIO resolves to the double and not to the
    // table's own column.
    c.itens = Linhas_Consulta(QStringLiteral("select cast(vi.valor_unitario as double precision) as valor_unitario, "
                                             "vi.* from VEN_ITENS vi where CHAVE_TABELA = ?"),
        { chave });
    marca();
    marca();
    c.servicos = Linhas_Consulta(
        QStringLiteral("select * from VEN_SERV  where CHAVE_TABELA = ? Order by ORDEM_ITEM"), { chave });
    marca();
    marca();
    // The left join keeps an instalment whose plan is not registered, with null plan columns.
    // VEN_PLANO's columns come first, so CODIGO_PLANO is read from the instalment.
    c.planos = Linhas_Consulta(QStringLiteral("SELECT * FROM VEN_PLANO LEFT JOIN PLANOS_PG ON PLANOS_PG.CODIGO_PLANO = "
                                              "VEN_PLANO.CODIGO_PLANO where CHAVE_TABELA = ? Order by VENCIMENTO"),
        { chave });
    marca();
    return c;
}

} // namespace pellurix::nfe
