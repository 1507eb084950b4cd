#include "finance/cash/FiltrosDemonstrativo.h"
#include "shared/caixa/EstornoDaVenda.h"
#include "shared/config/Configuracao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/numeros/Numeros.h"
#include "shared/vendas/DefinicaoVenda.h"

#include <QHash>
#include <QSqlQuery>
#include <algorithm>

// The sales block of the statement: what was sold by payment plan (the money that counts) and the lists of
// the documents, which only inform.
namespace pellurix::demonstrativo {

namespace {

const QString kClientes = QStringLiteral(" LEFT JOIN CLIENTES C ON C.CODIGO_CLIENTE = B.CODIGO_CLIENTE");
// The service invoices' filter (their status and RPS day) keeps only documents with one: an inner join, ahead of
// the outer ones, lets the database start from the invoices of the period instead of every document of the branch.
const QString kNotasServico = QStringLiteral(" JOIN VEN_NFS_T1 N ON N.CHAVE_TABELA_T1C1 = B.CHAVE_TABELA");

Decimal centavos(const Decimal& valor)
{
    return valor.arredondado(2, Arredondamento::MeioParaCima);
}

struct Plano {
    QString nome;
    QString natureza;
    Decimal valor;
};

QList<Plano> lerPlanos(const Contexto& c, const QString& sql, const QVariantList& valores)
{
    QList<Plano> planos;
    QSqlQuery q = consultar(c, sql, valores, true);
    if (!q.isActive())
        return planos; // a summary that cannot be read shows nothing
    while (q.next())
        planos << Plano { textoDoCampo(q, 1).trimmed(), textoDoCampo(q, 2).trimmed(), centavos(decimalDoCampo(q, 3)) };
    return planos;
}

// Two passes: the plans whose money is in the till count, the others inform.
void resumo(Contexto& c, const QList<Plano>& planos, const QString& titulo, const QString& prefixo)
{
    if (planos.isEmpty())
        return;
    if (!c.d.linhas.isEmpty())
        marcador(c, QStringLiteral("LN_RESUMO"), titulo);
    static const QStringList especie = { QStringLiteral("DINHEIRO"), QStringLiteral("CHEQ PRE"),
        QStringLiteral("CHEQ VISTA"), QStringLiteral("TICKET") };
    for (const Plano& p : planos) {
        if (especie.contains(p.natureza))
            entrada(c, prefixo + p.nome, p.valor, QStringLiteral("VENDA"));
    }
    for (const Plano& p : planos) {
        if (!especie.contains(p.natureza))
            informativa(c, prefixo + p.nome, p.valor, QStringLiteral("SIMPLES"), QStringLiteral("VENDA"), true);
    }
}

// The sales (alias B) whose money counts in the statement's register days.
// The statements of a day or a month start from the period's documents (read by their date indexes) and reach the
// rest by key: a join condition's side that must not lead is compared as a value ("+ 0"), so no plan the optimizer
// may choose, whatever a database's index statistics say, starts from the plans, the accounts or the register's
// movements and walks their whole history.
Filtro filtroVendasDoPeriodo(const Contexto& c)
{
    Filtro f { QStringLiteral(" AND ") + Venda_Conta_No_Turno(QStringLiteral("B"))
            + QStringLiteral(" AND B.TIPO_DOC NOT IN ('NFS', 'NFC', 'NF', 'ORC') AND ((B.TIPO_DOC = 'OS' AND "
                             "B.DATA_FECHAMENTO BETWEEN ? AND ?) OR (B.TIPO_DOC <> 'OS' AND B.DATA_EMISSAO BETWEEN ? "
                             "AND ?))"),
        { c.p.inicio, c.p.fim, c.p.inicio, c.p.fim } };
    f += c.filtroVendas();
    return f;
}

void resumoVendas(Contexto& c)
{
    // Outside the Federal District the change given back leaves the cash plan's amount.
    const bool descontaTroco
        = Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("EMPRESA-UF"), false).trimmed().toUpper()
        != QLatin1String("DF");
    const QString troco = descontaTroco
        ? QStringLiteral("CASE WHEN PG.NATUREZA = 'DINHEIRO' THEN COALESCE(B.TROCO, 0) ELSE 0 END")
        : QStringLiteral("0");
    const Filtro f = filtroVendasDoPeriodo(c);
    const QString sql = QStringLiteral("SELECT V.COD_PLANO, V.DESCR_PLANO, V.NATUREZA, SUM(V.VALOR) FROM (SELECT "
                                       "P.CODIGO_PLANO AS COD_PLANO, PG.NOME AS DESCR_PLANO, PG.NATUREZA, "
                                       "SUM(COALESCE(P.VR_LIQ_PECAS, 0) + COALESCE(P.VR_LIQ_SERV, 0)) - ")
        + troco
        + QStringLiteral(" AS VALOR FROM VEN_BASIC B JOIN VEN_PLANO P ON P.CHAVE_TABELA = B.CHAVE_TABELA + 0 JOIN "
                         "PLANOS_PG PG ON PG.CODIGO_PLANO = P.CODIGO_PLANO + 0 WHERE 1 = 1")
        + f.sql
        + QStringLiteral(" GROUP BY B.CHAVE_TABELA, B.TROCO, P.CODIGO_PLANO, PG.NOME, PG.NATUREZA) V GROUP BY "
                         "V.COD_PLANO, V.DESCR_PLANO, V.NATUREZA ORDER BY V.COD_PLANO");
    resumo(c, lerPlanos(c, sql, f.valores),
        c.p.resumido ? QStringLiteral("                 [ V E N D A S  P R O D ]")
                     : QStringLiteral("               [ R E S U M O  V E N D A S ]"),
        QStringLiteral("VENDAS "));
}

// An NFS-e made from a service order is that order's note: its money is the order's, listed with the orders. One
// cancelled once its shift was closed still counts there, as its mark says.
Filtro filtroNotasServico(const Contexto& c)
{
    Filtro f { QStringLiteral(" AND B.TIPO_DOC = 'NFS' AND (N.STATUS_T1C44 IN ('A', 'P') OR ")
            + Venda_Devolvida_Em_Outro_Dia(QStringLiteral("B")) + QStringLiteral(") AND NOT ")
            + Sql_Nota_De_Pedido_Ou_OS(QStringLiteral("B")),
        {} };
    f += c.periodo(QStringLiteral("N.DATA_RPS_T1C2"));
    f += c.filtroVendas();
    return f;
}

void resumoServicos(Contexto& c)
{
    const Filtro f = filtroNotasServico(c);
    const QString sql = QStringLiteral("SELECT V.COD_PLANO, V.DESCR_PLANO, V.NATUREZA, SUM(V.VALOR) FROM (SELECT "
                                       "P.CODIGO_PLANO AS COD_PLANO, PG.NOME AS DESCR_PLANO, PG.NATUREZA, "
                                       "SUM(COALESCE(P.VR_LIQ_SERV, 0)) AS VALOR FROM VEN_BASIC B")
        + kNotasServico
        + QStringLiteral(" LEFT JOIN VEN_PLANO P ON P.CHAVE_TABELA = B.CHAVE_TABELA + 0 LEFT JOIN PLANOS_PG PG ON "
                         "PG.CODIGO_PLANO = P.CODIGO_PLANO + 0 WHERE 1 = 1")
        + f.sql
        + QStringLiteral(" GROUP BY B.CHAVE_TABELA, P.CODIGO_PLANO, PG.NOME, PG.NATUREZA) V GROUP BY V.COD_PLANO, "
                         "V.DESCR_PLANO, V.NATUREZA ORDER BY V.COD_PLANO");
    resumo(c, lerPlanos(c, sql, f.valores),
        c.p.resumido ? QStringLiteral("              [ P R E S T  S E R V I Ç O S ]")
                     : QStringLiteral("        [ R E S U M O  P R E S T  S E R V I Ç O S ]"),
        QStringLiteral("SERVIÇOS "));
}

struct Documento {
    qint64 chave = 0;
    QString numero, cliente, nome;
    Decimal valor;
};

// "(AV,CC)" per document of the list, read in one statement.
QHash<qint64, QStringList> abreviaturas(const Contexto& c, const QString& juncoes, const Filtro& f)
{
    QHash<qint64, QStringList> planos;
    QSqlQuery q = consultar(c,
        QStringLiteral("SELECT P.CHAVE_TABELA, PG.ABREVIATURA FROM VEN_BASIC B") + juncoes
            + QStringLiteral(" JOIN VEN_PLANO P ON P.CHAVE_TABELA = B.CHAVE_TABELA + 0 JOIN PLANOS_PG PG ON "
                             "PG.CODIGO_PLANO = P.CODIGO_PLANO + 0 WHERE 1 = 1")
            + f.sql + QStringLiteral(" ORDER BY P.CHAVE_TABELA, P.ORDEM"),
        f.valores);
    while (q.next())
        planos[q.value(0).toLongLong()] << textoDoCampo(q, 1).trimmed();
    return planos;
}

// The detail lines of a list, columns lined up: single-plan texts padded to the widest, client codes too.
void linhasDaLista(Contexto& c, const QList<Documento>& docs, const QHash<qint64, QStringList>* planos,
    const QString& antesCliente, const QString& tipoMovimento)
{
    QStringList textosPlano;
    int lPlano = 0, lCliente = 0;
    for (const Documento& d : docs) {
        const QStringList p = planos ? planos->value(d.chave) : QStringList();
        textosPlano << (planos ? QStringLiteral("(") + p.join(QLatin1Char(',')) + QStringLiteral(")") : QString());
        if (p.size() == 1)
            lPlano = std::max(lPlano, static_cast<int>(textosPlano.last().size()));
        lCliente = std::max(lCliente, static_cast<int>(d.cliente.size()));
    }
    for (int i = 0; i < docs.size(); ++i) {
        const Documento& d = docs[i];
        const bool umPlano = planos && planos->value(d.chave).size() == 1;
        const QString plano = umPlano ? textosPlano[i].leftJustified(lPlano) : textosPlano[i];
        informativa(c, d.numero + plano + antesCliente + d.cliente.leftJustified(lCliente) + QLatin1Char(' ') + d.nome,
            d.valor, QStringLiteral("SIMPLES"), tipoMovimento, true);
    }
}

// One list of documents: its statement's pieces, written in code.
struct DefinicaoLista {
    QString numero; // column of the document's number
    QString valor; // column of its amount
    QString juncoes; // joins after VEN_BASIC B
    QString ordem; // ORDER BY columns
    QString prefixo; // before the number
};

struct Lista {
    QList<Documento> docs;
    Decimal total;
};

// The documents of a list and their total. Summarised, only the total is shown: the database sums the
// amounts, each rounded to the cent as a listed one is.
Lista lerLista(const Contexto& c, const DefinicaoLista& d, const Filtro& f)
{
    const QString deOnde = QStringLiteral(" FROM VEN_BASIC B") + d.juncoes + QStringLiteral(" WHERE 1 = 1") + f.sql;
    Lista l;
    if (c.p.resumido) {
        QSqlQuery q = consultar(c,
            QStringLiteral("SELECT SUM(CAST(") + d.valor + QStringLiteral(" AS NUMERIC(18, 2)))") + deOnde, f.valores);
        if (q.next())
            l.total = decimalDoCampo(q, 0);
        return l;
    }
    QSqlQuery q = consultar(c,
        QStringLiteral("SELECT B.CHAVE_TABELA, ") + d.numero + QStringLiteral(", B.CODIGO_CLIENTE, C.NOME, ") + d.valor
            + deOnde + QStringLiteral(" ORDER BY ") + d.ordem,
        f.valores);
    while (q.next()) {
        l.docs << Documento { q.value(0).toLongLong(), d.prefixo + textoDoCampo(q, 1).trimmed(),
            textoDoCampo(q, 2).trimmed(), textoDoCampo(q, 3), centavos(decimalDoCampo(q, 4)) };
        l.total = l.total + l.docs.last().valor;
    }
    return l;
}

Decimal listaPedidos(Contexto& c)
{
    marcador(c, QStringLiteral("LN_VAZIA"));
    Filtro f { QStringLiteral(" AND ") + Venda_Conta_No_Turno(QStringLiteral("B"))
            + QStringLiteral(" AND B.TIPO_DOC = 'PED'"),
        {} };
    f += c.periodo(QStringLiteral("B.DATA_EMISSAO"));
    f += c.filtroVendas();
    const Lista l = lerLista(c,
        { QStringLiteral("B.NR_PED_ORC_OS"), QStringLiteral("B.VR_TOTAL_LIQUIDO"), kClientes,
            QStringLiteral("B.DATA_EMISSAO, B.CHAVE_TABELA"), {} },
        f);
    if (!c.p.resumido) {
        const auto planos = abreviaturas(c, {}, f);
        linhasDaLista(c, l.docs, &planos, QStringLiteral(" Cli "), QStringLiteral("PEDIDO"));
    }
    if (l.total > Decimal()) {
        informativa(c, QStringLiteral("Total Pedidos:"), l.total, QStringLiteral("LN_SUBTOT"),
            QStringLiteral("TOTAL_PEDIDOS"), false);
        if (!c.p.resumido)
            marcador(c, QStringLiteral("LN_VAZIA"));
    }
    return l.total;
}

void listaNotasServico(Contexto& c, const Decimal& totalPedidos)
{
    const Filtro f = filtroNotasServico(c);
    const Lista l = lerLista(c,
        { QStringLiteral("N.NR_NF_T1C5"), QStringLiteral("N.SERV_VALOR_LIQ_T1C29"), kNotasServico + kClientes,
            QStringLiteral("B.DATA_EMISSAO, B.CHAVE_TABELA"), QStringLiteral("NF_SERV-") },
        f);
    if (!c.p.resumido) {
        const auto planos = abreviaturas(c, kNotasServico, f);
        linhasDaLista(c, l.docs, &planos, QStringLiteral(" Cli "), QStringLiteral("PEDIDO"));
    }
    if (l.total > Decimal()) {
        informativa(c, QStringLiteral("Total Serviços:"), l.total, QStringLiteral("LN_SUBTOT"),
            QStringLiteral("TOTAL_PEDIDOS"), false);
        if (totalPedidos > Decimal())
            informativa(
                c, QStringLiteral("Total Vendas:"), totalPedidos + l.total, QStringLiteral("LN_SUBTOT"), {}, false);
        if (!c.p.resumido)
            marcador(c, QStringLiteral("LN_VAZIA"));
    }
}

void listaOrdensServico(Contexto& c)
{
    Filtro f { QStringLiteral(" AND B.TIPO_DOC = 'OS'"), {} };
    f += c.periodo(QStringLiteral("B.DATA_QUITACAO"));
    f += c.filtroVendas();
    const Lista l = lerLista(c,
        { QStringLiteral("B.NR_PED_ORC_OS"), QStringLiteral("B.VR_TOTAL_LIQUIDO"), kClientes,
            QStringLiteral("B.DATA_QUITACAO, B.CHAVE_TABELA"), {} },
        f);
    if (!c.p.resumido)
        linhasDaLista(c, l.docs, nullptr, QStringLiteral(" CLI "), QStringLiteral("OS"));
    if (l.total > Decimal()) {
        informativa(
            c, QStringLiteral("Total O.S."), l.total, QStringLiteral("LN_SUBTOT"), QStringLiteral("TOTAL_OS"), false);
        if (!c.p.resumido)
            marcador(c, QStringLiteral("LN_VAZIA"));
    }
}

// A sale of these days altered once its shift was closed: its plans now hold the new money, and the difference went
// into the day open at the alteration. Here that difference is taken back, so the closed shift reads the sale as it
// closed.
void alteracoesEmTurnoPosterior(Contexto& c)
{
    const Filtro f = filtroVendasDoPeriodo(c);
    QSqlQuery q = consultar(c,
        QStringLiteral("SELECT X.HISTORICO, X.DATA, X.TURNO, X.VALOR, T.TIPO FROM CAIXA X JOIN CONTAS T ON T.CONTA = "
                       "X.NUMERO_CONTA + 0 JOIN VEN_BASIC B ON X.CHAVE_VENDA = B.CHAVE_TABELA + 0 WHERE ")
            + Linha_De_Alteracao_Da_Venda(QStringLiteral("X")) + f.sql + QStringLiteral(" ORDER BY X.CHAVE_CAIXA + 0"),
        f.valores);
    while (q.next()) {
        const QString descricao = textoDoCampo(q, 0).trimmed() + QStringLiteral(" EM ")
            + q.value(1).toDate().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" TURNO ")
            + textoDoCampo(q, 2).trimmed();
        const Decimal valor = decimalDoCampo(q, 3);
        if (textoDoCampo(q, 4).trimmed() == QLatin1String("E"))
            saida(c, descricao, valor, QStringLiteral("VENDA"));
        else
            entrada(c, descricao, valor, QStringLiteral("VENDA"));
    }
}

} // namespace

void secaoVendas(Contexto& c)
{
    if (c.p.resumido) {
        resumoVendas(c);
        resumoServicos(c);
    }
    const Decimal pedidos = listaPedidos(c);
    listaNotasServico(c, pedidos);
    listaOrdensServico(c);
    if (!c.p.resumido) {
        resumoVendas(c);
        resumoServicos(c);
    }
    alteracoesEmTurnoPosterior(c);
}

} // namespace pellurix::demonstrativo
