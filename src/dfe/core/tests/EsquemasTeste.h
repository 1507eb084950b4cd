#pragma once

#include <QString>

// The official schemas of the tax authorities, read from the project's copy (schemas/nfe of the checkout the
// program was built in, or PELLURIX_ESQUEMAS, the folder holding PL_009_V4 and PL_010): the package series the
// system issues to and the later one with the tax reform.
namespace pellurix::dfe::teste {

// Empty when the folder is not found.
QString pastaEsquemas();
// The NFS-e providers' schemas beside them (schemas/nfse, holding "ISSNet/2.04"); empty when not found.
QString pastaEsquemasNFSe();
// Copies the NFS-e providers' schemas into an installation's schemas folder, in their "<provider>/<version>"
// folders, as a new installation gets them; false when a file could not be copied.
bool instalarEsquemasNFSe(const QString& pastaSchemasInstalacao);
// xmllint's verdict on the document against the schema (a path under the schemas folder, such as
// "PL_010/nfe_v4.00.xsd", or an absolute path): empty when valid, else its messages.
QString validarEsquema(const QString& xml, const QString& esquema);

} // namespace pellurix::dfe::teste
