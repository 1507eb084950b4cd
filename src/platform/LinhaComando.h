#pragma once

#include <QString>
#include <QStringList>

// The program's command-line parameters ("QUOPRINT", "LINUX"...) and its own file, in one place so that
// a test can state what the program was started with.
namespace pellurix::plataforma {

// Parameters 1..n, without the program itself.
QStringList parametrosPrograma();
// Tests: replaces the parameters until limparParametrosPrograma.
void definirParametrosPrograma(const QStringList& parametros);
void limparParametrosPrograma();

// Full path of the running executable.
QString caminhoExecutavel();
// Tests: stands for the running executable's path; empty returns to the real one.
void definirCaminhoExecutavel(const QString& caminho);

} // namespace pellurix::plataforma
