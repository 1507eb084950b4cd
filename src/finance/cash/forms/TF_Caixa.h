#pragma once

#include "finance/cash/DemonstrativoCaixa.h"
#include "finance/cash/MovimentoCaixa.h"
#include "shared/forms/FormularioBase.h"

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

// "Movimento de caixa": the cashier's view of one register day: the statement, the day's own movements
// (new, change, delete, express), the closing, the closing prints and the way back to the sales manager.
// It takes the whole display from the main menu while shown (the main window watches its documents).
namespace pellurix {

class TF_Caixa : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_Caixa(QWidget* pai = nullptr);
    ~TF_Caixa() override;

    // Functions of other subsystems the screen opens ("CONTAS": the plan of accounts, whose opener checks
    // CT_CONS); false when none.
    static void definirFuncoesExternas(std::function<bool(const QString&)> funcoes);

    // The chooser: false when cancelled (the screen then closes when it was being shown).
    bool escolherDia();
    // The day chosen elsewhere (the chooser, tests).
    void usarDia(const DiaDeCaixa& dia, const QString& operadorTexto, const QDate& anterior);
    void btnAtualizarClick();
    void BtnNovoClick();
    void BtnGravarClick();
    void BtnCancelarClick();
    void BtnEditarClick();
    void BtnExcluirClick();
    void BtnFecharCaixaClick();
    void LancamentoExpresso(int conta);
    void ImprimeFechamentoGrafico();
    void ImprimeFechamentoBobina();
    void M(); // the sales-document manager
    void MaximizarJanela();
    // Another screen deleted the register day of this date: the screen forgets it.
    void diaExcluido(const QDate& data);

    const DemonstrativoCaixa& demonstrativo() const { return m_demonstrativo; }
    const DiaDeCaixa& dia() const { return m_dia; }
    bool caixaAberto() const { return m_aberto; }
    const QString& estado() const { return m_estado; }
    ParametrosDemonstrativo parametros() const;

    QLineEdit *EdDataCaixa = nullptr, *EdTurnoCaixa = nullptr, *EdDeptoCaixa = nullptr, *EdOperador = nullptr;
    QLineEdit *MEdDataInicial = nullptr, *MEdDataFinal = nullptr;
    QLabel *LbSituacao = nullptr, *LbEntradas = nullptr, *LbSaidas = nullptr, *LbSaldo = nullptr;
    QRadioButton *rMostrarCaixa = nullptr, *rMostrarExtra = nullptr, *rMostrarTodos = nullptr;
    QCheckBox* ChkCaixaDetalhado = nullptr;
    QCheckBox* CbEmitindoRelatFechamento = nullptr; // hidden: a closing print is being produced
    QTableWidget* Grid = nullptr;
    QLineEdit *EdNrLcto = nullptr, *EdConta = nullptr, *EdNomeConta = nullptr, *EdFilial = nullptr,
              *EdNomeFilial = nullptr, *EdHistorico = nullptr, *EdValor = nullptr, *EdDescricao = nullptr;
    QCheckBox* ChkExtraCaixa = nullptr;
    QPushButton *BtnNovo = nullptr, *BtnGravar = nullptr, *BtnCancelar = nullptr, *BtnEditar = nullptr,
                *BtnExcluir = nullptr, *BtnFecharCaixa = nullptr, *BtnAbrirCaixa = nullptr, *BtnSair = nullptr;
    QList<QPushButton*> botoesExpressos;

protected:
    bool teclasProprias(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    void montarTela();
    void montarBotoes();
    void aplicarAberto();
    void carregarLinha();
    void camposEditaveis(bool sim);
    void limparCampos();
    void estadoGravacao(bool editando);
    void contaDigitada();
    void mostrarConta(int conta);
    LancamentoCaixa lancamento() const;

    DiaDeCaixa m_dia;
    QDate m_anterior;
    DemonstrativoCaixa m_demonstrativo;
    bool m_aberto = false;
    bool m_porOperador = false;
    bool m_escolhido = false;
    QString m_estado = QStringLiteral("DESABILITADO");
};

} // namespace pellurix
