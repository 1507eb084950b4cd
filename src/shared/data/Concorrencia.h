#pragma once

#include "shared/core/Erros.h"

#include <QString>
#include <QVariantList>
#include <exception>

class QSqlQuery;

// How a write that lost a race shows itself: a lock conflict, an update conflict or a deadlock with another
// workstation's transaction, or the row it waited for deleted by that transaction. The writer rolls back and may
// start its unit of work again (and then finds the row as the other left it).
namespace pellurix {

bool Conflito_Concorrencia(const std::exception& erro);

// A row the unit waited for was stored anew (deleted and inserted again) by another workstation's transaction that
// committed meanwhile: the waiting read finds nothing, though the row stands. Raised by the reader, it is a conflict
// like the others: the unit runs again and finds the row as the other left it.
class LinhaRegravada : public ErroBanco {
public:
    using ErroBanco::ErroBanco;
};

struct TDescTransacao;

// Runs, in the caller's transaction, a write guarded by the row's situation ("... WHERE CHAVE = ? AND
// SITUACAO = 'A'"): compare and set. The rows it touched; 0 also when the row was changed or deleted by another
// workstation's transaction that committed while this one waited for it. Any other failure raises.
int Altera_Se_Na_Situacao(const QString& sql, const QVariantList& valores, TDescTransacao& transacao);
// The same with a statement prepared once (Cria_Query) for many rows of one unit of work.
int Altera_Se_Na_Situacao(QSqlQuery& preparada, const QVariantList& valores, TDescTransacao& transacao);

} // namespace pellurix
