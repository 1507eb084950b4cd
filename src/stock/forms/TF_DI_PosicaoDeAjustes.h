#pragma once

#include "stock/forms/TelaRelatorioEstoque.h"

class QLineEdit;

// "Posição de ajustes no estoque": the adjustments of a period and a range of branches, summed per product
// (exits and entries), beside the product's stock.
namespace pellurix {

class TF_DI_PosicaoDeAjustes : public estoque::TelaRelatorioEstoque {
    Q_OBJECT
public:
    explicit TF_DI_PosicaoDeAjustes(QWidget* pai = nullptr);

    QLineEdit* C_DataInicial = nullptr;
    QLineEdit* C_DataFinal = nullptr;
    QLineEdit* C_FilialInicial = nullptr;
    QLineEdit* C_NomeInicial = nullptr;
    QLineEdit* C_FilialFinal = nullptr;
    QLineEdit* C_NomeFinal = nullptr;

protected:
    std::optional<RelatorioBandas> monta(estoque::SaidaRelatorio saida) override;
    bool exigeImpressora(estoque::SaidaRelatorio saida) const override;
    QString arquivoExportacao(FormatoExportacao formato) const override;
    email::PedidoEmailRelatorio pedidoEmail(const QString& arquivo) const override;
    bool teclasProprias(QKeyEvent* evento) override;

private:
    QString periodo() const;
};

} // namespace pellurix
