#pragma once

#include "reports/frame/forms/CamposPeriodo.h"
#include "reports/frame/forms/TelaRelatorio.h"

// "Relatório de Movimento Bancário": one own account's movements in a period, with each stored balance.
namespace pellurix::relatorios {

class TF_DI_MovBanc : public TelaRelatorio {
    Q_OBJECT
public:
    explicit TF_DI_MovBanc(QWidget* pai = nullptr);

    QLineEdit* C_DataIni = nullptr;
    QLineEdit* C_DataFim = nullptr;
    QComboBox* C_NroConta = nullptr;

protected:
    std::optional<DadosLayout> atualiza(SaidaRelatorio saida) override;
    QString nomeExportacao() const override { return QStringLiteral("RelatorioMovimentoBancario"); }
};

} // namespace pellurix::relatorios
