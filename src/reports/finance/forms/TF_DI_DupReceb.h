#pragma once

#include "reports/finance/DuplicatasReceber.h"
#include "reports/frame/forms/TelaRelatorio.h"

class QCheckBox;

// "Duplicatas - Boletas": the receivables by situation, date, client, bank, group, branch and salesperson.
namespace pellurix::relatorios {

class GrupoOpcoes;

class TF_DI_DupReceb : public TelaRelatorio {
    Q_OBJECT
public:
    explicit TF_DI_DupReceb(QWidget* pai = nullptr);

    FiltroReceber filtro() const;
    // Reads the rows of the filters (its boxes, and the audit line also when nothing was found); true when
    // there are rows to output.
    bool AtualizaTabDupRecebe();
    // F9: the report of the last layout chosen goes to the report e-mail screen; tests record it instead.
    void EnviarPorEmail();
    std::function<void(const RelatorioBandas&, const QString&)> enviaRelatorioPorEmail;
    void Habilita_Datas(bool habilita);
    const QString& subtitulo() const { return m_subtitulo; }

    GrupoOpcoes* C_Tipo = nullptr;
    GrupoOpcoes* C_Listar = nullptr;
    QLineEdit* C_DataIni = nullptr;
    QLineEdit* C_DataFim = nullptr;
    GrupoOpcoes* RG_NomeCliente = nullptr;
    GrupoOpcoes* C_Opcoes = nullptr;
    QLineEdit* C_Codigo = nullptr;
    QLineEdit* C_NomeCliente = nullptr;
    QPushButton* BtnFind = nullptr;
    QCheckBox* cbAgrupar = nullptr;
    GrupoOpcoes* L_Portador = nullptr;
    QLineEdit* C_Portador = nullptr;
    QLineEdit* C_NomePortador = nullptr;
    QPushButton* B_FindBanco = nullptr;
    QLineEdit* C_GrInicial = nullptr;
    QLineEdit* C_GrFinal = nullptr;
    QLineEdit* C_NomeGrInicial = nullptr;
    QLineEdit* C_NomeGrFinal = nullptr;
    QLineEdit* C_Vend_Ini = nullptr;
    QLineEdit* C_Vend_Fin = nullptr;
    QLineEdit* C_NomeVend_Ini = nullptr;
    QLineEdit* C_NomeVend_Fin = nullptr;
    QLineEdit* C_FilialIni = nullptr;
    QLineEdit* C_FilialFim = nullptr;
    QLineEdit* C_NomeFilialIni = nullptr;
    QLineEdit* C_NomeFilialFim = nullptr;
    GrupoOpcoes* CB_Faturados = nullptr;
    GrupoOpcoes* RG_Ordem = nullptr;

protected:
    std::optional<DadosLayout> atualiza(SaidaRelatorio saida) override;
    QString nomeExportacao() const override { return QStringLiteral("RelatorioDuplicatas"); }
    bool teclasProprias(QKeyEvent* evento) override;
    // F7: the same rows on the 137-column text printer.
    void modoTexto() override;

private:
    QString tituloGrupos(const QString& prefixo) const;
    QString m_subtitulo;
    QString m_prefixoGrupos = QStringLiteral(" Grupo Cliente de ");
};

} // namespace pellurix::relatorios
