#pragma once

#include "shell/recon/AchadosRecon.h"

#include <QDialog>
#include <QPointer>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QWidget;

namespace pellurix {

// The reconnection window: created once at start-up, it checks the database connection for
// Verifica_Reconexao and, when the database does not answer, takes over the screen until a retry
// finds it again or the user closes the system. The main connection is only touched on the main
// thread; diagnostics (test connection, folder, ping) run on a worker thread.
class TF_Recon : public QDialog {
    Q_OBJECT
public:
    explicit TF_Recon(bool servidorLocal, QWidget* pai = nullptr);
    ~TF_Recon() override;

    // True when the first check found the connection working. When it fails the window is shown
    // modally and the call returns only once the connection works again.
    bool verificaConexao();

    TestesRecon testes;

    // Pauses of the retry loop (before each attempt, success notice) and the slow-check watchdog.
    struct Pausas {
        int antesTentativaMs = 1000;
        int sucessoMs = 3000;
        int vigiaMs = 5000;
        int suspensaoMs = 5000;
    };
    static Pausas& pausas();

    // For tests and the screen: the state shown.
    QString mensagemAtual() const;
    QString tituloAtual() const;
    bool aguardeVisivel() const;
    int tentativaAtual() const { return m_tentativas; }
    void btTentarReconClick();
    void btCancelarAguardeClick();
    void btFecharSistemaClick();

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

public slots:
    void done(int resultado) override;

private:
    AchadosRecon checar();
    void IniciaReconModoLoop();
    void ResultadoVerificacao(const AchadosRecon& achados);
    void ResultadoTentativa(const AchadosRecon& achados);
    void MostraAguarde(bool mostrar, const QString& texto, const QString& textoTentativa);
    void MontaMensagem();
    void TrazParaFrente();
    void pausar(int ms);
    void fecharRestaurada();

    bool m_servidorLocal;
    AchadosRecon m_achados;
    bool m_tentativaOk = false;
    bool m_cancelado = false;
    bool m_podeFechar = false;
    int m_tentativas = 0;
    int m_serie = 0; // a cancelled attempt's result is dropped
    QString m_mensagem;

    QLabel* m_titulo = nullptr;
    QPlainTextEdit* m_memo = nullptr;
    QPushButton* m_tentar = nullptr;
    QPushButton* m_fechar = nullptr;
    QWidget* m_painelAguarde = nullptr;
    QLabel* m_tituloAguarde = nullptr;
    QLabel* m_aguarde = nullptr;
    QLabel* m_tentativa = nullptr;
    QPushButton* m_cancelar = nullptr;
    QTimer* m_timerDoTeste = nullptr;
};

} // namespace pellurix
