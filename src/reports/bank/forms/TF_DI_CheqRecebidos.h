#pragma once

#include "reports/frame/forms/TelaRelatorio.h"

// "Cheques a receber por dia": the pre-dated cheques of a period summed by deposit date.
namespace pellurix::relatorios {

class TF_DI_CheqRecebidos : public TelaRelatorio {
    Q_OBJECT
public:
    explicit TF_DI_CheqRecebidos(QWidget* pai = nullptr);

    QLineEdit* C_DataIni = nullptr;
    QLineEdit* C_DataFim = nullptr;

protected:
    std::optional<DadosLayout> atualiza(SaidaRelatorio saida) override;
    QString nomeExportacao() const override { return QStringLiteral("RelatórioChequesReceberPorDia"); }
};

} // namespace pellurix::relatorios
