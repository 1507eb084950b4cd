/*
 * Handles set-up, closing and keys for the look-up dialogs derived from it, while the derived
 * class builds the controls. Keys typed in the search edit pass through eventFilter to move the
 * grid's rows, and the rest go through teclasProprias and teclasPadrao. The control pointers start
 * null and are used unchecked, so a derived class must fill them before the dialog is adjusted or
 * shown.
 */
#include "shared/forms/TF_ConsultaBase.h"

#include "shared/forms/Componentes.h"
#include "shared/forms/ConsultasCadastros.h"
#include "shared/forms/Teclado.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace pellurix {

TF_ConsultaBase::TF_ConsultaBase(const QString& nome, bool ctrlFAbreProdutos, QWidget* pai)
    : FormularioBase(nome, QStringLiteral("CONSULTA"), pai)
    , m_ctrlFAbreProdutos(ctrlFAbreProdutos)
{
}

// The look-up's own keys are tried first, so a derived class can take over a standard one. A
// QVariantMap is walked in key order, not in the order the caller inserted.
void TF_ConsultaBase::ajustar(const QVariantMap& ajustes)
{
    for (auto it = ajustes.constBegin(); it != ajustes.constEnd(); ++it) {
        if (ajusteProprio(it.key(), it.value()))
            continue;
        if (it.key() == QLatin1String("Tag"))
            definirTag(this, it.value().toInt());
        else if (it.key() == QLatin1String("Height"))
            resize(width(), it.value().toInt());
        else if (it.key() == QLatin1String("Caption"))
            setWindowTitle(it.value().toString());
        else if (it.key() == QLatin1String("B_Cancelar.Enabled"))
            B_Cancelar->setEnabled(it.value().toBool());
        else
            setProperty(it.key().toUtf8().constData(), it.value());
    }
}

bool TF_ConsultaBase::ajusteProprio(const QString&, const QVariant&)
{
    return false;
}

int TF_ConsultaBase::executar()
{
    return exec() == QDialog::Accepted ? ResultadoOK : ResultadoCancelar;
}

void TF_ConsultaBase::reject()
{
    // A look-up that must give an answer keeps its cancel button disabled: Esc does not leave it either.
    if (B_Cancelar->isEnabled())
        FormularioBase::reject();
}

// Drops the keypad flag: Enter on the numeric pad carries it and would otherwise never equal
// NoModifier.
Qt::KeyboardModifiers TF_ConsultaBase::modificadores(const QKeyEvent* evento)
{
    return evento->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
}

bool TF_ConsultaBase::teclasProprias(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    if (m_ctrlFAbreProdutos && evento->key() == Qt::Key_F && modificadores(evento) == Qt::ControlModifier) {
        Abre_Consulta_Produtos();
        return true;
    }
    return false;
}

void TF_ConsultaBase::teclasPadrao(int& tecla, Qt::KeyboardModifiers shift)
{
    Enter_Como_Tab_Consulta(this, Edit_Consultar_Grid, tecla, shift);
}

bool TF_ConsultaBase::eventFilter(QObject* alvo, QEvent* evento)
{
    if (alvo == Edit_Consultar_Grid && evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        // TeclaNeutra means the key was used up on the grid; other keys go on to the edit as
        // typing.
        if (Teclas_Navegacao_Consulta(QStringLiteral("CONS"), tecla->key(), tecla->modifiers(), DBGridConsultar)
            == TeclaNeutra)
            return true;
    }
    return FormularioBase::eventFilter(alvo, evento);
}

} // namespace pellurix
