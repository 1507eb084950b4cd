#pragma once

#include "shared/core/Decimal.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <functional>

// What the TEF routines show while they work. The windows library installs the real windows at start
// (the shared wait window, the closable wait window, the TEF message window, the cancellation dialog,
// the input block); without it the routines run headless: nothing is shown, the closable wait follows
// the interface's task state, and a cancellation is confirmed as the dialog's F12 would.
namespace pellurix::tef {

// What the cancellation dialog shows when it opens, pre-filled by the recovery.
struct DadosCancelamentoTef {
    QString transacao; // the CV, at most 12
    int tipoGerenciador = 0; // the dialog's network item: 0, 1 or 2 taken as a manager kind
    QDate data;
    QTime hora;
    Decimal valor;
};

struct TelasTef {
    std::function<void(const QString&)> mostrarAguarde;
    std::function<void()> fecharAguarde;
    // The wait with a stop button; `parado` answers whether the operator stopped it (it also lets the
    // window process its input).
    std::function<void(const QString&)> mostrarAguardeEncer;
    std::function<bool()> parado;
    std::function<void()> fecharAguardeEncer;
    // The TEF message window: four lines, shown for the time given and closed.
    std::function<void(const QStringList&, int)> exibirMensagem;
    std::function<void(bool)> bloquearEntrada;
    std::function<void(const QString&)> ativarJanela;
    // The cancellation dialog, modal; true when it closed with OK (the transaction was cancelled).
    std::function<bool(const DadosCancelamentoTef&)> cancelar;
};

// Installs the windows; a member left empty keeps the headless behaviour.
void definirTelasTef(TelasTef telas);
const TelasTef& telasTef();

void mostrarAguardeTef(const QString& texto);
void fecharAguardeTef();
void bloquearEntradaTef(bool bloquear);
void ativarJanelaTef(const QString& titulo);

// Keeps keyboard and mouse blocked for a scope: released on every way out.
class EntradaBloqueadaTef {
public:
    EntradaBloqueadaTef() { bloquearEntradaTef(true); }
    ~EntradaBloqueadaTef() { bloquearEntradaTef(false); }
    EntradaBloqueadaTef(const EntradaBloqueadaTef&) = delete;
    EntradaBloqueadaTef& operator=(const EntradaBloqueadaTef&) = delete;
};

} // namespace pellurix::tef
