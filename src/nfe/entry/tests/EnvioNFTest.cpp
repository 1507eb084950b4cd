/*
 * Tests the sending of an invoice: the progress lines, the guard for notes already authorised or
 * denied, the chain of emission steps with its log, and the save button that must not run twice at
 * once. Recorded steps and services stand in for the real ones, so a test can make a step fail or
 * throw and then count what ran. The log checks read real files in the installation's log folder.
 */
#include "nfe/entry/EnvioNF.h"
#include "nfe/entry/tests/ApoioEntradaNF.h"
#include "platform/Sistema.h"
#include "shared/config/Configuracao.h"

#include <QDir>
#include <QFile>

namespace pellurix::nfe {
namespace {

class EnvioNFe : public BaseEntradaNF {
protected:
    void SetUp() override
    {
        BaseEntradaNF::SetUp();
        // Status and key are empty, which is the state of a note never sent; tests that need
        // another state update this row.
        executarSql({ "INSERT INTO VEN_BASIC (CHAVE_TABELA, FILIAL, NR_NF, CODIGO_CLIENTE) VALUES (700, 1, 55, 1)",
            "INSERT INTO VEN_NF (CHAVE_TABELA, ESTADO_CLI, STATUS_NF, CHAVE_NFE) VALUES (700, 'GO', '', '')" });
    }
    QStringList arquivosLog() const
    {
        return QDir(plataforma::pastaInstalacao() + QStringLiteral("LogPellu/Grava_NFe")).entryList(QDir::Files, QDir::Name);
    }
    QString conteudo(const QString& nome) const
    {
        QFile f(plataforma::pastaInstalacao() + QStringLiteral("LogPellu/Grava_NFe/") + nome);
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }
};

TEST_F(EnvioNFe, AndamentoEmLinhasSemPerderNada)
{
    EnvioNF envio;
    QString texto;
    // The letters cycle from A to Z, so a character lost or doubled at a line break changes the
    // joined text.
    for (int i = 0; i < 250; ++i)
        texto += QChar(QLatin1Char('A' + i % 26));
    const QDateTime agora(QDate(2025, 3, 1), QTime(10, 42, 7));
    Adiciona_Msg_Andamento(envio, texto, QStringLiteral("123"), agora);
    ASSERT_EQ(envio.andamento.size(), 3);
    EXPECT_TRUE(envio.andamento[0].startsWith(QStringLiteral("42:07 MSG-123 ")));
    const QString recuo(27, QLatin1Char(' '));
    EXPECT_TRUE(envio.andamento[1].startsWith(recuo));
    // The first line starts with "42:07 MSG-123 ", 14 characters, and the others with 27 spaces.
    // With those cut off, the three lines must give back all 250 characters.
    EXPECT_EQ(envio.andamento[0].mid(14) + envio.andamento[1].mid(27) + envio.andamento[2].mid(27), texto);

    // The marker sends the text to the second list and is itself removed, so the main list stays
    // at three lines.
    Adiciona_Msg_Andamento(envio, QStringLiteral("|GERENCIADOR|Consultando"), QString(), agora);
    EXPECT_EQ(envio.andamento.size(), 3);
    EXPECT_EQ(envio.andamentoGerenciador, QStringList { recuo + QStringLiteral("Consultando") });

    EXPECT_EQ(ObterNroRecibo(QStringLiteral("<retEnviNFe><nRec>521000012345678</nRec>")), QStringLiteral("521000012345678"));
    // The tag is found even when it carries an attribute; a text without the tag gives an empty
    // result.
    EXPECT_EQ(ObterNroProtocolo(QStringLiteral("<nProt xmlns=\"x\">152</nProt>")), QStringLiteral("152"));
    EXPECT_TRUE(ObterNroProtocolo(QStringLiteral("<cStat>100</cStat>")).isEmpty());
}

TEST_F(EnvioNFe, GuardaDeNFAutorizadaOuDenegada)
{
    // 100 is an authorised note and 205 a denied one, and both block sending. 204 must not block,
    // although the note has a key in all three cases.
    const struct {
        const char* status;
        bool recusa;
        const char* titulo;
    } casos[] = {
        { "100", true, "NF JÁ FOI ENVIADA ANTERIORMENTE PARA A SEFAZ" },
        { "205", true, "FOI DENEGADA" },
        { "204", false, "" },
    };
    for (const auto& caso : casos) {
        mensagens().limpar();
        executarSql({ QStringLiteral("UPDATE VEN_NF SET STATUS_NF = '%1', CHAVE_NFE = '52250311222333000181550010000000551000000550' WHERE CHAVE_TABELA = 700")
                          .arg(QString::fromLatin1(caso.status))
                          .toUtf8()
                          .constData() });
        if (caso.recusa)
            mensagens().responder(RespOK);
        EXPECT_EQ(NF_Ja_EnviadaComSucesso_ouDenegada(QStringLiteral("700"), QStringLiteral("ENVIAR")), caso.recusa)
            << caso.status;
        EXPECT_EQ(mensagens().exibiu(t(caso.titulo)), caso.recusa) << caso.status;
        // The guard is tied to the action: for ALTERAR it lets the same note pass, and with no
        // message, as no answer is queued.
        EXPECT_FALSE(NF_Ja_EnviadaComSucesso_ouDenegada(QStringLiteral("700"), QStringLiteral("ALTERAR")));
    }
    EXPECT_TRUE(mensagens().registros().isEmpty());
}

TEST_F(EnvioNFe, PassoQueFalhaParaACadeiaEOLogDizAte005)
{
    PassosGravados passos;
    passos.falha = PassoEmissao::StatusServico;
    EnvioNF envio;
    LogGravacaoNFe log(QStringLiteral("55"), QStringLiteral("700"), true);
    // The first step fails, so the chain ends there with one call recorded. The number and the
    // destination UF were already read from the rows of SetUp by then.
    EXPECT_FALSE(EnviarNFeDFX(envio, 700, passos, log));
    EXPECT_EQ(passos.chamados.size(), 1);
    EXPECT_EQ(envio.numeroNF, QStringLiteral("55"));
    EXPECT_EQ(envio.ufDestino, QStringLiteral("GO"));
    EXPECT_FALSE(envio.aguardando);
    const QString texto = conteudo(arquivosLog().value(0));
    // The codes act as checkpoints: a failure in the first step leaves 001 to 005 in the log and
    // never reaches 006. The closing text must be there even so.
    for (const char* codigo : { "001", "002", "003", "004", "005" })
        EXPECT_TRUE(texto.contains(QStringLiteral("MSG-250220220813") + QLatin1String(codigo))) << codigo;
    EXPECT_FALSE(texto.contains(QStringLiteral("MSG-250220220813006")));
    EXPECT_EQ(texto.count(QStringLiteral("MSG-250220220813003")), 2);
    EXPECT_TRUE(texto.contains(QStringLiteral("FIM DO LA")));

    PassosGravados todos;
    // The same EnvioNF is sent again, so a failed attempt must leave nothing that stops the next
    // one; all seven steps now run.
    EXPECT_TRUE(EnviarNFeDFX(envio, 700, todos, log));
    EXPECT_EQ(todos.chamados.size(), 7);

    PassosGravados erro;
    // An exception from a step must not escape: it becomes a false result and a message to the
    // user.
    erro.lancar = true;
    mensagens().responder(RespOK);
    EXPECT_FALSE(EnviarNFeDFX(envio, 700, erro, log));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("instala.bat")));
}

