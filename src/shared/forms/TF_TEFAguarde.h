#pragma once

#include <QLabel>
#include <QWidget>

class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace pellurix {

// The general wait window: "Aguarde..." and the task's text, optionally a detail memo and the buttons
// "Minimizar" and "Cancelar". The task polls Cancelado between its steps. One instance at a time,
// opened by Mostra_TEFAguarde and closed by Fecha_TEFAguarde (or by the next message box).
class TF_TEFAguarde : public QWidget {
    Q_OBJECT
public:
    explicit TF_TEFAguarde(QWidget* pai = nullptr);

    // Shows the detail lines (growing the window) when the memo is still hidden; a blank text hides it.
    void definirDetalhes(const QString& detalhes);

    void bCancelarClick();
    void bMinimizarClick();

    bool Cancelado = false;

    QLabel* Panel1;
    QPushButton* bMinimizar;
    QPushButton* bCancelar;
    QLabel* Painel_Mensagem;
    QLabel* lbTarefa;
    QPlainTextEdit* memoDetalhes;
    QTimer* Timer;

protected:
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;
    bool event(QEvent* evento) override;

private:
    void TimerTimer();
};

// The progress window: "Aguarde...", the step's text and a gauge; Esc or "Cancelar" set Cancelado,
// which the task polls between steps.
class TF_TEFAguardeProgres : public QWidget {
    Q_OBJECT
public:
    explicit TF_TEFAguardeProgres(QWidget* pai = nullptr);

    void SpeedButton1Click() { Cancelado = true; }

    bool Cancelado = false;

    QLabel* Panel1;
    QPushButton* SpeedButton1;
    QLabel* Painel_Mensagem;
    QProgressBar* GaugeProgressAguarde;

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool event(QEvent* evento) override;
};

class PainelBotao;

// The closable wait window of long tasks: its "Encerrar" asks the user and, on "Sim", sets
// iStatusTarefa to 3; the task sees it, stops and closes the window.
class TF_AguardeEncer : public QWidget {
    Q_OBJECT
public:
    explicit TF_AguardeEncer(QWidget* pai = nullptr);

    void BotaoEncerrarClick();

    QLabel* Panel1;
    QLabel* Painel_Mensagem;
    PainelBotao* BotaoEncerrar;

protected:
    bool event(QEvent* evento) override;
};

// The plain "Aguarde ..." box that a caller creates, shows while it works and frees.
class TF_Aguarde : public QWidget {
    Q_OBJECT
public:
    explicit TF_Aguarde(QWidget* pai = nullptr);

protected:
    bool event(QEvent* evento) override;
};

} // namespace pellurix
