#include "platform/Relogio.h"
#include "sales/orders/gravacao/GravaPedido.h"
#include "sales/orders/salvos/PedidoSalvo.h"
#include "sales/orders/tests/PedidoServidor.h"
#include "testsupport/OutraEstacao.h"

// Sales of one product cancelled on several workstations at once, on a server of the test's own.
namespace pellurix {
namespace {

constexpr int kEstacoes = 4;
constexpr int kPedidos = 15;
constexpr int kEstoque = 10000;

// Each workstation cancels its own sales while the others cancel theirs: their goods go back to one stock row and
// their money out of one register day, so they meet on both. Every cancellation goes through, none is shown a
// database error, and the stock is whole again.
TEST_F(PedidoServidor, CancelamentosSimultaneosDoMesmoProduto)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    prepararServidor(kEstoque);
    const QString largada = pasta(QStringLiteral("largada"));
    std::vector<std::unique_ptr<QProcess>> estacoes;
    for (int i = 0; i < kEstacoes; ++i) {
        estacoes.push_back(estacao(QStringLiteral("DISABLED_EstacaoCancelaSeusPedidos"),
            pasta(QStringLiteral("estacao%1.txt").arg(i)), largada, kPedidos));
        ASSERT_TRUE(estacoes.back()->waitForStarted(10000));
    }
    ASSERT_TRUE(esperarProntas(largada, kEstacoes)) << "the workstations did not connect";
    largar(largada);
    QStringList caixas;
    for (int i = 0; i < kEstacoes; ++i) {
        ASSERT_TRUE(estacoes[i]->waitForFinished(280000)) << "a workstation did not finish";
        EXPECT_EQ(estacoes[i]->exitCode(), 0);
        QFile saida(pasta(QStringLiteral("estacao%1.txt").arg(i)));
        ASSERT_TRUE(saida.open(QIODevice::ReadOnly));
        const QString texto = QString::fromUtf8(saida.readAll());
        if (!texto.isEmpty())
            caixas << texto;
    }
    EXPECT_TRUE(caixas.isEmpty()) << caixas.join(u'\n').toStdString();
    EXPECT_EQ(teste::valorServidor(QStringLiteral("select count(*) from VEN_BASIC where CANCELADO = 'S'")),
        QString::number(kEstacoes * kPedidos));
    EXPECT_EQ(teste::valorServidor(QStringLiteral("select ESTOQUE_ATUAL_FILIAL1 from PRODUTOS where CODIGO = "
                                                  "'000000003.52'")),
        QString::number(kEstoque));
    F_DadosCad()->fechar();
}

// One workstation of the test above: it saves its sales, waits for the others to have saved theirs, then cancels
// its own back to back. Its answer file holds every box a cancellation showed.
TEST_F(PedidoServidor, DISABLED_EstacaoCancelaSeusPedidos)
{
    ASSERT_TRUE(conectarComoEstacao()) << "só roda como estação do teste de cancelamentos";
    const int quantos = qEnvironmentVariableIntValue(kQuantos);
    OpcoesGravacaoPedido opcoes;
    opcoes.continuarAguardando = [](const QString&) { return true; };
    QList<int> chaves;
    for (int i = 0; i < quantos; ++i) {
        const ResultadoGravacaoPedido r = InserePed_Master(teste::vendaExemplo(plataforma::hoje(), 4), opcoes);
        ASSERT_TRUE(r.gravado()) << "pedido " << i;
        chaves << r.chave;
    }
    // The cancellations start together once every workstation has saved.
    QElapsedTimer espera;
    espera.start();
    while (teste::valorServidor(QStringLiteral("select count(*) from VEN_BASIC")).toInt() < kEstacoes * kPedidos
        && espera.elapsed() < 120000)
        QThread::msleep(20);
    trocarMensagens(std::make_unique<teste::MensagensRespondidas>(RespSim));
    for (const int chave : chaves)
        Cancela_Documento(chave, false);
    QStringList textos;
    for (const auto& m : mensagens().registros())
        textos << m.texto;
    QFile saida(qEnvironmentVariable(kSaida));
    ASSERT_TRUE(saida.open(QIODevice::WriteOnly));
    saida.write(textos.join(u'\n').toUtf8());
    F_DadosCad()->fechar();
}

} // namespace
} // namespace pellurix
