#pragma once

#include "shared/core/Decimal.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>
#include <utility>

// The rows a bulk price change plans (each row's key, old and new value, read first) and their writing: set-wise,
// a batch of rows per statement on the server, each row only where it still holds the value read, so a row
// another workstation changed meanwhile is never overwritten.
namespace pellurix {

struct TDescTransacao;

struct LinhaReajuste {
    QVariant chave; // PCO_PROD.CHAVE or PRODUTOS.CODIGO
    QString produto;
    Decimal antigo;
    Decimal novo;
};
// Writes planned rows of one table inside the caller's unit of work, a batch of rows per statement, each row
// only where its column still holds the old value; `fixo` (a column and its value) is set on every row written.
// The product of the first row whose value moved; empty when all were written.
struct AlvoReajuste {
    QString tabela;
    QString coluna;
    QString colunaChave;
    QString tipoChave; // "INTEGER", "VARCHAR(20)"
    std::optional<std::pair<QString, Decimal>> fixo;
};
QString Aplica_Linhas_Reajuste(const AlvoReajuste& alvo, const QList<LinhaReajuste>& linhas, TDescTransacao& transacao);

} // namespace pellurix
