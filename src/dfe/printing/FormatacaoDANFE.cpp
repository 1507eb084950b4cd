#include "dfe/printing/FormatacaoDANFE.h"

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
    return documento;
}

QString FormatarCEP(int cep)
{
    if (cep <= 0)
        return {};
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

QString FormatarData(const QDate& data)
{
    return data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString ZerosEsquerda(qint64 numero, int largura)
{
    return QString::number(numero).rightJustified(largura, u'0');
}

QString FormatarMilhares(qint64 numero)
{
    return formatarComMascara(Decimal(static_cast<long long>(numero)), QStringLiteral(",0"));
}

} // namespace pellurix::dfe::printing
