/*
 * Kills a second run of this test binary just after its card sale was approved, then checks that
 * the next start undoes the sale (NCN) and does not confirm it (CNF). The parent's fixture owns
 * the manager and the folders; the child gets both paths through two environment variables and
 * reports the approval by writing a file into the shared folder. The parent polls for that file,
 * kills the child and runs the startup routine itself.
 */
#include "devices/tef/ArquivosTef.h"
#include "devices/tef/OperacoesTef.h"
#include "devices/tef/RecuperacaoTef.h"
#include "devices/tests/GerenciadorTefTeste.h"
#include "platform/Caminhos.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace pellurix {
namespace {

using namespace tef;

// The mere presence of this variable marks a run as the child; its value is the parent's root
// folder. The second variable is read only in that case.
const char* const kRaizFilho = "PELLURIX_TEF_QUEDA_RAIZ";
const char* const kPastaFilho = "PELLURIX_TEF_QUEDA_PASTA";

// The program that is killed: a copy of this test binary that approves a card sale on the parent's manager
// and folders, says so, and waits to be ended.
class QuedaTef : public ComGerenciadorTef {
protected:
    void SetUp() override
    {
        m_filho = qEnvironmentVariableIsSet(kRaizFilho);
        // Set before the base SetUp, so that the child does not start a manager of its own beside
        // the parent's.
        m_iniciarGerenciador = !m_filho;
        ComGerenciadorTef::SetUp();
        if (m_filho) {
            // Done after the base SetUp, so that the parent's root and folder replace whatever the
            // fixture put there.
            plataforma::definirRaizWindows(qEnvironmentVariable(kRaizFilho));
            sessao().sPastaSistema = qEnvironmentVariable(kPastaFilho);
        }
    }
    bool m_filho = false;
};

TEST_F(QuedaTef, DISABLED_ProgramaQueAprovaECai)
{
    // A run of the disabled tests by hand has no parent, and the loop at the end would never
    // return.
    if (!m_filho)
        GTEST_SKIP();
    definirParcelaTef(1, 0, QStringLiteral("CARTAO"), QStringLiteral("04"), {}, Decimal(15), 11);
    TEF_DefineNumeroTransacao(1);
    ASSERT_TRUE(TEF_PagamentoCartao(QStringLiteral("CARTAO"), QStringLiteral("000200"), RedeRedecard, 1, Decimal(15)));
    // Reached only when the sale returned true, so the parent can take the existence of this file
    // as the approval.
    gravarLinhas(sessao().sPastaSistema + QStringLiteral("aprovado"), { QStringLiteral("1") }, false);
    while (true)
        QThread::msleep(100);
}

TEST_F(QuedaTef, ProgramaMortoAntesDaConfirmacaoNaoConfirmaNaPartidaSeguinte)
{
    QProcess filho;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QString::fromLatin1(kRaizFilho), plataforma::raizWindows());
    ambiente.insert(QString::fromLatin1(kPastaFilho), sessao().sPastaSistema);
    filho.setProcessEnvironment(ambiente);
    filho.setProgram(QCoreApplication::applicationFilePath());
    // The filter alone would not run a DISABLED_ test; the second flag is needed as well.
    filho.setArguments({ QStringLiteral("--gtest_filter=QuedaTef.DISABLED_ProgramaQueAprovaECai"),
        QStringLiteral("--gtest_also_run_disabled_tests") });
    filho.start();
    ASSERT_TRUE(filho.waitForStarted());
    QElapsedTimer relogio;
    relogio.start();
    const QString aprovado = sessao().sPastaSistema + QStringLiteral("aprovado");
    // The wait ends when the file appears, when the child stops early (for instance on a failed
    // assertion) or after 60 seconds. Only the first passes the check below, which otherwise
    // prints the child's output.
    while (!existe(aprovado) && filho.state() == QProcess::Running && relogio.elapsed() < 60000)
        QThread::msleep(50);
    ASSERT_TRUE(existe(aprovado)) << filho.readAll().toStdString();
    // SIGKILL by the child's process id: nothing of it runs on.
    filho.kill();
    filho.waitForFinished();
    // The approved answer outlives the child with no CNF sent: this is the state that the next
    // start has to resolve.
    ASSERT_TRUE(existe(arquivoRespostaGerenciador()));
    EXPECT_FALSE(headers().contains(QStringLiteral("CNF")));

    // The next start.
    sessao().ConfigLocalMaq.bTEFHabilitado = true;
    // The undone card's notice, and what became of the sale's pending card.
    mensagens().responder({ RespOK, RespOK });
    TEF_InicializaNaPartida();
    EXPECT_TRUE(headers().contains(QStringLiteral("NCN")));
    // An index found in headers() is used on pedidos(), so both lists must hold the same requests
    // in the same order.
    const QByteArray ncn = pedidos().at(headers().lastIndexOf(QStringLiteral("NCN")));
    EXPECT_TRUE(ncn.contains("010-000 = REDECARD\r\n012-000 = 5001\r\n027-000 = FIN5001\r\n")) << ncn.toStdString();
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("TEF - NCN TRANSAÇÃO")));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Nr. Documento: 5001")));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Desfeita: CV 5001 - REDECARD - R$ 15,00")));
    EXPECT_FALSE(existe(arquivoRespostaGerenciador()));
    EXPECT_TRUE(mensagens().inesperadas().isEmpty()) << mensagens().inesperadas().join(u'\n').toStdString();
}

} // namespace
} // namespace pellurix
