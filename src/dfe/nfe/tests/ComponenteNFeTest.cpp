/*
 * Compares the component's QR code URLs and contingency key with values put together independently
 * in the tests. The fixture writes a small services table to a temporary folder, points the
 * component at it and sets the CSC; qr then fixes the emission time, amounts and digest, so an
 * expected URL varies with the state, key, recipient and configured version. The contingency key
 * comes from a static method that takes just the note, so its test uses none of that setup.
 */
#include "dfe/nfe/componente/DfxNFe.h"

#include "CatalogoNFe.h"
#include "dfe/core/tests/CertificadosTeste.h"
#include "dfe/core/texto/ChaveAcesso.h"
#include "dfe/nfe/componente/NFeExcecao.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The NFC-e QR code (its hash recomputed by openssl) and the contingency key (its check digit computed here
// by the plain rule).
namespace pellurix::dfe::nfe {
namespace {

const QString kCSC = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");

QString sha1(const QString& texto)
{
    // openssl prints a label, a space and then the hash with a line break, hence the cut after the
    // last space and the trim.
    const QByteArray saida = dfe::teste::executar(QStringLiteral("openssl"), { QStringLiteral("dgst"), QStringLiteral("-sha1") },
        {}, texto.toUtf8());
    return QString::fromLatin1(saida.mid(saida.lastIndexOf(' ') + 1).trimmed()).toUpper();
}

// Encodes the characters of the text, not the bytes a Base64 digest stands for: "d4" becomes
// "6434".
QString hex(const QString& texto, bool minusculas)
{
    const QString h = QString::fromLatin1(texto.toUtf8().toHex());
    return minusculas ? h : h.toUpper();
}

// Keys as the library makes them, for a numeric and an alphanumeric CNPJ (whose letters the key keeps).
const QString kCnpjs[] = { QStringLiteral("11222333000181"), QStringLiteral("12ABC34501DE35") };

QString chave(int cUF, int tpEmis, const QString& cnpj = kCnpjs[0])
{
    return GerarChaveAcesso(cUF, QDate(2024, 5, 2), cnpj, 1, 77, tpEmis, 12345678, 65);
}

class ComponenteNFe : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_nfe.InicializarNFe();
        QFile tabela(m_pasta.filePath(QStringLiteral("servicos.ini")));
        tabela.open(QIODevice::WriteOnly);
        // The four addresses cover the ways of joining parameters: one without a query gets "?p="
        // in version 2 or "?" in version 1, one ending in "?p=" is used as it is, and one that
        // already has a parameter gets "&".
        tabela.write("[NFCe_SP_H]\nURL-QRCode_2.00=https://sp.test/qrcode\nURL-QRCode_1.00=https://sp.test/qr1?x=1\n"
                     "[NFCe_DF_H]\nURL-QRCode_2.00=https://df.test/qrcode?p=\nURL-QRCode_1.00=https://df.test/qr1\n");
        tabela.close();
        m_nfe.Configuracoes().Arquivos().setIniServicos(tabela.fileName());
        m_nfe.Configuracoes().Geral().SetIdCSC(QStringLiteral("1"));
        m_nfe.Configuracoes().Geral().SetCSC(kCSC);
        m_nfe.Configuracoes().WebServices().TimeZoneConf.ModoDeteccao = TTimeZoneModoDeteccao::tzPCN;
    }
    QString qr(int cUF, const QString& k, const QString& destinatario = {})
    {
        return m_nfe.GetURLQRCode(cUF, TdfxTipoAmbiente::taHomologacao, k, destinatario, m_emissao, teste::dec("10.50"),
            teste::dec("1.89"), m_digest, 4.0);
    }

    // Declared before the component, so the folder is removed after the component is destroyed.
    QTemporaryDir m_pasta;
    TDfxNFe m_nfe;
    const QDateTime m_emissao { QDate(2024, 5, 2), QTime(10, 20, 30) };
    // Contains +, / and =, which have a meaning in a URL, so a digest placed there without hex
    // encoding would show.
    const QString m_digest = QStringLiteral("d4Gx+3Yz/AbC=");
};

TEST_F(ComponenteNFe, QRCodeVersao2NormalEContingencia)
{
    for (const QString& cnpj : kCnpjs)
        for (const int cUF : { 35, 53 }) {
            SCOPED_TRACE(cnpj.toStdString() + " " + std::to_string(cUF));
            const QString base
                = cUF == 35 ? QStringLiteral("https://sp.test/qrcode?p=") : QStringLiteral("https://df.test/qrcode?p=");
            const QString normal = chave(cUF, 1, cnpj);
            ASSERT_EQ(normal.size(), 44);
            QString parametros = normal + QStringLiteral("|2|2|");
            // The hash input ends with the CSC's id and the CSC with no bar between them, while
            // the URL has a bar after the id and never shows the CSC.
            EXPECT_EQ(qr(cUF, normal),
                base + parametros + QStringLiteral("1|") + sha1(parametros + QStringLiteral("1") + kCSC));
            // The key as the note's Id carries it.
            EXPECT_EQ(qr(cUF, QStringLiteral("NFe") + normal), qr(cUF, normal));

            const QString contingencia = chave(cUF, 9, cnpj);
            // The arguments of qr are the same as for the normal key, so the emission type 9
            // inside the key is what selects this longer form: day of emission "02", total and hex
            // digest. The hex is lower case for state 35 and upper case for 53.
            parametros = contingencia + QStringLiteral("|2|2|02|10.50|") + hex(m_digest, cUF == 35) + QLatin1Char('|');
            EXPECT_EQ(qr(cUF, contingencia),
                base + parametros + QStringLiteral("1|") + sha1(parametros + QStringLiteral("1") + kCSC));
        }
}

