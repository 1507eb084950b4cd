#include "reports/turnover/CadastroGiro.h"
#include "reports/turnover/DocumentoGiro.h"
#include "reports/turnover/GiroDeVendas.h"
#include "reports/turnover/PagamentosGiro.h"
#include "shared/data/SqlGenerico.h"
#include "shared/financeiro/Comissoes.h"
#include "shared/vendas/VinculosDocumento.h"

#include <QSqlQuery>
#include <algorithm>
#include <vector>

namespace pellurix {

namespace {

const Decimal kCem(100);
constexpr int kCasasCalculo = 8;

// A negative net total counts as zero; the stored document is left as it is.
const char* const kLiquido = "MAXVALUE(VB.VR_TOTAL_LIQUIDO, 0)";

Decimal porCento(const Decimal& parte, const Decimal& total)
{
    return total.isZero() ? Decimal() : (parte * kCem).dividido(total, kCasasCalculo, Arredondamento::MeioParaCima);
}

Decimal unitario(const Decimal& total, const Decimal& quantidade, int casas)
{
    return quantidade.isZero() ? Decimal() : total.dividido(quantidade, casas, Arredondamento::MeioParaCima);
}

// VALOR_UNITARIO of every item line: its total over its quantity.
void preencherUnitario(TabelaGiro& tabela, const QString& colunaTotal, int casas)
{
    tabela.acrescentarColuna(QStringLiteral("VALOR_UNITARIO"));
    const int total = tabela.indice(colunaTotal);
    const int quantidade = tabela.indice(QStringLiteral("QTDE"));
    const int destino = tabela.indice(QStringLiteral("VALOR_UNITARIO"));
    for (int i = 0; i < tabela.linhas(); ++i)
        tabela.definir(i, destino, unitario(tabela.decimal(i, total), tabela.decimal(i, quantidade), casas));
}

// A register's code and name, and its place in the order of the names as the database sorts them.
struct CadastroPorNome {
    int posicao = 0;
    QVariant codigo;
    QVariant nome;
};
QHash<int, CadastroPorNome> cadastrosPorNome(const QString& sql)
{
    QHash<int, CadastroPorNome> cadastros;
    QSqlQuery q = Executa_Select(sql);
    while (q.next())
        cadastros.insert(q.value(0).toInt(), { int(cadastros.size()), q.value(0), q.value(1) });
    return cadastros;
}

// One row per item line, sorted here rather than by the database: its sort would carry every wide column of
// every line (and spill to disk on a year of sales), while the keys are a few integers.
void ordenarPorLinhaDoDocumento(TabelaGiro& tabela, QStringList chaves)
{
    chaves << QStringLiteral("ORDEM_ITEM");
    tabela.ordenarPorInteiros(chaves);
    tabela.removerColuna(QStringLiteral("ORDEM_ITEM"));
}

// PRODUTOS joined only when a product range filters the lines; the names come from memory either way.
struct ProdutosFiltrados {
    QString tabela;
    Condicao condicao;
};
ProdutosFiltrados produtosSoParaFiltrar(const Condicao& faixas)
{
    if (faixas.sql.isEmpty())
        return {};
    Condicao juncao(QStringLiteral(" AND I.CODIGO_PRODUTO = P.CODIGO "));
    juncao.sql += faixas.sql;
    juncao.valores += faixas.valores;
    return { QStringLiteral(", PRODUTOS P"), juncao };
}

// The item's product name into colunaNome, from the code fetched for it (then dropped).
void juntarNomesDosProdutos(TabelaGiro& tabela, const QString& colunaNome)
{
    CadastroGiro(QStringLiteral("SELECT CODIGO, NOME FROM PRODUTOS"))
        .juntar(tabela, QStringLiteral("CODIGO_PRODUTO_ITEM"), colunaNome);
    tabela.removerColuna(QStringLiteral("CODIGO_PRODUTO_ITEM"));
}

// The net total read as the database's MAXVALUE(net, 0) gives it: a negative one as zero at its places,
// NULL kept.
void liquidoNaoNegativo(TabelaGiro& tabela, const QString& coluna)
{
    const int liquido = tabela.indice(coluna);
    for (int i = 0; i < tabela.linhas(); ++i) {
        const Decimal valor = tabela.decimal(i, liquido);
        if (valor < Decimal())
            tabela.definir(i, liquido, Decimal::fromUnidades(0, valor.escala()));
    }
}

// The item's discount, the gross total (VALOR_TOTAL) less VALOR_TOTAL_COM_DESCONTO, NULL when either is NULL,
// as the database subtracts.
void acrescentarDesconto(TabelaGiro& tabela, const QString& coluna, const QString& colunaBruto)
{
    tabela.acrescentarColuna(coluna, QVariant(QMetaType::fromType<Decimal>()));
    const int bruto = tabela.indice(colunaBruto);
    const int comDesconto = tabela.indice(QStringLiteral("VALOR_TOTAL_COM_DESCONTO"));
    const int desconto = tabela.indice(coluna);
    for (int i = 0; i < tabela.linhas(); ++i)
        if (!tabela.nulo(i, bruto) && !tabela.nulo(i, comDesconto))
            tabela.definir(i, desconto, tabela.decimal(i, bruto) - tabela.decimal(i, comDesconto));
}

} // namespace

bool DadosGiroDeVendas::Filtra_Giro_Documento(const QDate& primeiro, const QDate& ultimo)
{
    m_tabela = {};
    m_c = DadosDoFiltro(m_filtro, m_tipo, primeiro, ultimo);
    const auto& f = m_filtro;
    ComandoGiro c;
    c << "SELECT CASE VB.TIPO_DOC WHEN 'NF' THEN 'NF' || VB.NR_NF WHEN 'ECF' THEN 'CF' || VB.NR_CUPOM_FISCAL"
      << "ELSE VB.NR_PED_ORC_OS END AS CHAVE_VENDA_COMP, VB.CHAVE_TABELA, CLIENTES.CGC_CPF, VB.DATA_QUITACAO,"
      << "VB.CODIGO_CLIENTE, VB.NR_PED_ORC_OS_INFORMADO, VB.CODIGO_VENDEDOR AS COD_VENDEDOR, VB.DATA_EMISSAO,"
      << "VB.FRETE AS VR_FRETE, VB.ACRESC_W15 AS ACRESCIMO, VEN_ORCA.CLIENTE, FUNCIONA.NOME AS NOME_VENDEDOR,"
      << "VB.VENDA, VB.STATUS, COALESCE(VB.DESCONTO_PERCENT, 0) AS DESCONTO_PERCENT,"
      << "COALESCE(VB.DESCONTO_VALOR, 0) AS DESCONTO_VALOR, COALESCE(VB.VALOR_BONUS, 0) AS VALOR_BONUS,"
      << "COALESCE(VB.TROCO, 0) AS TROCO," << QStringLiteral("%1 AS VR_TOTAL_LIQUIDO").arg(QLatin1String(kLiquido))
      << "FROM VEN_BASIC VB LEFT JOIN VEN_ITENS ON (VB.CHAVE_TABELA = VEN_ITENS.CHAVE_TABELA)"
      << "LEFT JOIN VEN_ORCA ON (VB.CHAVE_TABELA = VEN_ORCA.CHAVE_TABELA)"
      << "LEFT JOIN FUNCIONA ON (VB.CODIGO_VENDEDOR = FUNCIONA.CODIGO)"
      << "LEFT JOIN CLIENTES ON (VB.CODIGO_CLIENTE = CLIENTES.CODIGO_CLIENTE)"
      << "LEFT JOIN PRODUTOS ON (VEN_ITENS.CODIGO_PRODUTO = PRODUTOS.CODIGO)"
      // A document without product lines (a service order of services only) is a sale as well; a product range
      // keeps only documents with such a line on its own.
      << "WHERE 1 = 1" << m_c.tipoDoc << m_c.andamento
      << faixaGiro(QStringLiteral("VB.FILIAL"), f.FilialIni, f.FilialFim, ChaveGiro::Inteiro)
      << faixaGiro(QStringLiteral("VEN_ITENS.CODIGO_PRODUTO"), f.ProdutoIni, f.ProdutoFim, ChaveGiro::Texto)
      << faixaGiro(QStringLiteral("VB.CODIGO_CLIENTE"), f.ClienteIni, f.ClienteFim, ChaveGiro::Inteiro)
      << faixaVendedorGiro(QStringLiteral("VB.CODIGO_VENDEDOR"), f.VendedorIni, f.VendedorFim)
      << faixaGiro(QStringLiteral("VB.ENTREGADOR"), f.EntregadorIni, f.EntregadorFim, ChaveGiro::Texto)
      << faixaGiro(QStringLiteral("CLIENTES.CODIGO_GRUPO"), f.GrupoCliIni, f.GrupoCliFim, ChaveGiro::Inteiro)
      << faixaGiro(QStringLiteral("PRODUTOS.CODIGO_GRUPO"), f.GrupoIni, f.GrupoFim, ChaveGiro::Inteiro)
      << faixaGiro(QStringLiteral("PRODUTOS.CODIGO_SUB_GRUPO"), f.SubGrupoIni, f.SubGrupoFim, ChaveGiro::Inteiro)
      << faixaGiro(QStringLiteral("PRODUTOS.CODIGO_FORNECEDOR"), f.FornecedorIni, f.FornecedorFim, ChaveGiro::Inteiro)
      << m_c.periodo << m_c.turno << m_c.status
      << "GROUP BY VB.FILIAL, VB.TIPO_DOC, VB.NR_PED_ORC_OS, VB.NR_NF, VB.NR_CUPOM_FISCAL, VB.CHAVE_TABELA,"
      << "CLIENTES.CGC_CPF, VB.DATA_EMISSAO, VB.DATA_QUITACAO, VB.CODIGO_CLIENTE, VB.NR_PED_ORC_OS_INFORMADO,"
      << "VB.CODIGO_VENDEDOR, VB.FRETE, VB.ACRESC_W15, VEN_ORCA.CLIENTE, FUNCIONA.NOME, VB.VENDA, VB.STATUS,"
      << "VB.DESCONTO_PERCENT, VB.DESCONTO_VALOR, VB.VR_TOTAL_LIQUIDO, VB.VALOR_BONUS, VB.TROCO"
      << "ORDER BY VB.FILIAL, FUNCIONA.NOME, VB.DATA_EMISSAO, VB.CHAVE_TABELA";
    m_tabela = consultar(c);
    // The two discounts shown as one: the value discount as a percentage and the percentage as a value,
    // over the net goods value N (net total less freight and bonus).
    m_tabela.acrescentarColuna(QStringLiteral("DESC_PERC_TOTAL"));
    m_tabela.acrescentarColuna(QStringLiteral("DESC_VALOR_TOTAL"));
    for (int i = 0; i < m_tabela.linhas(); ++i) {
        const Decimal n = m_tabela.decimal(i, QStringLiteral("VR_TOTAL_LIQUIDO"))
            - m_tabela.decimal(i, QStringLiteral("VR_FRETE")) - m_tabela.decimal(i, QStringLiteral("VALOR_BONUS"));
        const Decimal p = m_tabela.decimal(i, QStringLiteral("DESCONTO_PERCENT"));
        const Decimal v = m_tabela.decimal(i, QStringLiteral("DESCONTO_VALOR"));
        Decimal perc;
        Decimal valor;
        if (!n.isZero()) {
            perc = p;
            if (!v.isZero() && !(n + v).isZero())
                perc += ((kCem - p) * v).dividido(n + v, kCasasCalculo, Arredondamento::MeioParaCima);
            valor = v;
            if (!p.isZero() && p != kCem)
                valor += ((n + v) * p).dividido(kCem - p, kCasasCalculo, Arredondamento::MeioParaCima);
        }
        m_tabela.definir(i, QStringLiteral("DESC_PERC_TOTAL"), perc);
        m_tabela.definir(i, QStringLiteral("DESC_VALOR_TOTAL"), valor);
    }
    m_tabela.acrescentarColuna(QStringLiteral("ALIQ_COMISSAO"), QVariant::fromValue(Decimal()));
    m_tabela.acrescentarColuna(QStringLiteral("VALOR_COMISSAO"), QVariant::fromValue(Decimal()));
    Filtra_Documentos_Por_Plano();
    Calcula_Comissao_Documentos();
    // The change served the plan lines' count only.
    m_tabela.removerColuna(QStringLiteral("TROCO"));
    return concluir(m_tabela.vazia(),
        { "Nenhum registro foi encontrado.", "GIRO DE VENDAS POR CLIENTE/DOCUMENTO", "EMITIU RELATÓRIO DE ",
            "GIRO DE VENDAS POR CLIENTE/DOCUMENTO", true });
}

QString DadosGiroDeVendas::numeroRelacionado(int linha) const
{
    QString resumo;
    Resume_Documentos_Vinculados(
        m_tabela.texto(
            linha, m_tipo == TipoGiro::Detalhada ? QStringLiteral("NUMERO") : QStringLiteral("CHAVE_VENDA_COMP")),
        resumo);
    return resumo;
}

bool DadosGiroDeVendas::Filtra_Giro_Espelho(const QDate& primeiro, const QDate& ultimo)
{
    m_tabela = {};
    m_c = DadosDoFiltro(m_filtro, m_tipo, primeiro, ultimo);
    const auto& f = m_filtro;
    const ProdutosFiltrados produtos = produtosSoParaFiltrar(faixasDoProduto(QStringLiteral("P")));
    // Each column fetched once and none worked out by the database, as in the detailed kind: the net,
    // the copy of the line's total, the discount and the names are made here.
    ComandoGiro c;
    c << "SELECT VB.CHAVE_TABELA AS NUMERO, VB.VR_TOTAL_LIQUIDO AS VALORLIQUIDO, VB.DATA_EMISSAO AS DATA,"
      << "VB.HORA, VB.CODIGO_VENDEDOR AS VENDEDOR, I.VALOR_TOTAL_COM_DESCONTO, I.QTDE, I.VALOR_TOTAL AS VALOR_BRUTO,"
      << "I.ORDEM AS ORDEM_ITEM, I.CODIGO_PRODUTO AS CODIGO_PRODUTO_ITEM"
      << "FROM VEN_BASIC VB, VEN_ITENS I" << produtos.tabela << "WHERE VB.CHAVE_TABELA = I.CHAVE_TABELA"
      << produtos.condicao << m_c.tipoDoc << m_c.andamento
      << faixaGiro(QStringLiteral("VB.FILIAL"), f.FilialIni, f.FilialFim, ChaveGiro::Inteiro)
      << faixaVendedorGiro(QStringLiteral("VB.CODIGO_VENDEDOR"), f.VendedorIni, f.VendedorFim)
      << faixaGiro(QStringLiteral("VB.CODIGO_CLIENTE"), f.ClienteIni, f.ClienteFim, ChaveGiro::Inteiro) << m_c.periodo
      << m_c.turno << m_c.status;
    m_tabela = consultar(c);
    liquidoNaoNegativo(m_tabela, QStringLiteral("VALORLIQUIDO"));
    const QVariant semNome(QMetaType::fromType<QString>());
    m_tabela.acrescentarColuna(QStringLiteral("NOME_PRODUTO"), semNome);
    m_tabela.moverColuna(QStringLiteral("NOME_PRODUTO"), QStringLiteral("QTDE"));
    m_tabela.acrescentarCopia(QStringLiteral("VALOR_TOTAL_COM_DESCONTO"), QStringLiteral("VALOR_TOTAL"));
    m_tabela.moverColuna(QStringLiteral("VALOR_TOTAL"), QStringLiteral("VALOR_BRUTO"));
    acrescentarDesconto(m_tabela, QStringLiteral("DESCONTO"), QStringLiteral("VALOR_BRUTO"));
    m_tabela.moverColuna(QStringLiteral("DESCONTO"), QStringLiteral("VALOR_BRUTO"));
    m_tabela.removerColuna(QStringLiteral("VALOR_BRUTO"));
    m_tabela.acrescentarColuna(QStringLiteral("NOME_VENDEDOR"), semNome);
    m_tabela.moverColuna(QStringLiteral("NOME_VENDEDOR"), QStringLiteral("ORDEM_ITEM"));
    juntarDadosDoDocumento(m_tabela, QStringLiteral("NUMERO"),
        { QStringLiteral("CLIENTE AS NOME_CLIENTE"), QStringLiteral("PESQUISA1") }, QStringLiteral("NOME_VENDEDOR"));
    juntarNomesDosProdutos(m_tabela, QStringLiteral("NOME_PRODUTO"));
    CadastroGiro(QStringLiteral("SELECT CODIGO, NOME FROM FUNCIONA"))
        .juntar(m_tabela, QStringLiteral("VENDEDOR"), QStringLiteral("NOME_VENDEDOR"));
    // By document and line; the seller's name follows from the document, so it does not change the order.
    ordenarPorLinhaDoDocumento(m_tabela, { QStringLiteral("NUMERO") });
    preencherUnitario(m_tabela, QStringLiteral("VALOR_TOTAL"), 7);
    if (!concluir(m_tabela.vazia(),
            { "Nenhuma venda foi encontrada.", "GIRO DE VENDAS - ESPELHO DE VENDAS",
                "EMITIU RELATÓRIO DE ESPELHO DE VENDAS", "GIRO DE VENDAS - ESPELHO DE VENDAS", false })) {
        m_tabela = {};
        return false;
    }
    return true;
}

bool DadosGiroDeVendas::Filtra_Giro_Detalhada(const QDate& primeiro, const QDate& ultimo)
{
    m_tabela = {};
    m_c = DadosDoFiltro(m_filtro, m_tipo, primeiro, ultimo);
    const auto& f = m_filtro;
    const ProdutosFiltrados produtos = produtosSoParaFiltrar(faixasDoProduto(QStringLiteral("P")));
    // Each column fetched once and none worked out by the database: the fetch costs by the cell, and the
    // copy, the discount, the non-negative net and the product's name are made here after it. VEN_ORCA stays
    // joined here: read apart and joined in memory as the mirror does, it measured no faster.
    ComandoGiro c;
    c << "SELECT VB.CHAVE_TABELA, VB.NR_PED_ORC_OS AS NUMERO, VB.VR_TOTAL_LIQUIDO AS VALORLIQUIDO,"
      << "VB.DATA_EMISSAO AS DATA, VB.HORA, VB.CODIGO_VENDEDOR AS VENDEDOR, I.VALOR_TOTAL_COM_DESCONTO, I.QTDE,"
      << "I.VALOR_TOTAL, O.CLIENTE AS NOMECLIENTE, O.PESQUISA1, O.FONE1,"
      << "VB.CODIGO_CLIENTE, I.ORDEM AS ORDEM_ITEM, I.CODIGO_PRODUTO AS CODIGO_PRODUTO_ITEM"
      << "FROM VEN_BASIC VB, VEN_ITENS I, VEN_ORCA O" << produtos.tabela
      << "WHERE VB.CHAVE_TABELA = I.CHAVE_TABELA AND VB.CHAVE_TABELA = O.CHAVE_TABELA" << produtos.condicao
      << m_c.tipoDoc << m_c.andamento
      << faixaVendedorGiro(QStringLiteral("VB.CODIGO_VENDEDOR"), f.VendedorIni, f.VendedorFim)
      << faixaGiro(QStringLiteral("VB.FILIAL"), f.FilialIni, f.FilialFim, ChaveGiro::Inteiro)
      << faixaGiro(QStringLiteral("VB.CODIGO_CLIENTE"), f.ClienteIni, f.ClienteFim, ChaveGiro::Inteiro) << m_c.periodo
      << m_c.turno << m_c.status;
    m_tabela = consultar(c);
    // Only lines of a registered client, as the join to CLIENTES kept them; dropped before any column is
    // made for them.
    CadastroGiro(QStringLiteral("SELECT CODIGO_CLIENTE FROM CLIENTES"))
        .juntar(m_tabela, QStringLiteral("CODIGO_CLIENTE"));
    liquidoNaoNegativo(m_tabela, QStringLiteral("VALORLIQUIDO"));
    m_tabela.acrescentarColuna(QStringLiteral("PRODUTO"), QVariant(QMetaType::fromType<QString>()));
    m_tabela.moverColuna(QStringLiteral("PRODUTO"), QStringLiteral("QTDE"));
    juntarNomesDosProdutos(m_tabela, QStringLiteral("PRODUTO"));
    m_tabela.acrescentarCopia(QStringLiteral("VALOR_TOTAL_COM_DESCONTO"), QStringLiteral("VALORTOTAL"));
    m_tabela.moverColuna(QStringLiteral("VALORTOTAL"), QStringLiteral("VALOR_TOTAL"));
    acrescentarDesconto(m_tabela, QStringLiteral("DESCONTO"), QStringLiteral("VALOR_TOTAL"));
    m_tabela.moverColuna(QStringLiteral("DESCONTO"), QStringLiteral("NOMECLIENTE"));
    ordenarPorLinhaDoDocumento(m_tabela, { QStringLiteral("CODIGO_CLIENTE"), QStringLiteral("CHAVE_TABELA") });
    preencherUnitario(m_tabela, QStringLiteral("VALORTOTAL"), 2);
    return concluir(m_tabela.vazia(),
        { "Nenhuma venda foi encontrada.", "GIRO DE VENDAS POR CLIENTE - DETALHADA",
            "EMITIU RELATÓRIO DE GIRO DE VENDAS POR CLIENTE - DETALHADA", "GIRO DE VENDAS POR CLIENTE - DETALHADA",
            false });
}

bool DadosGiroDeVendas::Filtra_Giro_CliRank(const QDate& primeiro, const QDate& ultimo)
{
    m_tabela = {};
    m_c = DadosDoFiltro(m_filtro, m_tipo, primeiro, ultimo);
    const auto& f = m_filtro;
    // Freight and surcharge of a document spread evenly over its item lines, so that a client whose lines
    // are only some of a document's takes their share. The lines are summed per client code first and the
    // client's columns joined to those sums after: grouping by the client's names, phones and e-mail made the
    // database sort every item line with all of them. Clients and products are joined inside only when their
    // ranges filter.
    const Condicao grupoCli
        = faixaGiro(QStringLiteral("CLIENTES.CODIGO_GRUPO"), f.GrupoCliIni, f.GrupoCliFim, ChaveGiro::Inteiro);
    Condicao doProduto;
    for (const Condicao& parte :
        { faixaGiro(QStringLiteral("PRODUTOS.CODIGO_GRUPO"), f.GrupoIni, f.GrupoFim, ChaveGiro::Inteiro),
            faixaGiro(QStringLiteral("PRODUTOS.CODIGO_SUB_GRUPO"), f.SubGrupoIni, f.SubGrupoFim, ChaveGiro::Inteiro),
            faixaGiro(
                QStringLiteral("PRODUTOS.CODIGO_FORNECEDOR"), f.FornecedorIni, f.FornecedorFim, ChaveGiro::Inteiro) }) {
        doProduto.sql += parte.sql;
        doProduto.valores += parte.valores;
    }
    const Condicao doItem
        = faixaGiro(QStringLiteral("VEN_ITENS.CODIGO_PRODUTO"), f.ProdutoIni, f.ProdutoFim, ChaveGiro::Texto);
    // N is the number of item lines of the whole document. With no product filter every line of a document
    // is in the join: the lines are summed per document first and each share taken N times there, which is
    // the sum of its N equal line shares (the same division). A product filter keeps only some lines, so
    // each line counts the document's lines itself.
    const bool porDocumento = doItem.sql.isEmpty() && doProduto.sql.isEmpty();
    const auto rateio = [porDocumento](const char* coluna) {
        return QStringLiteral("SUM(CASE WHEN N <= 1 THEN %1 ELSE %2%1 / N%3 END) AS %1,")
            .arg(QLatin1String(coluna), porDocumento ? QStringLiteral("N * (") : QString(),
                porDocumento ? QStringLiteral(")") : QString());
    };
    const auto arredondado = [](const char* coluna, const char* nome) {
        return QStringLiteral("CAST(ROUND(X.%1, 2) AS NUMERIC(18,2)) AS %2,")
            .arg(QLatin1String(coluna), QLatin1String(nome));
    };
    ComandoGiro c;
    c << "SELECT LPAD(X.CODIGO_CLIENTE, 4, '0') AS CODIGO_CLIENTE, CLIENTES.NOME AS CLIENTE, CLIENTES.CGC_CPF,"
      << "CLIENTES.FONE1, CLIENTES.FONE2, CLIENTES.EMAIL1 AS EMAIL, X.DESC_VALOR_TOTAL,"
      << arredondado("FRETE", "VR_FRETE") << arredondado("ACRESCIMO", "ACRESCIMO") << "X.VR_TOTAL_LIQUIDO FROM ("
      << "SELECT CODIGO_CLIENTE, SUM(DESCONTO) AS DESC_VALOR_TOTAL," << rateio("FRETE") << rateio("ACRESCIMO")
      << "SUM(LIQUIDO) AS VR_TOTAL_LIQUIDO FROM (";
    if (porDocumento)
        c << "SELECT VB.CODIGO_CLIENTE,"
          << "SUM(VEN_ITENS.VALOR_TOTAL - VEN_ITENS.VALOR_TOTAL_COM_DESCONTO) AS DESCONTO,"
          << "COALESCE(VB.FRETE, 0) AS FRETE, COALESCE(VB.ACRESC_W15, 0) AS ACRESCIMO,"
          << "COUNT(VEN_ITENS.CHAVE_TABELA) AS N, SUM(VEN_ITENS.VALOR_TOTAL_COM_DESCONTO) AS LIQUIDO";
    else
        c << "SELECT VB.CODIGO_CLIENTE, VEN_ITENS.VALOR_TOTAL - VEN_ITENS.VALOR_TOTAL_COM_DESCONTO AS DESCONTO,"
          << "COALESCE(VB.FRETE, 0) AS FRETE, COALESCE(VB.ACRESC_W15, 0) AS ACRESCIMO,"
          << "(SELECT COUNT(*) FROM VEN_ITENS VI WHERE VI.CHAVE_TABELA = VB.CHAVE_TABELA) AS N,"
          << "VEN_ITENS.VALOR_TOTAL_COM_DESCONTO AS LIQUIDO";
    c << "FROM VEN_BASIC VB LEFT JOIN VEN_ITENS ON (VB.CHAVE_TABELA = VEN_ITENS.CHAVE_TABELA)"
      << (grupoCli.sql.isEmpty()
                 ? QString()
                 : QStringLiteral("LEFT JOIN CLIENTES ON (VB.CODIGO_CLIENTE = CLIENTES.CODIGO_CLIENTE)"))
      << (doProduto.sql.isEmpty()
                 ? QString()
                 : QStringLiteral("LEFT JOIN PRODUTOS ON (VEN_ITENS.CODIGO_PRODUTO = PRODUTOS.CODIGO)"))
      << "WHERE 1 = 1" << m_c.tipoDoc << m_c.andamento
      << faixaGiro(QStringLiteral("VB.FILIAL"), f.FilialIni, f.FilialFim, ChaveGiro::Inteiro) << doItem
      << faixaGiro(QStringLiteral("VB.CODIGO_CLIENTE"), f.ClienteIni, f.ClienteFim, ChaveGiro::Inteiro)
      << faixaVendedorGiro(QStringLiteral("VB.CODIGO_VENDEDOR"), f.VendedorIni, f.VendedorFim)
      << faixaGiro(QStringLiteral("VB.ENTREGADOR"), f.EntregadorIni, f.EntregadorFim, ChaveGiro::Texto) << grupoCli
      << doProduto << m_c.periodo << m_c.turno << m_c.status
      << (porDocumento ? QStringLiteral("GROUP BY VB.CHAVE_TABELA, VB.CODIGO_CLIENTE, VB.FRETE, VB.ACRESC_W15")
                       : QString())
      << ") GROUP BY CODIGO_CLIENTE) X"
      << "LEFT JOIN CLIENTES ON (X.CODIGO_CLIENTE = CLIENTES.CODIGO_CLIENTE)";
    m_tabela = consultar(c);
    const bool porValor = f.Ordem == 0;
    const bool decrescente = f.TipoOrdem != 0;
    m_indiceRanking = (porValor ? QStringLiteral("VALOR_") : QStringLiteral("NOME_"))
        + (decrescente ? QStringLiteral("DESC") : QStringLiteral("ASC"));
    const int col = m_tabela.indice(porValor ? QStringLiteral("VR_TOTAL_LIQUIDO") : QStringLiteral("CLIENTE"));
    m_tabela.ordenar([&](const QVariantList& a, const QVariantList& b) {
        const bool menor
            = porValor ? decimalDoValor(a[col]) < decimalDoValor(b[col]) : a[col].toString() < b[col].toString();
        const bool maior
            = porValor ? decimalDoValor(b[col]) < decimalDoValor(a[col]) : b[col].toString() < a[col].toString();
        return decrescente ? maior : menor;
    });
    return concluir(m_tabela.vazia(),
        { "Nenhum registro foi encontrado.", "GIRO DE VENDAS POR CLIENTE RANKING",
            "EMITIU RELATÓRIO DE GIRO DE VENDAS POR CLIENTE RANKING", "GIRO DE VENDAS POR CLIENTE/DOCUMENTO", true });
}

Condicao DadosGiroDeVendas::condicoesDosDocumentos() const
{
    const auto& f = m_filtro;
    Condicao filtros;
    for (const Condicao& parte : { m_c.tipoDoc, m_c.andamento,
             faixaVendedorGiro(QStringLiteral("VB.CODIGO_VENDEDOR"), f.VendedorIni, f.VendedorFim),
             faixaGiro(QStringLiteral("VB.CODIGO_CLIENTE"), f.ClienteIni, f.ClienteFim, ChaveGiro::Inteiro),
             faixaGiro(QStringLiteral("VB.FILIAL"), f.FilialIni, f.FilialFim, ChaveGiro::Inteiro), m_c.periodo,
             m_c.turno, m_c.status }) {
        filtros.sql += parte.sql;
        filtros.valores += parte.valores;
    }
    return filtros;
}

bool DadosGiroDeVendas::Filtra_Giro_Plano(const QDate& primeiro, const QDate& ultimo)
{
    m_tabela = {};
    m_c = DadosDoFiltro(m_filtro, m_tipo, primeiro, ultimo);
    const auto& f = m_filtro;
    // Per plan: what its lines took as the turnover counts them (the change off the cash, a returned sale's lines
    // following what it keeps), summed here; the plans' names and order come from their own small table.
    const Condicao grupoCli
        = faixaGiro(QStringLiteral("CL.CODIGO_GRUPO"), f.GrupoCliIni, f.GrupoCliFim, ChaveGiro::Inteiro);
    Condicao filtros = condicoesDosDocumentos();
    filtros.sql += grupoCli.sql;
    filtros.valores += grupoCli.valores;
    const QString juncaoGrupoCli = grupoCli.sql.isEmpty()
        ? QString()
        : QStringLiteral("LEFT OUTER JOIN CLIENTES CL ON (VB.CODIGO_CLIENTE = CL.CODIGO_CLIENTE)");
    QHash<int, Decimal> porPlano;
    Decimal semPlano;
    bool temSemPlano = false;
    for (const VendaPagaGiro& venda : vendasPagasGiro(filtros, juncaoGrupoCli))
        for (const PagamentoGiro& linha : venda.linhas) {
            if (linha.semPlano) {
                semPlano += linha.valor;
                temSemPlano = true;
            } else {
                porPlano[linha.plano] += linha.valor;
            }
        }
    const QHash<int, CadastroPorNome> planos
        = cadastrosPorNome(QStringLiteral("SELECT CODIGO_PLANO, NOME FROM PLANOS_PG ORDER BY NOME"));
    // A line of no plan, or of a plan no longer registered, has no name: it goes first, as the names sort.
    struct LinhaPlano {
        int posicao;
        QVariant codigo;
        QVariant nome;
        Decimal valor;
    };
    std::vector<LinhaPlano> linhas;
    const QVariant semNome(QMetaType::fromType<QString>());
    if (temSemPlano)
        linhas.push_back({ -1, QVariant(QMetaType::fromType<int>()), semNome, semPlano });
    for (auto it = porPlano.cbegin(); it != porPlano.cend(); ++it) {
        const auto cadastro = planos.constFind(it.key());
        linhas.push_back(cadastro == planos.cend()
                ? LinhaPlano { -1, it.key(), semNome, it.value() }
                : LinhaPlano { cadastro->posicao, it.key(), cadastro->nome, it.value() });
    }
    std::sort(linhas.begin(), linhas.end(), [](const LinhaPlano& a, const LinhaPlano& b) {
        return std::pair(a.posicao, a.codigo.toInt()) < std::pair(b.posicao, b.codigo.toInt());
    });
    m_tabela = TabelaGiro({ QStringLiteral("CODIGO_PLANO"), QStringLiteral("PLANO"), QStringLiteral("VR_FRETE"),
        QStringLiteral("VALOR_VENDA") });
    for (const LinhaPlano& l : linhas)
        m_tabela.acrescentarLinha(
            { l.codigo, l.nome, QVariant::fromValue(Decimal::fromUnidades(0, 2)), QVariant::fromValue(l.valor) });
    return concluir(m_tabela.vazia(),
        { "Nenhum registro foi encontrado.", "GIRO DE VENDAS POR PLANO DE PAGAMENTO",
            "EMITIU RELATÓRIO DE GIRO DE VENDAS POR PLANO DE PAGAMENTO", "GIRO DE VENDAS POR PLANO DE PAGAMENTO",
            false });
}

bool DadosGiroDeVendas::Filtra_Giro_Vendedor(const QDate& primeiro, const QDate& ultimo)
{
    m_tabela = {};
    m_freteVendedores = {};
    m_c = DadosDoFiltro(m_filtro, m_tipo, primeiro, ultimo);
    const auto& f = m_filtro;
    // The document-level conditions, shared by the rows, their commission and the freight.
    const Condicao filtros = condicoesDosDocumentos();
    const Condicao grupoCli = faixaGiro(QStringLiteral("GC.CODIGO"), f.GrupoCliIni, f.GrupoCliFim, ChaveGiro::Inteiro);
    // The client and its group are read only when their range filters: a lookup per sale otherwise.
    const QString juncaoGrupoCli = grupoCli.sql.isEmpty()
        ? QString()
        : QStringLiteral("LEFT OUTER JOIN CLIENTES CL ON (VB.CODIGO_CLIENTE = CL.CODIGO_CLIENTE) "
                         "LEFT OUTER JOIN GR_CLI GC ON (CL.CODIGO_GRUPO = GC.CODIGO)");
    // The plan lines are read once for their sums and their commission; the sellers' and plans' names and
    // order come from their own small tables.
    const QList<SomaVendedorPlano> somas = somasPorVendedorEPlano(
        Condicao(filtros.sql + grupoCli.sql, filtros.valores + grupoCli.valores), juncaoGrupoCli);
    const QHash<int, CadastroPorNome> vendedores
        = cadastrosPorNome(QStringLiteral("SELECT CODIGO, NOME FROM FUNCIONA ORDER BY NOME"));
    const QHash<int, CadastroPorNome> planos
        = cadastrosPorNome(QStringLiteral("SELECT CODIGO_PLANO, NOME FROM PLANOS_PG ORDER BY NOME"));
    std::vector<const SomaVendedorPlano*> linhas;
    for (const SomaVendedorPlano& s : somas)
        if (vendedores.contains(s.vendedor) && planos.contains(s.plano) && !(s.valor.isZero() && s.comissao.isZero()))
            linhas.push_back(&s);
    std::stable_sort(linhas.begin(), linhas.end(), [&](const SomaVendedorPlano* a, const SomaVendedorPlano* b) {
        const auto posicao = [&](const SomaVendedorPlano* s) {
            return std::pair(vendedores.constFind(s->vendedor)->posicao, planos.constFind(s->plano)->posicao);
        };
        return posicao(a) < posicao(b);
    });
    m_tabela = TabelaGiro({ QStringLiteral("CODFUNCIONA"), QStringLiteral("VENDEDOR"), QStringLiteral("CODPLANO"),
        QStringLiteral("PLANO"), QStringLiteral("VALORLIQUIDO"), QStringLiteral("COMISSAO"),
        QStringLiteral("ALIQ_COMIS"), QStringLiteral("PREMIACAO") });
    for (const SomaVendedorPlano* s : linhas) {
        const CadastroPorNome vendedor = vendedores.value(s->vendedor);
        const CadastroPorNome plano = planos.value(s->plano);
        m_tabela.acrescentarLinha({ vendedor.codigo, vendedor.nome, plano.codigo, plano.nome,
            QVariant::fromValue(s->valor), QVariant::fromValue(s->comissao),
            QVariant::fromValue(porCento(s->comissao, s->valor)), QVariant::fromValue(Decimal()) });
    }
    ComandoGiro frete;
    frete << "SELECT SUM(VB.FRETE) FROM VEN_BASIC VB WHERE VB.CHAVE_TABELA <> 0" << filtros;
    const TabelaGiro soma = consultar(frete);
    m_freteVendedores = soma.vazia() ? Decimal() : decimalDoValor(soma.valor(0, soma.colunas().value(0)));
    return concluir(m_tabela.vazia(),
        { "Nenhum registro foi encontrado.", "GIRO DE VENDAS - VENDEDOR",
            "EMITIU RELATÓRIO DE GIRO DE VENDAS POR VENDEDOR", "GIRO DE VENDAS - VENDEDOR", false });
}

bool DadosGiroDeVendas::Filtra_Giro_NFSe(const QDate& primeiro, const QDate& ultimo)
{
    m_tabela = {};
    m_c = DadosDoFiltro(m_filtro, m_tipo, primeiro, ultimo);
    const auto& f = m_filtro;
    static const QStringList datas { QStringLiteral("VN.DATA_RPS_T1C2"),
        QStringLiteral("CAST(VN.DATA_HORA_NF_T1C4 AS DATE)"), QStringLiteral("VN.DATA_COMPETENCIA_T1C57") };
    bool ok = false;
    const int tipoData = f.NFSeTipoData.toInt(&ok);
    const QString data = ok && tipoData >= 0 && tipoData <= 2
        ? datas[tipoData]
        : QStringLiteral("COALESCE(CAST(VN.DATA_HORA_NF_T1C4 AS DATE), VN.DATA_RPS_T1C2)");
    ComandoGiro c;
    c << QStringLiteral("SELECT VN.CHAVE_TABELA_T1C1 AS CHAVE_TABELA, %1 AS DT_EMI,").arg(data)
      << "VN.NR_NF_T1C5 AS NR_NF, VB.CODIGO_VENDEDOR || '-' || F.NOME AS VENDEDOR, VN.TOMAD_RAZAO_T1C32 AS CLIENTE,"
      << "CASE VN.STATUS_T1C44 WHEN 'A' THEN 'VALIDADA' WHEN 'C' THEN 'CANCELADA' ELSE 'PENDENTE' END AS STATUS,"
      << "VN.SERV_VALOR_T1C9 AS VALOR_SERV,"
      << "COALESCE(VN.SERV_DESC_COND_T1C18, 0) + COALESCE(VN.SERV_DESC_INCOND_T1C19, 0) + "
         "COALESCE(VN.RET_VL_TOT_TRIB_T1C28, 0)"
      << "AS VALOR_DESC, VN.RET_VL_TOT_TRIB_T1C28 AS VALOR_RET, VN.SERV_VALOR_LIQ_T1C29 AS VALOR_NF"
      << "FROM VEN_NFS_T1 VN LEFT JOIN VEN_BASIC VB ON (VB.CHAVE_TABELA = VN.CHAVE_TABELA_T1C1)"
      << "LEFT JOIN FUNCIONA F ON (F.CODIGO = VB.CODIGO_VENDEDOR) WHERE 1 = 1"
      << faixaVendedorGiro(QStringLiteral("VB.CODIGO_VENDEDOR"), f.VendedorIni, f.VendedorFim)
      << faixaGiro(QStringLiteral("VB.FILIAL"), f.FilialIni, f.FilialFim, ChaveGiro::Inteiro)
      << faixaGiro(QStringLiteral("VB.CODIGO_CLIENTE"), f.ClienteIni, f.ClienteFim, ChaveGiro::Inteiro) << m_c.nfse
      << m_c.ordemNFSe;
    m_tabela = consultar(c);
    // The service text (up to 2,000 characters) read apart: in the statement the engine sorted it along
    // with every row, which took most of the load's time. Only service documents have a row here, and keys
    // follow the dates, so the key range of the period's notes holds little more than them: read by range.
    static constexpr OrigemDadosGiro nfse { "VEN_NFS_T1", "CHAVE_TABELA_T1C1", 0 };
    juntarDadosDoDocumento(m_tabela, QStringLiteral("CHAVE_TABELA"),
        { QStringLiteral("TRIM(SERV_DESCRICAO_T1C10) AS SERV_DESC") }, QStringLiteral("VALOR_SERV"), nfse);
    return concluir(m_tabela.vazia(),
        { "Nenhum registro foi encontrado.", "VENDAS DE SERVIÇOS - NFS-E",
            "EMITIU RELATÓRIO DE GIRO DE VENDAS DE SERVIÇOS - NFS-E", "VENDAS DE SERVIÇOS - NFS-E", false });
}

} // namespace pellurix
