// The order consultation over 200,000 saved orders (a year of them, a third with an authorised NFC-e):
// opening the last 30 days, a client-name search and a number search, each against a bare query of the
// same rows. Also: the same opening with the linked documents found by grouping every NF/NFC row (the
// older form of the statement), and without the index on ORIGEM_DOC. Run by hand:
//   build/bench/vendas_consulta_bench
#include "BancoBench.h"
#include "PovoamentoBench.h"
#include "TamanhoBench.h"
#include "platform/Relogio.h"
#include "sales/consultation/ConsultaVendas.h"
#include "sales/consultation/RegrasConsultaVendas.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTextStream>

using namespace pellurix;

namespace {

const int kPedidos = bench::tamanho(200000, 60);
const int kRodadas = bench::tamanho(5, 1);
const int kProcuras = bench::tamanho(50, 1);

const QString kNumeros = bench::numerosAte(kPedidos);
const QString kDeS = QStringLiteral(" FROM S WHERE I <= %1").arg(kPedidos);

void povoar()
{
    // About 548 orders a day over the last 365 days; the newest key is today's.
    bench::executar(
        QStringLiteral("INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, DATA_EMISSAO, HORA, "
                       "CODIGO_VENDEDOR, CODIGO_CLIENTE, VR_TOTAL_LIQUIDO, STATUS, CANCELADO, DESPACHADO)")
        + kNumeros
        + QStringLiteral("SELECT I, 'PED', 'PED01-' || I, 1, DATEADD(-((%1 - I) / 548) DAY TO CURRENT_DATE), "
                         "DATEADD(MOD(I, 36000) SECOND TO TIME '08:00:00'), 1, 1, MOD(I, 997) + 0.5, "
                         "IIF(MOD(I, 4) = 0, 'Q', 'F'), 'N', 'N'")
              .arg(kPedidos)
        + kDeS);
    bench::executar(QStringLiteral("INSERT INTO VEN_ORCA (CHAVE_TABELA, CLIENTE)") + kNumeros
        + QStringLiteral("SELECT I, 'CLIENTE ' || MOD(I, 5000) || ' DA SILVA'") + kDeS);
    bench::executar(
        QStringLiteral("INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, ORIGEM_DOC, VINCULO_DOC, NR_NF, "
                       "VINCULO_TIPO_DOC)")
        + kNumeros + QStringLiteral("SELECT 1000000 + I, 'NFC', 1, 'PED01-' || I, 'NFC01-' || I, I, 'NFC'") + kDeS
        + QStringLiteral(" AND MOD(I, 3) = 0"));
    bench::executar(QStringLiteral("INSERT INTO VEN_NF (CHAVE_TABELA, STATUS_NF, CHAVE_NFE)") + kNumeros
        + QStringLiteral("SELECT 1000000 + I, '100', LPAD(I, 44, '5')") + kDeS + QStringLiteral(" AND MOD(I, 3) = 0"));
    bench::executar(
        QStringLiteral("UPDATE VEN_BASIC SET VINCULO_DOC = 'NFC01-' || CHAVE_TABELA, VINCULO_TIPO_DOC = 'NFC' "
                       "WHERE TIPO_DOC = 'PED' AND MOD(CHAVE_TABELA, 3) = 0"));
    bench::executar(QStringLiteral("SET STATISTICS INDEX IX_VEN_BASIC_ORIGEM_DOC"));
    bench::executar(QStringLiteral("SET STATISTICS INDEX IX_VEN_BASIC_DATA_EMISSAO"));
}

template <typename F> double medir(F&& f, int vezes)
{
    QElapsedTimer t;
    if (vezes == 0) { // a single run, timed as it is
        t.start();
        f();
        return double(t.nsecsElapsed()) / 1e6;
    }
    f(); // the first run prepares the statement and warms the cache
    t.start();
    for (int i = 0; i < vezes; ++i)
        f();
    return double(t.nsecsElapsed()) / 1e6 / vezes;
}

int lerTudo(const QString& sql, const QVariantList& valores)
{
    QSqlQuery q = Executa_Select(sql, valores);
    int n = 0;
    while (q.next())
        n += q.value(0).toInt() != 0;
    return n;
}

const QString kBare = QStringLiteral(
    "SELECT VB.CHAVE_TABELA, VB.NR_PED_ORC_OS, VB.DATA_EMISSAO, VB.HORA, VO.CLIENTE, VB.VR_TOTAL_LIQUIDO, VB.STATUS, "
    "VB.VINCULO_DOC FROM VEN_BASIC VB LEFT JOIN VEN_ORCA VO ON VO.CHAVE_TABELA = VB.CHAVE_TABELA WHERE "
    "VB.TIPO_DOC = 'PED' AND VB.DATA_EMISSAO BETWEEN ? AND ?");

// The linked documents found as the statement was first written: two derived tables grouping every NF
// and NFC row of the database by ORIGEM_DOC.
const QString kAgrupado = QStringLiteral(
    "SELECT VB.CHAVE_TABELA, VB.NR_PED_ORC_OS, VO.CLIENTE, COALESCE(A.CHAVE_TABELA, P.CHAVE_TABELA) FROM VEN_BASIC VB "
    "LEFT JOIN VEN_ORCA VO ON VO.CHAVE_TABELA = VB.CHAVE_TABELA LEFT JOIN (SELECT N.ORIGEM_DOC, MAX(N.CHAVE_TABELA) "
    "CHAVE_TABELA FROM VEN_BASIC N JOIN VEN_NF F ON F.CHAVE_TABELA = N.CHAVE_TABELA WHERE N.TIPO_DOC IN ('NF', "
    "'NFC') AND F.STATUS_NF = '100' GROUP BY N.ORIGEM_DOC) A ON A.ORIGEM_DOC = VB.NR_PED_ORC_OS LEFT JOIN (SELECT "
    "N.ORIGEM_DOC, MAX(N.CHAVE_TABELA) CHAVE_TABELA FROM VEN_BASIC N WHERE N.TIPO_DOC IN ('NF', 'NFC') GROUP BY "
    "N.ORIGEM_DOC) P ON P.ORIGEM_DOC = VB.NR_PED_ORC_OS WHERE VB.TIPO_DOC = 'PED' AND VB.DATA_EMISSAO BETWEEN ? AND ? "
    "ORDER BY VB.DATA_EMISSAO, VB.CHAVE_TABELA");

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::BancoBench instalacao;
    QTextStream saida(stdout);
    QElapsedTimer carga;
    carga.start();
    povoar();
    saida << QStringLiteral("%1 pedidos gravados em %2 s\n").arg(kPedidos).arg(carga.elapsed() / 1000.0, 0, 'f', 1);
    saida.flush();

