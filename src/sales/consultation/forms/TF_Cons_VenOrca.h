#pragma once

#include "sales/consultation/RegrasConsultaVendas.h"
#include "shared/consultas/Consultas.h"
#include "shared/forms/FormularioBase.h"

#include <QStringList>
#include <memory>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// The order and quote consultation (F_Cons_VenOrca): the sales documents of a period, filtered by branch,
// type, dispatch, salesperson and a number or client name; the state of the row in hand; the actions on
// it: choose it, mark it for an NF-e, settle it, reopen or clone it on the order screen, cancel it, print
// it, and the fiscal actions. A thin form over the window-free consultation (ConsultaVendas,
// RegrasConsultaVendas, QuitacaoVenda, ResumoPedido).
namespace pellurix {

class ModeloConsultaVendas;
class TGrade3D;

class TF_Cons_VenOrca : public FormularioBase, public FormularioConsulta {
    Q_OBJECT
public:
    explicit TF_Cons_VenOrca(QWidget* pai = nullptr);
    ~TF_Cons_VenOrca() override;

    // FormularioConsulta: "SomenteLeitura" (picker), "Avulsa" (no order screen behind), "TextoPesquisa",
    // "Modo" = "OS" (service orders only), "AbertaDoCaixa", "Remoto" (the orders sent through the web base
    // of a remote installation).
    void ajustar(const QVariantMap& ajustes) override;
    int executar() override;
    QVariant campo(const QString& nome) const override;

    // Opener-set fields
    bool AbertaDoCaixa = false;
    QString TextoPesquisaInicial;
    bool SomenteEscolha = false;

    void BtnFiltrarClick();
    bool Consulta_Local();
    bool Consulta_Remota();
    void Define_Filtro_Tipo_Doc();
    void Aplica_Periodo();
    void Restaura_Filtros();
    void TabVen_BasicConsAfterScroll();
    void BotMarcarClick();
    void BtnQuitarDocClick();
    void btnAlterarClick();
    void btnClonarClick();
    void B_OkClick();
    void B_CancelarClick();
    void btnImprimirClick();
    void BtnCancelarPedidoClick();
    void Btn_MostrarFormasPgtoClick();
    void Edit_Consultar_GridChange();

    // The row in hand (-1 when the list is empty) and the list's rows.
    int linhaAtual() const;
    // A copy of the row in hand for a button's action: none without a row or while the button is disabled.
    std::optional<LinhaConsultaVenda> linhaDoBotao(const QPushButton* botao) const;
    const ModeloConsultaVendas& lista() const { return *m_modelo; }
    void irParaLinha(int linha);

    TGrade3D* DBGridConsultar = nullptr;
    QLabel* lbPgto = nullptr;
    QLabel* L_Entregador = nullptr;
    QLabel* C_OBS_NF = nullptr;
    QLabel* LB_Status = nullptr;
    QLabel* lblStatusPedido = nullptr;
    QLabel* lblRefOrcam = nullptr;
    QLabel* C_Ref_Orcam_NR = nullptr;
    QLabel* LB_VendedorGarcon = nullptr;
    QLabel* LB_NomeVendedorGarcon = nullptr;
    QPushButton* Btn_MostrarFormasPgto = nullptr;
    QRadioButton* rbTodosVendedores = nullptr;
    QRadioButton* rbUmVendedor = nullptr;
    QLabel* lblNomeVendedor = nullptr;
    QGroupBox* rgTipoDoc = nullptr;
    QButtonGroup* tiposDoc = nullptr;
    QComboBox* C_Despachados = nullptr;
    QLineEdit* Edit_Consultar_Grid = nullptr;
    QLabel* vTotalMarcado = nullptr;
    QComboBox* C_Filial_Filtro = nullptr;
    QComboBox* cmbPeriodo = nullptr;
    QCheckBox* CB_MostraTodasPED = nullptr;
    QLineEdit* C_DataInicial = nullptr;
    QLineEdit* C_DataFinal = nullptr;
    QPushButton* BtnFiltrar = nullptr;
    QPushButton* btnClonar = nullptr;
    QPushButton* BotMarcar = nullptr;
    QPushButton* BtnQuitarDoc = nullptr;
    QPushButton* B_Cancelar = nullptr;
    QPushButton* btnValidarNFE = nullptr;
    QPushButton* B_Ok = nullptr;
    QPushButton* BtnCancelarPedido = nullptr;
    QPushButton* btnAlterar = nullptr;
    QPushButton* btnImprimir = nullptr;
    QPushButton* btnCancelarNFC = nullptr;
    QPushButton* btnConsultarChave = nullptr;
    QPushButton* BtnNfce = nullptr;
    QPushButton* btnInutilizar = nullptr;
    QPlainTextEdit* M_Andamento_Gerenciador = nullptr;
    QPlainTextEdit* mResumoPedido = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;
    void teclasPadrao(int& tecla, Qt::KeyboardModifiers shift) override;
    bool eventFilter(QObject* alvo, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void done(int resultado) override;

private:
    QWidget* criaInformacoes();
    QWidget* criaFiltros();
    QWidget* criaBotoes();
    void aoMarcarTodosPeriodos(bool marcado);
    void escolheVendedor(bool um);
    void mostraTotalLista();
    void aplicaBotoes(const BotoesConsultaVendas& b);
    // Runs a fiscal action on the row in hand, with the progress memo shown meanwhile.
    void acaoFiscal(int acao);
    void montaResumo();

    ModeloConsultaVendas* m_modelo = nullptr;
    QLabel* m_rotuloTodosPeriodos = nullptr;
    MarcasConsulta m_marcas;
    BotoesConsultaVendas m_botoes;
    QString m_tipoDocConsulta;
    int m_vendedorFiltro = 0;
    bool m_somenteProprios = false;
    bool m_vistoTotal = false;
    bool m_avulsa = false;
    bool m_modoOS = false;
    bool m_remoto = false;
    bool m_abrindo = false; // the list is being read: no row handlers
    bool m_mostrada = false;
};

// Registers the consultation under TF_Cons_VenOrca, the name the document pickers open.
void registrarConsultaVendas();

} // namespace pellurix
