#pragma once

#include "reports/frame/forms/TelaRelatorio.h"

class QButtonGroup;
class QLabel;

// "Movimento gerencial analítico": the cash-book entries of a period (every account), or the cash-book
// entries and bank movements of one account, a line each in date order, with their sum.
namespace pellurix::relatorios {

class TF_DI_MovGerencialAnalitico : public TelaRelatorio {
    Q_OBJECT
public:
    explicit TF_DI_MovGerencialAnalitico(QWidget* pai = nullptr);

    enum Tipo { MovimentoCaixa = 0, MovimentoGeral = 1 };

    QButtonGroup* TipoMovimento = nullptr;
    QLineEdit* C_DataIni = nullptr;
    QLineEdit* C_DataFim = nullptr;
    QLabel* L_NroConta = nullptr;
    QLineEdit* C_NroConta = nullptr;
    QLineEdit* C_NroContaNome = nullptr;
    QPushButton* BtnFind = nullptr;

    void selecionaTipo(Tipo tipo);
    // The refresh every output runs first: false (after its box) when nothing is to be output.
    bool AtualizaTabCaixa();
    void BtnFindClick();

protected:
    std::optional<DadosLayout> atualiza(SaidaRelatorio saida) override;
    QString nomeExportacao() const override { return QStringLiteral("RelMovimentoGerencialAnalitico"); }

private:
    DadosLayout m_textos;
};

} // namespace pellurix::relatorios
