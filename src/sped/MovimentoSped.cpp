#include "sped/MovimentoSped.h"

#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/texto/Texto.h"
#include "sped/CalculoItens.h"

#include <QSqlQuery>
#include <QVariant>
#include <algorithm>

namespace pellurix::sped {

namespace {

QString texto(const QSqlQuery& q, int coluna)
{
    return textoDoCampo(q, coluna).trimmed();
}

Decimal numero(const QSqlQuery& q, int coluna)
{
    return decimalDoCampo(q, coluna);
}

std::optional<Decimal> numeroOuNada(const QSqlQuery& q, int coluna)
{
    return q.isNull(coluna) ? std::nullopt : std::optional<Decimal>(decimalDoCampo(q, coluna));
}

// The products the items name, read a batch of codes at a time.
void carregaProdutos(MovimentoSped& m)
{
    QStringList codigos;
    for (const CompraLida& c : std::as_const(m.compras)) {
        for (const ItemCompraLido& i : c.itens)
            codigos.append(i.codigoProduto);
    }
    for (const VendaLida& v : std::as_const(m.vendas)) {
        for (const ItemVendaLido& i : v.itens)
            codigos.append(i.codigoProduto);
    }
    codigos.removeDuplicates();
    constexpr qsizetype kLote = 200;
    for (qsizetype inicio = 0; inicio < codigos.size(); inicio += kLote) {
        QVariantList valores { m.periodo.filial };
        QStringList marcas;
        for (const QString& codigo : codigos.mid(inicio, kLote)) {
            valores.append(codigo);
            marcas.append(QStringLiteral("?"));
        }
        QSqlQuery q = Executa_Select(
            QStringLiteral("SELECT P.CODIGO, P.NOME, P.MEDIDA, M.NOME, P.CODIGO_BARRA, P.CODIGO_MERCOSUL, "
                           "PT.ALIQ_ICMS_INTERNA FROM PRODUTOS P LEFT JOIN MEDIDAS M ON M.MEDIDA = P.MEDIDA "
                           "LEFT JOIN PRODUTOS_TRIB PT ON PT.CODIGO_PRODUTO = P.CODIGO AND PT.CODIGO_FILIAL = ? "
                           "WHERE P.CODIGO IN (")
                + marcas.join(QLatin1Char(',')) + QLatin1Char(')'),
            valores);
        while (q.next()) {
            ProdutoDoItem p;
            p.codigo = texto(q, 0);
            p.nome = texto(q, 1);
            p.medida = texto(q, 2);
            p.nomeMedida = texto(q, 3);
            p.codigoBarra = texto(q, 4);
            p.ncm = texto(q, 5);
            p.aliquotaIcmsInterna = numero(q, 6);
            m.produtos.insert(p.codigo, p);
        }
    }
}

// Items come in no order (a sort of the whole period costs more than the documents' own small ones).
template <typename Item> void ordenaItens(QList<Item>& itens)
{
    std::sort(itens.begin(), itens.end(), [](const Item& a, const Item& b) { return a.ordem < b.ordem; });
}

void carregaCompras(MovimentoSped& m)
{
    const Condicao filtro = filtroCompras(m.periodo);
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT CB.CHAVE_COMPRA, CB.NATUREZA_OP, CB.CODIGO_FORNECEDOR, CB.SERIE_DOC, CB.NUMERO_DOC, "
                       "CB.CHAVE_NF_E, CB.DATA, CB.VALOR_TOTAL_NF, CB.DESCONTO, CB.VR_TOTAL_PRODUTOS, CB.FRETE, "
                       "CB.SEGURO, CB.DESPESAS_ACESSORIAS, CB.BASE_CALC_ICMS_SUBSTITUICAO, CB.ICMS_SUBSTITUICAO, "
                       "CB.VALOR_IPI, CB.TIPO_PGTO, F.ESTADO FROM COM_BASIC CB "
                       "LEFT JOIN FORNECE F ON F.CODIGO = CB.CODIGO_FORNECEDOR")
            + filtro.sql + QStringLiteral(" ORDER BY CB.CHAVE_COMPRA"),
        filtro.valores);
    while (q.next()) {
        CompraLida c;
        c.chave = q.value(0).toLongLong();
        c.naturezaOp = numero(q, 1);
        c.fornecedor = q.value(2).toInt();
        c.serie = texto(q, 3);
        c.numero = texto(q, 4);
        c.chaveNFe = texto(q, 5);
        c.data = q.value(6).toDate();
        c.valorTotalNF = numero(q, 7);
        c.desconto = numero(q, 8);
        c.totalProdutos = numero(q, 9);
        c.frete = numero(q, 10);
        c.seguro = numero(q, 11);
        c.despesas = numero(q, 12);
        c.baseSt = numero(q, 13);
        c.icmsSt = numero(q, 14);
        c.ipi = numero(q, 15);
        c.tipoPagamento = texto(q, 16);
        c.estadoFornecedor = texto(q, 17);
        m.indiceCompras.insert(c.chave, m.compras.size());
        m.compras.append(c);
    }

