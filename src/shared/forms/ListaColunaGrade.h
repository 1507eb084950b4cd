#pragma once

#include <QString>

class QTableView;

// The pick list of a grid column: the cell is edited in a drop-down list of the values a statement gives.
namespace pellurix {

// Runs the statement (written in code) and makes its first column the pick list of the first grid column
// whose header names the field (Coluna_Do_Campo). A grid without that column is left as it is.
void Preenche_Lista_Coluna_Grade(const QString& campo, const QString& sql, QTableView* grade);

} // namespace pellurix
