#include "shared/remoto/Remoto.h"

#include "platform/Caminhos.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/ini/IniLocal.h"
#include "shared/mensagens/MensagensRoteirizadas.h"
#include "shared/remoto/RepeticaoMySQL.h"
#include "shared/web/Json.h"
#include "shared/web/PastaWindows.h"
#include "testsupport/AmbienteTeste.h"

#include <QDir>

namespace pellurix {
namespace {

using remoto::Repete_MySQL;

// Fails a given number of times, then succeeds; every wait goes to the fake clock.
class Repeticao : public AmbienteTeste {
protected:
    void SetUp() override
    {
        AmbienteTeste::SetUp();
        remoto::definirEsperaRemota([this](int ms) { esperas.push_back(ms); });
    }
    void TearDown() override
    {
        remoto::definirEsperaRemota({});
        AmbienteTeste::TearDown();
    }
    bool tentar(int falhas)
    {
        return Repete_MySQL(
            [&](QString& erro) {
                ++tentativas;
                if (tentativas <= falhas) {
                    erro = QStringLiteral("Lost connection");
                    return false;
                }
                return true;
            },
            700, QStringLiteral("MSG-X"), QStringLiteral("MYSQL"));
    }
    std::vector<int> esperas;
    int tentativas = 0;
};

TEST_F(Repeticao, QuatroFalhasPerguntamSimRecomecaNaoDesiste)
{
    // Three failures: no question, three waits of the routine's delay.
    EXPECT_TRUE(tentar(3));
    EXPECT_EQ(esperas, std::vector<int>(3, 700));
    EXPECT_EQ(tentativas, 4);

    // Four failures, "Sim": four more attempts before asking again; "Não" there gives up.
    tentativas = 0;
    esperas.clear();
    mensagens().responder({ RespSim, RespNao });
    EXPECT_FALSE(tentar(100));
    EXPECT_EQ(tentativas, 8);
    EXPECT_EQ(esperas.size(), 8u);
    ASSERT_EQ(mensagens().registros().size(), 2u);
    EXPECT_TRUE(mensagens().exibiu(
        QStringLiteral("Deseja continuar a processar o MySql por mais 5 segundos ? (MSG-X||Lost connection")));
    EXPECT_EQ(mensagens().registros().front().tipo, int(MsgPergunta));
}

TEST_F(Repeticao, TemposDoIniLocalZeroOuAusenteDao500)
{
    using remoto::TempoRepeticao;
    EXPECT_EQ(remoto::Tempo_Repeticao_MySQL(TempoRepeticao::VendaEcf), 500);
    ArquivoIni ini(Caminho_Ini_Local());
    ini.gravar(QStringLiteral("Imp_Fiscal"), QStringLiteral("TEF_TEMPO_TEF_MS_VENDA_ECF"), QStringLiteral("0"));
    ini.gravar(
        QStringLiteral("Imp_Fiscal"), QStringLiteral("TEF_TEMPO_TEF_MS_PLANO_PAGAMENTO_CARTAO"), QStringLiteral("250"));
    ini.gravar(
        QStringLiteral("Imp_Fiscal"), QStringLiteral("TEF_TEMPO_TEF_MS_PLANO_PAGAMENTO_CHEQUE"), QStringLiteral("x"));
    ASSERT_TRUE(ini.salvar());
    EXPECT_EQ(remoto::Tempo_Repeticao_MySQL(TempoRepeticao::VendaEcf), 500);
    EXPECT_EQ(remoto::Tempo_Repeticao_MySQL(TempoRepeticao::PlanoCartao), 250);
    EXPECT_EQ(remoto::Tempo_Repeticao_MySQL(TempoRepeticao::PlanoCheque), 500);
    EXPECT_EQ(remoto::Tempo_Repeticao_MySQL(TempoRepeticao::Padrao), 1000);
}

TEST_F(Repeticao, ForaDaInstalacaoRemotaNadaSeConecta)
{
    sessao().sInstalacaoRemota = QStringLiteral("NAO");
    EXPECT_TRUE(remoto::Conecta_MySQL_Remoto());
    EXPECT_FALSE(remoto::Desconecta_MySQL_Remoto());
    EXPECT_EQ(remoto::sOrigemDados(), QStringLiteral("LOCAL"));
    EXPECT_FALSE(remoto::Envia_Arquivo_Impressao_FTP(QStringLiteral("a.pdf")));
    EXPECT_FALSE(remoto::Envia_Arquivo_FTP(QStringLiteral("a.zip"), QStringLiteral("/xml")));
}

TEST(ValorTagJson, TabelaDeCasos)
{
    struct Caso {
        const char* json;
        const char* chave;
        const char* esperado;
    };
    const Caso casos[] = {
        // The last field keeps no closing brace.
        { R"({"a":"x","n":5})", "n", "5" },
        // A comma inside a string stays in the value.
        { R"({"razao_social":"ACME, LTDA","uf":"SP"})", "razao_social", "ACME, LTDA" },
        // A key met first as a value is found only where it is a key.
        { R"({"tipo":"uf","uf":"RJ"})", "uf", "RJ" },
        { R"({"tipo":"uf"})", "uf", "Tag não encontrada" },
        // Nested members, literals, accents.
        { R"({"estabelecimento":{"municipio":"São Paulo","ddd":11}})", "municipio", "São Paulo" },
        { R"({"ativo":true,"v":null,"p":12.5})", "ativo", "true" },
        { R"({"ativo":true,"v":null,"p":12.5})", "v", "null" },
        { R"({"ativo":true,"v":null,"p":12.5})", "p", "12.5" },
        { R"({"lista":[{"cnae":"6201"}]})", "cnae", "6201" },
        // The first member in the order the text is written, at whatever depth.
        { R"({"b":{"x":"primeiro"},"a":{"x":"segundo"}})", "x", "primeiro" },
        { R"({"socio":{"nome":"Ana"},"nome":"ACME"})", "nome", "Ana" },
        // Numbers exactly as written; nested values as their text.
        { R"({"capital":12345678901234567})", "capital", "12345678901234567" },
        { R"({"p":12.50,"e":-1E+3})", "p", "12.50" },
        { R"({"p":12.50,"e":-1E+3})", "e", "-1E+3" },
        { R"({"qsa":[ {"cpf":"1"} ],"z":1})", "qsa", R"([ {"cpf":"1"} ])" },
        // Escapes in keys and values are decoded.
        { R"({"ra\u007a":"S\u00e3o \"Jo\u00e3o\""})", "raz", "São \"João\"" },
        // Not JSON at all.
        { R"(Erro ao fazer requisição GET. "uf":"SP")", "uf", "Tag não encontrada" },
        { "", "uf", "Tag não encontrada" },
    };
    for (const Caso& c : casos) {
        QString valor = QStringLiteral("antes");
        Valor_Tag_JSON(QString::fromUtf8(c.json), QString::fromUtf8(c.chave), valor);
        EXPECT_EQ(valor, QString::fromUtf8(c.esperado)) << c.json << " / " << c.chave;
    }
}

