#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The separate programs the main window starts ("Backup.exe", "AreaTransf.exe", the contingency
// manager, the calendar...). The program goes with its arguments as a list, never through a command
// line, and is not waited for. Tests install their own starter to see what was started.
namespace pellurix {

// Starts the program (a system path, mapped to this platform); false when it could not be started.
bool Executa_Programa(const QString& programa, const QStringList& argumentos = {});

// Installs another starter; an empty function restores the real one.
void definirExecutorProgramas(std::function<bool(const QString& programa, const QStringList& argumentos)> executor);

} // namespace pellurix
