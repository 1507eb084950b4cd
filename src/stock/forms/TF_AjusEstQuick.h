#pragma once

#include "shared/forms/FormularioBase.h"
#include "stock/AjusteRapido.h"

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;

// "Quick Ajuste de Estoque": the stock of one product in one branch moved by a quantity and, when changed,
// its price 1, name, NCM and barcode, from the product look-up. The checks and the save are the core's
// (stock/AjusteRapido.h).
namespace pellurix {

class TF_AjusEstQuick : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_AjusEstQuick(const QString& codigoProduto, QWidget* pai = nullptr);

    void BtnOkClick();
    void BtnCancelarClick();
    void HabilitarFilial();
    void FilialEscolhida();
    void RecalculaEstoque();

    // "OK" after a save; "CANCEL" after Cancelar; empty otherwise.
    const QString& retorno() const { return m_retorno; }
    // The values the caller refreshes its row with, after a save.
    const std::optional<estoque::ResultadoAjusteRapido>& resultado() const { return m_resultado; }

    QLabel* LNome = nullptr;
    QLabel* LCodigo = nullptr;
    QLabel* LFilialLogada = nullptr;
    QComboBox* C_Filial = nullptr;
    QComboBox* C_Tipo = nullptr;
    QLineEdit* C_EstoqueAnterior = nullptr;
    QLineEdit* C_Quantidade = nullptr;
    QLineEdit* C_EstoqueAtualizado = nullptr;
    QLineEdit* C_Preco = nullptr;
    QLineEdit* C_NCM = nullptr;
    QLineEdit* C_Nome = nullptr;
    QLineEdit* C_CodigoBarras = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;

private:
    int filialEscolhida() const;
    void leFilial();
    estoque::PedidoAjusteRapido pedido() const;

    QString m_codigo;
    QString m_cfopDentro;
    int m_indiceFilial = 0;
    bool m_avisoNome = true;
    QString m_retorno;
    std::optional<estoque::ResultadoAjusteRapido> m_resultado;
};

// Shows the window for the product and answers what the save left, nothing when nothing was saved.
std::optional<estoque::ResultadoAjusteRapido> Abre_Ajuste_Rapido(const QString& codigoProduto);

} // namespace pellurix
