#pragma once

#include "services/CicloOS.h"
#include "services/DocumentoOS.h"
#include "services/EntradaOS.h"
#include "shared/forms/FormularioBase.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

// The service-order screen: the item grid with its technician and progress state, the client tab and the
// closing tab with totals and payment rows. It holds the document being typed and leaves every rule to
// the window-free steps (EntradaOS, FechamentoOS); the conclusion saves and leaves a blank screen.
namespace pellurix {

class ModeloItensOS;
class ModeloPlanosOS;

class TF_VenOS2 : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_VenOS2(QWidget* pai = nullptr);
    ~TF_VenOS2() override;

    const DocumentoOS& documento() const { return m_doc; }
    // Closing asks as "Cancelar" does; a refusal keeps the screen open on the items tab.
    void reject() override;

    // PreparaParaNovaOS: a blank document; everything disabled while the fixed registry rows are missing.
    void PreparaParaNovaOS();
    // How the lifecycle actions pick their stored order (BuscaClienteOS); by default the service-order
    // consultation.
    void definirBuscaOS(EscolheOS busca);
    // The toolbar's lifecycle action by its button name ("BtnFecharOS" ...).
    void acaoDoCiclo(const QString& botao);
    // The buttons that move between the tabs and the conclusion.
    void BtnProsseguirParaCliClick();
    void ProsseguirParaFechamentoClick();
    void VoltarClick();
    void B_Gerar_parcelaClick();
    void ExcluirParcelaClick();
    void ConcluirClick();
    void BtnCodigoBarrasClick();
    // Enter or Tab on the item grid's current cell, by column.
    void enterNaGradeItens();
    void enterNaGradePlanos();
    // The item grid's popup: "Inserir linha em branco", "Novo Ítem", "Excluir ítem", "Traço".
    void inserirLinhaEmBranco();
    void novoItem();
    void excluirItem();
    void tracoNoItem();

    QTabWidget* PageControl1 = nullptr;
    QTableView* DBGrid_Itens = nullptr;
    QTableView* DBGrid_Planos = nullptr;
    QLineEdit* C_CodTecnico = nullptr;
    QLineEdit* C_NomeTecnico_Item = nullptr;
    QLineEdit* C_CodigoAndamentoOS = nullptr;
    QLineEdit* C_NomeAndamentoOS = nullptr;
    QLineEdit* C_Observ1A = nullptr;
    QLineEdit* C_Observ2A = nullptr;
    QLabel* PainelPecas = nullptr;
    QLabel* PainelMaoDeObra = nullptr;
    QLabel* PainelTotal = nullptr;
    QPushButton* BtnProsseguirParaCli = nullptr;
    QPushButton* BtnCancelarVenda = nullptr;
    QPushButton* BtnCodigoBarras = nullptr;
    QList<QPushButton*> acoesDoCiclo; // the lifecycle actions of a stored order

    QLineEdit* C_CPF_CGC = nullptr;
    QLineEdit* C_CodCliente = nullptr;
    QLineEdit* C_NomeB = nullptr;
    QLineEdit* C_NomeFantasiaB = nullptr;
    QLineEdit* C_EnderecoB = nullptr;
    QLineEdit* C_Numero_EndeB = nullptr;
    QLineEdit* C_BairroB = nullptr;
    QLineEdit* C_CidadeB = nullptr;
    QLineEdit* C_CodigoCidadeB = nullptr;
    QLineEdit* C_Estado = nullptr;
    QLineEdit* C_CepB = nullptr;
    QLineEdit* C_Fone1 = nullptr;
    QLineEdit* C_Fone2 = nullptr;
    QLineEdit* C_InscEst = nullptr;
    QLineEdit* C_Obs1 = nullptr;
    QLineEdit* C_Obs2 = nullptr;
    QLineEdit* C_Data_Ped = nullptr;
    QLineEdit* C_HoraOS = nullptr;
    QLineEdit* C_CodVendedor = nullptr;
    QLineEdit* C_NomeVendedor = nullptr;
    QComboBox* CB_LocalOS = nullptr;
    QComboBox* Cb_endereco = nullptr;

    QLabel* C_TotalPecas = nullptr;
    QLabel* C_MaoDeObra = nullptr;
    QLabel* C_SubTotal = nullptr;
    QLineEdit* C_DescPerc = nullptr;
    QLineEdit* C_DescVr = nullptr;
    QLabel* C_TotalLiq = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    QWidget* criarAbaItens();
    QWidget* criarAbaCliente();
    QWidget* criarAbaFechamento();
    void mudarAba(int aba);
    void habilitarTudo(bool habilitar);
    void Soma_Itens();
    void atualizarTotais();
    void lerCliente();
    void mostrarCliente();
    void CarregaDadosDoClienteParaFormularioPed(int codigo);
    void focar(CampoOS campo);
    EscolheOS buscaOS() const;
    void novaOS();
    void alterarOS();
    void gravarOS();
    void carregarOS(const DocumentoOS& documento);
    void tecnicoDaLinha();
    void consultarAndamento();
    void consultarTecnico();
    void saidaTecnico();
    void saidaVendedor();
    void AtuObservProduto();

    DocumentoOS m_doc;
    EstadoEntradaOS m_estado;
    ModeloItensOS* m_itens = nullptr;
    ModeloPlanosOS* m_planos = nullptr;
    bool m_telaLiberada = true;
    EscolheOS m_buscaOS;
};

} // namespace pellurix
