#pragma once

#include <QString>
#include <QStringList>

// The statements of an upgrade step, as isql reads a script: each ends with the terminator (";" unless a
// "SET TERM" changed it, for PSQL bodies); comments are dropped; quoted texts and names are kept whole.
namespace pellurix {

// Raises Erro naming the problem: a statement left without its terminator, an unclosed quote or comment, or a
// statement a step may not hold (it is one transaction the program runs: no COMMIT, ROLLBACK, SET TRANSACTION,
// CONNECT, CREATE or DROP DATABASE, nor the isql settings SET NAMES, SET SQL DIALECT, SET AUTODDL).
QStringList Comandos_Do_Passo(const QString& texto);

// The tables the statements fill, change or index (INSERT INTO, UPDATE, DELETE FROM, MERGE INTO, ALTER TABLE,
// CREATE INDEX ... ON), upper case, each once.
QStringList Tabelas_Dos_Comandos(const QStringList& comandos);

} // namespace pellurix
