#include "testsupport/passeio/verdades/ConsultasVerdades.h"
#include "testsupport/passeio/verdades/GruposVerdades.h"

#include <QMap>
#include <QSet>
#include <set>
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
        }
        for (const Linha& l :
            linhas(QStringLiteral("SELECT CODIGO_PRODUTO, CODIGO_SUB_PRODUTO, QTDE_UTILIZADA FROM SUB_PRODUTO_ITENS")))
            c.composicao[texto(l.at(0))] << std::pair { texto(l.at(1)), decimal(l.at(2)) };
        return c;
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

// A document as the stock ledger names it: its kind (MOV_ESTOQUE.TIPO_DOC) and key.
using Documento = std::pair<QString, qint64>;
// What each live document moves by the rule, stock row by stock row, as the columns take it.
using MovimentoPorDocumento = std::map<Documento, std::map<Lugar, Decimal>>;

// Every stock movement of the live documents, by document, day 0's included (a walk alters and deletes them too):
// orders, closed service orders, exchanged goods of returns, NF-e of their own, purchases, adjustments, transfers.
// A sale's returned goods shrank its lines: they are in what its live lines move.
MovimentoPorDocumento movimentosDosDocumentos(const Cadastro& c)
{
    MovimentoPorDocumento movimento;
    QMap<int, bool> pedidoBaixa, nfBaixa, osBaixa;
    for (const int filial : filiais()) {
        pedidoBaixa.insert(
            filial, configurado(QStringLiteral("Pedido-Bx_Estoque_Pedido"), filial, QStringLiteral("N")));
        nfBaixa.insert(filial, configurado(QStringLiteral("Nota_Fiscal-Baixar_Estoque"), filial, QStringLiteral("N")));
        osBaixa.insert(
            filial, configuracao(QStringLiteral("OS-Atualizar_Estoque_Fechamento"), filial) != QLatin1String("N"));
    }
    // An order's services and the waiter's charge take nothing from stock.
    QSet<QString> semEstoque;
    for (const Linha& l : linhas(QStringLiteral("SELECT CODIGO FROM PRODUTOS WHERE TIPO = 'S'")))
        semEstoque.insert(texto(l.at(0)).toUpper());
    for (const int filial : filiais())
        semEstoque.insert(configuracao(QStringLiteral("PEDIDO-COD_PROD_REF_SERVICO_GARCON"), filial));
    // Sales leaving to customers: kind, branch of the document (its settings), stock branch, product, quantity. A
    // table's order only records what was served until the table is closed into the order form, which takes its
    // stock (JA_BAIXOU_ESTOQ_CONTROLE_MESA "N" until then).
    for (const Linha& l : linhas(QStringLiteral(
             "SELECT B.TIPO_DOC, B.FILIAL, COALESCE(B.FILIAL_ESTOQUE, B.FILIAL), I.CODIGO_PRODUTO, I.QTDE, "
             "B.ESTOQUE_OS, F.OPERACAO, B.CHAVE_TABELA FROM VEN_BASIC B JOIN VEN_ITENS I ON I.CHAVE_TABELA = "
             "B.CHAVE_TABELA LEFT JOIN VEN_NF F ON F.CHAVE_TABELA = B.CHAVE_TABELA WHERE COALESCE(B.CANCELADO, 'N') "
             "<> 'S' AND ((B.TIPO_DOC = 'PED' AND COALESCE(B.JA_BAIXOU_ESTOQ_CONTROLE_MESA, '') <> 'N') OR "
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
        if (!move || (tipo == QLatin1String("PED") && semEstoque.contains(texto(l.at(3)).toUpper())))
            continue;
        const bool entrada = tipo == QLatin1String("NF") && texto(l.at(6)) == QLatin1String("E");
        mover(movimento[{ QStringLiteral("VEN"), l.at(7).toLongLong() }], c, l.at(2).toInt(), texto(l.at(3)),
            entrada ? decimal(l.at(4)) : -decimal(l.at(4)), !entrada);
    }
    // Goods a client took in exchange leave from the stock branch of the sale returned.
    for (const Linha& l : linhas(QStringLiteral(
             "SELECT COALESCE(B.FILIAL_ESTOQUE, B.FILIAL), I.CODIGO_PRODUTO, I.QTDE_DEVOLVIDA, T.CHAVE_TROCA FROM "
             "TROCA T JOIN TROCA_PEDIDO P ON P.CHAVE_TROCA = T.CHAVE_TROCA JOIN TROCA_ITENS I ON "
             "I.CHAVE_TROCA_PEDIDO = P.CHAVE JOIN VEN_BASIC B ON B.CHAVE_TABELA = P.CHAVE_VENBASIC WHERE I.TIPO = "
             "'S'")))
        mover(movimento[{ QStringLiteral("TRC"), l.at(3).toLongLong() }], c, l.at(0).toInt(), texto(l.at(1)),
            -decimal(l.at(2)), true);
    // Purchases (not purchase orders): product lines enter; a sub-product line enters the sub-product.
    for (const Linha& l : linhas(QStringLiteral("SELECT COALESCE(C.FILIAL_ESTOQUE, C.FILIAL), I.TIPO, "
                                                "I.CODIGO_PRODUTO, I.CODIGO_SUB_PRODUTO, I.QTDE, C.CHAVE_COMPRA FROM "
                                                "COM_BASIC C JOIN COM_ITENS I ON I.CHAVE_COMPRA = C.CHAVE_COMPRA WHERE "
                                                "COALESCE(C.TIPO, '') <> 'OC'"))) {
        auto& daCompra = movimento[{ QStringLiteral("COM"), l.at(5).toLongLong() }];
        if (texto(l.at(1)) == QLatin1String("SP"))
            daCompra[{ l.at(0).toInt(), true, texto(l.at(3)) }] += comoAColuna(decimal(l.at(4)), true);
        else
            mover(daCompra, c, l.at(0).toInt(), texto(l.at(2)), decimal(l.at(4)), false);
    }
    for (const Linha& l : linhas(QStringLiteral(
             "SELECT FILIAL, CODIGO_PRODUTO, IIF(TIPO_AJUSTE = 'S', -QTDE, QTDE), NUMERO_AJUSTE FROM AJUST_EST")))
        mover(movimento[{ QStringLiteral("AJU"), l.at(3).toLongLong() }], c, l.at(0).toInt(), texto(l.at(1)),
            decimal(l.at(2)), false);
    for (const Linha& l : linhas(QStringLiteral("SELECT T.ORIGEM, T.DESTINO, I.CODIGO_PRODUTO, I.QTDE, T.CHAVE_TRANSF "
                                                "FROM TRF_BASIC T JOIN TRF_ITENS I ON I.CHAVE_TRANSF = T.CHAVE_TRANSF "
                                                "WHERE COALESCE(T.STATUS, '') <> 'C'"))) {
        auto& daTransferencia = movimento[{ QStringLiteral("TRF"), l.at(4).toLongLong() }];
        mover(daTransferencia, c, l.at(0).toInt(), texto(l.at(2)), -decimal(l.at(3)), false);
        mover(daTransferencia, c, l.at(1).toInt(), texto(l.at(2)), decimal(l.at(3)), false);
    }
    return movimento;
}

// The stock row a ledger row names, from its TABELA, CODIGO and FILIAL columns at `coluna`.
Lugar lugarDoRazao(const Linha& l, int coluna)
{
    return { l.at(coluna + 2).toInt(), texto(l.at(coluna)) == QLatin1String("SUB_PRODUTO"), texto(l.at(coluna + 1)) };
}

// Every stock row of every branch is the sum of its rows in the ledger: no column moved without its row, no row
// written without its column.
QStringList conferirColunasDoRazao(const ContextoVerdades&)
{
    std::map<Lugar, Decimal> razao;
    for (const Linha& l : linhas(QStringLiteral(
             "SELECT TABELA, CODIGO, FILIAL, SUM(QTDE_ESTOQUE) FROM MOV_ESTOQUE GROUP BY TABELA, CODIGO, FILIAL")))
        razao[lugarDoRazao(l, 0)] = decimal(l.at(3));
    QStringList falhas;
    for (const int filial : filiais()) {
        const QString coluna = QStringLiteral("ESTOQUE_ATUAL_FILIAL%1").arg(filial);
        for (const bool subProduto : { false, true })
            for (const Linha& l :
                linhas(QStringLiteral("SELECT CODIGO, COALESCE(%1, 0) FROM %2 ORDER BY CODIGO")
                           .arg(coluna, subProduto ? QStringLiteral("SUB_PRODUTO") : QStringLiteral("PRODUTOS")))) {
                const Lugar lugar { filial, subProduto, texto(l.at(0)) };
                const auto r = razao.find(lugar);
                const Decimal noRazao = r == razao.end() ? Decimal() : r->second;
                if (decimal(l.at(1)) != noRazao)
                    falhas << QStringLiteral("estoque do %1 é %2; o razão soma %3")
                                  .arg(lugar.texto(), quantidade(decimal(l.at(1))), quantidade(noRazao));
            }
    }
    return falhas;
}

// Each document's rows in the ledger, reversals included, move what its live lines move by the rule: a cancelled or
// deleted document's rows sum to nothing, a document that moved nothing has none. Documents saved before the ledger
// began (a database an earlier version started) moved stock it never saw: left out.
QStringList conferirDocumentosDoRazao(const ContextoVerdades&)
{
    const MovimentoPorDocumento esperado = movimentosDosDocumentos(Cadastro::ler());
    QMap<QString, qint64> primeiraChave;
    for (const Linha& l : linhas(QStringLiteral("SELECT TIPO_DOC, PRIMEIRA_CHAVE FROM MOV_ESTOQUE_INICIO")))
        primeiraChave.insert(texto(l.at(0)), l.at(1).toLongLong());
    MovimentoPorDocumento razao;
    for (const Linha& l : linhas(QStringLiteral(
             "SELECT TIPO_DOC, CHAVE_DOC, TABELA, CODIGO, FILIAL, SUM(QTDE_ESTOQUE) FROM MOV_ESTOQUE WHERE TIPO_DOC "
             "IN ('VEN', 'COM', 'AJU', 'TRF', 'TRC') GROUP BY TIPO_DOC, CHAVE_DOC, TABELA, CODIGO, FILIAL")))
        razao[{ texto(l.at(0)), l.at(1).toLongLong() }][lugarDoRazao(l, 2)] = decimal(l.at(5));
    std::set<Documento> documentos;
    for (const auto& [d, _] : esperado)
        documentos.insert(d);
    for (const auto& [d, _] : razao)
        documentos.insert(d);
    QStringList falhas;
    for (const Documento& d : documentos) {
        if (d.second < primeiraChave.value(d.first, 0))
            continue;
        const std::map<Lugar, Decimal> vazio;
        const auto e = esperado.find(d);
        const auto r = razao.find(d);
        const std::map<Lugar, Decimal>& vivas = e == esperado.end() ? vazio : e->second;
        const std::map<Lugar, Decimal>& noRazao = r == razao.end() ? vazio : r->second;
        std::set<Lugar> lugares;
        for (const auto* m : { &vivas, &noRazao })
            for (const auto& [lugar, _] : *m)
                lugares.insert(lugar);
        const auto de = [](const std::map<Lugar, Decimal>& m, const Lugar& lugar) {
            const auto q = m.find(lugar);
            return q == m.end() ? Decimal() : q->second;
        };
        for (const Lugar& lugar : lugares) {
            const Decimal movido = de(noRazao, lugar);
            const Decimal vivo = de(vivas, lugar);
            if (movido != vivo)
                falhas << QStringLiteral("%1 %2: o razão move %3 do %4; suas linhas vivas movem %5")
                              .arg(d.first)
                              .arg(d.second)
                              .arg(quantidade(movido), lugar.texto(), quantidade(vivo));
        }
    }
    return falhas;
}

// The average cost replayed over the live purchases in the order they first came in (their first row in the stock
// ledger): each purchase line enters it with its quantity, its final unit cost and the stock it met (as the line
// recorded it, or as a purchase altered or deleted before it replayed it), by the method the shop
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
             "SELECT C.FILIAL, I.CODIGO_PRODUTO, I.QTDE, I.CUSTO_UNITARIO, COALESCE(I.ESTOQ_ENCONTRADO, "
             "I.ESTOQ_ANTERIOR), COALESCE(C.ENTROU_CUSTO_MEDIO, 'S'), COALESCE(I.DEU_CUSTO_MEDIO, 'N'), "
             "C.CHAVE_COMPRA, C.DATA, COALESCE((SELECT MIN(M.CHAVE) FROM MOV_ESTOQUE M WHERE M.TIPO_DOC = 'COM' AND "
             "M.CHAVE_DOC = C.CHAVE_COMPRA AND M.MOTIVO = 'COMPRA'), 0) FROM COM_BASIC C JOIN COM_ITENS I "
             "ON I.CHAVE_COMPRA = C.CHAVE_COMPRA WHERE COALESCE(C.TIPO, '') <> 'OC' AND COALESCE(I.TIPO, 'PF') = "
             "'PF' ORDER BY 10, C.CHAVE_COMPRA, I.ORDEM"))) {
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

QList<Verdade> verdadesDoEstoque()
{
    return {
        { QStringLiteral("estoque.colunas_do_razao"), {}, conferirColunasDoRazao },
        { QStringLiteral("estoque.razao_dos_documentos"), {}, conferirDocumentosDoRazao },
        { QStringLiteral("estoque.custo_medio"), {}, conferirCustoMedio },
    };
}

} // namespace pellurix::passeio
