#pragma once

#include "reports/products/VendasNFSimplificado.h"
#include "reports/products/forms/TelaRelatorioProdutos.h"

// "Vendas por NF emitidas Simplificado": the NF sales documents of a period by branch, a quick locator of
// invoices. Esc is its only key.
namespace pellurix::relatorios {

class GrupoOpcoes;

class TF_DI_VendasPorNF_Simplificado : public TelaRelatorioProdutos {
    Q_OBJECT
public:
    explicit TF_DI_VendasPorNF_Simplificado(QWidget* pai = nullptr);

    FiltroVendasNF filtro() const;
    // The refresh of an output: the rows, or nothing after the box saying why.
    std::optional<DadosLayout> Atualiza_NfEmitida();

    FaixaSeletores filiais;
    FaixaSeletores cfops;
    FaixaSeletores vendedores;
    FaixaSeletores clientes;
    GrupoOpcoes* RG_Filtrar_NF_Canceladas = nullptr;
    GrupoOpcoes* rgQuitadas = nullptr;

protected:
    std::optional<DadosLayout> atualiza(SaidaRelatorio) override { return Atualiza_NfEmitida(); }
    QString nomeExportacao() const override { return QStringLiteral("RelVendasPorNFSimplificado"); }
    email::PedidoEmailRelatorio pedidoEmail(const QString& arquivo) const override;
    bool teclasProprias(QKeyEvent* evento) override;
};

} // namespace pellurix::relatorios
