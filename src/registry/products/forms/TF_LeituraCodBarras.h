#pragma once

#include <QDialog>

class QLineEdit;

namespace pellurix {

// Barcode entry dialog ("Código de Barras"): one edit, OK with Enter or F12, Esc cancels.
class TF_LeituraCodBarras : public QDialog {
    Q_OBJECT
public:
    explicit TF_LeituraCodBarras(QWidget* parent = nullptr);

    QLineEdit* C_CodigoBarras = nullptr;

protected:
    void keyPressEvent(QKeyEvent* evento) override;
};

// Installs this dialog as the one Solicita_Codigo_Barras shows (done once at start-up).
void instalarLeituraCodigoBarras();

} // namespace pellurix
