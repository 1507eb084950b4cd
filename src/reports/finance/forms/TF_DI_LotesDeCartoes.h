#pragma once

#include "reports/finance/LotesCartoes.h"
#include "reports/frame/forms/TelaRelatorio.h"

class QCheckBox;
class QLabel;

// "Lotes de cartões a receber": the card batches by administrator, situation and date, or over all time.
// Preview is F5 and print F6 here.
namespace pellurix::relatorios {

class GrupoOpcoes;

class TF_DI_LotesDeCartoes : public TelaRelatorio {
    Q_OBJECT
public:
    explicit TF_DI_LotesDeCartoes(QWidget* pai = nullptr);

    FiltroLotes filtro() const;

    QLineEdit* C_Ini = nullptr;
    QLineEdit* C_Fim = nullptr;
    QLineEdit* C_NomeAd = nullptr;
    QLineEdit* C_NomeAdFinal = nullptr;
    GrupoOpcoes* RgTipoDeData = nullptr;
    GrupoOpcoes* RgFiltroStatus = nullptr;
    QLabel* LbStatus_Lcto = nullptr;
    QLabel* LbTipoData = nullptr;
    QLabel* LbPeriodoAte = nullptr;
    QLineEdit* C_DataIni = nullptr;
    QLineEdit* C_DataFim = nullptr;
    QCheckBox* CboxVerTodoPeriodo = nullptr;

protected:
    std::optional<DadosLayout> atualiza(SaidaRelatorio saida) override;
    QString nomeExportacao() const override { return QStringLiteral("RelatorioLotesCartoesReceber"); }
    bool teclasProprias(QKeyEvent* evento) override;
};

} // namespace pellurix::relatorios
