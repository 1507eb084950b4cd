#pragma once

#include "platform/PortaSerial.h"

// The serial barcode reader of the workstation and the port routines it opens it with.
namespace pellurix {

// Opens port 1..8 ("COM" + number) for the barcode reader with the given line; a failure shows its error
// box ("ERRO ABERTURA PORTA SERIAL" or "ERRO INICIALIZAÇÃO PORTA SERIAL") and answers false.
bool Abre_Porta_Serial(int porta, int velocidade, plataforma::Paridade paridade, int bitsDados, int bitsParada);
// Closes the port of that number (1..8); nothing for other numbers.
void Fecha_Porta_Serial(int porta);
// The digits of what the scanner on that port sent (of the first 25 bytes, at most 13 digits, in their
// order); empty when the port is not open or nothing came.
QString Le_Porta_Serial(int porta);
// The open port of that number, to read from; null when it is not open.
plataforma::PortaSerial* Porta_Serial_Aberta(int porta);

// Opens the reader's port configured for this workstation ("COM1" to "COM8", terminal setting
// Imp_Fiscal-Porta_Leitor) at 9600 baud, 8 data bits, no parity, two stop bits, and remembers it. A name
// other than COM1..COM8 keeps the port remembered before (none at first), whose opening then fails with
// the error box. Nothing happens when no name is configured. True when the port is open.
bool Abre_Leitor_Serial();
// Closes the port Abre_Leitor_Serial remembered.
void Fecha_Leitor_Serial();
// The remembered port number (0 for none).
int Porta_Leitor_Serial();
// Closes the reader's port and forgets it, as at the start of a run.
void Esquece_Leitor_Serial();

} // namespace pellurix
