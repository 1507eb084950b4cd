#pragma once

#include "shared/dialogos/Entradas.h"
#include "shared/forms/FormularioBase.h"

class QLabel;
class QPushButton;

namespace pellurix {

// The picture viewer (F_VerImagem): borderless and centred; a click on the picture, the OK button,
// Esc, Enter, F12 or the space bar close it.
class TF_VerImagem : public FormularioBase, public DialogoEntrada {
    Q_OBJECT
public:
    explicit TF_VerImagem(QWidget* pai = nullptr);
    // Raises Erro when the file is not a picture that can be read.
    void carregar(const QString& arquivo);

    QDialog* janela() override { return this; }
    PedidoEntrada pedido() const override;
    QWidget* campoDigitacao() override { return nullptr; }

    QLabel* EvSplashScreen1 = nullptr;
    QPushButton* BtnOK = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    QString m_arquivo;
};

void Exibe_Imagem(const QString& arquivo);

} // namespace pellurix
