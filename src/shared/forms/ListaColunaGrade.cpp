/*
 * Gives one grid column a combo box as its editor, filled from a query. The values are read once,
 * when the column is set up, and the delegate keeps its own copy, so later changes in the database
 * show only after another call. The grid needs its model beforehand, because the column is found
 * through it.
 */
#include "shared/forms/ListaColunaGrade.h"

#include "shared/data/CampoRegistro.h"
#include "shared/data/SqlGenerico.h"

#include <QComboBox>
#include <QSqlQuery>
#include <QStyledItemDelegate>
#include <QTableView>

namespace pellurix {

namespace {
class DelegadoLista : public QStyledItemDelegate {
public:
    DelegadoLista(QStringList itens, QObject* pai)
        : QStyledItemDelegate(pai)
        , m_itens(std::move(itens))
    {
    }

    QWidget* createEditor(QWidget* pai, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* lista = new QComboBox(pai);
        lista->addItems(m_itens);
        return lista;
    }
    void setEditorData(QWidget* editor, const QModelIndex& indice) const override
    {
        // The cast holds because createEditor makes nothing but combo boxes.
        auto* lista = static_cast<QComboBox*>(editor);
        lista->setCurrentIndex(lista->findText(indice.data(Qt::EditRole).toString()));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* modelo, const QModelIndex& indice) const override
    {
        modelo->setData(indice, static_cast<QComboBox*>(editor)->currentText(), Qt::EditRole);
    }

private:
    QStringList m_itens;
};
} // namespace

void Preenche_Lista_Coluna_Grade(const QString& campo, const QString& sql, QTableView* grade)
{
    if (!grade || !grade->model())
        return;
    const int coluna = Coluna_Do_Campo(*grade->model(), campo);
    if (coluna < 0)
        return;
    QStringList itens;
    QSqlQuery q = Abre_Query(sql);
    // A statement that failed leaves the query inactive, and the list stays empty.
    while (q.isActive() && q.next())
        itens << q.value(0).toString();
    // A view does not own its delegates; the grid, as the parent, frees this one.
    grade->setItemDelegateForColumn(coluna, new DelegadoLista(itens, grade));
}

} // namespace pellurix