TEST_F(EnvioNFe, LogFinalRenomeadoEOutraGravacaoAbreOutro)
{
    LogGravacaoNFe desligado(QStringLiteral("55"), QStringLiteral("700"), false);
    desligado.gravar(QStringLiteral("nada"));
    EXPECT_TRUE(arquivosLog().isEmpty());

    // Each round uses a new log object for the same note, yet all three end up in one file with
    // three headers. Only the closing write passes the third argument, and the finished file
    // carries the OK_ prefix.
    for (int vez = 0; vez < 3; ++vez) {
        LogGravacaoNFe log(QStringLiteral("55"), QStringLiteral("700"), true);
        log.gravar(QStringLiteral("INICIO %1").arg(vez), true);
        log.gravar(QStringLiteral("FIM %1").arg(vez), true, true);
    }
    const QStringList arquivos = arquivosLog();
    ASSERT_EQ(arquivos.size(), 1);
    EXPECT_TRUE(arquivos[0].startsWith(QStringLiteral("OK_LOG_NFE_")));
    const QString texto = conteudo(arquivos[0]);
    EXPECT_EQ(texto.count(QStringLiteral("Chave Tabela: 700")), 3); // each save with its header
    EXPECT_TRUE(texto.contains(QStringLiteral("FIM 2")));
}

} // namespace
} // namespace pellurix::nfe

namespace pellurix::nfe {
namespace {

// A save that presses "Gravar" again while it runs.
class GravacaoReentrante : public ServicosGravados {
public:
    int gravacoes = 0;
    // Starts as true so that the false checked later can only come from the refused second press.
    bool repetido = true;
    bool gravarNF(NotaEntrada& nota) override
    {
        ++gravacoes;
        // Called while the outer save still holds the busy flag. If the flag were not respected,
        // this would call gravarNF again without end.
        repetido = BtnGravarClick(nota, *this, QDate(2025, 3, 1));
        return true;
    }
};

TEST_F(EnvioNFe, UmaGravacaoPorVezERamoDeServico)
{
    // Hides the fixture's own services, so the save below goes through the double that presses the
    // button again.
    GravacaoReentrante servicos;
    NotaEntrada nota;
    nota.itens << item("P1", "5,102", "1", "5");
    EXPECT_TRUE(BtnGravarClick(nota, servicos, QDate(2025, 3, 1)));
    EXPECT_EQ(servicos.gravacoes, 1);
    EXPECT_FALSE(servicos.repetido);
    EXPECT_FALSE(nota.bOcupado);
    EXPECT_EQ(nota.cab.dataEmissao, QDate(2025, 3, 1));

    // CFOP 5,933 marks a service item, and from here on the save needs the branch's service
    // activity code, at least five characters long: "" and "1234" are refused, "12345" is
    // accepted.
    nota.itens << item("P2", "5,933", "1", "5");
    for (const char* ramo : { "", "1234", "12345" }) {
        ConfigGrava_Filial(QStringLiteral("OS-RAMO_SERVICO"), QString::fromLatin1(ramo), QStringLiteral("N"), QStringLiteral("1"));
        // The counter runs on from earlier saves, so each round compares the difference.
        const int antes = servicos.gravacoes;
        const bool aceito = QByteArray(ramo).size() >= 5;
        if (!aceito)
            mensagens().responder(RespOK);
        EXPECT_EQ(BtnGravarClick(nota, servicos, QDate(2025, 3, 1)), aceito) << ramo;
        EXPECT_EQ(servicos.gravacoes - antes, aceito ? 1 : 0) << ramo;
        // A refused save must release the busy flag too, or the next round would be rejected for
        // the wrong reason.
        EXPECT_FALSE(nota.bOcupado);
    }
}

} // namespace
} // namespace pellurix::nfe
