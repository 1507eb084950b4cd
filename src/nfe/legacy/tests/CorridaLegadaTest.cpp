/*
 * Runs the emission chain, EnviarNFeDFX, with scripted steps in place of the real ones, and checks
 * its order, its log and its guard against a run inside a run. The corrida helper does one run
 * under a given policy and returns the log lines without their times, so that two families can be
 * compared line by line. The running state is kept in the EnvioNF passed to the chain, which is
 * why the nested run is given the same object. The database rows for key 720 are created before
 * each test.
 */
#include "nfe/entry/EnvioNF.h"
#include "nfe/entry/tests/ApoioEntradaNF.h"
#include "nfe/legacy/ServicosEntradaLegado.h"
#include "platform/Sistema.h"
#include "shared/config/Configuracao.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace pellurix::nfe {
namespace {

// A step that starts the run again from inside itself, as a quick second F12 would.
class PassosReentrantes : public PassosEmissaoNF {
public:
    PassosEmissaoNF* interna = nullptr;
    LogGravacaoNFe* log = nullptr;
    // Starts as true so that a false result can come from nowhere but the refused nested run.
    bool segundaCorrida = true;
    int chamadas = 0;
    QString executar(PassoEmissao, EnvioNF& envio) override
    {
        ++chamadas;
        // The nested run starts from the first step alone. It uses the interna steps, so if it did
        // run, its calls would show up there and not in chamadas.
        if (chamadas == 1)
            segundaCorrida = EnviarNFeDFX(envio, 720, *interna, *log);
        return QStringLiteral("OK");
    }
};

class CorridaLegada : public BaseEntradaNF {
protected:
    void SetUp() override
    {
        BaseEntradaNF::SetUp();
        executarSql({ "INSERT INTO VEN_BASIC (CHAVE_TABELA, FILIAL, NR_NF, CODIGO_CLIENTE) VALUES (720, 1, 57, 1)",
            "INSERT INTO VEN_NF (CHAVE_TABELA, ESTADO_CLI, STATUS_NF, CHAVE_NFE) VALUES (720, 'GO', '', '')" });
    }
    // One run of the chain under a family's policy; the send log's lines without their times.
    QStringList corrida(const PoliticaFamiliaNF& politica, std::optional<PassoEmissao> falha, const QString& numero)
    {
        // An empty falha lets the steps pass; otherwise the named one is scripted to fail.
        PassosGravados passos;
        passos.falha = falha;
        EnvioNF envio;
        envio.politica = politica;
        LogGravacaoNFe log(numero, QStringLiteral("720"), true);
        EnviarNFeDFX(envio, 720, passos, log);
        QFile arquivo(plataforma::pastaInstalacao() + log.arquivo());
        arquivo.open(QIODevice::ReadOnly);
        QStringList linhas = QString::fromUtf8(arquivo.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // Matches the leading "[hh:mm:ss] ". Lines without it are dropped, and the rest lose the
        // time, which would differ from one run to the next.
        static const QRegularExpression hora(QStringLiteral("^\\[\\d\\d:\\d\\d:\\d\\d\\] "));
        QStringList entradas;
        for (const QString& l : linhas)
            if (l.contains(hora))
                entradas << QString(l).remove(hora);
        return entradas;
    }
};

TEST_F(CorridaLegada, PassoQueFalhaParaComAsLinhasDaTelaAnterior)
{
    const QStringList linhas = corrida(Politica_NF_Legada(), PassoEmissao::GeraXML, QStringLiteral("57"));
    ASSERT_GE(linhas.size(), 3);
    EXPECT_TRUE(linhas.contains(QStringLiteral("MSG-250220220813008 ################# Alimenta_DataSetDFX = OK")));
    // The failed step leaves its starting line as the last but one, followed by the closing line
    // of the run. The step before it still has its OK line.
    EXPECT_EQ(linhas[linhas.size() - 2], QStringLiteral("MSG-250220220813009 ################# INICIANDO Gera_XML_NFDFX"));
    EXPECT_TRUE(linhas.last().startsWith(QStringLiteral("MSG-250220220813003 ################# FIM DO LA")));
    EXPECT_FALSE(linhas.join(QLatin1Char('\n')).contains(QStringLiteral("CONCLUIU")));
}

// The same scripted run through each family: every log line is the same but the "step = OK" lines.
TEST_F(CorridaLegada, MesmasLinhasNasDuasTelasSalvoAPolitica)
{
    // The runs use note numbers 57 and 58, so a line that showed the number would count as a
    // difference and fail the checks below.
    const QStringList atual = corrida(PoliticaFamiliaNF {}, std::nullopt, QStringLiteral("57"));
    const QStringList legado = corrida(Politica_NF_Legada(), std::nullopt, QStringLiteral("58"));
    ASSERT_EQ(atual.size(), legado.size());
    int diferentes = 0;
    for (int i = 0; i < atual.size(); ++i) {
        if (atual[i] == legado[i])
            continue;
        ++diferentes;
        // Cut at the spaces, a legacy line is code, hash marks, step name, then "= OK": field 2 of
        // the sample line in the test above is Alimenta_DataSetDFX. The current family writes
        // "CONCLUIU Alimenta_DataSetDFX" in the same place.
        const QString nome = legado[i].section(QLatin1Char(' '), 2, 2);
        EXPECT_EQ(legado[i].section(QLatin1Char(' '), 3), QStringLiteral("= OK")) << legado[i].toStdString();
        EXPECT_EQ(atual[i].section(QLatin1Char(' '), 2), QStringLiteral("CONCLUIU ") + nome) << atual[i].toStdString();
    }
    EXPECT_EQ(diferentes, 6); // the six steps after the server status
}

TEST_F(CorridaLegada, SegundaCorridaNaoComecaDentroDaPrimeira)
{
    PassosGravados interna;
    LogGravacaoNFe log(QStringLiteral("57"), QStringLiteral("720"), false);
    PassosReentrantes passos;
    passos.interna = &interna;
    passos.log = &log;
    EnvioNF envio;
    EXPECT_TRUE(EnviarNFeDFX(envio, 720, passos, log));
    EXPECT_FALSE(passos.segundaCorrida);
    EXPECT_TRUE(interna.chamados.isEmpty());
    // Seven calls are the server status step and the six after it; the refused run adds none.
    EXPECT_EQ(passos.chamadas, 7);
    // The flag must be cleared at the end, otherwise the run below would be refused too.
    EXPECT_FALSE(envio.emExecucao);
    // Once it ended, the next run goes.
    EXPECT_TRUE(EnviarNFeDFX(envio, 720, interna, log));
}

TEST_F(CorridaLegada, LogDesligadoNaoGravaArquivo)
{
    PassosGravados passos;
    EnvioNF envio;
    envio.politica = Politica_NF_Legada();
    // Here the setting decides whether the log is on, unlike the fixed true and false of the other
    // runs.
    LogGravacaoNFe log(QStringLiteral("57"), QStringLiteral("720"), Log_Gravacao_NFe_Ligado());
    EXPECT_TRUE(EnviarNFeDFX(envio, 720, passos, log));
    // The check fails when the folder exists and has something in it; a missing or an empty folder
    // passes.
    EXPECT_FALSE(QDir(plataforma::pastaInstalacao() + QStringLiteral("LogPellu/Grava_NFe")).exists()
        && !QDir(plataforma::pastaInstalacao() + QStringLiteral("LogPellu/Grava_NFe")).isEmpty());
    EXPECT_EQ(envio.politica.legendaNumeroNF, QStringLiteral("ESTA NF=")); // kept across the page's reset
}

} // namespace
} // namespace pellurix::nfe
