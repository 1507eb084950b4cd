/*
 * Builds the NFC-e consultation address, the QR-code link and the numeric key of a contingency
 * DANFE. Both links first settle the QR-code version from the configuration and the layout
 * version, then look up the base address for the state and environment under that version. The QR
 * link ends in a SHA-1 over its own parameters plus the CSC, so the printed parameters must be
 * exactly the hashed ones. The contingency key stands apart: it is static and computed from the
 * note alone.
 */
#include "dfe/nfe/componente/DfxNFe.h"

#include "dfe/core/tabelas/Estados.h"
#include "dfe/core/texto/ChaveAcesso.h"
#include "dfe/core/texto/FusoHorario.h"
#include "dfe/nfe/componente/NFeExcecao.h"
#include "dfe/nfe/modelo/NFe.h"

#include <QCryptographicHash>

// The two NFC-e links printed on the DANFC-e and the contingency key of a contingency DANFE.
namespace pellurix::dfe::nfe {

namespace {

// Encodes the UTF-8 bytes of the text as it stands: "A1" gives "4131". A Base64 digest is thus
// encoded character by character, not decoded first.
QString hexadecimal(const QString& texto, bool minusculas)
{
    const QString hex = QString::fromLatin1(texto.toUtf8().toHex());
    return minusculas ? hex : hex.toUpper();
}

QString sha1Hex(const QString& texto)
{
    return QString::fromLatin1(QCryptographicHash::hash(texto.toUtf8(), QCryptographicHash::Sha1).toHex()).toUpper();
}

QString valor2(const Decimal& valor)
{
    return valor.toString(2);
}

} // namespace

QString TDfxNFe::GetURLConsultaNFCe(int cUF, TdfxTipoAmbiente tpAmb, double versao)
{
    bool ok = false;
    const TdfxVersaoQrCode qr = GetVersaoQRCode(Configuracoes().Geral().VersaoQRCode, DblToVersaoDF(ok, versao));
    return LerURLDeParams(
        QStringLiteral("NFCe"), CUFtoUF(cUF), tpAmb, QStringLiteral("URL-ConsultaNFCe"), VersaoQrCodeToDbl(qr));
}

QString TDfxNFe::GetURLQRCode(int cUF, TdfxTipoAmbiente tpAmb, const QString& chave, const QString& destinatario,
    const QDateTime& emissao, const Decimal& vNF, const Decimal& vICMS, const QString& digestValue, double versao)
{
    // A maker set from outside takes over completely and before the CSC check, so it also works
    // where no CSC is configured.
    if (QRCode)
        return QRCode(cUF, tpAmb, chave, destinatario, emissao, vNF, vICMS, digestValue, versao);
    const TGeralConfNFe& geral = Configuracoes().Geral();
    // No stand-in token: a QR code without the branch's own CSC would be refused by every authority.
    if (geral.CSC().isEmpty())
        throw EDfxNFeException(QStringLiteral("CSC da NFC-e não configurado: informe o identificador e o código de "
                                              "segurança do contribuinte (CSC) da filial."));
    bool ok = false;
    const TdfxVersaoQrCode qr = GetVersaoQRCode(geral.VersaoQRCode, DblToVersaoDF(ok, versao));
    const QString base
        = LerURLDeParams(QStringLiteral("NFCe"), CUFtoUF(cUF), tpAmb, QStringLiteral("URL-QRCode"), VersaoQrCodeToDbl(qr));
    // The key as it stands, the letters of an alphanumeric CNPJ kept (they are part of what is hashed).
    const QString caracteresChave = CaracteresChave(chave);
    const QString dest = destinatario.trimmed();
    // These three states get lower-case hexadecimal, the others upper-case. The case is part of
    // the hashed text, so date and digest must follow the same choice.
    const bool minusculas = cUF == 35 || cUF == 41 || cUF == 50;
    const QString dataHora = emissao.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))
        + OffsetUTC(emissao, cUF, Configuracoes().WebServices().TimeZoneConf);
    const QString digestHex = hexadecimal(digestValue, minusculas);
    const int idToken = geral.IdCSC().toInt();
    const QString ambiente = tpAmb == TdfxTipoAmbiente::taProducao ? QStringLiteral("1") : QStringLiteral("2");

    if (qr < TdfxVersaoQrCode::veqr200) {
        const QString token = QString::number(idToken).rightJustified(6, QLatin1Char('0'));
        QString parametros
            = QStringLiteral("chNFe=") + caracteresChave + QStringLiteral("&nVersao=100&tpAmb=") + ambiente;
        if (!dest.isEmpty())
            parametros += QStringLiteral("&cDest=") + dest;
        parametros += QStringLiteral("&dhEmi=") + hexadecimal(dataHora, minusculas) + QStringLiteral("&vNF=")
            + valor2(vNF) + QStringLiteral("&vICMS=") + valor2(vICMS) + QStringLiteral("&digVal=") + digestHex
            + QStringLiteral("&cIdToken=");
        // The hash covers everything up to "&cIdToken=", the six-digit token and then the CSC. The
        // link repeats that text without the CSC, which enters only through the hash.
        const QString hash = sha1Hex(parametros + token + geral.CSC());
        return base + (base.contains(QLatin1Char('?')) ? QStringLiteral("&") : QStringLiteral("?")) + parametros
            + token + QStringLiteral("&cHashQRCode=") + hash;
    }
    QString parametros = caracteresChave + QStringLiteral("|2|") + ambiente + QLatin1Char('|');
    // Index 34 of the key, counted from 0, is the emission type, and 9 means offline contingency:
    // only then do day, total and digest join the text. The size test keeps at() in range for a
    // short key.
    if (caracteresChave.size() >= 35 && caracteresChave.at(34) == QLatin1Char('9'))
        parametros += emissao.toString(QStringLiteral("dd")) + QLatin1Char('|') + valor2(vNF) + QLatin1Char('|')
            + digestHex + QLatin1Char('|');
    // Unlike the older layout, the token loses its leading zeros here: "000001" becomes "1". In
    // the hashed text the CSC follows it with no separator.
    const QString token = QString::number(idToken);
    const QString hash = sha1Hex(parametros + token + geral.CSC());
    return base + (base.contains(QLatin1String("?p=")) ? QString() : QStringLiteral("?p=")) + parametros + token
        + QLatin1Char('|') + hash;
}

