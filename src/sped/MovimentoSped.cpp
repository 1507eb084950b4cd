#include "sped/MovimentoSped.h"

#include "shared/core/Erros.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/texto/Texto.h"

#include <QSqlQuery>
#include <QVariant>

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

// The documents of the period and branch (and the test number), as a WHERE over "CB" or "VB".
Condicao filtroCompras(const PeriodoSped& p)
{
    Condicao c(QStringLiteral(" WHERE CB.DATA BETWEEN ? AND ? AND CB.FILIAL = ?"), { p.inicio, p.fim, p.filial });
    if (!p.nfTesteCompra.trimmed().isEmpty()) {
        c.sql += QStringLiteral(" AND CB.NUMERO_DOC = ?");
        c.valores.append(p.nfTesteCompra.trimmed());
    }
    return c;
}

Condicao filtroVendas(const PeriodoSped& p)
{
    Condicao c(QStringLiteral(" WHERE VB.TIPO_DOC = 'NF' AND VB.DATA_EMISSAO BETWEEN ? AND ? AND VB.FILIAL = ?"),
        { p.inicio, p.fim, p.filial });
    const QString teste = p.nfTesteVenda.trimmed();
    if (!teste.isEmpty()) {
        if (!Texto_So_Digitos(teste))
            throw Erro(QStringLiteral("O número de NF de venda para teste (%1) deve ter só dígitos.").arg(teste));
        c.sql += QStringLiteral(" AND VB.NR_NF = ?");
        c.valores.append(teste.toLongLong());
    }
    return c;
}

// Product columns shared by both item queries: P (PRODUTOS), PT (its taxes in the branch), M (MEDIDAS).
const QString kColunasProduto = QStringLiteral(
    "P.CODIGO, P.NOME, P.MEDIDA, M.NOME, P.CODIGO_BARRA, P.CODIGO_MERCOSUL, PT.ALIQ_ICMS_INTERNA");
const QString kJuncaoProduto = QStringLiteral(" LEFT JOIN PRODUTOS P ON P.CODIGO = %1.CODIGO_PRODUTO"
                                              " LEFT JOIN MEDIDAS M ON M.MEDIDA = P.MEDIDA"
                                              " LEFT JOIN PRODUTOS_TRIB PT ON PT.CODIGO_PRODUTO = P.CODIGO"
                                              " AND PT.CODIGO_FILIAL = ?");
constexpr int kColunasDoProduto = 7;

ProdutoDoItem produto(const QSqlQuery& q, int primeira, const QString& codigoDoItem)
{
    ProdutoDoItem p;
    p.codigo = q.isNull(primeira) ? codigoDoItem : texto(q, primeira);
    p.nome = texto(q, primeira + 1);
    p.medida = texto(q, primeira + 2);
    p.nomeMedida = texto(q, primeira + 3);
    p.codigoBarra = texto(q, primeira + 4);
    p.ncm = texto(q, primeira + 5);
    p.aliquotaIcmsInterna = numero(q, primeira + 6);
    return p;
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

    QVariantList valores { m.periodo.filial };
    valores.append(filtro.valores);
    QSqlQuery i = Executa_Select(
        QStringLiteral("SELECT CI.CHAVE_COMPRA, CI.ORDEM, CI.CODIGO_PRODUTO, CI.QTDE, CI.VR_UNITARIO_NF, "
                       "CI.SITUACAO_TRIB, CI.CFOP_ITEM, CI.ALIQUOTA_ICMS, CI.ALIQUOTA_IPI, "
                       "CI.VR_BASECALC_ICMS_SUBST_TRIB, CI.VR_ICMS_SUBST_TRIB, CI.VR_REDUC_BASECALC_ICMS, "
                       "CI.PERCENTUAL_FRETE, ")
            + kColunasProduto
            + QStringLiteral(" FROM COM_ITENS CI JOIN COM_BASIC CB ON CB.CHAVE_COMPRA = CI.CHAVE_COMPRA")
            + kJuncaoProduto.arg(QStringLiteral("CI")) + filtro.sql
            + QStringLiteral(" ORDER BY CI.CHAVE_COMPRA, CI.ORDEM"),
        valores);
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
        item.produto = produto(i, 13, texto(i, 2));
        m.compras[*indice].itens.append(item);
    }
}

void carregaVendas(MovimentoSped& m)
{
    const Condicao filtro = filtroVendas(m.periodo);
    const QString juncaoNF = QStringLiteral(" JOIN VEN_NF NF ON NF.CHAVE_TABELA = VB.CHAVE_TABELA");
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT VB.CHAVE_TABELA, VB.CODIGO_CLIENTE, VB.SERIE_NF, VB.NR_NF, VB.DATA_EMISSAO, "
                       "VB.VR_TOTAL_LIQUIDO, NF.CONTA_FRETE, VB.FRETE, NF.SEGURO, NF.DESPESAS_ACESSORIAS, "
                       "NF.BASE_CALC_ICMS_SUB, NF.VR_ICMS_SUB, NF.VR_IPI, NF.NATUREZA_OP FROM VEN_BASIC VB")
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
        m.indiceVendas.insert(v.chave, m.vendas.size());
        m.vendas.append(v);
    }

    QVariantList valores { m.periodo.filial };
    valores.append(filtro.valores);
    QSqlQuery i = Executa_Select(
        QStringLiteral("SELECT VI.CHAVE_TABELA, VI.ORDEM, VI.CODIGO_PRODUTO, VI.QTDE, VI.VALOR_UNITARIO, "
                       "VI.VALOR_TOTAL, VI.VALOR_TOTAL_COM_DESCONTO, VI.SITUACAO_TRIB, VI.CFOP_ITENS, "
                       "VI.ALIQUOTA_ICMS, VI.ALIQUOTA_IPI, ")
            + kColunasProduto + QStringLiteral(" FROM VEN_ITENS VI JOIN VEN_BASIC VB ON VB.CHAVE_TABELA = VI.CHAVE_TABELA")
            + juncaoNF + kJuncaoProduto.arg(QStringLiteral("VI")) + filtro.sql
            + QStringLiteral(" ORDER BY VI.CHAVE_TABELA, VI.ORDEM"),
        valores);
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
        item.produto = produto(i, 11, texto(i, 2));
        m.vendas[*indice].itens.append(item);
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

MovimentoSped Carrega_Movimento_Sped(const PeriodoSped& periodo)
{
    MovimentoSped m;
    m.periodo = periodo;
    carregaCompras(m);
    carregaVendas(m);
    return m;
}

} // namespace pellurix::sped
