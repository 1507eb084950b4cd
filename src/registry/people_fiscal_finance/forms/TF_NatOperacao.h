#pragma once

#include "shared/forms/TF_CadastroPadrao.h"

class QCheckBox;
class QComboBox;

// The natures of operation (NAT_OPERACAO_NOVA). Codes up to 800 belong to the system: one the user may
// not edit is altered only after the support technician's master password, which also frees its two
// check boxes; none of them is deleted. Users' codes run from 801 to 999.
namespace pellurix {

struct RegistroNatureza;

class TF_NatOperacao : public TF_CadastroPadrao {
    Q_OBJECT
public:
    explicit TF_NatOperacao(QWidget* pai = nullptr);

    void LimpaCampos() override;
    void HabilitaEdit(const QString& modo) override;
    void BtnNovoClick() override;
    void BtnEditarClick() override;
    void BtnGravarClick() override;
    void BtnCancelarClick() override;
    void BtnExcluirClick() override;
    void BtnConsultarClick() override;

    QComboBox* cbFinalidade = nullptr;
    QCheckBox* cbDisponivel = nullptr;
    QCheckBox* cbEditavel = nullptr;

private:
    RegistroNatureza registroDaTela() const;
    void mostrarNatureza(const RegistroNatureza& r);
    void carregar(const QString& codigo);
};

} // namespace pellurix
