#include "dfe/nfse/provedor/TransporteNFSe.h"

#include <QRegularExpression>
#include <QUrl>
#include <algorithm>

namespace pellurix::dfe::nfse {

namespace {

// The names a credential travels under, in elements, JSON members and form fields alike.
const QString kNomes
    = QStringLiteral("(?:Senha|SenhaWeb|Password|ChaveAcesso|ChaveAutoriz|FraseSecreta|WSSenha|Token)");

// The spellings a configured value takes in a request or a reply: as typed, escaped for XML (also once more, inside
// an escaped message) and for JSON, and url-encoded.
QStringList grafiasDoSegredo(const QString& valor)
{
    QString json = valor;
    json.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    const QString xml = valor.toHtmlEscaped();
    QStringList grafias { valor, xml, QString(xml).replace(QLatin1Char('&'), QStringLiteral("&amp;")), json,
        QString::fromLatin1(QUrl::toPercentEncoding(valor)) };
    grafias.removeDuplicates();
    // The longest first: a spelling that holds another is replaced whole.
    std::sort(grafias.begin(), grafias.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    return grafias;
}

} // namespace

QString MascararCredenciaisNFSe(const QString& texto, const QStringList& segredos)
{
    // The element's content as text or as a CDATA section (which may hold "<").
    static const QRegularExpression elemento(QStringLiteral("(<((?:[\\w.-]+:)?") + kNomes
            + QStringLiteral(")(?:\\s[^>]*)?>)(?:<!\\[CDATA\\[.*?\\]\\]>|[^<])*(</\\2\\s*>)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // The same element inside a message sent escaped ("&lt;Senha&gt;...&lt;/Senha&gt;").
    static const QRegularExpression elementoEscapado(QStringLiteral("(&lt;((?:[\\w.-]+:)?") + kNomes
            + QStringLiteral(")(?:\\s(?:(?!&gt;).)*)?&gt;)(?:(?!&lt;).)*(&lt;/\\2\\s*&gt;)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression cabecalho(
        QStringLiteral("(Authorization\\s*[:=]\\s*\"?)[^\"\\r\\n<]*"), QRegularExpression::CaseInsensitiveOption);
    // The JSON member and the form field of the variants that carry the password in the request.
    static const QRegularExpression membroJson(
        QStringLiteral("(\"") + kNomes + QStringLiteral("\"\\s*:\\s*\")(?:[^\"\\\\]|\\\\.)*(\")"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression campoFormulario(
        QStringLiteral("(name=\"") + kNomes + QStringLiteral("\"\r?\n(?:[^\r\n]+\r?\n)*\r?\n)[^\r\n]*"),
        QRegularExpression::CaseInsensitiveOption);
    // A url-encoded form or query: "senha=...&".
    static const QRegularExpression campoCodificado(
        QStringLiteral("((?:^|[?&\\s])") + kNomes + QStringLiteral("=)[^&\\s\"<]*"),
        QRegularExpression::CaseInsensitiveOption);
    // The password of an address ("https://user:password@host/").
    static const QRegularExpression senhaDoEndereco(
        QStringLiteral("(\\b[a-z][a-z0-9+.-]*://[^/\\s:@\"'<>]*:)[^@/\\s\"'<>]*(@)"),
        QRegularExpression::CaseInsensitiveOption);
    QString resultado = texto;
    resultado.replace(elemento, QStringLiteral("\\1***\\3"));
    resultado.replace(elementoEscapado, QStringLiteral("\\1***\\3"));
    resultado.replace(membroJson, QStringLiteral("\\1***\\2"));
    resultado.replace(campoFormulario, QStringLiteral("\\1***"));
    resultado.replace(campoCodificado, QStringLiteral("\\1***"));
    resultado.replace(cabecalho, QStringLiteral("\\1***"));
    resultado.replace(senhaDoEndereco, QStringLiteral("\\1***\\2"));
    // Whatever name or form a configured secret went out under, its own value does not stay.
    for (const QString& segredo : segredos) {
        if (segredo.trimmed().isEmpty())
            continue;
        for (const QString& grafia : grafiasDoSegredo(segredo.trimmed()))
            resultado.replace(grafia, QStringLiteral("***"));
    }
    return resultado;
}

} // namespace pellurix::dfe::nfse
