/*
 * Checks the certificate facade TDFeSSL, mostly against the openssl command: what it reads from a
 * PFX, which holder document it finds, the digests and signatures it makes and the errors it
 * raises. The certificates come from the shared CertificadosTeste::instancia(), and Facade points
 * a TDFeSSL at one of them. Some tests call CarregarCertificado first, others go straight to
 * CertCNPJ, CalcHash or ValidarCNPJCertificado and rely on those to obtain the certificate.
 * Refusals arrive as EDfxDFeException, often told apart by their message. The count of PFX
 * openings belongs to the whole process, so it is compared by difference.
 */
#include "CertificadosTeste.h"
#include "dfe/core/seguranca/DFeOpenSSL.h"
#include "dfe/core/seguranca/DFeSSL.h"
#include "dfe/core/seguranca/DadosCertificado.h"
#include "dfe/core/texto/DFeExcecao.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pellurix::dfe {
namespace {

using teste::CertificadosTeste;

// `nome` is a file name without its extension: "empresa" selects empresa.pfx in the shared folder.
// The default password is the one the set was exported with; a test passes another to provoke a
// refusal.
struct Facade : TDFeSSL {
    explicit Facade(const QString& nome, const QString& senha = QLatin1String(CertificadosTeste::kSenha))
    {
        setSSLCryptLib(TSSLCryptLib::cryOpenSSL);
        setArquivoPFX(CertificadosTeste::instancia().arquivo(nome + QStringLiteral(".pfx")));
        setSenha(senha);
    }
};

TEST(CertificadoTest, DadosDoCertificadoComoOOpensslOsLe)
{
    // Expected values are asked of openssl at run time, because keys, serials and dates are made
    // anew with the set and cannot be written down here.
    const auto& c = CertificadosTeste::instancia();
    Facade ssl(QStringLiteral("empresa"));
    ssl.CarregarCertificado();
    const TDadosCertificado& d = ssl.DadosCertificado();

    const QString pem = c.arquivo(QStringLiteral("empresa.pem"));
    // openssl prints `serial=` and the hexadecimal number; section 1 after splitting at '=' keeps
    // the number alone, and trimmed() drops the line end that would break the comparison.
    const QString serie = QString::fromLatin1(teste::executar(QStringLiteral("openssl"),
                                                  { QStringLiteral("x509"), QStringLiteral("-in"), pem,
                                                      QStringLiteral("-noout"), QStringLiteral("-serial") }))
                              .trimmed()
                              .section(QLatin1Char('='), 1);
    // The fingerprint comes as a label, '=' and byte pairs joined by colons. Cutting at '=' and
    // removing the colons leaves the 40 hexadecimal digits that ThumbPrint must hold.
    const QString sha1
        = QString::fromLatin1(teste::executar(QStringLiteral("openssl"),
                                  { QStringLiteral("x509"), QStringLiteral("-in"), pem, QStringLiteral("-noout"),
                                      QStringLiteral("-fingerprint"), QStringLiteral("-sha1") }))
              .trimmed()
              .section(QLatin1Char('='), 1)
              .remove(QLatin1Char(':'));
    EXPECT_EQ(d.NumeroSerie, serie);
    EXPECT_EQ(d.ThumbPrint, sha1);
    // The subject's CN is "EMPRESA TESTE:11222333000181": the part before the colon is expected as
    // the name, the part after it as the CNPJ.
    EXPECT_EQ(d.RazaoSocial(), QStringLiteral("EMPRESA TESTE"));
    EXPECT_EQ(d.CNPJ, QLatin1String(CertificadosTeste::kCnpj));
    // The issuer's CN is "AC TESTE RFB v5", so the expected name is only its beginning.
    EXPECT_EQ(d.CertificadoraNome(), QStringLiteral("AC TESTE"));
    EXPECT_EQ(d.Tipo, 1);
    // The leaf is issued for 365 days when the set is made, so 300 leaves a wide margin for clock
    // and time zone differences.
    EXPECT_GT(d.DataVenc, QDateTime::currentDateTime().addDays(300));
    // Comparing the decoded DER byte for byte shows that the certificate is handed on unchanged,
    // not merely that its fields were read.
    EXPECT_EQ(QByteArray::fromBase64(d.DERBase64.toLatin1()),
        teste::executar(QStringLiteral("openssl"),
            { QStringLiteral("x509"), QStringLiteral("-in"), pem, QStringLiteral("-outform"), QStringLiteral("DER") }));
    // Loading from the file turned the source into the bytes read.
    EXPECT_TRUE(ssl.ArquivoPFX().isEmpty());
    EXPECT_FALSE(ssl.DadosPFX().isEmpty());
}

TEST(CertificadoTest, DocumentoDoTitularPelaExtensaoIcpBrasil)
{
    struct Caso {
        const char* nome;
        const char* documento;
    };
    // Neither CN holds a number, so both must come from the subjectAltName. For "semcnpj" the
    // field is the CNPJ itself; for "pessoa" it is 0101198052998224725 followed by zeros, where
    // the CPF 52998224725 comes after the first 8 digits.
    for (const Caso& caso : { Caso { "semcnpj", "11222333000181" }, Caso { "pessoa", "52998224725" } }) {
        Facade ssl(QLatin1String(caso.nome));
        EXPECT_EQ(ssl.CertCNPJ(), QLatin1String(caso.documento)) << caso.nome;
    }
}

TEST(CertificadoTest, SenhaErradaEFontesAusentes)
{
    // The file exists and is intact, so the password is the only thing that can be refused.
    Facade ssl(QStringLiteral("empresa"), QStringLiteral("errada"));
    try {
        ssl.CarregarCertificado();
        FAIL();
    } catch (const EDfxDFeException& e) {
        // Only the start is compared, since what follows "Error: " is a detail this test does not
        // fix.
        EXPECT_TRUE(e.mensagem().startsWith(
            QStringLiteral("Erro ao ler informações do Certificado.\r\nProvavelmente a senha está errada\r\nError: ")))
            << e.mensagem().toStdString();
    }
    // A plain TDFeSSL has no file, bytes, URL or serial number, which must be an error and not an
    // empty certificate. The same object is then given a missing path, so the earlier failure must
    // not hide the new message.
    TDFeSSL vazia;
    vazia.setSSLCryptLib(TSSLCryptLib::cryOpenSSL);
    EXPECT_THROW(vazia.CarregarCertificado(), EDfxDFeException);
    vazia.setArquivoPFX(QStringLiteral("/nao/existe.pfx"));
    try {
        vazia.CarregarCertificado();
        FAIL();
    } catch (const EDfxDFeException& e) {
        EXPECT_EQ(e.mensagem(), QStringLiteral("Arquivo: /nao/existe.pfx não encontrado"));
    }
}

TEST(CertificadoTest, FontesDoCertificadoSeExcluem)
{
    // Nothing is loaded in this test: only the setters and what each one clears are exercised, so
    // the file and the address need not exist.
    TDFeSSL ssl;
    ssl.setArquivoPFX(QStringLiteral("a.pfx"));
    ssl.setURLPFX(QStringLiteral("https://exemplo/a.pfx"));
    EXPECT_EQ(ssl.ArquivoPFX(), QStringLiteral("a.pfx")); // the file caches the download
    // The serial number is stored without spaces and in capitals, " 0a 1b c2 " becoming "0A1BC2",
    // and selecting by serial clears both the file and the URL.
    ssl.setNumeroSerie(QStringLiteral(" 0a 1b c2 "));
    EXPECT_EQ(ssl.NumeroSerie(), QStringLiteral("0A1BC2"));
    EXPECT_TRUE(ssl.ArquivoPFX().isEmpty());
    EXPECT_TRUE(ssl.URLPFX().isEmpty());
    // Bytes given directly replace the serial number as the source.
    ssl.setDadosPFX("x");
    EXPECT_TRUE(ssl.NumeroSerie().isEmpty());
    // Setting an empty path must not count as choosing a source; otherwise it would wipe the bytes
    // set just before.
    ssl.setArquivoPFX({});
    EXPECT_EQ(ssl.DadosPFX(), QByteArray("x"));
}

TEST(CertificadoTest, DigestsEAssinaturasConferemComOOpenssl)
{
    const auto& c = CertificadosTeste::instancia();
    Facade ssl(QStringLiteral("empresa"));
    const QByteArray texto = "conteúdo a assinar";
    // A SHA-1 digest has 20 bytes, hence 40 hexadecimal characters, and they are expected in
    // capitals. The last argument false asks for the bare digest, true for a signature.
    const QByteArray hexa = ssl.CalcHash(texto, TSSLDgst::dgstSHA1, TSSLHashOutput::outHexa, false);
    EXPECT_EQ(hexa.size(), 40);
    EXPECT_EQ(hexa, hexa.toUpper());
    EXPECT_EQ(ssl.CalcHash(texto, TSSLDgst::dgstSHA256, TSSLHashOutput::outBinary, false),
        teste::executar(QStringLiteral("openssl"),
            { QStringLiteral("dgst"), QStringLiteral("-sha256"), QStringLiteral("-binary") }, {}, texto));

    const QByteArray assinatura = ssl.CalcHash(texto, TSSLDgst::dgstSHA256, TSSLHashOutput::outBinary, true);
    // The test keys are RSA of 2048 bits, and a signature is as long as the key: 2048 / 8 = 256
    // bytes.
    EXPECT_EQ(assinatura.size(), 256);
    // Byte equality is a fair test because openssl signs here with PKCS#1 v1.5 padding, which has
    // no random part: the same key and text give the same signature.
    EXPECT_EQ(assinatura,
        teste::executar(QStringLiteral("openssl"),
            { QStringLiteral("dgst"), QStringLiteral("-sha256"), QStringLiteral("-sign"),
                c.arquivo(QStringLiteral("empresa.key")) },
            {}, texto));
    EXPECT_TRUE(ssl.ValidarHash(texto, TSSLDgst::dgstSHA256, assinatura, true));
    // One added space is enough to change the digest, so the same signature must no longer match.
    EXPECT_FALSE(ssl.ValidarHash(texto + ' ', TSSLDgst::dgstSHA256, assinatura, true));
    // Empty content is refused instead of yielding the digest of nothing.
    EXPECT_THROW(ssl.CalcHash({}, TSSLDgst::dgstSHA1, TSSLHashOutput::outHexa, false), EDfxDFeException);
}

// A certificate file is decoded once per process: the next facade with the same file and password reuses what
// opened and signs with it as the first one does, also after other facades let it go; another password goes
// through the file again, and a wrong one is still refused as such.
TEST(CertificadoTest, ArquivoDecodificadoUmaVezPorProcesso)
{
    const auto& c = CertificadosTeste::instancia();
    const QByteArray texto = "conteúdo a assinar";
    const QByteArray esperada = teste::executar(QStringLiteral("openssl"),
        { QStringLiteral("dgst"), QStringLiteral("-sha256"), QStringLiteral("-sign"),
            c.arquivo(QStringLiteral("empresa.key")) },
        {}, texto);
    Facade primeira(QStringLiteral("empresa"));
    primeira.CarregarCertificado();
    // Taken after the first load, so that openings made by earlier tests in this process, or by
    // `primeira` itself, do not count against `segunda`.
    const int aberturas = aberturasPfx();
    {
        // The inner block destroys `segunda` before `primeira` signs again below: releasing one
        // facade must not free a key that another still uses.
        Facade segunda(QStringLiteral("empresa"));
        segunda.CarregarCertificado();
        EXPECT_EQ(aberturasPfx(), aberturas);
        EXPECT_EQ(segunda.DadosCertificado().NumeroSerie, primeira.DadosCertificado().NumeroSerie);
        EXPECT_EQ(segunda.DadosCertificado().DERBase64, primeira.DadosCertificado().DERBase64);
        EXPECT_EQ(segunda.CertCNPJ(), QLatin1String(CertificadosTeste::kCnpj));
        EXPECT_EQ(segunda.CalcHash(texto, TSSLDgst::dgstSHA256, TSSLHashOutput::outBinary, true), esperada);
    }
    EXPECT_EQ(primeira.CalcHash(texto, TSSLDgst::dgstSHA256, TSSLHashOutput::outBinary, true), esperada);
    Facade outra(QStringLiteral("pessoa"));
    outra.CarregarCertificado();
    // The two leaves come from one CA, which gives each a serial of its own, so equal serials
    // would mean the wrong certificate was reused.
    EXPECT_NE(outra.DadosCertificado().NumeroSerie, primeira.DadosCertificado().NumeroSerie);
    // Read after "pessoa" has been loaded, so the difference below belongs to the wrong password
    // alone.
    const int antesDaErrada = aberturasPfx();
    Facade errada(QStringLiteral("empresa"), QStringLiteral("errada"));
    try {
        errada.CarregarCertificado();
        FAIL();
    } catch (const EDfxDFeException& e) {
        EXPECT_TRUE(e.mensagem().contains(QStringLiteral("Provavelmente a senha está errada")))
            << e.mensagem().toStdString();
    }
    // The wrong password must cost exactly one opening. A count without change would mean it was
    // answered from the earlier load.
    EXPECT_EQ(aberturasPfx(), antesDaErrada + 1);
    // With the right password and the path set again, the same object recovers. The count stays at
    // antesDaErrada + 1 because this file and password were already opened for `primeira`.
    errada.setSenha(QLatin1String(CertificadosTeste::kSenha));
    errada.setArquivoPFX(c.arquivo(QStringLiteral("empresa.pfx")));
    errada.CarregarCertificado();
    EXPECT_EQ(aberturasPfx(), antesDaErrada + 1);
    EXPECT_EQ(errada.CalcHash(texto, TSSLDgst::dgstSHA256, TSSLHashOutput::outBinary, true), esperada);
}

// The company is its CNPJ's first 8 characters, numeric or alphanumeric; what cannot be compared is refused.
TEST(CertificadoTest, CnpjDoDocumentoContraOCertificado)
{
    const QString iguais;
    const QString diferente = QStringLiteral("O CNPJ do Documento é diferente do CNPJ do Certificado Digital");
    const QString invalido = QStringLiteral("Erro CNPJ Documento: CNPJ inválido");
    const QString ilegivel = QStringLiteral("O CNPJ do Certificado Digital não pôde ser lido");
    // `resultado` is a reference, so the four strings above must outlive the table.
    struct Caso {
        const char* certificado;
        const char* documento;
        const QString& resultado; // empty: accepted
    };
    // The document's own validity comes before the comparison: 11222333000100 shares the
    // certificate's first 8 characters, 11222333, yet is invalid because its check digits should
    // be 81. 11.222.333/0002-62 is valid with the same 8 and passes. An 11-digit CPF passes
    // uncompared.
    const Caso casos[] = {
        { "empresa", "11.222.333/0001-81", iguais },
        { "empresa", "11.222.333/0002-62", iguais }, // another branch
        { "empresa", "529.982.247-25", iguais }, // a CPF issuer is not compared
        { "empresa", "11444777000161", diferente },
        { "empresa", "12.ABC.345/01DE-35", diferente },
        { "empresa", "11222333000100", invalido },
        { "empresa", "", invalido },
        { "empresa", "1122233300018", invalido },
        { "alfanumerico", "12.ABC.345/01DE-35", iguais },
        { "alfanumerico", "12abc34502de06", iguais }, // another branch, typed in small letters
        { "alfanumerico", "99.XYZ.888/01AB-40", diferente },
        { "alfanumerico", "11.222.333/0001-81", diferente },
        { "alfanumerico", "12.ABC.345/01DE-36", invalido },
        { "alfasan", "12ABC34501DE35", iguais }, // read from the ICP-Brasil field
        { "alfasan", "99XYZ88801AB40", diferente },
        { "semcnpj", "11222333000181", iguais },
        { "pessoa", "11222333000181", diferente }, // a person's certificate never signs for a company
        { "anonimo", "11222333000181", ilegivel },
        { "anonimo", "12ABC34501DE35", ilegivel },
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string(caso.certificado) + " / " + caso.documento);
        Facade ssl(QLatin1String(caso.certificado));
        // Returning normally is acceptance, so the check inside the try fails for a row that
        // expects a message.
        try {
            ssl.ValidarCNPJCertificado(QLatin1String(caso.documento));
            EXPECT_TRUE(caso.resultado.isEmpty()) << "accepted";
        } catch (const EDfxDFeException& e) {
            // Checked apart from the prefix because any message starts with an empty text:
            // startsWith alone would let a wrongly refused row pass.
            EXPECT_FALSE(caso.resultado.isEmpty()) << e.mensagem().toStdString();
            EXPECT_TRUE(e.mensagem().startsWith(caso.resultado)) << e.mensagem().toStdString();
        }
    }
    // One certificate has the CNPJ in its CN, the other only in the extension; both must give the
    // same 14 characters without punctuation.
    EXPECT_EQ(Facade(QStringLiteral("alfanumerico")).CertCNPJ(), QStringLiteral("12ABC34501DE35"));
    EXPECT_EQ(Facade(QStringLiteral("alfasan")).CertCNPJ(), QStringLiteral("12ABC34501DE35"));
}

