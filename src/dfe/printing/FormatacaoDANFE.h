#pragma once

#include "shared/core/Decimal.h"

#include <QDateTime>
#include <QString>

// How the printed fiscal documents write numbers, documents and dates: decimal comma and thousands point
// whatever the machine's settings.
namespace pellurix::dfe::printing {

// Picture mask as ",0.00", ",0.000", "0" (see formatarComMascara); default money.
QString FormatarValor(const Decimal& valor, const QString& mascara = QStringLiteral(",0.00"));
// "99.999.999/9999-99" for 14 digits, "999.999.999-99" for 11, otherwise the text as it is.
QString FormatarCNPJouCPF(const QString& documento);
// Eight digits, leading zeros kept: "01001-000"; empty for 0.
QString FormatarCEP(int cep);
// "(11) 3333-4444", "(11) 98888-7777", "3333-4444"; other lengths as given.
QString FormatarFone(const QString& fone);
QString FormatarDataHora(const QDateTime& dataHora); // "DD/MM/YYYY hh:nn:ss"; empty when not valid
// The moment of printing as the clocks of the document's state (IBGE code) show it, whatever the workstation's
// zone: the times the document itself carries are that state's.
QString FormatarHoraImpressao(int codigoUF);
QString FormatarData(const QDate& data); // "DD/MM/YYYY"; empty when not valid
// A whole number zero-padded to the width.
QString ZerosEsquerda(qint64 numero, int largura);
// A whole number with thousands points: 1234 -> "1.234".
QString FormatarMilhares(qint64 numero);
QString SomenteDigitos(const QString& texto);

// The telephone as the DANFE prints it, by its digit count after one leading zero is dropped: 9
// "99999-9999", 10 "(99)9999-9999" ("9999-999-9999" for a 0800-like number), 11 "(99)99999-9999", 12
// "+99(99)9999-9999", 13 or more "+99(99)99999-9999", 8 or fewer "9999-9999"; empty for "" and "0".
QString FormatarTelefoneDANFE(const QString& fone);
// The CEP of the DANFE from its digits: padded on the left to 5 and, when exactly 5, on the right to 8;
// otherwise padded on the left to 8; "99999-999". Empty for 0.
QString FormatarCEPDANFE(int cep);
// A formatted quantity or unit value printed again with only its significant decimals, at least decMin and
// at most decMax, without thousands points ("1.234,50" with 0..4 gives "1234,5"). A text that does not read
// as one number comes back unchanged.
QString RemascararNumero(const QString& texto, int decMin, int decMax);

} // namespace pellurix::dfe::printing
