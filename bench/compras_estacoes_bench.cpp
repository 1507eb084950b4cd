// Purchases saved per second by 1, 2, 4 and 8 workstations at once on a Firebird server of its own, each
// workstation a process saving purchases back to back: three lines of the same three products (half of the
// workstations list them in the opposite order) and a payable, as a shop's buyers do. The stock each product ends
// with is checked against the purchases saved. Run by hand: build/bench/compras_estacoes_bench
#include "EstacoesBench.h"
#include "purchases/GravacaoCompra.h"
#include "purchases/tests/ComprasTeste.h"
#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"
#include "testsupport/EstacoesServidor.h"

#include <QCoreApplication>

namespace pellurix::compras {
namespace {

const char* const kProdutos[] = { "CAF", "ACU", "KIT" };

class ComprasEstacoes : public bench::VazaoEstacoes<EstacoesServidor<ComprasBanco>> {
protected:
    static Decimal estoque(const char* produto)
    {
        return decimalDoValor(Consulta_Valor_SQL(
            QStringLiteral("SELECT COALESCE(ESTOQUE_ATUAL_FILIAL1, 0) FROM PRODUTOS WHERE CODIGO = ?"),
            { QString::fromLatin1(produto) }));
    }
};

TEST_F(ComprasEstacoes, VazaoPorNumeroDeEstacoes)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    iniciarServidor();
    gravarCadastros();
    executarSql({ "INSERT INTO PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, MEDIDA, CODIGO_MERCOSUL, PCO_CUSTO) VALUES "
                  "('KIT', 'KIT', 'KIT PRESENTE', 'UN', '09012100', 20)" });
    ASSERT_NO_FATAL_FAILURE(medirVazao(bench::tamanho(40, 2), "compras"));
    // Every purchase whole: its payable, and each product's stock up by what was bought (1, 2 and 3 a purchase).
    EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("SELECT COUNT(*) FROM COM_BASIC")).toInt(), feitos);
    EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("SELECT COUNT(DISTINCT CHAVE_DUP_PAG) FROM DUP_PAG")).toInt(), feitos);
    EXPECT_EQ(estoque("CAF"), Decimal(feitos));
    EXPECT_EQ(estoque("ACU"), Decimal(2 * feitos));
    EXPECT_EQ(estoque("KIT"), Decimal(3 * feitos));
    F_DadosCad()->fechar();
}

// One workstation of the bench: its purchases back to back.
TEST_F(ComprasEstacoes, DISABLED_EstacaoDoBench)
{
    ASSERT_TRUE(conectarComoEstacao());
    const int quantos = qEnvironmentVariableIntValue(kQuantos);
    const qint64 pid = QCoreApplication::applicationPid();
    for (int i = 0; i < quantos; ++i) {
        DocumentoCompra d = compraValida();
        d.cabecalho.filial = 1;
        d.cabecalho.chaveNFe.clear();
        d.cabecalho.numeroDoc = QString::number(i + 1);
        d.itens.clear();
        for (int k = 0; k < 3; ++k) {
            const int p = pid % 2 == 0 ? k : 2 - k; // the opposite order on every other workstation
            d.itens.append(linha(QString::fromLatin1(kProdutos[p]), Decimal(p + 1), Decimal(10)));
        }
        d.cabecalho.totais.produtos = d.cabecalho.totais.totalNF = Decimal(60);
        d.duplicatas = { { QStringLiteral("1"), QStringLiteral("%1/%2").arg(pid).arg(i), Decimal(60),
            QDate(2024, 3, 10), QDate(2024, 4, 9), QStringLiteral("ATACADO") } };
        mensagens().responder({ RespSim, RespNao });
        const ResultadoGravacao r = Grava_Compra(d, {});
        ASSERT_TRUE(r.gravado) << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
    }
    mensagens().limpar();
    F_DadosCad()->fechar();
}

} // namespace
} // namespace pellurix::compras
