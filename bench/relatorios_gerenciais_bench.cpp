// The synthetic management balance and the cash flow over a year of a busy shop (100,000 cash and bank
// movements, 50,000 receivables, 10,000 payables, 20,000 sales): the figures read for one output against the
// bare SELECTs of the same statements read with QSqlQuery, then the layout and the PDF.
// Run by hand: QT_QPA_PLATFORM=offscreen build/bench/relatorios_gerenciais_bench
#include "BancoBench.h"
#include "RelatorioBench.h"
#include "TamanhoBench.h"
#include "reports/frame/forms/CatalogoLayouts.h"
#include "reports/management/BalanceteGerencial.h"
#include "reports/management/FluxoCaixa.h"
#include "reports/management/forms/LayoutsGerenciais.h"
#include "shared/impressao/ui/RelatorioBandas.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <functional>

using namespace pellurix;
using namespace pellurix::relatorios;

namespace {
// Fills the database with a year of generated cash, bank, receivable, payable and sales rows, then
// times two management reports on it. For each report, mede alternates the report's own reading
// with the bare statements, and times pagination and PDF output separately. The reading lambda
// reports its data time through a pointer and returns the finished bands, so one call serves all
// the stages. The sums travel in TemposGerenciais to contaGerencial, which turns them into
// averages per round. Seeding and layout registration must come before the first measurement.
const int kMovimentos = bench::tamanho(50000, 60); // cash entries, and as many bank movements
const int kReceber = bench::tamanho(50000, 20);
const int kPagar = bench::tamanho(10000, 20);
const int kVendas = bench::tamanho(20000, 30);
const int kRodadas = bench::tamanho(3, 1);

// Values are bound by position, so the list must follow the order of the question marks in the
// prepared statement. A failed insert is recorded with its SQL text.
void executa(QSqlQuery& q, const QVariantList& valores)
{
    for (int i = 0; i < valores.size(); ++i)
        q.bindValue(i, valores.at(i));
    bench::confere(q.exec(), QStringLiteral("povoamento: ") + q.lastQuery());
}

void povoar()
{
    QSqlDatabase db = banco();
    QSqlQuery(db).exec(QStringLiteral("insert into FILIAIS (CODIGO, NOME, ATIVA) values (2, 'FILIAL DOIS', 'S')"));
    // Creates accounts 100 to 139. Odd ones are expense accounts (TIPO 'S') and even ones revenue
    // accounts (TIPO 'E'); c = 3 gives account 103 with DESPESA 'S' and RECEITA 'N'. The inserts
    // below rely on this parity.
    for (int c = 0; c < 40; ++c)
        QSqlQuery(db).exec(QStringLiteral("insert into CONTAS (CONTA, NOME, TIPO, DESPESA, RECEITA) values "
                                          "(%1, 'CONTA %1', '%2', '%3', '%4')")
                               .arg(100 + c)
                               .arg(c % 2 ? QStringLiteral("S") : QStringLiteral("E"))
                               .arg(c % 2 ? QStringLiteral("S") : QStringLiteral("N"))
                               .arg(c % 2 ? QStringLiteral("N") : QStringLiteral("S")));
    // Each group from 100 to 129 gets one product whose code carries the same number, such as B100
    // in group 100. The sale items further down build their product codes from this range.
    for (int g = 0; g < 30; ++g) {
        QSqlQuery(db).exec(QStringLiteral("insert into GR_PROD (CODIGO, NOME) values (%1, 'GRUPO %1')").arg(100 + g));
        QSqlQuery(db).exec(
            QStringLiteral("insert into PRODUTOS (CODIGO, NOME, CODIGO_GRUPO) values ('B%1', 'PRODUTO %1', %1)")
                .arg(100 + g));
    }
    // The bulk inserts share one transaction, which spares a commit for each row.
    db.transaction();
    QSqlQuery caixa(db);
    caixa.prepare(QStringLiteral("insert into CAIXA (CHAVE_CAIXA, DATA, FILIAL, NUMERO_CONTA, HISTORICO, VALOR) "
                                 "values (?, ?, ?, ?, ?, ?)"));
    QSqlQuery mov(db);
    mov.prepare(QStringLiteral("insert into MOV_BANC (CHAVE_MOV_BANC, NUMERO_CONTA, FILIAL, DATA_LCTO, NUMERO_DOC, "
                               "HISTORICO, DEBITO_CREDITO, VALOR, CONTA_PLANO) values (?, '1', ?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 0; i < kMovimentos; ++i) {
        // 37 and 365 have no common factor, so the first 365 rows fall on 365 different days. Row
        // 10 gives 370 % 365 = 5, which is 6 January.
        const QDate dia = QDate(2025, 1, 1).addDays((i * 37) % 365); // spread over the year at any size
        // The account and the branch both follow the parity of i. Revenue accounts therefore
        // appear only in branch 1 and expense accounts only in branch 2.
        const int conta = 100 + i % 40;
        executa(caixa, { 100000 + i, dia, 1 + i % 2, conta, QStringLiteral("LANCAMENTO %1").arg(i), 10 + i % 97 });
        // The direction follows the account: 'D' for the odd expense accounts, 'C' for the even
        // revenue ones. Amounts run from 5 to 57.
        executa(mov, { 100000 + i, 1 + i % 2, dia, QString::number(i), QStringLiteral("MOVIMENTO %1").arg(i),
                         conta % 2 ? QStringLiteral("D") : QStringLiteral("C"), 5 + i % 53, conta });
    }
    QSqlQuery rec(db);
    rec.prepare(QStringLiteral("insert into DUP_REC (NUMERO_DUPLIC, ORDEM, FILIAL, DATA_EMISSAO, DATA_VENCIMENTO, "
                               "VALOR, SITUACAO) values (?, ?, 1, ?, ?, ?, 'A')"));
    for (int i = 0; i < kReceber; ++i) {
        const QDate dia = QDate(2025, 1, 1).addDays((i * 37) % 365); // spread over the year at any size
        // Falling due 30 days after issue, the latest receivables reach 30 January 2026, past the
        // end of the seeded year.
        executa(rec, { QStringLiteral("R%1").arg(i), i + 1, dia, dia.addDays(30), 50 + i % 300 });
    }
    QSqlQuery pag(db);
    pag.prepare(QStringLiteral("insert into DUP_PAG (CHAVE_DUP_PAG, NUMERO_DOC, FILIAL, DATA_VENCIMENTO, VALOR, "
                               "CONTA_PLANO, SITUACAO, DATA_PAGAMENTO, VALOR_PAGO) values (?, ?, 1, ?, ?, ?, 'P', ?, ?)"));
    for (int i = 0; i < kPagar; ++i) {
        const QDate dia = QDate(2025, 1, 1).addDays((i * 37) % 365); // spread over the year at any size
        // Every tenth pays the bank debit of the same number and amount.
        const int valor = i % 10 ? 70 + i % 41 : 5 + (i * 5) % 53;
        // 101 + 2 * (i % 20) yields only odd numbers from 101 to 139, so each payable lands on an
        // expense account. It is paid in full on its due date.
        executa(pag, { 100000 + i, QString::number(i * 5), dia, valor, 101 + 2 * (i % 20), dia, valor });
    }
    QSqlQuery venda(db);
    venda.prepare(QStringLiteral("insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, DATA_EMISSAO, STATUS, VENDA, "
                                 "VR_TOTAL_LIQUIDO) values (?, ?, ?, ?, 'F', 'S', ?)"));
    QSqlQuery item(db);
    item.prepare(QStringLiteral("insert into VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, "
                                "VALOR_TOTAL_COM_DESCONTO, LUCRO) values (?, ?, ?, 1, ?, ?)"));
    for (int i = 0; i < kVendas; ++i) {
        const QDate dia = QDate(2025, 1, 1).addDays((i * 37) % 365); // spread over the year at any size
        executa(venda, { 100000 + i, i % 7 ? QStringLiteral("PED") : QStringLiteral("OS"), 1 + i % 2, dia, 90 + i % 50 });
        // The two items of a sale are always different products: sale 29 takes B100 and B101,
        // because (29 + 1) % 30 wraps to 0. Their profits of 11 and 12 keep the product profit
        // checked in main above zero.
        for (int o = 1; o <= 2; ++o)
            executa(item, { 100000 + i, o, QStringLiteral("B%1").arg(100 + (i + o) % 30), 45 + o, 10 + o });
    }
    db.commit();
}

// The times are nanoseconds summed over all rounds, not averages; contaGerencial does the
// division.
struct TemposGerenciais {
    qint64 dados = 0, nu = 0, layout = 0, pdf = 0;
    int linhasNu = 0, paginas = 0;
};

// `le` reads the figures and lays them out through the layout of the name.
TemposGerenciais mede(const QList<ConsultaRelatorio>& consultas, const std::function<RelatorioBandas(qint64*)>& le,
    const QString& pdf)
{
    TemposGerenciais t;
    // Once unmeasured, so that neither side pays for the first read of the pages.
    bench::leiturasNuas(consultas, &t.linhasNu);
    for (int r = 0; r < kRodadas; ++r) {
        QElapsedTimer relogio;
        relogio.start();
        qint64 dados = 0;
        const RelatorioBandas relatorio = le(&dados);
        // Only the time the lambda reports counts as data. Building the bands also happens inside
        // le, but it enters neither this sum nor the layout time, whose clock restarts later.
        t.dados += dados;
        t.nu += bench::leiturasNuas(consultas, &t.linhasNu);
        relogio.restart();
        t.paginas = int(Paginas_Relatorio(relatorio).size());
        t.layout += relogio.nsecsElapsed();
        relogio.restart();
        bench::confere(Gera_PDF_Relatorio(relatorio, pdf), QStringLiteral("PDF ") + pdf);
        t.pdf += relogio.nsecsElapsed();
    }
    return t;
}

void contaGerencial(const char* nome, const TemposGerenciais& t)
{
    // A double, so that the divisions keep their fractions: 600,000,000 ns over 3 rounds prints as
    // 200.0 ms. The ratio uses the raw sums, since the number of rounds cancels out.
    const double n = kRodadas;
    QTextStream(stdout) << QStringLiteral("%1: dados %2 ms x SELECTs nus %3 ms (%4 linhas) = %5; layout %6 ms "
                                          "(%7 páginas); PDF %8 ms\n")
                               .arg(QString::fromUtf8(nome))
                               .arg(t.dados / n / 1e6, 0, 'f', 1)
                               .arg(t.nu / n / 1e6, 0, 'f', 1)
                               .arg(t.linhasNu)
                               .arg(double(t.dados) / double(t.nu), 0, 'f', 2)
                               .arg(t.layout / n / 1e6, 0, 'f', 1)
                               .arg(t.paginas)
                               .arg(t.pdf / n / 1e6, 0, 'f', 1);
    bench::confere(t.paginas > 0, QString::fromUtf8(nome) + QStringLiteral(": páginas"));
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    bench::BancoBench instalacao;
    povoar();
    registrarLayoutsGerenciais();
    QTemporaryDir pasta;

    const FiltroBalancete ano { { QDate(2025, 1, 1), QDate(2025, 12, 31) }, std::nullopt };
    // Must outlive the lambda: the document handed to the layout is made from its address, and
    // mede paginates and prints the returned report after the lambda has ended. Each round
    // overwrites it.
    BalanceteGerencial balancete;
    contaGerencial("balancete gerencial sintético",
        mede(
            Consultas_Balancete_Gerencial(ano),
            [&](qint64* dados) {
                QElapsedTimer relogio;
                relogio.start();
                balancete = Monta_Balancete_Gerencial(ano);
                *dados = relogio.nsecsElapsed();
                // Runs after the data time has been taken, so the check costs the measurement
                // nothing. A balance of zeros would mean the seeded rows did not reach the report.
                bench::confere(!balancete.lucroProdutos.isZero() && !balancete.totalDespesasBanco.isZero(),
                    QStringLiteral("balancete: figuras"));
                DadosLayout d;
                d.documento = DocumentoBalancete(&balancete);
                // The lookup result is dereferenced at once, so this name must already be
                // registered.
                return (*Layout_Registrado(QStringLiteral("Balancete_Gerencial_Sintetico")))(d);
            },
            pasta.filePath(QStringLiteral("balancete.pdf"))));

    // The same start month goes to the bare statements and to the report, which keeps both sides
    // on the same period.
    const QString inicio = QStringLiteral("07/2025");
    // Kept outside the lambda for the same reason as balancete: the report is laid out from its
    // address after the lambda returns.
    FluxoCaixa fluxo;
    contaGerencial("fluxo de caixa",
        mede(
            Consultas_Fluxo_Caixa(inicio),
            [&](qint64* dados) {
                QElapsedTimer relogio;
                relogio.start();
                fluxo = Monta_Fluxo_Caixa(inicio);
                *dados = relogio.nsecsElapsed();
                bench::confere(!fluxo.receitas.isEmpty() && !fluxo.despesas.isEmpty(), QStringLiteral("fluxo: contas"));
                DadosLayout d;
                d.documento = DocumentoFluxo(&fluxo);
                return (*Layout_Registrado(QStringLiteral("Fluxo_de_Caixa")))(d);
            },
            pasta.filePath(QStringLiteral("fluxo.pdf"))));
    return bench::codigoSaida();
}
