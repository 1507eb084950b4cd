/*
 * Drives the closing and saving of an NF form, from the checks on its totals, payment plans and
 * exit date to the choice of sending it, mirroring it or doing neither. Each test takes the note
 * of notaExemplo, alters what matters and calls the validation alone or the whole save, then reads
 * the messages, the recorded steps and the database. The dialog's answer, the services and the log
 * belong to the fixture and are set before the call. A check that is to refuse the note needs its
 * reply queued with responder beforehand, because the message is shown during the call.
 */
#include "nfe/emission/FechamentoGravacaoNF.h"
#include "nfe/emission/tests/ApoioGravacaoNF.h"
#include "nfe/entry/FechamentoNF.h"
#include "platform/Relogio.h"
#include "platform/Sistema.h"
#include "shared/config/Configuracao.h"
#include "shared/mensagens/MensagensRoteirizadas.h"

#include <QDir>
#include <QFile>

namespace pellurix::nfe {
namespace {

class FechamentoGravacao : public BaseGravacaoNF {
protected:
    // Handed to the validation as today, so the limits in the tables below hold whatever day the
    // tests run.
    const QDate hoje { 2025, 2, 10 };
    void SetUp() override
    {
        // The base goes first in SetUp and last in TearDown, so the fixture's own settings are
        // made and undone while the base's are in place.
        BaseGravacaoNF::SetUp();
        ConfigGrava(QStringLiteral("Geral-Pzo_Med_Gerente"), QStringLiteral("90"), QStringLiteral("N"));
    }
    void TearDown() override
    {
        // One test installs a callback that captures a local list by reference; leaving it
        // registered would let a later call write to a list that no longer exists.
        definirCadastrosPlanosNF({});
        BaseGravacaoNF::TearDown();
    }
    // The mirror screen's stand-in: the keys it was asked for.
    QList<qint64> espelhos;
    // Captures the fixture and keeps just the first argument, so a test can tell both whether the
    // mirror was asked for and for which NF.
    const EspelhoNF espelho = [this](qint64 chave, qint64) { espelhos << chave; };

