#pragma once

#include "finance/receivables_payables/ConsultaDuplicatasReceber.h"
#include "shared/consultas/Consultas.h"
#include "shared/forms/FormularioBase.h"

#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

// "Consultar duplicatas a receber (F_Cons_DupReceb)": the receivables by status, invoiced flag, period,
// client and branch; the marks with their total; the settlement of the current receivable ("Bx Duplic.")
// and of the marked ones ("Bx Marcados"); the cancellation of a settlement ("Cancel. Baixa"); OK hands the
// current row to its caller.
namespace pellurix {

class TF_Cons_DupReceb : public FormularioBase, public FormularioConsulta {
    Q_OBJECT
public:
    explicit TF_Cons_DupReceb(QWidget* pai = nullptr);

    void ajustar(const QVariantMap&) override { }
    int executar() override { return exec() == QDialog::Accepted ? ResultadoOK : ResultadoCancelar; }
    // "TabDup_RecCons" + ORDEM, NUMERO_DUPLIC, CODIGO_CLIENTE, VALOR, SITUACAO of the current row.
    QVariant campo(const QString& nome) const override;

    void BtnFiltrarClick();
    void Marcar();
    void MarcarTodos();
    void Button_BaixarDuplicClick();
    void botBxSelecaoClick();
    // "Cancel. Baixa": the current row's settlement cancelled, the row shown open.
    void CancelarBaixaClick();
    // "Bx Cod Barra": the settlement by a bank return file.
    void BxCodBarraClick();
    void C_CodigoClienteExit();
    void EscolherCliente();
    // The search box's option: the number and the client's name also order the list.
    void EscolheCampo(int opcao);

    const QList<LinhaDuplicataReceber>& linhas() const { return m_linhas; }

    QComboBox* ComboSTATUS = nullptr;
    QComboBox* CB_Faturados = nullptr;
    QDateEdit* MaskEditDataInicial = nullptr;
    QDateEdit* MaskEditDataFinal = nullptr;
    QLineEdit* C_CodigoCliente = nullptr;
    QLabel* L_NomeCliente = nullptr;
    QRadioButton* RB_TodosClientes = nullptr;
    QComboBox* cbFilial = nullptr;
    QComboBox* RG_EscolheCampo = nullptr;
    QLineEdit* Edit_Consultar_Grid = nullptr;
    QTableWidget* Grid = nullptr;
    QPushButton* BtnMarcar = nullptr;
    QPushButton* BtnMarcarTodos = nullptr;
    QLabel* vTotalMarcado = nullptr;
    QLabel* L_Detalhe = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;

private:
    const LinhaDuplicataReceber* atual() const;
    void mostrar(const QList<LinhaDuplicataReceber>& linhas);
    void mostrarLinha(int i);
    void linhaAtualMudou();
    void mostrarTotal();
    FiltroDuplicatasReceber filtro() const;
    void mostrarLinhas();
    CampoBuscaDuplicata campoBusca() const;

    QList<LinhaDuplicataReceber> m_linhas;
    MarcacaoDuplicatasReceber m_marcas;
};

// The consultation under its name, for the look-up wrappers (the order screen's "CONTAS_RECEBER"); the
// receivables register for the menu's "Receber" through `registrar`; the display of overdue receivables.
void registrarConsultaDuplicatasReceber(const std::function<void(const QString&, std::function<void()>)>& registrar);

} // namespace pellurix
