#pragma once

#include <QWidget>

class QComboBox;
class QPlainTextEdit;
class QPushButton;

// The parts both e-mail screens share: the sender chooser with its two buttons, and the terms of use.
namespace pellurix {

class PainelRemetenteEmail : public QWidget {
    Q_OBJECT
public:
    // `rotuloContas` and `dicaContas` are the account button's caption and hint, which differ per screen.
    PainelRemetenteEmail(const QString& rotuloContas, const QString& dicaContas, QWidget* pai = nullptr);

    QString item() const;
    QString conta() const;
    // Fills the chooser again (remembered entry selected, else the first).
    void Recarrega();
    // The account screen, then the chooser again.
    void b_emailsClick();
    // Removal of the chosen account by a technician, then the chooser again.
    void btnExcluirClick();

    QComboBox* C_Remetente = nullptr;
    QPushButton* b_emails = nullptr;
    QPushButton* btnExcluir = nullptr;
};

// The read-only memo with the terms of use, in red on the form's colour.
QPlainTextEdit* Cria_Memo_Termos(QWidget* pai);

} // namespace pellurix
