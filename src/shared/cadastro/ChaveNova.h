#pragma once

#include <QStringList>
#include <QVariantList>

namespace pellurix {

struct TDescTransacao;

// Inserts a row whose integer key is the highest stored plus one (1 on an empty table), inside the
// caller's transaction. Two workstations may draw the same key at the same moment: the second insert then
// fails on the table's key, and a fresh key is drawn (past the one that clashed) instead of failing the
// save. Any other failure raises. Answers the key written.
qint64 Insere_Com_Chave_Nova(const QString& tabela, const QString& colunaChave, const QStringList& colunas,
    const QVariantList& valores, TDescTransacao& transacao);

// True when a database error says that a primary or unique key already holds the value.
bool Erro_Chave_Duplicada(const QString& erro);

} // namespace pellurix
