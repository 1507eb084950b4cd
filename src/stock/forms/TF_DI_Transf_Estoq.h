#pragma once

#include "stock/forms/TelaRelatorioEstoque.h"

class QLineEdit;

// "Relatório de Transferências de Estoque entre filiais": the active transfers of a period from one branch
// to another, one line per product, grouped by transfer.
namespace pellurix {

class TF_DI_Transf_Estoq : public estoque::TelaRelatorioEstoque {
    Q_OBJECT
public:
    explicit TF_DI_Transf_Estoq(QWidget* pai = nullptr);

    QLineEdit* C_DataInicial = nullptr;
    QLineEdit* C_DataFinal = nullptr;
    QLineEdit* C_FilialOrigem = nullptr;
    QLineEdit* C_NomeOrigem = nullptr;
    QLineEdit* C_FilialDestino = nullptr;
    QLineEdit* C_NomeDestino = nullptr;

protected:
    std::optional<RelatorioBandas> monta(estoque::SaidaRelatorio saida) override;
    bool exigeImpressora(estoque::SaidaRelatorio saida) const override;
    QString arquivoExportacao(FormatoExportacao formato) const override;
    email::PedidoEmailRelatorio pedidoEmail(const QString& arquivo) const override;
    void showEvent(QShowEvent* evento) override;

private:
    bool m_apelidosVerificados = false;
};

} // namespace pellurix
