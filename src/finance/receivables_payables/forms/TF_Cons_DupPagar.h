#pragma once

#include "finance/receivables_payables/ConsultaDupPagar.h"
#include "shared/forms/FormularioBase.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

// "Consultar duplicatas a pagar (F_Cons_DupPagar)": the payables due in a period (of one branch or all), the
// search by number, invoice/order, history or supplier, the details of the current one, the marks with their
// total; the settlement of the current payable (F11) and of the marked ones (F9), the payment forms of a settled
// one; OK hands the current row to its caller.
namespace pellurix {

class TF_Cons_DupPagar : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_Cons_DupPagar(QWidget* pai = nullptr);

    void BtnFiltrarClick();
    void BotMarcarClick();
    void BaixarDuplicPagarCons();
    void BtnBaixar_MarcadosClick();
    // Opens the batch settlement of the marked payables; true when it settled them.
    bool Abre_Baixa_Marcadas(const Decimal& totalMarcado);
    void BtnFormasPgClick();
    void EscolheCampo(CampoBuscaPagar campo);

    // The current row (nothing on an empty list).
    std::optional<LinhaDuplicataPagar> escolhida() const;
    const QList<LinhaDuplicataPagar>& linhas() const { return m_linhas; }
    const MarcacaoDuplicatasPagar& marcas() const { return m_marcas; }
    void irParaLinha(int linha);

    QDateEdit* MaskEditDataInicial = nullptr;
    QDateEdit* MaskEditDataFinal = nullptr;
    QComboBox* C_Filial_Filtro = nullptr;
    QList<QRadioButton*> C_Opcao;
    QLineEdit* Edit_Consultar_Grid = nullptr;
    QTableWidget* DBGridConsultar = nullptr;
    QLabel* Painel_Total_Marcado = nullptr;
    QLabel* L_Detalhe = nullptr;
    QPushButton* BotMarcar = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;

private:
    const LinhaDuplicataPagar* atual() const;
    void mostrar();
    void mostrarLinha(int i);
    void linhaAtualMudou();
    CampoBuscaPagar campoBusca() const;

    QList<LinhaDuplicataPagar> m_linhas;
    MarcacaoDuplicatasPagar m_marcas;
};

} // namespace pellurix
