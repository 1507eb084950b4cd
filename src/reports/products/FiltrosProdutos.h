#pragma once

#include "reports/frame/LinhasRelatorio.h"
#include "shared/core/Decimal.h"

#include <QString>
#include <optional>

// What the product, purchase and sales-by-NF reports share when they build their statements: code ranges typed
// in pairs of edits, the conditions they add (always with bound values) and the rounding of line values.
namespace pellurix::relatorios {

// A pair of range edits as typed.
struct FaixaTexto {
    QString inicial;
    QString final;
    // Both edits hold something other than blanks: only then does the range filter.
    bool preenchida() const { return !inicial.trimmed().isEmpty() && !final.trimmed().isEmpty(); }
};

// The range as whole numbers; nothing (after the "ERRO CÓDIGO" box naming the field) when a code is not one.
struct FaixaInteira {
    qint64 inicial = 0;
    qint64 final = 0;
};
std::optional<FaixaInteira> Confere_Faixa_Inteira(
    const FaixaTexto& faixa, const QString& rotuloInicial, const QString& rotuloFinal);

// Adds " and <coluna> between ? and ?" with the two values bound.
void Acrescenta_Entre(
    ConsultaRelatorio& consulta, const QString& coluna, const QVariant& inicial, const QVariant& final);

// A line's money to the cent (half away from zero), the one rounding the totals are summed from.
Decimal Centavos(const Decimal& valor);

} // namespace pellurix::relatorios
