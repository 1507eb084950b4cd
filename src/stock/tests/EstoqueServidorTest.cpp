/*
 * Checks that two workstations working at once lose no stock movement and share no adjustment
 * number. The first test prepares the server's database, starts two processes that run the second
 * test, releases them together and compares the totals once both have ended.
 */
#include "shared/data/DadosCad.h"
#include "stock/AjusteEstoque.h"
#include "stock/Transferencia.h"
#include "stock/tests/ApoioEstoque.h"
#include "testsupport/EstacoesServidor.h"

namespace pellurix::estoque::teste {
namespace {

constexpr int kMovimentosPorEstacao = 40;

class EstoqueServidor : public EstacoesServidor<BaseEstoque> { };

// Two workstations take from branch 1 at once, each by transfers to branch 2 and by exit adjustments: every
// unit taken is counted once, and no two adjustments share a number.
TEST_F(EstoqueServidor, DuasEstacoesTransferindoEAjustando)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    iniciarServidor();
    prepararDados();
    // 1000 is more than the 240 units both stations take, so branch 1 never runs out.
    executarSql({ "update PRODUTOS set ESTOQUE_ATUAL_FILIAL1 = 1000, ESTOQUE_ATUAL_FILIAL2 = 0 where CODIGO = 'P1'" });
    const QString largada = pasta(QStringLiteral("largada"));
    std::vector<std::unique_ptr<QProcess>> estacoes;
    for (int i = 0; i < 2; ++i) {
        estacoes.push_back(
            estacao(QStringLiteral("DISABLED_EstacaoMovimenta"), pasta(QStringLiteral("e%1").arg(i)), largada));
        ASSERT_TRUE(estacoes.back()->waitForStarted(10000));
    }
    // Both must be ready before the release; otherwise one could finish its rounds before the
    // other began, and nothing would compete.
    ASSERT_TRUE(esperarProntas(largada, estacoes.size())) << "the workstations did not connect";
    largar(largada);
    for (auto& e : estacoes) {
        ASSERT_TRUE(e->waitForFinished(300000)) << "a workstation did not finish";
        EXPECT_EQ(e->exitCode(), 0);
    }
    // Each workstation transferred 1 and adjusted out 2 per round.
    const int transferido = 2 * kMovimentosPorEstacao;
    const int ajustado = 2 * 2 * kMovimentosPorEstacao;
    // With 40 rounds each, 1000 - 80 - 160 leaves 760 in branch 1 and 80 in branch 2.
    EXPECT_EQ(estoque("P1", 1), QString::number(1000 - transferido - ajustado));
    EXPECT_EQ(estoque("P1", 2), QString::number(transferido));
    EXPECT_EQ(valor(QStringLiteral("select count(*) from TRF_BASIC")), QString::number(transferido));
    // Each adjustment has one line, so 80 distinct numbers in 80 rows mean that none was repeated.
    EXPECT_EQ(valor(QStringLiteral("select count(distinct NUMERO_AJUSTE) from AJUST_EST")),
        QString::number(2 * kMovimentosPorEstacao));
    EXPECT_EQ(valor(QStringLiteral("select count(*) from AJUST_EST")), QString::number(2 * kMovimentosPorEstacao));
    F_DadosCad()->fechar();
}

// The DISABLED_ prefix keeps GoogleTest from running this in an ordinary run; the test above
// starts it by name.
TEST_F(EstoqueServidor, DISABLED_EstacaoMovimenta)
{
    ASSERT_TRUE(conectarComoEstacao()) << "só roda como estação do teste de duas estações";
    for (int i = 0; i < kMovimentosPorEstacao; ++i) {
        Transferencia t;
        t.cab.origem = 1;
        t.cab.destino = 2;
        t.cab.data = QDate(2026, 3, 10);
        t.cab.solicitadoPor = 7;
        t.itens.append(itemDe<ItemTransferencia>("P1", "1"));
        Grava_Transferencia(t, ModoGravacao::Inclusao);
        Grava_Ajuste({ LinhaAjuste { QStringLiteral("P1"), {}, {}, D("2"), D("1"), QStringLiteral("VENDA") } },
            QStringLiteral("S"));
    }
    F_DadosCad()->fechar();
}

} // namespace
} // namespace pellurix::estoque::teste
