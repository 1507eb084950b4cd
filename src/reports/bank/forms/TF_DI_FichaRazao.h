#pragma once

#include "reports/bank/FichaRazao.h"
#include "reports/frame/forms/TelaRelatorio.h"

class QCheckBox;

// The cheque ledgers ("ficha razão") of the pre-dated cheques and of the returned cheques: one screen, told
// which table it works on.
namespace pellurix::relatorios {

class TF_DI_FichaRazao : public TelaRelatorio {
    Q_OBJECT
public:
    explicit TF_DI_FichaRazao(TipoFichaRazao tipo, QWidget* pai = nullptr);

    QLineEdit* C_DataIni = nullptr;
    QLineEdit* C_DataFim = nullptr;
    QCheckBox* C_SeparadorLinhas = nullptr; // pre-dated ledger only: the text mode's detail style
    QPushButton* BtnEnviar = nullptr; // pre-dated ledger only: F9

    // The ledger of the last output.
    const FichaRazao& ficha() const { return m_ficha; }
    // F9: the ledger by e-mail with the layout chosen; tests record it instead.
    std::function<void(const RelatorioBandas&, const QString& titulo)> enviaRelatorio;
    void Envia();

protected:
    std::optional<DadosLayout> atualiza(SaidaRelatorio saida) override;
    QString nomeExportacao() const override;
    bool teclasProprias(QKeyEvent* evento) override;
    void modoTexto() override;

private:
    std::optional<DadosLayout> leFicha();
    TipoFichaRazao m_tipo;
    FichaRazao m_ficha;
};

} // namespace pellurix::relatorios
