#pragma once

#include "shared/forms/TF_CadastroPadrao.h"

class QToolButton;

// "Cadastro de cheques a imprimir (F_ChequesParaEmitir)": the leaves of the store's cheque books, one by one
// or as a sequence; the window binds the fields to ChequesImprimir.
namespace pellurix {

class TF_ChequesParaEmitir : public TF_CadastroPadrao {
    Q_OBJECT
public:
    explicit TF_ChequesParaEmitir(QWidget* pai = nullptr);

    void BtnGravarClick() override;
    void BtnCancelarClick() override;
    void BtnNovoClick() override;
    void BtnExcluirClick() override;
    void BtnEditarClick() override;
    void BtnConsultarClick() override;
    void BtnIncluirSequenciaClick();

    void carregar(qint64 codigo);
    qint64 codigo() const { return m_codigo; }

    QToolButton* BtnIncluirSeq = nullptr;

private:
    qint64 m_codigo = 0;
};

// The look-up of the cheques ("TF_Cons_ChequesParaEmitir"), registered with the look-up seam.
void registrarConsultaChequesParaEmitir();

} // namespace pellurix
