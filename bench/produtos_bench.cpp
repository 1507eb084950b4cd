// The product look-up over 100,000 products (opening, a name search by words, a code search) and the
// save of one product with 3 branches and 5 price groups, each against bare statements of the same rows.
// Run by hand: QT_QPA_PLATFORM=offscreen build/bench/produtos_bench
#include "BancoBench.h"
#include "MedicaoBench.h"
#include "ProdutoBench.h"
#include "TamanhoBench.h"
#include "registry/products/ConsultaProdutosSql.h"
#include "registry/products/GravacaoProduto.h"
#include "registry/products/ValidacaoProduto.h"
#include "registry/products/forms/TF_Cons_Produtos_PC.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTextStream>

using namespace pellurix;

namespace {
// At 100000 the fixed code searched for in main, 000051000.00, belongs to product 50000. At 100
// the highest code inserted by povoar is 000001100.00, so that search and the one for 999 match
// none of its products, and the row counts still have to agree.
const int kProdutos = bench::tamanho(100000, 100);
// How often a search or a save runs: the quick ones more, to be measured at all.
int vezes(int medidas)
{
    return bench::tamanho(medidas, 1);
}

// The products 1 to kProdutos as set statements over the numbers (Qt turns ":name" into a placeholder, so no
// PSQL block).
void povoarCom(const char* insercao, const char* selecao)
{
    bench::executar(QString::fromUtf8(insercao) + bench::numerosAte(kProdutos) + QString::fromUtf8(selecao)
        + QStringLiteral(" FROM S WHERE I <= %1").arg(kProdutos));
}

void povoar()
{
    povoarCom("INSERT INTO PRODUTOS (CODIGO, NOME, MEDIDA, DESATIVADO, COD_TAMANHO, CODIGO_BARRA, "
              "ESTOQUE_ATUAL_FILIAL1)",
        "SELECT LPAD(I + 1000, 9, '0') || '.00', 'PRODUTO DE TESTE ' || I || ' COR ' || MOD(I, 17), 'UN', 'N', 1, "
        "'2' || LPAD(I, 12, '0'), MOD(I, 5)");
    povoarCom("INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA)",
        "SELECT 1000 + I, LPAD(I + 1000, 9, '0') || '.00', 1, 9.9");
    povoarCom("INSERT INTO PRODUTOS_TRIB (CODIGO_PRODUTO, CODIGO_FILIAL)", "SELECT LPAD(I + 1000, 9, '0') || '.00', 1");
    bench::prepararCadastrosProduto();
}

// Reads the result to its end, so the time covers fetching as well as executing. The return value
// counts the rows whose field 1 has text, not all rows: two statements compared through it must
// both put a filled column there.
int ler(const QString& sql, const QVariantList& valores = {})
{
    QSqlQuery q = Executa_Select(sql, valores);
    const CamposDaConsulta campos(q);
    int linhas = 0;
    while (q.next())
        linhas += campos.texto(1).size() > 0;
    return linhas;
}

// The first rows only, as the look-up's grid fetches them when the list opens (then more as it scrolls).
int lerPrimeiras(const QString& sql, const QVariantList& valores, int quantas)
{
    QSqlQuery q = Executa_Select(sql, valores);
    const CamposDaConsulta campos(q);
    int linhas = 0;
    // The limit is tested before next(), so no row beyond the last one wanted is fetched. A row
    // with an empty field 1 is read but does not count towards the limit.
    while (linhas < quantas && q.next())
        linhas += campos.texto(1).size() > 0;
    return linhas;
}

} // namespace

