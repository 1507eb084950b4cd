#pragma once

#include <QString>

// Small routines about files of the system.
namespace pellurix {

// Size of the file in bytes; 0 when it cannot be opened for reading.
qint64 Tamanho_Arquivo(const QString& arquivo);
// The Windows system folder with a final backslash; empty on a system that has none.
QString Pasta_Sistema_Windows();

// Deletes the files lying directly in the folder whose names match the mask ("Backup_*", "*.*"; "*" and
// "?" as on Windows, without regard to case). Sub-folders and links are left alone. Nothing happens for
// an empty folder name, a folder name with "..", a folder that is itself a link, or a mask naming a path.
void Apaga_Arquivos_Pasta(const QString& pasta, const QString& mascara);
} // namespace pellurix
