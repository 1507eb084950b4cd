#pragma once

#include <QString>

namespace pellurix {

// The value of the first member named `chave` of a JSON text, as text: strings as they are (commas kept),
// numbers and literals as written, objects and arrays as compact JSON. "Tag não encontrada" when the text
// is not JSON or holds no such member (a key met only as a value is no member).
void Valor_Tag_JSON(const QString& json, const QString& chave, QString& valor);

} // namespace pellurix
