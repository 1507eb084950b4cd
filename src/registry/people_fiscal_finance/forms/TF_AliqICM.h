#pragma once

#include "registry/people_fiscal_finance/forms/TF_CadastroPorFilial.h"

// The ICMS rates of each destination state, per branch (ALIQ_ICMS). The form keeps the record number of
// the row shown (0: a new row).
namespace pellurix {

struct RegistroAliquotaICMS;

class TF_AliqICM : public TF_CadastroPorFilial {
    Q_OBJECT
public:
    explicit TF_AliqICM(QWidget* pai = nullptr);

    int codigo() const { return m_codigo; }

    void LimpaCampos() override;
    void BtnNovoClick() override;
    void BtnEditarClick() override;
    void BtnGravarClick() override;
    void BtnCancelarClick() override;
    void BtnExcluirClick() override;
    void BtnConsultarClick() override;
    // Enter in the tax code: the tax-code look-up when the code typed is not registered.
    void C_TributoContribEnter();

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    RegistroAliquotaICMS registroDaTela() const;
    void mostrarRegistro(const RegistroAliquotaICMS& r);

    int m_codigo = 0;
};

} // namespace pellurix
