/*
 * Checks what the order screen tells the user about the consumer invoice service. The first test
 * feeds fixed times and failure texts to plain functions and compares the messages. The second
 * drives a PainelStatusNFCe: it stores settings, refreshes the labels, then polls the service
 * through a replaceable function, where preparation runs on the panel's thread and the returned
 * task on another. That function is shared by the whole program, so the fixture resets it after
 * each test.
 */
#include "sales/orders/StatusNFCe.h"

#include "platform/Relogio.h"
#include "sales/orders/forms/PainelStatusNFCe.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "testsupport/AmbienteTeste.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

namespace pellurix {
namespace {

TEST(StatusNFCe, PrazoDaContingencia)
{
    // The present moment is passed in as an argument, so these cases do not need the clock to be
    // fixed.
    const QDateTime agora(QDate(2026, 12, 13), QTime(10, 0));
    const struct {
        QDateTime emissao;
        const char* texto;
    } casos[] = {
        { QDateTime(QDate(2026, 12, 12), QTime(15, 0)),
            "O prazo para envio da sua primeira NFC-e expira (termina) as 15:00:00 de hoje por determinação da "
            "Receita(SEFAZ)" },
        { QDateTime(QDate(2026, 12, 13), QTime(9, 0)),
            "O prazo para envio da sua primeira NFC-e expira (termina) as 09:00:00 de amanhã por determinação da "
            "Receita(SEFAZ)" },
        { QDateTime(QDate(2026, 12, 11), QTime(15, 0)),
            "O prazo para envio da sua primeira NFC-e expirou (terminou) as 15:00:00 de 12/12/2026 por determinação "
            "da Receita(SEFAZ)" },
    };
    for (const auto& c : casos)
        EXPECT_EQ(Prazo_Contingencia_NFCe(c.emissao, agora), QString::fromUtf8(c.texto));
    // A deadline on the first of a month, seen on the last day of the month before, is a later day.
    EXPECT_TRUE(Prazo_Contingencia_NFCe(
        QDateTime(QDate(2026, 11, 30), QTime(8, 0)), QDateTime(QDate(2026, 11, 30), QTime(9, 0)))
                    .contains(QStringLiteral("de amanhã")));
    // A failure text that mentions DadosPFX yields advice about the certificate; an unrelated one
    // such as a timeout yields an empty text.
    EXPECT_TRUE(Mensagem_Falha_Status(QStringLiteral("falha em DadosPFX")).contains(QStringLiteral("CERTIFICADO")));
    EXPECT_TRUE(Mensagem_Falha_Status(QStringLiteral("timeout")).isEmpty());
}

class PainelNFCe : public BancoTeste {
protected:
    void TearDown() override
    {
        // The installed function refers to local variables of the test by reference. Resetting it
        // here covers a test that stops early at a failed ASSERT.
        definirTestaStatusServico({});
        BancoTeste::TearDown();
    }
};

TEST_F(PainelNFCe, ModoDaFilialEStatusPeloClique)
{
    // The clock stands still at 10:00:00, which makes the time of the next check, ten seconds
    // later, exact.
    plataforma::fixarRelogio(QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
    ASSERT_TRUE(ConfigGrava(
        QStringLiteral("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_CONTINGENCIA"), QStringLiteral("10"), QStringLiteral("N")));
    PainelStatusNFCe painel;
    EXPECT_EQ(painel.LCarregandoSefaz->text(), QStringLiteral("Consultar Status da SEFAZ"));
    painel.AtivaLabelContingencia();
    EXPECT_EQ(painel.lblContingencia1->text(), QStringLiteral("Contingência"));
    EXPECT_EQ(painel.lblContingencia2->text(), QStringLiteral("OFF-LINE"));
    EXPECT_EQ(
        painel.LProximaVerificacao->text(), QStringLiteral("Próxima verificação do retorno de contingência: 10:00:10"));
    ASSERT_TRUE(ConfigGrava(
        QStringLiteral("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_CONTINGENCIA"), QStringLiteral("1"), QStringLiteral("N")));
    // The same panel is refreshed after the setting changed, so the call must read the setting
    // again and clear the line about the next check.
    painel.AtivaLabelContingencia();
    EXPECT_EQ(painel.lblContingencia1->text(), QStringLiteral("Normal"));
    EXPECT_TRUE(painel.LProximaVerificacao->text().isEmpty());
    // The queue is not kept here: the panel and its line stay untouched.
    painel.tmrLabelEnvioContingenciaTimer();
    EXPECT_TRUE(painel.LMsgContingencia->text().isEmpty());

    // The settings are read on the panel's thread, the service runs on another; the light changes in the
    // panel's thread.
    std::atomic<bool> outraThread = false;
    // Both flags are atomic because one of them is written on the worker thread and read here.
    std::atomic<bool> preparadaNaPrincipal = false;
    const QThread* principal = QThread::currentThread();
    // The outer function runs when a poll is prepared and returns the work to be done; each part
    // records which thread it ran on. principal is copied, the flags are references and must
    // outlive the poll.
    definirTestaStatusServico([&outraThread, &preparadaNaPrincipal, principal](const QString&) {
        preparadaNaPrincipal = QThread::currentThread() == principal;
        return TarefaStatusServico([&outraThread, principal] {
            outraThread = QThread::currentThread() != principal;
            return int(StatusAtivo);
        });
    });
    ASSERT_TRUE(painel.LCarregandoSefazClick());
    // No events have been processed since the first click, so that poll still counts as running
    // and the second click is refused.
    EXPECT_FALSE(painel.LCarregandoSefazClick()) << "one poll at a time";
    QElapsedTimer espera;
    espera.start();
    // This thread is also the panel's, so it has to keep processing events while it waits. The
    // limit ends the wait if no answer comes.
    while (painel.consultando() && espera.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(outraThread);
    EXPECT_TRUE(preparadaNaPrincipal);
    EXPECT_EQ(painel.iStatusSefaz, int(StatusAtivo));
    // Without the NFC-e subsystem nothing answered: the light is never green.
    definirTestaStatusServico({});
    ASSERT_TRUE(painel.LCarregandoSefazClick());
    // The timer was not restarted: 20 seconds is counted from the first poll.
    while (painel.consultando() && espera.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // The earlier StatusAtivo must be replaced, not left standing from the first poll.
    EXPECT_EQ(painel.iStatusSefaz, int(StatusFalha));
}

} // namespace
} // namespace pellurix
