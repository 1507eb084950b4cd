#pragma once

#include "shared/forms/TF_CadastroPadrao.h"

#include <functional>

class QLabel;
class QToolButton;

// "Cadastro do movimento bancário (F_MovBanc)": the movements of the store's bank accounts, entered,
// changed, deleted, settled and reprocessed; the window binds the fields to MovimentoBancario.
namespace pellurix {

struct MovimentoBancario;

class TF_MovBanc : public TF_CadastroPadrao {
    Q_OBJECT
public:
    explicit TF_MovBanc(QWidget* pai = nullptr);

    void BtnGravarClick() override;
    void BtnCancelarClick() override;
    void BtnNovoClick() override;
    void BtnExcluirClick() override;
    void BtnEditarClick() override;
    void BtnConsultarClick() override;
    void BtnReprocessarClick();
    void BtnBaixarClick();
    void BtnImprimirChqClick();
    void BtnEmitirChqClick();
    // Opens the cheque copy register (installed with the cash screens).
    static void definirAberturaCopias(std::function<void()> abrir);

    // Shows the stored movement (0: empty fields).
    void carregar(qint64 chave);
    qint64 chave() const { return m_chave; }

    QToolButton* BtnReprocessar = nullptr;
    QToolButton* BtnBaixar = nullptr;
    QToolButton* BtnImprimirChq = nullptr;
    QToolButton* BtnEmitirChq = nullptr;
    QLabel* L_Saldo = nullptr;
    QLabel* L_Status = nullptr;

private:
    MovimentoBancario movimentoDigitado() const;
    void mostrarSaldo();

    qint64 m_chave = 0;
};

} // namespace pellurix