TEST_F(ComponenteNFe, QRCodeVersao1ComESemDestinatario)
{
    m_nfe.Configuracoes().Geral().VersaoQRCode = TdfxVersaoQrCode::veqr100;
    for (const QString& cnpj : kCnpjs)
        for (const int cUF : { 35, 53 }) {
            for (const QString& destinatario : { QString(), QStringLiteral("12345678909") }) {
                SCOPED_TRACE(cnpj.toStdString() + " " + std::to_string(cUF));
                const QString k = chave(cUF, 1, cnpj);
                const QString offset = cUF == 35 || cUF == 53 ? QStringLiteral("-03:00") : QString();
                QString p = QStringLiteral("chNFe=") + k + QStringLiteral("&nVersao=100&tpAmb=2");
                if (!destinatario.isEmpty())
                    p += QStringLiteral("&cDest=") + destinatario;
                p += QStringLiteral("&dhEmi=") + hex(QStringLiteral("2024-05-02T10:20:30") + offset, cUF == 35)
                    + QStringLiteral("&vNF=10.50&vICMS=1.89&digVal=") + hex(m_digest, cUF == 35)
                    + QStringLiteral("&cIdToken=");
                const QString base
                    = cUF == 35 ? QStringLiteral("https://sp.test/qr1?x=1&") : QStringLiteral("https://df.test/qr1?");
                // The leading space checks trimming: a lone space counts as no recipient and
                // leaves cDest out, and " 12345678909" gives the bare number. Version 1 pads the
                // CSC's id to "000001", where version 2 writes "1".
                EXPECT_EQ(qr(cUF, k, QLatin1Char(' ') + destinatario),
                    base + p + QStringLiteral("000001&cHashQRCode=") + sha1(p + QStringLiteral("000001") + kCSC));
            }
        }
}

TEST_F(ComponenteNFe, SemCSCNaoHaQRCode)
{
    m_nfe.Configuracoes().Geral().SetCSC({});
    // Without a CSC there is no hash to compute, so the call throws instead of returning a URL.
    EXPECT_THROW(qr(35, chave(35, 1)), EDfxNFeException);
}

TEST_F(ComponenteNFe, ChaveDeContingencia)
{
    auto nfe = teste::documentoBase(55);
    nfe->Ide.tpNF = TdfxTpNF::tnSaida;
    nfe->Ide.tpEmis = TdfxTipoEmissao::teFSDA;
    nfe->Ide.dEmi = QDateTime(QDate(2024, 5, 7), QTime(9, 0));
    nfe->Dest.CNPJCPF = QStringLiteral("12345678909");
    nfe->Dest.EnderDest.UF = QStringLiteral("RJ");
    nfe->Dest.EnderDest.cMun = 3304557;
    nfe->Total.ICMSTot.vNF = teste::dec("1234.565");
    nfe->Total.ICMSTot.vICMS = teste::dec("10");
    nfe->Total.ICMSTot.vST = teste::dec("0");
    // State of the recipient, emission type, CPF padded to 14 digits, total in cents, the ICMS and
    // ST indicators, and the day. The total 1234.565 becomes 123457, which shows the half cent
    // rounded up; "12" stands for ICMS present and ST absent.
    const QString corpo = QStringLiteral("33") + QStringLiteral("5") + QStringLiteral("00012345678909")
        + QStringLiteral("00000000123457") + QStringLiteral("12") + QStringLiteral("07");
    ASSERT_EQ(corpo.size(), 35);
    // Weights 4, 3, 2 and then 9 down to 2 over and over, from the left.
    int soma = 0;
    for (int i = 0; i < 35; ++i) {
        const int peso = i < 3 ? 4 - i : 9 - (i - 3) % 8;
        soma += corpo.at(i).digitValue() * peso;
    }
    // For this body the sum is 507 and 507 % 11 is 1, so the digit is 0; remainders 0 and 1 would
    // otherwise give 11 and 10, which do not fit one digit.
    const int resto = soma % 11;
    const int digito = resto < 2 ? 0 : 11 - resto;
    EXPECT_EQ(TDfxNFe::GerarChaveContingencia(*nfe), corpo + QString::number(digito));

    // The recipient still has its CPF and municipality, so the expected 99 and fourteen zeros show
    // that the state "EX" alone overrides them.
    nfe->Dest.EnderDest.UF = QStringLiteral("EX");
    const QString exterior = TDfxNFe::GerarChaveContingencia(*nfe);
    EXPECT_TRUE(exterior.startsWith(QStringLiteral("995") + QString(14, QLatin1Char('0')))) << exterior.toStdString();
}

} // namespace
} // namespace pellurix::dfe::nfe
