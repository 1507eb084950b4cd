#pragma once

#include <QString>

class QAbstractItemModel;

// Reading one field of a list by record number, as the registers that look at the previous row do.
namespace pellurix {

// The column whose header names the field (its Qt::UserRole value, else its text, without regard to case);
// -1 when none does.
int Coluna_Do_Campo(const QAbstractItemModel& modelo, const QString& campo);

// The field's text in record `registro` (1 is the first); empty when there is no such record or field.
QString Valor_Campo_Registro(const QAbstractItemModel& modelo, const QString& campo, int registro);

} // namespace pellurix
