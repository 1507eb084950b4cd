#pragma once

#include "services/CicloOS.h"
#include "services/DocumentoOS.h"
#include "services/EntradaOS.h"
#include "shared/forms/FormularioBase.h"

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QModelIndex;
class QTableView;

// The service-order screen: the item grid with its technician and progress state, the client tab and the
// closing tab with totals and payment rows. It holds the document being typed and leaves every rule to
// the window-free steps (EntradaOS, FechamentoOS); the conclusion saves and leaves a blank screen.
namespace pellurix {

struct TIDDocVenda;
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
    // "Gravar": the technician field into the current service line, told either way.
    void BtnGravarClick();
    // The client tab's "F7" (city look-up) and "Cad Clientes" (the client register, with right CLI_CONS; the client
    // saved there, handed back in Codigo_Cliente_Retorno, becomes the order's).
    void BtnCodigoCidadeBClick();
    void CadClientesClick();
    // The client register that "Cad Clientes" opens; installed by the program (tests put their own).
    static void definirCadastroCliente(std::function<void()> cadastro);
    // BuscaClienteOS: a stored order picked for an action on it (type, number and key); false on Cancel.
    bool BuscaClienteOS(TIDDocVenda& documento);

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
    QPushButton* BtnGravar = nullptr;
    QList<QPushButton*> acoesDoCiclo; // the lifecycle actions of a stored order

    QLineEdit* C_Pesquisa1b = nullptr;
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
    QPushButton* BtnCodigoCidadeB = nullptr;
    QPushButton* Panel4 = nullptr; // "Cad Clientes"

    QLabel* C_TotalPecas = nullptr;
    QLabel* C_MaoDeObra = nullptr;
    QLabel* C_SubTotal = nullptr;
    QLineEdit* C_DescPerc = nullptr;
    QLineEdit* C_DescVr = nullptr;
    QLabel* C_TotalLiq = nullptr;
    QLineEdit* C_VrRecebido = nullptr;
    QLineEdit* C_Troco = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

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
    // A loaded client rewrites the tab only when its code differs from the one shown on entering the tab's
    // fields (`sempre`: the address kind changed); the CPF/CNPJ is punctuated in every case.
    void CarregaDadosDoClienteParaFormularioPed(int codigo, bool sempre = false);
    void pesquisaCliente();
    void saidaCpfCnpj();
    void mostrarTroco();
    void saidaRecebido();
    void consultaPlanoDaCelula(const QModelIndex& celula);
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
    QString m_clienteAoEntrar = QStringLiteral("0"); // the client code shown when a client field was entered
    Decimal m_liquidoMostrado; // the net total last copied into "Valor Recebido"
    EscolheOS m_buscaOS;
};

} // namespace pellurix
