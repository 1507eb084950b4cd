#pragma once

#include "email/RelatorioEmail.h"
#include "shared/forms/FormularioBase.h"

class QComboBox;
class QPlainTextEdit;
class QPushButton;

// The report e-mail screen: a report or export screen hands it the file it wrote (or itself, for the
// three report screens that word their own subject with the period); the user picks the sender and the
// recipients, reads the terms of use and sends the file as an attachment.
namespace pellurix {

class PainelRemetenteEmail;

class TF_DI_RelEmail : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_DI_RelEmail(email::PedidoEmailRelatorio pedido, QWidget* pai = nullptr);

    // "OK": remembers the sender, sends (attachment or report-screen mode) and closes.
    void BtnOkClick();
    void Envia_Arquivo_Anexo();

    PainelRemetenteEmail* remetente = nullptr;
    QPlainTextEdit* Edit_Enderecos_Email = nullptr;
    QComboBox* C_Enviar = nullptr;
    QPlainTextEdit* Memo = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnCancelar = nullptr;

private:
    email::PedidoEmailRelatorio m_pedido;
};

// Opens the screen modally for the file or report screen of the request, and frees it.
void Abre_Email_Relatorio(const email::PedidoEmailRelatorio& pedido);

} // namespace pellurix
