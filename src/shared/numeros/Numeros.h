#pragma once

#include "shared/core/Decimal.h"

#include <QString>
#include <optional>

// Numbers of the system: the Brazilian decimal text ("1.234,56": comma for decimals, point for
// thousands) and the SQL text (point for decimals), truncation, rounding and proportions. Every amount is
// a Decimal: truncating 1.15 to two places gives 1.15, not the 1.14 of binary floating point.
namespace pellurix {

// The number written in a text the way the program reads typed numbers: optional blanks, a sign, digits
// with at most one decimal comma, an optional exponent ("1,5", "-3", ",5", "2E3"). No thousands points.
std::optional<Decimal> lerNumero(QStringView texto);
// As lerNumero, but a text that is no number raises Erro ("'abc' não é um número válido").
Decimal exigirNumero(const QString& texto);
// The shortest text of a number: up to 15 significant digits, no trailing zeros, decimal comma
// (1.5 -> "1,5", 2 -> "2", -0.25 -> "-0,25").
QString textoCurto(const Decimal& valor);

// Typed amount -> SQL number text. "1.234,56" -> "1234.56"; two commas -> error box and "X"; points
// only ("1.234.567", thousands without decimals) -> the points dropped.
QString TrocaVirgulaPorPonto(const QString& valor);
// Number text -> typed form. "12.5" -> "12,5"; two points, or a comma with a point -> error box and "X".
QString TrocaPontoPorVirgula(const QString& valor);
// "R$ 1.234,56" -> "1234,56": points, the first "R", the first "$" and the blanks removed; "0" when empty.
QString Limpa_Valor_Monetario(const QString& valor);
Decimal Valor_Texto_Para_Float(const QString& valor);
Decimal Converte_Texto_Float(const QString& texto);
qint64 Converte_Texto_Inteiro(const QString& texto);
// Digits with n implied decimals (bank and card files): "0000012345", 2 -> 123.45.
Decimal Converte_Valor_Implicito(const QString& digitos, int casas);
// True when the text reads as a number (lerNumero): what the cash withdrawal hands to the printer.
bool E_Numero_Real(const QString& texto);

// Truncation, rounding and arithmetic
// Cut toward zero to n places (0..6; another n brings the plain notice and 6 are used).
Decimal TruncaDecimais(const Decimal& valor, int casas);
// Half to even at n places.
Decimal Arredonda_Casas(int casas, const Decimal& valor);
// Half away from zero at two places.
Decimal Arredonda_Duas_Casas(const Decimal& valor);
// Rounded to one place first, then to a whole number, halves away from zero (2.44 -> 2, 2.46 -> 3).
qint64 Arredonda_Inteiro(const Decimal& valor);
Decimal Calcula_Percentual(const Decimal& base, const Decimal& percentual);
Decimal Calcula_Percentual_Texto(const QString& valor, const QString& percentual);
// Quotients keep ten places (half away from zero) with needless zeros dropped.
Decimal Percentual(const Decimal& total, const Decimal& parte);
Decimal Regra_De_Tres(const Decimal& base, const Decimal& valor, const Decimal& fator);
bool Valor_Sem_Decimais(const Decimal& valor);
Decimal Valor_Absoluto(const Decimal& valor);

template <typename T> T IIf(bool condicao, const T& seVerdadeiro, const T& seFalso)
{
    return condicao ? seVerdadeiro : seFalso;
}

// True for 0 or more; otherwise an error box that names the field ("Quantidade nao pode ser negativa").
bool Valida_Valor_Nao_Negativo(const QString& nomeCampo, const Decimal& valor);

// Reads a whole number as the system's integer conversion does (decimal, "$" or "0x" hexadecimal, blanks
// around allowed). Throws Erro with "'<texto>' não é um valor inteiro válido" otherwise.
qint64 Texto_Para_Inteiro(const QString& texto);

} // namespace pellurix
