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
QString FormatarData(const QDate& data); // "DD/MM/YYYY"; empty when not valid
// A whole number zero-padded to the width.
QString ZerosEsquerda(qint64 numero, int largura);
// A whole number with thousands points: 1234 -> "1.234".
QString FormatarMilhares(qint64 numero);
QString SomenteDigitos(const QString& texto);

} // namespace pellurix::dfe::printing
