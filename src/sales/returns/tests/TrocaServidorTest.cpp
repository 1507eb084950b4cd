/*
 * Checks that returns saved by two processes at once on one Firebird server don't lose or repeat
 * each other's updates. The parent test seeds sale 600, starts two station processes and releases
 * them together through a shared start path. Each station saves its returns one by one against
 * that sale. Once both have exited, the parent compares the database totals with what the same
 * returns would give in sequence.
 */
#include "sales/returns/tests/ApoioTroca.h"
#include "shared/data/DadosCad.h"
#include "testsupport/EstacoesServidor.h"

namespace pellurix::trocas::teste {
namespace {

// Both stations together return 2 * 10 = 20 units, which must stay within the 100 that sale 600
// holds.
constexpr int kTrocasPorEstacao = 10;

class TrocaServidor : public EstacoesServidor<BaseTroca> { };

// Two workstations return units of one sale at once: every return gets its own number and is whole (its
// rows, the sale's line, the stock and its credit), and the sale shrinks by every unit once.
TEST_F(TrocaServidor, DuasEstacoesDevolvendoDaMesmaVenda)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    iniciarServidor();
    prepararDados();
    executarSql({ "insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, FILIAL_ESTOQUE, "
                  "CODIGO_CLIENTE, DATA_EMISSAO, VENDA, CANCELADO, VR_TOTAL_LIQUIDO) values (600, 'PED', 'PD01-90', "
                  "1, 1, 1, '2026-03-01', 'S', 'N', 1000)",
        "insert into VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, VALOR_TOTAL, VALOR_TOTAL_COM_DESCONTO) "
        "values (600, 1, 'R1', 100, 1000, 1000)",
        "insert into VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VALOR, VALOR_BRUTO, VR_LIQ_PECAS) "
        "values (600, 1, 1, 1000, 1000, 1000)" });
    movimentoNoRazao(QStringLiteral("VEN"), 600, 1, QStringLiteral("R1"), 1, QStringLiteral("-100"),
        QStringLiteral("VENDA"));
    // Both stations get this same path, while each has its own folder (e0, e1).
    const QString largada = pasta(QStringLiteral("largada"));
    std::vector<std::unique_ptr<QProcess>> estacoes;
    for (int i = 0; i < 2; ++i) {
        estacoes.push_back(
            estacao(QStringLiteral("DISABLED_EstacaoDevolve"), pasta(QStringLiteral("e%1").arg(i)), largada));
        ASSERT_TRUE(estacoes.back()->waitForStarted(10000));
    }
    // Releasing only after both are connected makes their saves overlap; otherwise the first could
    // finish before the second begins.
    ASSERT_TRUE(esperarProntas(largada, estacoes.size())) << "the workstations did not connect";
    largar(largada);
    for (auto& e : estacoes) {
        ASSERT_TRUE(e->waitForFinished(300000)) << "a workstation did not finish";
        // GoogleTest exits nonzero when an assertion fails, so this carries a station's failures
        // into the parent.
        EXPECT_EQ(e->exitCode(), 0);
    }
    const int total = 2 * kTrocasPorEstacao;
    EXPECT_EQ(valor(QStringLiteral("select count(distinct CHAVE_TROCA) from TROCA")), std::to_string(total));
    EXPECT_EQ(valor(QStringLiteral("select count(*) from TROCA_ITENS")), std::to_string(total));
    EXPECT_EQ(
        valor(QStringLiteral("select QTDE from VEN_ITENS where CHAVE_TABELA = 600")), std::to_string(100 - total));
    EXPECT_EQ(valor(QStringLiteral("select ESTOQUE_ATUAL_FILIAL1 from PRODUTOS where CODIGO = 'R1'")),
        std::to_string(10 + total));
    // Credits are stored as negative receivables: 20 returns of 10,00 give "20|-200".
    EXPECT_EQ(valor(QStringLiteral("select count(*), sum(VALOR) from DUP_REC where NUMERO_DUPLIC starting with 'HAV'")),
        std::to_string(total) + "|-" + std::to_string(10 * total));
    // The cash line keeps the money taken; the net total follows the returns.
    EXPECT_EQ(valor(QStringLiteral("select VALOR from VEN_PLANO where CHAVE_TABELA = 600")), "1000");
    EXPECT_EQ(valor(QStringLiteral("select VR_TOTAL_LIQUIDO from VEN_BASIC where CHAVE_TABELA = 600")),
        std::to_string(1000 - 10 * total));
    F_DadosCad()->fechar();
}

// The DISABLED_ prefix keeps GoogleTest from running this in an ordinary pass.
TEST_F(TrocaServidor, DISABLED_EstacaoDevolve)
{
    ASSERT_TRUE(conectarComoEstacao()) << "só roda como estação do teste de duas estações";
    for (int i = 0; i < kTrocasPorEstacao; ++i) {
        // Loaded anew each time, since both stations keep lowering the quantity left.
        Devolucao d = devolucaoDaVenda(600);
        ASSERT_FALSE(Devolve_Item(d, 0, D("1")).has_value());
        // The answer must be queued before the save, which shows its credit notice.
        mensagens().responder(RespOK);
        Grava_Troca(d);
    }
    F_DadosCad()->fechar();
}

} // namespace
} // namespace pellurix::trocas::teste
