/*
 * Reads what the Firebird engine recorded about the current connection and judges the access plans
 * of its statements. The counter functions query the MON$ tables inside a transaction opened for
 * that call. The plan functions work as a chain: one lists the statement texts held by the
 * connection, prepares each again to get its plan, and the last picks out the plans that read too
 * much. The " | PLAN" text joining statement and plan is the format the last two share.
 */
#include "testsupport/ContadoresDaConexao.h"

#include "shared/data/SqlGenerico.h"
#include "shared/data/DadosCad.h"
#include "shared/data/Transacao.h"
#include "shared/firebird/ClienteFirebird.h"
#include "shared/firebird/ComandoPreparado.h"
#include "shared/firebird/ConexaoFirebird.h"
#include "shared/firebird/DriverFirebird.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QVariantList>

namespace pellurix::teste {

qint64 linhasDaConexao(const QStringList& tabelas, ContadorDeLinhas contador)
{
    // Rows read are sequential plus indexed reads. The other choice counts updates alone, so
    // inserted or deleted rows do not show.
    const QLatin1String soma = contador == ContadorDeLinhas::Lidas
        ? QLatin1String("R.MON$RECORD_SEQ_READS + R.MON$RECORD_IDX_READS")
        : QLatin1String("R.MON$RECORD_UPDATES");
    // One marker per table, with the names bound as values: two tables give IN (?,?). The list
    // needs at least one name.
    QStringList marcas;
    QVariantList valores;
    for (const QString& tabela : tabelas) {
        marcas << QStringLiteral("?");
        valores << tabela;
    }
    UnidadeDeTrabalho u;
    const TransacaoEmUso emUso(u);
    // COALESCE turns the sum into 0 when the connection has no statistics for these tables.
    return Consulta_Valor_SQL(QStringLiteral("SELECT COALESCE(SUM(%1), 0) FROM MON$ATTACHMENTS A JOIN "
                                             "MON$TABLE_STATS T ON T.MON$STAT_ID = A.MON$STAT_ID JOIN "
                                             "MON$RECORD_STATS R ON R.MON$STAT_ID = T.MON$RECORD_STAT_ID WHERE "
                                             "A.MON$ATTACHMENT_ID = CURRENT_CONNECTION AND T.MON$TABLE_NAME IN (%2)")
                                  .arg(soma, marcas.join(QLatin1Char(','))),
        valores)
        .toLongLong();
}

qint64 paginasDaConexao()
{
    UnidadeDeTrabalho u;
    const TransacaoEmUso emUso(u);
    return Consulta_Valor_SQL(QStringLiteral("SELECT I.MON$PAGE_FETCHES FROM MON$ATTACHMENTS A JOIN MON$IO_STATS I ON "
                                             "I.MON$STAT_ID = A.MON$STAT_ID WHERE A.MON$ATTACHMENT_ID = "
                                             "CURRENT_CONNECTION"))
        .toLongLong();
}

QString planoDoComando(const QString& sql)
{
    firebird::ConexaoFirebird* conexao = firebird::driverFirebird(banco())->conexao();
    const std::unique_ptr<firebird::ComandoPreparado> comando = conexao->preparar(sql, nullptr);
    firebird::Status st;
    // The plan text belongs to the prepared statement, so it is copied into a QString while
    // comando is still alive. The statement is prepared but not run.
    const char* plano = comando->comando()->getPlan(&st, false);
    st.verificar();
    return plano ? QString::fromUtf8(plano).trimmed() : QString();
}

QStringList planosDaConexao()
{
    QStringList textos;
    {
        // This block ends the query and its transaction before the loop below prepares the texts.
        UnidadeDeTrabalho u;
        const TransacaoEmUso emUso(u);
        QSqlQuery q = Executa_Select(QStringLiteral("SELECT S.MON$SQL_TEXT FROM MON$STATEMENTS S WHERE "
                                                    "S.MON$ATTACHMENT_ID = CURRENT_CONNECTION AND S.MON$SQL_TEXT IS "
                                                    "NOT NULL"));
        while (q.next()) {
            const QString texto = q.value(0).toString();
            // Leaves out the monitoring queries, this one included, and keeps a repeated text
            // once.
            if (!texto.contains(QLatin1String("MON$")) && !textos.contains(texto))
                textos << texto;
        }
    }
    QStringList planos;
    for (const QString& texto : std::as_const(textos)) {
        try {
            // The original text is prepared; only the joined entry is squeezed onto one line.
            planos << texto.simplified() + QStringLiteral(" | ") + planoDoComando(texto).simplified();
        } catch (const std::exception&) {
            // a statement that no longer prepares (a table a test dropped) plans nothing
        }
    }
    return planos;
}

QStringList planosQueLeemOHistorico(const QStringList& planos, const QStringList& aliasesPequenos)
{
    static const QRegularExpression indiceDaFilial(QStringLiteral("\\bFK_\\w*FILIA\\w*"));
    static const QRegularExpression varredura(QStringLiteral("\\b(\\w+) NATURAL"));
    // Rows taken in the order of one index and filtered by others: the walk passes every entry of the first.
    static const QRegularExpression caminhada(QStringLiteral("ORDER (\\w+) INDEX \\(([^)]*)\\)"));
    QStringList achados;
    for (const QString& p : planos) {
        // Cut at the last marker, so that words in the statement's own text cannot match the
        // patterns. Plans of subqueries come after the marker and are still examined.
        const QString plano = p.mid(p.lastIndexOf(QStringLiteral(" | PLAN")));
        bool leTudo = plano.contains(indiceDaFilial);
        for (auto it = caminhada.globalMatch(plano); it.hasNext() && !leTudo;) {
            const QRegularExpressionMatch m = it.next();
            // "ORDER PK_A INDEX (IX_B)" is caught because PK_A is not in the list; "ORDER IX_B
            // INDEX (IX_B)" passes.
            leTudo = !m.captured(2).split(QStringLiteral(", ")).contains(m.captured(1));
        }
        // One scanned alias outside the small ones is enough: "VB NATURAL" passes only when VB was
        // given.
        for (auto it = varredura.globalMatch(plano); it.hasNext() && !leTudo;)
            leTudo = !aliasesPequenos.contains(it.next().captured(1));
        if (leTudo)
            achados << p;
    }
    return achados;
}

} // namespace pellurix::teste
