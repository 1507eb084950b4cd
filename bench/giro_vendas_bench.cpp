// A year of sales on a Firebird server of the bench's own: each kind of the sales-turnover report loaded
// against one bare aggregate statement giving the same sums, and the peak memory of the mirror kind (one
// row per item line).
#include "BancoBench.h"
#include "CpuBench.h"
#include "MedicaoBench.h"
#include "PovoamentoBench.h"
#include "TamanhoBench.h"
#include "reports/turnover/tests/GiroTeste.h"
#include "testsupport/EstacoesServidor.h"

#include <QSqlRecord>
#include <QTextStream>
#include <sys/resource.h>

namespace pellurix::bench {
namespace {

long picoMemoriaKb()
{
    rusage uso {};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss;
}

class GiroBench : public EstacoesServidor<teste::GiroBase> {
protected:
    // n documents of 2023 (one in twenty an NFS-e with its record), two item lines and one plan line each.
    void povoar(int n)
    {
        iniciarServidor();
        gravarCadastros();
        const QString numeros = numerosAte(n);
        executar(
            QStringLiteral(
                "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, CODIGO_CLIENTE, "
                "CODIGO_VENDEDOR, "
                "DATA_EMISSAO, STATUS, DATA_QUITACAO, CANCELADO, DESPACHADO, TURNO, VR_TOTAL_LIQUIDO, FRETE, TROCO, "
                "DESCONTO_PERCENT, DESCONTO_VALOR, VALOR_BONUS, VENDA) ")
            + numeros
            + QStringLiteral("SELECT 1000 + I, IIF(MOD(I, 20) = 0, 'NFS', 'PED'), "
                             "'PED1-' || I, 1 + MOD(I, 2), 101 + MOD(I, 3), IIF(MOD(I, 2) = 0, 5, 12), DATEADD(MOD(I, "
                             "365) DAY TO DATE "
                             "'2023-01-01'), 'Q', DATEADD(MOD(I, 365) DAY TO DATE '2023-01-01'), 'N', 'N', '01', 30, "
                             "1, 0, 0, 0, 0, 'S' "
                             "FROM S WHERE I <= %1")
                  .arg(n));
        executar(QStringLiteral("INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, VALOR_TOTAL, "
                                "VALOR_TOTAL_COM_DESCONTO, "
                                "CUSTO_UNITARIO, LUCRO) ")
            + numeros + QStringLiteral("SELECT 1000 + I, 1, 'P1', 1, 10, 10, 5, 5 FROM S WHERE I <= %1").arg(n));
        executar(QStringLiteral("INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, VALOR_TOTAL, "
                                "VALOR_TOTAL_COM_DESCONTO, "
                                "CUSTO_UNITARIO, LUCRO) ")
            + numeros + QStringLiteral("SELECT 1000 + I, 2, 'P2', 2, 20, 20, 50, -80 FROM S WHERE I <= %1").arg(n));
        executar(QStringLiteral("INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VR_LIQ_PECAS, VR_LIQ_SERV) "
                                "")
            + numeros
            + QStringLiteral("SELECT 1000 + I, 1, IIF(MOD(I, 2) = 0, 1, 4), 30, 0 FROM S WHERE I <= %1").arg(n));
        executar(QStringLiteral("INSERT INTO VEN_NFS_T1 (CHAVE_TABELA_T1C1, DATA_RPS_T1C2, NR_RPS_T1C3, "
                                "SERV_VALOR_T1C9, SERV_DESCRICAO_T1C10, "
                                "SERV_DESC_COND_T1C18, SERV_DESC_INCOND_T1C19, RET_VL_TOT_TRIB_T1C28, "
                                "SERV_VALOR_LIQ_T1C29, STATUS_T1C44, "
                                "FILIAL_T1C45, SERIE_T1C6) ")
            + numeros
            + QStringLiteral("SELECT 1000 + I, DATEADD(MOD(I, 365) DAY TO DATE '2023-01-01'), I, 30, 'LIMPEZA', "
                             "0, 0, 0, 30, 'A', 1 + MOD(I, 2), 1 FROM S WHERE I <= %1 AND MOD(I, 20) = 0")
                  .arg(n));
        executar(QStringLiteral("INSERT INTO VEN_ORCA (CHAVE_TABELA, CLIENTE, PESQUISA1) ") + numeros
            + QStringLiteral("SELECT 1000 + I, 'CLIENTE', 'X' FROM S WHERE I <= %1").arg(n));
        atualizarEstatisticas();
    }

