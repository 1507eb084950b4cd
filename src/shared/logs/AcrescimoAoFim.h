#pragma once

#include <QByteArray>
#include <QString>

// Appending to the program's text logs. A save writes a line to its log at every step, and opening, sizing and
// closing the file for each line cost more system calls than the line itself: the file is kept open between lines.
namespace pellurix::logs {

enum class Acrescimo {
    Gravado,
    // The file could not be opened at that path (its folder missing, or no right there): nothing was written.
    SemArquivo,
    Falhou,
};

// Writes texto at the end of the file at the local path, made when missing (its folder is not); cabecalhoSeNovo
// goes first when the file is empty. A file kept open from an earlier line is written again only while the path
// still names that very file: one removed, replaced or moved meanwhile is opened afresh at the path, as a line
// written with its own open would find it. On failure erro says why.
Acrescimo acrescentarAoFim(
    const QString& local, const QByteArray& texto, const QByteArray& cabecalhoSeNovo, QString& erro);

} // namespace pellurix::logs
