#pragma once

#include "finance/receivables_payables/boletos/EmissaoBoletos.h"
#include "shared/forms/FormularioBase.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStandardItemModel;

// The slip form: the receivables chosen for own bank slips, one row each, with their bank codes prepared
// when it is shown and again at every remittance run (F9). The caller adds the rows, then shows it modally.
namespace pellurix {

class TGrade3D;
class TRealEdit;

class TF_DupRecebEmitirBoletaGraf : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_DupRecebEmitirBoletaGraf(QWidget* pai = nullptr);

    // One slip row for the receivable, with the bank chosen for it.
    void adicionaBoleto(const BoletoRemessa& boleto, const QString& codigoBanco);
    const QList<LinhaBoleto>& TabDupRec() const { return m_linhas; }
    bool remessaGerada() const { return m_remessaGerada; }
    bool boletasImpressas() const { return m_impressas; }

    // The codes of every row for the chosen bank; false when they could not be made (the box says why).
    bool Calcula_Campos_Boleta();
    void Grava_Instrucoes();
    void BtnGerarRemessaClick();
    // F3: an instruction from the look-up added as a new line of the current slip only.
    void Btn_Incluir_InstrucaoClick();
    // F5: the interest per day and the other expenses typed, applied to every slip.
    void BtnAplicarJurosClick();
    // The slips as a PDF in "Enviados\" (bank + "BOLETO_" + ORDEM + ".PDF"), opened, their nosso números
    // stored; the file's path, empty when nothing was written.
    QString BtnPDFClick();
    // F6 preview on the graphic printer, F8 print with the print dialog; true when the job went out.
    bool BtnVisualizarClick();
    bool BtnImprimirBoletaClick();
    // Every row's nosso número into its receivable, and the bank as its bearer, in one unit of work; false when it
    // failed (the box said so).
    bool Grava_Nosso_Numero();

    QComboBox* CB_Portador = nullptr;
    TRealEdit* C_OutrasDespesas = nullptr;
    TRealEdit* C_PercJuros = nullptr;
    QPushButton* BtnAplicarJuros = nullptr;
    TGrade3D* DBGridConsultar = nullptr;
    QLabel* Painel_Valor_Total = nullptr;
    QPlainTextEdit* C_Instrucoes = nullptr;
    QLabel* vTotalMarcado = nullptr;
    QProgressBar* Progressao = nullptr;
    QPushButton* Btn_Incluir_Instrucao = nullptr;
    QPushButton* BtnVisualizar = nullptr;
    QPushButton* BtnPDF = nullptr;
    QPushButton* BtnImprimirBoleta = nullptr;
    QPushButton* BtnGerarRemessa = nullptr;
    QPushButton* B_Cancelar = nullptr;

    // Closing asks first for the remittance and the print not yet done; a Yes runs it and keeps the form open.
    void reject() override;

protected:
    bool teclasProprias(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    // The bank's standard instructions onto every row (the first nine); all of them, for the memo.
    QStringList Carrega_Instrucoes(const QString& banco);
    void mostraLinha(int linha);
    void atualizaGrade();
    void selecionaBanco(const QString& codigo);
    QString bancoEscolhido() const;
    bool Verifica_Boleta_Faturada();
    // Some row already in a remittance of the chosen bank within 30 days.
    bool Verifica_Remessa() const;
    // The steps every output shares before it: instructions kept, codes made, a billed slip confirmed.
    bool preparaSaida();
    // After an output: the nosso números stored and the slips counted as printed.
    void concluiSaida();

    QList<LinhaBoleto> m_linhas;
    QStandardItemModel* m_modelo = nullptr;
    int m_atual = -1;
    bool m_aberto = false;
    bool m_remessaGerada = false;
    bool m_impressas = false;
    // What F5 last added to the slips: the remittance adds this, not a typed value never applied.
    Decimal m_outrasAplicadas;
};

} // namespace pellurix
