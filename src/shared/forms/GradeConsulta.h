#pragma once

#include <QStringList>

class QDialog;
class QPushButton;
class QTableWidget;

namespace pellurix {

// What every look-up dialog shows the same way: a grid of the given columns, whole rows, one at a time, read
// only, no row numbers; "OK Enter" accepts the dialog, "Cancelar ESC" rejects it. The caller lays them out.
struct GradeConsulta {
    QTableWidget* grade = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancelar = nullptr;
};
GradeConsulta Grade_Consulta(QDialog* dialogo, const QStringList& colunas);

} // namespace pellurix
