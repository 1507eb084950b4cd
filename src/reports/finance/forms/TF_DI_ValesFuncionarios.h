#pragma once

#include "reports/finance/ValesFuncionarios.h"
#include "reports/frame/forms/TelaRelatorio.h"

// "Vales de funcionários": the settled or open vouchers of a range of employees, grouped by employee.
namespace pellurix::relatorios {

class GrupoOpcoes;

class TF_DI_ValesFuncionarios : public TelaRelatorio {
    Q_OBJECT
public:
    explicit TF_DI_ValesFuncionarios(QWidget* pai = nullptr);

    FiltroVales filtro() const;

    GrupoOpcoes* C_Tipo = nullptr;
    QLineEdit* C_DataIni = nullptr;
    QLineEdit* C_DataFim = nullptr;
    QLineEdit* C_TecIni = nullptr;
    QLineEdit* C_TecFim = nullptr;
    QLineEdit* C_TecNomeIni = nullptr;
    QLineEdit* C_TecNomeFim = nullptr;

protected:
    std::optional<DadosLayout> atualiza(SaidaRelatorio saida) override;
    QString nomeExportacao() const override { return QStringLiteral("RelatórioValesFuncionarios"); }
};

} // namespace pellurix::relatorios
