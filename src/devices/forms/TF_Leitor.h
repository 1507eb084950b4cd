#pragma once

#include "shared/forms/FormularioBase.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace pellurix {

class TRealEdit;

// The barcode reading dialog ("Fazer leitura"): an optional quantity and the barcode, typed by a keyboard
// scanner or read from the serial scanner's port every half second. With a serial scanner (reader type 1)
// a barcode that arrives confirms the dialog at once; otherwise Enter or F12 does.
class TF_Leitor : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_Leitor(bool quantidadeHabilitada, QWidget* pai = nullptr);

    QLabel* LabelQuantidade = nullptr;
    TRealEdit* C_Outra_quant = nullptr;
    QLabel* LabelCodigo = nullptr;
    QLineEdit* C_CodigoBarras = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancelar = nullptr;
    QTimer* Timer1 = nullptr;

    // One tick of the timer: what the serial scanner sent becomes the barcode.
    void lerLeitorSerial();

protected:
    bool teclasProprias(QKeyEvent* evento) override;
    void aoAtivar() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void confirmar();
    void quantidadeAlterada(const QString& texto);
    void quantidadeDeixada();
};

// Installs this dialog as the one Le_Codigo_Barras shows (done once at start-up).
void instalarDialogoLeitor();

} // namespace pellurix
