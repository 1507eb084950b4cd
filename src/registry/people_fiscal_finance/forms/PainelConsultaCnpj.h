#pragma once

#include <QFrame>

class QLabel;
class QLineEdit;
class QPushButton;

// The "Consultar CNPJ" panel over a register form: during a look-up it shows the wait band "Aguarde,
// consultando..." (painted before the request goes out); after a failed provider look-up it stays open as
// the retry panel, with the captcha image, its link and edit, OK and Cancel.
namespace pellurix {

class PainelConsultaCnpj : public QFrame {
    Q_OBJECT
public:
    explicit PainelConsultaCnpj(QWidget* form);

    // Shows the panel centred across the form (or at `esquerda` when not negative), `topo` pixels down,
    // with the wait band in front, and paints it at once.
    void mostrarAguarde(int topo, int esquerda = -1);
    void fecharAguarde();
    // The retry panel: the wait band closed, the panel open, the captcha edit focused.
    void mostrarRetentativa();
    void fechar();
    bool retentativa() const;
    void mostrarImagem(const QString& arquivo);

    QLabel* pnAguarde = nullptr;
    QLabel* imCaptcha = nullptr;
    QLabel* LabAtualizarCaptcha = nullptr;
    QLineEdit* edCaptcha = nullptr;
    QPushButton* btCNPJOk = nullptr;
    QPushButton* btCNPJCancelar = nullptr;

signals:
    void confirmado();
    void cancelado();
    void atualizarCaptcha();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QWidget* m_retentativa = nullptr;
};

} // namespace pellurix
