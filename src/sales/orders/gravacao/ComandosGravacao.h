#pragma once

#include <QString>
#include <QVariantList>
#include <exception>

// Small statements of the order save that need what the shared writers do not give: the rows a statement
// changed, and the kind of a database failure.
namespace pellurix {

struct TDescTransacao;

// Runs one statement in the transaction and answers how many rows it changed; database errors raise.
int executaContando(const QString& sql, TDescTransacao& transacao, const QVariantList& valores = {});

// Another transaction holds or changed the row (lock conflict, time-out, update conflict, deadlock):
// the work may start over.
bool conflitoDeConcorrencia(const std::exception& erro);

// A primary or unique key already taken.
bool chaveRepetida(const std::exception& erro);

} // namespace pellurix
