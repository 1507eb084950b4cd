/*
 * Fills a link template in two passes: a table of fixed placeholders is replaced first, then the
 * date placeholder, which carries its own format. Each value comes from the caller's parameters
 * or, for most of them, from the document when the parameter is empty. The helpers above the entry
 * point turn a value into text that fits an address. No state is kept between calls.
 */
#include "dfe/nfse/modelo/LinkNFSe.h"

#include "dfe/nfse/modelo/NFSe.h"
#include "shared/documentos/CpfCnpj.h"
#include "shared/texto/Texto.h"

#include <QUrl>

namespace pellurix::dfe::nfse {

namespace {

// The encoded bytes are plain ASCII, so the Latin-1 conversion loses nothing; "A/1&b" becomes
// "A%2F1%26b".
QString codificado(const QString& valor)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(valor));
}

// Keeps ASCII letters and digits only, so "AB-12/c" gives "AB12c" and an accented letter is
// dropped.
QString somenteAlfanumericos(const QString& texto)
{
    QString resultado;
    for (QChar c : texto)
        if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
            resultado.append(c);
    return resultado;
}

QString cnpjComMascara(const QString& cnpj)
{
    const QString digitos = Somente_Digitos(cnpj);
    if (digitos.isEmpty())
        return {};
    // Fewer than 11 digits are taken as a CPF that lost its leading zeros: "1234567890" becomes
    // "01234567890" before the mask.
    return Formata_CPF_CNPJ(digitos.size() == 14 ? digitos : digitos.rightJustified(11, QLatin1Char('0')));
}

// The template's date format in the program's own terms: D day, M month, Y year, H hour, N minute,
// S second, in either case; anything else is written as it stands.
QString formatoQt(const QString& formato)
{
    // Qt tells months from minutes by case, hence M for month and m for minute: "DD/MM/YYYY" gives
    // "dd/MM/yyyy".
    QString resultado;
    for (QChar c : formato) {
        switch (c.toLower().unicode()) {
        case u'd':
            resultado.append(u'd');
            break;
        case u'm':
            resultado.append(u'M');
            break;
        case u'y':
            resultado.append(u'y');
            break;
        case u'h':
            resultado.append(u'H');
            break;
        case u'n':
            resultado.append(u'm');
            break;
        case u's':
            resultado.append(u's');
            break;
        default:
            // Quotes keep Qt from reading another letter as a format code, so the T in "DDTHH"
            // comes out as a T.
            if (c.isLetter())
                resultado.append(u'\'').append(c).append(u'\'');
            else
                resultado.append(c);
        }
    }
    return resultado;
}

QString comData(QString link, const QDateTime& dataEmissao)
{
    const QString marca = QStringLiteral("%DataEmissao:");
    const qsizetype inicio = link.indexOf(marca);
    if (inicio < 0)
        return link;
    const qsizetype fim = link.indexOf(u'%', inicio + marca.size());
    if (fim < 0)
        return link;
    // The placeholder includes both percent signs, while the format is only what lies between the
    // colon and the closing one.
    const QString placeholder = link.mid(inicio, fim - inicio + 1);
    QString formato = link.mid(inicio + marca.size(), fim - inicio - marca.size());
    if (formato.isEmpty())
        formato = QStringLiteral("DD/MM/YYYY");
    // The time is set to midnight, so hour, minute and second codes print zeros.
    const QDateTime dia(dataEmissao.date(), QTime(0, 0));
    return link.replace(placeholder, dataEmissao.isValid() ? dia.toString(formatoQt(formato)) : QString());
}

} // namespace

QString MontarLinkNFSe(const TNFSe& nfse, const TLinkNFSeParam* parametros)
{
    if (!parametros)
        return {};
    const auto ou = [](const QString& dado, const QString& doDocumento) { return dado.isEmpty() ? doDocumento : dado; };
    const QString codVerif = ou(parametros->CodVerif, nfse.CodigoVerificacao);
    const QString cnpj = ou(parametros->Cnpj, nfse.Prestador.Identificacao.CpfCnpj);
    const Decimal& liquido = nfse.Servico.Valores.ValorLiquidoNfse;

    QString link = parametros->Ambiente != 0 ? parametros->HomLinkURL : parametros->ProLinkURL;
    // The closing percent sign keeps "%CodVerif%" from matching inside "%CodVerifSoAlfanum%". A
    // percent sign within an encoded value becomes "%25", so that value cannot form a placeholder
    // for a later replacement.
    const std::pair<QString, QString> trocas[] = {
        { QStringLiteral("%CodVerif%"), codificado(codVerif) },
        { QStringLiteral("%CodVerifSoAlfanum%"), somenteAlfanumericos(codVerif) },
        { QStringLiteral("%NumeroNFSe%"), codificado(ou(parametros->NumeroNFSe, nfse.Numero)) },
        { QStringLiteral("%ChaveAcesso%"), codificado(ou(parametros->ChaveAcesso, nfse.ChaveAcesso)) },
        { QStringLiteral("%ValorServico%"),
            codificado(ou(parametros->ValorServico, liquido.normalizado().toString())) },
        { QStringLiteral("%Cnpj%"), codificado(cnpj) },
        { QStringLiteral("%CnpjComMascara%"), cnpjComMascara(cnpj) },
        { QStringLiteral("%InscMunic%"),
            codificado(ou(parametros->InscMunic, nfse.Prestador.Identificacao.InscricaoMunicipal)) },
        { QStringLiteral("%xMunicipio%"), somenteAlfanumericos(parametros->xMunicipio).toLower() },
        { QStringLiteral("%ID%"), codificado(ou(parametros->ID, nfse.infNFSe.ID)) },
    };
    for (const auto& [placeholder, valor] : trocas)
        link.replace(placeholder, valor);
    return comData(link, nfse.DataEmissao);
}

} // namespace pellurix::dfe::nfse
