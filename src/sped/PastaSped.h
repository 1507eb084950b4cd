#pragma once

#include <QString>
#include <QStringList>

// The program's SPED folder and its own list of problems found while gathering the period ("Erro_pellu.txt"),
// which the user reads before sending the file. Each generation starts it anew, and the start-up removes it
// ("Sped\Erro_pellu.txt": the same folder, matched without regard to case).
namespace pellurix::sped {

// <program folder>\SPED, in the system's form.
QString pastaSped();
// The list's file in it.
QString Arquivo_Erros_Pellu();

// Appends the lines (Windows-1252, CRLF); the folder is created when missing.
void Anota_Erro_Pellu(const QStringList& linhas);
// Each generation starts its list anew: the user reads this run's problems only.
void Inicia_Erros_Pellu();

} // namespace pellurix::sped
