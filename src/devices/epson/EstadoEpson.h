#pragma once

#include <QString>

// The Epson printer's two state words (16 characters of "0"/"1" each, as EPSON_Obter_Estado_ImpressoraEX
// fills them) in words: the clauses of each set position, each ending with " - ". The driver and the
// technician's utility screen show them alike.
namespace pellurix::epson {

QString Descreve_Estado_Impressora(const QString& estado);
QString Descreve_Estado_Fiscal(const QString& estado);

} // namespace pellurix::epson
