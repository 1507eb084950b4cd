#pragma once

#include <QString>

// Operations reserved to the support technician (user 1) or the reseller (user -2), and the secrets of
// the installation that are only compared: their hashes live in the configuration of branch 1, written
// by the installation, never in the program.
namespace pellurix {

// Keys of branch 1 holding the hashes ("PBKDF2-SHA256$...").
inline constexpr const char* kChaveSenhaMestreSuporte = "GERAL-HASH_SENHA_MESTRE_SUPORTE";
inline constexpr const char* kChaveCodigoInstalacaoRemota = "GERAL-HASH_CODIGO_INSTALACAO_REMOTA";

// True when the text matches the hash stored under the key (branch 1). False when the key holds none.
bool Confere_Segredo_Instalacao(const QString& chave, const QString& texto);

// Asks whether the user is a support technician and then his password: true for the password of user 1
// or -2 while he is not disabled and his password is his own (not the one the installation gave); an operation
// tagged "#USER_QUORVANE#" accepts only the master password of support. A refusal is told ("ERRO! NA AUTORIZAÇAO
// PARA : ...", or why the technician's password opens nothing); answering "Não" to the question is not.
bool Autoriza_Acesso_Tecnico(const QString& operacao);

} // namespace pellurix