// An empty or damaged file is told as such; only a file that opens but refuses the password blames it.
TEST(CertificadoTest, ArquivoVazioOuDanificadoNaoEhSenhaErrada)
{
    QFile original(CertificadosTeste::instancia().arquivo(QStringLiteral("empresa.pfx")));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray pfx = original.readAll();
    QTemporaryDir pasta;
    // The rows go from no content, through half a file and plain text, to the intact file with a
    // wrong password. "%1" stands for the path, known only inside the loop.
    const struct {
        QByteArray conteudo;
        const char* senha;
        const char* mensagem;
    } casos[] = {
        { {}, CertificadosTeste::kSenha, "Arquivo: %1 está vazio" },
        { pfx.left(pfx.size() / 2), CertificadosTeste::kSenha, "O Certificado Digital está danificado" },
        { "isto não é um certificado", CertificadosTeste::kSenha, "O Certificado Digital está danificado" },
        { pfx, "errada", "Erro ao ler informações do Certificado.\r\nProvavelmente a senha está errada" },
    };
    for (const auto& caso : casos) {
        // Each round rewrites the same path with other content, so a result remembered by path
        // alone would show up as the wrong message.
        const QString arquivo = pasta.filePath(QStringLiteral("certificado.pfx"));
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(caso.conteudo);
        // Closed before loading, so the buffered bytes are on disk when the facade reads the file.
        f.close();
        TDFeSSL ssl;
        ssl.setSSLCryptLib(TSSLCryptLib::cryOpenSSL);
        ssl.setArquivoPFX(arquivo);
        ssl.setSenha(QString::fromUtf8(caso.senha));
        try {
            ssl.CarregarCertificado();
            // ADD_FAILURE lets the remaining rows run, where FAIL would leave the test at once.
            ADD_FAILURE() << caso.mensagem;
        } catch (const EDfxDFeException& e) {
            EXPECT_TRUE(
                e.mensagem().startsWith(QString::fromUtf8(caso.mensagem).replace(QStringLiteral("%1"), arquivo)))
                << e.mensagem().toStdString();
        }
    }
}

