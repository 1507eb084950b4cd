#include "shared/data/TransacaoAvulsa.h"
#include "testsupport/EstacoesServidor.h"

#include <QElapsedTimer>
#include <csignal>
#include <sys/types.h>

namespace pellurix {
namespace {

inline constexpr AmbienteEstacao kAmbienteMorta { "PELLURIX_MORTA_ENDERECO", "PELLURIX_MORTA_SENHA",
    "PELLURIX_MORTA_LARGADA", "PELLURIX_MORTA_SAIDA", "PELLURIX_MORTA_NUMERO" };

const QString kSeguraFilial = QStringLiteral("UPDATE FILIAIS SET GERENTE = GERENTE WHERE CODIGO = 1");

class EstacaoMortaServidor : public EstacoesServidor<BancoTeste, kAmbienteMorta> { };

// A workstation holding a row in an open save starts another program (a viewer, a device's manager) and dies before
// it: the server lets the dead workstation's attachment go, and another workstation saves the row at once, whatever
// that program does. Inherited by it, the connection stayed alive and the row held for as long as it ran.
TEST_F(EstacaoMortaServidor, EstacaoMortaSoltaALinhaMesmoComProgramaQueEleIniciou)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    ASSERT_NO_FATAL_FAILURE(iniciarServidor());
    const QString largada = pasta(QStringLiteral("largada"));
    const QString segurando = pasta(QStringLiteral("segurando"));
    std::unique_ptr<QProcess> morta = estacao(QStringLiteral("DISABLED_SeguraIniciaEMorre"), segurando, largada);
    ASSERT_TRUE(morta->waitForStarted(10000));
    ASSERT_TRUE(esperarProntas(largada, 1));
    largar(largada);
    QElapsedTimer espera;
    espera.start();
    qint64 programa = 0;
    while (programa == 0 && espera.elapsed() < 60000) {
        QFile marca(segurando);
        if (marca.open(QIODevice::ReadOnly))
            programa = marca.readAll().trimmed().toLongLong();
        QThread::msleep(5);
    }
    ASSERT_GT(programa, 0) << "the workstation did not hold the row";
    morta->kill();
    ASSERT_TRUE(morta->waitForFinished(10000));

    espera.restart();
    int alteradas = 0;
    while (alteradas == 0 && espera.elapsed() < 15000) {
        try {
            TransacaoAvulsa transacao(1);
            alteradas = transacao.executar(kSeguraFilial);
            transacao.commit();
        } catch (const std::exception&) {
            // still held: the wait of one second ended
        }
    }
    EXPECT_EQ(alteradas, 1) << "the dead workstation's row was still held after " << espera.elapsed() << " ms";
    ::kill(pid_t(programa), SIGKILL);
    F_DadosCad()->fechar();
}

TEST_F(EstacaoMortaServidor, DISABLED_SeguraIniciaEMorre)
{
    ASSERT_TRUE(conectarComoEstacao()) << "só roda como estação do teste da estação morta";
    TransacaoAvulsa transacao;
    ASSERT_EQ(transacao.executar(kSeguraFilial), 1);
    qint64 programa = 0;
    ASSERT_TRUE(QProcess::startDetached(QStringLiteral("sleep"), { QStringLiteral("120") }, {}, &programa));
    QFile marca(qEnvironmentVariable(kAmbienteMorta.saida));
    ASSERT_TRUE(marca.open(QIODevice::WriteOnly));
    marca.write(QByteArray::number(programa));
    marca.close();
    QThread::sleep(120);
}

} // namespace
} // namespace pellurix
