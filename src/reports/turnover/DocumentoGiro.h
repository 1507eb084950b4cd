#pragma once

#include <QString>
#include <QStringList>

namespace pellurix {

class TabelaGiro;

// The client's columns that each document keeps (VEN_ORCA: name, search text, phone), read apart from the
// item lines and joined in memory: carried by the statement over a year of item lines they were looked up
// and decoded once per line instead of once per document. An inner join: a line whose document has no
// VEN_ORCA row is dropped. `colunas` are VEN_ORCA's text columns as the statement named them ("CLIENTE AS
// NOMECLIENTE"); they are placed, under those names, just before the column antesDe.
void juntarDadosDoDocumento(
    TabelaGiro& tabela, const QString& colunaChave, const QStringList& colunas, const QString& antesDe);

} // namespace pellurix
