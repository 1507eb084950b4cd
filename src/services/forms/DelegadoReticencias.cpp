/*
 * Builds a line edit with a small button inside it for editing a grid cell, and keeps the button
 * at the right edge as the cell is sized. A click closes the editor and then calls the function
 * given at construction with the cell's index.
 */
#include "services/forms/DelegadoReticencias.h"

#include <QLineEdit>
#include <QToolButton>

namespace pellurix {

namespace {
const QString kBotaoReticencias = QStringLiteral("BtnReticencias");
}

DelegadoReticencias::DelegadoReticencias(Consulta consulta, QObject* pai)
    : QStyledItemDelegate(pai)
    , m_consulta(std::move(consulta))
{
}

QWidget* DelegadoReticencias::createEditor(QWidget* pai, const QStyleOptionViewItem&, const QModelIndex& celula) const
{
    auto* texto = new QLineEdit(pai);
    texto->setFrame(false);
    // As a child of the line edit, the button is destroyed with it and can be found again by its
    // object name.
    auto* botao = new QToolButton(texto);
    botao->setObjectName(kBotaoReticencias);
    botao->setText(QStringLiteral("..."));
    botao->setFocusPolicy(Qt::NoFocus);
    botao->setCursor(Qt::ArrowCursor);
    // A persistent index follows the cell when rows move and turns invalid if its row is removed.
    const QPersistentModelIndex alvo(celula);
    auto* delegado = const_cast<DelegadoReticencias*>(this);
    connect(botao, &QToolButton::clicked, delegado, [delegado, texto, alvo] {
        // Closed first without its text, so the look-up's choice is not written over when the editor goes.
        emit delegado->closeEditor(texto, QAbstractItemDelegate::NoHint);
        if (alvo.isValid())
            delegado->m_consulta(alvo);
    });
    return texto;
}

void DelegadoReticencias::updateEditorGeometry(
    QWidget* editor, const QStyleOptionViewItem& opcao, const QModelIndex& celula) const
{
    QStyledItemDelegate::updateEditorGeometry(editor, opcao, celula);
    auto* texto = qobject_cast<QLineEdit*>(editor);
    auto* botao = editor->findChild<QToolButton*>(kBotaoReticencias);
    if (!texto || !botao)
        return;
    // A cell 20 pixels high gets a button 20 wide; one 40 high gets 24.
    const int largura = std::min(editor->height(), 24);
    botao->setGeometry(editor->width() - largura, 0, largura, editor->height());
    texto->setTextMargins(0, 0, largura, 0);
}

} // namespace pellurix
