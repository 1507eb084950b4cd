#pragma once

#include "nfe/emission/ImpressaoDANFE.h"
#include "shared/forms/FormularioBase.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The DANFE print and e-mail screen: prints, previews or mails the DANFE and XML of an authorised NF-e, or
// the mirror of an NF not yet sent. The actions are the window-free routines of ImpressaoDANFE; the screen
// binds its controls to a TelaDANFE.
namespace pellurix {

class PainelRemetenteEmail;

class TF_NF205_Env_DANFE : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_NF205_Env_DANFE(nfe::TelaDANFE tela, QWidget* pai = nullptr);

    // The screen's state with the controls' values.
    nfe::TelaDANFE& tela();

    void Btn_So_Imprimir_DANFEClick();
    void SpeedButton1Click();
    void Btn_So_Enviar_XML_PDFClick();
    void Btn_Escolher_Outro_XMLClick();

    PainelRemetenteEmail* remetente = nullptr; // C_Remetente, "&Remetente", "Excluir"
    QPlainTextEdit* C_Enderecos_Email = nullptr;
    QLineEdit* C_Assunto = nullptr;
    QComboBox* C_Enviar = nullptr;
    QPlainTextEdit* Memo = nullptr;
    QCheckBox* cb_UsarRtmDanfeTradicional = nullptr;
    QPushButton* Btn_So_Imprimir_DANFE = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    QPushButton* Btn_So_Enviar_XML_PDF = nullptr;
    QPushButton* Btn_Escolher_Outro_XML = nullptr;
    QPushButton* Btn_Fechar = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;

private:
    void imprimir(const QString& acao);
    nfe::TelaDANFE m_tela;
};

// Registers the screen, the XML chooser and the send-mode dialog with the NF-e emission steps.
void registrarTelasEmissaoNFe();

} // namespace pellurix
