#include "devices/tests/ImpressoraTeste.h"
#include "finance/cash/RecebimentoCaixa.h"
#include "finance/cash/ReivindicacaoCaixa.h"
#include "finance/cash/tests/EstacoesServidor.h"
#include "finance/cash/tests/PedidoNoCaixa.h"
#include "shared/data/SqlGenerico.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <csignal>
#include <sys/types.h>

// A till that dies between printing a sale's coupon and recording its receipt, on a server of the test's own.
namespace pellurix {
namespace {

using namespace caixa;

constexpr int kCupomAntes = 1234;

class RecebimentoServidor : public EstacoesServidor<ComImpressoraSimulada, teste::kAmbienteCaixa> {
protected:
    void TearDown() override
    {
        definirEmissorCupomCaixa({});
        definirTemposReivindicacao({});
        EstacoesServidor::TearDown();
    }
    QString valor(const QString& sql, const QVariantList& valores = {})
    {
        return Consulta_Valor_SQL(sql, valores).toString().trimmed();
    }
    // Where the till stands once its coupon is out of the printer, beside the file it answers in.
    static teste::Encontro cupomImpresso(const QString& saida)
    {
        return teste::Encontro(QFileInfo(saida).dir().filePath(QStringLiteral("cupom-impresso")));
    }
};

// Till A prints coupon 1235 of order PED01-12 and dies before the receipt is recorded: the order stays claimed,
// its coupon document unlinked and the stock untouched. F7 refuses it; another till's printer cannot say whether
// the coupon came out; till A started again (the same printer, now at 1235) takes the claim over and records the
// receipt with that coupon, linked, the stock taken once, no second coupon printed.
TEST_F(RecebimentoServidor, CaixaQueCaiDepoisDoCupomERetomado)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    iniciarServidor();
    teste::gravarPedido12();
    const QString saida = pasta(QStringLiteral("caixaA.txt"));
    auto a = estacao(QStringLiteral("DISABLED_CaixaQueCaiDepoisDoCupom"), saida, {});
    ASSERT_TRUE(a->waitForStarted(10000));
    ASSERT_TRUE(cupomImpresso(saida).esperarChegada(*a)) << "till A never printed";
    ::kill(static_cast<pid_t>(a->processId()), SIGKILL);
    ASSERT_TRUE(a->waitForFinished(10000));
    const QString conexaoA = valor(QStringLiteral("SELECT CONEXAO_RECEBIMENTO FROM VEN_BASIC WHERE CHAVE_TABELA = 12"));
    ASSERT_EQ(valor(QStringLiteral("SELECT RECEBIDO FROM VEN_BASIC WHERE CHAVE_TABELA = 12")), QStringLiteral("P"));
    ASSERT_EQ(valor(QStringLiteral("SELECT LIST(NR_CUPOM_FISCAL) FROM VEN_BASIC WHERE TIPO_DOC = 'ECF'")),
        QString::number(kCupomAntes));
    // The server lets the dead till's connection go.
    QElapsedTimer espera;
    espera.start();
    while (valor(QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?"),
               { conexaoA.toLongLong() })
            != QLatin1String("0")
        && espera.elapsed() < 30000)
        QThread::msleep(50);

    definirTemposReivindicacao({ 10, 200 });
    QStringList impressos;
    definirEmissorCupomCaixa([&](int&, int, const QString&) {
        impressos << QStringLiteral("cupom");
        return true;
    });
    const auto campos = [this] {
        return valor(QStringLiteral("SELECT RECEBIDO || '|' || COALESCE(STATUS, '') || '|' || COALESCE(VINCULO_DOC, "
                                    "'') || '|' || COALESCE(CONEXAO_RECEBIMENTO, 0) FROM VEN_BASIC WHERE "
                                    "CHAVE_TABELA = 12"));
    };
    const auto estoque = [this] {
        return valor(QStringLiteral("SELECT ESTOQUE_ATUAL_FILIAL1 FROM PRODUTOS WHERE CODIGO = '000000002.75'"));
    };

    ImpressoraFiscalSimulada& outra = usarImpressora(EcfBematech);
    outra.definirNumeroSerie(QStringLiteral("EP9999999999"));
    outra.definirNumeroCupom(4321);
    DocumentoNoCaixa doc = teste::pedido12();
    mensagens().responder(RespOK);
    EXPECT_FALSE(Quita_Documento(doc)) << "F7 would settle it without its coupon";
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("sendo recebido em outro caixa")));
    mensagens().limpar();
    mensagens().responder({ RespSim, RespOK });
    EXPECT_FALSE(Recebe_Documento_Com_Cupom(doc));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("interrompido no caixa da impressora fiscal BE0123456789")))
        << mensagens().registros().last().texto.toStdString();
    EXPECT_EQ(campos(), QStringLiteral("P||") + QLatin1Char('|') + conexaoA);

    ImpressoraFiscalSimulada& daA = usarImpressora(EcfBematech);
    daA.definirNumeroCupom(kCupomAntes + 1);
    mensagens().limpar();
    mensagens().responder({ RespSim, RespOK });
    ASSERT_TRUE(Recebe_Documento_Com_Cupom(doc)) << mensagens().inesperadas().join(u'|').toStdString();
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("O cupom fiscal 1235 deste documento já tinha sido impresso")));
    EXPECT_TRUE(impressos.isEmpty()) << "no second coupon";
    EXPECT_EQ(campos(), QStringLiteral("S|F|1235|0"));
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(NR_CUPOM_FISCAL || ':' || CANCELADO || ':' || COALESCE("
                                   "CONEXAO_RECEBIMENTO, 0)) FROM VEN_BASIC WHERE TIPO_DOC = 'ECF'")),
        QStringLiteral("1235:N:0"));
    EXPECT_EQ(estoque(), QStringLiteral("8"));
    F_DadosCad()->fechar();
}

// Till A of the test above: it receives PED01-12, and once its coupon is out of the printer it stops there until
// it is killed.
TEST_F(RecebimentoServidor, DISABLED_CaixaQueCaiDepoisDoCupom)
{
    if (!conectarComoEstacao())
        GTEST_SKIP();
    ImpressoraFiscalSimulada& impressora = usarImpressora(EcfBematech);
    impressora.definirNumeroCupom(kCupomAntes);
    const teste::Encontro encontro = cupomImpresso(qEnvironmentVariable(teste::kSaida));
    definirEmissorCupomCaixa([&](int&, int, const QString&) {
        impressora.definirNumeroCupom(kCupomAntes + 1);
        encontro.chegarEEsperar();
        return true;
    });
    mensagens().responder({ RespSim, RespOK });
    DocumentoNoCaixa doc = teste::pedido12();
    Recebe_Documento_Com_Cupom(doc);
}

} // namespace
} // namespace pellurix
