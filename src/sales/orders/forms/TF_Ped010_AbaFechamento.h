#pragma once

#include "sales/orders/fechamento/EditorPlanos.h"

#include <QWidget>
#include <functional>
#include <optional>

class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The closing tab of the order screen (TabSheet_Fechamento): totals, discount, addition and freight, the
// payment value fields and the change, the one-click payment buttons, the payment lines with their
// editor and instalments, and "Concluir". A thin layer over the closing core (EditorPlanos,
// PagamentosPedido) and the conclusion (ConcluiPedido): it writes what is typed into the document, calls
// the routine of the field or key, and shows the document again.
namespace pellurix {

struct DocumentoPedido;
class RecuperacaoPedido;

class TF_Ped010_AbaFechamento : public QWidget {
    Q_OBJECT
public:
    // What the screen does around the tab: back to the client tab, the screen made blank after a
    // saved document, and a refused conclusion that sends the user to a field of another tab.
    struct Acoes {
        std::function<void()> voltar;
        // A blank document for the next sale; `focar`: the first item field takes the focus (not after a
        // sale sent to the remote cashier).
        std::function<void(bool focar)> novoDocumento;
        std::function<void(const QString& campo)> focarCampoTela;
    };

    TF_Ped010_AbaFechamento(DocumentoPedido& documento, RecuperacaoPedido& recuperacao, QWidget* titulos, Acoes acoes,
        QWidget* pai = nullptr);

    // Entering the tab (TabSheet_FechamentoEnter): totals and automatic line, the payment mode applied,
    // the focus on the discount.
    void TabSheet_FechamentoEnter();
    // The document shown again (every field but the one being typed).
    void mostra();
    // The keys of the tab; true when consumed.
    bool teclas(QKeyEvent* evento);
    // The screen is being destroyed with its document: the focus moves that follow are no field exits.
    void desligar() { m_tratando = true; }

    void BtnConcluirClick();
    void btnConcluirPassoClick();
    void btnExpressoClick();
    void btnDetalhadoClick();
    void AcionaTipoPlano();
    void PagamentoUmClique(TipoPagamento tipo);
    void BtnNovoPlanoClick();
    void btnBtn_Gavar_PlanoClick();
    void btnBtn_Cancela_GavacaoPlanoClick();
    void BtnExcluirPlanoClick();
    void BtnGerar_ParcelasClick();
    void BtnExcluir_ParcelasClick();
    void Btn_Consultar_PlanoClick();
    void EditarPlanoLancado();

    // Totals
    QLineEdit* C_TotalProd = nullptr;
    QLineEdit* C_DescPerc = nullptr;
    QLineEdit* C_DescVr = nullptr;
    QLineEdit* C_AcresVr = nullptr;
    QLineEdit* C_SubTotal = nullptr;
    QLineEdit* C_VrFrete = nullptr;
    QLineEdit* C_TotalLiq = nullptr;
    // Payment values and change
    QLineEdit* C_VrPrazo = nullptr;
    QLineEdit* C_VrCheque = nullptr;
    QLineEdit* C_VrCartao_Cred = nullptr;
    QLineEdit* C_VrCartao_Deb = nullptr;
    QLineEdit* C_VrPIX = nullptr;
    QLineEdit* C_VrDinheiro = nullptr;
    QLineEdit* C_VrTroco = nullptr;
    QLabel* lbAvisoTroco = nullptr;
    // One-click payments and modes
    QPushButton* Btn_Dinheiro = nullptr;
    QPushButton* Btn_CheqVista = nullptr;
    QPushButton* Btn_Prazo = nullptr;
    QPushButton* Btn_CartCred = nullptr;
    QPushButton* Btn_CartDeb = nullptr;
    QPushButton* Btn_PIX = nullptr;
    QPushButton* btnExpresso = nullptr;
    QPushButton* btnDetalhado = nullptr;
    QComboBox* CB_GP_TecBan = nullptr;
    // Payment lines
    QGroupBox* GBox_PlanosPagamento = nullptr;
    QLineEdit* C_CodigoPlano = nullptr;
    QLabel* LbNomePlano = nullptr;
    QLineEdit* C_VencimentoPlano = nullptr;
    QLineEdit* C_ValorLiqPlano = nullptr;
    QLabel* OperacaoPlano = nullptr;
    QLabel* lbSeq = nullptr;
    QTableWidget* GridPlanos = nullptr;
    QLabel* Panel_TotalPlanosPagto = nullptr;
    QLabel* lbPgtos = nullptr;
    // Conclusion
    QPushButton* B_Cancelar = nullptr;
    QPushButton* btnConcluirPasso = nullptr;
    QPushButton* BtnConcluir = nullptr;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QWidget* criaTotais();
    QWidget* criaPagamentos();
    QWidget* criaBotoesPagamento();
    QWidget* criaPlanos();
    QWidget* criaConclusao();

    void concluir(bool passoAPasso);
    void lerEditor();
    // The exit of a field; false when it refused the value (the focus goes back to it).
    bool saidaCampo(QLineEdit* campo);
    void digitacao(QLineEdit* campo);
    bool teclaNoCampo(QLineEdit* campo, QKeyEvent* evento);
    void proximo(bool frente);
    void focar(QWidget* campo);
    void focarPorNome(const QString& nome);
    void mostraTroco();
    std::optional<TipoPagamento> tipoDoCampo(const QLineEdit* campo) const;

    DocumentoPedido& m_doc;
    RecuperacaoPedido& m_recuperacao;
    Acoes m_acoes;
    QLineEdit* m_digitando = nullptr; // the field being typed: not rewritten while shown
    bool m_tratando = false; // an exit is being handled: the focus moves it causes are not exits
};

} // namespace pellurix
