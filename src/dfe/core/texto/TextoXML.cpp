#include "dfe/core/texto/TextoXML.h"

#include "shared/texto/Texto.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace pellurix::dfe {

namespace {
// Printable ASCII, backspace, line feed and carriage return pass as they are.
bool passaComoEsta(char16_t u)
{
    return (u >= 32 && u <= 126) || u == 8 || u == 10 || u == 13;
}

// The compatibility decomposition splits "ã" into "a" and the tilde, "º" into "o"; marks dropped, what is
// left must be one printable ASCII character ("½" is not), else the character becomes one blank.
char16_t decompor(char16_t u)
{
    QString base;
    for (const QChar d : QString(QChar(u)).normalized(QString::NormalizationForm_KD))
        if (d.category() != QChar::Mark_NonSpacing && d.category() != QChar::Mark_SpacingCombining)
            base.append(d);
    return base.size() == 1 && passaComoEsta(base[0].unicode()) && base[0].unicode() >= 32 ? base[0].unicode() : u' ';
}

// The decomposition is worked out once per character and run: a document repeats the same few accented
// letters thousands of times. 0 marks a character not met yet (no answer is 0).
char16_t semAcento(char16_t u)
{
    if (passaComoEsta(u))
        return u;
    static std::atomic<char16_t> conhecidos[0x10000];
    std::atomic<char16_t>& celula = conhecidos[u];
    char16_t r = celula.load(std::memory_order_relaxed);
    if (r == 0) {
        r = decompor(u);
        celula.store(r, std::memory_order_relaxed);
    }
    return r;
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
    const auto primeiro = std::find_if(texto.begin(), texto.end(), [](QChar c) { return !passaComoEsta(c.unicode()); });
    if (primeiro == texto.end())
        return texto;
    QString r = texto;
    for (auto i = r.begin() + (primeiro - texto.begin()); i != r.end(); ++i)
        *i = QChar(semAcento(i->unicode()));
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

void AnexarTextoLimpoXML(QString& destino, bool retirarEspacos, QStringView texto, bool retirarAcentos,
    const QString& quebraLinha, bool substituirQuebras)
{
    // One pass doing in order what the steps would do one after another on the text: remove accents,
    // escape, collapse runs of blanks, turn CR LF, CR and LF into the replacement, trim. A text that is
    // blank once its accents are gone has no breaks to replace: it adds nothing.
    const bool trocarQuebras = substituirQuebras && quebraLinha != QLatin1String("\n");
    const qsizetype inicio = destino.size();
    bool visivel = false;
    char16_t anterior = 0;
    qsizetype corrida = 0; // characters from here on go as they are, appended together
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t original = texto[i].unicode();
        const char16_t c = retirarAcentos ? semAcento(original) : original;
        visivel = visivel || c > 32;
        const bool comum = c == original && c > 32 && c != u'&' && c != u'<' && c != u'>' && c != u'"' && c != u'\'';
        const char16_t antes = std::exchange(anterior, c);
        if (comum)
            continue;
        destino.append(texto.mid(corrida, i - corrida));
        corrida = i + 1;
        switch (c) {
        case u' ':
            if (!(retirarEspacos && antes == u' '))
                destino.append(QChar(c));
            break;
        case u'\r':
            if (!substituirQuebras)
                destino.append(QChar(c));
            else if (i + 1 < texto.size() && texto[i + 1] == u'\n')
                break; // the LF that follows stands for the pair
            else if (trocarQuebras)
                destino.append(quebraLinha);
            else
                destino.append(QLatin1Char('\n'));
            break;
        case u'\n':
            if (trocarQuebras)
                destino.append(quebraLinha);
            else
                destino.append(QLatin1Char('\n'));
            break;
        default:
            anexarEscapado(destino, QChar(c));
        }
    }
    destino.append(texto.mid(corrida));
    if (!visivel) {
        destino.truncate(inicio);
        return;
    }
    qsizetype fim = destino.size();
    while (fim > inicio && destino[fim - 1].unicode() <= 32)
        --fim;
    destino.truncate(fim);
    qsizetype primeiroVisivel = inicio;
    while (primeiroVisivel < fim && destino[primeiroVisivel].unicode() <= 32)
        ++primeiroVisivel;
    if (primeiroVisivel > inicio)
        destino.remove(inicio, primeiroVisivel - inicio);
}

QString LimparTextoXML(
    bool retirarEspacos, const QString& texto, bool retirarAcentos, const QString& quebraLinha, bool substituirQuebras)
{
    QString r;
    r.reserve(texto.size() + texto.size() / 8);
    AnexarTextoLimpoXML(r, retirarEspacos, texto, retirarAcentos, quebraLinha, substituirQuebras);
    return r;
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

QString DecodificarTextoXML(QStringView texto)
{
    const qsizetype primeiroE = texto.indexOf(u'&');
    if (primeiroE < 0 && !texto.contains(u'<'))
        return aparar(texto).toString(); // nothing to decode: the common case of every field read
    const QLatin1String inicioCDATA("<![CDATA[");
    if (texto.contains(inicioCDATA)) {
        QString r = texto.toString();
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
        // The run up to the next "&" goes as it is.
        qsizetype e = texto.indexOf(u'&', i);
        if (e < 0)
            e = texto.size();
        r.append(texto.mid(i, e - i));
        i = e;
        if (i == texto.size())
            break;
        const QStringView resto = texto.mid(i);
        bool decodificado = false;
        for (const auto& ent : entidades) {
            if (resto.startsWith(ent.entidade)) {
                r.append(ent.caractere);
                i += ent.entidade.size();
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

QString DecodificarEntidadesXml(const QString& texto, bool decodificar)
{
    if (!decodificar)
        return EscaparTextoXML(texto);
    static const struct {
        QLatin1String entidade;
        char16_t caractere;
    } entidades[] = { { QLatin1String("&amp;"), u'&' }, { QLatin1String("&lt;"), u'<' },
        { QLatin1String("&gt;"), u'>' }, { QLatin1String("&quot;"), u'"' }, { QLatin1String("&#39;"), u'\'' },
        { QLatin1String("&#45;"), u'-' }, { QLatin1String("&aacute;"), u'\u00E1' },
        { QLatin1String("&Aacute;"), u'\u00C1' }, { QLatin1String("&acirc;"), u'\u00E2' },
        { QLatin1String("&Acirc;"), u'\u00C2' }, { QLatin1String("&atilde;"), u'\u00E3' },
        { QLatin1String("&Atilde;"), u'\u00C3' }, { QLatin1String("&agrave;"), u'\u00E0' },
        { QLatin1String("&Agrave;"), u'\u00C0' }, { QLatin1String("&eacute;"), u'\u00E9' },
        { QLatin1String("&Eacute;"), u'\u00C9' }, { QLatin1String("&ecirc;"), u'\u00EA' },
        { QLatin1String("&Ecirc;"), u'\u00CA' }, { QLatin1String("&iacute;"), u'\u00ED' },
        { QLatin1String("&Iacute;"), u'\u00CD' }, { QLatin1String("&oacute;"), u'\u00F3' },
        { QLatin1String("&Oacute;"), u'\u00D3' }, { QLatin1String("&otilde;"), u'\u00F5' },
        { QLatin1String("&Otilde;"), u'\u00D5' }, { QLatin1String("&ocirc;"), u'\u00F4' },
        { QLatin1String("&Ocirc;"), u'\u00D4' }, { QLatin1String("&uacute;"), u'\u00FA' },
        { QLatin1String("&Uacute;"), u'\u00DA' }, { QLatin1String("&uuml;"), u'\u00FC' },
        { QLatin1String("&Uuml;"), u'\u00DC' }, { QLatin1String("&ccedil;"), u'\u00E7' },
        { QLatin1String("&Ccedil;"), u'\u00C7' }, { QLatin1String("&apos;"), u'\'' } };
    QString r = texto;
    for (const auto& e : entidades)
        r.replace(e.entidade, QString(QChar(e.caractere)));
    return r;
}

} // namespace pellurix::dfe
