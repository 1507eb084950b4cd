/*
 * Recomputes a product's average cost when a stored purchase changes, by replaying the purchase
 * lines that came in after it. For each product of the stored purchase it takes what the first
 * line met, enters the new lines from there, then carries average and cost price through the later
 * lines and rewrites what each of them met. Results gather in one object: what each new line met,
 * by its index, and the final average, by product code. The stored lines and their ledger rows
 * must still be in place when this runs, since the starting point and the outgoing quantity are
 * read from them.
 */
#include "purchases/CustoMedioRepassado.h"

#include "purchases/EstoqueCompra.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/estoque/RazaoEstoque.h"
#include "shared/estoque/RegraEstoque.h"

#include <QSqlQuery>
#include <algorithm>
#include <tuple>

namespace pellurix::compras {

namespace {

// A live purchase line of the product: where its purchase came in, what it brought and what it met.
struct LinhaDaHistoria {
    qint64 compra = 0;
    int ordem = 0;
    Decimal qtde;
    Decimal custo;
    std::optional<CustoEncontrado> encontrado; // none for a line stored before the record began
    bool entrouNoMedio = true;
    bool moveuOProprio = false; // it moved the product's own stock (not a holder's)
    int filial = 0;
    qint64 entrada = 0; // its purchase's first row of the ledger (0: none)
    // The order is that of the stock ledger, not of the purchase keys: purchase 5 entered at row
    // 55 comes after purchase 7 entered at row 40. Key and line order only settle ties. A line
    // without a ledger row has 0 and sorts before those that have one.
    bool depoisDe(const LinhaDaHistoria& outra) const
    {
        return std::tie(entrada, compra, ordem) > std::tie(outra.entrada, outra.compra, outra.ordem);
    }
};

// Returns the lines in no particular order, leaving the sorting to the caller. Purchase orders are
// left out. The branch is the one whose stock was moved, falling back to the purchase's own when
// that is null or 0.
QList<LinhaDaHistoria> historia(const QString& codigo)
{
    QList<LinhaDaHistoria> linhas;
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT I.CHAVE_COMPRA, I.ORDEM, I.QTDE, I.CUSTO_UNITARIO, I.CUSTO_MEDIO_ANTERIOR, "
                       "I.PCO_CUSTO_ANTERIOR, I.ESTOQ_ENCONTRADO, COALESCE(C.ENTROU_CUSTO_MEDIO, 'S'), "
                       "COALESCE(NULLIF(C.FILIAL_ESTOQUE, 0), C.FILIAL), (SELECT MIN(M.CHAVE) FROM MOV_ESTOQUE M "
                       "WHERE M.CHAVE_DOC = I.CHAVE_COMPRA AND M.TIPO_DOC = 'COM' AND M.MOTIVO = 'COMPRA'), "
                       "(SELECT COUNT(*) FROM MOV_ESTOQUE M WHERE M.CHAVE_DOC = I.CHAVE_COMPRA AND M.TIPO_DOC = 'COM' "
                       "AND M.LINHA = I.ORDEM AND M.MOTIVO = 'COMPRA' AND M.TABELA = 'PRODUTOS' AND M.CODIGO = "
                       "I.CODIGO_PRODUTO) FROM COM_ITENS I JOIN COM_BASIC C ON C.CHAVE_COMPRA = I.CHAVE_COMPRA WHERE "
                       "I.CODIGO_PRODUTO = ? AND I.TIPO = 'PF' AND COALESCE(C.TIPO, '') <> 'OC'"),
        { codigo });
    while (proximaLinha(q)) {
        LinhaDaHistoria l;
        l.compra = q.value(0).toLongLong();
        l.ordem = q.value(1).toInt();
        l.qtde = decimalDoCampo(q, 2);
        l.custo = decimalDoCampo(q, 3);
        // A null average marks a line without a record of what it met, which is different from one
        // that met an average of zero.
        if (!q.value(4).isNull())
            l.encontrado = CustoEncontrado { decimalDoCampo(q, 4), decimalDoCampo(q, 5), decimalDoCampo(q, 6) };
        l.entrouNoMedio = textoDoCampo(q, 7).trimmed() != QLatin1String("N");
        l.filial = q.value(8).toInt();
        l.entrada = q.value(9).toLongLong();
        l.moveuOProprio = q.value(10).toInt() > 0;
        linhas << l;
    }
    return linhas;
}

