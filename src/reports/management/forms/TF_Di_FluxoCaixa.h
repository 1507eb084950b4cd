#pragma once

#include "reports/frame/forms/TelaRelatorio.h"
#include "reports/management/FluxoCaixa.h"

// "Relatório Fluxo de Caixa": six months of forecast against actual values of sales, revenue and expense
// accounts, on its one fixed layout; each output writes an audit line.
namespace pellurix::relatorios {

class TF_Di_FluxoCaixa : public TelaRelatorio {
    Q_OBJECT
public:
    explicit TF_Di_FluxoCaixa(QWidget* pai = nullptr);

    QLineEdit* C_DataIni = nullptr; // "mm/yyyy"
    QLineEdit* C_DataFin = nullptr;
    QPushButton* BtnDataIni = nullptr;
    QPushButton* BtnDataFin = nullptr;

    void BtnDataIniClick();
    void BtnDataFinClick();
    // The figures of the last output.
    const FluxoCaixa& fluxo() const { return m_fluxo; }

protected:
    std::optional<DadosLayout> atualiza(SaidaRelatorio saida) override;
    QString nomeExportacao() const override { return QStringLiteral("RelatorioFluxoCaixa"); }

private:
    FluxoCaixa m_fluxo;
};

} // namespace pellurix::relatorios