    // Titles in the order shown, since the test began or the messages were last cleared; callers
    // look at the last one.
    QStringList titulos()
    {
        QStringList r;
        for (const auto& m : mensagens().registros())
            r << m.titulo;
        return r;
    }
};

// One table for passes and refusals. The validation takes the note by reference and may shorten
// its plan list, so the plans left are checked along with the result and the message title.
TEST_F(FechamentoGravacao, ChecagensDoFechamento)
{
    // Only the value varies; the plan's code and date stay fixed, so the sum and the zeros decide
    // each case.
    const auto plano = [](const char* valor) { return PlanoNF { 1, QString(), QDate(2025, 2, 10), d(valor) }; };
    const struct {
        const char* caso;
        int finalidade;
        const char* liquido;
        QList<PlanoNF> planos;
        bool st;
        bool passa;
        const char* titulo;
        // Plans of zero are dropped wherever they stand: 0, 0, 50, 0 leaves one plan, which
        // matches the net total of 50. A refused note keeps its plan that is not zero.
        int planosRestantes;
    } casos[] = {
        { "planos zero no início e em sequência", 0, "50", { plano("0"), plano("0"), plano("50"), plano("0") }, false,
            true, "", 1 },
        { "complementar com total zero", 1, "0", { plano("0") }, false, true, "", 0 },
        { "normal com total zero", 0, "0", {}, false, false, "ERRO TOTAL LÍQUIDO", 0 },
        { "complementar negativo", 1, "-1", {}, false, false, "ERRO TOTAL LÍQUIDO", 0 },
        { "ST sem CST de ST", 0, "50", { plano("50") }, true, false, "ERRO ICMS SUBSTITUIÇÃO TRIBUTÁRIA", 1 },
        { "planos que não somam o total", 0, "50", { plano("20") }, false, false, "ERRO TOTAL DO PLANO DE PAGAMENTO",
            1 },
    };
    for (const auto& c : casos) {
        NotaEntrada nota = notaExemplo();
        nota.cab.finalidadeIndice = c.finalidade;
        nota.totais.totalLiq = d(c.liquido);
        nota.planos = c.planos;
        // A substitution base alone, with no item changed to match it, is enough for the refusal.
        if (c.st)
            nota.st.baseST = d("10");
        // Messages pile up over the loop, so a title counts only if the list grew during this
        // call; a passing case must yield the empty title.
        const qsizetype antes = mensagens().registros().size();
        if (!c.passa)
            mensagens().responder(RespOK);
        EXPECT_EQ(Valida_Fechamento_NF(nota, log, hoje), c.passa) << c.caso;
        EXPECT_EQ(nota.planos.size(), c.planosRestantes) << c.caso;
        const QString titulo
            = mensagens().registros().size() > antes ? mensagens().registros().last().titulo : QString();
        EXPECT_EQ(titulo, t(c.titulo)) << c.caso;
    }
    // The quiet variant takes no complementary exception.
    NotaEntrada complementar = notaExemplo();
    complementar.cab.finalidadeIndice = 1;
    // Index 1 and a total of zero passed in the table's second case, where the zero plan was
    // dropped and none remained. Here the note starts without plans, and the false passed as last
    // argument turns that pass into a refusal.
    complementar.totais.totalLiq = d("0");
    complementar.planos.clear();
    mensagens().responder(RespOK);
    EXPECT_FALSE(Valida_Fechamento_NF(complementar, log, hoje, false));
}

// The goods leave within 30 days of the emission (the authority refuses a later exit): a later one is refused at the
// form naming both dates, the emission being the day the note is signed, never before today.
TEST_F(FechamentoGravacao, SaidaAteTrintaDiasDaEmissao)
{
    // February 2025 has 28 days, so 10/02 plus 30 days is 12/03, the last exit accepted. In the
    // last case the emission of 02/01 lies before today, and the message must count from 10/02:
    // 13/03 is 31 days later.
    const struct {
        const char* caso;
        QDate emissao, saida;
        const char* mensagem; // empty: passes
    } casos[] = {
        { "saída 30 dias depois", QDate(2025, 2, 10), QDate(2025, 3, 12), "" },
        { "saída sem data", QDate(2025, 2, 10), QDate(), "" },
        { "saída 41 dias depois", QDate(2025, 2, 10), QDate(2025, 3, 23),
            "A data de saída (23/03/2025) não pode passar de 30 dias da emissão (10/02/2025)." },
        { "emissão antiga: conta a de hoje", QDate(2025, 1, 2), QDate(2025, 3, 13),
            "A data de saída (13/03/2025) não pode passar de 30 dias da emissão (10/02/2025)." },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        NotaEntrada nota = notaExemplo();
        nota.cab.dataEmissao = c.emissao;
        nota.cab.dataSaida = c.saida;
        // An empty text starts with its terminator, so the first character tells a pass from a
        // refusal.
        const bool passa = !*c.mensagem;
        if (!passa)
            mensagens().responder(RespOK);
        const qsizetype antes = mensagens().registros().size();
        EXPECT_EQ(Valida_Fechamento_NF(nota, log, hoje), passa);
        if (!passa) {
            // Exactly one new message, which makes the last record this case's own and not one
            // left by an earlier case.
            ASSERT_EQ(mensagens().registros().size(), antes + 1);
            EXPECT_EQ(mensagens().registros().last().texto, t(c.mensagem));
            EXPECT_EQ(mensagens().registros().last().titulo, t("DATA DE SAÍDA"));
        }
    }
}

// The emission's day is the issuer's state's: at 22:30 of 10/02 in São Paulo a workstation on UTC already reads 11/02,
// and an exit on 13/03 (31 days after the note's date) passed its form to be refused by the authority (504).
TEST_F(FechamentoGravacao, SaidaContadaNoDiaDoEstadoEmitente)
{
    ConfigGrava(QStringLiteral("EMPRESA-UF"), QStringLiteral("SP"), QStringLiteral("N"));
    // 01:30 UTC is 22:30 of the day before at UTC-3. Counted from 11/02 the exit on 13/03 would be
    // exactly 30 days away and pass; counted from 10/02 it is 31 and must be refused.
    plataforma::fixarRelogio(QDateTime(QDate(2025, 2, 11), QTime(1, 30), Qt::UTC));
    NotaEntrada nota = notaExemplo();
    nota.cab.dataEmissao = QDate(2025, 2, 10);
    nota.cab.dataSaida = QDate(2025, 3, 13);
    EXPECT_EQ(Hoje_No_Estado_Emitente(nota), QDate(2025, 2, 10));
    mensagens().responder(RespOK);
    EXPECT_FALSE(Valida_Fechamento_NF(nota, log, Hoje_No_Estado_Emitente(nota)));
    EXPECT_TRUE(
        mensagens().exibiu(t("A data de saída (13/03/2025) não pode passar de 30 dias da emissão (10/02/2025).")));
}

// The check of the plans does two things in order: it refuses a note whose plan falls short of its
// minimum, and only then opens the registers that the plans need.
TEST_F(FechamentoGravacao, PlanosPedemCadastrosEValorMinimo)
{
    QStringList abertos;
    // The callback notes the call instead of opening a screen, so the test can see when the cheque
    // register would appear.
    definirCadastrosPlanosNF({ [&] { abertos << QStringLiteral("cheques"); } });
    // A plan of receivables opens nothing: the save makes its receivables.
    NotaEntrada nota = notaExemplo();
    EXPECT_TRUE(VerificaPlanosPagamentoNF(nota));
    EXPECT_TRUE(abertos.isEmpty());
    // A plan of code 5 asks for the cheques even with a value of zero, and the check still
    // succeeds.
    nota.planos << PlanoNF { 5, QString(), QDate(2025, 2, 10), d("0") };
    EXPECT_TRUE(VerificaPlanosPagamentoNF(nota));
    EXPECT_EQ(abertos, QStringList { QStringLiteral("cheques") });
    // The plan of code 5 is still in the note, yet nothing may open now: the minimum of plan 8
    // refuses the note first. The list is cleared so that the earlier opening is not counted.
    executarSql({ "UPDATE PLANOS_PG SET VALOR_MINIMO = 60 WHERE CODIGO_PLANO = 8" });
    abertos.clear();
    mensagens().responder(RespOK);
    EXPECT_FALSE(VerificaPlanosPagamentoNF(nota));
    EXPECT_TRUE(abertos.isEmpty());
    EXPECT_EQ(titulos().last(), QStringLiteral("ERRO TOTAIS"));
}

// The whole road from "Gravar F12": each answer of the dialog.
TEST_F(FechamentoGravacao, GravaEEscolheOCaminho)
{
    // The services keep the address of this local recorder, so it has to outlive every save made
    // in the test.
    PassosGravados passos;
    servicos.passos = &passos;
    EnvioNF envio;
    // Sending must call its seven steps in exactly this order and leaves the filled form on the
    // send page. The other two answers call no step and return a cleared form to the first page.
    const struct {
        EscolhaEnvioNF escolha;
        QList<PassoEmissao> chamados;
        int pagina;
        bool formularioLimpo;
    } casos[] = {
        { EscolhaEnvioNF::Enviar,
            { PassoEmissao::StatusServico, PassoEmissao::AlimentaDocumento, PassoEmissao::GeraXML, PassoEmissao::Assina,
                PassoEmissao::ValidaLote, PassoEmissao::Envia, PassoEmissao::Imprime },
            PaginaEnvio, false },
        { EscolhaEnvioNF::Espelho, {}, PaginaPasso1, true },
        { EscolhaEnvioNF::Nenhum, {}, PaginaPasso1, true },
    };
    // All the rounds save into the same database, so each NF gets its own number: 77, 78 and 79.
    int numero = 77;
    for (const auto& c : casos) {
        escolha = c.escolha;
        passos.chamados.clear();
        NotaEntrada nota = notaExemplo();
        nota.cab.numeroNF = QString::number(numero++);
        nota.pagina = PaginaFechamento;
        espelhos.clear();
        ASSERT_TRUE(Valida_Fechamento_E_Grava(nota, envio, servicos, hoje, espelho));
        // The key survives the clearing of the form, which lets the caller still find the NF just
        // saved.
        EXPECT_GT(nota.chaveVendaNFe, 0);
        EXPECT_EQ(passos.chamados, c.chamados);
        EXPECT_EQ(nota.pagina, c.pagina);
        EXPECT_EQ(nota.itens.isEmpty(), c.formularioLimpo);
        EXPECT_EQ(
            espelhos, c.escolha == EscolhaEnvioNF::Espelho ? QList<qint64> { nota.chaveVendaNFe } : QList<qint64> {});
    }
    // Three answers, three NFs: the dialog comes after the save and decides only what follows it,
    // so even choosing nothing leaves the NF stored.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM VEN_BASIC WHERE TIPO_DOC = 'NF'"), QStringLiteral("3"));
}

// With the service setting filled and an item under CFOP 5,933, the mirror is preceded by a
// question. Answering no skips the mirror, but the NF stays saved, the call still returns true and
// the form goes back to its initial nature.
TEST_F(FechamentoGravacao, ServicosNoDFPerguntamAntesDoEspelho)
{
    PassosGravados passos;
    servicos.passos = &passos;
    EnvioNF envio;
    ConfigGrava(QStringLiteral("OS-RAMO_SERVICO"), QStringLiteral("01.01"), QStringLiteral("N"));
    escolha = EscolhaEnvioNF::Espelho;
    NotaEntrada nota = notaExemplo();
    nota.itens[1].CFOP_ITENS = QStringLiteral("5,933");
    mensagens().responder(RespNao);
    ASSERT_TRUE(Valida_Fechamento_E_Grava(nota, envio, servicos, hoje, espelho));
    EXPECT_TRUE(passos.chamados.isEmpty());
    EXPECT_TRUE(espelhos.isEmpty());
    EXPECT_EQ(titulos().last(), t("ATENÇÃO!"));
    EXPECT_EQ(nota.cab.indiceNatureza, 0);
}

// The save's steps go to the NF's save log, which ends under its finished name.
TEST_F(FechamentoGravacao, LogDaGravacao)
{
    ConfigGrava(QStringLiteral("PEDIDO-SALVAR_LOG_GRAVACAO_NFE"), QStringLiteral("S"), QStringLiteral("N"));
    PassosGravados passos;
    // The first sending step fails on purpose. The log must still run to its end and take the OK
    // name, because that name reports the save and not the sending.
    passos.falha = PassoEmissao::StatusServico;
    servicos.passos = &passos;
    EnvioNF envio;
    escolha = EscolhaEnvioNF::Enviar;
    NotaEntrada nota = notaExemplo();
    ASSERT_TRUE(Valida_Fechamento_E_Grava(nota, envio, servicos, hoje, espelho));
    const QDir pasta(plataforma::pastaInstalacao() + QStringLiteral("LogPellu/Grava_NFe"));
    const QStringList arquivos = pasta.entryList(QDir::Files);
    ASSERT_EQ(arquivos.size(), 1);
    EXPECT_TRUE(arquivos[0].startsWith(QStringLiteral("OK_LOG_NFE_"))) << arquivos[0].toStdString();
    QFile arquivo(pasta.filePath(arquivos[0]));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QString texto = QString::fromLatin1(arquivo.readAll()); // the logs are written in Windows-1252
    // Missing lines are collected so that one run reports them all; their order in the log is not
    // checked.
    QStringList faltando;
    for (const char* linha : { "MSG-24022022081201 Iniciando validações", "INICIO GravarNF",
             "DEFINIU CHAVE NFE: ", "INSERIU VEN_BASIC", "INSERIU ITEM 2 PROD: P2", "INSERIU DUP_REC",
             "COMMITOU TRANSAÇÃO", "VAI EMITIR NFE", "EnviarNFeDFX Resultou FALSE", "FIM LOG, CHEGOU ATÉ O FINAL" })
        if (!texto.contains(t(linha)))
            faltando << t(linha);
    EXPECT_TRUE(faltando.isEmpty()) << faltando.join(QLatin1Char('\n')).toStdString();
}

// The quiet save: no dialog, no sending, the form kept as it is.
TEST_F(FechamentoGravacao, GravacaoSemDialogo)
{
    NotaEntrada nota = notaExemplo();
    nota.pagina = PaginaFechamento;
    // Takes neither services nor a mirror callback. Unlike the mirror and no-choice paths above,
    // it leaves both items and the current page in place, while the note still receives its key.
    ASSERT_TRUE(Valida_Fechamento_E_Grava_Sem_Dialogo(nota, hoje));
    EXPECT_GT(nota.chaveVendaNFe, 0);
    EXPECT_TRUE(dialogos.isEmpty());
    EXPECT_FALSE(nota.bEmitirNFe);
    EXPECT_EQ(nota.itens.size(), 2);
    EXPECT_EQ(nota.pagina, int(PaginaFechamento));
}

} // namespace
} // namespace pellurix::nfe
