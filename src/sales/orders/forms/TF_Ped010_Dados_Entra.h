#pragma once

#include "sales/orders/DocumentoPedido.h"
#include "sales/orders/EntradaItens.h"
#include "sales/orders/InteracaoItens.h"
#include "sales/orders/PassoCliente.h"
#include "sales/orders/ProsseguirCliente.h"
#include "sales/orders/RecuperacaoPedido.h"
#include "shared/consultas/ConsultaProdutosMantida.h"
#include "shared/forms/FormularioBase.h"

#include <QList>
#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QWheelEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTabWidget;
class QTimer;
class QWidget;

namespace pellurix {
class PainelStatusNFCe;
struct RegistroCliente;
}

// The order entry screen (F_Ped010_Dados_Entra): salespeople and cashiers type orders and quotes from the
// keyboard. A thin form over the window-free order core: the document is DocumentoPedido, the items go
// through EntradaItens, the client tab through PassoCliente, "Prosseguir" through ProsseguirCliente. The
// tabs change only by the screen's own routines (a click on a tab does nothing).
namespace pellurix {

class TF_Ped010_AbaFechamento;

class TF_Ped010_Dados_Entra : public FormularioBase, public InteracaoItens, public InteracaoProsseguir {
    Q_OBJECT
public:
    explicit TF_Ped010_Dados_Entra(QWidget* pai = nullptr);
    ~TF_Ped010_Dados_Entra() override;

    // The functions of the main window the extras panel and keys reach (fiscal printer, drawer,
    // calculator ...), by keyword; installed at start. Without it those functions do nothing.
    static void definirFuncoesPrincipais(std::function<bool(const QString& palavra)> funcoes);
    // Opens the client register from the client tab (F11), modally, for a new client filled with what the
    // tab already holds of him; the client saved there is handed back in Codigo_Cliente_Retorno. Installed at
    // start; without it F11 does nothing.
    static void definirCadastroCliente(std::function<void(const RegistroCliente& digitado)> cadastro);
    // The authorisation dialog of the shell listing the lines sold at a price other than the table's;
    // true for "F12 - Autorizar". Installed at start; without it such lines are not authorised.
    static void definirAutorizacaoValores(std::function<bool(const QList<ItemValorAlterado>&)> dialogo);

    const DocumentoPedido& documento() const { return m_doc; }
    // Other screens load a saved document into this one (reopened for editing, or copied), then show it.
    DocumentoPedido& documentoParaCarga() { return m_doc; }
    RecuperacaoPedido& recuperacao() { return m_recuperacao; }
    void MostraDocumento(AbaPedido aba);
    TF_Ped010_AbaFechamento* abaFechamento() const { return m_abaFechamento; }
    AbaPedido abaAtual() const;

    // Document commands
    void PreparaParaNovoPed();
    void BtnNovaVendaClick();
    void BtnDesfazerVendaClick();
    void BtnProsseguirParaCliClick();
    void BtnFuncoesExtrasClick();
    // The document manager ("Geren.Vendas F8"): the order consultation as a picker, then the chosen
    // document's output.
    void btnGerVendasClick();
    void EventoFuncoes_VenOrca(const QString& palavra);
    void AtualizaPaineisDeTitulosComTimer();
    bool SairOrcamento();
    bool ExibeEstadoPronto();
    void FocoPedido();
    void Btn_InsereGorjetaClick();
    void btnAbrirGavetaClick();

    // Recovery journal: the panel that offers an unfinished document back, and the rebuild.
    void btnRecuperarClick();
    void Trata_Mensagem_Recuperacao();
    void tRecPedidoTimer();
    void Recupera_Documento(const QString& codigo);
    QWidget* pnRecuperar = nullptr;
    QPushButton* btnRecuperar = nullptr;

    // The quick product search that drops down under the code field while the salesperson types.
    void Atualiza_Consulta_Produtos(bool mostrar);
    void Aceita_Linha_Consulta_Rapida();
    QTableWidget* pnConsulta = nullptr;

    // Item tax panel (Ctrl+I): the NFC-e tax fields of the line; hidden while NFC-e issuing is off.
    void Btn_Mostrar_Ocultar_ImpostosClick();
    void Btn_ConsultaCSTClick();
    void Btn_ConsultaCFOPClick();
    void Btn_ConsultaCST_PisCofinsClick();
    void Btn_ConsultaNCMClick();
    QGroupBox* Grupo_Impostos = nullptr;
    QPushButton* Btn_Mostrar_Ocultar_Impostos = nullptr;
    QComboBox* cb_CRT = nullptr;
    QLineEdit* C_CST_Item = nullptr;
    QComboBox* CB_CSOSN_Item = nullptr;
    QLineEdit* C_CFOP_Item = nullptr;
    QLineEdit* C_Aliquota_ICMS_Item = nullptr;
    QLineEdit* C_ReducaoBC_Percent_ou_Vr = nullptr;
    QLineEdit* C_CST_PisCofins = nullptr;
    QLineEdit* C_Aliquota_Pis = nullptr;
    QLineEdit* C_Aliquota_Cofins = nullptr;
    QLineEdit* C_NCM = nullptr;
    QLineEdit* C_Codigo_Barra = nullptr;
    bool bImpostosVisiveis = false;

