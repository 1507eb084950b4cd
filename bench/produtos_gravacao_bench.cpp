// The save of one product (3 branches, 5 price groups) with 1,000, 10,000 and 100,000 products already
// registered, against bare statements of the same rows: a save must not grow with the table.
// Run by hand: QT_QPA_PLATFORM=offscreen build/bench/produtos_gravacao_bench
#include "BancoBench.h"
#include "MedicaoBench.h"
#include "PovoamentoBench.h"
#include "ProdutoBench.h"
#include "TamanhoBench.h"
#include "registry/products/GravacaoProduto.h"
#include "registry/products/ValidacaoProduto.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>

using namespace pellurix;

namespace {

// Products (with a price row and a tax row each) numbered from `de` to `ate`; their price keys are negative,
// out of the generator's way.
void povoar(int de, int ate)
{
    const QString numeros = bench::numerosAte(ate);
    const QString faixa = QStringLiteral(" FROM S WHERE I BETWEEN %1 AND %2").arg(de).arg(ate);
    bench::executar(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, NOME, MEDIDA, DESATIVADO, COD_TAMANHO, CODIGO_BARRA)")
        + numeros
        + QStringLiteral("SELECT LPAD(I + 1000, 9, '0') || '.00', 'PRODUTO DE TESTE ' || I, 'UN', 'N', 1, "
                         "'2' || LPAD(I, 12, '0')")
        + faixa);
    bench::executar(QStringLiteral("INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA)")
        + numeros + QStringLiteral("SELECT -I, LPAD(I + 1000, 9, '0') || '.00', 1, 9.9") + faixa);
    bench::executar(QStringLiteral("INSERT INTO PRODUTOS_TRIB (CODIGO_PRODUTO, CODIGO_FILIAL)") + numeros
        + QStringLiteral("SELECT LPAD(I + 1000, 9, '0') || '.00', 1") + faixa);
}

void gravarNu(int n)
{
    const QString c = QStringLiteral("B%1").arg(n);
    UnidadeDeTrabalho unidade;
    Executa_SQL_Comando(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, TIPO, MEDIDA, "
                                       "CODIGO_GRUPO, CODIGO_SUB_GRUPO, CODIGO_FORNECEDOR, CODIGO_GRUPO_COMISSAO, "
                                       "COD_TAMANHO) VALUES (?, ?, ?, 'P', 'UN', 1, 1, 1, 1, 1)"),
        unidade, { c, c, c });
    for (int f = 1; f <= 3; ++f)
        Executa_SQL_Comando(QStringLiteral("INSERT INTO PRODUTOS_TRIB (CODIGO_PRODUTO, CODIGO_FILIAL) VALUES (?, ?)"),
            unidade, { c, f });
    for (int g = 1; g <= 5; ++g)
        Executa_SQL_Comando(QStringLiteral("INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) "
                                           "VALUES (NEXT VALUE FOR CONFIG_GENERATOR, ?, ?, ?)"),
            unidade, { c, g, g });
    unidade.commit();
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    bench::BancoBench instalacao;
    bench::prepararCadastrosProduto();
    QTextStream saida(stdout);
    int n = 0;
    int povoados = 0;
    const int rodadas = bench::tamanho(3, 1);
    const int vezes = bench::tamanho(10, 1);
    for (const int total : { 1000, 10000, 100000 }) {
        if (bench::execucaoMinima() && total > 1000)
            break;
        povoar(povoados + 1, total);
        povoados = total;
        // Rounds taken in turns, the best of each kept: the machine's other load weighs on both alike.
        double gravar = 1e300;
        double nu = 1e300;
        for (int rodada = 0; rodada < rodadas; ++rodada) {
            gravar = std::min(gravar,
                bench::mediaMs(
                    [&] {
                        RegistroProduto p = bench::produtoBench(++n);
                        const ResultadoValidacao v = Valida_Produto(p, kModoInsercao);
                        Grava_Produto(p, kModoInsercao, v.custoAnterior);
                    },
                    vezes));
            nu = std::min(nu, bench::mediaMs([&] { gravarNu(++n); }, vezes));
        }
        saida << QStringLiteral("%1 produtos: validar+gravar 1 produto %2 ms x bare %3 ms = %4\n")
                     .arg(total, 6)
                     .arg(gravar, 0, 'f', 2)
                     .arg(nu, 0, 'f', 2)
                     .arg(gravar / nu, 0, 'f', 2);
        saida.flush();
    }
    return 0;
}
