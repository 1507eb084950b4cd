#include "stock/Inventario.h"

#include "shared/core/Erros.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/estoque/Estoque.h"

#include <QHash>
#include <QSqlQuery>

namespace pellurix::estoque {
namespace {

// The product conditions every statement shares (alias P), with their values.
struct CondicaoProdutos {
    QString texto;
    QVariantList valores;
};

CondicaoProdutos condicaoProdutos(const FiltroInventario& f)
{
    CondicaoProdutos c { QStringLiteral(" and P.CODIGO <> '' and P.TIPO = 'P'"), {} };
    const auto faixa = [&c](const char* coluna, const FaixaCodigos& faixa) {
        if (faixa.inicial) {
            c.texto += QStringLiteral(" and P.%1 >= ?").arg(QLatin1String(coluna));
            c.valores << *faixa.inicial;
        }
        if (faixa.final) {
            c.texto += QStringLiteral(" and P.%1 <= ?").arg(QLatin1String(coluna));
            c.valores << *faixa.final;
        }
    };
    faixa("CODIGO_GRUPO", f.grupo);
    faixa("CODIGO_SUB_GRUPO", f.subGrupo);
    faixa("CODIGO_FORNECEDOR", f.fornecedor);
    if (!f.listarDesativados)
        c.texto += QStringLiteral(" and coalesce(P.DESATIVADO, 'N') = 'N'");
    return c;
}

// One kind of movement dated after the day: how it is read and how undoing it moves the stock.
struct Movimento {
    const char* nome;
    const char* deOnde; // from ... where, with the movement's own ? values first
    const char* quantidade;
    int sinal; // +1: undoing it puts the quantity back; -1: undoing it takes the quantity out
    int valoresProprios; // how many of (data, filial) pairs it binds: 1 or 2
};

// A return's goods came back into the sale's branch. Undoing it takes them out again, except when its sale is
// itself undone as a later sale: the return already shrank that sale's lines.
const Movimento kMovimentos[] = {
    { "TabVendas",
        "from VEN_ITENS X join VEN_BASIC B on B.CHAVE_TABELA = X.CHAVE_TABELA "
        "where B.VENDA = 'S' and B.DATA_EMISSAO > ? and B.FILIAL_ESTOQUE = ?",
        "X.QTDE", +1, 1 },
    { "TabAjustes_Entrada", "from AJUST_EST X where X.TIPO_AJUSTE = 'E' and X.DATA_AJUSTE > ? and X.FILIAL = ?",
        "X.QTDE", -1, 1 },
    { "TabAjustes_Saida", "from AJUST_EST X where X.TIPO_AJUSTE = 'S' and X.DATA_AJUSTE > ? and X.FILIAL = ?",
        "X.QTDE", +1, 1 },
    { "TabCompras",
        "from COM_ITENS X join COM_BASIC B on B.CHAVE_COMPRA = X.CHAVE_COMPRA where B.DATA > ? and B.FILIAL = ?",
        "X.QTDE", -1, 1 },
    { "TabTrf_Ent",
        "from TRF_ITENS X join TRF_BASIC B on B.CHAVE_TRANSF = X.CHAVE_TRANSF "
        "where B.DATA > ? and B.DESTINO = ? and coalesce(B.STATUS, '') <> 'C'",
        "X.QTDE", -1, 1 },
    { "TabTrf_Sai",
        "from TRF_ITENS X join TRF_BASIC B on B.CHAVE_TRANSF = X.CHAVE_TRANSF "
        "where B.DATA > ? and B.ORIGEM = ? and coalesce(B.STATUS, '') <> 'C'",
        "X.QTDE", +1, 1 },
    { "TabDevolucoes",
        "from TROCA_ITENS X join TROCA_PEDIDO TP on TP.CHAVE = X.CHAVE_TROCA_PEDIDO "
        "join TROCA T on T.CHAVE_TROCA = TP.CHAVE_TROCA left join VEN_BASIC B on B.CHAVE_TABELA = TP.CHAVE_VENBASIC "
        "where X.TIPO = 'E' and T.DATA > ? and T.FILIAL = ? and not (coalesce(B.VENDA, '') = 'S' "
        "and coalesce(B.DATA_EMISSAO, date '1900-01-01') > ? and coalesce(B.FILIAL_ESTOQUE, 0) = ?)",
        "X.QTDE_DEVOLVIDA", -1, 2 },
    { "TabTrocas",
        "from TROCA_ITENS X join TROCA_PEDIDO TP on TP.CHAVE = X.CHAVE_TROCA_PEDIDO "
        "join TROCA T on T.CHAVE_TROCA = TP.CHAVE_TROCA where X.TIPO = 'S' and T.DATA > ? and T.FILIAL = ?",
        "X.QTDE_DEVOLVIDA", +1, 1 },
};

QSqlQuery abre(const QString& sql, const QVariantList& valores, const QString& nome)
{
    try {
        return Executa_Select(sql, valores);
    } catch (const std::exception& erro) {
        throw Erro(QString::fromUtf8(erro.what()) + QStringLiteral("|Erro SQL ao tentar abrir tabela temporária ")
            + nome);
    }
}

} // namespace

QList<LinhaInventario> Seleciona_Inventario(const FiltroInventario& filtro)
{
    const CondicaoProdutos produtos = condicaoProdutos(filtro);
    QHash<QString, Decimal> desfeito;
    for (const Movimento& m : kMovimentos) {
        QVariantList valores;
        for (int i = 0; i < m.valoresProprios; ++i)
            valores << filtro.data << filtro.filial;
        valores += produtos.valores;
        QSqlQuery q = abre(QStringLiteral("select X.CODIGO_PRODUTO, sum(%1) %2 and exists (select 1 from PRODUTOS P "
                                          "where P.CODIGO = X.CODIGO_PRODUTO%3) group by X.CODIGO_PRODUTO")
                               .arg(QLatin1String(m.quantidade), QLatin1String(m.deOnde), produtos.texto),
            valores, QLatin1String(m.nome));
        while (q.next()) {
            Decimal& d = desfeito[q.value(0).toString()];
            d += m.sinal > 0 ? decimalDoCampo(q, 1) : -decimalDoCampo(q, 1);
        }
    }

    QList<LinhaInventario> linhas;
    QSqlQuery q = abre(QStringLiteral("select P.CODIGO, P.NOME, P.CODIGO_MERCOSUL, coalesce(P.PCO_CUSTO, 0), "
                                      "coalesce(P.%1, 0) from PRODUTOS P where 1 = 1%2 order by P.NOME, P.CODIGO")
                           .arg(colunaEstoqueDaFilial(filtro.filial), produtos.texto),
        produtos.valores, QStringLiteral("TabProdutos"));
    while (q.next()) {
        LinhaInventario l;
        l.codigo = q.value(0).toString();
        l.nome = q.value(1).toString();
        l.ncm = q.value(2).toString();
        l.custo = decimalDoCampo(q, 3);
        l.estoqueAtual = decimalDoCampo(q, 4);
        l.saldoNaData = l.estoqueAtual + desfeito.value(l.codigo);
        if ((l.saldoNaData == Decimal() && !filtro.listarZero) || (l.saldoNaData < Decimal() && !filtro.listarNegativo))
            continue;
        l.valor = (l.custo * l.saldoNaData).arredondado(2, Arredondamento::MeioParaCima);
        linhas << l;
    }
    return linhas;
}

Decimal Total_Inventario(const QList<LinhaInventario>& linhas)
{
    Decimal total;
    for (const LinhaInventario& l : linhas)
        total += l.valor;
    return total;
}

QString Arquivo_Inventario(const QDate& data, bool planilha)
{
    return QStringLiteral("Inventario_%1.%2")
        .arg(data.year(), 4, 10, QLatin1Char('0'))
        .arg(planilha ? QStringLiteral("XLS") : QStringLiteral("PDF"));
}

} // namespace pellurix::estoque
