#pragma once

#include "email/DocumentoEmail.h"

#include <QString>

// Writes the attachment of the document e-mail screen through the export that serves its kind: the
// order's or the service order's print form, the promissory notes, the booklet, or the report handed
// to the screen.
namespace pellurix {

struct RelatorioBandas;

// Writes the document as `destino` (the file of that name is removed first), in the format ("PDF",
// "RTF", "XLS", "JPG"). False, with no file left there, when nothing was written.
bool Gera_Arquivo_Anexo(
    const email::DocumentoEmail& d, const QString& formato, const RelatorioBandas* relatorio, const QString& destino);

} // namespace pellurix
