#pragma once

#include "registry/products/GravacaoProduto.h"
#include "registry/products/RegistroProduto.h"
#include "shared/forms/FormularioBase.h"

#include <QHash>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QPlainTextEdit;
class QTableWidgetItem;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QModelIndex;
class QSqlQueryModel;
class QTableView;
class QTableWidget;
class QVBoxLayout;
class QToolButton;

// The product register: three tabs over the product record, the commands with their keys (F12 Gravar,
// F7 Cancelar, F4 Novo, F3 Excluir, F6 Alterar, F8 Consultar, Esc Fechar), clone and definitive delete.
// It binds the controls to RegistroProduto and hands it to the window-free checks and save.
namespace pellurix {

struct ClassificacaoProduto;

class TF_Produtos : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_Produtos(QWidget* pai = nullptr);

    const QString& sModoEdicao() const { return m_modo; }
    void carregar(const QString& codigo);
    RegistroProduto registro() const;
    void mostrar(const RegistroProduto& produto);

    void BtnGravarClick();
    void BtnCancelarClick();
    void BtnNovoClick();
    void BtnExcluirClick();
    void BtnEditarClick();
    void BtnConsultarClick();
    void btnExcluirDefinitivoClick();
    void BtnDuplicarProdClick();
    // The barcode label printing screen (right PRO_BARRAS), beside the register.
    void BtnCodBarrasClick();
    // Calc. Preço: the sale-price calculator over the product's costs; its price goes to the current
    // price row, its purchase total and unit cost to the form.
    void BtnCalcClick();
    // Leaving the cost: a cost other than the stored one offers to reprice every row that has a margin.
    void C_CustoExit();

    // Price grid: add, delete (never group 1), clone a row; this branch's prices or every branch's.
    void BtnIncluirGrupoClick();
    void BtnExcluirGrupoClick();
    void BtnDuplicarClick();
    void btMostrarPrecosClick();
    // Composition: sub-products and the quantity each unit of the product uses.
    void Btn_IncluirSubProdutoClick();
    void Btn_ExcluirSubProdutoClick();
    // Linked-stock product: another product, or a sub-product, whose stock this one moves.
    void BtnProdutoClick();
    void BtnSubProdutoClick();
    // Sizes added to or removed from the size list.
    void BtnInserir_TamanhoClick();
    void BtnExcluir_TamanhoClick();
    // NCM and default CFOPs.
    void Btn_Cons_NCMClick();
    void consultarCfop(const QString& campo);
    // Tools: the other-functions list, the maintenance tools, the stock field, the internal ICMS rate.
    void CB_OutrasFuncoesSelect(int item);
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void btn_Editar_EstoqueClick();
    void BtnAlterarICMSClick();

    // Columns of the price grid.
    enum ColunaPreco { ColChave, ColFilial, ColGrupo, ColNomeGrupo, ColMargem, ColVenda };

    QTabWidget* Paginas = nullptr;
    QTableWidget* DBGrid_SubProduto = nullptr;
    QToolButton* btMostrarPrecos = nullptr;
    QComboBox* CB_OutrasFuncoes = nullptr;
    QWidget* pnEstoques = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QGroupBox* grupoPrecos = nullptr;
    QGroupBox* grupoVinculo = nullptr;
    // The latest purchases of the product (users with the right to see purchases).
    QTableWidget* gridCompras = nullptr;
    QComboBox* cbFiliais = nullptr;
    QLabel* lbComprasProduto = nullptr;
    void Carrega_Compras_Produto();
    QLineEdit* C_Cod = nullptr;
    QLabel* lbClon = nullptr;
    QTableWidget* GridPrecos = nullptr;
    QPushButton* BtnCalc = nullptr;
    // The product list under the tabs: quick search, deactivated filter, navigation.
    QLineEdit* C_ConsultarRapido = nullptr;
    QCheckBox* cbMostrarDesativados = nullptr;
    QTableView* Grid_Produtos = nullptr;
    void navegar(int passo); // -2 first, -1 previous, 1 next, 2 last

    // The product's picture (its name kept as the picture's hint) and its two buttons; the group is
    // hidden on the form.
    QGroupBox* grupoIlustracao = nullptr;
    QLabel* ImagemProduto = nullptr;
    void Btn_BuscaImagemProdutoClick();
    void BtnLimparImagemClick();
    // The picture dialog; tests answer it.
    std::function<QString()> escolherImagem;
    // The maximum discount, hidden: a click tells it is still being built.
    QGroupBox* GroupBox1 = nullptr;
    void GroupBox1Click();
    // Entering the FCP rate while a product is typed or changed explains what the rate is for.
    void C_Aliq_FCPEnter();
    // Units: the active ones while typing a product, every one while browsing.
    QComboBox* C_Unidade = nullptr;

