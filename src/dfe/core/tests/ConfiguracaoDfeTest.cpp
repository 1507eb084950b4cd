/*
 * Checks that the component's settings survive a trip through an INI file, that passwords in older
 * formats are still read, that setters correct or refuse values, and that document folders follow
 * the chosen separation. A minimal component supplies its own settings object, whose section name
 * decides where the component's keys go. The fixture initializes that component before each test,
 * and the INI files are written under the test's own folder. Values flow from the setters to the
 * file, then into a second component and on to its SSL facade.
 */
#include "dfe/core/componente/ConfiguracaoDFe.h"

#include "dfe/core/componente/ComponenteDFe.h"
#include "dfe/core/seguranca/DFeSSL.h"
#include "dfe/core/texto/DFeExcecao.h"
#include "platform/Caminhos.h"
#include "shared/ini/ArquivoIni.h"
#include "testsupport/AmbienteTeste.h"

#include <QDir>

namespace pellurix::dfe {
namespace {

// The section name set here separates the keys: emission type, environment and timeout go under
// NFe, while libraries, state and certificate go under the common DFe section and the proxy under
// its own.
struct ConfiguracaoNFe : TConfiguracoes {
    explicit ConfiguracaoNFe(TDfxDFe* owner)
        : TConfiguracoes(owner)
    {
        SessaoIni = QStringLiteral("NFe");
    }
};

// A virtual call made in the base constructor would not reach these overrides, so a component
// needs Inicializar() once it is built and before its settings are used. Passing itself as owner
// ties the settings to the component.
struct ComponenteNFe : TDfxDFe {
    std::unique_ptr<TConfiguracoes> CriarConfiguracoes() override { return std::make_unique<ConfiguracaoNFe>(this); }
    QString GetNomeModeloDFe() const override { return QStringLiteral("NFe"); }
};

class ConfiguracaoDfeTest : public AmbienteTeste {
protected:
    void SetUp() override
    {
        // The base fixture goes first, so the test environment stands before the component
        // initializes.
        AmbienteTeste::SetUp();
        componente.Inicializar();
    }
    ComponenteNFe componente;
};

TEST_F(ConfiguracaoDfeTest, IniIdaEVoltaComAsChavesDoArquivo)
{
    TConfiguracoes& c = componente.Configuracoes();
    // One choice sets several libraries at once: the file then shows 1 for the cryptography
    // library and 4 for the XML signature library, though neither was set by itself.
    c.Geral().setSSLLib(TSSLLib::libOpenSSL);
    c.Geral().FormaEmissao = TdfxTipoEmissao::teOffLine;
    c.WebServices().setUF(QStringLiteral("RS"));
    c.WebServices().Ambiente = TdfxTipoAmbiente::taProducao;
    c.WebServices().setProxyHost(QStringLiteral("proxy.local"));
    c.WebServices().setProxyPass(QStringLiteral("segredo do proxy"));
    c.WebServices().setTimeOut(40000);
    c.Certificados().setArquivoPFX(QStringLiteral("C:\\Certificados\\empresa.pfx"));
    c.Certificados().setSenha(QStringLiteral("senha do certificado"));
    // Separation by day brings separation by month with it, which is why the file must hold
    // SepararPorMes as 1.
    c.Arquivos().setSepararPorDia(true);
    c.RespTec().CSRT = QStringLiteral("CSRT123");

    ArquivoIni ini(pasta(QStringLiteral("dfe.ini")));
    c.GravarIni(ini);
    ASSERT_TRUE(ini.salvar());

    // A second object reads the saved file, so the checks see what reached the disk and not values
    // still in memory. They compare raw text, because enumerations are stored as numbers:
    // teOffLine as 8, taProducao as 0. Renumbering them would change the meaning of existing
    // files.
    const ArquivoIni lido(pasta(QStringLiteral("dfe.ini")));
    EXPECT_EQ(lido.valor(QStringLiteral("DFe"), QStringLiteral("SSLCryptLib"), {}), QStringLiteral("1"));
    EXPECT_EQ(lido.valor(QStringLiteral("DFe"), QStringLiteral("SSLXmlSignLib"), {}), QStringLiteral("4"));
    EXPECT_EQ(lido.valor(QStringLiteral("DFe"), QStringLiteral("UF"), {}), QStringLiteral("RS"));
    EXPECT_EQ(lido.valor(QStringLiteral("NFe"), QStringLiteral("FormaEmissao"), {}), QStringLiteral("8"));
    EXPECT_EQ(lido.valor(QStringLiteral("NFe"), QStringLiteral("Ambiente"), {}), QStringLiteral("0"));
    EXPECT_EQ(lido.valor(QStringLiteral("NFe"), QStringLiteral("Timeout"), {}), QStringLiteral("40000"));
    EXPECT_EQ(lido.valor(QStringLiteral("NFe"), QStringLiteral("SepararPorMes"), {}), QStringLiteral("1"));
    EXPECT_EQ(lido.valor(QStringLiteral("Proxy"), QStringLiteral("Servidor"), {}), QStringLiteral("proxy.local"));
    // Secrets only through the secret store.
    for (const auto& [secao, chave, claro] : { std::tuple { "DFe", "Senha", "senha do certificado" },
             std::tuple { "Proxy", "Senha", "segredo do proxy" } }) {
        const QString gravado = lido.valor(QLatin1String(secao), QLatin1String(chave), {});
        EXPECT_TRUE(gravado.startsWith(QStringLiteral("ENC1:"))) << gravado.toStdString();
        // Guards against a password that is merely Base64. The decoder skips the colon, and the
        // four characters ENC1 form one whole Base64 group, so what follows stays aligned and a
        // readable password would show up.
        EXPECT_FALSE(QByteArray::fromBase64(gravado.toLatin1()).contains(claro));
    }

    // A fresh component shares no values with the first, so what it reports after LerIni came from
    // the file. The state code 43 is derived from RS.
    ComponenteNFe outro;
    outro.Inicializar();
    outro.Configuracoes().LerIni(lido);
    const TConfiguracoes& o = outro.Configuracoes();
    EXPECT_EQ(o.Geral().SSLLib(), TSSLLib::libOpenSSL);
    EXPECT_EQ(o.Geral().FormaEmissao, TdfxTipoEmissao::teOffLine);
    EXPECT_EQ(o.WebServices().UFCodigo(), 43);
    EXPECT_EQ(o.WebServices().Ambiente, TdfxTipoAmbiente::taProducao);
    EXPECT_EQ(o.WebServices().ProxyPass(), QStringLiteral("segredo do proxy"));
    EXPECT_EQ(o.Certificados().Senha(), QStringLiteral("senha do certificado"));
    EXPECT_TRUE(o.Arquivos().SepararPorDia());
    EXPECT_EQ(o.RespTec().CSRT, QStringLiteral("CSRT123"));
    // Read values reach the facade.
    EXPECT_EQ(outro.SSL().Senha(), QStringLiteral("senha do certificado"));
    EXPECT_EQ(outro.SSL().TimeOut, 40000);
    EXPECT_EQ(outro.SSL().ArquivoPFX(), QStringLiteral("C:\\Certificados\\empresa.pfx"));
    EXPECT_EQ(outro.SSL().SSLXmlSignLib(), TSSLXmlSignLib::xsLibXml2);
}

TEST_F(ConfiguracaoDfeTest, SenhasDeArquivosAntigosAindaSaoLidas)
{
    // Older files: the certificate password in Base64 (scrambled when a key was set), the proxy
    // password scrambled with the proxy host.
    const auto antigo = [](const QByteArray& texto, const QByteArray& chave) {
        QByteArray r = texto;
        // Each byte is combined by XOR with the key, which repeats when the text is longer. A byte
        // equal to its key byte stays as it is, since XOR would make it zero. For "abc" with
        // "proxy.local": 61^70, 62^72 and 63^6F give 11 10 0C, in Base64 "ERAM".
        for (qsizetype i = 0; i < r.size(); ++i)
            if (r[i] != chave[i % chave.size()])
                r[i] = char(r[i] ^ chave[i % chave.size()]);
        return QString::fromLatin1(r.toBase64());
    };
    ArquivoIni ini(pasta(QStringLiteral("antigo.ini")));
    ini.gravar(QStringLiteral("DFe"), QStringLiteral("Senha"), QString::fromLatin1(QByteArray("1234").toBase64()));
    // The host must be in the same file: it is the key that unscrambles the proxy password.
    ini.gravar(QStringLiteral("Proxy"), QStringLiteral("Servidor"), QStringLiteral("proxy.local"));
    ini.gravar(QStringLiteral("Proxy"), QStringLiteral("Senha"), antigo("abc", "proxy.local"));
    componente.Configuracoes().LerIni(ini);
    EXPECT_EQ(componente.Configuracoes().Certificados().Senha(), QStringLiteral("1234"));
    EXPECT_EQ(componente.Configuracoes().WebServices().ProxyPass(), QStringLiteral("abc"));
}

// Out-of-range numbers are replaced silently: 0 attempts become 5 and an interval of 200 becomes
// 1000. A lower-case state is not recognized and reads back as SP, code 35. Callers must read a
// value back to know what is in force.
TEST_F(ConfiguracaoDfeTest, RegrasDosValores)
{
    TConfiguracoes& c = componente.Configuracoes();
    c.WebServices().setTentativas(0);
    EXPECT_EQ(c.WebServices().Tentativas(), 5);
    c.WebServices().setIntervaloTentativas(200);
    EXPECT_EQ(c.WebServices().IntervaloTentativas(), 1000u);
    c.WebServices().setUF(QStringLiteral("rs"));
    EXPECT_EQ(c.WebServices().UF(), QStringLiteral("SP"));
    EXPECT_EQ(c.WebServices().UFCodigo(), 35);
    c.Arquivos().setSepararPorDia(true);
    EXPECT_TRUE(c.Arquivos().SepararPorMes());
    // The link works both ways: days lie inside months, so giving up the month gives up the day.
    c.Arquivos().setSepararPorMes(false);
    EXPECT_FALSE(c.Arquivos().SepararPorDia());
    c.Geral().setFormatoAlerta(QStringLiteral("sem marcadores"));
    EXPECT_EQ(c.Geral().FormatoAlerta(), TGeralConf::formatoAlertaPadrao());
    // Spaces inside the number go as well as those around it, and letters become upper case.
    c.Certificados().setNumeroSerie(QStringLiteral(" ab cd "));
    EXPECT_EQ(c.Certificados().NumeroSerie(), QStringLiteral("ABCD"));

    // Choosing single libraries leaves no preset that describes the combination, so the general
    // choice reads libCustom.
    c.Geral().setSSLCryptLib(TSSLCryptLib::cryOpenSSL);
    c.Geral().setSSLHttpLib(TSSLHttpLib::httpWinHttp);
    EXPECT_EQ(c.Geral().SSLLib(), TSSLLib::libCustom);
    // An unavailable signature library raises an exception, and the setting reads xsNone
    // afterwards.
    EXPECT_THROW(c.Geral().setSSLXmlSignLib(TSSLXmlSignLib::xsXmlSec), EDfxDFeException);
    EXPECT_EQ(c.Geral().SSLXmlSignLib(), TSSLXmlSignLib::xsNone);

    TConfiguracoes sozinha(nullptr); // no component section: only the DFe and Proxy keys
    sozinha.Inicializar();
    ArquivoIni ini(pasta(QStringLiteral("s.ini")));
    sozinha.GravarIni(ini);
    EXPECT_TRUE(ini.secao(QStringLiteral("NFe")).isEmpty());
    EXPECT_FALSE(ini.secao(QStringLiteral("DFe")).isEmpty());
}

TEST_F(ConfiguracaoDfeTest, PastasDosDocumentos)
{
    TArquivosConf& a = componente.Configuracoes().Arquivos();
    const QDateTime data(QDate(2026, 3, 4), QTime(10, 0));
    a.SepararPorCNPJ = true;
    a.setSepararPorMes(true);
    a.AdicionarLiteral = true;
    const QString base = a.PathSalvar();
    // The CNPJ is reduced to its digits, then come year and month in one folder, then the literal.
    // The base already ends in a separator, and the result keeps backslashes on every platform.
    EXPECT_EQ(a.GetPath({}, QStringLiteral("NFe"), QStringLiteral("11.222.333/0001-81"), {}, data),
        base + QStringLiteral("11222333000181\\202603\\NFe"));
    // GetPath also creates the folder; caminhoLocal translates the path for the system the test
    // runs on.
    EXPECT_TRUE(QDir(plataforma::caminhoLocal(base + QStringLiteral("11222333000181\\202603\\NFe"))).exists());

    a.OrdenacaoPath.clear();
    a.SepararPorCNPJ = false;
    a.AdicionarLiteral = false;
    // With a folder for the year, the month folder is 03 and no longer 202603.
    a.SepararPorAno = true;
    a.setSepararPorDia(true);
    EXPECT_EQ(a.GetPath({}, {}, {}, {}, data), base + QStringLiteral("2026\\03\\04"));
}

} // namespace
} // namespace pellurix::dfe
