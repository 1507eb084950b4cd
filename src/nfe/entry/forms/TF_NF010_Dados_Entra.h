#pragma once

#include "nfe/entry/CamposDestinatarioNF.h"
#include "nfe/entry/NotaEntrada.h"
#include "nfe/entry/ServicosEntradaNF.h"
#include "shared/forms/FormularioBase.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

// The NF-e entry screen (F_VenNF30): a thin form over the window-free NF record of nfe/entry. Its pages
// change only by code (a tab click does nothing); every rule runs in the core. The parts of the form that
// the other half and the emission steps provide are reached through ServicosEntradaNF: until they exist,
// those buttons tell the user that the function is not available.
namespace pellurix {

class EditorTributosItemNF;
class EnderecoDestinatarioNF;
class DatasCabecalhoNF;
class FechamentoPaginaNF;
class PaineisFlutuantesNF;

class TF_NF010_Dados_Entra : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_NF010_Dados_Entra(QWidget* pai = nullptr);
    ~TF_NF010_Dados_Entra() override;

    // The services the form calls; the built-in one says that the function is not available.
    static void definirServicos(std::function<std::unique_ptr<nfe::ServicosEntradaNF>()> fabrica);

    // Where the form goes back to when it closes, by the origin the order consultation gave
    // ("TelaConsultaVendaFromPedido", "TelaConsultaVendaFromCaixa"); installed by the main menu.
    static void definirRetornoAoFechar(std::function<void(const QString& origem)> retorno);
    void definirOrigemChamada(const QString& origem) { m_origemChamada = origem; }
    // The order consultation's current order and the others it marked, loaded into a new NF.
    bool recuperarPedidosMarcados(const QString& chave, const QString& numero);

    nfe::NotaEntrada& nota() { return m_nota; }
    QTabWidget* paginas() const { return m_paginas; }
    // Shows the record's state in the controls.
    void atualizarTela();

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    bool teclasProprias(QKeyEvent* evento) override;

private:
    // A wizard step's option buttons; numbered from `primeiroNumero` for the arrow keys (0: not numbered).
    QWidget* criarPassoBotoes(
        const QString& titulo, const QList<QPair<QString, std::function<void()>>>& botoes, int primeiroNumero = 0);
    // Enter on a numbered option clicks it; the arrows move between the options of steps 2 and 4.
    bool opcaoDoPasso(QKeyEvent* evento);
    QWidget* criarCabecalho();
    QWidget* criarItens();
    QWidget* criarFechamento();
    QWidget* criarEnvio();
    void avancar();
    void gravarItem();
    void excluirItem();
    void lerChaveReferenciada();

    nfe::NotaEntrada m_nota;
    std::unique_ptr<nfe::ServicosEntradaNF> m_servicos;
    std::unique_ptr<nfe::VigiaNumeroNF> m_vigiaNumero; // warns while the next NF number is searched for
    EditorTributosItemNF* m_tributosItem = nullptr; // the item's tax fields (child of the items page)
    PaineisFlutuantesNF* m_paineisAssistente = nullptr; // the wizard's floating panels (child of the form)
    bool m_preparada = false;
    QTabWidget* m_paginas = nullptr;
    QLabel* m_numero = nullptr;
    QLabel* m_operacaoEdicao = nullptr;
    QComboBox* m_operacao = nullptr;
    QComboBox* m_finalidade = nullptr;
    QComboBox* m_crt = nullptr;
    QComboBox* m_naturezas = nullptr;
    QLineEdit* m_chaveReferenciada = nullptr;
    QPushButton* m_buscaChave = nullptr;
    QString m_origemChamada;
    QLineEdit* m_cliente = nullptr;
    QLineEdit* m_nomeCliente = nullptr;
    QLineEdit* m_cnpjCpf = nullptr;
    QLineEdit* m_inscEst = nullptr;
    EnderecoDestinatarioNF* m_endereco = nullptr; // the recipient's address (child of the header page)
    DatasCabecalhoNF* m_datas = nullptr; // emission and exit dates (child of the header page)
    QCheckBox* m_isentoIE = nullptr;
    QLineEdit* m_codigoItem = nullptr;
    QLineEdit* m_quantidade = nullptr;
    QLineEdit* m_valorUnitario = nullptr;
    QLineEdit* m_cfopItem = nullptr;
    QTableWidget* m_itens = nullptr;
    FechamentoPaginaNF* m_fechamento = nullptr; // the closing page (carrier, volumes, totals, plans)
    QPlainTextEdit* m_andamento = nullptr;
    QComboBox* m_outrasFuncoes = nullptr;
    QLabel* m_passos = nullptr;
};

} // namespace pellurix
