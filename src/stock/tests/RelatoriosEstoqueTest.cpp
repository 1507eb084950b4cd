/*
 * Checks the stock position, adjustment and transfer reports, from the rows they select to the
 * printed text page. The fixture puts four products into two groups of their own, so position
 * tests can narrow the selection to known stock. Adjustments and transfers are first stored
 * through Grava_Ajuste and Grava_Transferencia, and the reports then read what those calls left in
 * the database. The session's branch is shared state: it decides where an adjustment lands, so it
 * is set before each save.
 */
#include "stock/RelatoriosEstoque.h"

#include "shared/core/Sessao.h"
#include "shared/impressao/RelatorioTexto.h"
#include "stock/AjusteEstoque.h"
#include "stock/Transferencia.h"
#include "stock/tests/ApoioEstoque.h"

#include <QFile>

namespace pellurix::estoque::teste {
namespace {

class RelatoriosEstoqueTeste : public BaseEstoque {
protected:
    void SetUp() override
    {
        BaseEstoque::SetUp();
        // A fatal failure in the base SetUp only ends that function, so it has to be tested here
        // before running SQL on a database that may not be ready.
        if (HasFatalFailure())
            return;
        // The minimum of 10 puts P2 and P3 below it and P1 above it, and the negative stock of PB
        // gives the filters a case under zero.
        executarSql({ "insert into GR_PROD (CODIGO, NOME) values (91, 'FERRAGENS')",
            "insert into GR_PROD (CODIGO, NOME) values (92, 'LATICINIOS')",
            "update PRODUTOS set CODIGO_GRUPO = 91, ESTOQUE_MINIMO = 10 where CODIGO in ('P1', 'P2', 'P3')",
            "update PRODUTOS set CODIGO_GRUPO = 92, ESTOQUE_ATUAL_FILIAL1 = -1.5, PCO_CUSTO = 8 where CODIGO = 'PB'" });
    }
    // The test's groups only (the demo products stay out).
    static FiltroPosicaoEstoque soDoTeste()
    {
        // Both ends belong to the range, so 91 to 92 takes in both groups.
        FiltroPosicaoEstoque f;
        f.selecao = SelecaoPosicao::Grupo;
        f.inicial = QStringLiteral("91");
        f.final = QStringLiteral("92");
        return f;
    }
    static QStringList codigos(const QList<LinhaPosicaoEstoque>& linhas)
    {
        QStringList c;
        for (const LinhaPosicaoEstoque& l : linhas)
            c << l.codigo;
        return c;
    }
};

// Each case is checked twice: first the SQL fragment alone, then the products that the whole
// selection returns with the same options.
TEST_F(RelatoriosEstoqueTeste, FiltrosDeEstoque)
{
    using F = FiltroExclusivoEstoque;
    struct Caso {
        F exclusivo;
        bool zero, negativo;
        const char *condicao, *lista;
    };
    // P1 100, P2 5 (below its minimum of 10), P3 empty (0), PB -1,5.
    for (const Caso& c : { Caso { F::AbaixoMinimo, true, true, " And (E < M)", "PB P3 P2" },
             Caso { F::Zero, true, true, " And (E = 0)", "P3" }, Caso { F::Negativo, true, true, " And (E < 0)", "PB" },
             Caso { F::Nenhum, false, false, " And (E > 0)", "P1 P2" },
             Caso { F::Nenhum, false, true, " And (E <> 0)", "PB P1 P2" },
             Caso { F::Nenhum, true, false, " And (E >= 0)", "P3 P1 P2" },
             Caso { F::Nenhum, true, true, "", "PB P3 P1 P2" } }) {
        // E and M stand in for the stock and minimum column expressions. An exclusive filter wins
        // over the two flags: below minimum with both set still gives only E < M. Without one, the
        // flags widen E > 0 step by step, until both together need no condition.
        EXPECT_EQ(Condicao_Filtro_Estoque(QStringLiteral("E"), QStringLiteral("M"), c.exclusivo, c.zero, c.negativo),
            QString::fromLatin1(c.condicao));
        // A fresh filter for each case keeps the options of the previous one from leaking in.
        FiltroPosicaoEstoque f = soDoTeste();
        f.exclusivo = c.exclusivo;
        f.listarZero = c.zero;
        f.listarNegativo = c.negativo;
        // Ordered by group name (empty first), then product name.
        QStringList esperado = QString::fromLatin1(c.lista).split(QLatin1Char(' '));
        QStringList obtido = codigos(Seleciona_Posicao_Estoque(f));
        // Both lists are sorted, so the comparison covers which products come back and not their
        // order.
        std::sort(esperado.begin(), esperado.end());
        std::sort(obtido.begin(), obtido.end());
        EXPECT_EQ(obtido, esperado) << c.condicao;
    }
}

TEST_F(RelatoriosEstoqueTeste, ValoresEFaixas)
{
    FiltroPosicaoEstoque f;
    f.valor = ValorPosicao::PrecoVenda;
    f.selecao = SelecaoPosicao::Grupo;
    f.inicial = QStringLiteral("91");
    f.final = QStringLiteral("91");
    ASSERT_FALSE(Verifica_Selecao_Posicao(f));
    const auto linhas = Seleciona_Posicao_Estoque(f);
    // A product with no sale price still gets its row, so all three of group 91 are expected.
    ASSERT_EQ(linhas.size(), 3);
    for (const LinhaPosicaoEstoque& l : linhas) {
        if (l.codigo == QLatin1String("P1")) {
            // Price 4 times the 100 in stock gives 400. P2 and P3 have no such price and are
            // valued at zero.
            EXPECT_EQ(l.valorUnitario, D("4"));
            EXPECT_EQ(l.valorEstoque, D("400"));
        } else {
            EXPECT_EQ(l.valorEstoque, Decimal()) << "no price of group 1: " << l.codigo.toStdString();
        }
    }
    // The fixture adds no group 99, and a range ending there is refused before any selection runs.
    f.final = QStringLiteral("99");
    const auto falha = Verifica_Selecao_Posicao(f);
    ASSERT_TRUE(falha);
    EXPECT_EQ(falha->texto, QStringLiteral("Grupo do produto deve ser informado."));
    f.inicial = QStringLiteral("x' or 1=1 --");
    EXPECT_TRUE(Verifica_Selecao_Posicao(f)) << "a typed value is a value";
}

// The text page of the position of branch 1, two groups, compared line by line with the file kept.
TEST_F(RelatoriosEstoqueTeste, PaginaTextoComoOGabarito)
{
    const auto linhas = Seleciona_Posicao_Estoque(soDoTeste());
    RelatorioTexto relatorio;
    Imprime_Posicao_Estoque_Texto(relatorio, linhas, SelecaoPosicao::Grupo);
    QStringList texto;
    int numero = 0;
    for (const QList<PecaTexto>& pagina : relatorio.paginas()) {
        ++numero;
        // A page is rebuilt as 66 text lines. Line numbers start at 1, so a piece outside 1 to 66
        // would index past the grid.
        QStringList grade(66);
        for (const PecaTexto& p : pagina) {
            // Columns also start at 1: a piece at column 11 has its line padded to 10 characters
            // before its text is appended. Padding never shortens a line, so pieces sharing a line
            // must come from left to right to land in their columns.
            QString& l = grade[p.linha - 1];
            l = l.leftJustified(p.coluna - 1, QLatin1Char(' ')) + p.texto;
        }
        for (int i = 0; i < grade.size(); ++i)
            texto << QStringLiteral("%1:%2|%3").arg(numero).arg(i + 1, 2, 10, QLatin1Char('0')).arg(grade[i]);
    }
    // The build must define the macro as a string literal, since it is joined to the file name at
    // compile time.
    QFile gabarito(QStringLiteral(PELLURIX_GABARITOS_ESTOQUE "/posicao_estoque.txt"));
    // With this variable set, the current output replaces the kept file before the comparison. The
    // writer is closed at the end of the block, so its data is on disk when the file is opened for
    // reading.
    if (qEnvironmentVariableIsSet("GERAR_GABARITO")) {
        QFile novo(gabarito.fileName());
        ASSERT_TRUE(novo.open(QIODevice::WriteOnly));
        novo.write((texto.join(u'\n') + u'\n').toUtf8());
    }
    ASSERT_TRUE(gabarito.open(QIODevice::ReadOnly)) << gabarito.fileName().toStdString();
    EXPECT_EQ(texto.join(u'\n') + u'\n', QString::fromUtf8(gabarito.readAll()));
}

TEST_F(RelatoriosEstoqueTeste, SomasDosAjustesPorProduto)
{
    const auto gravar
        = [](int filial, const char* tipo, std::initializer_list<std::tuple<const char*, const char*, const char*>> l) {
              // Grava_Ajuste takes no branch argument, so the session's branch tells it whose
              // stock to move.
              sessao().iCodigoFilial = filial;
              QList<LinhaAjuste> linhas;
              for (const auto& [codigo, qtde, valor] : l)
                  linhas.append({ QString::fromLatin1(codigo), {}, {}, D(qtde), D(valor), {} });
              Grava_Ajuste(linhas, QString::fromLatin1(tipo));
          };
    // S takes stock out and E brings it in. P1 leaves branch 1 in two separate adjustments, so its
    // row has to add them up.
    gravar(1, "S", { { "P1", "3", "1.25" }, { "P2", "1", "1" } });
    gravar(1, "S", { { "P1", "2", "2.50" } });
    gravar(1, "E", { { "P2", "4", "0.5" } });
    gravar(2, "E", { { "P1", "7", "1" } });
    // The helper leaves the session on branch 2, so branch 1 is put back before the reports run.
    sessao().iCodigoFilial = 1;
    // No date is passed when saving either, so the adjustments must be stored under this date for
    // the range to find them.
    const QDate hoje(2026, 3, 10);
    const auto filial1 = Seleciona_Posicao_Ajustes(hoje, hoje, 1, 1);
    // One row per product, not per adjustment. For P1 the total is 3 x 1.25 + 2 x 2.50 = 8.75, and
    // the stock is 100 - 5 = 95. P2 has both directions in one row, with 4 x 0.5 = 2 coming in.
    ASSERT_EQ(filial1.size(), 2);
    EXPECT_EQ(filial1[0].codigo, QStringLiteral("P1"));
    EXPECT_EQ(filial1[0].qtdeSaida, D("5"));
    EXPECT_EQ(filial1[0].totalSaida, D("8.75"));
    EXPECT_EQ(filial1[0].qtdeEntrada, Decimal());
    EXPECT_EQ(filial1[0].estoque, D("95"));
    EXPECT_EQ(filial1[1].qtdeEntrada, D("4"));
    EXPECT_EQ(filial1[1].totalEntrada, D("2"));
    EXPECT_EQ(filial1[1].qtdeSaida, D("1"));
    // Every branch, the stock of branch 1; a range shows the stock of its first branch.
    const auto todas = Seleciona_Posicao_Ajustes(hoje, hoje, std::nullopt, std::nullopt);
    EXPECT_EQ(todas[0].qtdeEntrada, D("7"));
    EXPECT_EQ(todas[0].estoque, D("95"));
    const auto faixa = Seleciona_Posicao_Ajustes(hoje, hoje, 2, 3);
    // Only P1 moved in branches 2 to 3, and its stock of 7 there is the entry made in branch 2.
    ASSERT_EQ(faixa.size(), 1);
    EXPECT_EQ(faixa[0].estoque, D("7"));
    EXPECT_TRUE(Seleciona_Posicao_Ajustes(hoje.addDays(1), hoje.addDays(2), 1, 1).isEmpty());
}

TEST_F(RelatoriosEstoqueTeste, TransferenciasPorOrigemEDestino)
{
    // Saves a one-item transfer and returns its key, read from the header after saving, so that a
    // test can cancel it later.
    const auto transferir = [](int origem, int destino, const char* codigo, const char* qtde) {
        Transferencia t;
        t.cab.numeroNF = QStringLiteral("NF");
        t.cab.data = QDate(2026, 3, 10);
        t.cab.origem = origem;
        t.cab.destino = destino;
        t.cab.solicitadoPor = 7;
        t.itens.append(itemDe<ItemTransferencia>(codigo, qtde));
        Grava_Transferencia(t, ModoGravacao::Inclusao);
        return t.cab.chave;
    };
    // Only this transfer should be listed. The others each miss on one point: cancelled, another
    // destination, or the opposite direction.
    transferir(1, 3, "P1", "2");
    const qint64 cancelada = transferir(1, 3, "P2", "1");
    transferir(1, 2, "P1", "1");
    transferir(3, 1, "P1", "1");
    Cancela_Transferencia_Tela(cancelada);
    const auto linhas = Seleciona_Transferencias(QDate(2026, 3, 1), QDate(2026, 3, 31), 1, 3);
    ASSERT_EQ(linhas.size(), 1);
    EXPECT_EQ(linhas[0].codigo, QStringLiteral("P1"));
    EXPECT_EQ(linhas[0].nomeFilialDestino, QStringLiteral("LOJA TRES"));
    EXPECT_EQ(linhas[0].nomeSolicitadoPor, QStringLiteral("SOLICITANTE"));
    // Two units at a cost of 2.50 each.
    EXPECT_EQ(linhas[0].vrTotCusto, D("5"));
    // The transfers are dated the 10th, so a range starting on the 11th finds none.
    EXPECT_TRUE(Seleciona_Transferencias(QDate(2026, 3, 11), QDate(2026, 3, 31), 1, 3).isEmpty());
    // The text passed in is stored as the audit history, which is how the query below finds the
    // row and its action code C.
    EXPECT_TRUE(Audita_Relatorio(QStringLiteral("EMITIU RELATÓRIO DE TRANSFERENCIA DE ESTOQUE ENTRE FILIAIS"), {}));
    EXPECT_EQ(
        valor(QStringLiteral("select ACAO from AUDITOR where HISTORICO starting with 'EMITIU'")), QStringLiteral("C"));
}

} // namespace
} // namespace pellurix::estoque::teste
