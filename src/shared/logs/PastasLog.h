#pragma once

#include <QString>

// Folder steps shared by the dated logs under "LogPellu\".
namespace pellurix::logs {

// Creates, each only when missing, "LogPellu\", the category folder and today's day folder under the
// program folder; answers the day folder with a trailing backslash. A folder that cannot be made is
// not reported here: the write that follows fails and reports it.
QString prepararPastaDoDia(const QString& categoria);

// The local path of a log file, as plataforma::caminhoLocal finds it, with its folder's resolution kept
// between the lines of a log.
QString caminhoLocalDoLog(const QString& caminho);

// Appends a line to the log file at caminho (a path of the system's): acrescentarAoArquivoLocal at the file's
// local path, which is kept from one line to the next while the file can be opened there.
bool acrescentarAoLog(const QString& caminho, const QString& texto, const QString& cabecalhoSeNovo = {});

// Appends texto in Windows-1252 to the file at a local path, making its folder when missing; a file that was not
// there (or was empty) starts with cabecalhoSeNovo. A failure is reported.
bool acrescentarAoArquivoLocal(const QString& local, const QString& texto, const QString& cabecalhoSeNovo = {});

// The first name antes + letter + depois (letters A to Z) with no file in the folder; "Z" when all exist.
QString primeiroNomeLivre(const QString& pasta, const QString& antes, const QString& depois);

// The line of a miscellaneous or order-save log: with an identifier, a line of 124 "-" then date, time
// to the millisecond, "linhaID ", identifier and text; without, a blank and the text. Ends in CR LF.
QString linhaComHora(const QString& identificador, const QString& texto);

// Reports a log that could not be written, without stopping the caller.
void relatarFalhaLog(const QString& caminho, const QString& motivo);

} // namespace pellurix::logs
