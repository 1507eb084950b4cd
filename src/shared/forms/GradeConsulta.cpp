/*
 * Builds the grid and the two buttons of a look-up dialog and ties the buttons to its accept and
 * reject.
 */
#include "shared/forms/GradeConsulta.h"

#include <QDialog>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

namespace pellurix {

GradeConsulta Grade_Consulta(QDialog* dialogo, const QStringList& colunas)
{
    GradeConsulta partes;
    // The dialog is the parent of all three parts and frees them, so the plain pointers in the
    // returned struct must not be used after the dialog is gone.
    partes.grade = new QTableWidget(dialogo);
    partes.grade->setColumnCount(int(colunas.size()));
    partes.grade->setHorizontalHeaderLabels(colunas);
    partes.grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    partes.grade->setSelectionMode(QAbstractItemView::SingleSelection);
    partes.grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    partes.grade->verticalHeader()->hide();
    partes.ok = new QPushButton(QStringLiteral("OK Enter"), dialogo);
    QObject::connect(partes.ok, &QPushButton::clicked, dialogo, &QDialog::accept);
    partes.cancelar = new QPushButton(QStringLiteral("Cancelar ESC"), dialogo);
    QObject::connect(partes.cancelar, &QPushButton::clicked, dialogo, &QDialog::reject);
    return partes;
}

} // namespace pellurix
