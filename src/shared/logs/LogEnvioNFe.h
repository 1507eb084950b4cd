#pragma once

#include <QString>

// The NF-e send log: one file per send under "LogPellu\Envio_NFe\<day>\".
namespace pellurix {

// Creates the day folder and chooses the file name base + the first free letter + ".txt"; fills
// sPastaLogEnvioNFe (with a trailing backslash) and sNomeLogEnvioNFe.
bool Prepara_Arquivo_Log_Envio_NFe(const QString& base);

// Appends a line to the send log at the path ("linhaID " + identifier + text after a line of 124 "-",
// or a blank and the text). With an empty path a fresh log is prepared for the document being sent
// (_iChaveVenda_NFe, named by its order number). 1 when written, 0 when it could not be (reported on
// the error output).
int Grava_Log_Envio_NFe(const QString& caminho, const QString& identificador, const QString& texto);

} // namespace pellurix
