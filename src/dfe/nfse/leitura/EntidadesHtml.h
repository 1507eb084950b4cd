#pragma once

#include <QString>

// The character references of HTML in a text (named ones of Latin-1 and the XML five, decimal and
// hexadecimal ones) replaced by their characters, once: a reference the decoding produces stays text.
namespace pellurix::dfe::nfse {

QString DecodificarEntidadesHtml(const QString& texto);

} // namespace pellurix::dfe::nfse
