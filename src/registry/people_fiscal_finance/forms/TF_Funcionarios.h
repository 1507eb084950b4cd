#pragma once

#include "registry/people_fiscal_finance/Comissoes.h"
#include "shared/forms/TF_CadastroPadrao.h"

class QLabel;
class QPushButton;
class QTableWidget;
class QTabWidget;

// The register of employees, salespeople and users: the record on the first tab, the commission table
// per payment plan on the second.
namespace pellurix {

class TF_Funcionarios : public TF_CadastroPadrao {
    Q_OBJECT
public:
    explicit TF_Funcionarios(QWidget* pai = nullptr);

    void BtnGravarClick() override;
    void BtnNovoClick() override;
    void BtnEditarClick() override;
    void BtnExcluirClick() override;
    void BtnConsultarClick() override;
    void BtnCancelarClick() override;
    void LimpaCampos() override;
    void HabilitaEdit(const QString& modo) override;

    // The commission grid.
    QList<LinhaComissao> comissao() const;
    void mostrarComissao(const QList<LinhaComissao>& linhas);
    void Btn_Incluir_ItemClick();
    void Btn_Excluir_ItensClick();
    void Btn_Excluir_TodosItensClick();
    void BtnPlanoComissaoClick();
    void BtnExportaPlanoComissaoClick();
    // The F11 fill: every band for every plan (the one-row-per-plan rule is for typed rows only).
    void aplicarPlanoComissao(const QList<FaixaComissao>& faixas);
    void TabComissaoEnter();
    // "Acessos": the rights of the employee shown, for a principal user with the right CONTROLE_ACESSO.
    void BtnLiberarClick();
    // Enter or Tab in the commission grid: the next column of the row (Down on "Descontinuado": the next row).
    bool avancarNaGrade(int tecla);

    QTabWidget* PageControl1 = nullptr;
    QTableWidget* DBGrid_SubProduto = nullptr;
    QLabel* L_NomeFuncionario = nullptr;
    QList<QLabel*> LB_AtencaoLinha; // LB_AtencaoLinha1 to 4
    QPushButton* Btn_Incluir_Item = nullptr;
    QPushButton* Btn_Excluir_Itens = nullptr;
    QPushButton* Btn_Excluir_TodosItens = nullptr;
    QPushButton* BtnPlanoComissao = nullptr;
    QPushButton* BtnExportaPlanoComissao = nullptr;
    QPushButton* btnliberar = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;

private:
    bool protegido() const;
    // Tells, under the button's title, that the system's own employee cannot change; true when it is him.
    bool recusarProtegido(const QString& titulo);
    void codigoDigitado(int linha);
    void habilitarComissao();
    // The plan of the row from the plan look-up: its code, name and zero bands; false when cancelled.
    bool escolherPlano(int linha);
    // A plan chosen for the row: zero bands; false when the row has no plan (it went as a repeat).
    bool planoEscolhido(int linha);
    void C_CodChange();
    bool m_preenchendo = false;
};

} // namespace pellurix
