#pragma once

#include <QString>

namespace pellurix {

// The value of the first member named `chave` of a JSON text, in the order the text is written, at any
// depth: strings decoded (commas kept), numbers and literals exactly as written (a long integer keeps every
// digit), objects and arrays as their text. "Tag não encontrada" when the text is not JSON or holds no such
// member (a key met only as a value is no member).
void Valor_Tag_JSON(const QString& json, const QString& chave, QString& valor);

} // namespace pellurix
