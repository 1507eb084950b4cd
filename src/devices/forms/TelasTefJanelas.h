#pragma once

#include "devices/tef/TelasTef.h"
#include "shared/forms/FormularioBase.h"

class QLabel;
class QLineEdit;
class QComboBox;
class QPlainTextEdit;
class QPushButton;

// The TEF module's windows: the message window, the cancellation dialog, the receipt preview, and the
// registration that puts them (with the shared wait windows) under the window-free TEF routines.
namespace pellurix {

class TF_TEFMensagem : public FormularioBase {
public:
    explicit TF_TEFMensagem(QWidget* pai = nullptr);
    void mostrarLinhas(const QStringList& linhas);
    QLabel* lblLinha[4] = {};
};

class TF_TEFCancela : public FormularioBase {
public:
    explicit TF_TEFCancela(QWidget* pai = nullptr);
    // Pre-filled by the recovery; without it the fields come from "TransaTEF.INI".
    void preencher(const tef::DadosCancelamentoTef& dados);
    void BtnConfirmaClick();

    QLineEdit* C_Transacao = nullptr;
    QComboBox* CB_Rede = nullptr;
    QLineEdit* C_Data = nullptr;
    QLineEdit* C_Hora = nullptr;
    QLineEdit* C_ValorVenda = nullptr;
    QPushButton* BtnConfirma = nullptr;
    QPushButton* Btn_Fechar = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    bool m_preenchido = false;
};

class TF_Impressao_TEF : public FormularioBase {
public:
    explicit TF_Impressao_TEF(QWidget* pai = nullptr);
    void cancelar();
    QPlainTextEdit* C_Editor = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* BtnCancelar = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;
};

// Installs the windows under the TEF routines (called once at start).
void registrarTelasTef();

} // namespace pellurix
