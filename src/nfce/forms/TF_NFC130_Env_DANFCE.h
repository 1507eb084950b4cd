#pragma once

#include "nfce/ImprimeNFCe.h"
#include "shared/forms/FormularioBase.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// Prints, previews or e-mails the DANFC-e of one stored NFC-e (opened by Imprime_NFCe): the terms of use, the
// sender account (edited, or removed by a technician), the recipients and subject. F12 or Enter prints and
// closes, F8 previews, Esc closes.
namespace pellurix {

class PainelRemetenteEmail;

class TF_NFC130_Env_DANFCE : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_NFC130_Env_DANFCE(const TelaImpressaoNFCe& dados, QWidget* pai = nullptr);

    void Btn_So_Imprimir_DANFEClick();
    void btnVisualizarClick();
    void Btn_So_Enviar_XML_PDFClick();
    void Btn_Escolher_Outro_XMLClick();

    QString arquivoXml() const { return m_arquivo; }
    PainelRemetenteEmail* remetente = nullptr;
    QPlainTextEdit* C_Enderecos_Email = nullptr;
    QLineEdit* C_Assunto = nullptr;

    // The file dialog of "Abrir XML"; tests put their own.
    static void definirEscolhaArquivo(std::function<QString(const QString& pasta)> escolha);

protected:
    bool teclasProprias(QKeyEvent* evento) override;

private:
    bool executar(const QString& acao);

    QString m_arquivo;
    QString m_statusChamador;
};

// Installs the screen as the print and e-mail screen of stored NFC-e.
void registrarTelaImpressaoNFCe();

} // namespace pellurix
