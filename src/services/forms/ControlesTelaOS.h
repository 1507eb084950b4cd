#pragma once

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

// The controls the service-order screen builds on each of its tabs: a labelled text field and a button
// that takes no focus (the keys of the tab reach it, Enter keeps moving between the fields).
namespace pellurix::telaos {

inline QLineEdit* campoTexto(QFormLayout* layout, const QString& rotulo, const QString& nome, int tamanho)
{
    auto* campo = new QLineEdit;
    campo->setObjectName(nome);
    if (tamanho > 0)
        campo->setMaxLength(tamanho);
    layout->addRow(rotulo, campo);
    return campo;
}

inline QPushButton* botao(QLayout* layout, const QString& texto, const QString& nome)
{
    auto* b = new QPushButton(texto);
    b->setObjectName(nome);
    b->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(b);
    return b;
}

} // namespace pellurix::telaos
