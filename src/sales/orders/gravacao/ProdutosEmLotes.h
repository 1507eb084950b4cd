#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QSqlQuery;

namespace pellurix {

// Reads products by code in a few statements instead of one per code: runs "<select> where CODIGO in (?, ...)"
// over the codes in chunks bound as values and hands each row read to linha.
void lerProdutosEmLotes(
    const QString& select, const QStringList& codigos, const std::function<void(const QSqlQuery&)>& linha);

} // namespace pellurix
