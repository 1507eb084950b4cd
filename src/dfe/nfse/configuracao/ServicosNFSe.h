#pragma once

#include "dfe/core/componente/IniMemoria.h"

#include <QString>

// The services parameters INI and the service table: shipped inside the program, replaced by a file.
namespace pellurix::dfe::nfse {

inline const QString kArquivoServicosNFSe = QStringLiteral("DfxNFSeXServicos.ini");

// The whole text of the file (UTF-8, or Windows-1252 as the system's own files are); empty when it
// cannot be read.
QString LerTextoArquivoNFSe(const QString& arquivo);
// The services INI: the file when it exists and is not empty (by default the one beside the program),
// else the one the program carries.
QString TextoServicosNFSe();
QString TextoServicosNFSe(const QString& arquivo);

// The name and the state of the municipality from its section of the services INI; both empty
// without the INI or the section.
QString NomeMunicipioNFSe(const TIniMemoria* ini, int codigoIBGE, QString& uf);

} // namespace pellurix::dfe::nfse
