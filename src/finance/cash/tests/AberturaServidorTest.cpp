#include "finance/cash/DiaCaixa.h"
#include "finance/cash/FechamentoCaixa.h"
#include "finance/cash/tests/EstacoesServidor.h"
#include "shared/caixa/AberturaCaixa.h"
#include "shared/caixa/TomadaDiaCaixa.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/Transacao.h"

#include <QDir>
#include <QFileInfo>
#include <optional>

// Opening a register day against reopening the one it follows, on two workstations of a server of the test's own.
namespace pellurix {
namespace {

// What a workstation does, by the number it is given.
struct Papel {
    bool abre; // opens `dia`; else reopens it
    DiaDeCaixa dia;
};
const Papel kPapeis[] = {
    { true, { QDate(2024, 3, 7), QStringLiteral("02"), QStringLiteral("LOJA"), {} } },
    { false, { QDate(2024, 3, 7), QStringLiteral("01"), QStringLiteral("LOJA"), {} } },
    { true, { QDate(2024, 3, 5), QStringLiteral("01"), QStringLiteral("LOJA"), {} } },
    { false, { QDate(2024, 3, 4), QStringLiteral("01"), QStringLiteral("LOJA"), {} } },
};

class AberturaServidor : public teste::EstacoesServidor {
protected:
    // The mark workstation A leaves right before its opening.
    static QString marcaAbrindo(const QString& saida)
    {
        return QFileInfo(saida).dir().filePath(QStringLiteral("abrindo"));
    }

    // Day `anterior` opened and closed. Workstation A opens `seguinte` and is held on the writing of its row by a
    // row of the same key the test writes and keeps uncommitted; meanwhile workstation B reopens `anterior`; then the
    // test lets A go. Answers "A|B", each "1" when it succeeded.
    QString correr(int papelA, int papelB)
    {
        const DiaDeCaixa& anterior = kPapeis[papelB].dia;
        const DiaDeCaixa& seguinte = kPapeis[papelA].dia;
        mensagens().responder(RespOK);
        EXPECT_TRUE(Abre_Caixa(
            anterior.turno, anterior.departamento, anterior.data.toString(QStringLiteral("dd/MM/yyyy")), {}));
        EXPECT_EQ(Grava_Fechamento_Caixa(anterior), ResultadoFechamento::Fechado);
        std::optional<UnidadeDeTrabalho> segura(std::in_place);
        InsereRegisto(QStringLiteral("AB_CAIX"),
            { QStringLiteral("DATA"), QStringLiteral("SITUACAO"), QStringLiteral("FILIAL"), QStringLiteral("TURNO"),
                QStringLiteral("DEPARTAMENTO") },
            { seguinte.data, QStringLiteral("A"), 1, seguinte.turno, seguinte.departamento }, *segura);

        const QString saidaA = pasta(QStringLiteral("a.txt"));
        const QString saidaB = pasta(QStringLiteral("b.txt"));
        auto a = estacao(QStringLiteral("DISABLED_Estacao"), saidaA, {}, papelA);
        EXPECT_TRUE(a->waitForStarted(10000));
        QElapsedTimer espera;
        espera.start();
        while (!QFile::exists(marcaAbrindo(saidaA)) && espera.elapsed() < 60000)
            QThread::msleep(10);
        QThread::msleep(1000); // A checks and waits on the held row
        auto b = estacao(QStringLiteral("DISABLED_Estacao"), saidaB, {}, papelB);
        EXPECT_TRUE(b->waitForStarted(10000));
        b->waitForFinished(4000); // before A goes on: done at once, or waiting for what A holds
        segura.reset();
        EXPECT_TRUE(a->waitForFinished(60000));
        EXPECT_TRUE(b->waitForFinished(60000));
        const auto ler = [](const QString& caminho) {
            QFile f(caminho);
            return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
        };
        return ler(saidaA).left(1) + QLatin1Char('|') + ler(saidaB).left(1);
    }
    // "dd/mm turno situation carried closing" of every register day.
    QStringList dias()
    {
        QSqlQuery q = Executa_Select(QStringLiteral(
            "SELECT A.DATA, A.TURNO, A.SITUACAO, (SELECT LIST(C.VALOR) FROM CAIXA C WHERE C.DATA = A.DATA AND C.TURNO "
            "= A.TURNO AND C.NUMERO_CONTA = -17), (SELECT LIST(C.VALOR) FROM CAIXA C WHERE C.DATA = A.DATA AND "
            "C.TURNO = A.TURNO AND C.NUMERO_CONTA = -16) FROM AB_CAIX A ORDER BY A.DATA, A.TURNO"));
        QStringList linhas;
        while (q.next())
            linhas << QStringList { q.value(0).toDate().toString(QStringLiteral("dd/MM")), textoDoCampo(q, 1).trimmed(),
                textoDoCampo(q, 2).trimmed(), textoDoCampo(q, 3), textoDoCampo(q, 4) }
                          .join(QLatin1Char(' '));
        return linhas;
    }
};

// Shift 02 opened while shift 01 is reopened: only the opening stands, carrying 01's closing, and 01 stays closed.
TEST_F(AberturaServidor, TurnoSeguinteAbertoEnquantoOAnteriorEReaberto)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    iniciarServidor();
    EXPECT_EQ(correr(0, 1), QStringLiteral("1|0"));
    EXPECT_EQ(dias(), (QStringList { "07/03 01 F 0.00 0.00", "07/03 02 A 0.00 " }));
}

// The same for days: 05/03 opened while 04/03 is reopened.
TEST_F(AberturaServidor, DiaSeguinteAbertoEnquantoOAnteriorEReaberto)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    iniciarServidor();
    EXPECT_EQ(correr(2, 3), QStringLiteral("1|0"));
    EXPECT_EQ(dias(), (QStringList { "04/03 01 F 0.00 0.00", "05/03 01 A 0.00 " }));
}