    const QDate hoje = plataforma::hoje();
    FiltroConsultaVendas trinta;
    trinta.inicio = Inicio_Do_Periodo(3, hoje);
    trinta.fim = hoje;
    FiltroConsultaVendas nome = trinta;
    nome.pesquisa = QStringLiteral("CLIENTE 1234 ");
    FiltroConsultaVendas numero = trinta;
    numero.pesquisa = QStringLiteral("PED01-199990");

    struct Caso {
        const char* nome;
        FiltroConsultaVendas filtro;
        QString bare;
        QVariantList valores;
    };
    const Caso casos[] = {
        { "abrir 30 dias", trinta, kBare, { trinta.inicio, hoje } },
        { "nome do cliente", nome, kBare + QStringLiteral(" AND VO.CLIENTE LIKE ?"),
            { trinta.inicio, hoje, QStringLiteral("%CLIENTE 1234 %") } },
        { "número (nova consulta)", numero, kBare + QStringLiteral(" AND VB.NR_PED_ORC_OS LIKE ?"),
            { trinta.inicio, hoje, QStringLiteral("%PED01-199990%") } },
    };
    std::vector<LinhaConsultaVenda> abertas;
    for (const Caso& caso : casos) {
        size_t linhas = 0;
        int linhasBare = 0;
        const double nossa = medir(
            [&] {
                abertas = Consulta_Local(caso.filtro);
                linhas = abertas.size();
            },
            kRodadas);
        const double bare = medir([&] { linhasBare = lerTudo(caso.bare, caso.valores); }, kRodadas);
        saida << bench::linhaComparacao(caso.nome, nossa, linhas, bare, linhasBare);
        saida.flush();
    }

    // Digits typed on an opened list: the number is first looked for among the rows read (no query).
    abertas = Consulta_Local(trinta);
    const PassoPesquisaVenda passo = Passo_Pesquisa_Venda(QStringLiteral("199990"), 1, false);
    int achada = -1;
    const double local = medir(
        [&] {
            achada = -1;
            for (size_t i = 0; i < abertas.size(); ++i)
                if (abertas[i].numero.startsWith(passo.numero)) {
                    achada = int(i);
                    break;
                }
        },
        kProcuras);
    const double porChave = medir(
        [&] {
            lerTudo(QStringLiteral("SELECT CHAVE_TABELA FROM VEN_BASIC WHERE NR_PED_ORC_OS = ?"), { passo.numero });
        },
        kProcuras);
    saida << QStringLiteral("número nas linhas lidas: %1 ms (linha %2) x bare por número %3 ms = %4\n")
                 .arg(local, 0, 'f', 3)
                 .arg(achada)
                 .arg(porChave, 0, 'f', 3)
                 .arg(local / porChave, 0, 'f', 2);
    saida.flush();

    const double agrupado = medir([&] { lerTudo(kAgrupado, { trinta.inicio, hoje }); }, kRodadas);
    const double nossa = medir([&] { Consulta_Local(trinta); }, kRodadas);
    saida << QStringLiteral("abrir 30 dias, vínculos agrupados sobre a base toda: %1 ms x o nosso %2 ms\n")
                 .arg(agrupado, 0, 'f', 2)
                 .arg(nossa, 0, 'f', 2);
    saida.flush();
    // Without the index each listed row scans the table for its fiscal document: one day is enough to see it.
    FiltroConsultaVendas umDia;
    umDia.inicio = umDia.fim = hoje;
    const double comIndice = medir([&] { Consulta_Local(umDia); }, kRodadas);
    bench::executar(QStringLiteral("DROP INDEX IX_VEN_BASIC_ORIGEM_DOC"));
    const double semIndice = medir([&] { Consulta_Local(umDia); }, 0);
    saida << QStringLiteral("abrir hoje: %1 ms com o índice de ORIGEM_DOC x %2 ms sem ele\n")
                 .arg(comIndice, 0, 'f', 2)
                 .arg(semIndice, 0, 'f', 2);
    saida.flush();
    return 0;
}
