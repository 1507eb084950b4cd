#pragma once

#include "email/ContasEmail.h"
#include "shared/forms/FormularioBase.h"

#include <array>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

// The five sender accounts of the logged branch, for the support technician ("Configurar Emails"). It
// opens with a warning and the technician's password; refused, it closes with nothing editable. The
// stored passwords are never shown: a password field left blank keeps the stored one.
namespace pellurix {

class TEditRegras;

class TF_Config_Emails : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_Config_Emails(QWidget* pai = nullptr);

    // The opening sequence (also run again by "Cance&lar"): warning, technician check, load.
    void Abertura();
    void Carrega_Contas();
    bool Conta_Preenchida(const QString& conta) const;
    // "&Gravar": accounts 1 to 5 in order, stopping at the first incomplete one.
    void b_gravarClick();
    void Grava_Conta_Todas_Filiais(const QString& conta);
    void b_cancelarClick();
    void b_fecharClick();

    email::ContaEmail contaNaTela(int conta) const;
    bool desbloqueada() const { return m_desbloqueada; }

    struct Aba {
        TEditRegras* C_EmailEmpresa = nullptr;
        QLineEdit* C_NomeExibicao = nullptr;
        TEditRegras* C_EndDNS = nullptr;
        QLineEdit* C_NomeContaSMPT = nullptr;
        QLineEdit* C_SenhaContaSMPT = nullptr;
        TEditRegras* C_PortaSMPT = nullptr;
        QCheckBox* chkUsaTLSSSL = nullptr;
        QPushButton* b_TodasFiliais = nullptr;
        bool senhaGuardada = false;
    };
    std::array<Aba, email::kContasEmail> abas;
    QTabWidget* PageControl = nullptr;
    QPushButton* b_gravar = nullptr;
    QPushButton* b_cancelar = nullptr;
    QPushButton* b_fechar = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    QWidget* criarAba(int conta);
    void mostrar(int conta, const email::ContaEmail& dados);
    void limparCampos();
    void fecharSePendente();

    bool m_desbloqueada = false;
    bool m_fecharPendente = false;
    bool m_aberta = false;
};

// Opens the account screen modally (the e-mail screens' sender buttons); the caller reloads its chooser.
void Abre_Config_Emails();

} // namespace pellurix
