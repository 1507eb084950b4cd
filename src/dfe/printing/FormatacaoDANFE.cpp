/*
 * Turns amounts, document numbers, postal codes, telephones and times into the text that gets
 * printed. Document numbers and telephones are first reduced to their digits, and the digit count
 * then picks the layout. Input that cannot be laid out comes back as it was or as an empty string,
 * so no function here reports an error. No state is kept between calls.
 */
#include "dfe/printing/FormatacaoDANFE.h"

#include "dfe/core/tabelas/Estados.h"
#include "dfe/core/texto/FusoHorario.h"
#include "platform/Relogio.h"
#include "shared/numeros/FormatoNumero.h"

namespace pellurix::dfe::printing {

QString FormatarValor(const Decimal& valor, const QString& mascara)
{
    return formatarComMascara(valor, mascara);
}

QString SomenteDigitos(const QString& texto)
{
    QString d;
    for (const QChar c : texto)
        if (c.isDigit())
            d += c;
    return d;
}

QString FormatarCNPJouCPF(const QString& documento)
{
    const QString d = SomenteDigitos(documento);
    if (d.size() == 14)
        return QStringLiteral("%1.%2.%3/%4-%5").arg(d.mid(0, 2), d.mid(2, 3), d.mid(5, 3), d.mid(8, 4), d.mid(12, 2));
    if (d.size() == 11)
        return QStringLiteral("%1.%2.%3-%4").arg(d.mid(0, 3), d.mid(3, 3), d.mid(6, 3), d.mid(9, 2));
    // Neither length matched, so the caller's own text returns with its punctuation, not the
    // stripped digits.
    return documento;
}

QString FormatarCEP(int cep)
{
    if (cep <= 0)
        return {};
    // An int cannot hold leading zeros, so they are restored before the cut: 1001000 becomes
    // 01001000 and prints as 01001-000.
    const QString d = ZerosEsquerda(cep, 8);
    return d.left(5) + u'-' + d.mid(5);
}

QString FormatarFone(const QString& fone)
{
    const QString d = SomenteDigitos(fone);
    switch (d.size()) {
    case 8:
        return d.left(4) + u'-' + d.mid(4);
    case 9:
        return d.left(5) + u'-' + d.mid(5);
    case 10:
        return QStringLiteral("(%1) %2-%3").arg(d.left(2), d.mid(2, 4), d.mid(6));
    case 11:
        return QStringLiteral("(%1) %2-%3").arg(d.left(2), d.mid(2, 5), d.mid(7));
    default:
        return fone.trimmed();
    }
}

QString FormatarDataHora(const QDateTime& dataHora)
{
    return dataHora.isValid() ? dataHora.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) : QString();
}

QString FormatarHoraImpressao(int codigoUF)
{
    // The conversion to the state's clock comes before formatting, because the formatter prints
    // whatever local time the value carries.
    return FormatarDataHora(HoraNaUF(plataforma::agora(), CUFtoUF(codigoUF)));
}

QString FormatarData(const QDate& data)
{
    return data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString ZerosEsquerda(qint64 numero, int largura)
{
    // rightJustified pads but does not cut here, so a number longer than the width prints whole.
    return QString::number(numero).rightJustified(largura, u'0');
}

QString FormatarMilhares(qint64 numero)
{
    return formatarComMascara(Decimal(static_cast<long long>(numero)), QStringLiteral(",0"));
}

QString FormatarTelefoneDANFE(const QString& fone)
{
    QString d = SomenteDigitos(fone);
    if (d.isEmpty() || d == QLatin1String("0"))
        return {};
    // Remembered before the zero is dropped, because the ten-digit case needs it to recognise 0800
    // numbers.
    const bool zero = d.startsWith(u'0');
    if (zero)
        d.remove(0, 1);
    // Each * takes the next digit; the digits run out before the mask does only for short numbers.
    const auto aplica = [&d](const QString& mascara) {
        QString r;
        int i = 0;
        for (const QChar c : mascara)
            r += c == u'*' ? (i < d.size() ? d.at(i++) : QChar()) : c;
        // Null characters mark the places that got no digit; the mask's own signs stay, so 12345
        // gives 1234-5.
        r.remove(QChar());
        return r;
    };
    switch (d.size()) {
    case 9:
        return aplica(QStringLiteral("*****-****"));
    case 10:
        // 08001234567 arrives here as 8001234567. The lambda holds d by reference, so it sees the
        // zero put back and gives 0800-123-4567.
        if (zero && d.mid(1, 2) == QLatin1String("00")) {
            // A 0800-style number keeps its zero.
            d.prepend(u'0');
            return aplica(QStringLiteral("****-***-****"));
        }
        return aplica(QStringLiteral("(**)****-****"));
    case 11:
        return aplica(QStringLiteral("(**)*****-****"));
    case 12:
        return aplica(QStringLiteral("+**(**)****-****"));
    default:
        return d.size() < 9 ? aplica(QStringLiteral("****-****")) : aplica(QStringLiteral("+**(**)*****-****"));
    }
}

QString FormatarCEPDANFE(int cep)
{
    if (cep <= 0)
        return {};
    QString d = QString::number(cep);
    if (d.size() < 5)
        d = d.rightJustified(5, u'0');
    // 1310 was padded to 01310 above and now becomes 01310000, printed 01310-000, where
    // FormatarCEP would give 00001-310. The seven digits of 1001000 are padded on the left
    // instead.
    d = d.size() == 5 ? d.leftJustified(8, u'0') : d.rightJustified(8, u'0');
    return d.left(5) + u'-' + d.mid(5);
}

QString RemascararNumero(const QString& texto, int decMin, int decMax)
{
    QString limpo = texto.trimmed();
    limpo.remove(u'.');
    // The comma is replaced in a copy, because the mask routine below still receives the text with
    // its decimal comma.
    const std::optional<Decimal> valor = Decimal::parse(QString(limpo).replace(u',', u'.'));
    if (!valor)
        return texto;
    const QString mascara = Retorna_Mascara_Decimais(
        limpo, QStringLiteral("DECMIN=%1").arg(decMin), QStringLiteral("DECMAX=%1").arg(decMax));
    QString r = formatarComMascara(*valor, mascara);
    r.remove(u'.');
    return r;
}

} // namespace pellurix::dfe::printing
