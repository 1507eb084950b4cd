/*
 * Turns the purchase screen's state, payment letter and money amounts into the fixed texts and
 * enum values the rest of the module works with; nothing is kept between calls.
 */
#include "purchases/DocumentoCompra.h"

#include "shared/numeros/FormatoNumero.h"

namespace pellurix::compras {

QString Texto_Estado_Tela(EstadoTela estado)
{
    switch (estado) {
    case EstadoTela::Insercao:
        return QStringLiteral("INSERCAO");
    case EstadoTela::Edicao:
        return QStringLiteral("EDICAO");
    case EstadoTela::Browser:
        return QStringLiteral("BROWSER");
    case EstadoTela::Inativo:
        break;
    }
    return QStringLiteral("INATIVO");
}

TipoPagamento Tipo_Pagamento(const QString& letraCombo)
{
    // Trimmed, cut to one character and upper-cased, so " cheques" gives "C"; an empty text
    // matches neither letter and ends as Nenhum.
    const QString letra = letraCombo.trimmed().left(1).toUpper();
    if (letra == QLatin1String("C"))
        return TipoPagamento::Cheques;
    if (letra == QLatin1String("P"))
        return TipoPagamento::Duplicatas;
    return TipoPagamento::Nenhum;
}

QString Converte_Em_String(const Decimal& valor)
{
    return formatarComMascara(valor, QStringLiteral(",0.00"));
}

QString Mascara_Moeda_Compras()
{
    return Casas_Decimais_Moeda() == 2 ? QStringLiteral(",##0.00") : Mascara_Moeda();
}

} // namespace pellurix::compras
