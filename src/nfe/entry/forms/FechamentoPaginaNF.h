#pragma once

#include "nfe/entry/NotaEntrada.h"

#include <QWidget>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

// The closing page of the NF-e entry ("Transportador / Volumes / Fechamento"): the carrier and the
// freight payer, the volumes, the totals (discount, insurance, other expenses, substitution values with the
// MVA group, ISSQN, retentions, amount received) with the additional information, and the payment-plan grid
// with its buttons. Every rule runs in
// the core (DestinatarioNF, FechamentoNF, PlanosFechamentoNF); the page copies the fields into the NF's
// record and shows it back.
namespace pellurix {

class FechamentoPaginaNF : public QWidget {
public:
    // `gravar` is the page's "Gravar F12"; `atualizar` shows the whole form again after a change.
    FechamentoPaginaNF(
        QWidget* pai, nfe::NotaEntrada& nota, std::function<void()> gravar, std::function<void()> atualizar);
    // The record into the controls (the closing already recomputed).
    void mostrar(const QString& totalICMS);
    // Entering the page: the carrier code takes the focus.
    void entrar();

    // The grid's buttons, for the form's keys.
    void incluirPlano();
    void alterarPlano();
    void gerarParcelas();
    void excluirPlano();

private:
    QLineEdit* edicao(const char* nome, int tamanho);
    // A money or rate field: a typed point is the decimal comma.
    QLineEdit* valor(const char* nome, QWidget* pai, bool somenteLeitura = false);
    // Leaving a money field: a negative amount refused (with `nome` in the message) and the focus kept; else the
    // value into the record, `depois` run and the form shown again.
    void aoSair(QLineEdit* campo, const QString& nome, std::function<void(const Decimal&)> gravar,
        std::function<void()> depois = {});
    QGroupBox* criarTotais();
    // With the MVA group open, the substitution base and value follow the freight and the other amounts.
    void recalcularMVA();
    void planoEditado(int linha, int coluna, const QString& texto);
    int linhaMarcada() const;

    nfe::NotaEntrada& m_nota;
    std::function<void()> m_atualizar;
    QLineEdit* m_transportadora = nullptr;
    QLineEdit* m_transportadoraNome = nullptr;
    QLineEdit* m_placa = nullptr;
    QComboBox* m_fretePorConta = nullptr;
    QLineEdit* m_vrFrete = nullptr;
    QLineEdit* m_qtde = nullptr;
    QLineEdit* m_especie = nullptr;
    QLineEdit* m_marca = nullptr;
    QLineEdit* m_numeroVol = nullptr;
    QLineEdit* m_pesoBruto = nullptr;
    QLineEdit* m_pesoLiquido = nullptr;
    QLabel* m_totais = nullptr;
    QTableWidget* m_planos = nullptr;
    QLabel* m_totalPlanos = nullptr;
    QLabel* m_falta = nullptr; // lbFalta / edFalta
    QLineEdit* m_descPerc = nullptr;
    QLineEdit* m_descVr = nullptr;
    QLineEdit* m_seguro = nullptr;
    QLineEdit* m_despesas = nullptr;
    QLineEdit* m_icmsSubst = nullptr;
    QLineEdit* m_baseST = nullptr;
    QLineEdit* m_fcpST = nullptr;
    QLineEdit* m_ipi = nullptr;
    QLineEdit* m_subTotal = nullptr;
    QPushButton* m_botaoMVA = nullptr;
    QWidget* m_grupoMVA = nullptr;
    QLineEdit* m_mva = nullptr;
    QLineEdit* m_mvaBase = nullptr;
    QLineEdit* m_mvaValor = nullptr;
    QLineEdit* m_baseISS = nullptr;
    QLineEdit* m_aliquotaISS = nullptr;
    QLineEdit* m_valorISS = nullptr;
    QLineEdit* m_retTec = nullptr;
    QLineEdit* m_retINSS = nullptr;
    QLineEdit* m_retISS = nullptr;
    QLineEdit* m_valorTotRet = nullptr;
    QLineEdit* m_valorLiqRet = nullptr;
    QLineEdit* m_recebido = nullptr;
    QLineEdit* m_troco = nullptr;
    QPlainTextEdit* m_informacoes = nullptr;
    bool m_mostrando = false;
};

} // namespace pellurix
