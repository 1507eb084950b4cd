#pragma once

#include <QString>

// Accent tables and the cleaning of fields before they enter bank files, e-mail and fiscal XML. The
// tables work on characters (QString), so a text read from the database, a Windows-1252 file or a form
// is treated alike.
namespace pellurix {

// Values the main form puts into validacaoCampos().sCaracteresPermitidos / sCaracteresIndesejaveis when shown.
QString caracteresPermitidosPadrao();
QString caracteresIndesejaveisPadrao();

// Plain vowels and c for the accented ones; quotes, the grave accent and the apostrophe become blanks;
// ñ, ý and the like pass unchanged.
QString Retira_Acentos(const QString& texto);
// "àâêôûãõáéíóúçüñýÀÂÊÔÛÃÕÁÉÍÓÚÇÜÑÝ" -> "aaeouaoaeioucunyAAEOUAOAEIOUCUNY".
QString Substitui_Acentos(const QString& texto);
// Upper-case plain letters; quotes, blank, grave and acute accents and the apostrophe become blanks.
QString Remove_Acentos_Maiusculas(const QString& texto);

// Accents removed, then only the permitted characters (validacaoCampos().sCaracteresPermitidos) and blanks kept,
// trimmed. When that changed the text, an information box tells what was removed from the field.
QString Remove_Caracteres_Indesejaveis(const QString& nomeCampo, const QString& texto);

// Check of a product code before a product is saved: codes already stored pass; a character outside
// the permitted set is refused with an error box; one outside the suggested set asks the user.
bool Valida_Caracteres_Codigo_Produto(const QString& codigo);

} // namespace pellurix
