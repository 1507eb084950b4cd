/*
 * Builds the sender chooser row and the terms memo. The chooser's text is the panel's only state:
 * item() returns it as shown and conta() turns it into an account through the e-mail module. Both
 * buttons lead to actions that can change the accounts, after which Recarrega fills the chooser
 * again.
 */
#include "email/forms/ControlesEmail.h"

#include "email/AjustesEmail.h"
#include "email/RemetenteEmail.h"
#include "email/forms/ComboContasEmail.h"
#include "email/forms/TF_Config_Emails.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>

namespace pellurix {

PainelRemetenteEmail::PainelRemetenteEmail(const QString& rotuloContas, const QString& dicaContas, QWidget* pai)
    : QWidget(pai)
{
    auto* linha = new QHBoxLayout(this);
    linha->setContentsMargins(0, 0, 0, 0);
    C_Remetente = new QComboBox(this);
    C_Remetente->setObjectName(QStringLiteral("C_Remetente"));
    C_Remetente->setMinimumWidth(260);
    b_emails = new QPushButton(rotuloContas, this);
    b_emails->setObjectName(QStringLiteral("b_emails"));
    b_emails->setToolTip(dicaContas);
    btnExcluir = new QPushButton(QStringLiteral("Excluir"), this);
    btnExcluir->setObjectName(QStringLiteral("btnExcluir"));
    btnExcluir->setToolTip(QStringLiteral("Excluir remetente elecionado\n(Só pode ser feito por um técnico)"));
    linha->addWidget(C_Remetente, 1);
    linha->addWidget(b_emails);
    linha->addWidget(btnExcluir);
    connect(b_emails, &QPushButton::clicked, this, &PainelRemetenteEmail::b_emailsClick);
    connect(btnExcluir, &QPushButton::clicked, this, &PainelRemetenteEmail::btnExcluirClick);
    // The first fill comes last, since it needs the combo already created.
    Recarrega();
}

QString PainelRemetenteEmail::item() const
{
    return C_Remetente->currentText();
}

QString PainelRemetenteEmail::conta() const
{
    return email::Conta_Do_Remetente(item());
}

void PainelRemetenteEmail::Recarrega()
{
    Carrega_Contas_Email_Combo(C_Remetente);
}

void PainelRemetenteEmail::b_emailsClick()
{
    Abre_Config_Emails();
    // Reloaded however the account screen was left, as that call reports no result.
    Recarrega();
}

void PainelRemetenteEmail::btnExcluirClick()
{
    // The index is -1 when nothing is selected, and then there is no account to remove.
    if (C_Remetente->currentIndex() < 0)
        return;
    // A removal that did not happen leaves the list and the current choice as they are.
    if (email::Exclui_Remetente(item()))
        Recarrega();
}

QPlainTextEdit* Cria_Memo_Termos(QWidget* pai)
{
    auto* memo = new QPlainTextEdit(pai);
    memo->setObjectName(QStringLiteral("Memo"));
    memo->setReadOnly(true);
    memo->setPlainText(email::Termos_Uso_Email());
    memo->setStyleSheet(QStringLiteral("QPlainTextEdit { color: red; background: palette(window); }"));
    return memo;
}

} // namespace pellurix
