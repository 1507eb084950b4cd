#pragma once

#include "registry/products/ConsultaProdutosSql.h"
#include "shared/forms/FormularioBase.h"

#include <QStringList>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSqlQueryModel;
class QStyledItemDelegate;
class QTableView;
class QTimer;

// The product look-up every screen picks a product through: the logged branch's products searched as
// the user types (250 ms after the last key) by one of seven options, the price list of the product
// (F4), its picture (Ctrl+F4) and, in the order mode (Tag 99), the refusal of a product without tax data
// for the branch. The caller reads the chosen row (and the price row when the price list is shown) after OK.
// A caller that keeps the window between uses (bMantemConsulta) finds its search, options and position
// as it left them, with the products it took marked.
namespace pellurix {

class ModeloProdutosConsulta;

class TF_Cons_Produtos_PC : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_Cons_Produtos_PC(QWidget* pai = nullptr);
    ~TF_Cons_Produtos_PC() override;

    int Tag = 0; // 99: order mode
    bool bSomenteConsulta = false;
    bool bMantemConsulta = false;
    // The order screen's "|code|" lines of products deleted while the window is kept: their marks are
    // cleared when it is shown again, and the list emptied. Owned by the caller.
    QStringList* lstProdutosRetirados = nullptr;

    // SELECIONADO of the product's row: taken into the order in progress.
    void marcarProduto(const QString& codigo);
    bool produtoMarcado(const QString& codigo) const;
    bool listaComLinhas() const;

    // Field of the current product row ("CODIGO", "NOME", "PRECO_VENDA" ...), or of the price row
    // ("GRUPO_DE_PRECO", "PRECO_VENDA" of TabPreco) when the price list is shown.
    QVariant campoProduto(const QString& nome) const;
    QVariant campoPreco(const QString& nome) const;
    bool precosVisiveis() const;

    void Filtra_Produtos(bool qualquerTamanho);
    void AtualizaPreco();
    void BtnOkClick();
    void BtnCancelarClick();
    void definirOpcao(OpcaoConsultaProduto opcao);
    // A click on the title of the grid's column: the list ordered by it, then by the option's companion.
    void DBGridConsultarTitleClick(int coluna);
    void Btn_ImagemProdutoClick();
    // One tick of the warning blink: ten quick blinks of the initials warning, a pause, then it stands.
    void tLabelTimer();
    QTimer* tLabel = nullptr;

    QLineEdit* Edit_Consultar_Grid = nullptr;
    QPushButton* btnNovo = nullptr; // express registration of a product
    QPushButton* btnQuickAjuste = nullptr; // the quick stock and price adjustment of the current product
    QPushButton* BtnOk = nullptr;
    QPushButton* Btn_ImagemProduto = nullptr;
    QTableView* DBGridConsultar = nullptr;
    QTableView* DBGridPreco = nullptr;
    QGroupBox* GB_Precos = nullptr;
    QCheckBox* cbIniciais = nullptr;
    QCheckBox* CB_ProdDesativado = nullptr;
    QComboBox* CB_Estoque = nullptr;
    QLabel* Label_Nada_Encontrado = nullptr;
    QLabel* Label1Consultar = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    OpcaoConsultaProduto opcao() const;
    void ajustarColunas();
    // Runs the search; a new search (not a reordering) drops the marks of the previous list. False when
    // the text is too short to search (the list is left empty).
    bool abrirLista(const PedidoConsultaProdutos& pedido, bool novaBusca);
    void desmarcarRetirados();
    void textoDeAjuda();
    void pararPisca();

    QList<QRadioButton*> m_opcoes;
    ModeloProdutosConsulta* m_produtos = nullptr;
    QSqlQueryModel* m_precos = nullptr;
    QTimer* tConsulta = nullptr;
    QStyledItemDelegate* m_formatoPreco = nullptr;
    QStyledItemDelegate* m_formatoEstoque = nullptr;
    std::optional<PedidoConsultaProdutos> m_pedido; // the search the list shows: the list is open
    std::optional<OrdemConsultaProdutos> m_ordem; // the last column title clicked
    bool m_restaurandoIniciais = false;
    bool m_piscando = false; // the blink's first tick has run
    bool m_piscaConcluido = false; // the ten blinks are over: the warning stands
};

void registrarConsultaProdutos();

} // namespace pellurix
