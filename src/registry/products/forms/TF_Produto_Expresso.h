#pragma once

#include "shared/forms/FormularioBase.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Express product registration: name, barcode and sale price, and on demand code, unit, NCM, the two
// CFOPs and the CST or CSOSN; the rest of the product takes fixed defaults.
namespace pellurix {

class TComboBox;
struct ProdutoExpresso;

class TF_Produto_Expresso : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_Produto_Expresso(QWidget* pai = nullptr);

    void BtnGravarClick();
    void btnMaisCamposClick();
    void rgTipoClick(bool servico);
    // The checks made on leaving a field: a barcode typed where it does not belong.
    void C_CustoExit();
    void C_CFOPExit(QLineEdit* campo);
    void C_NomeExit();
    void C_CodExit();

    ProdutoExpresso produto() const;

    QRadioButton* rbProduto = nullptr;
    QRadioButton* rbServico = nullptr;
    QLineEdit* C_Nome = nullptr;
    QLineEdit* C_CodBarra = nullptr;
    QLineEdit* C_Custo = nullptr;
    QPushButton* btnMaisCampos = nullptr;
    QGroupBox* gbMaisCampos = nullptr;
    QLineEdit* C_Cod = nullptr;
    TComboBox* C_Unidade = nullptr;
    QLineEdit* C_CodigoMercosul = nullptr;
    QLineEdit* C_CFOP_Para_Dentro = nullptr;
    QLineEdit* C_CFOP_Para_Fora = nullptr;
    TComboBox* CB_CST_PARA_DENTRO = nullptr;
    TComboBox* CB_CSOSN_PARA_DENTRO = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    void escolher(TComboBox* lista, const QString& contendo);
    void novoCodigo();
    void atualizarConsultaDeProdutos(const QString& codigo);
};

} // namespace pellurix
