#pragma once

#include <QString>
#include <QStringList>

// Where the TEF files live and how long the waits take. The managers' folders and programs are settings
// of the operator's local INI (section Imp_Fiscal), defaulting to the networks' standard places; paths are
// the system's Windows paths, mapped by the platform before any file is touched.
namespace pellurix::tef {

// The three manager kinds: 0 TEF_DIAL, 1 TEF_DISC, 2 HiperTEF.
inline constexpr int QuantidadeGerenciadores = 3;

// "TEF_DIAL", "TEF_DISC", "HiperTEF".
QString nomeGerenciador(int tipo);
// The manager's folder, with a final separator: setting "TEF_Pasta_<name>", default "C:\<name>\".
QString pastaGerenciador(int tipo);
// The program started when the manager does not answer: setting "TEF_Programa_<name>" (the program
// followed by its arguments, separated by "|"), default "C:\<name>\<NAME>.EXE".
QStringList programaGerenciador(int tipo);
// "Tef_dial", "Tef_disc", "Hipertef".
QString tituloGerenciador(int tipo);

// The work folder (TEF_PastaTrabalho): setting "TEF_Pasta_Trabalho", default the program folder + "TEF\";
// created when missing.
QString TEF_PastaTrabalho();

// A numeric CONFIG key of the TEF; a missing key reads 0, silently.
int configNum(const QString& chave);

// Milliseconds of the local INI's key; `padrao` when missing or 0.
int intervaloMs(const QString& chave, int padrao);

// A path of the system's spelling, mapped for the file system.
QString local(const QString& caminho);
// The file of that name in the folder, whatever the case of its existing spelling.
QString arquivoNaPasta(const QString& pasta, const QString& nome);

} // namespace pellurix::tef
