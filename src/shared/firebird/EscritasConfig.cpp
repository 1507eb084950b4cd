/*
 * Recognizes from a statement's text, type and bound values whether it may change CONFIG, and
 * keeps the process-wide count of such changes. The count is one atomic shared by all threads, and
 * readers compare two readings of it instead of using its value.
 */
#include "shared/firebird/EscritasConfig.h"

#include "shared/config/ChavesVivas.h"

#include <QRegularExpression>
#include <atomic>
#include <ibase.h>

namespace pellurix::firebird {

namespace {
std::atomic<quint64>& contador()
{
    static std::atomic<quint64> alteracoes { 0 };
    return alteracoes;
}
} // namespace

bool Comando_Altera_Config(const QString& sql, unsigned tipo)
{
    // Matches CONFIG only as a whole name: CONFIG_X, MYCONFIG and CONFIG$A do not count.
    static const QRegularExpression nomeDaTabela(
        QStringLiteral(R"((?<![\w$])CONFIG(?![\w$]))"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression escrita(
        QStringLiteral(R"(\b(UPDATE|INSERT|DELETE|MERGE)\b)"), QRegularExpression::CaseInsensitiveOption);
    // The plain substring search comes first to spare most statements the regular expression.
    if (!sql.contains(QLatin1String("config"), Qt::CaseInsensitive) || !nomeDaTabela.match(sql).hasMatch())
        return false;
    const bool leitura = tipo == isc_info_sql_stmt_select || tipo == isc_info_sql_stmt_select_for_upd;
    // A selectable block may still write: its text says so.
    return !leitura || escrita.match(sql).hasMatch();
}

bool Altera_So_Chave_Viva(const QString& sql, const QVariantList& valores)
{
    // The pattern is anchored at both ends, so an extra column, an OR or a second key makes the
    // answer false. Group 1 is a bound key, group 2 a literal one.
    static const QRegularExpression forma(
        QStringLiteral(R"(^\s*UPDATE\s+CONFIG\s+SET\s+CONTEUDO\s*=\s*(?:\?|'[^'?]*'|CONTEUDO)\s+WHERE\s+)"
                       R"((?:UPPER\s*\(\s*SECAO_CAMPO\s*\)|SECAO_CAMPO)\s*=\s*(?:(\?)|'([^']*)'))"
                       R"((?:\s+AND\s+(?:FILIAL\s*=\s*(?:\?|\d+)|CONTEUDO\s*<>\s*''))*\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = forma.match(sql);
    if (!m.hasMatch())
        return false;
    QString chave = m.captured(2);
    // Group 1 has a start only when the key is bound. The placeholders before it give its index:
    // in "SET CONTEUDO = ? WHERE SECAO_CAMPO = ?" one precedes it, so the key is valores[1]; with
    // too few values the answer is false.
    if (m.capturedStart(1) >= 0) {
        const qsizetype posicao = sql.left(m.capturedStart(1)).count(QLatin1Char('?'));
        if (posicao >= valores.size())
            return false;
        chave = valores.at(posicao).toString();
    }
    return Chave_Config_Viva(chave);
}

quint64 Alteracoes_Config()
{
    return contador().load(std::memory_order_acquire);
}

void Registra_Alteracao_Config()
{
    contador().fetch_add(1, std::memory_order_acq_rel);
}

} // namespace pellurix::firebird
