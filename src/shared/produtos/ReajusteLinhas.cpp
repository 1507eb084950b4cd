#include "shared/produtos/ReajusteLinhas.h"

#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"

#include <QSqlQuery>

namespace pellurix {

namespace {

// Rows written by one statement of the apply.
constexpr int kLote = 100; // each UPDATE takes two of the 256 contexts a statement may hold

// The block that writes n rows of one table, each only where it still holds its old value; it answers the
// place of the first row that did not, -1 when all were written.
QString textoBloco(const AlvoReajuste& a, qsizetype n)
{
    exigirNomeSql(a.tabela);
    exigirNomeSql(a.coluna);
    exigirNomeSql(a.colunaChave);
    QString parametros;
    QString extra;
    if (a.fixo) {
        exigirNomeSql(a.fixo->first);
        parametros = QStringLiteral("X NUMERIC(18,8) = ?, ");
        extra = QStringLiteral(", ") + a.fixo->first + QStringLiteral(" = : X");
    }
    QString corpo;
    for (qsizetype i = 0; i < n; ++i) {
        const QString k = QString::number(i);
        parametros += (i ? QStringLiteral(", ") : QString()) + QStringLiteral("K") + k + QLatin1Char(' ') + a.tipoChave
            + QStringLiteral(" = ?, A") + k + QStringLiteral(" NUMERIC(18,8) = ?, N") + k
            + QStringLiteral(" NUMERIC(18,8) = ?");
        // (": NAME": the variables keep their colon, which the query layer would otherwise take for a placeholder.)
        corpo += QStringLiteral("UPDATE ") + a.tabela + QStringLiteral(" SET ") + a.coluna + QStringLiteral(" = : N")
            + k + extra + QStringLiteral(" WHERE ") + a.colunaChave + QStringLiteral(" = : K") + k
            + QStringLiteral(" AND COALESCE(") + a.coluna + QStringLiteral(", 0) = : A") + k
            + QStringLiteral("; IF (ROW_COUNT <> 1) THEN BEGIN R = ") + k + QStringLiteral("; SUSPEND; EXIT; END ");
    }
    return QStringLiteral("EXECUTE BLOCK (") + parametros + QStringLiteral(") RETURNS (R INTEGER) AS BEGIN ") + corpo
        + QStringLiteral("R = -1; SUSPEND; END");
}

} // namespace

QString Aplica_Linhas_Reajuste(const AlvoReajuste& a, const QList<LinhaReajuste>& linhas, TDescTransacao& t)
{
    if (linhas.isEmpty())
        return {};
    const TransacaoEmUso emUso(t);
    QSqlQuery cheio = Cria_Query(textoBloco(a, std::min<qsizetype>(kLote, linhas.size())));
    for (qsizetype inicio = 0; inicio < linhas.size(); inicio += kLote) {
        const qsizetype n = std::min<qsizetype>(kLote, linhas.size() - inicio);
        QVariantList valores;
        if (a.fixo)
            valores << QVariant::fromValue(a.fixo->second);
        for (qsizetype i = 0; i < n; ++i) {
            const LinhaReajuste& l = linhas[inicio + i];
            valores << l.chave << QVariant::fromValue(l.antigo) << QVariant::fromValue(l.novo);
        }
        QSqlQuery resto;
        const bool completo = n == kLote || inicio == 0;
        if (!completo)
            resto = Cria_Query(textoBloco(a, n));
        QSqlQuery& q = completo ? cheio : resto;
        executar(q, valores);
        const int r = q.next() ? q.value(0).toInt() : -1;
        q.finish();
        if (r >= 0)
            return linhas[inicio + r].produto;
    }
    return {};
}

} // namespace pellurix
