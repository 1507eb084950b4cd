#pragma once

#include <QString>
#include <optional>

// String values of the machine's registry under HKEY_LOCAL_MACHINE ("\Software\Pellurix", value
// "DEBUGAR_PELLURIX"). On Windows the real registry; elsewhere an INI file of our own under the
// folder that stands for the machine's drives (<raiz Windows>/Registro/HKEY_LOCAL_MACHINE.ini).
namespace pellurix::plataforma {

// The value; nothing when the key or the value does not exist or cannot be read.
std::optional<QString> lerRegistroMaquina(const QString& chave, const QString& nome);

// Creates the key when missing and writes the value. False with the reason when it cannot be stored.
bool gravarRegistroMaquina(const QString& chave, const QString& nome, const QString& valor, QString* erro = nullptr);

} // namespace pellurix::plataforma
