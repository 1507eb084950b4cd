#pragma once

#include "shared/core/Decimal.h"

#include <QString>
#include <QStringList>

// The workstation's identity, its internet state, processes and command line, and a few small value
// routines the start-up and the screens share.
namespace pellurix {

QString Nome_Computador();
QString Usuario_Windows();
// IPv4 address of this computer.
QString Retorna_IP_Local();

// 0 modem, 1 local network, 2 proxy, 3 modem busy, 4 offline: the first state the machine reports, in
// that order; 4 also when it reports no connection. Only local settings are looked at.
int Estado_Conexao_Internet();
// True unless offline; offline with the flag set tells the user first ("CONEXAO COM A INTERNET").
bool Internet_Conectada(bool mostrarMensagem);

// True when some running process has that executable file name (any folder, any letter case).
bool Processo_Em_Execucao(const QString& nomeArquivo);
// True when one of the command-line parameters 1 to 4 is "LINUX" in any letter case.
bool Parametro_Linux();
// True when this copy is the NFC-e contingency manager (its path holds "GERENCIADORCONTINGENCIA").
bool E_Gerenciador_Contingencia();

// The value beside the first name equal to the name given (compared in upper case); empty when none.
QString Valor_Por_Nome(const QStringList& nomes, const QStringList& valores, const QString& nome);
// Rounds to 10^digitos (digitos <= 0: that many decimal places) by the first dropped digit: 5 or above
// rounds away from zero (2.345 -> 2.35, -2.345 -> -2.35).
Decimal Arredonda_Metade_Acima(int digitos, const Decimal& valor);
// The digits "0".."9" of the text, in order.
QString Apenas_Digitos(const QString& texto);
// A telephone number by its count of digits: "9999-9999", "(99) 9 9999-9999", "99(99)9999-9999"...;
// a leading 0 is kept in front of the masked number; other counts come back as typed.
QString Formata_Telefone(const QString& texto);

} // namespace pellurix
