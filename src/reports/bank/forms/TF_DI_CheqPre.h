#pragma once

#include "reports/bank/ConsultasBancarias.h"
#include "reports/frame/forms/TelaRelatorio.h"

class QCheckBox;

// "Cheques pré-datados": the post-dated cheques of a period by settlement, due or entry date, situation,
// client and supplier ranges.
namespace pellurix::relatorios {

class GrupoOpcoes;

class TF_DI_CheqPre : public TelaRelatorio {
    Q_OBJECT
public:
    explicit TF_DI_CheqPre(QWidget* pai = nullptr);

    GrupoOpcoes* C_Tipo = nullptr; // abertos, baixados, geral
    GrupoOpcoes* C_Listar = nullptr; // baixa, vencimento, entrada
    QLineEdit* C_DataIni = nullptr;
    QLineEdit* C_DataFim = nullptr;
    QLineEdit* C_Fornec = nullptr;
    QLineEdit* C_FornecFinal = nullptr;
    QLineEdit* C_NomeFornec = nullptr;
    QLineEdit* C_NomeFornecFinal = nullptr;
    QLineEdit* C_Cliente = nullptr;
    QLineEdit* C_ClienteFinal = nullptr;
    QLineEdit* C_NomeCliente = nullptr;
    QLineEdit* C_NomeClienteFinal = nullptr;
    QCheckBox* C_Ord_Nome = nullptr;

    // The subtitle of the last output that found cheques.
    const QString& subtitulo() const { return m_subtitulo; }

protected:
    std::optional<DadosLayout> atualiza(SaidaRelatorio saida) override;
    QString nomeExportacao() const override { return QStringLiteral("RelatorioChequesPreDatados"); }

private:
    QString m_subtitulo;
};

} // namespace pellurix::relatorios
