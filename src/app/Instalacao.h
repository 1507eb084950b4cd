#pragma once

#include <QString>

namespace pellurix {

// Prepares a new installation folder on the first start: its folders, the demo database copied from
// the template, the official NF-e schemas copied from `pastaEsquemas` into "Schemas" (the NF-e settings'
// schemas folder, so documents are validated before they are sent) and the NFS-e provider's schemas from
// `pastaEsquemasNFSe` beside them, in their "<provider>/<version>" folders, "ConfigIB.ini" pointing at the database
// and "ConfigMySQL.Ini" with the installation's defaults. An existing installation (ConfigIB.ini present) is
// left as it is. Answers a text for the user, empty when nothing was done; raises Erro on failure.
QString Prepara_Instalacao(
    const QString& bancoModelo, const QString& pastaEsquemas = {}, const QString& pastaEsquemasNFSe = {});

} // namespace pellurix
