#include "reports/turnover/PagamentosGiro.h"

#include "shared/data/SqlGenerico.h"
#include "shared/vendas/PagamentosDaVenda.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <map>

namespace pellurix {
namespace {

// The sales some return took goods of. Returns are few beside the sales, so they are read whole, once.
QSet<qint64> vendasComDevolucao()
{
    QSet<qint64> chaves;
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT DISTINCT CHAVE_VENBASIC FROM TROCA_PEDIDO WHERE CHAVE_VENBASIC IS NOT NULL"));
    while (q.next())
        chaves.insert(q.value(0).toLongLong());
    return chaves;
}

// The lines keep the money taken when the sale was paid; goods returned afterwards are the client's credit, not
// money the sale took, and leave the lines by the rule its notes follow. The change then leaves the cash line.
void contar(VendaPagaGiro& venda, Decimal troco, bool devolvida)
{
    if (devolvida) {
        QList<Decimal> valores;
        for (const PagamentoGiro& l : venda.linhas)
            valores << l.valor;
        const PagamentosDaVenda pagos = Pagamentos_Seguem_O_Total(valores, troco, venda.liquido);
        for (qsizetype i = 0; i < venda.linhas.size(); ++i)
            venda.linhas[i].valor = pagos.valores[i];
        troco = pagos.troco;
    }
    for (PagamentoGiro& l : venda.linhas)
        if (l.natureza == QLatin1String("DINHEIRO")) {
            l.valor -= troco;
            break;
        }
}

} // namespace

QList<VendaPagaGiro> vendasPagasGiro(const Condicao& condicao, const QString& juncoes)
{
    QSqlQuery q = Executa_Select(
        QStringLiteral(
            "SELECT VB.CHAVE_TABELA, VB.CODIGO_VENDEDOR, VP.CODIGO_PLANO, MAXVALUE(VB.VR_TOTAL_LIQUIDO, 0), "
            "COALESCE(VP.VR_LIQ_PECAS, 0) + COALESCE(VP.VR_LIQ_SERV, 0), COALESCE(VB.DESCONTO_VALOR, 0), "
            "COALESCE(VB.DESCONTO_PERCENT, 0), VB.VENDA, CASE WHEN COALESCE(VP.VR_LIQ_PECAS, 0) <> 0 OR "
            "COALESCE(VP.VR_LIQ_SERV, 0) <> 0 THEN 1 ELSE 0 END, COALESCE(VB.TROCO, 0), TRIM(PG.NATUREZA), VP.ORDEM "
            "FROM VEN_BASIC VB JOIN VEN_PLANO VP ON (VP.CHAVE_TABELA = VB.CHAVE_TABELA) LEFT JOIN PLANOS_PG PG ON "
            "(PG.CODIGO_PLANO = VP.CODIGO_PLANO) ")
            + juncoes + QStringLiteral(" WHERE 1 = 1 ") + condicao.sql,
        condicao.valores);
    struct Lida {
        VendaPagaGiro venda;
        Decimal troco;
        std::map<int, PagamentoGiro> linhas; // by ORDEM
    };
    std::map<qint64, Lida> lidas;
    while (q.next()) {
        Lida& l = lidas[q.value(0).toLongLong()];
        if (l.linhas.empty()) {
            l.venda.chave = q.value(0).toLongLong();
            l.venda.vendedor = q.value(1);
            l.venda.liquido = decimalDoCampo(q, 3);
            l.venda.descontoValor = decimalDoCampo(q, 5);
            l.venda.descontoPercentual = decimalDoCampo(q, 6);
            l.venda.venda = q.value(7).toString() == QLatin1String("S");
            l.troco = decimalDoCampo(q, 9);
        }
        l.linhas[q.value(11).toInt()]
            = PagamentoGiro { q.value(2), q.value(10).toString(), decimalDoCampo(q, 4), q.value(8).toInt() == 1 };
    }
    const QSet<qint64> devolvidas = lidas.empty() ? QSet<qint64>() : vendasComDevolucao();
    QList<VendaPagaGiro> vendas;
    vendas.reserve(qsizetype(lidas.size()));
    for (auto& [chave, lida] : lidas) {
        for (auto& [ordem, linha] : lida.linhas)
            lida.venda.linhas << linha;
        contar(lida.venda, lida.troco, devolvidas.contains(chave));
        vendas << std::move(lida.venda);
    }
    return vendas;
}

} // namespace pellurix
