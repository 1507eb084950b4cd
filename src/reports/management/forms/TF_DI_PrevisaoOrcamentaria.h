#pragma once

#include "reports/frame/forms/TelaRelatorio.h"
#include "reports/management/PrevisaoOrcamentaria.h"

// "Previsão orçamentária": one page of what the business can count on in a period against what it must pay,
// from the database and five amounts the user types.
namespace pellurix::relatorios {

class TF_DI_PrevisaoOrcamentaria : public TelaRelatorio {
    Q_OBJECT
public:
    explicit TF_DI_PrevisaoOrcamentaria(QWidget* pai = nullptr);

    QLineEdit* C_DataIni = nullptr;
    QLineEdit* C_DataFim = nullptr;
    QLineEdit* C_Caixa = nullptr;
    QLineEdit* C_Previsao = nullptr;
    QLineEdit* C_Despesas = nullptr;
    QLineEdit* C_Alugueis = nullptr;
    QLineEdit* C_Folha = nullptr;
    QPushButton* BT_ImpModoTexto = nullptr; // never enabled: there is no text mode

    // The refresh every output runs first: false (after its box) for a missing date or an unreadable amount.
    bool Imprime_Grafico();
    // The figures of the last refresh.
    const PrevisaoOrcamentaria& previsao() const { return m_previsao; }

protected:
    std::optional<DadosLayout> atualiza(SaidaRelatorio saida) override;
    QString nomeExportacao() const override { return QStringLiteral("RelatorioPrevisao"); }
    // No output asks for the preferred printer.
    bool exigeImpressora(SaidaRelatorio) const override { return false; }

private:
    PrevisaoOrcamentaria m_previsao;
};

} // namespace pellurix::relatorios
