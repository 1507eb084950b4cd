#include "dfe/core/texto/TextoXML.h"

#include "shared/texto/Texto.h"

#include <algorithm>

namespace pellurix::dfe {

namespace {
// Printable ASCII, backspace, line feed and carriage return pass as they are.
bool passaComoEsta(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 32 && u <= 126) || u == 8 || u == 10 || u == 13;
}

// The character, or the entity that stands for it when it is one of the five XML reserves.
void anexarEscapado(QString& r, QChar c)
{
    switch (c.unicode()) {
    case u'&':
        r.append(QLatin1String("&amp;"));
        break;
    case u'<':
        r.append(QLatin1String("&lt;"));
        break;
    case u'>':
        r.append(QLatin1String("&gt;"));
        break;
    case u'"':
        r.append(QLatin1String("&quot;"));
        break;
    case u'\'':
        r.append(QLatin1String("&#39;"));
        break;
    default:
        r.append(c);
    }
}
} // namespace

QString RemoverAcentos(const QString& texto)
{
    if (std::all_of(texto.begin(), texto.end(), passaComoEsta))
        return texto;
    // The compatibility decomposition splits "ã" into "a" and the tilde, "º" into "o"; every other foreign
    // character becomes one blank.
    QString r;
    r.reserve(texto.size());
    for (const QChar c : texto) {
        if (passaComoEsta(c)) {
            r.append(c);
            continue;
        }
        // Marks dropped, what is left must be one printable ASCII character ("½" is not).
        QString base;
        for (const QChar d : QString(c).normalized(QString::NormalizationForm_KD))
            if (d.category() != QChar::Mark_NonSpacing && d.category() != QChar::Mark_SpacingCombining)
                base.append(d);
        r.append(base.size() == 1 && passaComoEsta(base[0]) && base[0].unicode() >= 32 ? base[0] : QLatin1Char(' '));
    }
    return r;
}

QString EscaparTextoXML(const QString& texto)
{
    QString r;
    r.reserve(texto.size() + texto.size() / 8);
    for (const QChar c : texto)
        anexarEscapado(r, c);
    return r;
}

QString LimparTextoXML(
    bool retirarEspacos, const QString& texto, bool retirarAcentos, const QString& quebraLinha, bool substituirQuebras)
{
    const QString origem = retirarAcentos ? RemoverAcentos(texto) : texto;
    if (aparar(origem).isEmpty())
        return {};
    // One pass doing in order what the steps would do one after another: escape, collapse runs of blanks,
    // turn CR LF, CR and LF into the replacement. A blank text has no breaks to replace (it ends empty).
    const bool trocarQuebras = substituirQuebras && quebraLinha != QLatin1String("\n");
    QString r;
    r.reserve(origem.size() + origem.size() / 8);
    QChar anterior;
    for (qsizetype i = 0; i < origem.size(); ++i) {
        const QChar c = origem[i];
        switch (c.unicode()) {
        case u' ':
            if (!(retirarEspacos && anterior == u' '))
                r.append(c);
            break;
        case u'\r':
            if (!substituirQuebras)
                r.append(c);
            else if (i + 1 < origem.size() && origem[i + 1] == u'\n')
                break; // the LF that follows stands for the pair
            else
                r.append(trocarQuebras ? quebraLinha : QStringLiteral("\n"));
            break;
        case u'\n':
            r.append(trocarQuebras ? quebraLinha : QStringLiteral("\n"));
            break;
        default:
            anexarEscapado(r, c);
        }
        anterior = c;
    }
    return aparar(r);
}

namespace {
bool ehHex(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
}

// "&#x" + digits (+ ";"): each pair of hex digits is one byte of the character it encodes (Latin-1);
// digits that are not hexadecimal stand as they are.
QString referenciaHex(QStringView digitos)
{
    for (const QChar c : digitos)
        if (!ehHex(c))
            return digitos.toString();
    QString r;
    for (qsizetype i = 0; i + 1 < digitos.size(); i += 2)
        r.append(QChar(char16_t(digitos.mid(i, 2).toUShort(nullptr, 16))));
    return r;
}
} // namespace

QString DecodificarTextoXML(const QString& texto)
{
    if (!texto.contains(QLatin1Char('&')) && !texto.contains(QLatin1Char('<')))
        return aparar(texto); // nothing to decode: the common case of every field read
    const QLatin1String inicioCDATA("<![CDATA[");
    if (texto.contains(inicioCDATA)) {
        QString r = texto;
        r.remove(r.indexOf(inicioCDATA), inicioCDATA.size());
        const qsizetype fim = r.indexOf(QLatin1String("]]>"));
        if (fim >= 0)
            r.remove(fim, 3);
        return aparar(r);
    }
    static const struct {
        QLatin1String entidade;
        QChar caractere;
    } entidades[] = { { QLatin1String("&amp;"), u'&' }, { QLatin1String("&lt;"), u'<' },
        { QLatin1String("&gt;"), u'>' }, { QLatin1String("&quot;"), u'"' }, { QLatin1String("&#39;"), u'\'' } };
    QString r;
    r.reserve(texto.size());
    qsizetype i = 0;
    while (i < texto.size()) {
        if (texto[i] != u'&') {
            r.append(texto[i++]);
            continue;
        }
        const QStringView resto = QStringView(texto).mid(i);
        bool decodificado = false;
        for (const auto& e : entidades) {
            if (resto.startsWith(e.entidade)) {
                r.append(e.caractere);
                i += e.entidade.size();
                decodificado = true;
                break;
            }
        }
        if (decodificado)
            continue;
        if (resto.startsWith(QLatin1String("&#x"))) {
            const qsizetype pontoVirgula = resto.indexOf(u';');
            const QStringView digitos = pontoVirgula < 0 ? resto.mid(3) : resto.mid(3, pontoVirgula - 3);
            r.append(referenciaHex(digitos));
            i += pontoVirgula < 0 ? resto.size() : pontoVirgula + 1;
            continue;
        }
        r.append(texto[i++]);
    }
    return aparar(r);
}

} // namespace pellurix::dfe
