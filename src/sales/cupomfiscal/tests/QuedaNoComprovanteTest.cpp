#include "devices/tef/ArquivosTef.h"
#include "devices/tef/RecuperacaoTef.h"
#include "devices/tef/TelasTef.h"
#include "platform/Caminhos.h"
#include "sales/cupomfiscal/EmissaoCupomFiscalTef.h"
#include "sales/cupomfiscal/tests/CupomComTef.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace pellurix {
namespace {

const char* const kRaizFilho = "PELLURIX_CUPOM_QUEDA_RAIZ";
const char* const kPastaFilho = "PELLURIX_CUPOM_QUEDA_PASTA";
const QString kNoComprovante = QStringLiteral("no_comprovante");

// What the next start finds of the coupon whose program was killed while its card receipt printed.
struct Achado {
    const char* nome;
    bool documentoVivo; // the coupon document in the database, not cancelled
    bool cupomAberto; // the printer still holds the coupon open
    bool cartaoFica; // the network's charge stands afterwards
};

void PrintTo(const Achado& achado, std::ostream* saida)
{
    *saida << achado.nome;
}

// The coupon of 30,75 paid by one credit-card line, issued by a copy of this test binary that holds inside its card
// receipt (on the parent's manager and folders) until the parent kills it by its process id.
class QuedaNoComprovante : public CupomComTef, public ::testing::WithParamInterface<Achado> {
protected:
    void SetUp() override
    {
        m_filho = qEnvironmentVariableIsSet(kRaizFilho);
        m_iniciarGerenciador = !m_filho;
        CupomComTef::SetUp();
        if (HasFatalFailure())
            return;
        executarSql({ "DELETE FROM VEN_PLANO WHERE CHAVE_TABELA = 100 AND ORDEM = 2",
            "UPDATE VEN_PLANO SET VALOR = 30.75 WHERE CHAVE_TABELA = 100" });
        if (m_filho) {
            plataforma::definirRaizWindows(qEnvironmentVariable(kRaizFilho));
            sessao().sPastaSistema = qEnvironmentVariable(kPastaFilho);
        }
    }
    // The network's ledger: one event a line, "APROVADA <NSU> <document> <cents>", "CONFIRMADA <NSU>" ...
    QStringList rede() const { return tef::lerLinhas(pastaGerenciador() + QStringLiteral("rede.txt")); }
    bool m_filho = false;
};

TEST_F(QuedaNoComprovante, DISABLED_CupomQueCaiNoComprovante)
{
    if (!m_filho)
        GTEST_SKIP();
    tef::TelasTef telas;
    telas.exibirMensagem = [](const QStringList& linhas, int) {
        if (!linhas.join(u' ').contains(QLatin1String("Via Comprovante TEF")))
            return;
        tef::gravarLinhas(sessao().sPastaSistema + kNoComprovante, { QStringLiteral("1") }, false);
        while (true)
            QThread::msleep(100);
    };
    tef::definirTelasTef(telas);
    int chave = 100;
    Emite_Cupom_Fiscal_TEF(chave, 0, QStringLiteral("LOCAL"));
}

TEST_P(QuedaNoComprovante, PartidaSeguinteAcertaOCartaoPelaVenda)
{
    const Achado& achado = GetParam();
    QProcess filho;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QString::fromLatin1(kRaizFilho), plataforma::raizWindows());
    ambiente.insert(QString::fromLatin1(kPastaFilho), sessao().sPastaSistema);
    filho.setProcessEnvironment(ambiente);
    filho.setProgram(QCoreApplication::applicationFilePath());
    filho.setArguments({ QStringLiteral("--gtest_filter=QuedaNoComprovante.DISABLED_CupomQueCaiNoComprovante"),
        QStringLiteral("--gtest_also_run_disabled_tests") });
    filho.start();
    ASSERT_TRUE(filho.waitForStarted());
    QElapsedTimer relogio;
    relogio.start();
    const QString noComprovante = sessao().sPastaSistema + kNoComprovante;
    while (!tef::existe(noComprovante) && filho.state() == QProcess::Running && relogio.elapsed() < 60000)
        QThread::msleep(50);
    ASSERT_TRUE(tef::existe(noComprovante)) << filho.readAll().toStdString();
    // SIGKILL by the child's process id: nothing of it runs on.
    filho.kill();
    filho.waitForFinished();

    const QStringList aprovada = rede().filter(QStringLiteral("APROVADA ")).value(0).split(u' ');
    ASSERT_EQ(aprovada.size(), 4) << rede().join(u'\n').toStdString();
    const QString nsu = aprovada.at(1);
    // The printer outlived the program: it holds the coupon the payment named, closed or still open.
    resposta("Bematech_FI_NumeroCupom", aprovada.at(2).toLatin1().constData());
    chamar<void(int)>("FalsoEcf_Flags", achado.cupomAberto ? 1 : 0);
    if (!achado.documentoVivo)
        executarSql({ "UPDATE VEN_BASIC SET CANCELADO = 'S' WHERE CHAVE_TABELA = 100" });

    // The next start: the undone card's own notice, if any, and what became of the card.
    mensagens().responder({ RespOK, RespOK });
    tef::TEF_InicializaNaPartida();
    const QStringList eventos = rede();
    const bool confirmada = eventos.contains(QStringLiteral("CONFIRMADA ") + nsu);
    const bool cancelada = eventos.contains(QStringLiteral("CANCELADA ") + nsu);
    EXPECT_EQ(confirmada && !cancelada, achado.cartaoFica) << eventos.join(u'\n').toStdString();
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("TEF - TRANSAÇÕES PENDENTES")));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("CV ") + nsu + QStringLiteral(" - REDECARD - R$ 30,75")));
    EXPECT_FALSE(tef::existe(trabalho(QStringLiteral("FormasPG_TEF.tmp"))));
    EXPECT_TRUE(mensagens().inesperadas().isEmpty()) << mensagens().inesperadas().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Achados, QuedaNoComprovante,
    ::testing::Values(Achado { "CupomFechadoEGravado", true, false, true },
        Achado { "DocumentoDoCupomCancelado", false, false, false }, Achado { "CupomAindaAberto", true, true, false }),
    [](const ::testing::TestParamInfo<Achado>& info) { return std::string(info.param.nome); });

} // namespace
} // namespace pellurix
