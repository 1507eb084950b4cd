#pragma once

#include <QSqlDatabase>
#include <QStringList>

// The structure of a database as read from its system tables, one sorted line per object: tables and views,
// columns (order, type, length, scale, precision, character set and collation, nullability, default, domain,
// computed source), domains, indexes (columns in order, unique, descending, active, expression), constraints
// (kind, index, the key a foreign key references and its rules, a check's condition), generators, triggers,
// procedures, functions and exceptions. Names Firebird makes up (RDB$..., INTEG_...) are replaced by what the
// object holds, so two databases built two ways compare line by line.
namespace pellurix {

QStringList Descreve_Estrutura(const QSqlDatabase& db);

// The lines of `a` that `b` lacks and those of `b` that `a` lacks, for a test's failure message.
QString Diferencas_Estrutura(const QStringList& a, const QStringList& b);

} // namespace pellurix
