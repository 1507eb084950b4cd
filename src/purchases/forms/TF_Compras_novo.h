#pragma once

#include "purchases/ControleBotoes.h"
#include "purchases/DocumentoCompra.h"
#include "purchases/PainelItem.h"
#include "shared/forms/FormularioBase.h"

#include <QPointer>
#include <functional>
#include <map>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

// "Compras (F_Compras_novo)": a purchase or purchase order typed whole: the header, the lines through the item
// panel, the totals, and on the closing tab the payables or cheques that pay it. The document lives in a
// DocumentoCompra; the rules are the window-free routines of the purchases core.
namespace pellurix {
class TRealEdit;
}

namespace pellurix::compras {

struct CompraImportada;

class ModeloGradeBase;

class TF_Compras_novo : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_Compras_novo(QWidget* pai = nullptr);
    ~TF_Compras_novo() override;

    EstadoTela estado() const { return m_estado; }
    const DocumentoCompra& documento() const { return m_doc; }
    // The document as the screen holds it, its header read from the fields.
    DocumentoCompra& documentoAtual();

    // Document actions.
    void BtnNovoPedidoClick();
    void BtnCancelarClick();
    void BtnProsseguirClick();
    void BtnVoltarClick();
    // Load, change, delete, save, import, order conversion and the mirror.
    void BtnConsultarClick();
    void BtnEditarClick();
    void BtnExcluirCompraClick();
    void Btn_GravarClick();
    void BtnImportarClick();
    // The purchase filled at once from an imported NF-e.
    void aplicarImportacao(const CompraImportada& importada);
    void btnEfetivarOCClick();
    enum class ModoEspelho { Preview, PDF, Excel };
    void Imprime_Espelho(ModoEspelho modo);
    void lbEscolherFilialEstoqueClick();
    qint64 chaveCompra() const { return m_chaveCompra; }

    // Lines.
    void btn_IncluirItemClick();
    void btnEditarItemClick();
    void btn_ExcluirItemClick();
    void btnGravaItemClick();
    void btnCancelaEdicaoItemClick();
    void btn_CalcularPrecoClick();
    void btnRecalcularCustoClick();
    void btnRatearItensClick();
    void Btn_SomarClick();
    void FechaPainelEdicao();
    bool painelAberto() const;

    // Payables and cheques.
    void Btn_IncluirDuplicataClick();
    void Btn_ExcluirDuplicataClick();
    void Btn_IncluirChequeClick();
    void Btn_ExcluirChequeClick();
    // Enter or Tab leaving a cell of the payables or the cheques grid.
    void Enter_Na_Grade_Duplicatas();
    void Enter_Na_Grade_Cheques();

    void definirEstado(EstadoTela estado);
    void Calcula_Total_NF();