// The average after one line came in: by the method when its purchase entered the average, else the first cost a
// product without any takes from a line that met nothing in stock.
Decimal entrar(const CustoEncontrado& antes, const Decimal& qtde, const Decimal& custo, bool entrou,
    MetodoCustoMedio metodo)
{
    if (entrou && metodo != MetodoCustoMedio::Nenhum)
        return custoMedioAposEntrada(
            metodo, { antes.custoMedio, antes.pcoCusto, antes.estoque }, qtde, custo, antes.custoMedio);
    // Also reached when no method is set. A cost of 12 meeting average 0 and stock 0 gives 12;
    // with 3 in stock the average stays 0.
    if (antes.custoMedio.isZero() && !(antes.estoque > Decimal()) && !custo.isZero())
        return custo;
    return antes.custoMedio;
}

// State of a single run. It refers to the caller's objects and must not outlive them; the result
// grows with each call of produto.
struct Repasse {
    TDescTransacao& transacao;
    const CompraGuardada& guardada;
    const QList<ItemCompra>& novas;
    int filialNova = 0;
    bool novasEntram = false;
    MetodoCustoMedio metodo = MetodoCustoMedio::Nenhum;
    CustosRepassados resultado;

    bool novasMovemOProprio(const QString& codigo) const
    {
        // Asks with a quantity of one, since just the kind of stock moved matters here: the
        // product's own or that of a holder.
        for (const LinhaEstoque& l : Linhas_Estoque_Movidas(transacao, codigo, Decimal(1), SentidoEstoque::Entrada))
            if (l.doProprio)
                return true;
        return false;
    }

    void produto(const CompraGuardada::LinhaDeCusto& primeira)
    {
        const QString& codigo = primeira.codigo;
        const QList<LinhaDaHistoria> linhas = historia(codigo);
        const auto daCompra = [&](const LinhaDaHistoria& l) { return l.compra == guardada.chave; };
        const auto inicio = std::find_if(linhas.cbegin(), linhas.cend(),
            [&](const LinhaDaHistoria& l) { return daCompra(l) && l.ordem == primeira.ordem; });
        if (inicio == linhas.cend() || inicio->entrada == 0 || !inicio->encontrado)
            return; // nothing tells where it came in or what it met: the earlier rule keeps it
        // What the stored purchase had brought into the product's own stock. Lines that moved a
        // holder's stock do not count.
        Decimal saemDoProprio;
        for (const LinhaDaHistoria& l : linhas)
            if (daCompra(l) && l.moveuOProprio)
                saemDoProprio += l.qtde;
        QList<LinhaDaHistoria> depois;
        for (const LinhaDaHistoria& l : linhas)
            if (!daCompra(l) && l.depoisDe(*inicio))
                depois << l;
        std::sort(depois.begin(), depois.end(),
            [](const LinhaDaHistoria& a, const LinhaDaHistoria& b) { return b.depoisDe(a); });

        // The purchase in its own place, with its new lines, from what its first line met.
        CustoEncontrado agora = *inicio->encontrado;
        // The recorded stock belongs to the old branch, so for another branch the figure is read
        // anew. Average and cost price are kept from the record.
        if (filialNova != guardada.filialEstoque)
            agora.estoque = Estoque_Na_Transacao(transacao, QStringLiteral("PRODUTOS"), codigo, filialNova);
        const bool doProprio = novasMovemOProprio(codigo);
        Decimal entramNoProprio;
        for (qsizetype i = 0; i < novas.size(); ++i) {
            const ItemCompra& nova = novas[i];
            if (nova.subProduto() || nova.codigo != codigo)
                continue;
            // Recorded before the line is entered, so each new line keeps what it met, and the
            // next line of the same product meets what this one left. The stock grows after the
            // average is computed, because the average needs the quantity from before the entry.
            resultado.encontrados[i] = agora;
            agora.custoMedio = entrar(agora, nova.qtde, nova.custoUnitario, novasEntram, metodo);
            if (novasEntram)
                agora.pcoCusto = nova.custoUnitario;
            if (doProprio) {
                agora.estoque += nova.qtde;
                entramNoProprio += nova.qtde;
            }
        }
        // Each later line as it came in, meeting the stock it met without what this purchase no longer brings and
        // with what it brings now; its record follows.
        QSqlQuery registra = Cria_Query(QStringLiteral("UPDATE COM_ITENS SET CUSTO_MEDIO_ANTERIOR = ?, "
                                                       "PCO_CUSTO_ANTERIOR = ?, ESTOQ_ENCONTRADO = ? WHERE "
                                                       "CHAVE_COMPRA = ? AND ORDEM = ?"));
        for (const LinhaDaHistoria& l : std::as_const(depois)) {
            // A line without a record is passed over: it neither changes the average nor receives
            // a record.
            if (!l.encontrado)
                continue;
            // Stock starts from each line's own record, while average and cost price are chained.
            // A line that met 30, with 10 going out and 4 coming in at its branch, now met 24. If
            // the purchase changed branch, lines of the old one only lose the 10 and lines of the
            // new one only gain the 4.
            Decimal estoque = l.encontrado->estoque;
            if (l.filial == guardada.filialEstoque)
                estoque -= saemDoProprio;
            if (l.filial == filialNova)
                estoque += entramNoProprio;
            const CustoEncontrado encontrado { agora.custoMedio, agora.pcoCusto, estoque };
            executar(registra,
                { QVariant::fromValue(encontrado.custoMedio), QVariant::fromValue(encontrado.pcoCusto),
                    QVariant::fromValue(encontrado.estoque), l.compra, l.ordem });
            agora.custoMedio = entrar(encontrado, l.qtde, l.custo, l.entrouNoMedio, metodo);
            if (l.entrouNoMedio)
                agora.pcoCusto = l.custo;
        }
        resultado.medios.insert(codigo, agora.custoMedio);
    }
};

} // namespace

