#include "dfe/nfse/provedor/TransporteNFSe.h"

#include <QRegularExpression>

namespace pellurix::dfe::nfse {

QString MascararCredenciaisNFSe(const QString& texto)
{
    // The element's content as text or as a CDATA section (which may hold "<").
    static const QRegularExpression elemento(
        QStringLiteral("(<((?:[\\w.-]+:)?(?:Senha|Password|ChaveAcesso|ChaveAutoriz|FraseSecreta|WSSenha))"
                       "(?:\\s[^>]*)?>)(?:<!\\[CDATA\\[.*?\\]\\]>|[^<])*(</\\2\\s*>)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression cabecalho(
        QStringLiteral("(Authorization\\s*[:=]\\s*\"?)[^\"\\r\\n<]*"), QRegularExpression::CaseInsensitiveOption);
    // The JSON member and the form field of the variants that carry the password in the request.
    static const QRegularExpression membroJson(
        QStringLiteral(
            "(\"(?:senha|WSSenha|FraseSecreta|ChaveAcesso|ChaveAutoriz)\"\\s*:\\s*\")(?:[^\"\\\\]|\\\\.)*(\")"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression campoFormulario(
        QStringLiteral("(name=\"(?:senha|WSSenha|FraseSecreta|ChaveAcesso|ChaveAutoriz)\"\r?\n(?:[^\r\n]+\r?\n)*\r?\n)"
                       "[^\r\n]*"),
        QRegularExpression::CaseInsensitiveOption);
    // A url-encoded form or query: "senha=...&".
    static const QRegularExpression campoCodificado(
        QStringLiteral("((?:^|[?&\\s])(?:senha|password|WSSenha|FraseSecreta|ChaveAcesso|ChaveAutoriz)=)[^&\\s\"<]*"),
        QRegularExpression::CaseInsensitiveOption);
    QString resultado = texto;
    resultado.replace(elemento, QStringLiteral("\\1***\\3"));
    resultado.replace(membroJson, QStringLiteral("\\1***\\2"));
    resultado.replace(campoFormulario, QStringLiteral("\\1***"));
    resultado.replace(campoCodificado, QStringLiteral("\\1***"));
    resultado.replace(cabecalho, QStringLiteral("\\1***"));
    return resultado;
}

} // namespace pellurix::dfe::nfse
