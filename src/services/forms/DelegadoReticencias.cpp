#include "services/forms/DelegadoReticencias.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace pellurix {

DelegadoReticencias::DelegadoReticencias(Consulta consulta, QObject* pai)
    : QStyledItemDelegate(pai)
    , m_consulta(std::move(consulta))
{
}

QWidget* DelegadoReticencias::createEditor(QWidget* pai, const QStyleOptionViewItem&, const QModelIndex& celula) const
{
    auto* editor = new QWidget(pai);
    auto* layout = new QHBoxLayout(editor);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* texto = new QLineEdit(editor);
    texto->setFrame(false);
    auto* botao = new QToolButton(editor);
    botao->setObjectName(QStringLiteral("BtnReticencias"));
    botao->setText(QStringLiteral("..."));
    botao->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(texto);
    layout->addWidget(botao);
    editor->setFocusProxy(texto);
    const QPersistentModelIndex alvo(celula);
    connect(botao, &QToolButton::clicked, this, [this, editor, alvo] {
        // Closed first without its text, so the look-up's choice is not written over when the editor goes.
        emit const_cast<DelegadoReticencias*>(this)->closeEditor(editor, QAbstractItemDelegate::NoHint);
        if (alvo.isValid())
            m_consulta(alvo);
    });
    return editor;
}

void DelegadoReticencias::setEditorData(QWidget* editor, const QModelIndex& celula) const
{
    if (auto* texto = editor->findChild<QLineEdit*>())
        texto->setText(celula.data(Qt::EditRole).toString());
}

void DelegadoReticencias::setModelData(QWidget* editor, QAbstractItemModel* modelo, const QModelIndex& celula) const
{
    if (auto* texto = editor->findChild<QLineEdit*>())
        modelo->setData(celula, texto->text(), Qt::EditRole);
}

} // namespace pellurix
