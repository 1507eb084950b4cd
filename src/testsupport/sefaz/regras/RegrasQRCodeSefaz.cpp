#include "testsupport/sefaz/regras/RegrasSefaz.h"

#include <QCryptographicHash>
#include <QUrl>

// The QR code of a consumer's note (version 2): the state's address, the key, the version, and the hash made
// with the company's CSC, which only the company and the authority know.
namespace pellurix::teste {

namespace {

// The digest value of the note's signature as the QR code of a contingency note carries it: its characters in
// hexadecimal.
QString digestHexa(const NoSefaz& nfe)
{
    return QString::fromLatin1(nfe.txt(QStringLiteral("Signature/SignedInfo/Reference/DigestValue")).toLatin1().toHex());
}

} // namespace

RejeicaoSefaz Confere_QRCode_NFCe(const NoSefaz& nfe, const ContextoSefaz& c)
{
    const NoSefaz* inf = nfe.filho(QStringLiteral("infNFe"));
    if (!inf || inf->txt(QStringLiteral("ide/mod")) != QLatin1String("65"))
        return {};
    const QString qr = nfe.txt(QStringLiteral("infNFeSupl/qrCode"));
    const qsizetype interrogacao = qr.indexOf(QLatin1Char('?'));
    const QString endereco = qr.left(interrogacao);
    const QString publicada = c.urlsQRCode.value(inf->txt(QStringLiteral("emit/enderEmit/UF"))
        + (inf->txt(QStringLiteral("ide/tpAmb")) == QLatin1String("1") ? QStringLiteral("_P") : QStringLiteral("_H")));
    if (!publicada.isEmpty() && endereco.compare(publicada, Qt::CaseInsensitive) != 0)
        return Rejeicao_Sefaz(395, "Endereco do site da UF da Consulta via QR-Code diverge do previsto");
    const QString parametros = QUrl::fromPercentEncoding(qr.mid(interrogacao + 1).toLatin1());
    const QStringList p = parametros.startsWith(QLatin1String("p=")) ? parametros.mid(2).split(QLatin1Char('|'))
                                                                      : QStringList();
    const QString chave = inf->atributos.value(QStringLiteral("Id")).mid(3);
    if (p.value(0) != chave)
        return Rejeicao_Sefaz(397, "Parametro do QR-Code divergente da Nota Fiscal (chAcesso)");
    if (p.value(1) != QLatin1String("2"))
        return Rejeicao_Sefaz(398, "Parametro nVersao do QR-Code difere do previsto");
    // Online: key|version|environment|CSC id|hash; in contingency the day of issue, the total and the digest
    // come before the CSC id. The hash is over the parameters as they came; each must tell the note's own value (a
    // hexadecimal digest in either case).
    const bool contingencia = inf->txt(QStringLiteral("ide/tpEmis")) == QLatin1String("9");
    const qsizetype campos = contingencia ? 8 : 5;
    QStringList esperados { chave, QStringLiteral("2"), inf->txt(QStringLiteral("ide/tpAmb")) };
    if (contingencia)
        esperados << inf->txt(QStringLiteral("ide/dhEmi")).mid(8, 2) << inf->txt(QStringLiteral("total/ICMSTot/vNF"))
                  << digestHexa(nfe);
    const QString idCSC = p.value(campos - 2);
    esperados << idCSC;
    // A double told no CSC cannot know the hash.
    if (c.cscs.isEmpty())
        return {};
    const QString csc = c.cscs.value(idCSC.toInt());
    const QStringList recebidos = p.mid(0, campos - 1);
    bool iguais = recebidos.size() == esperados.size();
    for (qsizetype i = 0; iguais && i < esperados.size(); ++i)
        iguais = recebidos.at(i).compare(esperados.at(i), Qt::CaseInsensitive) == 0;
    const QByteArray hash
        = QCryptographicHash::hash((recebidos.join(QLatin1Char('|')) + csc).toUtf8(), QCryptographicHash::Sha1).toHex();
    if (p.size() != campos || csc.isEmpty() || !iguais || p.value(campos - 1).toLatin1().toLower() != hash)
        return Rejeicao_Sefaz(464, "Codigo de Hash no QR-Code difere do calculado");
    return {};
}

} // namespace pellurix::teste
