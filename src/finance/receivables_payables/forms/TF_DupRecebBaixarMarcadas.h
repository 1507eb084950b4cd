#pragma once

#include "finance/receivables_payables/BaixaDuplicatasMarcadas.h"
#include "finance/receivables_payables/forms/GrupoLancamentoBancario.h"
#include "shared/forms/FormularioBase.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Baixar Duplicatas Marcadas": the receivables marked in the consultation settled at once (F6, then F7) or
// merged into one bill (F5). With several clients the adjustments, the value received and the merge are off. The
// bank group shows for the bank forms.
// Accepted after a committed settlement or merge.
namespace pellurix {

class TF_DupRecebBaixarMarcadas : public FormularioBase {
    Q_OBJECT
public:
    TF_DupRecebBaixarMarcadas(QList<qint64> ordens, QWidget* pai = nullptr);

    void CalculaCampo();
    void RE_ValorRecebidoExit();
    void botAtivarBaixaClick();
    void botBxMarcAutomClick();
    void botGeraBoletoClick();

    QLineEdit* rValorDesc = nullptr;
    QLineEdit* rPercDesc = nullptr;
    QLineEdit* rValorAcresc = nullptr;
    QLineEdit* rPercAcresc = nullptr;
    QLineEdit* C_DiasDeAtraso = nullptr;
    QLineEdit* C_JurosMoraDiarios = nullptr;
    QLineEdit* RE_ValorRecebido = nullptr;
    QLineEdit* C_DataVencDev = nullptr;
    QLineEdit* MaskDataVenc = nullptr;
    QLineEdit* eDataPago = nullptr;
    QComboBox* CB_FormaPagto = nullptr;
    // Forms 04 to 06: the bank account the money went into.
    GrupoLancamentoBancario* GB_LactoBancario = nullptr;
    QLabel* vMarcarTotal = nullptr;
    QLabel* vTotalReceber = nullptr;
    QLabel* L_SaldoDevedor = nullptr;
    QPushButton* botGeraBoleto = nullptr;
    QPushButton* botAtivarBaixa = nullptr;
    QPushButton* botBxMarcAutom = nullptr;
    QPushButton* b_voltar = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;

private:
    AjusteMarcadas ajuste() const;
    PedidoBaixaMarcadas pedido() const;
    bool confereRecebido();

    QList<qint64> m_ordens;
    bool m_varios = false;
    QList<Decimal> m_valores; // each marked row's value as loaded
    Decimal m_total;
    Decimal m_aReceber;
};

} // namespace pellurix
