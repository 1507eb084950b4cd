/*
 * Percent rates read from the branch's configuration turn a line value into one amount per sphere,
 * rounded to cents at that point. The caller adds up those rounded amounts with += and passes the
 * sum, with the same rates, to the statement text, which only formats them and calculates no tax
 * again.
 */
#include "nfce/TributosAproximadosNFCe.h"

#include "shared/config/Configuracao.h"

namespace pellurix {

namespace {

Decimal taxa(const char* chave, const QString& filial)
{
    QString t = Le_Config_Filial_Silencioso(QStringLiteral("TXT"), QString::fromLatin1(chave), filial, false).trimmed();
    // "13,45" becomes "13.45" before parsing. Text that still does not parse gives a rate of zero
    // and raises nothing.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return Decimal::parse(t).value_or(Decimal());
}

Decimal parte(const Decimal& valor, const Decimal& aliquota)
{
    // The rate is a percentage, hence the division by 100, and half a cent goes up: 10.00 at 1.25%
    // is 0.125 and becomes 0.13.
    return (valor * aliquota).dividido(Decimal(100), 2, Arredondamento::MeioParaCima);
}

// "##0.00" with a decimal comma, whatever the workstation's locale.
QString virgula(const Decimal& v)
{
    return v.toString(2, Arredondamento::MeioParaCima).replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

AliquotasAproximadas Le_Aliquotas_Aproximadas(const QString& filial)
{
    return { taxa("GERAL-ALIQ_APROX_TRIB_FEDERAIS", filial), taxa("GERAL-ALIQ_APROX_TRIB_ESTADUAIS", filial),
        taxa("GERAL-ALIQ_APROX_TRIB_MUNICIPAIS", filial) };
}

TributosAproximados& TributosAproximados::operator+=(const TributosAproximados& outro)
{
    federal += outro.federal;
    estadual += outro.estadual;
    municipal += outro.municipal;
    return *this;
}

TributosAproximados Tributos_Aproximados(const Decimal& valor, const AliquotasAproximadas& a)
{
    return { parte(valor, a.federal), parte(valor, a.estadual), parte(valor, a.municipal) };
}

QString Texto_Tributos_Aproximados(const TributosAproximados& s, const AliquotasAproximadas& a)
{
    const auto esfera = [](const char* nome, const Decimal& valor, const Decimal& aliquota) {
        return QString::fromLatin1(nome) + QStringLiteral(":R$") + virgula(valor) + QLatin1Char('(') + virgula(aliquota)
            + QStringLiteral("%);");
    };
    return QStringLiteral("Valor aproximado dos Tributos ") + esfera("Federais", s.federal, a.federal)
        + esfera("Estaduais", s.estadual, a.estadual) + esfera("Municipais", s.municipal, a.municipal);
}

} // namespace pellurix
