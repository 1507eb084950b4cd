#pragma once

#include <QStyledItemDelegate>
#include <functional>

// The "Código" cell of the commission grid: the plan typed, or chosen with the cell's "..." button
// (the plan look-up), which posts it as if typed.
namespace pellurix {

class EditorCodigoPlano : public QStyledItemDelegate {
    Q_OBJECT
public:
    using Escolha = std::function<int()>; // the plan chosen in the look-up; 0 when cancelled
    using Escolhido = std::function<void(int linha)>; // after the chosen plan was posted
    EditorCodigoPlano(Escolha escolha, Escolhido escolhido, QObject* pai);

    QWidget* createEditor(QWidget* pai, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override;
    void setEditorData(QWidget* editor, const QModelIndex& indice) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* modelo, const QModelIndex& indice) const override;

private:
    Escolha m_escolha;
    Escolhido m_escolhido;
};

} // namespace pellurix
