#pragma once

#include "shared/forms/FormularioBase.h"

#include <QList>
#include <functional>

class QCheckBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QToolButton;

// The output choice of a sale, order or quote: shows the document's totals and payments, offers the
// print layouts this workstation enables and answers an action ("IMPRIMIR", "VISUALIZAR", "ENVIAR",
// "CANCELAR") and the chosen layout ("6-MEIA_PAGINA.LAY"). It prints nothing; the caller acts on them.
//
//     TF_Lista_Impressora escolha;
//     escolha.definirDocumento(chave, NFCe_Pedido_Concluida(chave), tipoDoc == "ORC");
//     escolha.exec();
//     acao = escolha.acao(); layout = escolha.layout();
namespace pellurix {

// Opens the NFC-e print and e-mail screen for an NFC-e (key, client); installed by the subsystem that
// owns that screen.
using ImpressaoNFCe = std::function<void(int chave, const QString& cliente)>;
void definirImpressaoNFCe(ImpressaoNFCe impressao);

class TF_Lista_Impressora : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_Lista_Impressora(QWidget* pai = nullptr);

    // The sale's key, whether its fiscal document was already issued and whether it is a quote.
    void definirDocumento(int chave, bool fiscalEmitido, bool orcamento);
    const QString& acao() const { return m_acao; }
    // Empty when no layout was chosen.
    QString layout() const;
    // "Enviar esta NFCe caixa(ECF) remotamente - F10".
    bool enviarNFCeRemotamente() const;
    // "Enviar esta venda para o caixa(ECF) remotamente - F7" (shown on a remote installation only).
    bool enviarVendaCaixaRemotamente() const;
    // Ticking the box (or F7): refused, and left unticked, without the firm's client code.
    void C_EnviarCaixaClick();

    // Arranges the buttons, fills totals and payments and selects the workstation's last layout.
    void FormShow();
    // Arranges the layout buttons again; a requested layout is placed even when not offered.
    void arranjar(int solicitado = -1);
    void escolher(int layout);
    void btnMaisOpcoesClick();
    void btnConfigClick();
    void PnBotaoEnviarImprimirClick();
    void PnBotaoVisualizarClick();
    void PnBotaoTransmitirEmailClick();
    void PnBotaoCancelarClick();

    int escolhido() const { return m_escolhido; }
    QToolButton* botaoLayout(int layout) const { return m_botoes.at(layout); }
    QToolButton* btnMaisOpcoes = nullptr;
    QPushButton* PnBotaoEnviarImprimir = nullptr;
    QPushButton* PnBotaoVisualizar = nullptr;
    QPushButton* PnBotaoTransmitirEmail = nullptr;
    QPushButton* PnBotaoCancelar = nullptr;
    QCheckBox* C_OmitirValor = nullptr;
    QCheckBox* C_EnviarNFCeRemoto = nullptr;
    QCheckBox* C_EnviarCaixa = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    QWidget* criaTotais();
    void preencherTotais();
    bool enviaNFCe() const;
    void concluir(const QString& acao);
    void emailNFCe();

    int m_chave = 0;
    bool m_fiscalEmitido = false;
    bool m_orcamento = false;
    bool m_mostrado = false;
    int m_escolhido = -1;
    QString m_acao = QStringLiteral("CANCELAR");
    QList<QToolButton*> m_botoes;
    QGridLayout* m_grade = nullptr;
    QGridLayout* m_totais = nullptr;
    QList<QWidget*> m_linhasPagamento;
};

} // namespace pellurix
