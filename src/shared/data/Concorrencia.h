#pragma once

#include <QString>

class QSqlQuery;
#include <QVariantList>
#include <exception>

// How a write that lost a race shows itself: a lock conflict, an update conflict or a deadlock with another
// workstation's transaction, or the row it waited for deleted by that transaction. The writer rolls back and may
// start its unit of work again (and then finds the row as the other left it).
namespace pellurix {

bool Conflito_Concorrencia(const std::exception& erro);

struct TDescTransacao;

// Runs, in the caller's transaction, a write guarded by the row's situation ("... WHERE CHAVE = ? AND
// SITUACAO = 'A'"): compare and set. The rows it touched; 0 also when the row was changed or deleted by another
// workstation's transaction that committed while this one waited for it. Any other failure raises.
int Altera_Se_Na_Situacao(const QString& sql, const QVariantList& valores, TDescTransacao& transacao);
// The same with a statement prepared once (Cria_Query) for many rows of one unit of work.
int Altera_Se_Na_Situacao(QSqlQuery& preparada, const QVariantList& valores, TDescTransacao& transacao);

} // namespace pellurix