QString TDfxNFe::GerarChaveContingencia(const TNFe& nfe)
{
    const bool exterior = nfe.Dest.EnderDest.UF == QLatin1String("EX");
    QString chave;
    if (exterior)
        chave = QStringLiteral("99");
    else {
        // The state is the first two digits of the municipality code: 3550308 gives "35".
        const int municipio = nfe.Ide.tpNF == TdfxTpNF::tnSaida ? nfe.Dest.EnderDest.cMun : nfe.Emit.EnderEmit.cMun;
        chave = QString::number(municipio).left(2).rightJustified(2, QLatin1Char('0'));
    }
    switch (nfe.Ide.tpEmis) {
    case TdfxTipoEmissao::teContingencia:
        chave += QLatin1Char('2');
        break;
    case TdfxTipoEmissao::teFSDA:
        chave += QLatin1Char('5');
        break;
    case TdfxTipoEmissao::teSVCAN:
        chave += QLatin1Char('6');
        break;
    case TdfxTipoEmissao::teSVCRS:
        chave += QLatin1Char('7');
        break;
    default:
        chave += QLatin1Char('0');
    }
    chave += exterior ? QString(14, QLatin1Char('0')) : nfe.Dest.CNPJCPF.rightJustified(14, QLatin1Char('0'));
    // The total goes in as whole cents: 1234.56 becomes 123456, then "00000000123456".
    const Decimal centavos = (nfe.Total.ICMSTot.vNF.valor() * Decimal(100)).arredondado(0, Arredondamento::MeioParaCima);
    chave += centavos.toString(0).rightJustified(14, QLatin1Char('0'));
    chave += nfe.Total.ICMSTot.vICMS.positivo() ? QLatin1Char('1') : QLatin1Char('2');
    chave += nfe.Total.ICMSTot.vST.positivo() ? QLatin1Char('1') : QLatin1Char('2');
    chave += nfe.Ide.dEmi.toString(QStringLiteral("dd"));

    // Weights are laid out from the left so that the last of 35 digits (34 % 8 = 2) gets weight 2
    // and they rise to 9 going leftwards. Another length would shift them, hence the size test
    // below.
    static constexpr int kPesos[] = { 4, 3, 2, 9, 8, 7, 6, 5 };
    int soma = 0;
    bool numerico = chave.size() == 35;
    for (int i = 0; i < chave.size() && numerico; ++i) {
        if (!chave.at(i).isDigit())
            numerico = false;
        else
            soma += chave.at(i).digitValue() * kPesos[i % 8];
    }
    int digito = 0;
    if (numerico) {
        const int resto = soma % 11;
        // A remainder of 4 gives 7; 0 and 1 give 0, because 11 - resto would not fit one digit. A
        // key that is not 35 digits skips this and ends in 0.
        digito = resto <= 1 ? 0 : 11 - resto;
    }
    return chave + QString::number(digito);
}

} // namespace pellurix::dfe::nfe
