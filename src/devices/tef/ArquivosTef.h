#pragma once

#include <QString>
#include <QStringList>

// The small file steps of the TEF exchange, on mapped paths. Texts are Windows-1252, lines end in CR LF.
namespace pellurix::tef {

bool existe(const QString& caminho);
// The file's lines without their line ends; empty when it cannot be read.
QStringList lerLinhas(const QString& caminho);
// Writes (or appends) the lines, each followed by CR LF; the reason in `erro` on failure.
bool gravarLinhas(const QString& caminho, const QStringList& linhas, bool acrescentar, QString* erro = nullptr);
// Replaces the file whole: written under a temporary name in the same folder and renamed, so a reader never
// sees it half written.
bool gravarInteiro(const QString& caminho, const QByteArray& conteudo, QString* erro = nullptr);
// Copies over an existing target.
bool copiar(const QString& origem, const QString& destino, QString* erro = nullptr);
// Removes the file when present; false only when it was there and stayed.
bool apagar(const QString& caminho);
qint64 tamanho(const QString& caminho);

} // namespace pellurix::tef
