#pragma once

#include "purchases/ImportacaoNFe.h"
#include "shared/forms/FormularioBase.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The matching assistant's chooser: the registered products related to an invoice item by the supplier's
// code, one to confirm, or another matched by hand, the item skipped, or the assistant stopped.
namespace pellurix::compras {

enum class EscolhaConciliacao { OutroItem, Confirmar, Pular, Cancelar };

class TF_ConciliaProduto : public FormularioBase {
    Q_OBJECT
public:
    // `jaLancados`: product codes already matched to other items of the invoice.
    TF_ConciliaProduto(const ItemImportacao& item, const QStringList& jaLancados, QWidget* pai = nullptr);

    EscolhaConciliacao escolha() const { return m_escolha; }
    const ProdutoEncontrado& escolhido() const { return m_escolhido; }

    QLabel *lbContador = nullptr, *lbItem = nullptr, *pnSemRelacionados = nullptr;
    QTableWidget* DBGrid1 = nullptr;
    QPushButton *btnOutroItem = nullptr, *btnFinalizar = nullptr, *btnPular = nullptr, *btnCancelar = nullptr;

    void terminar(EscolhaConciliacao escolha);
    void btnFinalizarClick();

protected:
    bool teclasProprias(QKeyEvent* evento) override;

private:
    ItemImportacao m_item;
    QStringList m_jaLancados;
    QList<ProdutoEncontrado> m_relacionados;
    EscolhaConciliacao m_escolha = EscolhaConciliacao::Cancelar;
    ProdutoEncontrado m_escolhido;
};

} // namespace pellurix::compras
