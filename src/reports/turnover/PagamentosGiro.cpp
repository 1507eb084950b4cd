#include "reports/turnover/PagamentosGiro.h"

#include "shared/data/SqlGenerico.h"
#include "shared/vendas/PagamentosDaVenda.h"

#include <QSqlQuery>
#include <algorithm>

namespace pellurix {

ContagemPagamentosGiro::ContagemPagamentosGiro()
{
    QSqlQuery planos
        = Executa_Select(QStringLiteral("SELECT CODIGO_PLANO FROM PLANOS_PG WHERE TRIM(NATUREZA) = 'DINHEIRO'"));
    while (planos.next())
        m_planosDinheiro.insert(planos.value(0).toInt());
    QSqlQuery trocas = Executa_Select(
        QStringLiteral("SELECT DISTINCT CHAVE_VENBASIC FROM TROCA_PEDIDO WHERE CHAVE_VENBASIC IS NOT NULL"));
    while (trocas.next())
        m_devolvidas.insert(trocas.value(0).toLongLong());
}

void ContagemPagamentosGiro::contar(
    qint64 chave, QList<PagamentoGiro>& linhas, const Decimal& troco, const Decimal& liquido) const
{
    // The lines keep the money taken when the sale was paid; goods returned afterwards are the client's credit, not
    // money the sale took.
    Decimal trocoContado = troco;
    if (m_devolvidas.contains(chave)) {
        QList<Decimal> valores;
        for (const PagamentoGiro& l : linhas)
            valores << l.valor;
        const PagamentosDaVenda pagos = Pagamentos_Seguem_O_Total(valores, troco, liquido);
        for (qsizetype i = 0; i < linhas.size(); ++i)
            linhas[i].valor = pagos.valores[i];
        trocoContado = pagos.troco;
    }
    // The cash line holds what the client handed; the change handed back is no sale (once per sale).
    for (PagamentoGiro& l : linhas)
        if (!l.semPlano && m_planosDinheiro.contains(l.plano)) {
            l.valor -= trocoContado;
            break;
        }
}

QList<VendaPagaGiro> vendasPagasGiro(const Condicao& condicao, const QString& juncoes)
{
    QSqlQuery q = Executa_Select(
        QStringLiteral(
            "SELECT VB.CHAVE_TABELA, VP.ORDEM, VP.CODIGO_PLANO, COALESCE(VP.VR_LIQ_PECAS, 0) + "
            "COALESCE(VP.VR_LIQ_SERV, 0), CASE WHEN COALESCE(VP.VR_LIQ_PECAS, 0) <> 0 OR COALESCE(VP.VR_LIQ_SERV, "
            "0) <> 0 THEN 1 ELSE 0 END, VB.CODIGO_VENDEDOR, MAXVALUE(VB.VR_TOTAL_LIQUIDO, 0), "
            "COALESCE(VB.DESCONTO_VALOR, 0), COALESCE(VB.DESCONTO_PERCENT, 0), VB.VENDA, COALESCE(VB.TROCO, 0) "
            "FROM VEN_BASIC VB JOIN VEN_PLANO VP ON (VP.CHAVE_TABELA = VB.CHAVE_TABELA) ")
            + juncoes + QStringLiteral(" WHERE 1 = 1 ") + condicao.sql,
        condicao.valores);
    // The rows come in the order the engine finds them; they are put in the sales' and lines' order here rather
    // than by the engine's sort, which would carry every column.
    struct Lida {
        qint64 chave;
        int ordem;
        PagamentoGiro linha;
        qsizetype venda; // its sale's place in `vendas`
    };
    QList<Lida> lidas;
    QList<VendaPagaGiro> vendas;
    QList<Decimal> trocos; // per sale in `vendas`
    QHash<qint64, qsizetype> lugar;
    while (q.next()) {
        const qint64 chave = q.value(0).toLongLong();
        auto it = lugar.constFind(chave);
        if (it == lugar.cend()) {
            VendaPagaGiro v;
            v.chave = chave;
            v.semVendedor = q.isNull(5);
            v.vendedor = q.value(5).toInt();
            v.liquido = decimalDoCampo(q, 6);
            v.descontoValor = decimalDoCampo(q, 7);
            v.descontoPercentual = decimalDoCampo(q, 8);
            v.venda = q.value(9).toString() == QLatin1String("S");
            it = lugar.insert(chave, vendas.size());
            vendas << v;
            trocos << decimalDoCampo(q, 10);
        }
        lidas << Lida { chave, q.value(1).toInt(),
            PagamentoGiro { q.value(2).toInt(), q.isNull(2), decimalDoCampo(q, 3), q.value(4).toInt() == 1 }, *it };
    }
    const auto antes
        = [](const Lida& a, const Lida& b) { return std::pair(a.chave, a.ordem) < std::pair(b.chave, b.ordem); };
    if (!std::is_sorted(lidas.begin(), lidas.end(), antes))
        std::sort(lidas.begin(), lidas.end(), antes);
    for (const Lida& l : lidas)
        vendas[l.venda].linhas << l.linha;
    if (vendas.isEmpty())
        return vendas;
    const ContagemPagamentosGiro contagem;
    for (qsizetype i = 0; i < vendas.size(); ++i)
        contagem.contar(vendas[i].chave, vendas[i].linhas, trocos[i], vendas[i].liquido);
    return vendas;
}

} // namespace pellurix
