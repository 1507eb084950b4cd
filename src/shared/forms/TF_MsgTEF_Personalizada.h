#pragma once

#include "shared/mensagens/ExibeMsg.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <array>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QFrame;

namespace pellurix {

class PainelBotao;

// The shared message box: an icon, the title band, the message, optional details and up to four
// buttons, answering with RespostaMsg. It closes only through its buttons and keys.
//
// Kinds and their keys (Alt alone as modifier where named; letters with or without Shift):
//   0 warning, 2 information  OK: Enter, Esc, F12, Alt+O, Alt+keypad 0
//   3 error                   OK: Enter, F12, O, Alt+O, Alt+keypad 0 (Esc does nothing)
//   1 question                Sim: F12, S; Não: F9, N; Enter: the default marker's answer
//   4 captioned buttons       Botao0 = Sim, Botao1 = Não (F12), "Cancelar (ESC)" = cancelled (Esc)
//   5 yes/no to all           F5, T: yes to all; F8, O: no to all; F12, S: Sim; F9, N: Não; Enter: default
//   6 custom buttons          each button's shortcut key, or Alt + its accelerator letter
// Tab and the arrow keys move the focus between controls.
class TF_MsgTEF_Personalizada : public QDialog {
    Q_OBJECT
public:
    explicit TF_MsgTEF_Personalizada(QWidget* pai = nullptr);
    ~TF_MsgTEF_Personalizada() override;

    // Sets the box up for one call (kind, title, icon, buttons, details, text), before it is shown.
    void preparar(const PedidoMensagem& pedido);
    // Shows the box modally and answers the button chosen.
    int executar();
    // The answer of the button that closed the box; RespCancelado until one did.
    int resposta() const { return m_resposta; }
    // Name of the picture shown as the icon ("ExibeMsg_Question.bmp" ...), whether from the file or built in.
    const QString& icone() const { return m_icone; }
    // The key codes (Windows virtual keys) and accelerator characters of the custom buttons; 0 = none.
    int teclaAtalho(int i) const { return m_teclaAtalho[size_t(i)]; }
    QChar teclaAcelerador(int i) const { return m_teclaAcelerador[size_t(i)]; }

    // A click on a button (the panels of the custom buttons share the handler of their number).
    void Botao_0Click() { botaoClick(0); }
    void Botao_1Click() { botaoClick(1); }
    void Botao_2Click() { botaoClick(2); }
    void Botao_3Click() { botaoClick(3); }
    void lbDetalhesClick();

    QLabel* Image1;
    QLabel* Panel_Titulo;
    QLabel* lbVersao;
    QPlainTextEdit* C_Mensagem_Usuario_Personalizada;
    QFrame* Separador;
    QLabel* lbDetalhes;
    std::array<QPushButton*, 4> Botao {};
    std::array<PainelBotao*, 4> pBotao {};
    std::array<QLabel*, 4> lblAtalho {};
    std::array<QLabel*, 4> lbHint {};
    QLabel* LB_SIM_NAO;
    QString LB_DEFAULT;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    bool event(QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;

public slots:
    void reject() override;

private:
    void FormShow();
    void FormActivate();
    bool FormKeyDown(const QKeyEvent& evento);
    void Configura_Botoes_Personalizados();
    void botaoClick(int i);
    void fechar(int resposta);
    void definirIcone(const QString& arquivo);
    void rostoBotao(int i, const QString& arquivo);
    void ajustarAlturaMemo();
    void ajustarBotoesAoTexto();
    void trazerParaFrente();

    int m_tipo = MsgAviso;
    QStringList m_especBotao;
    QString m_detalhes;
    QString m_textoSemDetalhes;
    std::array<int, 4> m_teclaAtalho {};
    std::array<QChar, 4> m_teclaAcelerador {};
    std::array<bool, 4> m_painelVisivel {};
    bool m_semBotoes = false; // a custom box whose four descriptions are blank
    bool m_podeFechar = false;
    bool m_mostrado = false;
    int m_resposta = RespCancelado;
    QString m_icone;
};

// The box on the screen while ExibeMsg runs; null otherwise.
TF_MsgTEF_Personalizada* F_MsgTEF_Personalizada();

// The presenter the program uses: the real box, the plain dialog and the progress report box.
std::unique_ptr<ApresentadorMensagens> criarApresentadorJanelas();

} // namespace pellurix
