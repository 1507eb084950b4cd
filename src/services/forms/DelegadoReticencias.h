#pragma once

#include <QStyledItemDelegate>
#include <functional>

// A cell editor with a "..." button inside the text, as the look-up columns of the grids offer: the button
// drops what was typed in the cell and runs the caller's look-up for that cell. The editor is a plain line
// edit, so Enter, Tab and leaving the cell commit the typed text as in any other cell.
namespace pellurix {

class DelegadoReticencias : public QStyledItemDelegate {
    Q_OBJECT
public:
    using Consulta = std::function<void(const QModelIndex& celula)>;
    DelegadoReticencias(Consulta consulta, QObject* pai);

    QWidget* createEditor(QWidget* pai, const QStyleOptionViewItem& opcao, const QModelIndex& celula) const override;
    void updateEditorGeometry(
        QWidget* editor, const QStyleOptionViewItem& opcao, const QModelIndex& celula) const override;

private:
    Consulta m_consulta;
};

} // namespace pellurix
