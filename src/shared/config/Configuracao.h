#pragma once

#include <QString>

// The per-branch configuration store: table CONFIG, one row per key (SECAO_CAMPO) and branch. Values
// are read afresh at every use, so a change saved on another workstation is seen at once; only a unit of
// work's Config_Fixada (ConfigFixada.h) keeps what it read, for that unit.
namespace pellurix {

struct TDescTransacao;

// Readers. The type "TXT" answers an empty text for a missing or empty value; any other type ("NUM")
// answers "0". A missing key is reported (plain dialog) except by the silent readers without the check
// flag. Before the logon (no branch) everything reads empty, silently.
QString Le_Config(const QString& tipo, const QString& chave);
QString Le_Config_Filial(const QString& tipo, const QString& chave, const QString& filial);
QString Le_Config_Silencioso(const QString& tipo, const QString& chave, bool verificar);
QString Le_Config_Filial_Silencioso(const QString& tipo, const QString& chave, const QString& filial, bool verificar);
QString Le_Config_Empresa(const QString& nome);

// Writers: each save is its own transaction. The flag "S" marks a line or column of a print layout
// (blanks removed, must be an integer: otherwise the box and an exception). True when saved.
bool ConfigGrava(const QString& sSecao_Campo, const QString& sConteudo, const QString& sConteudoLinhaCol);
bool ConfigGrava_Filial(
    const QString& sSecao_Campo, const QString& sConteudo, const QString& sConteudoLinhaCol, const QString& filial);
bool ConfigGrava_Tela(const QString& sSecao_Campo, const QString& sConteudo, const QString& sConteudoLinhaCol);

// Writes one key inside the caller's unit of work (several keys that belong together: all or none). Raises
// on failure; no message. Secrets go through ConfigGrava, which encrypts them.
void ConfigGrava_Na_Transacao(
    const QString& sSecao_Campo, const QString& sConteudo, const QString& filial, TDescTransacao& transacao);

bool Existe_Config_Filial();
// Whether the branch has a row of the key (any content, empty included).
bool Existe_Chave_Config(const QString& chave, const QString& filial);
bool Verifica_Config_Vazia();
QString Versao_Sistema_Config();
void Atualiza_Versao_Remota();

} // namespace pellurix
