#pragma once

#include <QStringList>

namespace pellurix::teste {

// What this connection did so far to the rows of these tables, from the engine's own counters: a test of how
// much a routine reads or changes, which no count of statements shows. Read in a transaction of its own: the
// counters are a snapshot taken once per transaction.
enum class ContadorDeLinhas { Lidas, Alteradas };
qint64 linhasDaConexao(const QStringList& tabelas, ContadorDeLinhas contador);
// The pages this connection fetched so far, of every table and index: the work a walk along an index does, which
// reads no row it passes over and so no count of rows shows.
qint64 paginasDaConexao();

// The plan the engine chose for the statement, prepared on this connection as the program would prepare it
// ("PLAN JOIN (VB INDEX (...), NF INDEX (...))", one "PLAN" per subquery before the statement's own).
QString planoDoComando(const QString& sql);

// The statements this connection keeps prepared (the program keeps those it ran), each with its plan:
// "statement | PLAN ...". After a routine on a connection whose statements were dropped (Replica_Linhas drops them),
// the plans the routine ran with.
QStringList planosDaConexao();

// Those of `planos` that read a branch's whole index (FK_..._FILIAIS and its kind: every row of the history is of
// the branch), walk an index in its order filtered by another ("ORDER PK_... INDEX (IX_...)": from its first entry),
// or scan a table whole (NATURAL), but for the aliases of small tables given.
QStringList planosQueLeemOHistorico(const QStringList& planos, const QStringList& aliasesPequenos = {});

} // namespace pellurix::teste
