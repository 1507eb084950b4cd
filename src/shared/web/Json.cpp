#include "shared/web/Json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <optional>

namespace pellurix {

namespace {

bool branco(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// The position just after the string that opens at `i` (a quote).
qsizetype fimDoTexto(const QString& t, qsizetype i)
{
    for (++i; i < t.size(); ++i) {
        if (t[i] == u'\\')
            ++i;
        else if (t[i] == u'"')
            return i + 1;
    }
    return t.size();
}

// The position just after the value that starts at `i`.
qsizetype fimDoValor(const QString& t, qsizetype i)
{
    if (t[i] == u'"')
        return fimDoTexto(t, i);
    if (t[i] == u'{' || t[i] == u'[') {
        int nivel = 0;
        while (i < t.size()) {
            const QChar c = t[i];
            if (c == u'"') {
                i = fimDoTexto(t, i);
                continue;
            }
            if (c == u'{' || c == u'[')
                ++nivel;
            else if ((c == u'}' || c == u']') && --nivel == 0)
                return i + 1;
            ++i;
        }
        return i;
    }
    while (i < t.size() && t[i] != u',' && t[i] != u'}' && t[i] != u']' && !branco(t[i]))
        ++i;
    return i;
}

// A JSON string token decoded by Qt's reader (escapes and all).
QString decodificado(const QString& token)
{
    return QJsonDocument::fromJson((QLatin1Char('[') + token + QLatin1Char(']')).toUtf8()).array().at(0).toString();
}

// Walks the text (already known to be valid JSON) in its written order and answers the first member
// named `chave`.
std::optional<QString> procura(const QString& t, const QString& chave)
{
    QString abertos; // the containers we are in, '{' or '['
    QChar anterior; // the last structural character seen
    for (qsizetype i = 0; i < t.size();) {
        const QChar c = t[i];
        if (c == u'"') {
            const qsizetype fim = fimDoTexto(t, i);
            const bool ehChave = !abertos.isEmpty() && abertos.back() == u'{' && (anterior == u'{' || anterior == u',');
            if (ehChave && decodificado(t.mid(i, fim - i)) == chave) {
                qsizetype v = fim;
                while (v < t.size() && (branco(t[v]) || t[v] == u':'))
                    ++v;
                const QString texto = t.mid(v, fimDoValor(t, v) - v);
                return texto.startsWith(u'"') ? decodificado(texto) : texto;
            }
            anterior = u'"';
            i = fim;
            continue;
        }
        if (c == u'{' || c == u'[')
            abertos += c;
        else if (c == u'}' || c == u']')
            abertos.chop(1);
        if (!branco(c))
            anterior = c;
        ++i;
    }
    return std::nullopt;
}

} // namespace

void Valor_Tag_JSON(const QString& json, const QString& chave, QString& valor)
{
    QJsonParseError erro {};
    QJsonDocument::fromJson(json.toUtf8(), &erro);
    const std::optional<QString> achado
        = erro.error == QJsonParseError::NoError ? procura(json, chave) : std::nullopt;
    valor = achado.value_or(QStringLiteral("Tag não encontrada"));
}

} // namespace pellurix
