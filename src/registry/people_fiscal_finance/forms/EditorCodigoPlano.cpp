/*
 * Builds a grid cell editor that is a line edit plus a "..." button, and moves its text to and
 * from the model. The view fills it through setEditorData and saves through setModelData; both
 * find the edit by its object name, so that name must match the one given in createEditor. A plan
 * picked with the button takes the same saving path.
 */
#include "registry/people_fiscal_finance/forms/EditorCodigoPlano.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPersistentModelIndex>
#include <QRegularExpressionValidator>
#include <QToolButton>

namespace pellurix {

EditorCodigoPlano::EditorCodigoPlano(Escolha escolha, Escolhido escolhido, QObject* pai)
    : QStyledItemDelegate(pai)
    , m_escolha(std::move(escolha))
    , m_escolhido(std::move(escolhido))
{
}

QWidget* EditorCodigoPlano::createEditor(QWidget* pai, const QStyleOptionViewItem&, const QModelIndex& indice) const
{
    auto* editor = new QWidget(pai);
    editor->setAutoFillBackground(true);
    auto* linha = new QHBoxLayout(editor);
    linha->setContentsMargins(0, 0, 0, 0);
    linha->setSpacing(0);
    auto* codigo = new QLineEdit(editor);
    codigo->setObjectName(QStringLiteral("CodigoPlano"));
    codigo->setFrame(false);
    // At most nine digits, so a typed code such as 999999999 still fits an int; empty text is
    // allowed.
    codigo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), codigo));
    auto* botao = new QToolButton(editor);
    botao->setObjectName(QStringLiteral("BotaoPlano"));
    botao->setText(QStringLiteral("..."));
    // Clicking the button leaves the focus in the edit.
    botao->setFocusPolicy(Qt::NoFocus);
    linha->addWidget(codigo, 1);
    linha->addWidget(botao);
    editor->setFocusProxy(codigo);
    auto* delegado = const_cast<EditorCodigoPlano*>(this);
    // The index is persistent because rows may move or vanish while the look-up is open.
    connect(botao, &QToolButton::clicked, editor, [delegado, editor, codigo, alvo = QPersistentModelIndex(indice)] {
        const int plano = delegado->m_escolha();
        if (plano == 0 || !alvo.isValid())
            return;
        codigo->setText(QString::number(plano));
        // Commit first, so the model already holds the plan when m_escolhido receives the row.
        emit delegado->commitData(editor);
        emit delegado->closeEditor(editor, QAbstractItemDelegate::NoHint);
        delegado->m_escolhido(alvo.row());
    });
    return editor;
}

void EditorCodigoPlano::setEditorData(QWidget* editor, const QModelIndex& indice) const
{
    if (auto* codigo = editor->findChild<QLineEdit*>(QStringLiteral("CodigoPlano")))
        codigo->setText(indice.data(Qt::EditRole).toString());
}

void EditorCodigoPlano::setModelData(QWidget* editor, QAbstractItemModel* modelo, const QModelIndex& indice) const
{
    if (auto* codigo = editor->findChild<QLineEdit*>(QStringLiteral("CodigoPlano")))
        modelo->setData(indice, codigo->text(), Qt::EditRole);
}

} // namespace pellurix
