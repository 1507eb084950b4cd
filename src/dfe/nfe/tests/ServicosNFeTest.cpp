/*
 * Checks how TDfxNFe searches its web-service table for an address, a version and a SOAP action,
 * how it finds schema files, and how its settings survive an INI file and become folder names. The
 * Servicos fixture writes a small table to a temporary folder and points a component at it; url()
 * then makes one search and erro() turns a refused one into text. The free-standing tests build
 * their own components because they need another table, the production environment or a schema
 * folder of their own. A search depends on the table path and the schema folder, so both are
 * settled before it runs. It also overwrites the version passed in, which is why the tests set
 * that variable again between searches.
 */
#include "dfe/core/tests/EsquemasTeste.h"
#include "dfe/core/texto/DFeExcecao.h"
#include "dfe/nfe/componente/DfxNFe.h"
#include "platform/Caminhos.h"
#include "shared/core/Sessao.h"
#include "shared/ini/ArquivoIni.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The configuration of the NF-e component and the search of the services table: redirections, versions
// capped by the schema files present, the SOAP actions and the NFC-e addresses of a state's own section.
namespace pellurix::dfe::nfe {
namespace {

// A fixture table, not the shipped one: its addresses are the tests' own.
const char* const kTabela = R"([NFe_AC_H]
Usar=NFe_SVRS_H

[NFe_SVRS_H]
NfeStatusServico_4.00=https://svrs.teste/status4
NfeConsultaCadastro_4.00=https://svrs.teste/cadastro4

[NFe_MG_H]
NfeStatusServico_3.10=https://mg.teste/status310

[NFe_BA_H]
NfeStatusServico_4.00=https://ba.teste/status4
SoapAction=SOAP_V4_BA

[SOAP_V4_BA]
NfeStatusServico_4.00=http://acao.teste/nfeStatusServicoNF

[NFe_XX_H]
Usar=NFe_YY_H

[NFe_YY_H]
Usar=NFe_XX_H

[NFe_ZZ_H]
NfeAutorizacao_4.00=https://zz.teste/autorizacao

[NFe_SVC-AN_H]
NfeStatusServico_4.00=https://svcan.teste/status4

[NFe_AN_H]
NFeDistribuicaoDFe_1.01=https://an.teste/dist

[NFCe_BA_H]
Usar=NFCe_SVRS_H
URL-QRCode_2.00=https://ba.teste/qrcode
URL-ConsultaNFCe_2.00=https://ba.teste/consulta

[NFCe_SVRS_H]
NfeStatusServico_4.00=https://nfce.svrs.teste/status4
URL-QRCode_2.00=https://svrs.teste/qrcode
)";

// GoogleTest builds a new instance per test, so a table or a setting changed in one test does not
// reach the next.
class Servicos : public ::testing::Test {
protected:
    // GTEST_SKIP returns from here and the test body is then not run, so m_nfe may be left
    // uninitialised on that path. The setters follow InicializarNFe because the component has its
    // own choice of table path by the time that call returns, as ArquivoDaInstalacaoComONomeDaNFe
    // shows.
    void SetUp() override
    {
        if (dfe::teste::pastaEsquemas().isEmpty())
            GTEST_SKIP() << "pasta dos esquemas oficiais não encontrada";
        QFile arquivo(m_pasta.filePath(QStringLiteral("DfxNFeServicos.ini")));
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write(kTabela);
        // QFile buffers what is written. Without closing here, a search could open the table while
        // it is still empty on disk.
        arquivo.close();
        m_nfe.InicializarNFe();
        m_nfe.Configuracoes().Arquivos().setIniServicos(arquivo.fileName());
        // The slash at the end belongs to the value: a schema's path is this text with the file
        // name put straight after it, as the LocalizarSchema test expects.
        m_nfe.Configuracoes().Arquivos().setPathSchemas(
            QDir(dfe::teste::pastaEsquemas()).filePath(QStringLiteral("PL_009_V4")) + QLatin1Char('/'));
    }
    // Makes one search in the test environment, which selects the sections ending in _H: "NFe"
    // with "AC" reads NFe_AC_H. `versao` goes in as the version wanted and comes back as the one
    // found, so a caller that reuses its variable must set it again. `acao` may stay null when the
    // SOAP action is of no interest.
    QString url(
        const QString& modelo, const QString& uf, const QString& servico, double& versao, QString* acao = nullptr)
    {
        QString endereco;
        m_nfe.LerServicoDeParams(modelo, uf, TdfxTipoAmbiente::taHomologacao, servico, versao, endereco, nullptr, acao);
        return endereco;
    }
    // Runs a search for version 4 that is expected to fail and returns the exception's text. A
    // search that succeeds gives "sem erro", so the comparison shows what happened instead of
    // stopping the test; exceptions of other types pass through.
    std::string erro(const QString& uf, const QString& servico)
    {
        double v = 4;
        try {
            url(QStringLiteral("NFe"), uf, servico, v);
        } catch (const EDfxDFeException& e) {
            return e.what();
        }
        return "sem erro";
    }

