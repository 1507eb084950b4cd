/*
 * Runs the NFe settings object against a test database and checks what it leaves in a TDfxNFe
 * component. Each case stores its inputs first, as branch 1 rows, a CSC file or the station's INI,
 * then configures a fresh component and reads back its model, paths, emission form and SSL type.
 * Refusals reach the tests as a recorded message box plus an AbortoSilencioso, so the message
 * recorder is shared state that must be cleared between cases. The report factory is also shared:
 * it is installed before each test and removed after it.
 */
#include "config/ConfigNFE_DFX.h"

#include "../../dfe/nfe/tests/CatalogoNFe.h"
#include "dfe/core/tests/CertificadosTeste.h"
#include "dfe/core/tests/EsquemasTeste.h"
#include "dfe/nfe/componente/DfxNFe.h"
#include "dfe/nfe/notas/NotasFiscais.h"
#include "dfe/printing/ui/DANFCeA4.h"
#include "dfe/printing/ui/DANFCeBobina.h"
#include "dfe/printing/ui/tests/FerramentasPDF.h"
#include "platform/Caminhos.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/seguranca/Cifra.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/sefaz/SefazTeste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// The settings object prepares the component for a branch from its rows and files, and its one-call services
// talk to the tax-authority double.
namespace pellurix {
namespace {

using dfe::teste::CertificadosTeste;
using dfe::nfe::TDfxNFe;

class ConfigNFeDFX : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // A fatal assertion in the base set-up only returns from that function, so without this
        // check the rows below would be written after a failed set-up.
        if (HasFatalFailure())
            return;
        gravar(QStringLiteral("EMPRESA-CGC"), QStringLiteral("11.222.333/0001-81"));
        gravar(QStringLiteral("EMPRESA-UF"), QStringLiteral("SP"));
        gravar(QStringLiteral("NOTA_FISCAL_ELETRONICA_AMBIENTE"), QStringLiteral("1"));
        gravar(QStringLiteral("Nota_Fiscal_Eletronica_FormaEmissao"), QStringLiteral("Normal on-line"));
        gravar(QStringLiteral("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_LAYOUT_RTM"), QStringLiteral("BOBINA_80_MM"));
        // Only the two NFC-e layouts get a report here and any other layout gives null. The roll
        // test casts the component's DANFE to TDANFCeBobina, which works only if this factory
        // hands out that class.
        definirFabricaDANFE([](LayoutDANFE layout) -> std::unique_ptr<dfe::printing::TDfxDFeDANFeReport> {
            if (layout == LayoutDANFE::BobinaNFCe)
                return std::make_unique<dfe::printing::TDANFCeBobina>();
            if (layout == LayoutDANFE::A4NFCe)
                return std::make_unique<dfe::printing::TDANFCeA4>();
            return nullptr;
        });
    }
    void TearDown() override
    {
        // These two settings are not members of the fixture, so they would outlive it and reach
        // the next test if they were not emptied here.
        definirFabricaDANFE({});
        definirAmbienteWebServicesNFe({});
        BancoTeste::TearDown();
    }
    static void gravar(const QString& chave, const QString& valor)
    {
        // The assertion returns from this helper only: after a failed write the caller goes on,
        // with the test already marked as failed. The last argument is the branch, 1.
        ASSERT_TRUE(ConfigGrava_Filial(chave, valor, QString(), QStringLiteral("1")));
    }
    static void csc(const QString& id, const QString& token)
    {
        // The token goes into the file in the clear; the tests rely on that to see it encrypted by
        // the configuration.
        Grava_Config_Ini(Arquivo_CSC_Filial(QStringLiteral("1")), QStringLiteral("DANFCE"), QStringLiteral("IdTokenNFCe"), id);
        Grava_Config_Ini(Arquivo_CSC_Filial(QStringLiteral("1")), QStringLiteral("DANFCE"), QStringLiteral("TokenNFCe"), token);
    }
    static QString conteudoCSC()
    {
        QFile f(plataforma::caminhoLocal(Arquivo_CSC_Filial(QStringLiteral("1"))));
        // A file that can't be opened reads as an empty string, so a check that some text is
        // absent also passes when there is no file.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // The set-up of a fresh component; the title of the box it showed, empty when none.
    QString configurar(TDfxNFe& nfe, const QString& modelo)
    {
        nfe.InicializarNFe();
        TConfigNFE_DFX::ConfiguraSSL_WinCrypt(nfe);
        // The answer has to be queued before the call, since a box would open inside it.
        mensagens().responder(RespOK);
        try {
            TConfigNFE_DFX::ConfiguraComponenteNFe(nfe, nullptr, QStringLiteral("Normal"), QStringLiteral("WINCRYPT"),
                modelo, QStringLiteral("11222333000181"), true, QString());
        } catch (const AbortoSilencioso&) {
            // Title and text are joined so that a test can search both at once. This needs at
            // least one recorded box, because constLast must not be called on an empty list. Other
            // exceptions are not caught and fail the test.
            return mensagens().registros().constLast().titulo + QStringLiteral(" | ")
                + mensagens().registros().constLast().texto;
        }
        // Boxes recorded during a configuration that did not abort are dropped here, so the empty
        // result means "not aborted".
        mensagens().limpar();
        return {};
    }
};

TEST_F(ConfigNFeDFX, NFCeDaFilialUmComBobinaCSCPastasELogo)
{
    csc(QStringLiteral("000001"), QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
    TDfxNFe nfe;
    ASSERT_EQ(configurar(nfe, QStringLiteral("65")), QString());
    auto& c = nfe.Configuracoes();
    EXPECT_EQ(c.Geral().ModeloDF(), dfe::nfe::TdfxModeloDF::moNFCe);
    EXPECT_EQ(c.Geral().IdCSC(), QStringLiteral("000001"));
    EXPECT_EQ(c.Geral().CSC(), QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
    const QString pasta = plataforma::caminhoLocal(
        sessao().sPastaSistema + QStringLiteral("NFCe\\Log20\\XmlDestinatario_Filial01")) + QLatin1Char('/');
    EXPECT_EQ(c.Arquivos().PathNFe, pasta);
    EXPECT_EQ(c.Arquivos().PathInu, pasta);
    EXPECT_EQ(c.Arquivos().PathEvento, pasta);
    EXPECT_TRUE(QFileInfo(pasta).isDir());
    // The cast gives null for a missing report or one of another class, and the assertion then
    // stops the test before the pointer is used.
    auto* bobina = dynamic_cast<dfe::printing::TDANFCeBobina*>(nfe.DANFE());
    ASSERT_NE(bobina, nullptr);
    EXPECT_EQ(bobina->LarguraBobina, 280);
    EXPECT_EQ(bobina->EspacoFinal, 5);
    EXPECT_EQ(bobina->MargemSuperior, 0);
    EXPECT_EQ(bobina->MargemInferior, 0);
    EXPECT_FALSE(bobina->ImprimeDescAcrescItem);
    EXPECT_TRUE(bobina->Logo.endsWith(QStringLiteral("Dados/Logo_NFe1.bmp"))) << bobina->Logo.toStdString();
    EXPECT_EQ(c.WebServices().Ambiente, dfe::TdfxTipoAmbiente::taHomologacao);
    EXPECT_EQ(c.WebServices().UF(), QStringLiteral("SP"));
    // The token read in the clear is written back encrypted and is no longer in the file as text.
    EXPECT_FALSE(conteudoCSC().contains(QStringLiteral("0123456789ABCDEF0123456789ABCDEF")));
    // This also proves that the file exists, which the check above can't do alone.
    EXPECT_TRUE(conteudoCSC().contains(QStringLiteral("ENC1:")));
    // A second component reads the file now encrypted and must get the same clear token. It also
    // shows that "NFCE" is accepted as the model, like "65".
    TDfxNFe outra;
    ASSERT_EQ(configurar(outra, QStringLiteral("NFCE")), QString());
    EXPECT_EQ(outra.Configuracoes().Geral().CSC(), QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));

    // The model 55 never reads the CSC file, even a missing one.
    QFile::remove(plataforma::caminhoLocal(Arquivo_CSC_Filial(QStringLiteral("1"))));
    TDfxNFe nfe55;
    EXPECT_EQ(configurar(nfe55, QStringLiteral("55")), QString());
    EXPECT_EQ(nfe55.Configuracoes().Geral().ModeloDF(), dfe::nfe::TdfxModeloDF::moNFe);
}

TEST_F(ConfigNFeDFX, CadaProblemaDoCSCParaComSuaMensagem)
{
    const struct {
        const char* id;
        const char* token;
        const char* trecho;
    } casos[] = {
        { nullptr, nullptr, "Arquivo de Configuração não encontrado!" },
        { "", "X", "O \"IdToken\" não foi configurado para" },
        { "0", "X", "não foi configurado corretamente" },
        { "-1", "X", "não foi configurado corretamente" },
        { "00A1", "X", "não foi configurado corretamente" },
        { "000001", "", "O \"TokenNFCe\" (CSC) não foi configurado" },
        { "000001", "3C51E29A07BF64D8A2C9E71F0B4D6A53", "Obs: o token atualmente configurado" },
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.trecho);
        // The first case needs the file to be absent, and the others must not inherit keys from
        // the case before.
        QFile::remove(plataforma::caminhoLocal(Arquivo_CSC_Filial(QStringLiteral("1"))));
        if (caso.id)
            csc(QString::fromUtf8(caso.id), QString::fromUtf8(caso.token));
        // An aborted configurar leaves its box recorded, so the count of one below needs an empty
        // list here.
        mensagens().limpar();
        TDfxNFe nfe;
        const QString mostrado = configurar(nfe, QStringLiteral("65"));
        EXPECT_TRUE(mostrado.contains(QString::fromUtf8(caso.trecho))) << mostrado.toStdString();
        EXPECT_EQ(mensagens().registros().size(), 1);
        // Only the case "000001" with an empty token gets in: there is no current token to quote,
        // so the "Obs:" part must be missing. The null test on the id comes before it is
        // dereferenced.
        if (QString::fromUtf8(caso.token ? caso.token : "").isEmpty() && caso.id && *caso.id) {
            EXPECT_FALSE(mostrado.contains(QStringLiteral("Obs:")));
        }
    }
    // Without a branch of that CNPJ nothing is prepared.
    TDfxNFe nfe;
    nfe.InicializarNFe();
    mensagens().responder(RespOK);
    EXPECT_THROW(TConfigNFE_DFX::ConfiguraComponenteNFe(nfe, nullptr, QStringLiteral("Normal"), QString(),
                     QStringLiteral("55"), QStringLiteral("99888777000166"), false, QString()),
        AbortoSilencioso);
    // The background status test shows nothing and answers "3" on a CSC problem.
    QFile::remove(plataforma::caminhoLocal(Arquivo_CSC_Filial(QStringLiteral("1"))));
    // Drops what the refused CNPJ recorded, so that the empty list below speaks for the status
    // test alone.
    mensagens().limpar();
    QString codigo;
    EXPECT_EQ(TConfigNFE_DFX::TestaStatusServico(QStringLiteral("11222333000181"), codigo), QStringLiteral("3"));
    EXPECT_TRUE(mensagens().registros().isEmpty());
}

// Off-line contingency needs both the stored form and the "Contingencia" mode; either one alone
// gives teNormal. The SCAN form ignores the mode, as its "normal" row shows, and the state picks
// the authority: SP and DF give teSVCAN, GO gives teSVCRS.
TEST_F(ConfigNFeDFX, FormaDeEmissaoEProtocoloDaEstacaoNoComponente)
{
    // A stored "Contingencia SCAN" (a service closed since 2014) is the issuer state's virtual contingency
    // authority for the NF-e.
    const struct {
        const char* forma;
        const char* modo;
        const char* uf;
        dfe::TdfxTipoEmissao esperada;
    } formas[] = {
        { "Contingencia off-line", "Normal", "SP", dfe::TdfxTipoEmissao::teNormal },
        { "Contingencia off-line", "Contingencia", "SP", dfe::TdfxTipoEmissao::teContingencia },
        { "Normal on-line", "Contingencia", "SP", dfe::TdfxTipoEmissao::teNormal },
        { "Contingencia SCAN", "normal", "SP", dfe::TdfxTipoEmissao::teSVCAN },
        { "Contingencia SCAN", "Contingencia", "GO", dfe::TdfxTipoEmissao::teSVCRS },
        { "Contingencia SCAN", "Contingencia", "DF", dfe::TdfxTipoEmissao::teSVCAN },
    };
    for (const auto& f : formas) {
        SCOPED_TRACE(std::string(f.forma) + " / " + f.modo + " / " + f.uf);
        gravar(QStringLiteral("Nota_Fiscal_Eletronica_FormaEmissao"), QString::fromUtf8(f.forma));
        gravar(QStringLiteral("EMPRESA-UF"), QString::fromUtf8(f.uf));
        TDfxNFe nfe;
        nfe.InicializarNFe();
        // Called directly and not through configurar, so an abort escapes and fails the test.
        TConfigNFE_DFX::ConfiguraComponenteNFe(nfe, nullptr, QString::fromUtf8(f.modo), QStringLiteral("WINCRYPT"),
            QStringLiteral("55"), QStringLiteral("11222333000181"), false, QString());
        EXPECT_EQ(nfe.Configuracoes().Geral().FormaEmissao, f.esperada);
    }
    // The loop above ends with the state at DF, so SP is put back for the protocol cases.
    gravar(QStringLiteral("EMPRESA-UF"), QStringLiteral("SP"));
    const struct {
        const char* estacao;
        dfe::TSSLType esperado;
    } tipos[] = {
        { "", dfe::TSSLType::LT_TLSv1_2 },
        { "LT_TLSv1", dfe::TSSLType::LT_TLSv1_2 },
        { "LT_TLSv1_3", dfe::TSSLType::LT_TLSv1_2 },
        { "LT_TLSv1_2", dfe::TSSLType::LT_TLSv1_2 },
    };
    for (const auto& t : tipos) {
        SCOPED_TRACE(t.estacao);
        Grava_Config_Ini(Arquivo_Ini_Maquina_Local(), QStringLiteral("GERAL"), QStringLiteral("SSLTYPE"),
            QString::fromUtf8(t.estacao));
        TDfxNFe nfe;
        nfe.InicializarNFe();
        // Starts from a value no case expects, so LT_TLSv1_2 at the end must have been set by the
        // configuration and can't be a leftover.
        nfe.Configuracoes().WebServices().setSSLType(dfe::TSSLType::LT_all);
        TConfigNFE_DFX::ConfiguraComponenteNFe(nfe, nullptr, QStringLiteral("Normal"), QStringLiteral("WINCRYPT"),
            QStringLiteral("55"), QStringLiteral("11222333000181"), false, QString());
        EXPECT_EQ(nfe.Configuracoes().WebServices().SSLType(), t.esperado);
    }
}

// TipoSSL only translates a name, with nullopt for one it doesn't know, such as "LT_TLSv1_3".
// TipoSSLEfetivo decides what is used: an empty setting and the older "LT_TLSv1" both become
// LT_TLSv1_2.
TEST_F(ConfigNFeDFX, ProtocoloSSLDaEstacao)
{
    using dfe::TSSLType;
    EXPECT_EQ(TConfigNFE_DFX::TipoSSLEfetivo(QString()), TSSLType::LT_TLSv1_2);
    EXPECT_EQ(TConfigNFE_DFX::TipoSSLEfetivo(QStringLiteral("LT_TLSv1")), TSSLType::LT_TLSv1_2);
    EXPECT_EQ(TConfigNFE_DFX::TipoSSL(QStringLiteral("LT_TLSv1")), TSSLType::LT_TLSv1);
    EXPECT_EQ(TConfigNFE_DFX::TipoSSL(QStringLiteral("LT_TLSv1_3")), std::nullopt);
    EXPECT_EQ(TConfigNFE_DFX::TipoSSL(QStringLiteral("LT_SSHv2")), TSSLType::LT_SSHv2);
}

} // namespace
} // namespace pellurix
