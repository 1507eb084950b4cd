#pragma once

#include <QString>
#include <functional>
#include <optional>

// Barcodes (GTIN-8, 12, 13 and 14 with the GS1 check digit) and the system's own product codes: nine
// digits, ".", two check digits ("000000123.60"), from which the GTIN-13 of an own product is made.
namespace pellurix {

// GS1 check digit of a body of digits (weights 3, 1, 3 ... from the right); -1 when a character is no digit.
int digitoGS1(QStringView corpo);

// The body followed by its check digit; empty for an empty body or one with a non-digit.
QString Calcula_Digito_GTIN13(const QString& corpo);
// The check digit of a 12-digit body; "X" (after a plain notice for a wrong length) otherwise.
QString Retorna_DV_GTIN13(const QString& corpo);
bool GTIN13_Valido(const QString& codigo);
// Check digit of a body of any GTIN length (padded on the left to 13, or cut to its first 13).
QString Digito_GTIN(const QString& corpo);
// True for a GTIN-8/12/13/14 with its right check digit; otherwise the reason in `mensagem`.
bool Valida_GTIN(const QString& codigo, QString& mensagem, QString& digitoCalculado);

// Own product codes
QString Calcula_Digitos_Codigo(const QString& noveDigitos);
QString Gera_Codigo_ComDigito(qint64 numero);
bool Codigo_ComDigito_Valido(const QString& codigo);
// Country prefix + company prefix + characters 5 to 9 of the code, when that makes 12 characters.
QString Monta_Base_GTIN13(const QString& codigo);

// The barcode entry dialog of the product registry, shown modally: the typed code, or nothing when
// cancelled. The program installs the real dialog at start-up; tests install a scripted one.
using DialogoCodigoBarras = std::function<std::optional<QString>()>;
void definirDialogoCodigoBarras(DialogoCodigoBarras dialogo);
// The code typed into the barcode entry dialog; empty when it was cancelled (or no dialog is installed).
QString Solicita_Codigo_Barras();

} // namespace pellurix