CustosRepassados Custos_Medios_Repassados(TDescTransacao& transacao, const CompraGuardada& guardada,
    const QList<ItemCompra>& novas, int filialNova, bool novasEntram, MetodoCustoMedio metodo)
{
    // The values are matched to the fields by position, so the order of the fields in Repasse must
    // not change alone.
    Repasse r { transacao, guardada, novas, filialNova, novasEntram, metodo, {} };
    r.resultado.encontrados.resize(novas.size());
    const TransacaoEmUso emUso(transacao);
    QStringList vistos;
    for (const CompraGuardada::LinhaDeCusto& l : guardada.custos) {
        // Each product is replayed once, from its first cost line. If that line has no earlier
        // average the product is skipped, and its other lines are not tried.
        if (vistos.contains(l.codigo))
            continue;
        vistos << l.codigo;
        if (l.medioAnterior)
            r.produto(l);
    }
    return r.resultado;
}

bool Compra_No_Razao(TDescTransacao& transacao, qint64 chave)
{
    const TransacaoEmUso emUso(transacao);
    return Documento_No_Razao({ TipoDocEstoque::Compra, chave });
}

// Gives the present average and cost price by trimmed product code, with the stock left at its
// default. Sub-products are not asked for, and a code without a product has no entry, so the
// caller must allow for a missing key.
QHash<QString, CustoEncontrado> Custos_Dos_Produtos(TDescTransacao& transacao, const QList<ItemCompra>& itens)
{
    QStringList codigos;
    for (const ItemCompra& i : itens)
        if (!i.subProduto() && !codigos.contains(i.codigo))
            codigos << i.codigo;
    QHash<QString, CustoEncontrado> custos;
    const TransacaoEmUso emUso(transacao);
    constexpr int kPorVez = 100;
    // Codes go in groups of up to 100 with one placeholder each: 250 codes make queries of 100,
    // 100 and 50.
    for (qsizetype inicio = 0; inicio < codigos.size(); inicio += kPorVez) {
        const QStringList parte = codigos.mid(inicio, kPorVez);
        QSqlQuery q = Executa_Select(
            QStringLiteral("SELECT CODIGO, CUSTO_MEDIO, PCO_CUSTO FROM PRODUTOS WHERE CODIGO IN (%1)")
                .arg(QStringList(parte.size(), QStringLiteral("?")).join(QLatin1Char(','))),
            QVariantList(parte.cbegin(), parte.cend()));
        while (q.next())
            custos.insert(textoDoCampo(q, 0).trimmed(), { decimalDoCampo(q, 1), decimalDoCampo(q, 2), {} });
    }
    return custos;
}

// Works on a copy without the products already recomputed, so that they are not handled twice; the
// purchase passed in stays whole. Items are removed only when of type PF, cost lines by code
// alone.
CompraGuardada Fora_Do_Repasse(const CompraGuardada& guardada, const QHash<QString, Decimal>& repassados)
{
    CompraGuardada fora = guardada;
    fora.itens.removeIf([&](const ItemCarregado& c) {
        return c.tipo == QLatin1String("PF") && repassados.contains(c.codigoItem);
    });
    fora.custos.removeIf([&](const CompraGuardada::LinhaDeCusto& l) { return repassados.contains(l.codigo); });
    return fora;
}

} // namespace pellurix::compras
