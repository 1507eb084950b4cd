/*
 * Byte searches on XML text, done without parsing it: they find or cut a declaration and strip
 * line breaks, and a missing declaration leaves the text as it was or gives an empty result.
 */
#include "dfe/core/seguranca/TextoXml.h"

namespace pellurix::dfe {

bool declaraUTF8(const QByteArray& xml)
{
    const QByteArray inicio = xml.left(50).toLower();
    const qsizetype encoding = inicio.indexOf("encoding");
    return encoding >= 0 && inicio.indexOf("utf-8", encoding) > encoding;
}

QByteArray declaracaoXml(const QByteArray& xml)
{
    const qsizetype inicio = xml.indexOf("<?");
    if (inicio < 0)
        return {};
    const qsizetype fim = xml.indexOf("?>", inicio);
    return fim < 0 ? QByteArray() : xml.mid(inicio, fim + 2 - inicio);
}

QByteArray semDeclaracaoXml(const QByteArray& xml)
{
    const qsizetype inicio = xml.indexOf("<?xml");
    if (inicio < 0)
        return xml;
    const qsizetype fim = xml.indexOf("?>", inicio);
    if (fim < 0)
        return xml;
    // Text before the declaration is kept, so a byte order mark in front of it survives.
    return xml.left(inicio) + xml.mid(fim + 2);
}

QByteArray semQuebrasDeLinha(QByteArray xml)
{
    xml.replace('\r', QByteArray());
    xml.replace('\n', QByteArray());
    return xml;
}

} // namespace pellurix::dfe
