#pragma once

#include <QString>
#include <vector>

// The file groups that the silent backup keeps beside the database copy: the fiscal XML files, the INI
// files and the certificates, copied in-process (never through a shell or a copy program).
namespace pellurix {

struct GrupoArquivos {
    const char* pastaOrigem; // under the program folder ("" for the folder itself)
    const char* mascara; // file-name mask, "*" and "?" without regard to case
    const char* pastaDestino; // under the destination, the source's sub-folders kept beneath it
    bool subpastas;
};
const std::vector<GrupoArquivos>& Grupos_Backup_Silencioso();

// Copies every group from the program folder to the destination, only files missing there or newer than
// the copy there, read-only and hidden ones too, keeping the modification time. Each copied file and
// each failure is appended to the log file; a failure does not stop the others. Answers the files copied.
int Copia_Grupos_Arquivos(const QString& pastaPrograma, const QString& destino, const QString& arquivoLog);

// The same on a worker thread, so the timer that started it never waits for it.
void Copia_Grupos_Arquivos_Em_Segundo_Plano(
    const QString& pastaPrograma, const QString& destino, const QString& arquivoLog);

} // namespace pellurix
