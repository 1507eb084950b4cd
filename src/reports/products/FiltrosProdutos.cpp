/*
 * Turns typed code ranges into whole numbers, appends range conditions with their bound values and
 * rounds money to cents.
 */
#include "reports/products/FiltrosProdutos.h"

#include "reports/frame/EmissaoRelatorio.h"

namespace pellurix::relatorios {

std::optional<FaixaInteira> Confere_Faixa_Inteira(
    const FaixaTexto& faixa, const QString& rotuloInicial, const QString& rotuloFinal)
{
    // The || stops at the first refused code, so its box is the last one shown; past this test
    // both codes can be dereferenced.
    if (!Confere_Codigo_Inteiro(faixa.inicial, rotuloInicial) || !Confere_Codigo_Inteiro(faixa.final, rotuloFinal))
        return std::nullopt;
    return FaixaInteira { *Codigo_Inteiro(faixa.inicial), *Codigo_Inteiro(faixa.final) };
}

void Acrescenta_Entre(
    ConsultaRelatorio& consulta, const QString& coluna, const QVariant& inicial, const QVariant& final)
{
    consulta.sql += QStringLiteral(" and ") + coluna + QStringLiteral(" between ? and ?");
    // The marks are positional: append values in the order their marks stand in the statement.
    consulta.valores << inicial << final;
}

Decimal Centavos(const Decimal& valor)
{
    return valor.arredondado(2, Arredondamento::MeioParaCima);
}

} // namespace pellurix::relatorios