    // "Manter": the product look-up (F3) kept between items, with the products taken marked in it.
    void cbMantemConsultaClick();
    QCheckBox* cbMantemConsulta = nullptr;

    // Item-field handlers: the price table of the typed product, the blinking instructions, the lock.
    void lbPrecoClick();
    void Bloqueia_Edicao_Itens(bool bloquear);
    void piscaInstrucoes();
    QPushButton* lbPreco = nullptr;
    QLabel* LB_Instrucoes_Itens = nullptr;

    // Client, extras and closing tabs
    void ProsseguirParaFechamentoClick();
    void btnConsCEPClick();
    void BtnOkClick();
    void BtnCancelarClick();
    void BtnVoltarClick();
    void PanelProsseguirObsClick();
    void PanelVoltarObsClick();
    void B_CancelarClick();
    void BtnCadClienteClick();
    void BtnCodigoCidadeBClick();
    // Salesperson and delivery-person look-ups.
    void BtnVenClick();
    void BtnEntClick();
    QPushButton* BtnVen = nullptr;
    QPushButton* BtnEnt = nullptr;
    // "CLIENTE_DOC": a pre-registered client through the client dialog.
    void ClienteDoc();

    // The screen's fields (names of the system)
    QTabWidget* TabSheet_PageControl = nullptr;
    QRadioButton* TipoDocPedido = nullptr;
    QRadioButton* TipoDocOrcamento = nullptr;
    QLabel* Operacao = nullptr;
    QLabel* OperacaoItem = nullptr;
    QLabel* NrDocEmEdicao = nullptr;
    QLineEdit* C_CodigoItem = nullptr;
    QLineEdit* C_quantidade_Item = nullptr;
    QLineEdit* C_Valor_Unitario_Item = nullptr;
    QLabel* PanelInformaItem2 = nullptr;
    QLabel* PanelInformaItem3 = nullptr;
    QLabel* Painel_Tot_Itens = nullptr;
    QPlainTextEdit* Painel_Informativo_Generico = nullptr;
    QPlainTextEdit* memoWarnings = nullptr;
    QTableWidget* GridItens = nullptr;
    QPushButton* BtnNovaVenda = nullptr;
    QPushButton* BtnDesfazerVenda = nullptr;
    QPushButton* btnGerVendas = nullptr;
    QPushButton* BtnFuncoesExtras = nullptr;
    QPushButton* BtnProsseguirParaCli = nullptr;
    QPushButton* btnAbrirGaveta = nullptr;
    QPushButton* btnMostrarMesa = nullptr; // the restaurant tables, in pizza mode
    QPushButton* Btn_InsereGorjeta = nullptr;
    PainelStatusNFCe* GroupBox8 = nullptr; // "Forma de Emissão": NFC-e mode, queue and status light

    // Client tab
    QLineEdit* C_CodigoClienteB = nullptr;
    QLineEdit* C_NomeB = nullptr;
    QLineEdit* C_NomeFantasiaB = nullptr;
    QLineEdit* C_EnderecoB = nullptr;
    QLineEdit* C_NumeroEndeB = nullptr;
    QLineEdit* C_CompleEndeB = nullptr;
    QLineEdit* C_BairroB = nullptr;
    QLineEdit* C_CodigoCidadeB = nullptr;
    QLineEdit* C_CidadeB = nullptr;
    QLineEdit* C_EstadoB = nullptr;
    QLineEdit* C_CepB = nullptr;
    QLineEdit* C_InscEst = nullptr;
    QLineEdit* C_CPF_CGC = nullptr;
    QLineEdit* C_Fone1 = nullptr;
    QLineEdit* C_Fone2 = nullptr;
    QLineEdit* C_DataAniv = nullptr;
    QLineEdit* C_Email1 = nullptr;
    QLineEdit* C_Email2 = nullptr;
    QLineEdit* C_Obs1 = nullptr;
    QComboBox* C_SelecionaEnd_Impressao = nullptr;
    QLineEdit* C_Data_Ped = nullptr;
    QLineEdit* C_PedidoInformado = nullptr;
    QLineEdit* C_PrazoEntrega = nullptr;
    QLineEdit* C_DataEntrega = nullptr;
    QLineEdit* C_Validade = nullptr;
    QLineEdit* C_Obs2 = nullptr;
    QComboBox* cmbPeriodoEntrega = nullptr;
    QComboBox* C_Filial = nullptr;
    QComboBox* C_Filial_Estoq = nullptr;
    QLineEdit* C_CodigoVen = nullptr;
    QLineEdit* C_NomeVendedor = nullptr;
    QLineEdit* C_CodigoEnt = nullptr;
    QLineEdit* C_NomeEntregador = nullptr;
    QPlainTextEdit* PanelLimiteCredIm = nullptr;
    QPushButton* btnConsCEP = nullptr;
    QPushButton* BtnCadCliente = nullptr;
    // Address panel of the postal-code search
    QWidget* pnlEndereco = nullptr;
    QLineEdit* C_Endereco = nullptr;
    QLineEdit* C_Bairro = nullptr;
    QLineEdit* C_Cidade = nullptr;
    QLineEdit* C_CEP = nullptr;
    QLineEdit* C_EstadoPnl = nullptr;
    QLineEdit* C_Cod_CidadePnl = nullptr;

