#pragma once

#include "shared/forms/FormularioBase.h"
#include "stock/AjusteEstoque.h"

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QTableWidget;

// "Ajustes do estoque": enters an entry ("E") or exit ("S") adjustment of the logged branch's stock, line by
// line, and deletes a saved one chosen in its look-up. The checks, the save and the stock moves are the
// core's (stock/AjusteEstoque.h).
namespace pellurix {

class TF_AjusEst : public FormularioBase {
    Q_OBJECT
public:
    TF_AjusEst(const QString& operacao, const QString& legenda, QWidget* pai = nullptr);

    void BtnGravarClick();
    void BtnCancelarClick();
    void BtnNovoClick();
    void BtnExcluirClick();
    void BtnNovoItemClick();
    void BtnExcluirItemClick();
    void BtnCodBarrasClick();
    void AtualizaTotais();

    const QString& operacao() const { return m_operacao; }
    QList<estoque::LinhaAjuste>& linhas() { return m_linhas; }
    // Puts a typed code into a line (as Enter in "Cód. Prod." does): the product's name, unit, quantity 1 and
    // price 1, or the product look-up when no product has it.
    void Informa_Codigo(int linha, const QString& digitado);
    void mostraLinhas();

    // The look-up that chooses a saved line to delete (its ORDEM); tests choose directly.
    std::function<std::optional<qint64>()> escolherAjuste;

    QTableWidget* Grade = nullptr;
    QLabel* PainelTotais = nullptr;
    QPushButton* BtnGravar = nullptr;
    QPushButton* BtnCancelar = nullptr;
    QPushButton* BtnNovo = nullptr;
    QPushButton* BtnExcluir = nullptr;
    QPushButton* BtnFechar = nullptr;
    QPushButton* BtnNovoItem = nullptr;
    QPushButton* BtnExcluirItem = nullptr;
    QPushButton* BtnCodBarras = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void entrando(bool sim);
    void celulaAlterada(int linha, int coluna);

    QString m_operacao;
    QList<estoque::LinhaAjuste> m_linhas;
    bool m_preenchendo = false;
};

// Opens the adjustment window of the operation once (bringing an open one forward).
void Abre_Ajuste_Estoque(const QString& operacao, const QString& legenda);

} // namespace pellurix
