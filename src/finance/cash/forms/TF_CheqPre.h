#pragma once

#include "finance/cash/ChequePre.h"
#include "shared/forms/TF_CadastroPadrao.h"

#include <optional>

class QToolButton;

// "Cadastro de cheques pré-datados (F_CheqPre)": a post-dated cheque typed or read from its CMC7 line,
// changed, deleted, settled and reopened. In its external mode another routine prefills it and writes the
// typed cheque in its own unit of work.
namespace pellurix {

struct ChequePreDatado;

class TF_CheqPre : public TF_CadastroPadrao {
    Q_OBJECT
public:
    explicit TF_CheqPre(QWidget* pai = nullptr);

    void BtnGravarClick() override;
    void BtnCancelarClick() override;
    void BtnNovoClick() override;
    void BtnExcluirClick() override;
    void BtnEditarClick() override;
    void BtnConsultarClick() override;
    void BtnCMC7Click();
    void BtnBaixarClick();
    void BtnBaixarVctClick();
    void BtnCancelBaixaClick();
    // Splits the line into the cheque's fields; a line already stored brings its cheque up read-only.
    void ProcessaCMC7(const QString& linha);

    // Fills the issuer of a new cheque from its client, and when leaving the CPF/CNPJ from the client or
    // the last cheque of the account (asked when both have one).
    void C_CodClienteExit();
    void C_CPF_CGCExit();

    // Shows the stored cheque (0: empty fields).
    void carregar(qint64 chave);
    qint64 chave() const { return m_chave; }

    // External mode: the cheque typed on the prefilled register and checked, for the caller to write in its
    // unit of work (Escreve_Cheque_Pre); nothing when the user cancelled.
    std::optional<ChequePre> digitarExterno(const ChequePreDatado& preenchido);

    QToolButton* BtnCMC7 = nullptr;
    QToolButton* BtnBaixar = nullptr;
    QToolButton* BtnBaixarVct = nullptr;
    QToolButton* BtnCancelBaixa = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;

private:
    ChequePre chequeDigitado() const;
    void ajustarBotoesGravado();
    void mostrarEmitente(const DadosEmitente& dados, bool comCpf, bool comObs);

    qint64 m_chave = 0;
    QString m_cmc7;
    bool m_externo = false;
    std::optional<ChequePre> m_digitado;
};

// Registers the register as the cheque entry of the settling routines.
void registrarRegistroChequePreCaixa();

} // namespace pellurix