// The treasury's day before opened on another workstation while this one's register screen proposed the treasury
// (only the shop floor open) and its user typed today's date: that day, open, has no closing to carry and would stay
// open behind today's. Opened there before this opening (`emCurso` false), or still in its unit when this opening
// begins: after a closed day of the treasury both follow (`comDiaAntes`), or as the treasury's first day.
struct DiaAnteriorAberto {
    const char* nome;
    bool emCurso;
    bool comDiaAntes;
};

class DiaAnteriorAbertoServidor : public AberturaServidor,
                                  public ::testing::WithParamInterface<DiaAnteriorAberto> {
protected:
    static teste::Encontro propostaNaTela(const QString& saida)
    {
        return teste::Encontro(QFileInfo(saida).dir().filePath(QStringLiteral("proposta")));
    }
};

const DiaDeCaixa kTesouraria05 { QDate(2024, 3, 5), QStringLiteral("01"), QStringLiteral("TESOURARIA"), {} };
const DiaDeCaixa kTesouraria06 { QDate(2024, 3, 6), QStringLiteral("01"), QStringLiteral("TESOURARIA"), {} };

TEST_P(DiaAnteriorAbertoServidor, AberturaRecusada)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    iniciarServidor();
    QStringList esperados { "06/03 A" };
    if (GetParam().comDiaAntes) {
        mensagens().responder(RespOK);
        ASSERT_TRUE(Abre_Caixa(QStringLiteral("01"), QStringLiteral("TESOURARIA"), QStringLiteral("05/03/2024"), {}));
        ASSERT_EQ(Grava_Fechamento_Caixa(kTesouraria05), ResultadoFechamento::Fechado);
        esperados.prepend(QStringLiteral("05/03 F"));
    }
    mensagens().responder(RespOK);
    ASSERT_TRUE(Abre_Caixa(QStringLiteral("01"), QStringLiteral("LOJA"), QStringLiteral("07/03/2024"), {}));

    const QString saida = pasta(QStringLiteral("a.txt"));
    auto a = estacao(QStringLiteral("DISABLED_AbreODiaProposto/") + QString::fromLatin1(GetParam().nome), saida, {});
    ASSERT_TRUE(propostaNaTela(saida).esperarChegada(*a)) << "workstation A never had its proposal";
    std::optional<UnidadeDeTrabalho> emCurso;
    if (GetParam().emCurso) {
        // The other opening's unit as it stands once its row is written, kept open while A opens: the branch's
        // row and the day it follows held, its day inserted.
        emCurso.emplace();
        AlteraRegistro(QStringLiteral("FILIAIS"), QStringLiteral("CODIGO"), 1,
            Condicao(QStringLiteral("where CODIGO = ?"), { 1 }), *emCurso);
        if (GetParam().comDiaAntes) {
            ASSERT_TRUE(Toma_Dia_Caixa(kTesouraria05, QStringLiteral("F"), QStringLiteral("F"), *emCurso));
        }
        InsereRegisto(QStringLiteral("AB_CAIX"),
            { QStringLiteral("DATA"), QStringLiteral("SITUACAO"), QStringLiteral("FILIAL"), QStringLiteral("TURNO"),
                QStringLiteral("DEPARTAMENTO") },
            { kTesouraria06.data, QStringLiteral("A"), 1, kTesouraria06.turno, kTesouraria06.departamento },
            *emCurso);
    } else {
        mensagens().responder(RespOK);
        ASSERT_TRUE(Abre_Caixa(QStringLiteral("01"), QStringLiteral("TESOURARIA"), QStringLiteral("06/03/2024"), {}));
    }
    propostaNaTela(saida).liberar();
    if (emCurso) {
        QThread::msleep(1000); // A checks and waits on the held rows
        emCurso->commit();
    }
    ASSERT_TRUE(a->waitForFinished(60000));
    const QString resposta = teste::lerResposta(saida);
    EXPECT_TRUE(resposta.startsWith(QStringLiteral("0\n"))) << resposta.toStdString();
    EXPECT_TRUE(resposta.contains(QStringLiteral("Não é possível abrir o caixa do dia 07/03/2024 (turno 01), pois o "
                                                 "caixa do dia 06/03/2024 (turno 01) ainda está aberto.")))
        << resposta.toStdString();
    QStringList tesouraria;
    QSqlQuery q = Executa_Select(QStringLiteral(
        "SELECT DATA, SITUACAO FROM AB_CAIX WHERE DEPARTAMENTO = 'TESOURARIA' ORDER BY DATA, TURNO"));
    while (q.next())
        tesouraria << q.value(0).toDate().toString(QStringLiteral("dd/MM ")) + textoDoCampo(q, 1).trimmed();
    EXPECT_EQ(tesouraria, esperados);
}