    // Declared before the component and so destroyed after it: the folder with the table is
    // removed when m_nfe is already gone.
    QTemporaryDir m_pasta;
    TDfxNFe m_nfe;
};

// Covers the successful searches: redirection by Usar, an older version standing in for the one
// asked, the cap by schema files, the SOAP action and the NFC-e addresses.
TEST_F(Servicos, BuscaNaTabela)
{
    double v = 4;
    // NFe_AC_H holds nothing but Usar=NFe_SVRS_H, so the address must come from the section it
    // names, with the version still 4.
    EXPECT_EQ(url(QStringLiteral("NFe"), QStringLiteral("AC"), QStringLiteral("NfeStatusServico"), v),
        QStringLiteral("https://svrs.teste/status4"));
    EXPECT_EQ(v, 4.0);
    // 4.00 asked, only 3.10 there: its address and version.
    v = 4;
    EXPECT_EQ(url(QStringLiteral("NFe"), QStringLiteral("MG"), QStringLiteral("NfeStatusServico"), v),
        QStringLiteral("https://mg.teste/status310"));
    EXPECT_EQ(v, 3.1);
    // The registry has its schema only in 2.00: the version found is capped by the files present.
    v = 4;
    // The table does offer NfeConsultaCadastro_4.00, yet 4 goes in and 2 comes out. The result
    // hangs on the contents of PL_009_V4, so another schema folder can change it.
    url(QStringLiteral("NFe"), QStringLiteral("AC"), QStringLiteral("NfeConsultaCadastro"), v);
    EXPECT_EQ(v, 2.0);
    QString acao;
    v = 4;
    // The action is found in two steps: NFe_BA_H names SOAP_V4_BA in its SoapAction key, and that
    // section holds the action under the same service and version key as the address.
    url(QStringLiteral("NFe"), QStringLiteral("BA"), QStringLiteral("NfeStatusServico"), v, &acao);
    EXPECT_EQ(acao, QStringLiteral("http://acao.teste/nfeStatusServicoNF"));
    v = 4;
    // The second argument need not be a state. Its text goes into the section name as it stands,
    // here NFe_SVC-AN_H.
    EXPECT_EQ(url(QStringLiteral("NFe"), QStringLiteral("SVC-AN"), QStringLiteral("NfeStatusServico"), v),
        QStringLiteral("https://svcan.teste/status4"));
    // This service has a version line of its own, so the key looked for is NFeDistribuicaoDFe_1.01
    // and not one ending in 4.00.
    v = 1.01;
    EXPECT_EQ(url(QStringLiteral("NFe"), QStringLiteral("AN"), QStringLiteral("NFeDistribuicaoDFe"), v),
        QStringLiteral("https://an.teste/dist"));
    // The QR code of BA from its own section, the services from SVRS.
    m_nfe.Configuracoes().Geral().SetModeloDF(TdfxModeloDF::moNFCe);
    // 29 is the IBGE code of Bahia, turned into the BA of NFCe_BA_H. Version 4 is asked and the
    // table has 2.00 for this address, so the older entry serves, as it did for MG.
    EXPECT_EQ(
        m_nfe.GetURLConsultaNFCe(29, TdfxTipoAmbiente::taHomologacao, 4), QStringLiteral("https://ba.teste/consulta"));
    v = 2;
    // NFCe_BA_H redirects to NFCe_SVRS_H, which has a QR code address too. The section's own key
    // must win over the redirection.
    EXPECT_EQ(url(QStringLiteral("NFCe"), QStringLiteral("BA"), QStringLiteral("URL-QRCode"), v),
        QStringLiteral("https://ba.teste/qrcode"));
    v = 4;
    // The status service is missing from NFCe_BA_H, so this time the search does follow Usar.
    EXPECT_EQ(url(QStringLiteral("NFCe"), QStringLiteral("BA"), QStringLiteral("NfeStatusServico"), v),
        QStringLiteral("https://nfce.svrs.teste/status4"));
}

// Messages are compared whole, with the section name and the table's file name without its
// extension, so a change of wording or of the fixture's file name shows up here.
TEST_F(Servicos, ErrosDaBusca)
{
    // NFe_XX_H sends the search to NFe_YY_H, which sends it back. It must stop when a section
    // comes round again, and the message names that section.
    EXPECT_EQ(erro(QStringLiteral("XX"), QStringLiteral("NfeStatusServico")),
        "Redirecionamento circular detectado: Sessão \"NFe_XX_H\" no arquivo \"DfxNFeServicos\"");
    EXPECT_EQ(erro(QStringLiteral("QQ"), QStringLiteral("NfeStatusServico")),
        "Sessão \"NFe_QQ_H\", não encontrada no arquivo \"DfxNFeServicos\"");
    // The section exists but holds just NfeAutorizacao, so the message speaks of the service and
    // not of the section, unlike QQ above.
    EXPECT_EQ(erro(QStringLiteral("ZZ"), QStringLiteral("NfeStatusServico")),
        "URL para o serviço \"NfeStatusServico\" não encontrada na sessão \"NFe_ZZ_H\" no arquivo \"DfxNFeServicos\"");
    // An empty state has a message of its own; it is not reported as a section that could not be
    // found.
    EXPECT_EQ(erro({}, QStringLiteral("NfeStatusServico")), "UF não pode ser vazia");
}

// With a table path that does not exist the search falls back to the table built into the program;
// with an existing file, that file's address is used. Both searches are for production, so the
// sections end in _P.
TEST(ServicosNFe, TabelaEmbutidaESubstituidaPorArquivo)
{
    if (dfe::teste::pastaEsquemas().isEmpty())
        GTEST_SKIP() << "pasta dos esquemas oficiais não encontrada";
    const QString esquemas = QDir(dfe::teste::pastaEsquemas()).filePath(QStringLiteral("PL_009_V4")) + QLatin1Char('/');
    TDfxNFe nfe;
    nfe.InicializarNFe();
    nfe.Configuracoes().Arquivos().setPathSchemas(esquemas);
    nfe.Configuracoes().Arquivos().setIniServicos(QStringLiteral("/nao/existe/DfxNFeServicos.ini"));
    QString endereco;
    double v = 4;
    nfe.LerServicoDeParams(QStringLiteral("NFe"), QStringLiteral("AC"), TdfxTipoAmbiente::taProducao,
        QStringLiteral("NfeStatusServico"), v, endereco);
    EXPECT_EQ(endereco, QStringLiteral("https://nfe.svrs.rs.gov.br/ws/NfeStatusServico/NfeStatusServico4.asmx"));

    QTemporaryDir pasta;
    QFile arquivo(pasta.filePath(QStringLiteral("DfxNFeServicos.ini")));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write("[NFe_AC_P]\nNfeStatusServico_4.00=https://substituta.teste/status\n");
    arquivo.close();
    TDfxNFe outra;
    outra.InicializarNFe();
    outra.Configuracoes().Arquivos().setIniServicos(arquivo.fileName());
    outra.Configuracoes().Arquivos().setPathSchemas(esquemas);
    v = 4;
    // `endereco` still holds the address of the first search, so a search that left it untouched
    // would fail the comparison.
    outra.LerServicoDeParams(QStringLiteral("NFe"), QStringLiteral("AC"), TdfxTipoAmbiente::taProducao,
        QStringLiteral("NfeStatusServico"), v, endereco);
    EXPECT_EQ(endereco, QStringLiteral("https://substituta.teste/status"));
}

// A new installation keeps its table beside the program under the NF-e's own name: that file is read, not
// one named after the generic resource, and its addresses are the ones used.
TEST(ServicosNFe, ArquivoDaInstalacaoComONomeDaNFe)
{
    if (dfe::teste::pastaEsquemas().isEmpty())
        GTEST_SKIP() << "pasta dos esquemas oficiais não encontrada";
    QTemporaryDir pasta;
    // Writes one file into the folder; the QFile closes and flushes it on leaving the lambda. A
    // failed ASSERT returns from the lambda and not from the test, which goes on and fails in its
    // later checks.
    const auto escrever = [&](const char* nome, const QByteArray& texto) {
        QFile arquivo(pasta.filePath(QString::fromLatin1(nome)));
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write(texto);
    };
    // The two files share section and key and differ in the address, so the address found tells
    // which file was read.
    escrever("DfxNFeServicos.ini", "[NFe_AC_P]\nNfeStatusServico_4.00=https://instalacao.teste/status\n");
    escrever("DfxServicos.ini", "[NFe_AC_P]\nNfeStatusServico_4.00=https://generico.teste/status\n");
    const QString anterior = sessao().sPastaSistema;
    // The session is shared by the whole process. The folder is replaced before the component is
    // built and put back right after InicializarNFe, so that tests run later do not inherit a
    // temporary folder that no longer exists. path() has no slash at its end, hence the added one.
    sessao().sPastaSistema = pasta.path() + QLatin1Char('/');
    TDfxNFe nfe;
    nfe.InicializarNFe();
    sessao().sPastaSistema = anterior;
    // The session's folder is already the old one here, so the component must have kept the path
    // and not work it out again on request.
    EXPECT_EQ(nfe.Configuracoes().Arquivos().IniServicos(), pasta.filePath(QStringLiteral("DfxNFeServicos.ini")));
    nfe.Configuracoes().Arquivos().setPathSchemas(
        QDir(dfe::teste::pastaEsquemas()).filePath(QStringLiteral("PL_009_V4")) + QLatin1Char('/'));
    QString endereco;
    double v = 4;
    nfe.LerServicoDeParams(QStringLiteral("NFe"), QStringLiteral("AC"), TdfxTipoAmbiente::taProducao,
        QStringLiteral("NfeStatusServico"), v, endereco);
    EXPECT_EQ(endereco, QStringLiteral("https://instalacao.teste/status"));
}

// The schema folder is listed once in a run; a schema installed after that, or removed, is what the next
// look-up sees, and an emptied folder gives its message.
TEST(ServicosNFe, SchemaInstaladoOuRemovidoDepoisDaListagem)
{
    QTemporaryDir pasta;
    const QString esquemas = pasta.path() + QLatin1Char('/');
    // Creates an empty file. The look-up goes by file name, so no content is needed and this test
    // does not depend on the official schemas.
    const auto criar = [&](const char* nome) {
        QFile arquivo(pasta.filePath(QLatin1String(nome)));
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    };
    // Builds a new component for each look-up, so a listing remembered from one call to the next
    // lives outside the component. Name and version make the file name: "nfe" with 4 gives
    // nfe_v4.00.xsd.
    const auto localizar = [&](const char* nome, double versao) {
        TDfxNFe nfe;
        nfe.InicializarNFe();
        nfe.Configuracoes().Arquivos().setPathSchemas(esquemas);
        return nfe.LocalizarSchema(QLatin1String(nome), versao);
    };
    criar("nfe_v4.00.xsd");
    EXPECT_EQ(localizar("nfe", 4), esquemas + QStringLiteral("nfe_v4.00.xsd"));
    criar("evento_v1.00.xsd");
    EXPECT_EQ(localizar("evento", 1), esquemas + QStringLiteral("evento_v1.00.xsd"));
    ASSERT_TRUE(QFile::remove(pasta.filePath(QStringLiteral("nfe_v4.00.xsd"))));
    // The folder still holds the event schema, so a missing one gives empty text. The exception is
    // kept for a folder with no schema at all, checked below.
    EXPECT_EQ(localizar("nfe", 4), QString());
    ASSERT_TRUE(QFile::remove(pasta.filePath(QStringLiteral("evento_v1.00.xsd"))));
    try {
        localizar("evento", 1);
        ADD_FAILURE() << "an empty folder must be reported";
    } catch (const EDfxDFeException& erro) {
        EXPECT_EQ(erro.mensagem(), QStringLiteral("Nenhum arquivo de Schema encontrado na pasta: \r\n") + esquemas);
    }
}

// Setters normalise what they are given, and the settings go through an INI file into a second
// component.
TEST(ServicosNFe, ConfiguracaoEIni)
{
    TDfxNFe nfe;
    nfe.InicializarNFe();
    TGeralConfNFe& g = nfe.Configuracoes().Geral();
    g.SetModeloDF(TdfxModeloDF::moNFCe);
    EXPECT_EQ(g.ModeloDFCodigo(), 65);
    g.SetIdCSC(QStringLiteral("1"));
    // The identifier is padded with zeros to six digits. Text that is not a number counts as zero,
    // so "abc" becomes "000000" and not an error.
    EXPECT_EQ(g.IdCSC(), QStringLiteral("000001"));
    g.SetIdCSC(QStringLiteral("abc"));
    EXPECT_EQ(g.IdCSC(), QStringLiteral("000000"));
    g.SetCSC(QStringLiteral("  TOKEN-SECRETO-123  "));
    EXPECT_EQ(g.CSC(), QStringLiteral("TOKEN-SECRETO-123"));

    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("nfe.ini"));
    {
        ArquivoIni ini(caminho);
        nfe.Configuracoes().GravarIni(ini);
        ASSERT_TRUE(ini.salvar());
    }
    QFile arquivo(caminho);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QByteArray texto = arquivo.readAll();
    EXPECT_FALSE(texto.contains("TOKEN-SECRETO-123")); // never in clear
    // Shows that the section was really written; an empty file would pass the check above as well.
    EXPECT_TRUE(texto.contains("[NFe]"));

