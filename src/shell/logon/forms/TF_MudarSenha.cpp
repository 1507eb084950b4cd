/*
 * Collects the current password, the new one and its confirmation, and hands the three texts to
 * Confirma_Mudanca_Senha, which does the checking, the saving and the messages. The window only
 * acts on the answer: it closes, stays as it is, or moves the focus to the field that must be
 * typed again. The OK button and the keys of teclasProprias end in the same BtnOKClick, so there
 * is one path to the change.
 */
#include "shell/logon/forms/TF_MudarSenha.h"

#include "shared/dialogos/EditRegras.h"
#include "shell/forms/janelas/Glifos.h"
#include "shell/logon/Logon.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace pellurix {

namespace {
// Upper case and the limit of 10 characters match C_Senha in the logon window; if the two
// differed, a password saved here might be impossible to type there.
TEditRegras* campoSenha(QWidget* pai, const QString& nome)
{
    auto* campo = new TEditRegras(pai);
    campo->setObjectName(nome);
    campo->definirCaixa(CaixaEdit::Maiusculas);
    campo->setMaxLength(10);
    campo->setEchoMode(QLineEdit::Password);
    // 42 is the character code of the asterisk, shown in place of each typed letter.
    campo->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    return campo;
}
} // namespace

TF_MudarSenha::TF_MudarSenha(QWidget* pai)
    : FormularioBase(QStringLiteral("F_MudarSenha"), QStringLiteral("CADASTRO"), pai)
{
    setWindowTitle(QStringLiteral("Mudar senha (F_MudarSenha)"));
    cAtual = campoSenha(this, QStringLiteral("cAtual"));
    cNova = campoSenha(this, QStringLiteral("cNova"));
    cConfirmar = campoSenha(this, QStringLiteral("cConfirmar"));
    BtnOK = new QPushButton(QStringLiteral("OK F12"), this);
    BtnCancelar = new QPushButton(QStringLiteral("Cancelar ESC"), this);
    Glifo_Opcional(BtnOK, QStringLiteral("Gen_OK_Confir_F12"));
    Glifo_Opcional(BtnCancelar, QStringLiteral("Gen_Cancelar_ESC"));
    // QDialog would otherwise let Enter press one of these buttons by itself, beside the keys
    // handled in teclasProprias.
    BtnOK->setAutoDefault(false);
    BtnCancelar->setAutoDefault(false);
    connect(BtnOK, &QPushButton::clicked, this, &TF_MudarSenha::BtnOKClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Senha atual"), cAtual);
    campos->addRow(QStringLiteral("Nova senha"), cNova);
    campos->addRow(QStringLiteral("Confirmar nova senha"), cConfirmar);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnOK);
    botoes->addWidget(BtnCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(campos);
    layout->addLayout(botoes);
}

void TF_MudarSenha::BtnOKClick()
{
    switch (Confirma_Mudanca_Senha(cAtual->text(), cNova->text(), cConfirmar->text())) {
    case ResultadoMudancaSenha::Gravada:
    // The failed save was already told, so the window closes as it does after a good one.
    case ResultadoMudancaSenha::NaoGravada:
        accept();
        break;
    case ResultadoMudancaSenha::FocoNova:
        cNova->setFocus(Qt::OtherFocusReason);
        break;
    case ResultadoMudancaSenha::FocoAtual:
        cAtual->clear();
        cAtual->setFocus(Qt::OtherFocusReason);
        break;
    case ResultadoMudancaSenha::FocoConfirmar:
        cConfirmar->clear();
        cConfirmar->setFocus(Qt::OtherFocusReason);
        break;
    // The fields keep their text, so the user can correct it or confirm again.
    case ResultadoMudancaSenha::Mantida:
    case ResultadoMudancaSenha::Recusada:
        break;
    }
}

PedidoEntrada TF_MudarSenha::pedido() const
{
    PedidoEntrada p;
    p.tipo = TipoEntrada::Texto;
    p.formulario = objectName();
    p.titulo = windowTitle();
    p.rotulo = QStringLiteral("Senha atual");
    return p;
}

QWidget* TF_MudarSenha::campoDigitacao()
{
    return cAtual;
}

bool TF_MudarSenha::teclasProprias(QKeyEvent* evento)
{
    return teclasDeDialogo(evento, [this] { BtnOKClick(); });
}

} // namespace pellurix