// The look-ups are measured before the saves, which add products to the same table and would
// change what the searches read.
int main(int argc, char** argv)
{
    // A full QApplication is needed, not just a core one, because a window with widgets is created
    // further down.
    QApplication app(argc, argv);
    // Declared after the application object, so it is destroyed before it and lasts through all
    // the measurements.
    bench::BancoBench instalacao;
    povoar();
    QTextStream saida(stdout);

    // A request for the program's own query builder, paired with a hand-written statement that
    // should find the same products. The values belong to the hand-written statement only; the
    // builder returns its own.
    struct Caso {
        const char* nome;
        PedidoConsultaProdutos pedido;
        QString bare;
        QVariantList valores;
    };
    PedidoConsultaProdutos abrir;
    abrir.qualquerTamanho = true;
    PedidoConsultaProdutos palavras;
    palavras.opcao = OpcaoConsultaProduto::Nome;
    // The bare counterpart is the pattern %TESTE%999%COR%, which fixes the order of the words. The
    // names from povoar have them in that order, as in "PRODUTO DE TESTE 1999 COR 10", so both
    // ways can find the same rows.
    palavras.texto = QStringLiteral("TESTE 999 COR");
    PedidoConsultaProdutos codigo;
    codigo.opcao = OpcaoConsultaProduto::Codigo;
    codigo.texto = QStringLiteral("000051000.00");
    // Later blocks take statements from here by position, 0 for the whole list and 2 for the code,
    // so a new case belongs at the end.
    const Caso casos[] = {
        { "abrir (lista toda)", abrir,
            QStringLiteral("select p.CODIGO, p.NOME, p.MEDIDA, pco.PRECO_VENDA from PRODUTOS p join PCO_PROD pco on "
                           "pco.CODIGO_PRODUTO = p.CODIGO where p.DESATIVADO = 'N' order by p.NOME"),
            {} },
        { "nome por palavras", palavras,
            QStringLiteral("select p.CODIGO, p.NOME, p.MEDIDA, pco.PRECO_VENDA from PRODUTOS p join PCO_PROD pco on "
                           "pco.CODIGO_PRODUTO = p.CODIGO where p.NOME like ? order by p.NOME"),
            { QStringLiteral("%TESTE%999%COR%") } },
        { "código", codigo,
            QStringLiteral("select p.CODIGO, p.NOME, p.MEDIDA, pco.PRECO_VENDA from PRODUTOS p join PCO_PROD pco on "
                           "pco.CODIGO_PRODUTO = p.CODIGO where p.CODIGO = ?"),
            { QStringLiteral("000051000.00") } },
    };
    for (const Caso& caso : casos) {
        // The SQL text is built once, outside the timed part: the figures compare running and
        // reading the statements, not composing them.
        const ConsultaSql consulta = Monta_Consulta_Produtos(caso.pedido);
        int linhas = 0;
        int linhasBare = 0;
        const int n = vezes(caso.pedido.opcao == OpcaoConsultaProduto::Codigo ? 50 : 3);
        const double nossa = bench::mediaMs([&] { linhas = ler(consulta.sql, consulta.valores); }, n);
        const double bare = bench::mediaMs([&] { linhasBare = ler(caso.bare, caso.valores); }, n);
        // A time ratio means something only if both statements return as many rows, so the counts
        // of the last runs are compared.
        bench::confere(
            linhas == linhasBare, QStringLiteral("%1: as linhas da consulta").arg(QString::fromUtf8(caso.nome)));
        saida << bench::linhaComparacao(caso.nome, nossa, linhas, bare, linhasBare);
    }

    // Opening the whole list: the grid shows its first 255 rows; the rest come as the user scrolls.
    {
        const ConsultaSql consulta = Monta_Consulta_Produtos(abrir);
        int linhas = 0;
        int linhasBare = 0;
        const double nossa
            = bench::mediaMs([&] { linhas = lerPrimeiras(consulta.sql, consulta.valores, 255); }, vezes(3));
        const double bare = bench::mediaMs([&] { linhasBare = lerPrimeiras(casos[0].bare, {}, 255); }, vezes(3));
        saida << bench::linhaComparacao("abrir (lista toda), primeiras 255 linhas", nossa, linhas, bare, linhasBare);
    }

    // The first search of a session prepares its statement; later ones find it prepared. A comment made
    // unique per run keeps every run a first one.
    {
        const ConsultaSql consulta = Monta_Consulta_Produtos(codigo);
        const QString bare = casos[2].bare;
        // One counter serves both measurements and is never reset, so the bare runs go on from the
        // number where the others stopped.
        int vez = 0;
        const double nossa = bench::mediaMs(
            [&] { ler(consulta.sql + QStringLiteral(" /* %1 */").arg(++vez), consulta.valores); }, vezes(20));
        const double nua
            = bench::mediaMs([&] { ler(bare + QStringLiteral(" /* %1 */").arg(++vez), casos[2].valores); }, vezes(20));
        // The last figure is the ratio of the two times: 3.00 ms against 1.50 ms prints 2.00,
        // twice as slow as the bare statement.
        saida << QStringLiteral("código, primeira busca (preparo incluído): %1 ms x bare %2 ms = %3\n")
                     .arg(nossa, 0, 'f', 2)
                     .arg(nua, 0, 'f', 2)
                     .arg(nossa / nua, 0, 'f', 2);
    }

    // The same searches as the look-up window runs them: statement, model and grid together.
    {
        // Created once, outside the timed calls, so building the window is not charged to any
        // search.
        TF_Cons_Produtos_PC janela;
        const struct {
            const char* nome;
            OpcaoConsultaProduto opcao;
            const char* texto;
            bool filtrar;
            int vezes;
        } buscas[] = { { "código ao digitar", OpcaoConsultaProduto::Codigo, "000051000.00", false, 50 },
            { "código por Filtrar (contém)", OpcaoConsultaProduto::Codigo, "51000", true, 5 },
            { "nome por palavras", OpcaoConsultaProduto::Nome, "TESTE 999 COR", false, 3 } };
        for (const auto& b : buscas) {
            // Option and text are set before the clock starts; only Filtra_Produtos is timed.
            janela.definirOpcao(b.opcao);
            janela.Edit_Consultar_Grid->setText(QString::fromUtf8(b.texto));
            const double tempo = bench::mediaMs([&] { janela.Filtra_Produtos(b.filtrar); }, vezes(b.vezes));
            saida << QStringLiteral("janela de consulta, %1: %2 ms\n")
                         .arg(QString::fromUtf8(b.nome))
                         .arg(tempo, 0, 'f', 2);
        }
        janela.Edit_Consultar_Grid->clear();
        // Within this block the name abrir is a time and hides the request declared at the top of
        // main.
        const double abrir = bench::mediaMs([&] { Lista_Produtos_Ao_Abrir(); }, vezes(5));
        saida << QStringLiteral("janela de consulta, contagem ao abrir: %1 ms\n").arg(abrir, 0, 'f', 2);
    }

    // Shared by the three save measurements and raised before each save, so no number, and no bare
    // code such as B41, is used twice.
    int n = 0;
    const double gravar = bench::mediaMs(
        [&] {
            RegistroProduto p = bench::produtoBench(++n);
            // Validation comes first because the save takes the previous cost from its result.
            const ResultadoValidacao v = Valida_Produto(p, kModoInsercao);
            Grava_Produto(p, kModoInsercao, v.custoAnterior);
        },
        vezes(20));
    // The same save with an empty previous cost and no validation; the gap to the figure above is
    // roughly what validating costs.
    const double soGravar = bench::mediaMs(
        [&] {
            RegistroProduto p = bench::produtoBench(++n);
            Grava_Produto(p, kModoInsercao, {});
        },
        vezes(20));
    // Nine inserts, 1 product, 3 branch rows and 5 prices, share one unit of work and one commit,
    // which is inside the timed part.
    const double bare = bench::mediaMs(
        [&] {
            const QString c = QStringLiteral("B%1").arg(++n);
            UnidadeDeTrabalho unidade;
            Executa_SQL_Comando(
                QStringLiteral("INSERT INTO PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, TIPO, MEDIDA, "
                               "CODIGO_GRUPO, CODIGO_SUB_GRUPO, CODIGO_FORNECEDOR, CODIGO_GRUPO_COMISSAO, "
                               "COD_TAMANHO) VALUES (?, ?, ?, 'P', 'UN', 1, 1, 1, 1, 1)"),
                unidade, { c, c, c });
            for (int f = 1; f <= 3; ++f)
                Executa_SQL_Comando(
                    QStringLiteral("INSERT INTO PRODUTOS_TRIB (CODIGO_PRODUTO, CODIGO_FILIAL) VALUES (?, ?)"), unidade,
                    { c, f });
            for (int g = 1; g <= 5; ++g)
                Executa_SQL_Comando(
                    QStringLiteral("INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) "
                                   "VALUES (NEXT VALUE FOR CONFIG_GENERATOR, ?, ?, ?)"),
                    unidade, { c, g, g });
            unidade.commit();
        },
        vezes(20));
    // The last two figures divide by the same bare time: first validating plus saving, then saving
    // alone.
    saida << QStringLiteral(
        "gravar 1 produto (3 filiais, 5 grupos): validar+gravar %1 ms, só gravar %2 ms x bare %3 ms = %4 / %5\n")
                 .arg(gravar, 0, 'f', 2)
                 .arg(soGravar, 0, 'f', 2)
                 .arg(bare, 0, 'f', 2)
                 .arg(gravar / bare, 0, 'f', 2)
                 .arg(soGravar / bare, 0, 'f', 2);
    // Asked for last, once every confere call has been made.
    return bench::codigoSaida();
}