    QSqlQuery i = Executa_Select(
        QStringLiteral("SELECT CI.CHAVE_COMPRA, CI.ORDEM, CI.CODIGO_PRODUTO, CI.QTDE, CI.VR_UNITARIO_NF, "
                       "CI.SITUACAO_TRIB, CI.CFOP_ITEM, CI.ALIQUOTA_ICMS, CI.ALIQUOTA_IPI, "
                       "CI.VR_BASECALC_ICMS_SUBST_TRIB, CI.VR_ICMS_SUBST_TRIB, CI.VR_REDUC_BASECALC_ICMS, "
                       "CI.PERCENTUAL_FRETE FROM COM_ITENS CI JOIN COM_BASIC CB ON CB.CHAVE_COMPRA = CI.CHAVE_COMPRA")
            + filtro.sql,
        filtro.valores);
    while (i.next()) {
        const auto indice = m.indiceCompras.constFind(i.value(0).toLongLong());
        if (indice == m.indiceCompras.constEnd())
            continue;
        ItemCompraLido item;
        item.ordem = i.value(1).toInt();
        item.qtde = numeroOuNada(i, 3);
        item.vrUnitario = numero(i, 4);
        item.cst = texto(i, 5);
        item.cfop = Somente_Digitos(texto(i, 6));
        item.aliquotaIcms = numeroOuNada(i, 7);
        item.aliquotaIpi = numero(i, 8);
        item.baseSt = numero(i, 9);
        item.icmsSt = numero(i, 10);
        item.reducaoBase = numero(i, 11);
        item.percentualFrete = numero(i, 12);
        item.codigoProduto = texto(i, 2);
        m.compras[*indice].itens.append(item);
    }
    for (CompraLida& c : m.compras) {
        ordenaItens(c.itens);
        calculaItensCompra(c);
    }
}

