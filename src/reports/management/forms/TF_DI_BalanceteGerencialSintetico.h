#pragma once

#include "reports/frame/forms/TelaRelatorio.h"
#include "reports/management/BalanceteGerencial.h"

// "Balancete gerencial sintético": the period's credits and debits per group and account of a branch range,
// as a graphic report (preview, print, PDF, spreadsheet by F6 to the e-mail screen) or, by F7, on the
// 80-column text printer.
namespace pellurix::relatorios {

class TF_DI_BalanceteGerencialSintetico : public TelaRelatorio {
    Q_OBJECT
public:
    explicit TF_DI_BalanceteGerencialSintetico(QWidget* pai = nullptr);

    QLineEdit* C_DataIni = nullptr;
    QLineEdit* C_DataFim = nullptr;
    QLineEdit* C_FilialIni = nullptr;
    QLineEdit* C_FilialFin = nullptr;
    QLineEdit* C_NomeFilialIni = nullptr;
    QLineEdit* C_NomeFilialFin = nullptr;

    // The refresh every output runs first: false when the period or the branch range is not usable.
    bool AtualizaBalancete();
    // The figures of the last refresh.
    const BalanceteGerencial& balancete() const { return m_balancete; }

protected:
    std::optional<DadosLayout> atualiza(SaidaRelatorio saida) override;
    QString nomeExportacao() const override { return QStringLiteral("RelBalGerSintetico"); }
    email::PedidoEmailRelatorio pedidoEmail(const QString& arquivo) const override;
    void modoTexto() override;

private:
    QString periodoTexto() const;
    BalanceteGerencial m_balancete;
};

} // namespace pellurix::relatorios
