#pragma once

#include <QString>

// The system names its files the Windows way ("C:\Pellu_ConfigLocal\x.ini", "LogPellu\Scripts\...").
// Every such path goes through caminhoLocal before it touches the file system.
namespace pellurix::plataforma {

// "C:\Pasta\x.ini"  -> <raiz>/C/Pasta/x.ini  (raiz: PELLURIX_RAIZ_WINDOWS, else <instalação>/Windows)
// "Matriz\x.ini"    -> <instalação>/Matriz/x.ini
// "/abs/LogPellu\x" -> /abs/LogPellu/x
// Each level that already exists is matched without regard to case, so two spellings of one folder in
// the system's texts reach the same folder on a case-sensitive file system. New levels keep their spelling.
QString caminhoLocal(const QString& caminho);

void definirRaizWindows(const QString& raiz);

// Creates every missing level of the folder (mapped by caminhoLocal); true when it exists afterwards.
bool criarPastas(const QString& pasta);

} // namespace pellurix::plataforma
