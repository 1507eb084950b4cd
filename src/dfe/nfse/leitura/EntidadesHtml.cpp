/*
 * Scans a text once from left to right and replaces the HTML character references it recognises.
 * At each "&" the nearest ";" bounds a candidate name, caractereDe resolves it as a number or
 * through the table, and the scan goes on behind the ";". What was appended is not looked at
 * again, so "&amp;lt;" gives "&lt;" and not "<". A reference that cannot be resolved stays in the
 * text as it came.
 */
#include "dfe/nfse/leitura/EntidadesHtml.h"

#include <optional>

namespace pellurix::dfe::nfse {

namespace {

struct Entidade {
    const char16_t* nome;
    char16_t caractere;
};

// The names stand without "&" and ";" and compare case-sensitively: "Eacute" and "eacute" are two
// entries.
constexpr Entidade kEntidades[] = { { u"amp", 0x26 }, { u"lt", 0x3C }, { u"gt", 0x3E }, { u"quot", 0x22 },
    { u"apos", 0x27 }, { u"nbsp", 0xA0 }, { u"iexcl", 0xA1 }, { u"cent", 0xA2 }, { u"pound", 0xA3 },
    { u"curren", 0xA4 }, { u"yen", 0xA5 }, { u"brvbar", 0xA6 }, { u"sect", 0xA7 }, { u"uml", 0xA8 }, { u"copy", 0xA9 },
    { u"ordf", 0xAA }, { u"laquo", 0xAB }, { u"not", 0xAC }, { u"shy", 0xAD }, { u"reg", 0xAE }, { u"macr", 0xAF },
    { u"deg", 0xB0 }, { u"plusmn", 0xB1 }, { u"sup2", 0xB2 }, { u"sup3", 0xB3 }, { u"acute", 0xB4 }, { u"micro", 0xB5 },
    { u"para", 0xB6 }, { u"middot", 0xB7 }, { u"cedil", 0xB8 }, { u"sup1", 0xB9 }, { u"ordm", 0xBA },
    { u"raquo", 0xBB }, { u"frac14", 0xBC }, { u"frac12", 0xBD }, { u"frac34", 0xBE }, { u"iquest", 0xBF },
    { u"Agrave", 0xC0 }, { u"Aacute", 0xC1 }, { u"Acirc", 0xC2 }, { u"Atilde", 0xC3 }, { u"Auml", 0xC4 },
    { u"Aring", 0xC5 }, { u"AElig", 0xC6 }, { u"Ccedil", 0xC7 }, { u"Egrave", 0xC8 }, { u"Eacute", 0xC9 },
    { u"Ecirc", 0xCA }, { u"Euml", 0xCB }, { u"Igrave", 0xCC }, { u"Iacute", 0xCD }, { u"Icirc", 0xCE },
    { u"Iuml", 0xCF }, { u"ETH", 0xD0 }, { u"Ntilde", 0xD1 }, { u"Ograve", 0xD2 }, { u"Oacute", 0xD3 },
    { u"Ocirc", 0xD4 }, { u"Otilde", 0xD5 }, { u"Ouml", 0xD6 }, { u"times", 0xD7 }, { u"Oslash", 0xD8 },
    { u"Ugrave", 0xD9 }, { u"Uacute", 0xDA }, { u"Ucirc", 0xDB }, { u"Uuml", 0xDC }, { u"Yacute", 0xDD },
    { u"THORN", 0xDE }, { u"szlig", 0xDF }, { u"agrave", 0xE0 }, { u"aacute", 0xE1 }, { u"acirc", 0xE2 },
    { u"atilde", 0xE3 }, { u"auml", 0xE4 }, { u"aring", 0xE5 }, { u"aelig", 0xE6 }, { u"ccedil", 0xE7 },
    { u"egrave", 0xE8 }, { u"eacute", 0xE9 }, { u"ecirc", 0xEA }, { u"euml", 0xEB }, { u"igrave", 0xEC },
    { u"iacute", 0xED }, { u"icirc", 0xEE }, { u"iuml", 0xEF }, { u"eth", 0xF0 }, { u"ntilde", 0xF1 },
    { u"ograve", 0xF2 }, { u"oacute", 0xF3 }, { u"ocirc", 0xF4 }, { u"otilde", 0xF5 }, { u"ouml", 0xF6 },
    { u"divide", 0xF7 }, { u"oslash", 0xF8 }, { u"ugrave", 0xF9 }, { u"uacute", 0xFA }, { u"ucirc", 0xFB },
    { u"uuml", 0xFC }, { u"yacute", 0xFD }, { u"thorn", 0xFE }, { u"yuml", 0xFF } };

// The character of the reference between "&" and ";", or none.
std::optional<char32_t> caractereDe(QStringView nome)
{
    if (nome.startsWith(u'#')) {
        bool ok = false;
        // After "#x" the digits are hexadecimal, else decimal: "#x41" and "#65" both give "A". A
        // bare "#" has no digits, so ok stays false and the reference is left as text.
        const uint codigo = nome.size() > 1 && (nome[1] == u'x' || nome[1] == u'X') ? nome.mid(2).toUInt(&ok, 16)
                                                                                    : nome.mid(1).toUInt(&ok, 10);
        if (ok && codigo > 0 && codigo <= 0x10FFFF)
            return char32_t(codigo);
        return std::nullopt;
    }
    for (const Entidade& e : kEntidades)
        if (nome == QStringView(e.nome))
            return char32_t(e.caractere);
    return std::nullopt;
}

} // namespace

QString DecodificarEntidadesHtml(const QString& texto)
{
    QString resultado;
    resultado.reserve(texto.size());
    qsizetype i = 0;
    while (i < texto.size()) {
        // With no ";" this is -1 and fails the test below, as does "&;", which has no name. The
        // distance limit still has room for "#x10FFFF", the highest code point.
        const qsizetype pontoEVirgula = texto[i] == u'&' ? texto.indexOf(u';', i + 1) : -1;
        // References are short: a far ";" belongs to something else.
        if (pontoEVirgula > i + 1 && pontoEVirgula - i <= 10) {
            if (const auto c = caractereDe(QStringView(texto).mid(i + 1, pontoEVirgula - i - 1))) {
                // A code point above 0xFFFF becomes two UTF-16 units here, which is why
                // caractereDe answers with a char32_t.
                resultado.append(QString::fromUcs4(&*c, 1));
                i = pontoEVirgula + 1;
                continue;
            }
        }
        // Just the "&" of an unresolved reference is copied before the scan resumes, so in "&x
        // &lt;" the inner "&lt;" is still decoded.
        resultado.append(texto[i]);
        ++i;
    }
    return resultado;
}

} // namespace pellurix::dfe::nfse
