#pragma once

#include <QStyledItemDelegate>
#include <functional>

// A cell editor with a "..." button beside the text, as the look-up columns of the grids offer: the button
// drops what was typed in the cell and runs the caller's look-up for that cell.
namespace pellurix {

class DelegadoReticencias : public QStyledItemDelegate {
    Q_OBJECT
public:
    using Consulta = std::function<void(const QModelIndex& celula)>;
    DelegadoReticencias(Consulta consulta, QObject* pai);

    QWidget* createEditor(QWidget* pai, const QStyleOptionViewItem& opcao, const QModelIndex& celula) const override;
    void setEditorData(QWidget* editor, const QModelIndex& celula) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* modelo, const QModelIndex& celula) const override;

private:
    Consulta m_consulta;
};

} // namespace pellurix
