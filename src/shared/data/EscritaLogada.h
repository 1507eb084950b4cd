#pragma once

#include "shared/data/ValoresSql.h"

#include <QStringList>
#include <QVariantList>
#include <memory>
#include <utility>

namespace pellurix {

struct TDescTransacao;

// Writes of one row inside the caller's transaction (none is started here; running without one
// raises). The table argument is the table name, or "ARQ_LOG=<log>|<line id>|<TABLE>", which adds
// lines to the operation log around the statement. Text values holding a double quote or a lone grave
// accent are told to the user and written without it, unless the value carries
// "|FORCAR_ACEITACAO_DE_ASPAS_DUPLAS=SIM|" or "|FORCAR_ACEITACAO_DE_CRASE_SOLTO=SIM|" (always removed).
// With GERAL-SALVAR_LOGS_SCRIPTS_EXC_ALT = "S" each statement leaves a script log. Database errors raise.
bool InsereRegisto(
    const QString& tabela, const QStringList& colunas, const QVariantList& valores, TDescTransacao& transacao);
// The insert of InsereRegisto prepared once for many rows of one table in the caller's transaction (the items
// of a sale): each row cleaned, logged and run as InsereRegisto would, without building and preparing the
// statement again. Values only (no SQL expressions); the object lives no longer than the unit of work.
class InsercaoLogada {
public:
    InsercaoLogada(const QString& tabela, const QStringList& colunas, TDescTransacao& transacao);
    ~InsercaoLogada();
    InsercaoLogada(const InsercaoLogada&) = delete;
    InsercaoLogada& operator=(const InsercaoLogada&) = delete;
    void inserir(const QVariantList& valores);

private:
    struct Dados;
    std::unique_ptr<Dados> m_dados;
    TDescTransacao& m_transacao;
};
bool AlteraRegistro(const QString& tabela, const QString& coluna, const QVariant& valor, const Condicao& condicao,
    TDescTransacao& transacao);
bool ExcluiRegistro(const QString& tabela, const Condicao& condicao, TDescTransacao& transacao);
// Whether a write to `tabela` (as the writes above take it) leaves log lines: the script log on, or an operation
// log named in it.
bool EscritaDeixaLog(const QString& tabela, const TDescTransacao& transacao);
// Several columns of the rows `condicao` selects in one statement, each value cleaned as AlteraRegistro cleans it.
// It leaves no script log: where EscritaDeixaLog, AlteraRegistro writes one logged statement per column.
void AlteraColunas(const QString& tabela, const QList<std::pair<QString, QVariant>>& colunas,
    const Condicao& condicao, TDescTransacao& transacao);

// Script logs.
QString Le_Config_Salvar_Logs_Scripts();
// Path of the script log of a statement, its folders created; empty (after the box) for a bad kind.
// Statements that share a path (same transaction, table and second) are appended to one file.
QString Pasta_Mais_Arq_Log_Scripts_Exc_Alt(
    const QString& tipo, const QString& tabela, const QString& operacao, const TDescTransacao& transacao);
bool Grava_Log_Script(const QString& tipo, const QString& tabela, const QString& operacao, const QString& sql,
    const TDescTransacao& transacao);

} // namespace pellurix
