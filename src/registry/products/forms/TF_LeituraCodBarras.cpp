/*
 * Asks for one barcode in a modal dialog and hands the text to whoever requested it.
 * instalarLeituraCodigoBarras registers a function through definirDialogoCodigoBarras; each call
 * of that function builds a fresh dialog, runs it and returns the typed text, or nothing when it
 * is cancelled.
 */
#include "registry/products/forms/TF_LeituraCodBarras.h"

#include "shared/documentos/Gtin.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pellurix {

TF_LeituraCodBarras::TF_LeituraCodBarras(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("F_LeituraCodBarras"));
    setWindowTitle(QStringLiteral(u"Código de Barras"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral(u"Código de Barras"), this));
    C_CodigoBarras = new QLineEdit(this);
    C_CodigoBarras->setObjectName(QStringLiteral("C_CodigoBarras"));
    C_CodigoBarras->setMaxLength(14);
    layout->addWidget(C_CodigoBarras);
    auto* botoes = new QDialogButtonBox(this);
    botoes->addButton(QStringLiteral("&OK - F12"), QDialogButtonBox::AcceptRole);
    botoes->addButton(QStringLiteral("Cancelar ESC"), QDialogButtonBox::RejectRole);
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(botoes);
    connect(C_CodigoBarras, &QLineEdit::returnPressed, this, &QDialog::accept);
}

void TF_LeituraCodBarras::keyPressEvent(QKeyEvent* evento)
{
    // F12 is handled here because QDialog gives it no meaning; other keys go on to QDialog, which
    // rejects on Esc.
    if (evento->key() == Qt::Key_F12) {
        accept();
        return;
    }
    QDialog::keyPressEvent(evento);
}

void instalarLeituraCodigoBarras()
{
    definirDialogoCodigoBarras([]() -> std::optional<QString> {
        TF_LeituraCodBarras dialogo(QApplication::activeWindow());
        // std::nullopt means cancelled, while OK on an empty edit still returns an empty string,
        // so the two can be told apart.
        if (dialogo.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialogo.C_CodigoBarras->text();
    });
}

} // namespace pellurix
