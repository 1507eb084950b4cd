/*
 * Finds a model's column by its header and reads the displayed text of one record in it.
 */
#include "shared/data/CampoRegistro.h"

#include <QAbstractItemModel>

namespace pellurix {

int Coluna_Do_Campo(const QAbstractItemModel& modelo, const QString& campo)
{
    for (int c = 0; c < modelo.columnCount(); ++c) {
        // A valid UserRole value hides the displayed title from the search, even if it is empty.
        // With repeated names the leftmost column wins.
        const QVariant nome = modelo.headerData(c, Qt::Horizontal, Qt::UserRole);
        const QString texto
            = nome.isValid() ? nome.toString() : modelo.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        if (texto.compare(campo, Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

QString Valor_Campo_Registro(const QAbstractItemModel& modelo, const QString& campo, int registro)
{
    const int coluna = Coluna_Do_Campo(modelo, campo);
    // Records count from 1 and model rows from 0, so rowCount() itself is a valid record.
    if (coluna < 0 || registro < 1 || registro > modelo.rowCount())
        return {};
    return modelo.index(registro - 1, coluna).data(Qt::DisplayRole).toString();
}

} // namespace pellurix
