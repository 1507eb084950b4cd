#pragma once

#include <QByteArray>
#include <QString>

// The system's files (INI files, logs, text reports) are Windows-1252 texts.
namespace pellurix {

QString deWin1252(const QByteArray& bytes);
QString deWin1252(const char* bytes, qsizetype tamanho);
// Characters outside the code page become '?'. One byte per UTF-16 unit: the bytes are as many as texto.size().
QByteArray paraWin1252(const QString& texto);
// The same bytes written at destino, which holds texto.size() bytes.
void paraWin1252(QStringView texto, char* destino);
// The same conversion appended to bytes, for texts written piece by piece.
void acrescentarWin1252(QByteArray& bytes, QStringView texto);

} // namespace pellurix
