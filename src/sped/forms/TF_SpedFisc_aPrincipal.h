#pragma once

#include "shared/forms/FormularioBase.h"
#include "sped/GeracaoSped.h"

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// "Geração do SPED FISCAL (EFD)": the branch and period, then "Iniciar SPED" (the file up to E100 and the
// period's ICMS totals in the assessment panel), the user's check of the panel, and "Finalizar SPED" (E110 to
// the end, the error lists, the copy to the remote client's drive, the e-mail to the accountant).
namespace pellurix {

class TRealEdit;

class TF_SpedFisc_aPrincipal : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_SpedFisc_aPrincipal(QWidget* pai = nullptr);
    ~TF_SpedFisc_aPrincipal() override;

    void bIniciar_Geracao_SPEDClick();
    void bConcluir_Geracao_SPEDClick();
    bool CalculaCampos_ApuracaoICMS();

    // The panel as the user left it, and back.
    sped::ApuracaoIcms apuracao() const;
    void mostraApuracao(const sped::ApuracaoIcms& apuracao);

    QLineEdit* C_DataInicial = nullptr;
    QLineEdit* C_DataFinal = nullptr;
    QComboBox* CB_Versao_LayOut = nullptr;
    QComboBox* CB_Finalidade_do_Arq = nullptr;
    QLineEdit* C_Filial = nullptr;
    QLineEdit* C_NomeFilial = nullptr;
    QPushButton* Btn_Filial = nullptr;
    QLineEdit* C_DataTeste = nullptr;
    QLineEdit* C_Nr_NF_Teste_Compra = nullptr;
    QLineEdit* C_Nr_NF_Teste_Venda = nullptr;
    QCheckBox* CB_VerificarSequenciaNFs = nullptr;
    std::array<TRealEdit*, 16> camposApuracao {}; // by E110 field number, 02 to 15
    QPushButton* bCalcula_Apuracao = nullptr;
    QPushButton* bIniciar_Geracao_SPED = nullptr;
    QPushButton* bConcluir_Geracao_SPED = nullptr;
    QPushButton* Office97Button5 = nullptr;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    bool teclasProprias(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    QWidget* montaPeriodo();
    QWidget* montaTeste();
    QWidget* montaApuracao();
    void mostraNomeFilial();
    void mostraVersaoDoPeriodo();
    void entregaArquivo();

    std::unique_ptr<sped::GeracaoSped> m_geracao;
};

} // namespace pellurix
