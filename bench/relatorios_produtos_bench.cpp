// The product reports over a year of movements: 2,000 products with 150,000 item lines (purchases, sales,
// adjustments, transfers) for the analytic and synthetic turnover, and a price list of 20,000 products. Each
// refresh (read, merge, audit line) against the bare SELECTs of its statements read with QSqlQuery; then the price
// list's layout, PDF and text pages. Run by hand: QT_QPA_PLATFORM=offscreen build/bench/relatorios_produtos_bench
#include "BancoBench.h"
#include "RelatorioBench.h"
#include "TamanhoBench.h"
#include "reports/frame/EmissaoRelatorio.h"
#include "reports/frame/forms/CatalogoLayouts.h"
#include "reports/products/GiroAnalitico.h"
#include "reports/products/GiroSintetico.h"
#include "reports/products/ListaPrecos.h"
#include "reports/products/forms/LayoutsProdutos.h"
#include "shared/core/Sessao.h"
#include "shared/impressao/ui/RelatorioBandas.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

using namespace pellurix;
using namespace pellurix::relatorios;

namespace {
// Seeds a price list and a year of stock documents, then times three product reports against the
// bare reading of their statements. Each measuring function first builds its filter, reads the
// statements once untimed, and then alternates the report's refresh with the bare reading while
// summing nanoseconds and rows. The sums go to compara, which prints the averages and checks that
// both sides found something. The turnover reports use only the first kProdutosGiro products,
// while the price list takes in the whole range. The session user, the data and the layouts must
// be in place before the measurements start.
const int kProdutosLista = bench::tamanho(20000, 60);
const int kProdutosGiro = bench::tamanho(2000, 20);
const int kDocumentos = bench::tamanho(3750, 10); // per kind, ten lines each: 150,000 item lines in all
const int kRodadas = bench::tamanho(3, 1);
const int kAnaliticos = bench::tamanho(100, 2); // products whose analytic turnover is read per round

// The fixed width makes text order match numeric order: 42 becomes B000042, which sorts before
// B000100.
QString codigoBench(int i)
{
    return QStringLiteral("B%1").arg(i, 6, 10, QLatin1Char('0'));
}

void executa(QSqlQuery& q, const QVariantList& valores)
{
    for (int i = 0; i < valores.size(); ++i)
        q.bindValue(i, valores[i]);
    bench::confere(q.exec(), q.lastQuery());
}

void povoar()
{
    QSqlDatabase db = banco();
    db.transaction();
    QSqlQuery p(db), pc(db);
    p.prepare(
        QStringLiteral("insert into PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, TIPO, CODIGO_GRUPO, CODIGO_SUB_GRUPO, "
                       "CODIGO_FORNECEDOR, DESATIVADO, ESTOQUE_ATUAL_FILIAL1) values (?, ?, ?, 'P', 1, 1, 1, 'N', ?)"));
    pc.prepare(QStringLiteral(
        "insert into PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) values (?, ?, 1, ?)"));
    for (int i = 0; i < kProdutosLista; ++i) {
        executa(p, { codigoBench(i), codigoBench(i), QStringLiteral("Produto de bancada %1").arg(i), i % 50 });
        // The price is bound as text, so it never passes through a binary fraction. Prices run
        // from 1.99 to 300.99 and then repeat: product 299 gets 300.99 and product 300 gets 1.99.
        executa(pc, { 1000 + i, codigoBench(i), QString::number(1 + i % 300) + QStringLiteral(".99") });
    }
    // Ten lines per document, spread over 2025 and over the turnover's products.
    QSqlQuery cb(db), ci(db), vb(db), vi(db), aj(db), tb(db), ti(db);
    cb.prepare(
        QStringLiteral("insert into COM_BASIC (CHAVE_COMPRA, DATA, CODIGO_FORNECEDOR, FILIAL, TIPO_DOC, NUMERO_DOC) "
                       "values (?, ?, 1, 1, 'NF', ?)"));
    ci.prepare(
        QStringLiteral("insert into COM_ITENS (CHAVE_COMPRA, ORDEM, CODIGO_PRODUTO, QTDE, VR_UNITARIO_NF) values "
                       "(?, ?, ?, ?, 3.125)"));
    vb.prepare(QStringLiteral("insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, CODIGO_VENDEDOR, "
                              "DATA_EMISSAO, STATUS, VENDA, CANCELADO) values (?, 'PED', ?, 1, 1, ?, 'Q', 'S', 'N')"));
    vi.prepare(
        QStringLiteral("insert into VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, VALOR_TOTAL_COM_DESCONTO) "
                       "values (?, ?, ?, ?, 7.333)"));
    aj.prepare(
        QStringLiteral("insert into AJUST_EST (ORDEM, NUMERO_AJUSTE, DATA_AJUSTE, CODIGO_PRODUTO, TIPO_AJUSTE, QTDE, "
                       "FILIAL) values (?, ?, ?, ?, ?, 1, 1)"));
    tb.prepare(
        QStringLiteral("insert into TRF_BASIC (CHAVE_TRANSF, DATA, ORIGEM, DESTINO, EXECUTADO_POR) values (?, ?, 1, "
                       "1, 1)"));
    ti.prepare(QStringLiteral("insert into TRF_ITENS (CHAVE_TRANSF, ORDEM, CODIGO_PRODUTO, QTDE) values (?, ?, ?, 2)"));
    // Counts item lines across all documents. It gives the adjustments their unique numbers, since
    // they have no header row of their own, and it also picks the product.
    int linha = 0;
    for (int doc = 0; doc < kDocumentos; ++doc) {
        const QDate dia = QDate(2025, 1, 1).addDays(doc % 365);
        executa(cb, { 100000 + doc, dia, QString::number(doc) });
        executa(vb, { 100000 + doc, QStringLiteral("PED01-%1").arg(doc), dia });
        executa(tb, { 100000 + doc, dia });
        for (int item = 0; item < 10; ++item, ++linha) {
            // At full size, 37,500 lines of each kind spread over 2,000 products give each product
            // 18 or 19. The ten lines of one document always name ten different products, because
            // kProdutosGiro is never below 20.
            const QString produto = codigoBench(linha % kProdutosGiro);
            executa(ci, { 100000 + doc, item, produto, 1 + item });
            executa(vi, { 100000 + doc, item, produto, 1 + item % 3 });
            // The line number and the product number share the parity of item, so a given product
            // gets adjustments of one type only: 'E' for odd products, 'S' for even ones.
            executa(aj, { 100000 + linha, linha, dia, produto, item % 2 ? QStringLiteral("E") : QStringLiteral("S") });
            executa(ti, { 100000 + doc, item, produto });
        }
    }
    db.commit();
}

// Times arrive as nanosecond sums and are printed as milliseconds per round, whereas the row
// counts are printed as the totals of all rounds. The counts need only be above zero: a report
// merges rows, so they need not equal those of the bare statements.
void compara(const char* nome, qint64 nossa, int linhas, qint64 nua, int linhasNuas)
{
    QTextStream(stdout) << bench::linhaComparacao(
        nome, nossa / 1e6 / kRodadas, linhas, nua / 1e6 / kRodadas, linhasNuas);
    bench::confere(linhas > 0 && linhasNuas > 0, QString::fromUtf8(nome) + QStringLiteral(": linhas"));
}

// The values fill the filter's fields in their declared order, so reordering that type would
// silently change their meaning.
FiltroGiroAnalitico analitico(int produto)
{
    return { codigoBench(produto), QStringLiteral("01/01/2025"), QStringLiteral("31/12/2025"), QStringLiteral("1"),
        QStringLiteral("1") };
}

void medeAnalitico()
{
    // Once unmeasured, so that neither side pays for the first read of the pages.
    int descarte = 0;
    bench::leiturasNuas(*Consultas_Giro_Analitico(analitico(0)), &descarte);
    qint64 nossa = 0, nua = 0;
    int linhas = 0, linhasNuas = 0;
    for (int r = 0; r < kRodadas; ++r)
        for (int p = 0; p < kAnaliticos; ++p) {
            QElapsedTimer relogio;
            relogio.start();
            const auto giro = AtualizaGiroDetalhado(analitico(p));
            nossa += relogio.nsecsElapsed();
            // A refresh that returns no result adds zero rows instead of being dereferenced.
            linhas += giro ? int(giro->size()) : 0;
            // Starts from zero for every product, so that the addition below counts each reading
            // once.
            int daRodada = 0;
            nua += bench::leiturasNuas(*Consultas_Giro_Analitico(analitico(p)), &daRodada);
            linhasNuas += daRodada;
        }
    compara("giro analítico detalhado", nossa, linhas, nua, linhasNuas);
    // What the bare statements do not do: the audit line each output writes in a unit of work of its own.
    QElapsedTimer relogio;
    relogio.start();
    // One pass over kAnaliticos writes as many audit lines as one measuring round, which is why
    // the time printed below is not divided by kRodadas.
    for (int p = 0; p < kAnaliticos; ++p)
        Audita_Emissao_Relatorio(QStringLiteral("EMITIU RELATÓRIO DE GIRO ANALÍTICO DE PRODUTO"));
    QTextStream(stdout) << QStringLiteral("  das quais a linha de auditoria: %1 ms por rodada\n")
                               .arg(relogio.nsecsElapsed() / 1e6, 0, 'f', 1);
}

void medeSintetico()
{
    FiltroGiroSintetico f;
    f.dataInicial = QStringLiteral("01/01/2025");
    f.dataFinal = QStringLiteral("31/12/2025");
    // Each range starts and ends at 1, the group, subgroup and supplier that povoar gives to every
    // product, so none of the seeded products is filtered out by them.
    f.grupoInicial = f.grupoFinal = f.subGrupoInicial = f.subGrupoFinal = QStringLiteral("1");
    f.fornecedorInicial = f.fornecedorFinal = QStringLiteral("1");
    f.filialInicial = f.filialFinal = QStringLiteral("1");
    const QList<ConsultaRelatorio> consultas = *Consultas_Giro_Sintetico(f);
    int descarte = 0;
    bench::leiturasNuas(consultas, &descarte);
    qint64 nossa = 0, nua = 0;
    int linhas = 0, linhasNuas = 0;
    for (int r = 0; r < kRodadas; ++r) {
        QElapsedTimer relogio;
        relogio.start();
        const auto giro = AtualizaGiroSintetico(f);
        nossa += relogio.nsecsElapsed();
        // This side counts the report's merged rows, while the bare side counts the rows its
        // statements return. The two totals are expected to differ, as the label printed below
        // tells the reader.
        linhas += giro ? giro->quantidade() : 0;
        int daRodada = 0;
        nua += bench::leiturasNuas(consultas, &daRodada);
        linhasNuas += daRodada;
    }
    compara("giro sintético (produtos x linhas de itens)", nossa, linhas, nua, linhasNuas);
}

void medeLista(const QString& pasta)
{
    FiltroListaPrecos f;
    const QList<ConsultaRelatorio> consultas { *Consulta_Lista_Precos(f, 1) };
    int descarte = 0;
    bench::leiturasNuas(consultas, &descarte);
    qint64 nossa = 0, nua = 0, layout = 0, pdf = 0, texto = 0;
    int linhas = 0, linhasNuas = 0, paginasTexto = 0;
    for (int r = 0; r < kRodadas; ++r) {
        QElapsedTimer relogio;
        relogio.start();
        const auto lista = AtualizalistadePreco(f, 1);
        nossa += relogio.nsecsElapsed();
        // Leaves before the optional is dereferenced. The failure is recorded, and no comparison
        // line is printed for the price list.
        if (!bench::confere(lista.has_value(), QStringLiteral("lista de preços")))
            return;
        linhas += lista->quantidade();
        int daRodada = 0;
        nua += bench::leiturasNuas(consultas, &daRodada);
        linhasNuas += daRodada;
        DadosLayout dados;
        // Points into lista, which lives only for this round, so the layout, pages and PDF must
        // all be finished before the iteration ends.
        dados.linhas = &*lista;
        relogio.restart();
        // Building the bands and splitting them into pages are timed together as layout, unlike
        // the PDF, which gets its own clock.
        const RelatorioBandas relatorio = (*Layout_Registrado(QStringLiteral("Lista_de_precos")))(dados);
        const QList<PaginaRelatorio> paginas = Paginas_Relatorio(relatorio);
        layout += relogio.nsecsElapsed();
        relogio.restart();
        bench::confere(Gera_PDF_Relatorio(relatorio, pasta + QStringLiteral("/lista.pdf")), QStringLiteral("PDF"));
        pdf += relogio.nsecsElapsed();
        relogio.restart();
        const RelatorioTexto paginasDeTexto = Compoe_Lista_Precos_Texto(*lista, Filtros_Da_Lista(f), true);
        texto += relogio.nsecsElapsed();
        // Read after composing has finished, when the current page is the last one, so it serves
        // as the page count. The value printed is that of the last round.
        paginasTexto = paginasDeTexto.paginaAtual();
        bench::confere(!paginas.isEmpty(), QStringLiteral("páginas da lista"));
    }
    compara("lista de preços", nossa, linhas, nua, linhasNuas);
    QTextStream(stdout) << QStringLiteral("lista de preços: layout %1 ms; PDF %2 ms; %3 páginas de texto em %4 ms\n")
                               .arg(layout / 1e6 / kRodadas, 0, 'f', 1)
                               .arg(pdf / 1e6 / kRodadas, 0, 'f', 1)
                               .arg(paginasTexto)
                               .arg(texto / 1e6 / kRodadas, 0, 'f', 1);
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    bench::BancoBench instalacao;
    // Set before any report runs, because the refreshes being timed also write an audit line.
    sessao().iCodigoUsuario = 1;
    povoar();
    registrarLayoutsProdutos();
    // The directory and the PDF in it are removed when main returns.
    QTemporaryDir pasta;
    medeAnalitico();
    medeSintetico();
    medeLista(pasta.path());
    return bench::codigoSaida();
}
