#pragma once

#include "shared/core/Sessao.h"

#include <QHash>
#include <QString>

namespace pellurix {

// What the interface remembers during a run. The core sets some of it (the wait task's state, a
// cancelled text dialog, the start-up's colours and images), so it lives beside the core's seams to the
// windows rather than in the windows.
struct EstadoInterface {
    // Button images: name ("Cad_Gravar") -> path of "Imagens\<name>.bmp".
    QHash<QString, QString> sImagensBotoes;
    // Background colours of forms and lists, as Windows colours 0x00BBGGRR (red F2, green F8, blue FF).
    quint32 iCorPadraoFormulario = 0x00FFF8F2;
    quint32 iCorPadraoListas = 0x00FFF8F2;
    // "S" when the workstation uses the visual skin.
    QString sUsaSkin;
    // Set by the client look-up while its search edit has the focus.
    bool bSuprimeEnterComoTab = false;
    // The mouse is over an interposer combo box (arrow keys then stay in it).
    bool bMouseSobreCombo = false;
    // The last text dialog was cancelled.
    bool bDialogoCancelado = false;
    // Keyboard and mouse input is blocked (Bloqueia_Teclado_e_Mouse) while the program talks to a device.
    bool bEntradaBloqueada = false;
    // Task of the closable wait window: 0 none, 1 running, 3 the user asked to end it.
    quint8 iStatusTarefa = 0;
};

inline EstadoInterface& estadoInterface()
{
    return estadoDaSessao<EstadoInterface>();
}

} // namespace pellurix
