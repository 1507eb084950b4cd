#pragma once

#include "sales/consultation/TrocaFormasPagamento.h"
#include "shared/forms/FormularioBase.h"

#include <optional>

class QComboBox;
class QLabel;
class QTableWidget;

// "Alterar forma de pagamento": the payment rows of a sale whose card payment failed part-way, the printed
// ones grey and fixed, the others changed, added (F5) or deleted (F9); F12 rewrites them, Esc gives the sale
// up. The rules and the save are TrocaFormasPagamento's; this window shows the rows and moves the focus.
namespace pellurix {

class TF_SelFormaPg : public FormularioBase {
    Q_OBJECT
public:
    // The TEF network entries: "Redecard, Visanet, American Express", "TecBan ...", "HiperCard".
    explicit TF_SelFormaPg(QWidget* pai = nullptr);

    // Loads the sale (its key, the 1-based position of the first row not printed) and selects the
    // network's manager kind (0, 1 or 2). False when the sale does not exist.
    bool abrir(int chaveVenda, int primeiroPlanoNaoImpresso, int tipoGerenciador);

    int tipoGerenciadorEscolhido() const;
    const TrocaFormasPagamento& troca() const { return m_troca; }

    QTableWidget* DBGridFormasPagto = nullptr;
    QComboBox* C_AdmTEF = nullptr;

    // F12: saves with the network name the opener gives for the chosen manager kind.
    void confirmar();
    void incluirPlano();
    void excluirPlano();

    // Turns a manager kind into the network name written with the rows (set by the opener).
    std::function<QString(int)> nomeRedeDoGerenciador;

protected:
    bool teclasProprias(QKeyEvent* evento) override;

private:
    void mostrarLinhas();
    void mostrarTotais();
    void celulaEditada(int linha, int coluna);
    void avancar();
    void escolherPlano(int linha, const QString& digitado);

    TrocaFormasPagamento m_troca;
    QLabel* P_VrTotalJaImpresso = nullptr;
    QLabel* P_VrTotalSerImpresso = nullptr;
    QLabel* P_TotalLiquidoVenda = nullptr;
    QLabel* P_VrTotalDosPlanos = nullptr;
    bool m_preenchendo = false;
};

// What the opener reads back after a confirmation: the manager kind chosen and the rows the coupon already
// has ("plan code|value|").
struct EscolhaTrocaFormas {
    int tipoGerenciador = 0;
    QStringList planosImpressos;
};

// The dialog shown modally for a local sale; nothing when the sale was given up (or does not exist).
std::optional<EscolhaTrocaFormas> Altera_Forma_Pagamento_Venda(int chaveVenda, int primeiroPlanoNaoImpresso,
    int tipoGerenciador, std::function<QString(int)> nomeRedeDoGerenciador);

} // namespace pellurix
