/*
 * Both inteiro and dataHora start from texto, so a null parent or a missing child travels on as
 * empty text and ends as zero or an invalid date.
 */
#include "dfe/nfe/mensagens/LeituraDOM.h"

#include "dfe/core/xml/XmlDocument.h"
#include "shared/texto/Texto.h"

namespace pellurix::dfe::nfe::dom {

QString texto(const TDfxXmlNode* pai, const QString& nome)
{
    const TDfxXmlNode* no = pai ? pai->Children().FindNode(nome) : nullptr;
    return no ? no->Content().trimmed() : QString();
}

int inteiro(const TDfxXmlNode* pai, const QString& nome)
{
    return Somente_Digitos(texto(pai, nome)).toInt();
}

QDateTime dataHoraISO(const QString& t)
{
    // Too short to hold a time: only the date is read, at midnight.
    if (t.size() < 19)
        return QDateTime::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    return QDateTime::fromString(t.left(19), QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

QDateTime dataHora(const TDfxXmlNode* pai, const QString& nome)
{
    return dataHoraISO(texto(pai, nome));
}

} // namespace pellurix::dfe::nfe::dom
