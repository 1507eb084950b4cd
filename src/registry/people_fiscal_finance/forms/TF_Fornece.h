#pragma once

#include "shared/forms/TF_CadastroPadrao.h"

class QLineEdit;

// The supplier and carrier register screens. A new one typed under a CNPJ is filled from the CNPJ web
// service when its CPF/CNPJ field is left.
namespace pellurix {

class PainelConsultaCnpj;
class TConsultaCNPJ;

class TF_CadastroComCnpj : public TF_CadastroPadrao {
    Q_OBJECT
public:
    // `topoPainel`, `esquerdaPainel`: where the wait panel shows (a negative left centres it).
    TF_CadastroComCnpj(
        DefinicaoCadastro definicao, QString controleCnpj, int topoPainel, int esquerdaPainel, QWidget* pai);

    void BtnNovoClick() override;
    void BtnGravarClick() override;
    // Leaving the CPF/CNPJ field: punctuation, the register's own test, then the web look-up.
    void C_CGCExit();
    void Consulta_CNPJ_Web();
    bool consultado() const { return m_consultado; }
    PainelConsultaCnpj* pnConsultaCNPJ = nullptr;

protected:
    // The register's test on leaving the field; false ends the handler.
    virtual bool documentoAceito() { return true; }
    // Checks that need the message box of the state registration; false stops the save.
    virtual bool validarInscricao() = 0;
    virtual RegistroCadastro camposDaConsulta(const TConsultaCNPJ& consulta) const = 0;
    QLineEdit* editDocumento() const;

private:
    QString m_controleCnpj;
    int m_topoPainel;
    int m_esquerdaPainel;
    bool m_consultado = false;
};

class TF_Fornece : public TF_CadastroComCnpj {
    Q_OBJECT
public:
    explicit TF_Fornece(QWidget* pai = nullptr);
    void HabilitaEdit(const QString& modo) override;
    void C_CodigoCidadeExit();

protected:
    bool documentoAceito() override;
    bool validarInscricao() override;
    RegistroCadastro camposDaConsulta(const TConsultaCNPJ& consulta) const override;
};

class TF_Transportadora : public TF_CadastroComCnpj {
    Q_OBJECT
public:
    explicit TF_Transportadora(QWidget* pai = nullptr);

protected:
    bool validarInscricao() override;
    RegistroCadastro camposDaConsulta(const TConsultaCNPJ& consulta) const override;
};

} // namespace pellurix
