#pragma once

#include <QString>

// The NF-e access key of a supplier's XML file handed to a new purchase, and the question when that key was
// already brought into the system.
namespace pellurix::compras {

// The text the key takes when nothing in the file gives one: the import screen shows it for the user to type.
inline const QString kChaveNaoDetectada = QStringLiteral("Chave não detectada. Insira manualmente.");

// The first of these that gives 44 digits: the key typed on the download screen; the file name without its
// folder and "-nfe.xml"; the protocol's chNFE (either spelling) inside infProt; the 44 characters after
// Id="NFe. Otherwise kChaveNaoDetectada.
QString Chave_Acesso_Do_XML(const QString& chaveDigitada, const QString& arquivo, const QString& textoXml);

// False when a purchase already holds the key and the user answers "Não" to going on (the new document is
// then abandoned); true otherwise.
bool Continua_Se_Ja_Importada(const QString& chave);

} // namespace pellurix::compras
