#pragma once

#include "purchases/ConclusaoImportacao.h"
#include "purchases/ImportacaoNFe.h"
#include "shared/forms/FormularioBase.h"

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// "Importar NFE": a supplier's verified NF-e, its items matched to registered products, handed over to the
// purchase being entered. The purchase screen opens it by name through the look-up registry and reads the
// filled purchase back ("Compra").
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

    QLineEdit *edtC_Cod_Forn = nullptr, *edtC_NomeForn = nullptr, *edtC_Chave_NF_e = nullptr, *edtC_NumeroDoc = nullptr,
              *edtC_NaturezaOp = nullptr, *edtC_Obs = nullptr;
    QComboBox* rgOrdenacao = nullptr;
    QTableWidget *dbgrd = nullptr, *dbgrdC_Itens = nullptr;
    QLabel *EditTotalItensNFe = nullptr, *EditTotalItens = nullptr, *LBItensNFE = nullptr, *LBItensImport = nullptr,
           *LBCaptionNaoConciliados = nullptr, *LBItensNaoConciliados1 = nullptr, *pnSemConciliacao = nullptr;
    QPushButton *btnInserir = nullptr, *btnExcluir = nullptr, *btnEditar = nullptr, *btnIgualar = nullptr,
                *btnCadTodos = nullptr, *btnAnteriorNaoConciliado = nullptr, *btnProximoNaoConciliado = nullptr,
                *btnFinalizar = nullptr, *btnCancelar = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    // Asks before abandoning an import not handed over; true when the screen may close.
    bool confirmaSaida();
    void montarCabecalho();
    void Atualiza_Totais_Itens();
    void mostrarItens();
    QList<int> ordemItens() const;

    ImportacaoNFe& m_importacao;
    int m_filialCompra = 0;
    std::optional<CompraImportada> m_compra;
    bool m_concluida = false;
    bool m_saindo = false;
    bool m_assistenteIniciado = false;
};

// Registers the import screen under its name in the look-up registry: set-up "ArquivoXML", "TextoXML" (the
// file's bytes), "ChaveNFe", "FilialCompra"; field "Compra" (a CompraImportada) after OK.
void registrarTelaImportacaoNFe();

} // namespace pellurix::compras