    // Opened from the supplier NF-e import ("&Alterar Cadastro", "&Cad Produto"): a save hands the product back
    // to the import and the register closes. A new product is first looked up by the import's check, under its
    // lock, inside the save (and once before the questions of the save): a product found already registered is
    // handed back instead, and no second one is written.
    bool bAbertoPelaImportacao = false;
    std::function<void(const RegistroProduto&)> aoGravarPelaImportacao;
    ProdutoJaCadastrado produtoJaCadastrado;
    // The clone of a base product takes the invoice item's name and barcode.
    void Preenche_Pela_Importacao(const QString& nome, const QString& codigoBarra);

public slots:
    void reject() override;

protected:
    bool teclasProprias(QKeyEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    // The wheel over the screen walks the list while browsing; while a product is typed it does nothing.
    void wheelEvent(QWheelEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QLineEdit* campo(const char* nome, const QString& rotulo, QWidget* pagina, int largura = 120);
    QComboBox* lista(const char* nome, const QString& rotulo, QWidget* pagina, const QStringList& itens);
    QCheckBox* marca(const char* nome, const QString& rotulo, QWidget* pagina);
    QString texto(const char* nome) const;
    void definirTexto(const char* nome, const QString& valor);
    void editando(bool sim, const QString& modo);
    void limpar();
    void focar(const QString& campo, std::optional<int> aba);
    void criarLista(QVBoxLayout* raiz);
    void classificacao(const ClassificacaoProduto& c, QWidget* pagina);
    void consultarClassificacao(const ClassificacaoProduto& c);
    void abrirLista();
    bool navegacaoPermitida();
    void aoMoverNaLista(const QModelIndex& atual);
    void posicionarLista(const QString& codigo);
    void valoresPadraoNovo();
    void linhaPrecoGrupo1();
    void codigoDoNovo();
    void mostrarCamposDoRegime();
    void camposPorRegraDoModo(bool digitando);
    QToolButton* botaoAoLado(QWidget* campo, const char* nome, const QString& texto, const QString& dica);
    void criarGradePrecos(QWidget* pagina);
    void criarComposicao();
    void criarCompras();
    void criarVinculo(QWidget* pagina);
    void criarFerramentas(QHBoxLayout* botoes);
    void preencherTamanhos();
    void Mostra_Estoques_Filiais(const QString& codigo);
    void CorEdit(const QString& estado);
    void mostrarPrecos(const std::vector<LinhaPrecoProduto>& precos);
    void mostrarComposicao(const std::vector<LinhaSubProduto>& composicao);
    void aoEditarPreco(QTableWidgetItem* item);
    void aoEditarSubProduto(QTableWidgetItem* item);
    void Exclui_SubProdutos_Sem_Uso(const std::vector<LinhaSubProduto>& antiga);
    bool senhaDeManutencao();
    void mostrarVisaoDaFilial();
    void C_CodigoMercosulEnter();
    void C_CFOPExit(const QString& campo);
    void depoisDeExcluir();
    // The import's check outside the save (nothing written, its lock released at once); empty when none.
    std::optional<QString> produtoJaCadastradoAgora(const RegistroProduto& produto);
    // Tells the user the product found stands for the new one, shows it and hands it back to the import.
    void entregaProdutoExistente(const QString& codigo);
    void devolveAImportacao(const QString& codigo);
    bool checagensAntesDeGravar();
    bool guardaCodigoBarras(const char* campo, const QString& legenda);
    void ligarCampos();
    void C_NomeChange();
    void criarIlustracao(QWidget* pagina);
    void mostrarImagem(const QString& nome, const QString& arquivo);
    void criarDescontoMaximo(QWidget* pagina);
    QComboBox* criarUnidade(QWidget* pagina);
    void preencherMedidas(bool somenteAtivas); // the caller empties the list first
    void PreencheComboMedida();
    void PreencheComboMedidaTodas();
    void escolherUnidade(const QString& unidade);
    void unidadesParaNovo();
    void unidadesParaEditar(bool manterInativa); // Alterar keeps an inactive unit, a clone does not
    void unidadesParaConsulta();

    QString m_modo;
    QHash<QString, QWidget*> m_controles;
    QHash<QString, QToolButton*> m_botoes;
    bool m_senhaTecnicaAceita = false;
    QList<ItemCusto> m_custosFinais;
    QSqlQueryModel* m_lista = nullptr; // confirmed in the calculator, written by the next save
    std::vector<LinhaSubProduto> m_composicaoAntiga; // as loaded: offered for deletion after a delete
    bool m_preenchendo = false; // grids being filled by the code, not typed
    bool m_todasFiliais = false;
    bool m_avisoNomeLongo = false; // armed by Novo and Alterar
    QStringList m_tabelaUnidades; // the unit code of each item of C_Unidade
    bool m_unidadesAtivas = false; // C_Unidade holds the active units only
    bool m_simplesNacional = false; // the company's regime: CSOSN and the single-phase box
};

} // namespace pellurix
