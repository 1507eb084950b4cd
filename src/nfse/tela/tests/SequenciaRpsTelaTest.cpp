// The RPS sequence of the NFS-e screen on the demo database: the generator made and aligned, the divergence
// warning, the technician's next number; the other environment's numbers never count.
#include "nfse/tela/SequenciaRpsTela.h"

#include "nfse/tela/TelaNFSeModelo.h"
#include "shared/config/Configuracao.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/Literais.h"

#include <gtest/gtest.h>

namespace pellurix::nfse {
namespace {

using ::pellurix::teste::t;
using ::pellurix::teste::valorSql;

class SequenciaRpsTelaTest : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        for (const auto& [chave, valor] :
            std::initializer_list<std::pair<const char*, const char*>> { { "NFSE_REGIME", "0" }, { "NFSE_SERIE", "1" },
                { "NFSE_AMBIENTE", "1" }, { "OS-CNAE", "6201501" }, { "OS-RAMO_SERVICO", "01.07" },
                { "NFSE_COD_TRIB_MUN", "10700100" }, { "NFE_JA_CONVERTEU_INF_COMP", "S" } })
            ASSERT_TRUE(ConfigGrava_Filial(QString::fromLatin1(chave), t(valor), QString(), QStringLiteral("1")));
    }
    // RPS `de` to `ate` of the branch and series 1 with that status and environment.
    void rps(int chaveInicial, int de, int ate, const char* status, const char* ambiente, int filial = 1)
    {
        for (int n = de; n <= ate; ++n) {
            const QByteArray sql
                = QStringLiteral("INSERT INTO VEN_NFS_T1 (CHAVE_TABELA_T1C1, NR_RPS_T1C3, SERIE_T1C6, "
                                 "STATUS_T1C44, FILIAL_T1C45, AMBIENTE_T1C56) VALUES (%1, %2, 1, '%3', %4, '%5')")
                      .arg(chaveInicial + n)
                      .arg(n)
                      .arg(QString::fromLatin1(status))
                      .arg(filial)
                      .arg(QString::fromLatin1(ambiente))
                      .toUtf8();
            executarSql({ sql.constData() });
        }
    }
    TelaNFSeModelo abrir()
    {
        TelaNFSeModelo m;
        EXPECT_TRUE(m.Verifica_Configuracao_Abertura());
        EXPECT_TRUE(m.Prepara_Nova_NFSe());
        m.Prepara_Sequencia_RPS();
        return m;
    }
    const ChaveSequenciaRps homologacao { 1, QStringLiteral("1"), true };
    const QString generator = QStringLiteral("GEN_NFSE_RPS_HOM_F1_S1");
};

TEST_F(SequenciaRpsTelaTest, GeneratorNovoAlinhaComOsRpsUsadosDoAmbiente)
{
    rps(1000, 1, 57, "A", "H");
    rps(2000, 58, 90, "A", "P"); // production: another sequence
    rps(3000, 60, 60, "P", "H"); // pending here, sent with 60: keeps it, the sequence starts past it
    rps(4000, 61, 61, "P", "H", 2); // another branch keeps its number
    const TelaNFSeModelo m = abrir();
    EXPECT_EQ(m.textoProximoRps(), QStringLiteral("Prox: 61"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT NR_RPS_T1C3 FROM VEN_NFS_T1 WHERE CHAVE_TABELA_T1C1 = 3060")),
        QStringLiteral("60"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT NR_RPS_T1C3 FROM VEN_NFS_T1 WHERE CHAVE_TABELA_T1C1 = 4061")),
        QStringLiteral("61"));
    // Opened again: the generator is kept, not realigned.
    EXPECT_EQ(abrir().textoProximoRps(), QStringLiteral("Prox: 61"));
    // Moved back by the technician below the pending document's number: refused while it waits for its answer.
    mensagens().responder(RespOK);
    EXPECT_FALSE(Altera_Proximo_Numero_RPS(homologacao, generator, 59));
    EXPECT_TRUE(mensagens().exibiu(t("Consulte-a antes de alterar a sequência")));
}

TEST_F(SequenciaRpsTelaTest, GeneratorAtrasadoAvisaSalvoAEmpresaConfigurada)
{
    rps(1000, 1, 57, "A", "H");
    rps(2000, 1, 80, "A", "P");
    abrir();
    ASSERT_TRUE(Executa_SQL_Transacao(
        QStringLiteral("ALTER SEQUENCE GEN_NFSE_RPS_HOM_F1_S1 RESTART WITH 10"), QStringLiteral("t")));
    mensagens().responder(RespOK);
    EXPECT_EQ(abrir().textoProximoRps(), QStringLiteral("Prox: 11"));
    EXPECT_TRUE(mensagens().exibiu(t("A sequência do RPS configurada (11)")));

    // In step with its own environment: production's 80 numbers are not counted.
    EXPECT_FALSE(Sequencia_RPS_Divergente(homologacao, 57));

    mensagens().limpar();
    ASSERT_TRUE(ConfigGrava_Filial(kChaveCnpjSemAvisoSequenciaRps,
        Le_Config(QStringLiteral("TXT"), QStringLiteral("Empresa-Cgc")), QString(), QStringLiteral("1")));
    abrir();
    EXPECT_TRUE(mensagens().registros().isEmpty());
}

TEST_F(SequenciaRpsTelaTest, ProximoNumeroDefinidoPeloTecnico)
{
    rps(1000, 1, 5, "A", "H");
    rps(2000, 6, 6, "C", "P");
    abrir();
    mensagens().responder(RespOK);
    ASSERT_TRUE(Altera_Proximo_Numero_RPS(homologacao, generator, 100));
    EXPECT_EQ(Proximo_Numero_RPS(generator), 100);
    EXPECT_EQ(abrir().textoProximoRps(), QStringLiteral("Prox: 100"));

    mensagens().responder(RespOK);
    EXPECT_FALSE(Altera_Proximo_Numero_RPS(homologacao, generator, 5));
    EXPECT_TRUE(mensagens().exibiu(t("já foi AUTORIZADO ou CANCELADO anteriormente")));
    mensagens().responder(RespOK);
    EXPECT_FALSE(Altera_Proximo_Numero_RPS(homologacao, generator, 0));
    EXPECT_EQ(Proximo_Numero_RPS(generator), 100);
    // A number used only in production is free here.
    mensagens().responder(RespOK);
    EXPECT_TRUE(Altera_Proximo_Numero_RPS(homologacao, generator, 6));
    EXPECT_EQ(Proximo_Numero_RPS(generator), 6);
}

TEST(NomeGeneratorRps, SoComFilialESerieEmDigitos)
{
    EXPECT_EQ(Nome_Generator_RPS({ 3, QStringLiteral("12"), false }), QStringLiteral("GEN_NFSE_RPS_PROD_F3_S12"));
    EXPECT_EQ(Nome_Generator_RPS({ 1, QStringLiteral("1"), true }), QStringLiteral("GEN_NFSE_RPS_HOM_F1_S1"));
    EXPECT_FALSE(Nome_Generator_RPS({ 1, QStringLiteral("1; DROP"), false }));
    EXPECT_FALSE(Nome_Generator_RPS({ 1, QString(), false }));
}

} // namespace
} // namespace pellurix::nfse
