#pragma once

#include "purchases/ConclusaoImportacao.h"
#include "purchases/ImportacaoNFe.h"
#include "shared/forms/FormularioBase.h"

#include <QPointer>
#include <optional>

class QComboBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QTableWidget;

// "Importar NFE": a supplier's verified NF-e, its items matched to registered products, handed over to the
// purchase being entered. The purchase screen opens it by name through the look-up registry and reads the
// filled purchase back ("Compra").
namespace pellurix {
class TF_Produtos;
}

namespace pellurix::compras {

inline const QString kTelaImportacaoNFe = QStringLiteral("TF_ImportacaoNFE");

class TF_ImportacaoNFE : public FormularioBase {
    Q_OBJECT
public:
    TF_ImportacaoNFE(ImportacaoNFe& importacao, int filialCompra, QWidget* pai = nullptr);

    // The purchase built by "&Concluir F12"; empty until then.
    const std::optional<CompraImportada>& compra() const { return m_compra; }
    // The item of the upper grid the actions act on.
    int itemAtual() const;
    void selecionaItem(int indice);

    void btnFinalizarClick();
    void btnCancelarClick();
    void btnInserirClick();
    // The matching assistant: each unmatched item from the first (when the screen opens) or from the current
    // one ("&Inserir Item") offered in the chooser of related products.
    void Assistente_Conciliacao(bool doItemAtual);
    // The quick match of a clicked unmatched item whose barcode or learned code a product has now.
    void Concilia_Item_Selecionado();
    // Matching by hand through the product look-up, then the item editor.
    void MoverItensProduto();
    void btnExcluirClick();
    void btnEditarClick();
    void btnIgualarClick();
    // The item editor on the current item: "EDITAR" (its quantities and values, and the register when the
    // editor switches to "ALTERAR_CADASTRO") or "IGUALAR" (the matched item and the register take the
    // invoice's name, barcode and NCM). Rewriting the register needs the right PRO_EDIT.
    void Editar_Item_Conciliado(const QString& modo);
    void btnCadTodosClick();
    void btnNaoConciliadoClick(int passo);
    // "&Alterar Cadastro": the product register on the matched product, in edit mode; its save gives the matched
    // row the product's name, NCM and barcode. "&Cad Produto": a base product chosen, the register clones it with
    // the item's name and barcode; its save (or a product found already registered for the item) matches the item.
    // The register is this screen's own window, open while the import is.
    void btnVisualizarItemClick();
    void btnCadastrarItemClick();
    TF_Produtos* cadastroProdutos() const;

    // The search over a grid's product names: the first press filters the grid to the names holding the text,
    // the next ones move to the previous (-1) or next (1) row shown; another text shows every row again.
    struct PesquisaGrade {
        QTableWidget* grade = nullptr;
        QLineEdit* texto = nullptr;
        QString filtro; // the text the grid is filtered by; empty while it is not
    };
    void pesquisar(PesquisaGrade& pesquisa, int passo);
    PesquisaGrade pesquisaNFe, pesquisaConciliados;

    QLineEdit *edtC_Cod_Forn = nullptr, *edtC_NomeForn = nullptr, *edtC_Chave_NF_e = nullptr, *edtC_NumeroDoc = nullptr,
              *edtC_NaturezaOp = nullptr, *edtC_Obs = nullptr;
    QComboBox* rgOrdenacao = nullptr;
    QTableWidget *dbgrd = nullptr, *dbgrdC_Itens = nullptr;
    QLabel *EditTotalItensNFe = nullptr, *EditTotalItens = nullptr, *LBItensNFE = nullptr, *LBItensImport = nullptr,
           *LBCaptionNaoConciliados = nullptr, *LBItensNaoConciliados1 = nullptr, *pnSemConciliacao = nullptr;
    QPushButton *btnInserir = nullptr, *btnExcluir = nullptr, *btnEditar = nullptr, *btnIgualar = nullptr,
                *btnCadTodos = nullptr, *btnAnteriorNaoConciliado = nullptr, *btnProximoNaoConciliado = nullptr,
                *btnFinalizar = nullptr, *btnCancelar = nullptr, *btnVisualizarItem = nullptr,
                *btnCadastrarItem = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    // Which grid the user works in (entered, clicked, mouse over), and the wheel over a grid moving one row.
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // Asks before abandoning an import not handed over; true when the screen may close.
    bool confirmaSaida();
    // A product being typed in the register opened from here, told; the import waits for it.
    bool cadastroEmDigitacao();
    void montarCabecalho();
    void Atualiza_Totais_Itens();
    void mostrarItens();
    QList<int> ordemItens() const;
    // The title of a grid with its search box and buttons beside it.
    QLayout* montarPesquisa(
        PesquisaGrade& pesquisa, const QString& titulo, const QString& rotulo, const QString& sufixo);
    void aplicaFiltro(const PesquisaGrade& pesquisa);
    // The grid links: the matched row of the current item (highlighted only when there is one), and the item of
    // the current matched row.
    void ligarGrades();
    void localizaConciliado(int item);
    void localizaItemDoConciliado();
    // The register of this screen, created when none is open; none while one is being typed.
    TF_Produtos* abreCadastroProdutos();

    ImportacaoNFe& m_importacao;
    int m_filialCompra = 0;
    std::optional<CompraImportada> m_compra;
    bool m_concluida = false;
    bool m_saindo = false;
    bool m_assistenteIniciado = false;
    bool m_carregado = false;
    bool m_gradeNFeAtiva = false, m_gradeConciliadosAtiva = false;
    QPointer<TF_Produtos> m_cadastro;
};

// Registers the import screen under its name in the look-up registry: set-up "ArquivoXML", "TextoXML" (the
// file's bytes), "ChaveNFe", "FilialCompra"; field "Compra" (a CompraImportada) after OK.
void registrarTelaImportacaoNFe();

} // namespace pellurix::compras
