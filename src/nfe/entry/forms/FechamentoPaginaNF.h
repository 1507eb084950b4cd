#pragma once

#include "nfe/entry/NotaEntrada.h"

#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;

// The closing page of the NF-e entry ("Transportador / Volumes / Fechamento"): the carrier and the
// freight payer, the volumes, the totals and the payment-plan grid with its buttons. Every rule runs in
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
    bool m_mostrando = false;
};

} // namespace pellurix
