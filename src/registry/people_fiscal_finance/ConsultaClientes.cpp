/*
 * Builds the statements of the client look-up and the debt and status texts shown with it. The
 * search functions only compose a PassoBusca, SQL beside its bound values, and run nothing; the
 * two overdue functions do query DUP_REC. Each search starts from the same base statement and
 * appends conditions and then an order, so every appended piece must begin with a space. Bound
 * values must be listed in the order in which their "?" stand in the text.
 */
#include "registry/people_fiscal_finance/ConsultaClientes.h"

#include "platform/Relogio.h"
#include "shared/consultas/BuscaConsulta.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"

#include <QSqlQuery>

namespace pellurix {

// The base ends inside a where clause, so that any condition can follow with a plain "and". The
// header's extern declaration gives this constant external linkage, which a const at namespace
// level would otherwise lack.
const QString kSqlBaseClientes = QStringLiteral("select C.*\nfrom CLIENTES C\nwhere C.CODIGO_CLIENTE  is not null");
const QString kOrdemInicialClientes = QStringLiteral(" order by  C.NOME ");

namespace {
// One row per search column, indexed by the column number, so the rows must stay in the header's
// order. The two telephone searches sort by name.
struct ColunaCliente {
    const char* condicao;
    const char* ordem;
};
// The condition and order of the incremental search per search column.
constexpr ColunaCliente kColunas[] = {
    { " and C.Nome          like ?", " order by  C.NOME " },
    { " and C.Nome_fantasia like ?", " order by  C.NOME_FANTASIA " },
    { " and C.CGC_CPF       like ?", " order by  C.CGC_CPF " },
    { " and C.PESQUISA1     like ?", " order by  C.PESQUISA1 " },
    { " and C.FONE1         like ?", " order by  C.NOME " },
    { " and C.FONE2         like ?", " order by  C.NOME " },
};

PassoBusca consultar(const QString& sql, QVariantList valores = {})
{
    PassoBusca passo;
    passo.tipo = PassoBusca::Consultar;
    passo.sql = sql;
    passo.valores = std::move(valores);
    return passo;
}
} // namespace

PassoBusca Busca_Incremental_Clientes(const QString& texto, int coluna)
{
    // The guard also keeps the index inside the six rows of kColunas. The added "is null"
    // contradicts the base's "is not null", so the statement is still valid and has the same
    // columns but yields no rows. "AN" gives the empty list, "ANA" searches for "%ANA%".
    if (texto.size() < 3 || coluna < 0 || coluna > 5)
        return consultar(kSqlBaseClientes + QStringLiteral(" And CODIGO_CLIENTE is null "));
    const ColunaCliente& c = kColunas[coluna];
    return consultar(kSqlBaseClientes + QString::fromLatin1(c.condicao) + QString::fromLatin1(c.ordem),
        { QLatin1Char('%') + texto + QLatin1Char('%') });
}

PassoBusca Filtro_Clientes(const QString& texto, int coluna, bool parcial, bool desativados, const QString& ordem)
{
    QString condicao;
    QVariantList valores;
    const QString desativado = desativados ? QStringLiteral(" ") : QStringLiteral(" And C.DESATIVADO <>'S'");
    // "ANA" gives "ANA%", or "%ANA%" with `parcial`.
    const QString padrao = (parcial ? QStringLiteral("%") : QString()) + texto + QLatin1Char('%');
    // The text the matches start with, which the column's index finds, beside the pattern as typed.
    const auto comeca = [&](const QString& coluna) {
        // The lambda's `coluna` is the SQL column's name and hides the outer column number. An
        // empty prefix leaves out STARTING WITH, and only the LIKE remains.
        const QString prefixo = Prefixo_Like(padrao, false);
        QString sql = desativado;
        if (!prefixo.isEmpty()) {
            sql += QStringLiteral(" And ") + coluna + QStringLiteral(" STARTING WITH ?");
            valores << prefixo;
        }
        // The pattern is bound after the prefix because its "?" comes second in the text.
        valores << padrao;
        return sql + QStringLiteral(" And ") + coluna + QStringLiteral(" LIKE ?");
    };
    if (coluna == 0) {
        condicao = comeca(QStringLiteral("C.NOME"));
    } else if (coluna == 2) {
        condicao = comeca(QStringLiteral("C.CGC_CPF"));
    } else if (coluna == 1) {
        condicao = desativado;
    }
    // `ordem` enters the statement as text, not as a bound value, so it has to be a fixed clause
    // such as those Ordem_Coluna_Clientes returns.
    return consultar(kSqlBaseClientes + condicao + ordem, valores);
}

QString Ordem_Coluna_Clientes(int coluna, const QString& ordemAtual)
{
    switch (coluna) {
    case 0:
        return QStringLiteral(" order by C.NOME");
    case 1:
        return QStringLiteral(" order by C.NOME_FANTASIA");
    case 2:
        return QStringLiteral(" order by C.CGC_CPF");
    default:
        return ordemAtual;
    }
}

Decimal TotDuplic_EmAtraso(const QString& codigoCliente)
{
    bool ok = false;
    // A code that is not a whole number gives zero without touching the database. An installment
    // due today does not count, since the comparison is strictly "before".
    const qint64 codigo = codigoCliente.trimmed().toLongLong(&ok);
    if (!ok)
        return Decimal(0);
    QSqlQuery q = Executa_Select(QStringLiteral("select sum(VALOR) from DUP_REC where CODIGO_CLIENTE = ? and "
                                                "SITUACAO = 'A' and DATA_VENCIMENTO < ?"),
        { codigo, plataforma::hoje() });
    return q.next() ? decimalDoCampo(q, 0) : Decimal(0);
}

QHash<QString, Decimal> Atrasos_Clientes(const QStringList& codigos)
{
    QHash<QString, Decimal> atrasos;
    // Today's date goes in first because its "?" precedes those of the code list.
    QVariantList valores { plataforma::hoje() };
    QStringList marcas;
    for (const QString& codigo : codigos) {
        bool ok = false;
        const qint64 numero = codigo.trimmed().toLongLong(&ok);
        // Each code starts at zero, and the query then overwrites those it returns; a client with
        // nothing overdue has no row in the grouped result. Codes "12", "x" and "15" give the
        // marks "?,?" and the values today, 12, 15, while "x" simply stays at zero.
        atrasos.insert(codigo, Decimal(0));
        if (ok) {
            valores << numero;
            marcas << QStringLiteral("?");
        }
    }
    // Without a numeric code the list would read "in ()", which is not valid SQL.
    if (marcas.isEmpty())
        return atrasos;
    QSqlQuery q = Executa_Select(QStringLiteral("select CODIGO_CLIENTE, sum(VALOR) from DUP_REC where SITUACAO = 'A' "
                                                "and DATA_VENCIMENTO < ? and CODIGO_CLIENTE in (")
            + marcas.join(QLatin1Char(',')) + QStringLiteral(") group by CODIGO_CLIENTE"),
        valores);
    while (q.next())
        atrasos.insert(textoDoCampo(q, 0), decimalDoCampo(q, 1));
    return atrasos;
}

QString Texto_Divida_Cliente(const QString& codigo, const Decimal& atraso)
{
    const QString cliente = QStringLiteral("Cliente [") + codigo + QLatin1Char(']');
    // Zero and negative amounts take the "NÃO possui" text. A positive one is rounded half up to
    // two places and its point becomes a comma, so 80.50 reads "80,50".
    if (atraso > Decimal(0))
        return cliente + QStringLiteral(" Possui R$ ")
            + atraso.toString(2, Arredondamento::MeioParaCima).replace(QLatin1Char('.'), QLatin1Char(','))
            + QStringLiteral(" de contas em  atraso ");
    return cliente + QStringLiteral(" NÃO possui contas em  atraso ");
}

QString Texto_Cliente_Bloqueado(const QString& codigo, bool desativado)
{
    return QStringLiteral("Cliente [") + codigo + QLatin1Char(']')
        + (desativado ? QStringLiteral(" está DESATIVADO.") : QStringLiteral(" está ATIVADO."));
}

} // namespace pellurix
