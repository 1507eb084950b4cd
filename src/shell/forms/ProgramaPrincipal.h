#pragma once

#include "shared/backup/Backups.h"

#include <QString>
#include <QStringList>
#include <functional>

// The start of the program, step by step: each step is a routine of its own so that the order lives in
// main() and each step can be tried alone.
namespace pellurix {

namespace plataforma {
class InstanciaUnica;
}
class TF_Recon;

// The version text of the running program: the first two parts of the file version joined, then the
// third and the fourth, each filled with zeros to three digits and cut to three ("20.24.1.5" ->
// "2024.001.005", "5.0.10.1234" -> "50.010.123").
QString Texto_Versao(const QString& versaoArquivo);
// Fills sVersaoSistema, sRegistroVersao and sTituloVersao from the program's file version.
void Define_Versao_Sistema(const QString& versaoArquivo);

// Accepted Firebird versions: the server reports exactly "2.1.7" or a 3.x; the client library's file
// version begins with "2.1.7" or "3".
bool Versao_Servidor_Firebird_Aceita(const QString& versao);
bool Versao_Cliente_Firebird_Aceita(const QString& versao);

// The files the start removes or copies beside the program: "Sped\Erro_pellu.txt" of the installation goes; the
// running executable (`executavel`) is kept once per version as "Quorvane_OLD_Lib_<version>.OLD" in its own folder,
// never in the installation's (a new installation carries no copy of the program).
void Limpa_Arquivos_Inicio();
void Copia_Executavel_Versao();
void Copia_Executavel_Versao(const QString& executavel);

// Connection (silent, Database else Database1; the reconnection window when it fails), the version
// checks (a wrong server or client library ends the program after its box) and the reconnection
// switches. False when the program must not go on. A database file the embedded engine cannot open
// because the running copy holds it is the second start of the program, not a lost connection:
// `outraCopia` (true when another copy runs, which is then asked to come forward) tells it apart, and
// this copy ends after the single-instance box.
bool Inicia_Conexao_Sistema(TF_Recon& recon, const std::function<bool()>& outraCopia = {});

// One running copy per workstation unless GERAL-PERMITE_MULTIPLO_SISTEMAS (branch 1) is "S". A second
// copy says so, asks the first to come forward and answers false (the caller ends). Without the lock
// the copy goes on.
bool Verifica_Instancia_Unica(plataforma::InstanciaUnica& instancia);

// When the backup is due the user either gives the technician password (the demand returns tomorrow)
// or the backup tool starts and the program ends. True when the start goes on.
bool Backup_Obrigatorio();

// The configuration of the system exists (else the box, false) and the structure check, when one is
// installed, has run and let the start go on (it answers false for a database the program must not use).
bool Verifica_Configuracao_Estrutura();
void definirVerificacaoEstrutura(std::function<bool()> verificacao);

// After the logon: the remote mode (the branch's passport matches the installation's code), the new
// day, the path globals of the branch and the transaction-log switch. False when the program must end.
bool Prepara_Sessao_Logada();

// The NFC-e contingency manager of this workstation, when it is the one configured for the branch.
void Inicia_Gerenciador_Contingencia();

// Separate programs the system starts ("Backup.exe", "GerenciadorContingencia.exe"): the path given in
// ConfigIB.ini, section PROGRAMAS_EXTERNOS, under the program's file name, else the file in the program
// folder.
QString Programa_Externo(const QString& nomeArquivo);
// Starts it without waiting; a program that cannot be started is told ("PROGRAMA EXTERNO"). True when
// it started.
bool Executa_Programa_Externo(const QString& nomeArquivo, const QStringList& parametros = {});

// Routes the shared logon (Efetuar_Logon) to the shell's window and gives the shared authorisation
// dialog the catalogue of rights it quotes.
void Instala_Janelas_Acesso();

} // namespace pellurix
