#pragma once

#include <QByteArray>
#include <QString>

// The cash drawer of the order screen, driven through the receipt printer it hangs on: the workstation's
// INI (section GERAL) names the printer's port (PORTA_GAVETA: "COM2", or "RAW:" and an installed printer)
// and its model (MODELO_GAVETA).
namespace pellurix {

// The model number of the receipt-printer driver for the INI's model name: 0 plain text (also for any
// name not in the list), 1 ESC/POS Epson, 2 Bematech, 3 Daruma, 4 Vox, 5 Diebold, 6 Epson P2, 7 custom
// ESC/POS, 8 Star, 9 Zjiang.
int Modelo_Gaveta(const QString& nome);

// The bytes that open drawer 1 on a printer of that model: the ESC/POS pulse on pin 2 for the ESC/POS
// families, "ESC v" for Bematech; nothing for plain text, which has no drawer command.
QByteArray Comando_Abre_Gaveta(int modelo);

struct ResultadoGaveta {
    bool enviado = false;
    QString erro; // why the printer did not take the command (empty when no port is configured)
};

// btnAbrirGavetaClick: no port configured does nothing; otherwise the command goes to the port.
ResultadoGaveta Abre_Gaveta_Pedido();

} // namespace pellurix
