#include "shared/firebird/EscritasConfig.h"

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
    static const QRegularExpression nomeDaTabela(
        QStringLiteral(R"((?<![\w$])CONFIG(?![\w$]))"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression escrita(
        QStringLiteral(R"(\b(UPDATE|INSERT|DELETE|MERGE)\b)"), QRegularExpression::CaseInsensitiveOption);
    if (!sql.contains(QLatin1String("config"), Qt::CaseInsensitive) || !nomeDaTabela.match(sql).hasMatch())
        return false;
    const bool leitura = tipo == isc_info_sql_stmt_select || tipo == isc_info_sql_stmt_select_for_upd;
    // A selectable block may still write: its text says so.
    return !leitura || escrita.match(sql).hasMatch();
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
