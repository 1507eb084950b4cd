#include "testsupport/passeio/verdades/ConsultasVerdades.h"
#include "testsupport/passeio/verdades/GruposVerdades.h"

#include <QMap>
#include <QSet>
#include <algorithm>
#include <map>
#include <tuple>

namespace pellurix::passeio {

using namespace verdades;

namespace {

// A stock row: a product's or a sub-product's column of one branch.
struct Lugar {
    int filial = 0;
    bool subProduto = false;
    QString codigo;
    bool operator<(const Lugar& o) const
    {
        return std::tie(filial, subProduto, codigo) < std::tie(o.filial, o.subProduto, o.codigo);
    }
    QString texto() const
    {
        return QStringLiteral("%1 %2 na filial %3")
            .arg(subProduto ? QStringLiteral("sub-produto") : QStringLiteral("produto"), codigo)
            .arg(filial);
    }
};

// What the product register says of how a product's stock moves.
struct Cadastro {
    QMap<QString, std::pair<QString, Decimal>>
        detentor; // product -> the product or sub-product holding its stock, factor
    QSet<QString> produtos; // PRODUTOS codes
    QSet<QString> subProdutos; // SUB_PRODUTO codes
    QMap<QString, QList<std::pair<QString, Decimal>>> composicao; // product -> its sub-products and quantity per unit
    QSet<QString> detentores; // products holding another's stock

