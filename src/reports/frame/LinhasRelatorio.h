#pragma once

#include "shared/core/Decimal.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// The rows of one report output, read once from the database: every layout, preview and export of that
// output reads them here and never queries again.
namespace pellurix::relatorios {

struct ConsultaRelatorio {
    QString sql; // written in code; the filters travel in `valores`
    QVariantList valores;
};

struct LinhasRelatorio {
    QStringList colunas; // as the statement names them, upper case
    QList<QVariant> valores; // row after row, one value per column: no allocation per row

    int quantidade() const { return colunas.isEmpty() ? 0 : int(valores.size() / colunas.size()); }
    bool vazia() const { return valores.isEmpty(); }
    // A row of the columns' values, in column order.
    void adiciona(const QVariantList& linha);
    // Null for a column the statement does not give.
    QVariant valor(int linha, const QString& coluna) const;
    // The value as the system shows a field (dates dd/mm/yyyy, decimal comma), trailing blanks removed; "" for
    // null. Worked out when asked: most values of a long listing are never shown as text.
    QString texto(int linha, const QString& coluna) const;
    // A money or quantity column exactly (0 for null).
    Decimal decimal(int linha, const QString& coluna) const;
};

// Runs the statement with its values bound; database errors raise ErroBanco.
LinhasRelatorio Le_Linhas(const ConsultaRelatorio& consulta);

} // namespace pellurix::relatorios
