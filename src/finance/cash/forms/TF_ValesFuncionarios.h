#pragma once

#include "finance/cash/ValesFuncionarios.h"
#include "shared/forms/TF_CadastroPadrao.h"

class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

// "Vales de funcionários (F_ValesFuncionarios)": vouchers issued, changed, deleted, settled (through
// "Baixa Vale de Funcionário") and reopened.
namespace pellurix {

class TF_ValesFuncionarios : public TF_CadastroPadrao {
    Q_OBJECT
public:
    explicit TF_ValesFuncionarios(QWidget* pai = nullptr);

    void BtnGravarClick() override;
    void BtnCancelarClick() override;
    void BtnNovoClick() override;
    void BtnExcluirClick() override;
    void BtnEditarClick() override;
    void BtnConsultarClick() override;
    void HabilitaEdit(const QString& modo) override;
    void BtnBaixarValeClick();
    void BtnCanc_BxClick();
    void C_CodFuncExit();
    // Enter: the employee look-up when the code is empty or not registered.
    void C_CodFuncEnter();

    void carregar(qint64 numero);
    qint64 numero() const { return m_numero; }

    QLabel* c_NomeFunc = nullptr;
    QToolButton* BtnBaixarVale = nullptr;
    QToolButton* BtnCanc_Bx = nullptr;

private:
    void botoes();

    qint64 m_numero = 0;
};

// "Baixa Vale de Funcionário": this voucher, every open voucher of the employee, or a voucher by number,
// settled on a date into a cash account.
class TF_ValeFuncBaixa : public QDialog {
    Q_OBJECT
public:
    TF_ValeFuncBaixa(
        qint64 numero, const QString& funcionario, const QString& nome, const QString& valor, QWidget* pai = nullptr);

    void RG_BaixaValePorClick();
    void C_DadoBaixaExit();
    void C_CCaixaExit();
    void SBCCaixaClick();
    void btnBaixaValeClick();

    QRadioButton* RB_EsteVale = nullptr;
    QRadioButton* RB_TotalDebito = nullptr;
    QRadioButton* RB_NumeroVale = nullptr;
    QLabel* L_DadoBaixa = nullptr;
    QLineEdit* C_DadoBaixa = nullptr;
    QLabel* L_NomeFunc = nullptr;
    QLineEdit* C_DataBaixa = nullptr;
    QLineEdit* C_CCaixa = nullptr;
    QLabel* L_NomeConta = nullptr;
    QLabel* L_Total = nullptr;
    QLineEdit* C_ValorTotalVale = nullptr;

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    qint64 m_numero;
    QString m_funcionario;
    QString m_nome;
    QString m_valor;
};

} // namespace pellurix