    // Extras tab
    QPlainTextEdit* M_TitulosCamposExtras_Memo_NaVenda = nullptr;
    std::array<QLineEdit*, QuantidadeCamposExtras> C_EditCampoExtra {};

    // InteracaoItens: the screen's dialogs for the item entry.
    std::optional<EscolhaProduto> consultarProduto() override;
    void produtoGravado(const QString& codigo) override;
    bool consultaMantida() const override;
    std::optional<Decimal> digitarValorTotal() override;
    std::optional<QString> digitarComplemento(const QString& inicial, int maximo) override;
    // InteracaoProsseguir: the document-type dialog.
    std::optional<TipoDocumento> confirmarTipoDocumento(TipoDocumento atual) override;
    // The price-table panel ("Selecione a tabela de preço") and the altered-prices authorisation.
    std::optional<int> escolherTabelaPreco(const QList<PrecoGrupo>& tabelas, int grupoAtual) override;
    bool autorizarValoresAlterados(const QList<ItemValorAlterado>& itens) override;

protected:
    bool teclasProprias(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void wheelEvent(QWheelEvent* evento) override;

private:
    QWidget* criaAbaItens();
    QWidget* criaAbaCliente();
    QWidget* criaPainelEndereco(QWidget* pai);
    QWidget* criaAbaExtras();
    QWidget* criaAbaFechamento();
    QWidget* criaAbaLog();
    QWidget* criaTitulos(int aba);
    QWidget* criaPainelRecuperacao(QWidget* pai);
    void criaConsultaRapida(QWidget* aba);
    QWidget* criaPainelImpostos(QWidget* pai);
    void preparaPainelImpostos();
    void mostraTributos();
    void lerTributos();
    // Browsing the quick search pre-fills quantity and price; a price typed before the search stays
    // when `manterValorDigitado` (the list was refreshed and still stands on the same product).
    void linhaConsultaMudou(bool manterValorDigitado);
    QWidget* criaBarraItem(QWidget* aba);
    QCheckBox* criaManterConsulta(QWidget* pai);
    void leManterConsulta(); // from the workstation's INI, as the screen is shown
    // Frees the product look-up and the list of codes it was to unmark.
    void liberaConsultaProdutos();
    void mostraPrecoLinha();
    bool rodaDoMouse(int passo); // one wheel step: true when it moved a selection
    void instalaFiltrosJanela(); // wheel over the grids, colour of the recovery panel
    bool filtroJanela(QObject* objeto, QEvent* evento);
    // Functions that open other subsystems' screens; false for any other keyword.
    bool funcaoOutraTela(const QString& palavra);
    void instalaSelecaoAoClicar();
    bool teclasConsultaRapida(QKeyEvent* evento);
    bool teclasImpostos(QKeyEvent* evento);

    void mudaAba(AbaPedido aba, QWidget* foco = nullptr);
    QWidget* campoPorNome(const QString& nome) const;
    void focar(QWidget* campo);

    // Items tab
    void mostraLinha();
    void mostraItens();
    void mostraPaineis();
    void focoItem(FocoItem foco);
    void lerLinha();
    void enterNoCodigo();
    void enterNaQuantidade();
    void enterNoValorUnitario();
    bool teclasItens(QKeyEvent* evento);

    // Client tab: the fields to the document and back; the exits of its fields.
    void lerCliente();
    void mostraCliente();
    void saidaCampoCliente(QLineEdit* campo);
    void preencheFiliais();
    bool teclasCliente(QKeyEvent* evento);
    void mostraCredito();

    DocumentoPedido m_doc;
    RecuperacaoPedido m_recuperacao;
    EntradaItens m_itens;
    PassoCliente m_cliente;
    ProsseguirCliente m_prosseguir;
    bool m_permiteTrocarAba = false;
    bool m_mostrando = false; // the fields are being written from the document: no exit handlers
    std::array<QList<QLabel*>, 4> m_titulos; // per tab: operator, date-time, state, client and value
    QTimer* TimerDataHoras = nullptr;
    QTimer* tRecPedido = nullptr;
    QTimer* tConsulta = nullptr;
    QList<ProdutoConsultado> m_consulta;
    bool bExisteDocParaRecuperar = false;
    TF_Ped010_AbaFechamento* m_abaFechamento = nullptr; // the closing tab, owned by the page control
    QList<QWidget*> m_rotulosCst; // the CST label and look-up button, enabled with the CST field
    bool m_consultaAntesDosImpostos = false; // the quick search was open when the tax panel was shown
    QTimer* tLabel = nullptr;
    bool m_posicionada = false; // spread over the screen when first shown
    int m_piscadas = 0;
    // The product look-up, kept while "Manter" is ticked; it reads m_itens' lstProdutosRetirados, so it
    // is freed first.
    std::unique_ptr<ConsultaProdutosMantida> m_consultaProdutos;
};

} // namespace pellurix
