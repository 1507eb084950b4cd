#pragma once

#include <QString>
#include <QStringList>

// Single columns of the registers the entry form's tax rules read: a product's, a CFOP's nature (NAT_OPER)
// and a tax situation code's (CSOSN_CST); trimmed, empty when the row or the value is missing.
namespace pellurix::nfe {

QString Coluna_Produto(const QString& codigo, const char* coluna);
// The CFOP in any notation ("5,102", "5102"); empty for a text that is no CFOP.
QString Coluna_Natureza(const QString& cfop, const char* coluna);
QString Coluna_CSOSN_CST(const QString& codigo, const char* coluna);
// The codes of a list kept as "|00|10|" (or with the broken bar), in order.
QStringList Codigos_Da_Lista(const QString& lista);

} // namespace pellurix::nfe