    // The selectivity of every index of the filled tables, as a database in use has it. An index created on
    // the empty table keeps 0, taken as highly selective: the engine then added the branch's index to a
    // range that keeps every document, and drove the below-cost bare statement from the products through
    // the item lines' product index, a plan it does not take once the figures are known.
    void atualizarEstatisticas()
    {
        QStringList indices;
        QSqlQuery q = Executa_Select(QStringLiteral("SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE "
                                                    "RDB$RELATION_NAME IN ('VEN_BASIC', 'VEN_ITENS', 'VEN_PLANO', "
                                                    "'VEN_NFS_T1', 'VEN_ORCA')"));
        while (q.next())
            indices << q.value(0).toString();
        for (const QString& indice : indices)
            executar(QStringLiteral("SET STATISTICS INDEX \"%1\"").arg(indice));
    }
};

struct KindBench {
    TipoGiro tipo;
    const char* coluna; // summed in our rows
    const char* bare; // one aggregate statement giving that sum
};

const char* const kBaseBare = " FROM VEN_BASIC VB JOIN VEN_ITENS I ON I.CHAVE_TABELA = VB.CHAVE_TABELA WHERE "
                              "VB.TIPO_DOC = 'PED' AND VB.CANCELADO IS DISTINCT FROM 'S' AND VB.STATUS IS NOT NULL AND "
                              "VB.DATA_EMISSAO BETWEEN '2023-01-01' AND '2023-12-31' ";

TEST_F(GiroBench, AnoDeVendasPorTipoContraASomaCrua)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    const int n = tamanho(100000, 200);
    // GIRO_SO: only these kinds ("VEN_BX_CUSTO" or "ESPELHO,VENDEDOR"), to measure them again alone.
    const QStringList so = qEnvironmentVariable("GIRO_SO").split(QLatin1Char(','), Qt::SkipEmptyParts);
    povoar(n);
    const QString itens = QString::fromLatin1(kBaseBare);
    const KindBench kinds[] = {
        { TipoGiro::Espelho, "VALOR_TOTAL", "SELECT VB.CHAVE_TABELA, I.VALOR_TOTAL_COM_DESCONTO" },
        { TipoGiro::Produto, "TOTAL_VENDA", "SELECT I.CODIGO_PRODUTO, SUM(I.VALOR_TOTAL_COM_DESCONTO)" },
        { TipoGiro::Grupo, "VALOR", "SELECT I.CODIGO_PRODUTO, SUM(I.VALOR_TOTAL_COM_DESCONTO)" },
        { TipoGiro::SubGrupo, "VALOR", "SELECT I.CODIGO_PRODUTO, SUM(I.VALOR_TOTAL_COM_DESCONTO)" },
        { TipoGiro::Fornecedor, "VALOR", "SELECT I.CODIGO_PRODUTO, SUM(I.VALOR_TOTAL_COM_DESCONTO)" },
        { TipoGiro::GrupoCli, "VALOR", "SELECT VB.CODIGO_CLIENTE, SUM(I.VALOR_TOTAL_COM_DESCONTO)" },
        { TipoGiro::Detalhada, "VALORTOTAL", "SELECT VB.CHAVE_TABELA, I.VALOR_TOTAL_COM_DESCONTO" },
        { TipoGiro::CliRank, "VR_TOTAL_LIQUIDO", "SELECT VB.CODIGO_CLIENTE, SUM(I.VALOR_TOTAL_COM_DESCONTO)" },
        { TipoGiro::Documento, "VR_TOTAL_LIQUIDO", "SELECT VB.CHAVE_TABELA, MAX(VB.VR_TOTAL_LIQUIDO)" },
        { TipoGiro::Plano, "VALOR_VENDA", nullptr },
        { TipoGiro::Vendedor, "VALORLIQUIDO", nullptr },
        { TipoGiro::NFSe, "VALOR_NF", nullptr },
        { TipoGiro::VenBxCusto, "QUANTIDADE", nullptr },
    };
    const QHash<TipoGiro, QString> baresProprios {
        { TipoGiro::Plano,
            QStringLiteral("SELECT VP.CODIGO_PLANO, SUM(VP.VR_LIQ_PECAS) FROM VEN_BASIC VB JOIN VEN_PLANO VP ON "
                           "VP.CHAVE_TABELA = VB.CHAVE_TABELA WHERE VB.TIPO_DOC = 'PED' AND VB.STATUS IS NOT "
                           "NULL AND VB.DATA_EMISSAO BETWEEN '2023-01-01' AND '2023-12-31' GROUP BY 1") },
        { TipoGiro::Vendedor,
            QStringLiteral("SELECT VB.CODIGO_VENDEDOR, VP.CODIGO_PLANO, SUM(VP.VR_LIQ_PECAS) FROM VEN_BASIC VB "
                           "JOIN VEN_PLANO VP ON VP.CHAVE_TABELA = VB.CHAVE_TABELA WHERE VB.TIPO_DOC IN "
                           "('PED', 'NFS') AND VB.STATUS IS NOT NULL AND VB.DATA_EMISSAO BETWEEN "
                           "'2023-01-01' AND '2023-12-31' GROUP BY 1, 2") },
        { TipoGiro::VenBxCusto,
            QStringLiteral(
                "SELECT P.CODIGO, SUM(I.QTDE) FROM VEN_BASIC VB JOIN VEN_ITENS I ON I.CHAVE_TABELA = "
                "VB.CHAVE_TABELA JOIN PRODUTOS P ON P.CODIGO = I.CODIGO_PRODUTO WHERE VB.TIPO_DOC = 'PED' AND "
                "VB.STATUS IS NOT NULL AND VB.DATA_EMISSAO BETWEEN '2023-01-01' AND '2023-12-31' AND "
                "I.QTDE > 0 AND P.PCO_CUSTO * I.QTDE > I.VALOR_TOTAL_COM_DESCONTO GROUP BY 1") },
        { TipoGiro::NFSe,
            QStringLiteral("SELECT VN.STATUS_T1C44, SUM(VN.SERV_VALOR_LIQ_T1C29) FROM VEN_NFS_T1 VN WHERE "
                           "VN.DATA_RPS_T1C2 BETWEEN '2023-01-01' AND '2023-12-31' GROUP BY 1") },
    };
    QTextStream saida(stdout);
    for (const KindBench& k : kinds) {
        if (!so.isEmpty() && !so.contains(textoDoTipoGiro(k.tipo)))
            continue;
        FiltroGiroDeVendas f = filtroDoAno(k.tipo);
        if (k.tipo == TipoGiro::NFSe) {
            f.NFSeDataIni = f.DataIni;
            f.NFSeDataFim = f.DataFim;
        }
        const QString bare = k.bare ? QString::fromLatin1(k.bare) + itens
                + (QByteArray(k.bare).contains("SUM") || QByteArray(k.bare).contains("MAX")
                        ? QStringLiteral("GROUP BY 1")
                        : QString())
                                    : baresProprios.value(k.tipo);
        const auto comparar = [&](const QString& nome, const QString& bare) {
            Decimal somaBare;
            qsizetype linhasBare = 0;
            Decimal soma;
            qsizetype linhas = 0;
            // GIRO_RODADAS: pairs of runs (3 unless set).
            const int rodadas
                = qEnvironmentVariableIsSet("GIRO_RODADAS") ? qEnvironmentVariableIntValue("GIRO_RODADAS") : 3;
            const ParesMs pares = medirAosPares(
                rodadas,
                [&] {
                    QSqlQuery q = Executa_Select(bare);
                    somaBare = {};
                    linhasBare = 0;
                    while (q.next()) {
                        somaBare += decimalDoCampo(q, q.record().count() - 1);
                        ++linhasBare;
                    }
                },
                [&] {
                    DadosGiroDeVendas dados(f, k.tipo);
                    confere(dados.AtualizaGiroVenda(), textoDoTipoGiro(k.tipo));
                    soma = dados.tabela().soma(QString::fromLatin1(k.coluna));
                    linhas = dados.tabela().linhas();
                });
            confere(soma == somaBare,
                nome + QStringLiteral(": ") + soma.toString() + QStringLiteral(" x ") + somaBare.toString());
            saida << linhaComparacao(
                nome.toUtf8().constData(), pares.nossa.parede, linhas, pares.bare.parede, linhasBare);
            // The median of the pairs' ratios, by the wall and by CPU (bench and server): steadier on a loaded
            // machine than the ratio of the medians above.
            saida << QStringLiteral("%1 pares: parede %2, CPU %3 ms x bare %4 ms = %5\n")
                         .arg(nome)
                         .arg(pares.razao.parede, 0, 'f', 2)
                         .arg(pares.nossa.cpu, 0, 'f', 0)
                         .arg(pares.bare.cpu, 0, 'f', 0)
                         .arg(pares.razao.cpu, 0, 'f', 2);
        };
        const long memoriaAntes = picoMemoriaKb();
        comparar(textoDoTipoGiro(k.tipo), bare);
        // The NFS-e kind lists one row per note, as the mirror lists one per item line: also against the bare
        // listing of those rows, the floor of any such list.
        if (k.tipo == TipoGiro::NFSe)
            comparar(QStringLiteral("NFSE (lista)"),
                QStringLiteral("SELECT VN.CHAVE_TABELA_T1C1, VN.SERV_VALOR_LIQ_T1C29 FROM VEN_NFS_T1 VN WHERE "
                               "VN.DATA_RPS_T1C2 BETWEEN '2023-01-01' AND '2023-12-31'"));
        if (k.tipo == TipoGiro::Espelho)
            saida << QStringLiteral("ESPELHO pico de memória: +%1 kB\n").arg(picoMemoriaKb() - memoriaAntes);
        saida.flush();
    }
    EXPECT_EQ(codigoSaida(), 0);
}

} // namespace
} // namespace pellurix::bench
