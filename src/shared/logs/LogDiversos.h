#pragma once

#include <QDate>
#include <QString>

namespace pellurix {

// "Ano2024_Mes03_Dia07": the day folder of every dated log.
QString Pasta_Dia(const QDate& dia);

// Appends one line to the current operation log (sArquivoLogAtual): the user's miscellaneous log of the
// day under "LogPellu\Diversos\", until an order save opens its own log. An empty identifier writes the
// text alone; "|ID_ZIDODAD1|" is removed from the identifier. 1 when written; 0 when the line was dropped
// (an open order-save log with PEDIDO-SALVAR_LOG_GRAVACAO_PED_ORC not "S") or could not be written. A
// failed write is reported on the program's error output and never reaches the caller.
int Grava_Log_Diversos(const QString& identificador, const QString& texto);

// Creates or extends the file with the header of a new miscellaneous log (21 lines).
bool Grava_Cabecalho_Log(const QString& caminho);

// True when the file name of the path (after the last "\") begins "PED_" or "ORC_": an order-save log.
bool Log_Pedido_Aberto(const QString& caminho);

// Appends text to a file (mapped through the platform's paths), creating its folders. False on failure,
// which is reported on the program's error output.
bool Acrescenta_Texto_Arquivo(const QString& caminho, const QString& texto);

} // namespace pellurix
