/*
 * Declares the payables screen, whose controls are public members that other code can read and set
 * by name. The constructor assigns them all, so the null defaults hold only until it has run. The
 * base class supplies the shared report frame, and this class adds its own filter, rows and labels
 * through atualiza.
 */
#pragma once

#include "reports/finance/DuplicatasPagar.h"
#include "reports/frame/forms/TelaRelatorio.h"

class QCheckBox;
class QGroupBox;

// "Duplicatas a pagar": the payables within cost-centre, supplier, bank and branch ranges, analytic or synthetic.
namespace pellurix::relatorios {

class GrupoOpcoes;

class TF_DI_DupPagar : public TelaRelatorio {
    Q_OBJECT
public:
    explicit TF_DI_DupPagar(QWidget* pai = nullptr);

    // A snapshot of the controls at the time of the call; later edits do not reach it.
    FiltroPagar filtro() const;
    void Habilita_Datas(bool habilita);
    // Text of the last run that found rows, and empty before the first one.
    const QString& subtitulo() const { return m_subtitulo; }

    GrupoOpcoes* C_Situacao = nullptr;
    QGroupBox* G_Intervalo = nullptr;
    GrupoOpcoes* C_Listar = nullptr;
    QLineEdit* C_DataIni = nullptr;
    QLineEdit* C_DataFim = nullptr;
    QLineEdit* C_Custo = nullptr;
    QLineEdit* C_CustoFinal = nullptr;
    QLineEdit* C_NomeCusto = nullptr;
    QLineEdit* C_NomeCustoFinal = nullptr;
    QLineEdit* C_For = nullptr;
    QLineEdit* C_ForFinal = nullptr;
    QLineEdit* C_NomeFor = nullptr;
    QLineEdit* C_NomeForFinal = nullptr;
    QLineEdit* C_BancoIni = nullptr;
    QLineEdit* C_BancoFin = nullptr;
    QLineEdit* C_NomeBancoIni = nullptr;
    QLineEdit* C_NomeBancoFin = nullptr;
    QLineEdit* C_CodFilialIni = nullptr;
    QLineEdit* C_CodFilialFin = nullptr;
    QLineEdit* C_NomeFilialIni = nullptr;
    QLineEdit* C_NomeFilialFin = nullptr;
    GrupoOpcoes* RG_TipoDoc = nullptr;
    GrupoOpcoes* RG_EstiloRelat = nullptr;
    QCheckBox* CB_MostrarHistoricoDetalhado = nullptr;

protected:
    std::optional<DadosLayout> atualiza(SaidaRelatorio saida) override;
    QString nomeExportacao() const override { return QStringLiteral("DuplicatasAPagar"); }

private:
    // Has to run again whenever the style or the detail option changes.
    void escolheLayout();
    QString m_subtitulo;
};

} // namespace pellurix::relatorios
