#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;

namespace pellurix {

class PainelBotao;

// The progress report box: a long text (an order's saving log) that the user can select and copy for
// the support staff. Closes with its OK panel, Enter, Esc, F12 or Alt+O.
class TF_Msg_MostraAndamento : public QDialog {
    Q_OBJECT
public:
    explicit TF_Msg_MostraAndamento(QWidget* pai = nullptr);

    // Title band and caption from the title; the text goes into the memo unchanged ("|" is no break here).
    void preparar(const QString& titulo, const QString& texto);

    QLabel* Panel_Titulo;
    QLabel* Panel_SubTitulo;
    QPlainTextEdit* C_Mensagem_Usuario_AndamentoPedido;
    PainelBotao* BtnOK;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    bool event(QEvent* evento) override;
};

} // namespace pellurix