TEST_F(Repeticao, PastaWindowsSobARaizDaInstalacao)
{
    QString pasta = QStringLiteral("x");
    const QString local = plataforma::caminhoLocal(QStringLiteral("C:\\Windows"));
    QDir(local).removeRecursively();
    EXPECT_FALSE(Pasta_Windows(pasta));
    EXPECT_TRUE(pasta.isEmpty());
    ASSERT_TRUE(QDir().mkpath(local));
    EXPECT_TRUE(Pasta_Windows(pasta));
    EXPECT_EQ(pasta, local);
}


// The firm's code as the web base keeps it (a number): zeros in any spelling are no code and refuse the send as
// "0" does; leading zeros name the same firm.
class CodigoFirmaRemota : public BancoTeste { };

TEST_F(CodigoFirmaRemota, SoDeZerosERecusado)
{
    const struct {
        const char* configurado;
        const char* codigo;
    } casos[] = {
        { "", "0" },
        { "0", "0" },
        { "00", "0" },
        { "000000", "0" },
        { "0-0", "0" },
        { "0077", "77" },
        { "4321", "4321" },
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.configurado);
        ASSERT_TRUE(ConfigGrava(
            QStringLiteral("FTP-CodigoClienteNorvadesk"), QString::fromLatin1(caso.configurado), QString()));
        EXPECT_EQ(remoto::Codigo_Cliente_Norvadesk(), QString::fromLatin1(caso.codigo));
        const bool recusado = QLatin1String(caso.codigo) == QLatin1String("0");
        if (recusado)
            mensagens().responder(RespOK);
        EXPECT_EQ(remoto::Confere_Codigo_Cliente_Remoto(), !recusado);
        EXPECT_EQ(mensagens().exibiu(QStringLiteral("Código cliente (I.D. Norvadesk) não cadastrado")), recusado);
        mensagens().limpar();
    }
}

} // namespace
} // namespace pellurix
