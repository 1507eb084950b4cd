#pragma once

#include <QString>
#include <functional>

// The progress window of long runs (the shared progress window, TF_TEFAguardeProgres): a run that works through
// many rows, a unit of work open, shows where it is. The windows library registers the window at start; a test
// may install its own observer; without either nothing is shown.
namespace pellurix {

struct JanelaAndamento {
    std::function<void(const QString&, int)> mostrar; // text, maximum
    std::function<void(const QString&, int)> atualizar; // text, position
    std::function<void()> fechar;
    // Whether the user pressed the window's "Cancelar" (or Esc); a run that can stop between its units asks it.
    std::function<bool()> cancelado;
};

// The window for a scope, closed however the scope ends. Moving it is cheap: the window is told only when the
// position has gone on by a hundredth of the maximum, and at the end.
class AndamentoTarefa {
public:
    AndamentoTarefa(const QString& texto, int maximo);
    ~AndamentoTarefa();
    AndamentoTarefa(const AndamentoTarefa&) = delete;
    AndamentoTarefa& operator=(const AndamentoTarefa&) = delete;
    void avancar(int posicao);
    // The position with a new text: told at once, whatever the position.
    void avancar(int posicao, const QString& texto);
    // The user asked the window to stop; a window that cannot be cancelled answers false.
    bool cancelado() const;

private:
    QString m_texto;
    int m_maximo = 0;
    int m_passo = 1;
    int m_mostrado = 0;
};

// The windows library's progress window.
void registrarJanelaAndamento(JanelaAndamento janela);
// Installs another one (tests); an empty one restores the registered window.
void definirJanelaAndamento(JanelaAndamento janela);

} // namespace pellurix
