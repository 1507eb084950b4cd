#pragma once

#include "shared/forms/FormularioBase.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

// "Imprime várias NFs / Envia vários XMLs de NFs": over one period, the DANFEs of the NF-e printed in one
// run, or the XML files of the NF-e, NFC-e and NFS-e mailed to the accountant from a sender account. The
// work is EntregaXmlContador's; this window takes the choices and checks them.
namespace pellurix {

class TF_NF999_Envia_XMLs_ParaContador : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_NF999_Envia_XMLs_ParaContador(QWidget* pai = nullptr);

    void BtnOKClick();

    QButtonGroup* RG_Imprimir_ou_Enviar = nullptr;
    QButtonGroup* GB_Escolha = nullptr;
    QLineEdit* Edit_Data_Inicial = nullptr;
    QLineEdit* Edit_Data_Final = nullptr;
    QComboBox* C_Remetente = nullptr;
    QPlainTextEdit* Edit_Enderecos_Email = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;
};

// Opens the form modally (the main menu's "XMLs Para Contador").
void Abre_Envia_XMLs_ParaContador();

} // namespace pellurix
