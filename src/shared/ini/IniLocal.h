#pragma once

#include <QString>
#include <memory>

// The per-user local INI ("Matriz\Local_User_<nnnn>.ini" beside the program) and the terminal settings
// loaded from it, the shared "Matriz" folder and the branch-posting guard.
namespace pellurix {

class ArquivoIni;

// Logon step: names the user's local INI (sNomeArquivoIniLocal, sCaminhoIniLocal) for the user code.
void Define_Ini_Local(int codigoUsuario);

// Path of the user's local INI, as set at logon (built from iCodigoUsuario when not yet set).
QString Caminho_Ini_Local();

// Opens the user's local INI. Waits up to five pauses for its folder (a network share that comes late);
// when it never appears, creates it with "FilialEcf"/"Filial" = "1", tells the user ("DIRETÓRIO LOCAL")
// and answers false. A file that cannot be read is told too ("CONFIGURAÇAO DO TERMINAL").
bool Abre_Ini_Local(std::unique_ptr<ArquivoIni>& ini);

// Loads the user's local INI into the terminal settings (sessao().ConfigLocalMaq), writing its defaults
// first when the file does not exist. False, with the fallback settings, when it cannot be opened.
bool Carrega_Config_Local();

// Stores the branch just logged on in the user's local INI and in the terminal settings. False when the
// INI could not be opened or written.
bool Grava_Ultima_Filial_Logada(int filial);

// Creates the program folder's "Matriz" when missing.
bool Cria_Pasta_Matriz();

// True when "Config_bk.ini" says the branches share the product register.
bool Filiais_Compartilhadas();

// Posting into a branch other than the logged one is allowed: the guard stands with its switch open.
bool Permite_Lancamento_MultiFilial();
bool Valida_Filial_Lancamento(int filial);

} // namespace pellurix
