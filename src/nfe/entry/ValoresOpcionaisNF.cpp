/*
 * Turns entry values into the text the document takes, with an empty string meaning there is
 * nothing to write.
 */
#include "nfe/entry/ValoresOpcionaisNF.h"

#include <array>

namespace pellurix::nfe {

QString Facult(const QString& valor)
{
    const QString texto = QString(valor).replace(QLatin1Char('.'), QLatin1Char(','));
    QString limpo = texto.trimmed();
    limpo.replace(QLatin1Char(','), QLatin1Char('.'));
    const auto numero = Decimal::parse(limpo);
    // The number is used only for the test: "1,50" comes back as typed, while "0,00" gives an
    // empty text.
    return numero && !numero->isZero() ? valor : QString();
}

QString Retorna_Indicador_Presenca(const NotaEntrada& nota)
{
    static constexpr std::array<const char*, 6> codigos { "0", "1", "2", "3", "5", "9" };
    const int i = nota.cab.indicePresenca;
    // The row is not the code: row 4 gives "5".
    return i >= 0 && i < int(codigos.size()) ? QString::fromLatin1(codigos[size_t(i)]) : QString();
}

} // namespace pellurix::nfe
