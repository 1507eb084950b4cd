#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace pellurix {

class TabelaGiro;

// Where such columns are read: a table, its integer primary key, and how many keys of the range spanned by
// the documents wanted may stand for each of them before the documents are read by their keys instead
// (0: always the range).
struct OrigemDadosGiro {
    const char* tabela;
    const char* chave;
    qint64 faixaPorDocumento;
};
// The client's columns that each document keeps (name, search text, phone). Every document has a row, so a
// filter that keeps a few documents over a year (one client, one seller) would read the year's rows.
inline constexpr OrigemDadosGiro kClienteDoDocumentoGiro { "VEN_ORCA", "CHAVE_TABELA", 8 };

// Columns of one row per document read apart from the main statement and joined in memory by the key:
// carried by the statement they were looked up and decoded once per item line instead of once per
// document (VEN_ORCA over a year of lines), or sorted along with every row (a long text). An inner join: a
// row whose document has no row in the origin is dropped. `colunas` are the origin's columns as the
// statement named them ("CLIENTE AS NOMECLIENTE"); they are placed, under those names, just before the
// column antesDe.
void juntarDadosDoDocumento(TabelaGiro& tabela, const QString& colunaChave, const QStringList& colunas,
    const QString& antesDe, const OrigemDadosGiro& origem = kClienteDoDocumentoGiro);

} // namespace pellurix
