#pragma once

#include "finance/cash/RecebimentoCaixa.h"
#include "finance/cash/TeclasGerenciadorCaixa.h"
#include "shared/forms/FormularioBase.h"

class QLineEdit;
class QTableWidget;

// "Gerenciador do Caixa": the till's screen where a sale made elsewhere is loaded and received (with a
// coupon, settled, or handed to the NFC-e), and where the fiscal printer's cash functions are reached.
namespace pellurix {

class TF_GerenciadorCaixa : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_GerenciadorCaixa(QWidget* pai = nullptr);

    void BT_ConsultarPedidoLocalClick();
    void BT_ConsultarPedidoRemotoClick();
    void BT_EmiteCupomFiscalClick();
    void BT_QuitarPedidoClick();
    void BT_CancelaCupom1Click();
    void BT_NF_NFCE_LocalClick();
    void C_ValorRecebidoChange();
    // A panel button by its name ("BT_Sangria" ...), after its rights and printer checks.
    void executarBotao(const QString& nome);

    // Hands the main menu's actions to the screen (X and Z readings, NF-e entry, configuration ...).
    std::function<void(caixa::AcaoCaixa)> acaoDoMenu;

    QLineEdit* C_Pedido = nullptr;
    QLineEdit* C_Caixa = nullptr;
    QLineEdit* C_Cliente = nullptr;
    QLineEdit* C_Receber = nullptr;
    QLineEdit* C_ValorRecebido = nullptr;
    QLineEdit* C_Troco = nullptr;
    QTableWidget* DBGridPlano = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;

private:
    void mostrar();
    void lerCampos();
    void carregarPlanos();
    void executar(caixa::AcaoCaixa acao);

    caixa::DocumentoNoCaixa m_doc;
};

} // namespace pellurix
