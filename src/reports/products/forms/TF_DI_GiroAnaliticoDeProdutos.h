#pragma once

#include "reports/products/GiroAnalitico.h"
#include "reports/products/forms/TelaRelatorioProdutos.h"

// "Giro analítico de produtos": one product's purchases, sales, adjustments and transfers in a period and a range
// of branches, per date or per document line.
namespace pellurix::relatorios {

class GrupoOpcoes;

class TF_DI_GiroAnaliticoDeProdutos : public TelaRelatorioProdutos {
    Q_OBJECT
public:
    explicit TF_DI_GiroAnaliticoDeProdutos(QWidget* pai = nullptr);

    FiltroGiroAnalitico filtro() const;
    bool detalhado() const;

    QLineEdit* C_Produto = nullptr;
    QLineEdit* C_NomeProduto = nullptr;
    QLineEdit* C_FilialIni = nullptr;
    QLineEdit* C_FilialFin = nullptr;
    QLineEdit* C_NomeFilialIni = nullptr;
    QLineEdit* C_NomeFilialFin = nullptr;
    GrupoOpcoes* rgbModeloRelatorio = nullptr;

protected:
    std::optional<DadosLayout> atualiza(SaidaRelatorio saida) override;
    QString nomeExportacao() const override;

private:
    // The detailed model prints with its own layout; the summarised one with the layout chosen in the list.
    void escolheModelo();
};

} // namespace pellurix::relatorios
