#pragma once

#include "nfce/InutilizacaoNFCe.h"
#include "shared/forms/FormularioBase.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The voiding screen of NFC-e numbers: the opener may set the NFC-e it is opened for (number and document key: its
// issuing branch's numbers are voided, else the logged branch's) before showing it; a granted voiding closes it with
// OK.
namespace pellurix {

class TF_NFc999_Inutiliza_Nr_NFC : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_NFc999_Inutiliza_Nr_NFC(QWidget* pai = nullptr);
    ~TF_NFc999_Inutiliza_Nr_NFC() override;

    QString Nr_NFCe_Atual;
    QString Chave_NFCe_Atual;
    // The end of a range of numbers to void (the manager's passed-over numbers); empty: Nr_NFCe_Atual alone.
    QString Nr_NFCe_Final;

    QLineEdit* edtAno = nullptr;
    QLineEdit* edtSerie = nullptr;
    QLineEdit* edtModelo = nullptr;
    QLineEdit* edtNF_Inicial = nullptr;
    QLineEdit* edtNF_Final = nullptr;
    QLineEdit* edtJustificativa = nullptr;
    QLineEdit* edtCNPJ = nullptr;
    QPlainTextEdit* mmResposta = nullptr;
    QPushButton* BtnInutilizarNrNFe = nullptr;
    QPushButton* SpeedButton2 = nullptr;

    void BtnInutilizarNrNFeClick();

protected:
    void showEvent(QShowEvent* evento) override;
    void done(int resultado) override;
    bool teclasProprias(QKeyEvent* evento) override;

private:
    CamposInutilizacaoNFCe campos() const;

    std::unique_ptr<InutilizacaoNFCe> m_inutilizacao;
    bool m_preenchido = false;
};

} // namespace pellurix
