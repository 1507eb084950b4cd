/*
 * Runs two processes against one Firebird database to check that a settlement cannot be cancelled
 * once its cash day has been closed elsewhere. The first test is workstation B: it prepares the
 * data, starts the second test as a separate process, closes the day while that process is held at
 * its question, then reads the answer it wrote. The order is what matters: arrival, closing,
 * release, answer.
 */
#include "finance/cash/FechamentoCaixa.h"
#include "finance/cash/tests/EstacoesServidor.h"
#include "finance/receivables_payables/BaixaDuplicata.h"
#include "finance/receivables_payables/CancelaBaixaDuplicata.h"
#include "shared/caixa/AberturaCaixa.h"

#include <QDir>
#include <QFileInfo>

namespace pellurix {
namespace {

// Must stay equal to the number in the first test's INSERT, since the other process finds the
// receivable by it.
const QString kNumero = QStringLiteral("P000080/01");
// The pause is hooked to this exact text, so it has to follow the wording of the question for a
// single document.
const QString kPergunta = QStringLiteral("Confirma o cancelamento da baixa?");

class CancelaBaixaServidor : public teste::EstacoesServidor {
protected:
    // Where the workstation that cancels stops, beside the file it answers in.
    static teste::Encontro naPergunta(const QString& saida)
    {
        // Built from the answer file's path alone, so both processes reach the same meeting point
        // when given the same path.
        return teste::Encontro(QFileInfo(saida).dir().filePath(QStringLiteral("na-pergunta")));
    }
};

// Workstation A opens "Cancel Baixa" on a receivable settled in cash (80,00) and stops at its question;
// workstation B closes the day meanwhile (SALDO DE CAIXA 80,00). A's Sim is refused with nothing written: the
// receivable stays settled and the closed day still balances to 0,00.
TEST_F(CancelaBaixaServidor, DiaFechadoEmOutraEstacaoNaPerguntaRecusaOCancelamento)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    iniciarServidor();
    configurar("Geral-Data_Caixa", "S");
    configurar("EXIBIR_FORMA_PAGTO_CARTEIRA", "N");
    executarSql({ "INSERT INTO CLIENTES (CODIGO_CLIENTE, NOME) VALUES (10, 'JOAO')",
        "INSERT INTO DUP_REC (ORDEM, NUMERO_DUPLIC, CODIGO_CLIENTE, VALOR, VR_NF, SITUACAO, FILIAL, FORMA_PG, "
        "DATA_EMISSAO, DATA_VENCIMENTO, VALOR_RECEBIDO, ACRESCIMOS, DESCONTOS, CHAVE_TABELA_VENDA) VALUES (1, "
        "'P000080/01', 10, 80, 80, 'A', 1, 1, '2024-02-01', '2024-03-01', 0, 0, 0, 0)" });
    const DiaDeCaixa dia = diaLoja(7);
    mensagens().responder(RespOK);
    ASSERT_TRUE(Abre_Caixa(dia.turno, dia.departamento, QStringLiteral("07/03/2024"), {}));
    PedidoBaixaDuplicata p;
    p.ordem = 1;
    p.dataBaixa = QStringLiteral("07/03/2024");
    p.documento = Decimal(80);
    p.valorRecebido = QStringLiteral("80,00");
    p.forma = QStringLiteral("01 - Carteira Dinheiro");
    mensagens().responder({ RespSim, RespOK });
    ASSERT_TRUE(Baixa_Duplicata_Receber(p).baixada) << mensagens().inesperadas().join(u'|').toStdString();

    const QString saida = pasta(QStringLiteral("estacaoA.txt"));
    auto a = estacao(QStringLiteral("DISABLED_EstacaoCancelaABaixa"), saida, {});
    ASSERT_TRUE(a->waitForStarted(10000));
    ASSERT_TRUE(naPergunta(saida).esperarChegada(*a)) << "workstation A never reached its question";
    Decimal fechado;
    EXPECT_EQ(Grava_Fechamento_Caixa(dia, &fechado), ResultadoFechamento::Fechado);
    EXPECT_EQ(fechado.toString(2), QStringLiteral("80.00"));
    // Releasing only after the closing is what makes the Sim arrive on a day already closed.
    naPergunta(saida).liberar();
    ASSERT_TRUE(a->waitForFinished(60000));
    // A refusal also exits with 0, as does a skipped test, so only the answer read below proves
    // what happened.
    EXPECT_EQ(a->exitCode(), 0);

    const QString texto = teste::lerResposta(saida);
    EXPECT_TRUE(texto.startsWith(QStringLiteral("recusado"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(
        QStringLiteral("O caixa do dia 07/03/2024 não está mais aberto (foi fechado em outra estação).|Nada foi gravado.")))
        << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("efetuado com sucesso"))) << texto.toStdString();
    // The row began as A with 0 received and the settlement made it Q with 80.00; a cancellation
    // that got through would show here.
    EXPECT_EQ(valor(QStringLiteral("SELECT SITUACAO || ' ' || VALOR_RECEBIDO FROM DUP_REC WHERE ORDEM = 1")),
        QStringLiteral("Q 80.00"));
    EXPECT_EQ(Saldo_Dia_Caixa(dia).toString(2), QStringLiteral("0.00")) << "the closed day balances";
}

// Workstation A of the test above: cancels the settlement, answering Sim once B has closed the day.
TEST_F(CancelaBaixaServidor, DISABLED_EstacaoCancelaABaixa)
{
    // Without a parent workstation to connect to, the test skips itself even when disabled tests
    // are run.
    if (!conectarComoEstacao())
        GTEST_SKIP();
    const QString saida = qEnvironmentVariable(teste::kSaida);
    const teste::Encontro encontro = naPergunta(saida);
    // Replaced before the replies are queued, so that they go to the new object; encontro is
    // captured by reference and must outlive the cancellation.
    trocarMensagens(
        std::make_unique<teste::MensagensComOutraEstacao>(kPergunta, [&] { encontro.chegarEEsperar(); }));
    mensagens().responder({ RespSim, RespOK });
    const bool cancelou = BaixarDocumento(QStringLiteral("Quitada"), QStringLiteral("07/03/2024"), kNumero);
    teste::gravarResposta(saida, cancelou ? QStringLiteral("cancelado") : QStringLiteral("recusado"), mensagens());
}

} // namespace
} // namespace pellurix
