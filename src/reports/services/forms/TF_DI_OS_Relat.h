#pragma once

#include "reports/frame/forms/TelaRelatorio.h"
#include "reports/services/FiltroOrdensServico.h"

class QCheckBox;
class QLabel;

// "OS.": the service orders and orders of a period, one row per document (summary) or per product and service
// line (detailed), with their totals after the document discount is apportioned.
namespace pellurix::relatorios {

class GrupoOpcoes;

class TF_DI_OS_Relat : public TelaRelatorio {
    Q_OBJECT
public:
    explicit TF_DI_OS_Relat(QWidget* pai = nullptr);

    // The range checks of every output, in order; the first failure shows its box, focuses its edit, false.
    bool Valida_Filtros();
    // The options and ranges as the queries take them (the codes as whole numbers).
    FiltroOS filtro() const;

    GrupoOpcoes* EstiloRelatorio = nullptr;
    GrupoOpcoes* rgValores = nullptr;
    GrupoOpcoes* RG_Filtrar = nullptr;
    GrupoOpcoes* RG_TipoRelat = nullptr;
    GrupoOpcoes* RG_Local = nullptr;
    QComboBox* C_Status = nullptr;
    QCheckBox* chkCaixaOS = nullptr;
    QLabel* LB_Datas = nullptr;
    QLineEdit* C_DataIni = nullptr;
    QLineEdit* C_DataFim = nullptr;
    QLineEdit *C_CliIni = nullptr, *C_CliFim = nullptr, *C_CliNomeIni = nullptr, *C_CliNomeFim = nullptr;
    QLineEdit *C_TecIni = nullptr, *C_TecFim = nullptr, *C_TecNomeIni = nullptr, *C_TecNomeFim = nullptr;
    QLineEdit *C_AndaOScod = nullptr, *C_AndaOScodFinal = nullptr, *C_AndaOSnome = nullptr,
              *C_AndaOSnomeFinal = nullptr;
    QLineEdit *C_FilialIni = nullptr, *C_FilialFim = nullptr, *C_NomeFilialIni = nullptr, *C_NomeFilialFim = nullptr;
    QLineEdit *C_GrServicoINI = nullptr, *C_GrServicoFIN = nullptr, *C_GrServicoNomeINI = nullptr,
              *C_GrServicoNomeFin = nullptr;
    QLineEdit *C_SubGrProdINI = nullptr, *C_SubGrProdFIN = nullptr, *C_SubGrProdNomeINI = nullptr,
              *C_SubGrProdNomeFIN = nullptr;

protected:
    std::optional<DadosLayout> atualiza(SaidaRelatorio saida) override;
    QString nomeExportacao() const override { return QStringLiteral("RelatorioOrdemDeServico"); }
    bool teclasProprias(QKeyEvent* evento) override;

private:
    void carregaModelos();
    void escolheFiltroData();
    void escolheCaixaOS();
    // The rows kept for the layouts: a summary output reads both.
    LinhasRelatorio m_resumo, m_detalhe;
};

} // namespace pellurix::relatorios