    static Cadastro ler()
    {
        Cadastro c;
        for (const Linha& l : linhas(QStringLiteral("SELECT CODIGO FROM PRODUTOS")))
            c.produtos.insert(texto(l.at(0)));
        for (const Linha& l : linhas(QStringLiteral("SELECT CODIGO FROM SUB_PRODUTO")))
            c.subProdutos.insert(texto(l.at(0)));
        for (const Linha& l : linhas(QStringLiteral("SELECT CODIGO, PRODUTO_BAIXA, QTDE_BAIXA_PROD FROM PRODUTOS WHERE "
                                                    "TRIM(COALESCE(PRODUTO_BAIXA, '')) <> ''"))) {
            c.detentor.insert(texto(l.at(0)), { texto(l.at(1)), decimal(l.at(2)) });
            c.detentores.insert(texto(l.at(1)));
        }
        for (const Linha& l :
            linhas(QStringLiteral("SELECT CODIGO_PRODUTO, CODIGO_SUB_PRODUTO, QTDE_UTILIZADA FROM SUB_PRODUTO_ITENS")))
            c.composicao[texto(l.at(0))] << std::pair { texto(l.at(1)), decimal(l.at(2)) };
        return c;
    }
    // A product whose own column is its stock and nothing else's.
    bool simples(const QString& codigo) const
    {
        return !detentor.contains(codigo) && !detentores.contains(codigo) && !composicao.contains(codigo);
    }
};

// One movement as its stock column keeps it: a sub-product's column has two places, a product's four, and each
// movement is stored rounded (half away from zero), so the sum of unrounded movements would drift from the column.
Decimal comoAColuna(const Decimal& quantidade, bool subProduto)
{
    const Decimal q = quantidade.abs().arredondado(subProduto ? 2 : 4, Arredondamento::MeioParaCima);
    return quantidade.negativo() ? -q : q;
}

// The one rule: a product whose stock another holds moves the holder (its factor times the quantity), whether the
// holder is a product or a sub-product; a product made of sub-products consumes them when it leaves to a customer,
// and the undoing of that exit (a cancellation, a return, a reopening) is the exit no longer being live; entries
// move no sub-product.
void mover(std::map<Lugar, Decimal>& movimento, const Cadastro& c, int filial, const QString& codigo,
    const Decimal& quantidade, bool paraCliente)
{
    if (const auto d = c.detentor.constFind(codigo); d != c.detentor.cend()) {
        // The holder is a product when the register has it as one, else a sub-product.
        const QString& detentor = d->first;
        const bool subProduto = !c.produtos.contains(detentor) && c.subProdutos.contains(detentor);
        movimento[{ filial, subProduto, detentor }] += comoAColuna(quantidade * d->second, subProduto);
    } else {
        movimento[{ filial, false, codigo }] += comoAColuna(quantidade, false);
    }
    if (!paraCliente)
        return;
    for (const auto& [sub, porUnidade] : c.composicao.value(codigo))
        movimento[{ filial, true, sub }] += comoAColuna(quantidade * porUnidade, true);
}

bool configurado(const QString& chave, int filial, const QString& padrao)
{
    const QString v = configuracao(chave, filial);
    return (v.isEmpty() ? padrao : v) == QLatin1String("S");
}

// Every stock movement of the live documents, day 0's included (a walk alters and deletes them too): orders, closed
// service orders, exchanged goods of returns, NF-e of their own, purchases, adjustments, transfers.
std::map<Lugar, Decimal> movimentosDosDocumentos(const Cadastro& c)
{
    std::map<Lugar, Decimal> movimento;
    QMap<int, bool> pedidoBaixa, nfBaixa, osBaixa;
    for (const int filial : filiais()) {
        pedidoBaixa.insert(
            filial, configurado(QStringLiteral("Pedido-Bx_Estoque_Pedido"), filial, QStringLiteral("N")));
        nfBaixa.insert(filial, configurado(QStringLiteral("Nota_Fiscal-Baixar_Estoque"), filial, QStringLiteral("N")));
        osBaixa.insert(
            filial, configuracao(QStringLiteral("OS-Atualizar_Estoque_Fechamento"), filial) != QLatin1String("N"));
    }
    // Sales leaving to customers: kind, branch of the document (its settings), stock branch, product, quantity. A
    // table's order only records what was served until the table is closed into the order form, which takes its
    // stock (JA_BAIXOU_ESTOQ_CONTROLE_MESA "N" until then).
    for (const Linha& l : linhas(QStringLiteral(
             "SELECT B.TIPO_DOC, B.FILIAL, COALESCE(B.FILIAL_ESTOQUE, B.FILIAL), I.CODIGO_PRODUTO, I.QTDE, "
             "B.ESTOQUE_OS, F.OPERACAO FROM VEN_BASIC B JOIN VEN_ITENS I ON I.CHAVE_TABELA = B.CHAVE_TABELA LEFT "
             "JOIN VEN_NF F ON F.CHAVE_TABELA = B.CHAVE_TABELA WHERE COALESCE(B.CANCELADO, 'N') <> 'S' AND "
             "((B.TIPO_DOC = 'PED' AND COALESCE(B.JA_BAIXOU_ESTOQ_CONTROLE_MESA, '') <> 'N') OR "
             "(B.TIPO_DOC = 'OS' AND B.STATUS IN ('F', 'Q')) OR (B.TIPO_DOC = 'NF' AND B.NR_PED_ORC_OS NOT "
             "STARTING WITH 'INUTILIZAR' AND COALESCE(F.PEDIDO_RECUPERADO, 0) = 0 AND COALESCE(B.ORIGEM_DOC, '') "
             "= '' AND COALESCE(TRIM(F.STATUS_NF), '') NOT IN ('101', '135', '151', '155', '102', '206', '256', "
             "'563', '110', '205', '301', '302', '303')))"))) {
        const QString tipo = texto(l.at(0));
        const int filial = l.at(1).toInt();
        const bool move = tipo == QLatin1String("PED") ? pedidoBaixa.value(filial)
            : tipo == QLatin1String("OS")
            ? (l.at(5).isNull() ? osBaixa.value(filial) : texto(l.at(5)) == QLatin1String("S"))
            : nfBaixa.value(filial);
        if (!move)
            continue;
        const bool entrada = tipo == QLatin1String("NF") && texto(l.at(6)) == QLatin1String("E");
        mover(movimento, c, l.at(2).toInt(), texto(l.at(3)), entrada ? decimal(l.at(4)) : -decimal(l.at(4)), !entrada);
    }
    // Goods a client took in exchange leave from the stock branch of the sale returned.
    for (const Linha& l : linhas(QStringLiteral(
             "SELECT COALESCE(B.FILIAL_ESTOQUE, B.FILIAL), I.CODIGO_PRODUTO, I.QTDE_DEVOLVIDA FROM TROCA T JOIN "
             "TROCA_PEDIDO P ON P.CHAVE_TROCA = T.CHAVE_TROCA JOIN TROCA_ITENS I ON I.CHAVE_TROCA_PEDIDO = "
             "P.CHAVE JOIN "
             "VEN_BASIC B ON B.CHAVE_TABELA = P.CHAVE_VENBASIC WHERE I.TIPO = 'S'")))
        mover(movimento, c, l.at(0).toInt(), texto(l.at(1)), -decimal(l.at(2)), true);
    // Purchases (not purchase orders): product lines enter; a sub-product line enters the sub-product.
    for (const Linha& l : linhas(QStringLiteral("SELECT COALESCE(C.FILIAL_ESTOQUE, C.FILIAL), I.TIPO, "
                                                "I.CODIGO_PRODUTO, I.CODIGO_SUB_PRODUTO, I.QTDE FROM "
                                                "COM_BASIC C JOIN COM_ITENS I ON I.CHAVE_COMPRA = C.CHAVE_COMPRA WHERE "
                                                "COALESCE(C.TIPO, '') <> 'OC'"))) {
        if (texto(l.at(1)) == QLatin1String("SP"))
            movimento[{ l.at(0).toInt(), true, texto(l.at(3)) }] += comoAColuna(decimal(l.at(4)), true);
        else
            mover(movimento, c, l.at(0).toInt(), texto(l.at(2)), decimal(l.at(4)), false);
    }
    for (const Linha& l :
        linhas(QStringLiteral("SELECT FILIAL, CODIGO_PRODUTO, IIF(TIPO_AJUSTE = 'S', -QTDE, QTDE) FROM "
                              "AJUST_EST")))
        mover(movimento, c, l.at(0).toInt(), texto(l.at(1)), decimal(l.at(2)), false);
    for (const Linha& l : linhas(QStringLiteral("SELECT T.ORIGEM, T.DESTINO, I.CODIGO_PRODUTO, I.QTDE FROM TRF_BASIC T "
                                                "JOIN TRF_ITENS I ON I.CHAVE_TRANSF = "
                                                "T.CHAVE_TRANSF WHERE COALESCE(T.STATUS, '') <> 'C'"))) {
        mover(movimento, c, l.at(0).toInt(), texto(l.at(2)), -decimal(l.at(3)), false);
        mover(movimento, c, l.at(1).toInt(), texto(l.at(2)), decimal(l.at(3)), false);
    }
    return movimento;
}

QString chave(const Lugar& l)
{
    return QStringLiteral("%1|%2|%3").arg(l.filial).arg(l.subProduto ? 'S' : 'P').arg(l.codigo);
}

// Every product's and sub-product's stock per branch = day 0's + what the live documents move now - what day 0's
// documents moved then; `simples` chooses the products whose own column is their stock alone, or the others (held,
// holding, made of sub-products, and the sub-products).
QStringList conferirEstoque(const ContextoVerdades& ctx, bool simples)
{
    const Cadastro c = Cadastro::ler();
    std::map<Lugar, Decimal> movimento = movimentosDosDocumentos(c);
    for (auto& [lugar, movido] : movimento)
        movido -= ctx.diaZero.estoqueDosDocumentos.value(chave(lugar));
    QStringList falhas;
    QSet<QString> semEstoque; // services and the waiter's charge
    for (const Linha& l : linhas(QStringLiteral("SELECT CODIGO FROM PRODUTOS WHERE TIPO = 'S'")))
        semEstoque.insert(texto(l.at(0)).toUpper());
    for (const int filial : filiais())
        semEstoque.insert(configuracao(QStringLiteral("PEDIDO-COD_PROD_REF_SERVICO_GARCON"), filial));
    for (const int filial : filiais()) {
        const QString coluna = QStringLiteral("ESTOQUE_ATUAL_FILIAL%1").arg(filial);
        const auto conferir = [&](const Lugar& lugar, const Decimal& atual, const Decimal& inicial) {
            const auto m = movimento.find(lugar);
            const Decimal movido
                = m == movimento.end() ? -ctx.diaZero.estoqueDosDocumentos.value(chave(lugar)) : m->second;
            if (atual != inicial + movido)
                falhas << QStringLiteral("estoque do %1 é %2; dia zero %3 + movimentos %4 = %5")
                              .arg(lugar.texto(), quantidade(atual), quantidade(inicial), quantidade(movido),
                                  quantidade(inicial + movido));
        };
        for (const Linha& l : linhas(QStringLiteral("SELECT CODIGO, %1 FROM PRODUTOS ORDER BY CODIGO").arg(coluna))) {
            const QString codigo = texto(l.at(0));
            if (semEstoque.contains(codigo.toUpper()) || c.simples(codigo) != simples)
                continue;
            conferir({ filial, false, codigo }, decimal(l.at(1)), ctx.diaZero.produtos.value(filial).value(codigo));
        }
        if (simples)
            continue;
        for (const Linha& l :
            linhas(QStringLiteral("SELECT CODIGO, %1 FROM SUB_PRODUTO ORDER BY CODIGO").arg(coluna))) {
            const QString codigo = texto(l.at(0));
            conferir({ filial, true, codigo }, decimal(l.at(1)), ctx.diaZero.subProdutos.value(filial).value(codigo));
        }
    }
    return falhas;
}

// The average cost replayed over the live purchases in their order: each purchase line enters it with its
// quantity, its final unit cost and the stock before it (as the line recorded it), by the method the shop
// configured (1: from the cost price, 2: from the average). A purchase whose lines stayed out of it
// (ENTROU_CUSTO_MEDIO "N": the price question answered no, or no method configured) moves neither the average nor the
// cost price, but for a product that never had an average cost (none yet, nothing in stock before the line), which
// takes the line's cost (a line that gave it and was saved again records so: the stock it met then counts no more);
// one stored before the mark entered it. Which of such lines came first is the order they
// reached the stock, which no row keeps (an order turned into a purchase keeps its older key; two workstations take
// their keys and reach the stock in either order): any of them may have given the first cost.
QStringList conferirCustoMedio(const ContextoVerdades& ctx)
{
    struct Custo {
        Decimal medio, preco;
        bool comCompra = false;
        QList<Decimal> primeiros; // the costs of the lines that may have given the first one (medio is one of them)
    };
    QMap<QString, Custo> custos;
    const auto primeiroDoDiaZero
        = [&](const QString& codigo) { return ctx.diaZero.primeiroCustoDoDiaZero.contains(codigo); };
    for (const Linha& l : linhas(QStringLiteral("SELECT CODIGO, CUSTO_MEDIO, PCO_CUSTO FROM PRODUTOS"))) {
        const QString codigo = texto(l.at(0));
        custos.insert(codigo,
            { primeiroDoDiaZero(codigo) ? Decimal() : ctx.diaZero.custoMedio.value(codigo), decimal(l.at(2)), false,
                {} });
    }
    for (const Linha& l : linhas(QStringLiteral(
             "SELECT C.FILIAL, I.CODIGO_PRODUTO, I.QTDE, I.CUSTO_UNITARIO, I.ESTOQ_ANTERIOR, "
             "COALESCE(C.ENTROU_CUSTO_MEDIO, 'S'), COALESCE(I.DEU_CUSTO_MEDIO, 'N'), C.CHAVE_COMPRA, C.DATA "
             "FROM COM_BASIC C JOIN COM_ITENS I ON I.CHAVE_COMPRA = C.CHAVE_COMPRA WHERE COALESCE(C.TIPO, '') "
             "<> 'OC' AND COALESCE(I.TIPO, 'PF') = 'PF' ORDER BY C.CHAVE_COMPRA, I.ORDEM"))) {
        // Day 0's purchases are in its average costs, but for a first cost one of them gave; its orders turned into
        // purchases are not.
        if (l.at(8).toDate() < ctx.inicio && !ctx.diaZero.ordensDeCompra.contains(l.at(7).toLongLong())
            && !primeiroDoDiaZero(texto(l.at(1))))
            continue;
        const QString metodo = configuracao(QStringLiteral("Produtos-CalcularCustoMedio"), l.at(0).toInt());
        Custo& c = custos[texto(l.at(1))];
        const Decimal q = decimal(l.at(2));
        const Decimal custo = decimal(l.at(3));
        const Decimal s = decimal(l.at(4));
        c.comCompra = true;
        if (texto(l.at(5)) == QLatin1String("N")) {
            const bool deuOPrimeiro = texto(l.at(6)) == QLatin1String("S");
            if ((!(s > Decimal()) || deuOPrimeiro) && !custo.isZero() && (c.medio.isZero() || !c.primeiros.isEmpty())) {
                if (c.medio.isZero())
                    c.medio = custo;
                c.primeiros << custo;
            }
            continue;
        }
        c.primeiros.clear();
        if (metodo == QLatin1String("1")) {
            if (!s.isZero() && !c.preco.isZero() && !q.isZero() && !(s + q).isZero())
                c.medio = (c.preco * s + custo * q).dividido(s + q, 8, Arredondamento::MeioParaCima);
            else if (!q.isZero())
                c.medio = custo;
        } else if (metodo == QLatin1String("2") && !(s + q).isZero()) {
            c.medio = (c.medio * s + custo * q).dividido(s + q, 8, Arredondamento::MeioParaCima);
        }
        c.preco = custo;
    }
    QStringList falhas;
    for (const Linha& l : linhas(QStringLiteral("SELECT CODIGO, CUSTO_MEDIO FROM PRODUTOS ORDER BY CODIGO"))) {
        const Custo c = custos.value(texto(l.at(0)));
        // A product registered during the walk (an imported invoice's item) took its first average cost from the
        // register, which no row keeps once purchases move it: nothing to replay it from.
        if (!c.comCompra || !ctx.diaZero.custoMedio.contains(texto(l.at(0))))
            continue;
        const auto quatroCasas = [](const Decimal& d) { return d.arredondado(4, Arredondamento::MeioParaCima); };
        const Decimal atual = decimal(l.at(1));
        const bool umDosPrimeiros = std::any_of(c.primeiros.cbegin(), c.primeiros.cend(),
            [&](const Decimal& p) { return quatroCasas(p) == quatroCasas(atual); });
        if (quatroCasas(atual) != quatroCasas(c.medio) && !umDosPrimeiros)
            falhas << QStringLiteral("custo médio do produto %1 é %2; as compras vivas dão %3")
                          .arg(texto(l.at(0)), atual.toString(4), c.medio.toString(4));
    }
    return falhas;
}

} // namespace

QMap<QString, Decimal> estoqueMovidoPelosDocumentos()
{
    QMap<QString, Decimal> movido;
    for (const auto& [lugar, quantidade] : movimentosDosDocumentos(Cadastro::ler()))
        movido.insert(chave(lugar), quantidade);
    return movido;
}

QList<Verdade> verdadesDoEstoque()
{
    return {
        { QStringLiteral("estoque.produtos_simples"), {},
            [](const ContextoVerdades& c) { return conferirEstoque(c, true); } },
        { QStringLiteral("estoque.vinculados"), {},
            [](const ContextoVerdades& c) { return conferirEstoque(c, false); } },
        { QStringLiteral("estoque.custo_medio"), {}, conferirCustoMedio },
    };
}

} // namespace pellurix::passeio
