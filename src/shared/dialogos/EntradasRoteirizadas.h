#pragma once

#include "shared/dialogos/Entradas.h"

#include <QList>
#include <QQueue>

// Scripted input dialogs for tests: answers are queued in order; each prompt is recorded and answered by
// typing the queued text into the real dialog, key by key ("\b" is Backspace), then pressing its confirm
// key (or its cancel key). A dialog that refuses the answer and stays open (a wrong password) takes the
// next queued answer, as the user would type again. A prompt that finds no queued answer is recorded as
// unexpected (the test fixture fails on it) and cancelled.
namespace pellurix {

class EntradasRoteirizadas : public ApresentadorEntradas {
public:
    struct Registro {
        PedidoEntrada pedido;
        bool confirmado = false;
        QString digitado;
    };

    // Types the text and confirms.
    void digitar(const QString& texto);
    // Chooses an option (radio item, branch, row), types the text and confirms.
    void escolher(int opcao, const QString& texto = {});
    // Types the text (maybe nothing) and cancels.
    void cancelar(const QString& texto = {});

    int executar(DialogoEntrada& dialogo) override;
    // Recorded as unexpected: a test that reaches a dialog inside a transaction fails.
    int recusarComTransacaoAberta(DialogoEntrada& dialogo) override;

    const QList<Registro>& registros() const { return m_registros; }
    const QStringList& inesperadas() const { return m_inesperadas; }
    int respostasPendentes() const { return int(m_roteiro.size()); }
    void limpar();

    // Sends one key (press and release) to a widget as the keyboard would.
    static void enviarTecla(
        QWidget* alvo, int tecla, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& texto = {});
    static void enviarTexto(QWidget* alvo, const QString& texto);

private:
    struct Passo {
        bool confirmar = true;
        int opcao = -1;
        QString texto;
    };
    QQueue<Passo> m_roteiro;
    QList<Registro> m_registros;
    QStringList m_inesperadas;
};

// Installs scripted input dialogs for the lifetime of the object and restores the real ones after.
class RoteiroEntradas {
public:
    RoteiroEntradas();
    ~RoteiroEntradas();
    RoteiroEntradas(const RoteiroEntradas&) = delete;
    RoteiroEntradas& operator=(const RoteiroEntradas&) = delete;
    EntradasRoteirizadas& operator*() { return *m_entradas; }
    EntradasRoteirizadas* operator->() { return m_entradas; }

private:
    EntradasRoteirizadas* m_entradas; // owned by the seam
};

} // namespace pellurix