    // Controls (named as the screen names them; the tests reach them through these and objectName).
    QTabWidget* Paginas = nullptr;
    QLabel* lblTipoRegistro = nullptr;
    QLineEdit* C_Cod_Forn = nullptr;
    QLineEdit* C_NomeForn = nullptr;
    QComboBox* C_TipoPag = nullptr;
    QComboBox* C_TipoDoc = nullptr;
    QLineEdit* C_NumeroDoc = nullptr;
    QLineEdit* C_NumeroPed = nullptr;
    QLineEdit* C_DataPed = nullptr;
    QComboBox* C_Filial = nullptr;
    QComboBox* cbFilialESTOQUE = nullptr;
    QLineEdit* C_Chave_NF_e = nullptr;
    QLineEdit* C_Obs = nullptr;
    QLineEdit* C_NrCompra = nullptr;
    QLineEdit* C_NaturezaOp = nullptr;
    QLineEdit* C_SerieDoc = nullptr;
    QLineEdit* C_ModeloNF = nullptr;
    QLabel* lbEscolherFilialEstoque = nullptr;
    QFrame* pnFilialEstoque = nullptr;
    QGroupBox* GrupoCabecalho = nullptr;
    QGroupBox* GrupoTotais = nullptr;
    TRealEdit* C_VrTotalProd = nullptr;
    TRealEdit* C_VR_ICMS_Subst = nullptr;
    TRealEdit* C_FreteFob = nullptr;
    TRealEdit* C_FreteCIF = nullptr;
    TRealEdit* C_Seguro = nullptr;
    TRealEdit* C_DespAcess = nullptr;
    TRealEdit* C_IPI_da_NF = nullptr;
    TRealEdit* C_Desconto = nullptr;
    TRealEdit* EditValorTotalDif = nullptr;
    TRealEdit* C_VrTotalNF = nullptr;
    TRealEdit* C_BaseCalcICMS = nullptr;
    TRealEdit* C_ValorICMS = nullptr;
    TRealEdit* C_BC_Calc_ICMS_Subst = nullptr;
    QTableView* C_Itens = nullptr;
    QLabel* PN_Itens = nullptr;
    QLabel* LbAjuda = nullptr;
    QTableView* C_Duplicatas = nullptr;
    QTableView* C_Cheques = nullptr;
    QLabel* PN_Duplicatas = nullptr;
    QLabel* PN_Cheques = nullptr;
    QGroupBox* GrupoDuplicatas = nullptr;
    QGroupBox* GrupoCheques = nullptr;

    QPushButton* BtnNovoPedido = nullptr;
    QPushButton* BtnConsultar = nullptr;
    QPushButton* BtnEditar = nullptr;
    QPushButton* BtnExcluir = nullptr;
    QPushButton* BtnCancelar = nullptr;
    QPushButton* BtnProsseguir = nullptr;
    QPushButton* BtnImportar = nullptr;
    QPushButton* BtnEspelho = nullptr;
    QPushButton* BtnExpPDF = nullptr;
    QPushButton* BtnExpExcel = nullptr;
    QPushButton* BtnFechar = nullptr;
    QPushButton* btnEfetivarOC = nullptr;
    QPushButton* Btn_Gravar = nullptr;
    QPushButton* BtnVoltar = nullptr;
    QPushButton* btn_IncluirItem = nullptr;
    QPushButton* btnEditarItem = nullptr;
    QPushButton* btn_ExcluirItem = nullptr;
    QPushButton* btn_CalcularPreco = nullptr;
    QPushButton* btnRecalcularCusto = nullptr;
    QPushButton* Btn_Somar = nullptr;
    QPushButton* btnRatearItens = nullptr;
    QPushButton* Btn_IncluirDuplicata = nullptr;
    QPushButton* Btn_ExcluirDuplicata = nullptr;
    QPushButton* Btn_IncluirCheque = nullptr;
    QPushButton* Btn_ExcluirCheque = nullptr;

    // The item panel.
    QFrame* pnlEdicaoItem = nullptr;
    QLabel* Label10 = nullptr; // the panel's title
    QLineEdit* EdtNomeProduto = nullptr;
    QPushButton* btnGravaItem = nullptr;
    QPushButton* btnCancelaEdicaoItem = nullptr;
    QPushButton* btnRecalcCustoUnit = nullptr;
    QLineEdit* campoItem(CampoItem campo, int grupo = 0) const;
    QLabel* lblValorAnterior[5] = {};
    QLabel* lblPercentuais[5] = {}; // ICMS ST, IPI, freight, insurance, expenses
    QLineEdit* C_Valor[6] = {};
    QLabel* lblValor[6] = {};

protected:
    bool teclasProprias(QKeyEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* alvo, QEvent* evento) override;
    void aoAtivar() override;

private:
    // Construction, by part of the screen.
    void montarCabecalho(QWidget* pagina);
    void montarTotais(QWidget* pagina);
    void montarGradeItens(QWidget* pagina);
    void montarPainelItem(QWidget* pagina);
    void montarFechamento(QWidget* pagina);
    void montarBotoesDocumento();

