#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace pellurix {

struct ContextoGravacao;
struct TDescTransacao;

// The header of a new order or quote: its VEN_BASIC row (35 columns) and its VEN_ORCA row (27 columns),
// inside the save's transaction. A net total of 0 raises FalhaGravacao; database errors raise as they are
// (the save tells a key clash from the rest).
void InsereVenBasic(const ContextoGravacao& contexto, TDescTransacao& transacao);
void InsereVenOrca(const ContextoGravacao& contexto, TDescTransacao& transacao);

// One header column as both saves write it: the insert in its row, the update of a saved document in one
// statement, or one logged statement per column, tagged in the save log, when a log is on.
struct CampoCabecalho {
    const char* coluna;
    const char* tag;
    QVariant valor;
};
// The VEN_BASIC columns a document's screen sets (the insert adds its identity and starting state) and
// the whole VEN_ORCA row, in the update's order.
QList<CampoCabecalho> camposVenBasic(const ContextoGravacao& contexto);
QList<CampoCabecalho> camposVenOrca(const ContextoGravacao& contexto);
// The update: "where CHAVE_TABELA = key", each column with its progress line.
void AlteraCabecalho(const ContextoGravacao& contexto, const QString& tabela, const QList<CampoCabecalho>& campos,
    TDescTransacao& transacao);

} // namespace pellurix