TEST(CertificadoTest, BibliotecasIndisponiveisSaoRecusadas)
{
    TDFeSSL ssl;
    ssl.setSSLCryptLib(TSSLCryptLib::cryOpenSSL);
    EXPECT_THROW(ssl.setSSLCryptLib(TSSLCryptLib::cryCapicom), EDfxDFeException);
    // A refused library must leave the one chosen before in place.
    EXPECT_EQ(ssl.SSLCryptLib(), TSSLCryptLib::cryOpenSSL);
    // The Windows libraries wait for a Windows build.
    EXPECT_THROW(ssl.setSSLCryptLib(TSSLCryptLib::cryWinCrypt), EDfxDFeException);
    EXPECT_THROW(ssl.setSSLXmlSignLib(TSSLXmlSignLib::xsMsXml), EDfxDFeException);
    // With no library chosen, the operation is refused by a message naming both the method and the
    // class that lacks it.
    TDFeSSL semBiblioteca;
    try {
        semBiblioteca.CalcHash("x", TSSLDgst::dgstSHA1, TSSLHashOutput::outHexa, false);
        FAIL();
    } catch (const EDfxDFeException& e) {
        EXPECT_EQ(e.mensagem(), QStringLiteral("\"CalcHash\" não suportado em: TDFeSSLCryptClass"));
    }
}

} // namespace
} // namespace pellurix::dfe
