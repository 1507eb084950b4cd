#pragma once

#include <QString>
#include <functional>

// Opening a file the program wrote with the program the system associates with it.
namespace pellurix {

// Starts the system's opener with the file as its one argument (no shell); false when it could not start.
bool Abre_Arquivo_Sistema(const QString& arquivo);
// Tests install a recorder in place of the system's opener; an empty function restores it.
void definirAberturaArquivo(std::function<bool(const QString&)> abrir);

// After an export: "O arquivo:<name> foi salvo na pasta:<folder>. Deseja abrir o arquivo?" ("Exportar");
// on "Sim" the file is opened. True when it was opened.
bool Pergunta_Abrir_Arquivo(const QString& arquivo);

} // namespace pellurix
