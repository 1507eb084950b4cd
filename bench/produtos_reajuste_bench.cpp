// The readjustment of 50,000 sale price rows by 10 % (plan read, then applied in one unit of work where each
// row still holds its old value) against one bare set-based UPDATE of the same rows.
// Run by hand: QT_QPA_PLATFORM=offscreen build/bench/produtos_reajuste_bench
#include "BancoBench.h"
#include "MedicaoBench.h"
#include "PovoamentoBench.h"
#include "TamanhoBench.h"
#include "registry/products/ReajustePrecos.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>

using namespace pellurix;

// Seeds products and sale prices, then times two ways of raising every price by ten per cent: a
// plan that is read and applied, and a plain UPDATE. Both timed lambdas leave their row counts in
// locals declared outside them. The closing check compares those counts with the seeded number
// before the result line is printed.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    bench::BancoBench banco;
    const int precos = bench::tamanho(50000, 20);
    const int rodadas = bench::tamanho(5, 1);
    const QString numeros = bench::numerosAte(precos);
    const QString ate = QStringLiteral(" FROM S WHERE I <= %1").arg(precos);
    bench::executar(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, NOME, MEDIDA, PCO_CUSTO)") + numeros
        + QStringLiteral("SELECT 'R' || LPAD(I, 8, '0'), 'PRODUTO ' || I, 'UN', 1") + ate);
    // Clears the table so that the rows inserted next are its only ones: the bare UPDATE has no
    // WHERE, and its count must equal precos.
    bench::executar(QStringLiteral("DELETE FROM PCO_PROD"));
    bench::executar(QStringLiteral("INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA)")
        + numeros + QStringLiteral("SELECT I, 'R' || LPAD(I, 8, '0'), 1, 10 + MOD(I, 97) / 7.0") + ate);
    PedidoReajuste pedido;
    pedido.venda = true;
    pedido.percentual = QStringLiteral("10");
    qsizetype linhas = 0;
    double plano = 0;
    const double nossa = bench::medianaMs(rodadas, [&] {
        QElapsedTimer relogio;
        relogio.start();
        const PlanoReajuste p = Planeja_Reajuste(pedido, Decimal(10));
        plano = bench::msDesde(relogio);
        linhas = p.vendas.size();
        // No round restores the old prices, so the increases compound: 10 becomes 11, then 12.1.
        // The plan must therefore be read anew in each round, or its old values would no longer
        // match the rows.
        Aplica_Reajuste(p);
    });
    qsizetype linhasBare = 0;
    const double bare = bench::medianaMs(rodadas, [&] {
        UnidadeDeTrabalho unidade;
        const TransacaoEmUso emUso(unidade);
        QSqlQuery q = Cria_Query(QStringLiteral("UPDATE PCO_PROD SET PRECO_VENDA = PRECO_VENDA * 1.1"));
        executar(q, {});
        linhasBare = q.numRowsAffected();
        // The commit stays inside the timed block, so the bare side also pays for it.
        unidade.commit();
    });
    bench::confere(linhas == precos && linhasBare == precos, QStringLiteral("reajuste de todos os preços"));
    QTextStream(stdout) << bench::linhaComparacao(
        QStringLiteral("reajuste %1 precos").arg(precos).toUtf8().constData(), nossa, linhas, bare, linhasBare)
                        << QStringLiteral("  (leitura do plano, última rodada: %1 ms)\n").arg(plano, 0, 'f', 2);
    return bench::codigoSaida();
}
