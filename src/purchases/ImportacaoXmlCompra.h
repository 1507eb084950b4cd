#pragma once

#include <QString>

// The NF-e access key of a supplier's XML file handed to a new purchase, and the refusal when that key was
// already brought into the stock.
namespace pellurix::compras {

// The text the key takes when nothing gives one: the import screen shows it for the user to type.
inline const QString kChaveNaoDetectada = QStringLiteral("Chave não detectada. Insira manualmente.");

// True, after telling the user which purchase holds it, when a purchase (not a purchase order) already posted the
// NF-e of the key (the signed infNFe/@Id of the file): the same invoice enters the stock once, and the new document
// is abandoned. False when the key is free.
bool Recusa_Se_Ja_Importada(const QString& chave);

} // namespace pellurix::compras
