#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Starts the separate programs the system calls (the backup tool, the contingency manager) without
// waiting for them. Tests install their own launcher to see what would be started.
namespace pellurix::plataforma {

// Starts the program with its parameters and a normal window, detached from this process. False, with
// the reason in `erro`, when it could not be started (missing file, not executable).
bool iniciarPrograma(const QString& programa, const QStringList& parametros, QString* erro = nullptr);

// Replaces the launcher (tests); nullptr restores the real one.
void definirLancador(
    std::function<bool(const QString& programa, const QStringList& parametros, QString* erro)> lancador);

} // namespace pellurix::plataforma