void carregaVendas(MovimentoSped& m)
{
    const Condicao filtro = filtroVendas(m.periodo);
    const QString juncaoNF = QStringLiteral(" JOIN VEN_NF NF ON NF.CHAVE_TABELA = VB.CHAVE_TABELA");
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT VB.CHAVE_TABELA, VB.CODIGO_CLIENTE, VB.SERIE_NF, VB.NR_NF, VB.DATA_EMISSAO, "
                       "VB.VR_TOTAL_LIQUIDO, NF.CONTA_FRETE, VB.FRETE, NF.SEGURO, NF.DESPESAS_ACESSORIAS, "
                       "NF.BASE_CALC_ICMS_SUB, NF.VR_ICMS_SUB, NF.VR_IPI, NF.NATUREZA_OP, COALESCE(VB.CANCELADO, 'N') "
                       "FROM VEN_BASIC VB")
            + juncaoNF + filtro.sql + QStringLiteral(" ORDER BY VB.NR_NF, VB.CHAVE_TABELA"),
        filtro.valores);
    while (q.next()) {
        VendaLida v;
        v.chave = q.value(0).toLongLong();
        v.cliente = q.value(1).toInt();
        v.serie = texto(q, 2);
        v.numero = texto(q, 3);
        v.emissao = q.value(4).toDate();
        v.totalLiquido = numero(q, 5);
        v.contaFrete = texto(q, 6);
        v.frete = numero(q, 7);
        v.seguro = numero(q, 8);
        v.despesas = numero(q, 9);
        v.baseSt = numero(q, 10);
        v.icmsSt = numero(q, 11);
        v.ipi = numero(q, 12);
        v.naturezaOp = numero(q, 13);
        v.cancelada = texto(q, 14) == QLatin1String("S");
        m.indiceVendas.insert(v.chave, m.vendas.size());
        m.vendas.append(v);
    }

    QSqlQuery i = Executa_Select(
        QStringLiteral("SELECT VI.CHAVE_TABELA, VI.ORDEM, VI.CODIGO_PRODUTO, VI.QTDE, VI.VALOR_UNITARIO, "
                       "VI.VALOR_TOTAL, VI.VALOR_TOTAL_COM_DESCONTO, VI.SITUACAO_TRIB, VI.CFOP_ITENS, "
                       "VI.ALIQUOTA_ICMS, VI.ALIQUOTA_IPI FROM VEN_ITENS VI JOIN VEN_BASIC VB ON VB.CHAVE_TABELA = "
                       "VI.CHAVE_TABELA")
            + juncaoNF + filtro.sql,
        filtro.valores);
    while (i.next()) {
        const auto indice = m.indiceVendas.constFind(i.value(0).toLongLong());
        if (indice == m.indiceVendas.constEnd())
            continue;
        ItemVendaLido item;
        item.ordem = i.value(1).toInt();
        item.qtde = numeroOuNada(i, 3);
        item.vrUnitario = numero(i, 4);
        item.vrTotal = numero(i, 5);
        item.vrTotalComDesconto = numero(i, 6);
        item.cst = texto(i, 7);
        item.cfop = Somente_Digitos(texto(i, 8));
        item.aliquotaIcms = numeroOuNada(i, 9);
        item.aliquotaIpi = numero(i, 10);
        item.codigoProduto = texto(i, 2);
        m.vendas[*indice].itens.append(item);
    }
    for (VendaLida& v : m.vendas) {
        ordenaItens(v.itens);
        for (ItemVendaLido& item : v.itens) {
            item.calculo = calculaItemVenda(item);
            item.analitico = calculaItemVendaAnalitico(item, m.valorLiquido);
        }
    }

    QSqlQuery planos = Executa_Select(QStringLiteral("SELECT VP.CHAVE_TABELA, PP.NATUREZA FROM VEN_PLANO VP "
                                                     "JOIN VEN_BASIC VB ON VB.CHAVE_TABELA = VP.CHAVE_TABELA")
            + juncaoNF + QStringLiteral(" LEFT JOIN PLANOS_PG PP ON PP.CODIGO_PLANO = VP.CODIGO_PLANO") + filtro.sql,
        filtro.valores);
    while (planos.next()) {
        const auto indice = m.indiceVendas.constFind(planos.value(0).toLongLong());
        if (indice != m.indiceVendas.constEnd())
            m.vendas[*indice].naturezasPagamento.append(texto(planos, 1));
    }
}

} // namespace

ProdutoDoItem MovimentoSped::produto(const QString& codigo) const
{
    const auto it = produtos.constFind(codigo);
    if (it != produtos.constEnd())
        return *it;
    ProdutoDoItem p;
    p.codigo = codigo;
    return p;
}

const CompraLida* MovimentoSped::compra(qint64 chave) const
{
    const auto it = indiceCompras.constFind(chave);
    return it == indiceCompras.constEnd() ? nullptr : &compras.at(*it);
}

const VendaLida* MovimentoSped::venda(qint64 chave) const
{
    const auto it = indiceVendas.constFind(chave);
    return it == indiceVendas.constEnd() ? nullptr : &vendas.at(*it);
}

bool Tem_ISS_No_Periodo(const PeriodoSped& periodo)
{
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT FIRST 1 1 FROM VEN_NFS_T1 N JOIN VEN_BASIC VB ON VB.CHAVE_TABELA = N.CHAVE_TABELA_T1C1 "
                       "WHERE VB.TIPO_DOC = 'NFS' AND N.STATUS_T1C44 IN ('A', 'P') AND N.DATA_RPS_T1C2 BETWEEN ? AND ? "
                       "AND VB.FILIAL = ?"),
        { periodo.inicio, periodo.fim, periodo.filial });
    return q.next();
}

MovimentoSped Carrega_Movimento_Sped(const PeriodoSped& periodo)
{
    MovimentoSped m;
    m.periodo = periodo;
    m.valorLiquido = instalacaoMantemValorLiquido();
    carregaCompras(m);
    carregaVendas(m);
    carregaProdutos(m);
    return m;
}

} // namespace pellurix::sped