    // States and fields.
    void ControleBotoes();
    void LimpaCampos();
    void Desabilita_HabilitaCamposEdicao(bool habilitar);
    void PreparaParaNovoNF();
    void Ajusta_Tela_Tipo_Registro();
    void aplicarMascaraMoeda();

    // Header handlers.
    void C_Cod_FornEnter();
    void C_NaturezaOpEnter();
    bool C_DataPedExit();
    void saidaTotal(TRealEdit* campo, const char* final);
    void C_TipoPagChange();

    // Lines and their totals.
    void atualizarItens();
    void itemPostado(int linha);
    void mostrarResumoLinha();
    void Exibe_Ajuda_Coluna(int coluna);
    void celulaItemAlterada(int linha, int coluna);
    int linhaAtual() const;

    // The item panel.
    void abrirPainel(bool novo);
    void LimparDadosItem();
    void Habilita_Campos_Item();
    void carregarPainel(const ItemCompra& item);
    // The grid moved while the panel is open: a changed line is offered for storing, then the panel follows.
    void linhaDoPainelMudou(int nova);
    ItemCompra itemDoPainel() const;
    void EdtCodigoEnter();
    void EdtCodigoExit();
    void mostrarProdutoNoPainel(const ItemCompra& item, const Decimal (&anteriores)[5]);
    void Mostra_Ultimas_Compras(const QString& codigo);
    void Mostra_Grupos_Preco(const QString& codigo);
    void Mostra_Percentuais_Item();
    void Copia_Totais_NF_Painel();
    void Calcula_Custo_Final();
    void CalcularItem();
    void saidaCampoItem(CampoItem campo, int grupo);
    bool guardaBarras(QLineEdit* edit, CampoItem campo);
    void EdtNCMItemExit();
    void btn2Click();
    void Totaliza_Itens();
    void Zera_Precos_Item_OC();
    void definirValorItem(CampoItem campo, const Decimal& valor, int grupo = 0);
    Decimal valorItem(CampoItem campo, int grupo = 0) const;

    // The closing tab.
    void mostrarFechamento(bool consulta);
    void atualizarPagamentos();

    // A loaded document on the screen: its fields, lines and payments.
    void mostrarDocumento();
    // The header totals, as a loaded purchase or an imported NF-e gives them.
    void mostrarTotais(const TotaisCabecalho& totais);
    void mostrarPainelFilialEstoque();
    void entrarEmEdicao();
    // The screen emptied after a save or a delete: nothing of the document may be written or reversed again.
    void esvaziarDocumento(EstadoTela estado);

    DocumentoCompra m_doc;
    qint64 m_chaveCompra = 0; // iChaveCompra: the loaded document's key, 0 for a new one
    EstadoTela m_estado = EstadoTela::Inativo;
    bool m_editandoItem = false;
    bool m_incluindoItem = false;
    bool m_usaSintegra = false;
    bool m_saindoDeTotal = false;
    Decimal m_valorProdutos; // fValorProdutos
    QString m_mascaraMoeda;
    ItemCompra m_itemPainel; // the line as the panel brought it up (what the fields do not show)
    std::map<std::pair<CampoItem, int>, QLineEdit*> m_camposItem;
    ModeloGradeBase* m_modeloItens = nullptr;
    ModeloGradeBase* m_modeloDuplicatas = nullptr;
    ModeloGradeBase* m_modeloCheques = nullptr;
    QList<QLineEdit*> m_resumoLinha; // the strip under the lines grid: CFOP, discount, ICMS, IPI, ICMS ST,
                                     // insurance, ICMS DIF, expenses
    int m_linhaPainel = -1; // the line the panel changes
    bool m_trocandoLinhaPainel = false;
    ItemCompra m_itemAberto; // the line as the panel showed it when it opened on it (what "changed" compares to)
};

// Registers the purchase screen as the target of the main menu's "Compras".
void registrarTelasCompras(const std::function<void(const QString&, std::function<void()>)>& alvoMenu);

} // namespace pellurix::compras
