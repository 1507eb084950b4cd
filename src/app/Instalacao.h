#pragma once

#include <QString>

namespace pellurix {

// Prepares a new installation folder on the first start: its folders, the demo database copied from
// the template, "ConfigIB.ini" pointing at it and "ConfigMySQL.Ini" with the installation's defaults.
// An existing installation (ConfigIB.ini present) is left as it is. Answers a text for the user, empty
// when nothing was done; raises Erro on failure.
QString Prepara_Instalacao(const QString& bancoModelo);

} // namespace pellurix
