// Saving an order of 50 items and 3 instalments through the order save (lock, key and number, header,
// items with stock and audit, payment lines, receivables, mirror file, client update), against two
// floors: the sale's rows as bare bound statements in one transaction, and the same with every other write
// the save must make (the lock taken and committed on its own first, then released with the document). Run
// by hand:
//   pedido_bench [orders]   (PELLURIX_BENCH_SEM_ESPERAR_DISCO=1: the commits do not wait for the disk)
// It also counts, per order, the pages the engine wrote and the rows each table had written: a commit waits for
// every page its transaction dirtied, so the pages tell where the commit's time goes.
#include "BancoBench.h"
#include "ComandosBench.h"
#include "platform/Relogio.h"
#include "sales/orders/fechamento/Parcelas.h"
#include "sales/orders/gravacao/GravaPedido.h"
#include "shared/config/Configuracao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"

#include <QCoreApplication>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSqlQuery>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

using namespace pellurix;

namespace {
const int kItens = bench::tamanho(50, 3);
const int kEstacaoNua = 900;
const QString kDetentorNu = QStringLiteral("BENCH(001) ESTÁ INCLUINDO NA SUA FRENTE");

QString codigo(int i)
{
    return QStringLiteral("B%1").arg(i, 3, 10, QLatin1Char('0'));
}

void prepararBanco()
{
    ConfigGrava(QStringLiteral("Pedido-Bx_Estoque_Pedido"), QStringLiteral("S"), QStringLiteral("N"));
    ConfigGrava(QStringLiteral("GERAL-PERMITIR_VENDER_SEM_TER_NO_ESTOQUE"), QStringLiteral("N"), QStringLiteral("N"));
    ConfigGrava(QStringLiteral("Geral-Data_Caixa"), QStringLiteral("N"), QStringLiteral("N"));
    UnidadeDeTrabalho unidade;
    for (int i = 1; i <= kItens; ++i)
        RodaSqlGenerico(
            QStringLiteral("INSERT INTO PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, TIPO, MEDIDA, PCO_CUSTO, "
                           "ESTOQUE_ATUAL_FILIAL1, DESATIVADO) VALUES (?, ?, ?, 'P', 'UN', 1, 1000000, 'N')"),
            unidade, { codigo(i), codigo(i), QStringLiteral("PRODUTO ") + codigo(i) });
    RodaSqlGenerico(QStringLiteral("INSERT INTO CLIENTES (CODIGO_CLIENTE, FILIAL, CODIGO_GRUPO, PESSOA, NOME, "
                                   "DATA_CADASTRO, DESATIVADO) VALUES (2, 1, 1, 'F', 'CLIENTE DO BENCH', CURRENT_DATE, "
                                   "'N')"),
        unidade);
    RodaSqlGenerico(QStringLiteral("UPDATE OR INSERT INTO FLAGS (ORDEM, ANDA_GRAVACAO_PEDORC_HIST) VALUES (1, "
                                   "'LIBERADO') MATCHING (ORDEM)"),
        unidade);
    RodaSqlGenerico(QStringLiteral("INSERT INTO FLAGS_ESTACOES (ESTACAO, DETENTOR, MOMENTO) VALUES (?, ?, "
                                   "CURRENT_TIMESTAMP)"),
        unidade, { kEstacaoNua, kDetentorNu });
    unidade.commit();
}

PedidoParaGravar pedido()
{
    PedidoParaGravar p;
    p.data = plataforma::hoje();
    p.vendedor = 1;
    p.entregador = 1;
    p.cliente.codigo = 2;
    p.cliente.nome = QStringLiteral("CLIENTE DO BENCH");
    for (int i = 1; i <= kItens; ++i) {
        ItemParaGravar item;
        item.ordem = i;
        item.codigo = codigo(i);
        item.nome = QStringLiteral("PRODUTO ") + codigo(i);
        item.qtde = Decimal(1);
        item.vrUnit = Decimal(2);
        item.vrTotal = Decimal(2);
        item.cfop = QStringLiteral("5102");
        p.itens << item;
    }
    p.totalProdutos = p.totalLiquido = Decimal(2 * kItens);
    PedidoParcelas parcelas;
    parcelas.totalLiquido = p.totalLiquido;
    parcelas.quantidade = 3;
    parcelas.planoParcelas = 8;
    parcelas.dataDocumento = parcelas.hoje = p.data;
    parcelas.inicio = p.data.addDays(30);
    p.planos = GeraParcelas(parcelas);
    return p;
}

// What the save writes besides the sale's rows, which no shortcut of ours can leave out: the lock taken in a
// transaction committed on its own (other workstations must see the holder at once), this workstation's row
// held by the document's transaction, the number written once the items are in, the client's last purchase,
// and the release committed with the document.
enum class Escritas { SoDaVenda, DaGravacao };

// The same rows as bare statements: no look-ups, no logs.
void gravarNu(const PedidoParaGravar& p, int n, Escritas escritas)
{
    const bool daGravacao = escritas == Escritas::DaGravacao;
    const int chave = (daGravacao ? 2000000 : 1000000) + n;
    const QString numero = (daGravacao ? QStringLiteral("NG-%1") : QStringLiteral("NU-%1")).arg(n);
    bench::Comandos comando;
    if (daGravacao) {
        UnidadeDeTrabalho trava;
        const TransacaoEmUso emUso(trava);
        comando(QStringLiteral("UPDATE FLAGS SET ANDA_GRAVACAO_PEDORC_HIST = ?, ESTACAO_GRAVACAO_PEDORC = ? WHERE "
                               "ORDEM = 1 AND COALESCE(TRIM(ANDA_GRAVACAO_PEDORC_HIST), '') IN ('', 'LIBERADO')"),
            trava, { kDetentorNu, kEstacaoNua });
        trava.commit();
    }
    UnidadeDeTrabalho unidade;
    const TransacaoEmUso emUso(unidade);
    if (daGravacao)
        comando(QStringLiteral("UPDATE FLAGS_ESTACOES SET DETENTOR = ?, MOMENTO = CURRENT_TIMESTAMP WHERE ESTACAO = ?"),
            unidade, { kDetentorNu, kEstacaoNua });
    comando(QStringLiteral("INSERT INTO VEN_BASIC (CHAVE_TABELA, NR_PED_ORC_OS, VENDA, TIPO_DOC, "
                           "DATA_EMISSAO, CODIGO_CLIENTE, VR_TOTAL_LIQUIDO, FILIAL, FILIAL_ESTOQUE, STATUS) "
                           "VALUES (?, ?, 'S', 'PED', ?, ?, ?, 1, 1, 'F')"),
        unidade,
        { chave, daGravacao ? QVariant(QMetaType(QMetaType::QString)) : QVariant(numero), p.data, p.cliente.codigo,
            QVariant::fromValue(p.totalLiquido) });
    comando(QStringLiteral("INSERT INTO VEN_ORCA (CHAVE_TABELA, CLIENTE) VALUES (?, ?)"), unidade,
        { chave, p.cliente.nome });
    for (const ItemParaGravar& item : p.itens) {
        comando(QStringLiteral("INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, "
                               "VALOR_UNITARIO, VALOR_TOTAL, CFOP_ITENS) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            unidade,
            { chave, item.ordem, item.codigo, QVariant::fromValue(item.qtde), QVariant::fromValue(item.vrUnit),
                QVariant::fromValue(item.vrTotal), item.cfop });
        comando(
            QStringLiteral("UPDATE PRODUTOS SET ESTOQUE_ATUAL_FILIAL1 = ESTOQUE_ATUAL_FILIAL1 - ? WHERE CODIGO = ?"),
            unidade, { QVariant::fromValue(item.qtde), item.codigo });
        comando(QStringLiteral("INSERT INTO AUDITOR (CODIGO, ACAO, HISTORICO, DATA, FILIAL) VALUES "
                               "(NEXT VALUE FOR CHAVE_AUDITOR, 'I', ?, CURRENT_DATE, 1)"),
            unidade, { QStringLiteral("INC PED ") + numero });
    }
    int i = 0;
    for (const LinhaPagamento& linha : p.planos) {
        ++i;
        comando(QStringLiteral("INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VENCIMENTO, VALOR) "
                               "VALUES (?, ?, ?, ?, ?)"),
            unidade, { chave, linha.ordem, linha.codigoPlano, linha.vencimento, QVariant::fromValue(linha.valor) });
        comando(QStringLiteral("INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, CODIGO_CLIENTE, "
                               "VALOR, DATA_VENCIMENTO, CODIGO_PORTADOR, FORMA_PG, FILIAL) VALUES (?, ?, ?, ?, "
                               "?, ?, '999', 1, 1)"),
            unidade,
            { numero + QStringLiteral("/0%1").arg(i), (daGravacao ? 200000 : 100000) + n * 3 + i, chave,
                p.cliente.codigo, QVariant::fromValue(linha.valor), linha.vencimento });
    }
    if (daGravacao) {
        comando(QStringLiteral("UPDATE VEN_BASIC SET NR_PED_ORC_OS = ? WHERE CHAVE_TABELA = ?"), unidade,
            { numero, chave });
        comando(QStringLiteral("UPDATE CLIENTES SET DATA_ULTIMA_COMPRA = ? WHERE CODIGO_CLIENTE = ?"), unidade,
            { p.data, p.cliente.codigo });
        comando(QStringLiteral("UPDATE CLIENTES SET VR_ULTIMA_COMPRA = ? WHERE CODIGO_CLIENTE = ?"), unidade,
            { QVariant::fromValue(p.totalLiquido), p.cliente.codigo });
        comando(QStringLiteral("UPDATE FLAGS SET ANDA_GRAVACAO_PEDORC_HIST = 'LIBERADO', ESTACAO_GRAVACAO_PEDORC = "
                               "NULL WHERE ORDEM = 1"),
            unidade);
    }
    unidade.commit();
}

// Where a save's time goes: the wall time from each progress line of the save to the next, summed by line.
class Etapas {
public:
    void operator()(const QString& linha)
    {
        const auto agora = std::chrono::steady_clock::now();
        if (!m_anterior.isEmpty())
            m_ms[m_anterior] += std::chrono::duration<double, std::milli>(agora - m_inicio).count();
        QString etapa = linha.section(QStringLiteral(" - "), 0, 0).left(60);
        etapa.remove(QRegularExpression(QStringLiteral("[0-9]+$")));
        m_anterior = etapa;
        m_inicio = agora;
    }
    void fim()
    {
        (*this)(QString());
        m_anterior.clear();
    }
    void imprimir(int pedidos) const
    {
        QList<std::pair<double, QString>> ordem;
        for (auto it = m_ms.begin(); it != m_ms.end(); ++it)
            if (!it.key().isEmpty())
                ordem << std::make_pair(it.value() / pedidos, it.key());
        std::sort(ordem.begin(), ordem.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        for (qsizetype i = 0; i < ordem.size() && i < 12; ++i)
            std::printf("    %7.3f ms after \"%s\"\n", ordem[i].first, qPrintable(ordem[i].second));
    }

private:
    QHash<QString, double> m_ms;
    QString m_anterior;
    std::chrono::steady_clock::time_point m_inicio;
};

// The engine's own counters for this connection: pages written, and rows inserted, updated and deleted per table.
// Read in a transaction of their own, as the monitoring tables keep one picture per transaction.
struct ContadoresEngine {
    qint64 paginasGravadas = 0;
    QMap<QString, qint64> linhas; // "TABLE insert|update|delete" -> rows
};

ContadoresEngine lerContadores()
{
    ContadoresEngine c;
    UnidadeDeTrabalho unidade;
    const TransacaoEmUso emUso(unidade);
    c.paginasGravadas = Consulta_Valor_SQL(
        QStringLiteral(
            "SELECT I.MON$PAGE_WRITES FROM MON$ATTACHMENTS A JOIN MON$IO_STATS I ON I.MON$STAT_ID = A.MON$STAT_ID "
            "WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION"))
                            .toLongLong();
    QSqlQuery q = Executa_Select(QStringLiteral(
        "SELECT TRIM(T.MON$TABLE_NAME), R.MON$RECORD_INSERTS, R.MON$RECORD_UPDATES, R.MON$RECORD_DELETES FROM "
        "MON$ATTACHMENTS A JOIN MON$TABLE_STATS T ON T.MON$STAT_ID = A.MON$STAT_ID JOIN MON$RECORD_STATS R ON "
        "R.MON$STAT_ID = T.MON$RECORD_STAT_ID WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION"));
    while (q.next()) {
        const QString tabela = q.value(0).toString();
        c.linhas[tabela + QStringLiteral(" insert")] = q.value(1).toLongLong();
        c.linhas[tabela + QStringLiteral(" update")] = q.value(2).toLongLong();
        c.linhas[tabela + QStringLiteral(" delete")] = q.value(3).toLongLong();
    }
    unidade.commit();
    return c;
}

// n more saves counted: pages written and rows written per order.
template <typename F> void contarPorDocumento(const char* nome, int n, F&& gravar)
{
    const ContadoresEngine antes = lerContadores();
    for (int i = 1; i <= n; ++i)
        gravar(900000 + i);
    const ContadoresEngine depois = lerContadores();
    std::printf("  %-22s %6.1f pages written per order; rows written:", nome,
        double(depois.paginasGravadas - antes.paginasGravadas) / n);
    for (auto it = depois.linhas.cbegin(); it != depois.linhas.cend(); ++it)
        if (const qint64 linhas = it.value() - antes.linhas.value(it.key()))
            std::printf(" %s %g", qPrintable(it.key()), double(linhas) / n);
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : bench::tamanho(20, 1);
    bench::BancoBench banco(qEnvironmentVariableIntValue("PELLURIX_BENCH_SEM_ESPERAR_DISCO") == 1);
    sessao().iCodigoUsuario = 1;
    prepararBanco();
    const PedidoParaGravar p = pedido();
    const auto nu1 = [&](int i) { gravarNu(p, i, Escritas::SoDaVenda); };
    const auto nuGravacao1 = [&](int i) { gravarNu(p, i, Escritas::DaGravacao); };
    const auto salvo1 = [&](int) { bench::confere(InserePed_Master(p).gravado(), QStringLiteral("pedido gravado")); };
    const auto [nu, nuGravacao, salvo] = bench::melhoresPorDocumento<3>(n, { nu1, nuGravacao1, salvo1 });
    std::printf("order of %d items, 3 instalments, embedded database, best of 5 rounds of %d orders:\n", kItens, n);
    std::printf("  bare inserts/updates  %8.2f ms per order\n", nu);
    std::printf("  InserePed_Master      %8.2f ms per order\n", salvo);
    std::printf("  ratio                 %8.2f\n", salvo / nu);
    std::printf("  bare, with every other write the save must make (lock, number, client, release):\n");
    std::printf("                        %8.2f ms per order, ratio %.2f\n", nuGravacao, salvo / nuGravacao);
    contarPorDocumento("bare inserts/updates", n, nu1);
    contarPorDocumento("bare + the save's own", n, nuGravacao1);
    contarPorDocumento("InserePed_Master", n, salvo1);
    // One more round with the save's progress lines timed.
    Etapas etapas;
    OpcoesGravacaoPedido opcoes;
    opcoes.andamento = [&](const QString& linha) { etapas(linha); };
    for (int i = 0; i < n; ++i) {
        etapas(QStringLiteral("(before the first line)"));
        bench::confere(InserePed_Master(p, opcoes).gravado(), QStringLiteral("pedido gravado"));
        etapas.fim();
    }
    std::printf("  where a save's time goes (per order, from a progress line to the next):\n");
    etapas.imprimir(n);
    return bench::codigoSaida();
}
