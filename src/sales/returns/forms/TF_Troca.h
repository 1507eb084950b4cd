#pragma once

#include "sales/returns/Troca.h"
#include "shared/forms/FormularioBase.h"

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QWidget;

// "Gerenciador de Devoluções de Mercadorias e Haver do Cliente": one sale of a client, the lines and quantities
// that come back, the goods taken in exchange, and the save with its receipt.
namespace pellurix {

class TF_Troca : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_Troca(QWidget* pai = nullptr);

    void FormularioInicial();
    void BtnNovoClick();
    void BtnPedidoClick();
    // Loads the sale as "Pedido" does once the document was chosen.
    void carregaVenda(qint64 chaveVenda);
    void Seleciona_Item_Devolucao();
    void BtnDevolverItemClick();
    void BtnExtornarItemClick();
    void BtnGravaItemClick();
    void BtnAlteraItemClick();
    void btnExcluiItemClick();
    void btnConfirmarClick();
    void BtnConsultarClick();
    void btnCancelarClick();
    // Previews the receipt of a stored return (the printing device is the preview's).
    void Imprime_Troca(qint64 chaveTroca);

    const trocas::Devolucao& devolucao() const { return m_devolucao; }

    QLineEdit* C_Cliente = nullptr;
    QLineEdit* C_NomeCliente = nullptr;
    QPushButton* BtnCliente = nullptr;
    QPushButton* BtnPedido = nullptr;
    QLineEdit* edNomeFilial = nullptr;
    QTableWidget* GridItensVendidos = nullptr;
    QTableWidget* gridItens_a_devolver = nullptr;
    QTableWidget* gridTroca = nullptr;
    QPushButton* btnDevolver = nullptr;
    QPushButton* btnConfirmar = nullptr;
    QPushButton* btnCancelar = nullptr;
    QPushButton* BtnNovo = nullptr;
    QPushButton* BtnConsultar = nullptr;
    QPushButton* BtnFechar = nullptr;
    QPushButton* BtnExtornarItem = nullptr;
    QTabWidget* pcItens = nullptr;
    QLineEdit* edCodProd = nullptr;
    QLineEdit* lbProduto = nullptr;
    QLineEdit* edQtde = nullptr;
    QLineEdit* edtValor = nullptr;
    QPushButton* BtnGravaItem = nullptr;
    QPushButton* btnExcluiItem = nullptr;
    QPushButton* BtnAlteraItem = nullptr;
    QWidget* pnQtde = nullptr;
    QLabel* lbItemDev = nullptr;
    QLineEdit* qtdPedido = nullptr;
    QLineEdit* C_Qtde = nullptr;
    QPushButton* BtnDevolverItem = nullptr;
    QWidget* PnTotal = nullptr;
    QLineEdit* c_Total = nullptr;
    QLineEdit* edTotalTroca = nullptr;
    QLineEdit* edTotalHaver = nullptr;

    // The receipt after a save or a consultation; tests record the number instead of previewing.
    std::function<void(qint64 chaveTroca)> previsualizar;

protected:
    bool teclasProprias(QKeyEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    // Drops between the two grids: a sold row onto the return grid returns it, a return row onto the sold grid
    // removes it.
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    void mostraListas();
    void mostraTotais();
    void habilitaTroca(bool habilitar);
    void fechaDialogoQtde();
    void limpaTudo();
    trocas::Devolucao m_devolucao;
};

} // namespace pellurix
