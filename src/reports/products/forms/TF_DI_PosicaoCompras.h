#pragma once

#include "reports/products/PosicaoCompras.h"
#include "reports/products/forms/TelaRelatorioProdutos.h"

// "Posição das compras de produtos": the purchase invoices of a period, their values and totals.
namespace pellurix::relatorios {

class TF_DI_PosicaoCompras : public TelaRelatorioProdutos {
    Q_OBJECT
public:
    explicit TF_DI_PosicaoCompras(QWidget* pai = nullptr);

    FiltroPosicaoCompras filtro() const;

    FaixaSeletores filiais;
    FaixaSeletores fornecedores;

protected:
    std::optional<DadosLayout> atualiza(SaidaRelatorio saida) override;
    QString nomeExportacao() const override { return QStringLiteral("RelPosicaoDeCompraProduto"); }
    // The e-mail names the report's period.
    email::PedidoEmailRelatorio pedidoEmail(const QString& arquivo) const override;
};

} // namespace pellurix::relatorios
