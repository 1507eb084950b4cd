#pragma once

#include "finance/cash/ChequeDevolvido.h"
#include "shared/forms/TF_CadastroPadrao.h"

class QToolButton;

// "Cheques devolvidos (F_CheqDev)": the cheques that came back unpaid, entered (or copied from a
// post-dated cheque), changed, deleted, settled and reopened.
namespace pellurix {

class TF_CheqDev : public TF_CadastroPadrao {
    Q_OBJECT
public:
    explicit TF_CheqDev(QWidget* pai = nullptr);

    void BtnGravarClick() override;
    void BtnCancelarClick() override;
    void BtnNovoClick() override;
    void BtnExcluirClick() override;
    void BtnEditarClick() override;
    void BtnConsultarClick() override;
    void BtnBaixarClick();
    void BtnCancBaixaClick();
    void BtnBuscarChequeClick();

    void carregar(qint64 ordem);
    qint64 ordem() const { return m_ordem; }

    QToolButton* BtnBaixar = nullptr;
    QToolButton* BtnCancBaixa = nullptr;
    QToolButton* BtnBuscarCheque = nullptr;

private:
    ChequeDevolvido chequeDigitado() const;
    void botoes();

    qint64 m_ordem = 0;
    QDate m_baixaCopiada;
};

} // namespace pellurix
