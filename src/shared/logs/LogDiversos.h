#pragma once

#include <QDate>
#include <QString>

namespace pellurix {

// "Ano2024_Mes03_Dia07": the day folder of every dated log.
QString Pasta_Dia(const QDate& dia);

// Appends one line to the current operation log (the user's miscellaneous log of the day until an
// order save opens its own log). 1 when written, 0 when the line was dropped; a failed write is
// reported on stderr and never aborts the caller.
int Grava_Log_Diversos(const QString& identificador, const QString& texto);

// Appends text to a file (mapped through the platform's paths), creating its folders; false on failure.
bool Acrescenta_Texto_Arquivo(const QString& caminho, const QString& texto);

} // namespace pellurix
