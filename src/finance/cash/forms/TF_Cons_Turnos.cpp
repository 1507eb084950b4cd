/*
 * Shows the shifts of TURNOS in a grid and gives the caller a field of the chosen row by its name.
 * The table is read once, in the constructor, so an open window does not follow later changes.
 * After that the grid cells are the only store, and campo reads its answers from them.
 */
#include "finance/cash/forms/TF_Cons_Turnos.h"

#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>

namespace pellurix {

TF_Cons_Turnos::TF_Cons_Turnos(QWidget* pai)
    : FormularioBase(QStringLiteral("F_Cons_Turnos"), QStringLiteral("CONSULTA"), pai)
{
    setWindowTitle(QStringLiteral("F_Cons_Turnos"));
    auto* grade = new QGridLayout(this);
    Grid = new QTableWidget(0, 2, this);
    Grid->setObjectName(QStringLiteral("DBGrid1"));
    Grid->setHorizontalHeaderLabels({ QStringLiteral("Turno"), QStringLiteral("Situação") });
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->horizontalHeader()->setStretchLastSection(true);
    grade->addWidget(Grid, 0, 0, 1, 2);
    auto* ok = new QPushButton(QStringLiteral("OK Enter"), this);
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar ESC"), this);
    grade->addWidget(ok, 1, 0);
    grade->addWidget(cancelar, 1, 1);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    // The select order fixes the grid columns, 0 for TURNO and 1 for SITUACAO, which campo relies
    // on.
    QSqlQuery q = Executa_Select(QStringLiteral("select TURNO, SITUACAO from TURNOS order by ORDEM"));
    while (q.next()) {
        const int linha = Grid->rowCount();
        Grid->insertRow(linha);
        Grid->setItem(linha, 0, new QTableWidgetItem(textoDoCampo(q, 0).trimmed()));
        Grid->setItem(linha, 1, new QTableWidgetItem(textoDoCampo(q, 1).trimmed()));
    }
    // Starts on the last shift by ORDEM: with three shifts, row 2.
    if (Grid->rowCount() > 0)
        Grid->selectRow(Grid->rowCount() - 1);
    resize(320, 300);
}

// An empty QVariant answers both an unknown field name and a grid with no current row.
QVariant TF_Cons_Turnos::campo(const QString& nome) const
{
    const int linha = Grid->currentRow();
    if (linha < 0)
        return {};
    if (nome == QLatin1String("TURNO"))
        return Grid->item(linha, 0)->text();
    if (nome == QLatin1String("SITUACAO"))
        return Grid->item(linha, 1)->text();
    return {};
}

bool TF_Cons_Turnos::teclasProprias(QKeyEvent* evento)
{
    switch (evento->key()) {
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter confirms only from the grid, so that on the cancel button it is not taken as an
        // OK.
        if (!Grid->hasFocus())
            return false;
        accept();
        return true;
    default:
        return false;
    }
}

} // namespace pellurix
