/*
 * Reads one tag's text out of an XML string by its markers, without building a document tree.
 */
#include "nfe/emission/RespostasXmlNF.h"

#include "shared/fiscal/LeitoresXml.h"

namespace pellurix::nfe {

QString Valor_Dentro(
    const QString& inicioExterno, const QString& fimExterno, const QString& interno, const QString& texto)
{
    QString valor;
    // The inner markers carry no attributes: "cStat" becomes "<cStat>" and "</cStat>".
    Extrai_Texto_Entre_Duplo(inicioExterno, fimExterno, QLatin1Char('<') + interno + QLatin1Char('>'),
        QStringLiteral("</") + interno + QLatin1Char('>'), texto, valor);
    return valor;
}

} // namespace pellurix::nfe
