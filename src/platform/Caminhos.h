#pragma once

#include <QString>
#include <functional>

// The system names its files the Windows way ("C:\Pellu_ConfigLocal\x.ini", "LogPellu\Scripts\...").
// Every such path goes through caminhoLocal before it touches the file system.
namespace pellurix::plataforma {

// "C:\Pasta\x.ini"  -> <raiz>/C/Pasta/x.ini  (raiz: PELLURIX_RAIZ_WINDOWS, else <instalação>/Windows)
// "Matriz\x.ini"    -> <instalação>/Matriz/x.ini
// "/abs/LogPellu\x" -> /abs/LogPellu/x
// Each level that already exists is matched without regard to case, so two spellings of one folder in
// the system's texts reach the same folder on a case-sensitive file system. New levels keep their spelling.
// On Windows, without a root set by definirRaizWindows or the environment, drive paths stay as they are.
QString caminhoLocal(const QString& caminho);

// The path as a message shows it to the user: the file it names (as caminhoLocal maps it), written with the separators
// of the user's system, never half one way and half the other.
QString caminhoExibido(const QString& caminho);

void definirRaizWindows(const QString& raiz);
// The folder that stands for the machine's drives ("C:\" is <raiz>/C); empty on Windows without a root.
QString raizWindows();

// The first of nome(1), nome(2), ... that names no entry of the folder (mapped by caminhoLocal) in any spelling,
// as testing each through caminhoLocal would, from one listing of the folder: a folder that keeps every exchange
// grows without bound, and a test per name grew with it.
QString primeiroNomeLivre(const QString& pasta, const std::function<QString(int)>& nome);

// As primeiroNomeLivre, and the name is taken at once by creating the file (empty) only if nobody has: several
// workstations keep their exchanges in one folder, and two that found the same free name wrote into one file. A
// name another took in between is passed over. When the file cannot be created for another reason the name is
// returned unclaimed, and writing it reports why.
QString reservarNomeLivre(const QString& pasta, const std::function<QString(int)>& nome);

// Creates every missing level of the folder (mapped by caminhoLocal); true when it exists afterwards.
bool criarPastas(const QString& pasta);

// Creates only the last level of the folder, as the system's one-level creations do; true when it exists
// afterwards. A drive ("C:\") always exists on a workstation, so its mapped folder is made when missing.
bool criarPasta(const QString& pasta);

} // namespace pellurix::plataforma
