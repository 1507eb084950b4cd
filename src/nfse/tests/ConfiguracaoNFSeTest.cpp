/*
 * Checks how a branch's stored settings become a configured NFS-e component, and how the RPS
 * number is drawn from a database generator. Each test writes settings through the fixture, calls
 * NFSe and then inspects the component, the recorded messages or the generator. Settings are read
 * at the time of the call, so they have to be written before it. Refusals come in two forms: a
 * message followed by AbortoSilencioso, or an Erro for values that cannot be used at all.
 */
#include "config/ConfigNFE_DFX.h"
#include "dfe/core/componente/ConfiguracaoDFe.h"
#include "dfe/core/seguranca/DFeSSL.h"
#include "dfe/core/seguranca/DadosCertificado.h"
#include "dfe/core/tests/CertificadosTeste.h"
#include "dfe/nfse/componente/DfxNFSeX.h"
#include "dfe/printing/DANFSeClass.h"
#include "nfse/tests/NFSeTeste.h"
#include "shared/backup/EstruturaBanco.h"
#include "shared/core/Erros.h"
#include "shared/ini/ArquivoIni.h"

#include <QDir>
#include <QFile>

namespace pellurix::nfse::teste {
namespace {

using dfe::TSSLType;
using dfe::nfse::TDfxNFSeX;

// Adds nothing to the base fixture; it gives these tests their own suite name.
class ConfiguracaoNFSe : public NFSeBancoTeste { };

// Reads the serial number from the certificate file itself, so the expected value follows the
// generated test certificates instead of being fixed here. The library, file and password are set
// before the load, which depends on them.
QString serieDoCertificadoNFSe(const QString& arquivo)
{
    dfe::TDFeSSL ssl;
    ssl.setSSLCryptLib(dfe::TSSLCryptLib::cryOpenSSL);
    ssl.setArquivoPFX(arquivo);
    ssl.setSenha(QLatin1String(dfe::teste::CertificadosTeste::kSenha));
    ssl.CarregarCertificado();
    return ssl.DadosCertificado().NumeroSerie;
}

// The state is compared exactly as stored: "df" in lower case is refused just like "SP", and the
// message repeats the text as it was configured.
TEST_F(ConfiguracaoNFSe, SoFiliaisDoDFEmitem)
{
    for (const char* uf : { "df", "SP" }) {
        configurarNFSe("EMPRESA-UF", QString::fromLatin1(uf));
        // The answer is queued before the call because the refusal shows a message, which needs a
        // reply before the abort is thrown.
        mensagens().responder(RespOK);
        TDfxNFSeX componente;
        EXPECT_THROW((void)NFSe::Configura_Componente(componente, nullptr, QString(), true, QStringLiteral("1")),
            AbortoSilencioso);
        ASSERT_FALSE(mensagens().registros().isEmpty());
        EXPECT_EQ(mensagens().registros().last().texto,
            ::pellurix::teste::t("Prezado usuário, a NFS-e ainda não foi implementara para a UF solicitada. (UF = ")
                + QLatin1String(uf) + QLatin1Char(')'));
        EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("UF da NFS-e"));
    }
}

// The branch found by its CNPJ whatever the punctuation, Brasília's platform, the environment, the time-out
// and the workstation's TLS setting.
TEST_F(ConfiguracaoNFSe, FilialPeloCNPJTempoLimiteETLS)
{
    // Stored without punctuation and looked up below with it, while the branch argument is left
    // empty, so only the CNPJ can identify the branch.
    configurarNFSe("EMPRESA-CGC", QStringLiteral("12345678000190"));
    // sslType is the text written to the workstation's file and segundos the optional time-out of
    // the call; tempo is the expected result in milliseconds, 45 s becoming 45000 and no value
    // giving 30000.
    struct Caso {
        const char* sslType;
        std::optional<int> segundos;
        TSSLType esperado;
        int tempo;
    };
    const Caso casos[] = {
        { "", std::nullopt, TSSLType::LT_TLSv1_2, 30000 },
        { "LT_TLSv1_1", 45, TSSLType::LT_TLSv1_2, 45000 }, // never below TLS 1.2
        { "LT_SSLv3", std::nullopt, TSSLType::LT_TLSv1_2, 30000 },
        { "lt_tlsv1_2", std::nullopt, TSSLType::LT_all, 30000 }, // unknown: the component's setting stays
    };
    for (const Caso& c : casos) {
        ASSERT_TRUE(Grava_Valor_Ini(Arquivo_Ini_Maquina_Local(), QStringLiteral("GERAL"), QStringLiteral("SSLTYPE"),
            QString::fromLatin1(c.sslType)));
        TDfxNFSeX componente;
        // Starts from a value that no recognised setting produces, which tells "left alone" apart
        // from "set to TLS 1.2". The names are case-sensitive, so "lt_tlsv1_2" leaves LT_all in
        // place.
        componente.ConfiguracoesDFe().WebServices().setSSLType(TSSLType::LT_all);
        (void)NFSe::Configura_Componente(
            componente, nullptr, QStringLiteral("12.345.678/0001-90"), true, QString(), c.segundos);
        const auto& ws = componente.ConfiguracoesDFe().WebServices();
        EXPECT_EQ(ws.SSLType(), c.esperado) << c.sslType;
        EXPECT_EQ(ws.TimeOut(), c.tempo) << c.sslType;
        EXPECT_EQ(ws.Tentativas(), 5);
        EXPECT_EQ(componente.Configuracoes().Geral.Emitente.CNPJ, QStringLiteral("12345678000190"));
        EXPECT_EQ(componente.Configuracoes().Geral.Provedor, dfe::nfse::proISSNet);
        EXPECT_EQ(componente.Configuracoes().WebServices.AmbienteCodigo, 2);
        EXPECT_NE(componente.Provider(), nullptr);
        EXPECT_TRUE(componente.Configuracoes().Arquivos.PathNFSe.endsWith(QStringLiteral("XmlDestinatario_Filial01/")));
        // Configuring also creates the folder, so XML files can be saved there without further
        // preparation.
        EXPECT_TRUE(QDir(componente.Configuracoes().Arquivos.PathNFSe).exists());
    }
}

// The branch's address, telephone and names reach the issuer data the DANFS-e falls back on, and its footer
// credit is the system's name (the layout writes "Desenvolvido por" before it).
TEST_F(ConfiguracaoNFSe, DadosDoPrestadorECreditoDoRodape)
{
    for (const auto& [chave, valor] : std::initializer_list<std::pair<const char*, const char*>> {
             { "EMPRESA-ENDERECO", "SCS QUADRA 2" }, { "EMPRESA-NUMERO", "15" }, { "EMPRESA-BAIRRO", "ASA SUL" },
             { "EMPRESA-CIDADE", "BRASILIA" }, { "EMPRESA-UF", "DF" }, { "EMPRESA-CEP", "70.302-000" },
             { "EMPRESA-CIDADE-CODIGO", "5300108" }, { "EMPRESA-TELEFONE1", "(61) 3333-4444" },
             { "EMPRESA-NOME_FANTASIA", "OFICINA MODELO" } })
        configurarNFSe(chave, QString::fromLatin1(valor));
    // The factory is held outside the component, so it is installed before configuring and cleared
    // right after, keeping it from reaching other tests. The report it creates is handed back to
    // the caller, who owns it.
    definirFabricaDANFSe([] { return std::make_unique<dfe::printing::TDfxNFSeXDANFSeClass>(); });
    TDfxNFSeX componente;
    const auto danfse = NFSe::Configura_Componente(componente, nullptr, QString(), true, QStringLiteral("1"));
    definirFabricaDANFSe({});
    // A reference into the component, valid only while componente lives.
    const dfe::nfse::TDadosEmitente& d = componente.Configuracoes().Geral.Emitente.DadosEmitente;
    // The postcode and the telephone lose their punctuation on the way, "70.302-000" becoming
    // "70302000" and "(61) 3333-4444" becoming "6133334444"; the other fields arrive unchanged.
    EXPECT_EQ(QStringList({ d.Endereco, d.Numero, d.Bairro, d.Municipio, d.UF, d.CEP, d.CodigoMunicipio, d.Telefone,
                  d.NomeFantasia }),
        QStringList({ "SCS QUADRA 2", "15", "ASA SUL", "BRASILIA", "DF", "70302000", "5300108", "6133334444",
            "OFICINA MODELO" }));
    ASSERT_NE(danfse, nullptr);
    EXPECT_EQ(danfse->Sistema, QStringLiteral("Pellurix Sistemas"));
}

// The first certificate of the store still valid and of the same firm (8-digit base) is loaded; an expired
// one met first is skipped; a CPF finds none.
TEST_F(ConfiguracaoNFSe, CertificadoDaMesmaEmpresaValido)
{
    const dfe::teste::CertificadosTeste& c = dfe::teste::CertificadosTeste::instancia();
    // QFile::copy does not create folders, so the store has to exist before the certificates are
    // copied.
    ASSERT_TRUE(QDir().mkpath(Pasta_Certificados()));
    // The prefixes a- and b- put the expired certificate first in name order, so the search has to
    // go past it to reach the good one.
    const QString empresa = QDir(Pasta_Certificados()).filePath(QStringLiteral("b-empresa.pfx"));
    ASSERT_TRUE(QFile::copy(c.arquivo(QStringLiteral("vencido.pfx")),
        QDir(Pasta_Certificados()).filePath(QStringLiteral("a-vencido.pfx"))));
    ASSERT_TRUE(QFile::copy(c.arquivo(QStringLiteral("empresa.pfx")), empresa));
    // The password comes from the branch's settings and is needed to open the files in the store.
    configurarNFSe("Nota_Fiscal_Eletronica_Senha_Certificado", QLatin1String(dfe::teste::CertificadosTeste::kSenha));

    const QString esperado = serieDoCertificadoNFSe(empresa);
    // Another branch of the same firm shares the base.
    EXPECT_EQ(NFSe::Retorna_Certificado_CNPJ(QStringLiteral("11.222.333/0001-81")), esperado);
    // A CPF has 11 digits and no firm base to compare; the search answers with an empty text
    // instead of failing.
    EXPECT_EQ(NFSe::Retorna_Certificado_CNPJ(QStringLiteral("123.456.789-09")), QString());

    TDfxNFSeX componente;
    (void)NFSe::Configura_Componente(
        componente, nullptr, QStringLiteral("11.222.333/0001-81"), true, QStringLiteral("1"));
    // The component keeps the serial number in normalised form, so the expected one is normalised
    // too before comparing.
    EXPECT_EQ(componente.ConfiguracoesDFe().Certificados().NumeroSerie(), dfe::NumeroSerieNormalizado(esperado));
    EXPECT_EQ(componente.ConfiguracoesDFe().Certificados().ArquivoPFX(), empresa);
}

// The environment has no default: an empty or unknown value raises Erro, both when read directly
// and when configuring the component, so a document cannot go to an environment nobody chose.
TEST_F(ConfiguracaoNFSe, AmbienteSoZeroOuUm)
{
    EXPECT_EQ(Ambiente_NFSe(QStringLiteral("1")), AmbienteNFSe::Homologacao);
    configurarNFSe("NFSE_AMBIENTE", QStringLiteral("0"));
    EXPECT_EQ(Ambiente_NFSe(QStringLiteral("1")), AmbienteNFSe::Producao);
    // The generator's name carries the environment, the branch and the series, PROD, F1 and S8
    // here, so test and production numbers are counted apart.
    EXPECT_EQ(NFSe::Nome_Generator_RPS(QStringLiteral("1")), QStringLiteral("GEN_NFSE_RPS_PROD_F1_S8"));
    for (const char* valor : { "", "2", "H" }) {
        configurarNFSe("NFSE_AMBIENTE", QString::fromLatin1(valor));
        EXPECT_THROW(Ambiente_NFSe(QStringLiteral("1")), Erro) << valor;
        TDfxNFSeX componente;
        EXPECT_THROW((void)NFSe::Configura_Componente(componente, nullptr, QString(), true, QStringLiteral("1")), Erro);
    }
}

// With false the call only peeks at the next number; with true it takes it. The calls therefore
// give 1, 1, 1 and then 2: the first taking returns the number already shown, and only the peek
// after it moves on.
TEST_F(ConfiguracaoNFSe, NumeroRpsEspiaETomaDoGeneratorCriadoNoPrimeiroUso)
{
    const QString generator = QStringLiteral("GEN_NFSE_RPS_HOM_F1_S8");
    // Proves that the generator is absent at the start, so its presence after the first peek comes
    // from that call.
    ASSERT_FALSE(Existe_Objeto_Banco(generator, {}, 2));
    EXPECT_EQ(NFSe::getNrRPS(QStringLiteral("1"), false), 1);
    EXPECT_TRUE(Existe_Objeto_Banco(generator, {}, 2));
    EXPECT_EQ(NFSe::getNrRPS(QStringLiteral("1"), false), 1);
    EXPECT_EQ(NFSe::getNrRPS(QStringLiteral("1"), true), 1);
    EXPECT_EQ(NFSe::getNrRPS(QStringLiteral("1"), false), 2);
}

// An empty series and a zero one are both treated as not configured: the user sees a message and
// the operation is aborted, even when the number is only being peeked at.
TEST_F(ConfiguracaoNFSe, SerieAusenteOuInvalidaRecusada)
{
    for (const char* serie : { "", "0" }) {
        configurarNFSe("NFSE_SERIE", QString::fromLatin1(serie));
        mensagens().responder(RespOK);
        EXPECT_THROW(NFSe::getNrRPS(QStringLiteral("1"), false), AbortoSilencioso) << serie;
        EXPECT_EQ(mensagens().registros().last().texto,
            ::pellurix::teste::t("O Número de Série da NFS-e não está configurado no sistema.|"));
        EXPECT_EQ(mensagens().registros().last().titulo, ::pellurix::teste::t("GERANDO PRÓXIMO NR DA NFS-e"));
    }
    // The series is part of a generator's name: nothing but digits reaches the statement.
    configurarNFSe("NFSE_SERIE", QStringLiteral("8 FROM RDB$DATABASE; --"));
    // A generator's name cannot be passed as a bound parameter, so the series is checked before
    // the name is built. This case raises Erro instead of the message used for a missing series.
    EXPECT_THROW(NFSe::getNrRPS(QStringLiteral("1"), true), Erro);
}

} // namespace
} // namespace pellurix::nfse::teste
