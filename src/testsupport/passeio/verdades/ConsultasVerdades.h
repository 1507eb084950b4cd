#pragma once

#include "shared/core/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

// What the truths share to read the database: rows as plain values, and the few readings every area needs (a
// setting, the till's register branch). Reads only; nothing here is a routine of the program's writers.
namespace pellurix::passeio::verdades {

using Linha = QVariantList;

// Every row of a statement.
QList<Linha> linhas(const QString& sql, const QVariantList& valores = {});
// The first column of the first row; an invalid value when there is none.
QVariant valor(const QString& sql, const QVariantList& valores = {});

QString texto(const QVariant& v); // trimmed; empty for NULL
Decimal decimal(const QVariant& v); // 0 for NULL
QString reais(const Decimal& v); // two places
QString quantidade(const Decimal& v); // up to four places, no trailing zeros
QString dia(const QDate& d); // dd/MM/yyyy

// A setting of CONFIG as stored for the branch (its key matched in upper case), trimmed and upper-cased.
QString configuracao(const QString& chave, int filial);

// The branches the shop has (FILIAIS).
QList<int> filiais();

} // namespace pellurix::passeio::verdades
