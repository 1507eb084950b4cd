#pragma once

#include <QString>

// Preparing text values for fiscal XML and reading them back.
namespace pellurix::dfe {

// Accented letters become their plain letters; any other character outside printable ASCII, except
// backspace, line feed and carriage return, becomes a blank.
QString RemoverAcentos(const QString& texto);
// & < > " ' as &amp; &lt; &gt; &quot; &#39;.
QString EscaparTextoXML(const QString& texto);

// In this order: accents removed (when asked), special characters escaped, double blanks collapsed
// (when asked), line breaks replaced (when asked and the text is not blank), trimmed.
QString LimparTextoXML(bool retirarEspacos, const QString& texto, bool retirarAcentos, const QString& quebraLinha,
    bool substituirQuebras = true);
// The same, appended to the end of `destino` (a document being written) without a text of its own.
void AnexarTextoLimpoXML(QString& destino, bool retirarEspacos, QStringView texto, bool retirarAcentos,
    const QString& quebraLinha, bool substituirQuebras = true);
// A CDATA section loses its first markers and nothing else; otherwise the five entities and "&#x"
// references are decoded once each ("&amp;lt;" gives "&lt;"); the result is trimmed.
QString DecodificarTextoXML(QStringView texto);
// Decoding: the XML entities, "&#45;", "&apos;" and the HTML names of the Portuguese accented letters become
// their characters, each name everywhere and in a fixed order ("&amp;" first, so "&amp;lt;" gives "<").
// Encoding: & < > " ' as &amp; &lt; &gt; &quot; &#39;.
QString DecodificarEntidadesXml(const QString& texto, bool decodificar = true);

} // namespace pellurix::dfe