    TDfxNFe lida;
    lida.InicializarNFe();
    // A component of its own does the reading, so the values can have come from nothing but the
    // file. The identifier is "000000" because "abc" was the last one set.
    lida.Configuracoes().LerIni(ArquivoIni(caminho));
    EXPECT_EQ(lida.Configuracoes().Geral().CSC(), QStringLiteral("TOKEN-SECRETO-123"));
    EXPECT_EQ(lida.Configuracoes().Geral().ModeloDFCodigo(), 65);
    EXPECT_EQ(lida.Configuracoes().Geral().IdCSC(), QStringLiteral("000000"));

    // A code written in clear by an older version is still taken.
    ArquivoIni antigo(pasta.filePath(QStringLiteral("antigo.ini")));
    // This file is never saved: LerIni reads the values from the object in memory. The model is
    // stored by its position in the list, not by its code, so "1" reads back as 65.
    antigo.gravar(QStringLiteral("NFe"), QStringLiteral("CSC"), QStringLiteral("ANTIGO"));
    antigo.gravar(QStringLiteral("NFe"), QStringLiteral("ModeloDF"), QStringLiteral("1"));
    TDfxNFe velha;
    velha.InicializarNFe();
    velha.Configuracoes().LerIni(antigo);
    EXPECT_EQ(velha.Configuracoes().Geral().CSC(), QStringLiteral("ANTIGO"));
    EXPECT_EQ(velha.Configuracoes().Geral().ModeloDFCodigo(), 65);
}

