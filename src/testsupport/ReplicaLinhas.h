#pragma once

#include <QHash>
#include <QString>

namespace pellurix {
struct TDescTransacao;
}

// Many copies of rows written once as the program writes them (an order saved and its note), made by one statement
// per table: a fixture or a bench gets months or years of a shop in seconds, each copy shifted (its key, its day,
// its number) by the expressions given.
namespace pellurix::teste {

struct ModeloLinhas {
    QString tabela;
    QString condicao; // picks the model rows of the table, alias M ("M.CHAVE_TABELA IN (10, 11)")
    // The column's value in copy I (from 1), written over M's columns and I ("M.CHAVE_TABELA + I * 10"); the other
    // columns are copied as they stand.
    QHash<QString, QString> trocas;
};

// Writes `vezes` copies of each model row, in the caller's unit of work; the rows written. The connection's prepared
// statements are dropped: the next ones are planned for the tables as they now are.
// `diasAMais`: the days (over I) the copy's dates and moments move by, in each date or timestamp column `trocas`
// leaves alone; empty, they are copied.
int Replica_Linhas(
    const ModeloLinhas& modelo, int vezes, TDescTransacao& transacao, const QString& diasAMais = QString());

} // namespace pellurix::teste
