#pragma once

#include <QString>

// Small routines about files of the system.
namespace pellurix {

// Size of the file in bytes; 0 when it cannot be opened for reading.
qint64 Tamanho_Arquivo(const QString& arquivo);
// The Windows system folder with a final backslash; empty on a system that has none.
QString Pasta_Sistema_Windows();
} // namespace pellurix
