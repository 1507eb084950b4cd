#pragma once

#include "shared/core/Decimal.h"
#include "shared/forms/TF_CadastroPadrao.h"
#include "shared/forms/TF_ConsultaCadastro.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

// The sub-product register and its look-up.
namespace pellurix {

class TF_SubProduto : public TF_CadastroPadrao {
    Q_OBJECT
public:
    explicit TF_SubProduto(QWidget* pai = nullptr);

    void BtnGravarClick() override;
    void BtnCancelarClick() override;
    void BtnNovoClick() override;
    void BtnConsultarClick() override;
    void LimpaCampos() override;
    void HabilitaEdit(const QString& modo) override;

    void C_FornEnter();
    // Only one of the two purchase prices is typed: a price in reais closes the one in dollars and back.
    void C_PcoCompraExit();
    void C_PcoCompraDolarExit();
    void CB_Estoque_FilialChange();

    QLineEdit* C_Nome_for = nullptr;
    QComboBox* CB_Estoque_Filial = nullptr;
    QLineEdit* C_Estoque = nullptr;

protected:
    RegistroCadastro registro() const override;
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    void mostrarFornecedor();
    void mostrarEstoque(int filial);

    Decimal m_estoqueLido;
};

class TF_Cons_SubProduto : public TF_ConsultaCadastro {
    Q_OBJECT
public:
    explicit TF_Cons_SubProduto(QWidget* pai = nullptr);

    // Runs the search of the option and the text (at showing, on Enter on an empty list, on the
    // deactivated box); an empty list is told.
    void Filtra_SubProdutos();

    QComboBox* CB_Estoque_Filial_Cons_Prod = nullptr;
    QCheckBox* C_SPDesativ = nullptr;
    QPlainTextEdit* C_Obs = nullptr;

protected:
    void abrirLista() override;
    void aoMoverLinha() override;
    bool teclasProprias(QKeyEvent* evento) override;
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    void Ajusta_Coluna_Estoque();
};

// Registers the look-up under its class name (done once at start-up).
void registrarConsultaSubProduto();

} // namespace pellurix