INSTANTIATE_TEST_SUITE_P(AberturaServidor, DiaAnteriorAbertoServidor,
    ::testing::Values(DiaAnteriorAberto { "AbertoAntes", false, true },
        DiaAnteriorAberto { "AbertoDuranteAAbertura", true, true },
        DiaAnteriorAberto { "PrimeiroDiaAbertoDuranteAAbertura", true, false }),
    [](const auto& info) { return std::string(info.param.nome); });

// Workstation A of the test above: the register screen's proposal, the user's date, then the opening.
TEST_P(DiaAnteriorAbertoServidor, DISABLED_AbreODiaProposto)
{
    if (!conectarComoEstacao())
        GTEST_SKIP();
    trocarMensagens(std::make_unique<teste::MensagensRespondidas>(RespSim));
    const QString saida = qEnvironmentVariable(teste::kSaida);
    const std::optional<PropostaCaixa> proposta = Propoe_Novo_Caixa();
    ASSERT_TRUE(proposta);
    propostaNaTela(saida).chegarEEsperar();
    const bool feito = Abre_Caixa(QStringLiteral("01"), proposta->departamento, QStringLiteral("07/03/2024"), {});
    teste::gravarResposta(saida, feito ? QStringLiteral("1") : QStringLiteral("0"), mensagens());
    F_DadosCad()->fechar();
}

// A workstation of the tests above: its part, by the number it is given; "1" or "0" and its boxes in its answer.
TEST_F(AberturaServidor, DISABLED_Estacao)
{
    if (!conectarComoEstacao())
        GTEST_SKIP();
    trocarMensagens(std::make_unique<teste::MensagensRespondidas>(RespSim));
    const QString saida = qEnvironmentVariable(teste::kSaida);
    const Papel& papel = kPapeis[qEnvironmentVariableIntValue(teste::kQuantos)];
    bool feito = false;
    if (papel.abre) {
        QFile(marcaAbrindo(saida)).open(QIODevice::WriteOnly);
        feito = Abre_Caixa(
            papel.dia.turno, papel.dia.departamento, papel.dia.data.toString(QStringLiteral("dd/MM/yyyy")), {});
    } else {
        feito = Reabre_Caixa(papel.dia.data, papel.dia.turno, papel.dia.departamento, {});
    }
    QStringList textos;
    for (const auto& m : mensagens().registros())
        textos << m.texto;
    QFile f(saida);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write((feito ? QByteArray("1\n") : QByteArray("0\n")) + textos.join(u'\n').toUtf8());
    F_DadosCad()->fechar();
}

} // namespace
} // namespace pellurix
