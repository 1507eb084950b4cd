#pragma once

#include "nfe/emission/GerenciadorNFeAcoes.h"
#include "nfe/entry/EnvioNF.h"
#include "shared/forms/FormularioBase.h"

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTimer;

// The NF manager ("Gerenciador de NF"): a thin screen over ListaGerenciadorNF and the buttons' routines. It
// closes with an operation for its opener, or stays open after what it does itself (consultation, printing,
// mirror, voiding).
namespace pellurix {

class TF_Cons_VenNF : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_Cons_VenNF(QWidget* pai = nullptr, const nfe::OrigemGerenciadorNF& origem = {});
    ~TF_Cons_VenNF() override;

    // The answer after the manager closed: "|CHAVE_TAB=…=CHAVE_TAB| |OPERACAO=…=OPERACAO|".
    QString resposta() const;
    nfe::ListaGerenciadorNF& lista() { return m_lista; }
    QLineEdit* pesquisa() const { return m_pesquisa; }
    QTableWidget* grade() const { return m_grade; }
    QPushButton* botao(const QString& nome) const;
    // Rebuilds the period list (the period button).
    void B_FafazConsultaClick();
    // Where the progress and the cancel toggle go: the opener's page, else the manager's own.
    nfe::EnvioNF& envio() { return m_origem.envio ? *m_origem.envio : m_envio; }
    // What "Inu&tilizar Nr." gives the voiding screen for the selected row.
    nfe::OrigemInutilizacao origemInutilizacao() const;

    // Shows the manager modally and answers its answer (the entry form's hand-off).
    static QString Abre_Gerenciador_NF(QWidget* pai, const nfe::OrigemGerenciadorNF& origem = {});

protected:
    void showEvent(QShowEvent* evento) override;
    bool teclasProprias(QKeyEvent* evento) override;

private:
    // NFS-e mode: captions, the buttons an RPS has not, the deletion of a pending one, the environment.
    void modoNFSe(QHBoxLayout* filtro);
    void mostrarLista();
    void mostrarDetalhes();
    void aplicar(const nfe::ResultadoBotaoGerenciador& r);
    void lerDatas();

    nfe::OrigemGerenciadorNF m_origem;
    nfe::ListaGerenciadorNF m_lista;
    nfe::EnvioNF m_envio;
    QString m_operacao;
    bool m_mostrado = false;
    QLineEdit* m_dataInicial = nullptr;
    QLineEdit* m_dataFinal = nullptr;
    QLineEdit* m_pesquisa = nullptr;
    QCheckBox* m_ordem = nullptr;
    QTableWidget* m_grade = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_motivo = nullptr;
    QLabel* m_chave = nullptr;
    QLabel* m_pasta = nullptr;
    QLabel* m_pagamento = nullptr;
    QLabel* m_aguarde = nullptr;
    QPlainTextEdit* m_andamento = nullptr;
    QCheckBox* m_cancelarTentativas = nullptr;
    QTimer* m_timer = nullptr;
    QList<QPushButton*> m_botoes;
};

} // namespace pellurix