// Folder names are compared by their endings because the start is a temporary path. The parts
// added by the component are joined with backslashes.
TEST(ServicosNFe, PastasDasNotas)
{
    QTemporaryDir pasta;
    TDfxNFe nfe;
    nfe.InicializarNFe();
    TArquivosConfNFe& a = nfe.Configuracoes().Arquivos();
    a.SepararPorModelo = true;
    a.PathNFe = pasta.filePath(QStringLiteral("notas"));
    const QString caminho = a.GetPathNFe(QDateTime(QDate(2024, 5, 2), QTime(10, 0)), {}, {}, 65);
    EXPECT_TRUE(caminho.endsWith(QLatin1String("notas\\NFCe"))) << caminho.toStdString();
    TDfxNFe outra;
    outra.InicializarNFe();
    TArquivosConfNFe& b = outra.Configuracoes().Arquivos();
    // The base folder already ends in NFCe, the name that would be added for model 65, so it must
    // not appear twice. Both kinds of separator are tried because the base uses slashes.
    b.AdicionarLiteral = true;
    b.PathNFe = pasta.filePath(QStringLiteral("NFCe"));
    const QString literal = b.GetPathNFe(QDateTime(QDate(2024, 5, 2), QTime(10, 0)), {}, {}, 65);
    EXPECT_FALSE(literal.contains(QLatin1String("NFCe/NFCe")) || literal.contains(QLatin1String("NFCe\\NFCe")))
        << literal.toStdString();
    b.PathEvento = pasta.filePath(QStringLiteral("eventos"));
    const QString evento = b.GetPathEvento(TdfxTpEvento::teCCe, {}, {}, {});
    EXPECT_TRUE(evento.endsWith(QLatin1String("Evento\\CCe"))) << evento.toStdString();
    // The test creates no events folder, so GetPathEvento must have made it. The path has
    // backslashes and is converted before the file system is asked.
    EXPECT_TRUE(QDir(plataforma::caminhoLocal(evento)).exists());
    b.PathInu = pasta.filePath(QStringLiteral("inutilizacoes"));
    EXPECT_TRUE(b.GetPathInu({}, {}).endsWith(QLatin1String("Inu")));
}

} // namespace
} // namespace pellurix::dfe::nfe
