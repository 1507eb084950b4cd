/*
 * Builds and runs the SQL behind a family of sales turnover results: per product, product group,
 * subgroup, supplier and client group, and for products sold below cost. Each method empties
 * m_tabela, rebuilds m_c from the filter, the kind and the two dates, and only then assembles its
 * command, because the command splices in the condition fragments held in m_c. The sums are made
 * in an inner query grouped by code alone, and an outer query adds the names and the sort order.
 * The rows go into m_tabela, and concluir turns the emptiness test and the texts into the return
 * value. The product method goes further: it computes a margin per row after the query and can
 * fill a second table, m_naoVendidos, with unsold products.
 */
#include "reports/turnover/GiroDeVendas.h"
#include "shared/core/Erros.h"
#include "shared/datas/Datas.h"

namespace pellurix {

namespace {

// Highest n for which a column ESTOQUE_ATUAL_FILIALn may be named. The error text below spells out
// the same limit, so both have to change together.
constexpr int kFiliaisComEstoque = 20;
const Decimal kCemCargasProdutoGiro(100);

// The stock columns of the branches of the range or the list, summed.
QString expressaoEstoque(const QString& filialIni, const QString& filialFim)
{
    // A comma in the first field makes it a list, and the last field is then not read at all.
    // Without one the two fields are the ends of a range.
    QList<int> filiais;
    if (filialIni.contains(QLatin1Char(','))) {
        filiais = codigosDaListaGiro(filialIni);
    } else {
        // Both ends are included: 2 to 4 gives three terms, while 3 to 1 never enters the loop and
        // leaves the list empty.
        for (int n = codigoInteiroGiro(filialIni), fim = codigoInteiroGiro(filialFim); n <= fim; ++n)
            filiais << n;
    }
    QStringList termos;
    for (int n : filiais) {
        // The number becomes part of a column name, so it has to be checked before the SQL text is
        // built. A range of 1 to 25 throws when it reaches 21 instead of quietly leaving out the
        // last five. The throw comes while the product command is still being assembled, so no
        // query has run by then.
        if (n < 1 || n > kFiliaisComEstoque)
            throw Erro(QStringLiteral(u"A filial %1 não tem coluna de estoque (filiais 1 a 20).").arg(n));
        // One NULL operand would make the whole SQL sum NULL, so each column is turned into 0 on
        // its own before the addition.
        termos << QStringLiteral("COALESCE(P.ESTOQUE_ATUAL_FILIAL%1, 0)").arg(n);
    }
    // A last branch below the first holds no stock to show.
    return termos.isEmpty() ? QStringLiteral("0") : termos.join(QStringLiteral(" + "));
}

} // namespace

bool DadosGiroDeVendas::Filtra_Giro_Produto(const QDate& primeiro, const QDate& ultimo)
{
    // Emptied before anything that can throw, so a failed run leaves no rows of an earlier one.
    // m_naoVendidos needs it for a second reason: its query is optional, and old rows would
    // otherwise count in the emptiness test at the end.
    m_tabela = {};
    m_naoVendidos = {};
    m_c = DadosDoFiltro(m_filtro, m_tipo, primeiro, ultimo);
    const auto& f = m_filtro;
    const QString q4 = QStringLiteral("CAST(I.QTDE AS NUMERIC(15,4))");
    // Indexed by f.Ordem. The X names are aliases of the inner query below and must be renamed
    // together with it. Only the last entry, by quantity, sorts from the largest down.
    static const QStringList ordens { QStringLiteral("P.NOME"), QStringLiteral("X.TOTAL_VENDA"),
        QStringLiteral("X.LUCRO"), QStringLiteral("X.QTDE DESC") };
    // With grouping on, the group comes first so that its products stay together, and the chosen
    // order works inside each group: Ordem 1 gives "P.CODIGO_GRUPO, G.NOME, X.TOTAL_VENDA". An
    // index outside the list, such as -1 or 7, falls back to the product name.
    const QString ordem = (f.Agrupamento > 0 ? QStringLiteral("P.CODIGO_GRUPO, G.NOME, ") : QString())
        + (f.Ordem >= 0 && f.Ordem < ordens.size() ? ordens[f.Ordem] : ordens[0]);
    // The lines are summed per product code first and the product's columns joined to the few sums after:
    // grouping by the product's twenty stock columns and names made the database sort every line with all of
    // them. A product's weight is the same on each of its lines, so it multiplies the summed quantity.
    const Condicao doProduto = faixasDoProduto(QStringLiteral("PF"));
    // PF is joined inside only when there is a product condition to test, since nothing else there
    // uses it. The outer joins to PRODUTOS and GR_PROD are LEFT joins, so a summed code with no
    // product or group record keeps its row, with NULL in the missing columns.
    ComandoGiro c;
    c << "SELECT P.CODIGO, P.CODIGO_GRUPO, G.NOME AS GRUPO, P.NOME, X.QTDE, X.TOTAL_VENDA,"
      << "CAST(X.CUSTO_EXATO AS NUMERIC(15,4)) AS TOTAL_CUSTO, X.LUCRO,"
      << "CAST(P.PESO * X.QTDE4 AS NUMERIC(15,4)) AS TOTAL_PESO, CAST(X.DESCONTO AS NUMERIC(15,4)) AS DESCONTO,"
      << "X.CUSTO_EXATO, X.VENDA_EXATA,"
      << QStringLiteral("(") + expressaoEstoque(f.FilialIni, f.FilialFim) + QStringLiteral(") AS ESTOQUE_ATUAL")
      << "FROM (SELECT I.CODIGO_PRODUTO, SUM(I.QTDE) AS QTDE, SUM(I.VALOR_TOTAL_COM_DESCONTO) AS TOTAL_VENDA,"
      << QStringLiteral("SUM(") + q4 + QStringLiteral(") AS QTDE4, SUM(") + q4
            + QStringLiteral(" * CAST(I.CUSTO_UNITARIO AS NUMERIC(15,4))) AS CUSTO_EXATO,")
      << "SUM(I.LUCRO) AS LUCRO, SUM(I.VALOR_TOTAL - I.VALOR_TOTAL_COM_DESCONTO) AS DESCONTO,"
      << "SUM(CAST(I.VALOR_TOTAL_COM_DESCONTO AS NUMERIC(15,4))) AS VENDA_EXATA"
      << "FROM VEN_BASIC VB"
      << "LEFT JOIN VEN_ITENS I ON (VB.CHAVE_TABELA = I.CHAVE_TABELA)"
      << "LEFT JOIN CLIENTES C ON (VB.CODIGO_CLIENTE = C.CODIGO_CLIENTE)"
      << (doProduto.sql.isEmpty() ? QString()
                                  : QStringLiteral("LEFT JOIN PRODUTOS PF ON (I.CODIGO_PRODUTO = PF.CODIGO)"))
      << "WHERE 1=1" << m_c.tipoDoc << m_c.andamento << doProduto
      << faixaOuListaGiro(QStringLiteral("VB.FILIAL"), f.FilialIni, f.FilialFim, false)
      << faixaOuListaGiro(QStringLiteral("VB.CODIGO_VENDEDOR"), f.VendedorIni, f.VendedorFim, true)
      << faixaGiro(QStringLiteral("C.CODIGO_GRUPO"), f.GrupoCliIni, f.GrupoCliFim, ChaveGiro::Inteiro)
      << faixaGiro(QStringLiteral("C.CODIGO_CLIENTE"), f.ClienteIni, f.ClienteFim, ChaveGiro::Inteiro) << m_c.periodo
      << m_c.turno << m_c.status << "GROUP BY I.CODIGO_PRODUTO) X"
      << "LEFT JOIN PRODUTOS P ON (X.CODIGO_PRODUTO = P.CODIGO)"
      << "LEFT JOIN GR_PROD G ON (P.CODIGO_GRUPO = G.CODIGO)" << QStringLiteral("ORDER BY ") + ordem;
    m_tabela = consultar(c);
    // The margin is the gain over cost: Σ(sale − quantity × cost) × 100 ÷ Σ(quantity × cost), 4 places.
    m_tabela.acrescentarColuna(QStringLiteral("MARGEM_LUCRO"));
    // Example: VENDA_EXATA 150 and CUSTO_EXATO 120 give (150 − 120) × 100 ÷ 120 = 25.0000.
    for (int i = 0; i < m_tabela.linhas(); ++i) {
        // CUSTO_EXATO and VENDA_EXATA are selected by the query for this calculation, so dropping
        // either from the SELECT breaks the loop. TOTAL_CUSTO is the same cost already cast to
        // four places.
        const Decimal custoExato = m_tabela.decimal(i, QStringLiteral("CUSTO_EXATO"));
        Decimal margem;
        // The test is on the cost rounded to two places, which shuts out a zero divisor and also
        // tiny costs: 0.004 counts as zero. Such a row keeps the default Decimal as its margin.
        if (!custoExato.arredondado(2, Arredondamento::MeioParaCima).isZero())
            margem = ((m_tabela.decimal(i, QStringLiteral("VENDA_EXATA")) - custoExato) * kCemCargasProdutoGiro)
                         .dividido(custoExato, 4, Arredondamento::MeioParaCima);
        m_tabela.definir(i, QStringLiteral("MARGEM_LUCRO"), margem);
    }

    // The sales filters stand inside NOT EXISTS and decide which sales count, while the product
    // ranges and the stock test stand outside and decide which products may be listed. With a
    // filter on seller 5, a product sold only by seller 7 therefore appears as unsold.
    if (f.SubRelatProdNaoVend) {
        // The period is built here from the filter's own dates and not taken from m_c.periodo.
        // BETWEEN includes both end dates, and the two values must stay in the order of the
        // question marks.
        const QString dataColuna
            = f.TipoData == 1 ? QStringLiteral("VB.DATA_QUITACAO") : QStringLiteral("VB.DATA_EMISSAO");
        ComandoGiro n;
        n << "SELECT PR.CODIGO, PR.NOME, PR.ESTOQUE_ATUAL_FILIAL1 AS ESTOQUE FROM PRODUTOS PR WHERE"
          << "NOT EXISTS (SELECT VI.CHAVE_TABELA FROM VEN_ITENS VI, VEN_BASIC VB, CLIENTES C WHERE"
          << "VB.CHAVE_TABELA = VI.CHAVE_TABELA AND C.CODIGO_CLIENTE = VB.CODIGO_CLIENTE"
          << Condicao(QStringLiteral("AND ") + dataColuna + QStringLiteral(" BETWEEN ? AND ?"),
                 { Valor_Data_SQL(f.DataIni), Valor_Data_SQL(f.DataFim) })
          << "AND (VI.CODIGO_PRODUTO = PR.CODIGO)" << m_c.tipoDoc << m_c.andamento << m_c.turno
          << faixaOuListaGiro(QStringLiteral("VB.FILIAL"), f.FilialIni, f.FilialFim, false)
          << faixaOuListaGiro(QStringLiteral("VB.CODIGO_VENDEDOR"), f.VendedorIni, f.VendedorFim, true)
          << faixaGiro(QStringLiteral("C.CODIGO_GRUPO"), f.GrupoCliIni, f.GrupoCliFim, ChaveGiro::Inteiro)
          << faixaGiro(QStringLiteral("C.CODIGO_CLIENTE"), f.ClienteIni, f.ClienteFim, ChaveGiro::Inteiro) << m_c.status
          << ")" << faixasDoProduto(QStringLiteral("PR")) << "AND PR.ESTOQUE_ATUAL_FILIAL1 > 0"
          << (f.Ordem == 3 ? QStringLiteral("ORDER BY PR.ESTOQUE_ATUAL_FILIAL1 DESC")
                           : QStringLiteral("ORDER BY PR.NOME"));
        m_naoVendidos = consultar(n);
    }
    // Unsold products alone are enough for a result, even when no sale matched. If the second
    // query was not asked for, m_naoVendidos is still empty from the reset and m_tabela alone
    // decides.
    return concluir(m_tabela.vazia() && m_naoVendidos.vazia(),
        { "Nenhuma venda foi encontrada.", "GIRO DE VENDAS POR PRODUTO",
            "EMITIU RELATÓRIO DE GIRO DE VENDAS POR PRODUTO", "GIRO DE VENDAS POR PRODUTO", true });
}

// The group is read from the product record, not from the sale line, so moving a product to
// another group moves its past sales too. The joins are inner ones: a line whose product or group
// has no record adds nothing to the result.
bool DadosGiroDeVendas::Filtra_Giro_Grupo(const QDate& primeiro, const QDate& ultimo)
{
    m_tabela = {};
    m_c = DadosDoFiltro(m_filtro, m_tipo, primeiro, ultimo);
    const auto& f = m_filtro;
    // Summed per group code first, the group's name joined to the sums after: grouping by the name made the
    // database sort every item line with it.
    static const QStringList ordens { QStringLiteral("G.NOME"), QStringLiteral("X.VALOR"), QStringLiteral("X.LUCRO") };
    // VR_FRETE is a constant 0.00 that only gives the rows that column. Ordem 1 sorts by value and
    // 2 by gain, both from the smallest up, and any other number sorts by name, including 3, which
    // means quantity in the product method.
    ComandoGiro c;
    c << "SELECT G.CODIGO, G.NOME AS NOME_GRUPO, X.QTDE, X.LUCRO, X.VALOR, 0.00 AS VR_FRETE FROM ("
      << "SELECT PRO.CODIGO_GRUPO, SUM(I.QTDE) AS QTDE, SUM(I.LUCRO) AS LUCRO,"
      << "SUM(I.VALOR_TOTAL_COM_DESCONTO) AS VALOR"
      << "FROM VEN_BASIC VB, VEN_ITENS I, PRODUTOS PRO"
      << "WHERE VB.CHAVE_TABELA = I.CHAVE_TABELA AND I.CODIGO_PRODUTO = PRO.CODIGO" << m_c.tipoDoc << m_c.andamento
      << faixasDoProduto(QStringLiteral("PRO"))
      << faixaGiro(QStringLiteral("VB.FILIAL"), f.FilialIni, f.FilialFim, ChaveGiro::Inteiro)
      << faixaVendedorGiro(QStringLiteral("VB.CODIGO_VENDEDOR"), f.VendedorIni, f.VendedorFim)
      << faixaGiro(QStringLiteral("VB.CODIGO_CLIENTE"), f.ClienteIni, f.ClienteFim, ChaveGiro::Inteiro) << m_c.periodo
      << m_c.turno << m_c.status << "GROUP BY PRO.CODIGO_GRUPO) X JOIN GR_PROD G ON (G.CODIGO = X.CODIGO_GRUPO)"
      << QStringLiteral("ORDER BY ") + (f.Ordem == 1 || f.Ordem == 2 ? ordens[f.Ordem] : ordens[0]);
    m_tabela = consultar(c);
    return concluir(m_tabela.vazia(),
        { "Nenhum registro foi encontrado.", "GIRO DE VENDAS POR GRUPO", "EMITIU RELATÓRIO DE GIRO DE VENDAS POR GRUPO",
            "GIRO DE VENDAS POR GRUPO", false });
}

// f.Ordem has no effect here, as the rows come out by subgroup code. Products whose subgroup has
// no record in SUBG_PR drop out through the inner join.
bool DadosGiroDeVendas::Filtra_Giro_SubGrupo(const QDate& primeiro, const QDate& ultimo)
{
    m_tabela = {};
    m_c = DadosDoFiltro(m_filtro, m_tipo, primeiro, ultimo);
    const auto& f = m_filtro;
    ComandoGiro c;
    // As the group kind: summed per code, the name joined after.
    c << "SELECT G.CODIGO, G.NOME AS NOME_SUBGRUPO, X.QTDE, X.VALOR FROM ("
      << "SELECT PRO.CODIGO_SUB_GRUPO, SUM(I.QTDE) AS QTDE, SUM(I.VALOR_TOTAL_COM_DESCONTO) AS VALOR"
      << "FROM VEN_BASIC VB, VEN_ITENS I, PRODUTOS PRO"
      << "WHERE VB.CHAVE_TABELA = I.CHAVE_TABELA AND I.CODIGO_PRODUTO = PRO.CODIGO" << m_c.tipoDoc << m_c.andamento
      << faixasDoProduto(QStringLiteral("PRO"))
      << faixaVendedorGiro(QStringLiteral("VB.CODIGO_VENDEDOR"), f.VendedorIni, f.VendedorFim)
      << faixaGiro(QStringLiteral("VB.FILIAL"), f.FilialIni, f.FilialFim, ChaveGiro::Inteiro)
      << faixaGiro(QStringLiteral("VB.CODIGO_CLIENTE"), f.ClienteIni, f.ClienteFim, ChaveGiro::Inteiro) << m_c.periodo
      << m_c.turno << m_c.status << "GROUP BY PRO.CODIGO_SUB_GRUPO) X JOIN SUBG_PR G ON (G.CODIGO = X.CODIGO_SUB_GRUPO)"
      << "ORDER BY G.CODIGO, G.NOME";
    m_tabela = consultar(c);
    return concluir(m_tabela.vazia(),
        { "Nenhum registro foi encontrado.", "GIRO DE VENDAS POR SUB-GRUPO",
            "EMITIU RELATÓRIO DE GIRO DE VENDAS POR SUB-GRUPO", "GIRO DE VENDAS POR SUB-GRUPO", false });
}

// The supplier is the one on the product record at the time of the query, so a changed supplier
// takes the product's earlier sales along. The order is fixed by name, and VR_FRETE sums a
// constant, which makes it zero for each supplier.
bool DadosGiroDeVendas::Filtra_Giro_Fornecedor(const QDate& primeiro, const QDate& ultimo)
{
    m_tabela = {};
    m_c = DadosDoFiltro(m_filtro, m_tipo, primeiro, ultimo);
    const auto& f = m_filtro;
    // Summed per supplier code first, the supplier's name joined to the sums after (not sorted with every line).
    ComandoGiro c;
    c << "SELECT F.CODIGO, F.NOME AS NOME_FORNECEDOR, X.VR_FRETE, X.VALOR FROM ("
      << "SELECT PRO.CODIGO_FORNECEDOR, SUM(0.00) AS VR_FRETE, SUM(I.VALOR_TOTAL_COM_DESCONTO) AS VALOR"
      << "FROM VEN_BASIC VB, VEN_ITENS I, PRODUTOS PRO"
      << "WHERE VB.CHAVE_TABELA = I.CHAVE_TABELA AND I.CODIGO_PRODUTO = PRO.CODIGO" << m_c.tipoDoc << m_c.andamento
      << faixasDoProduto(QStringLiteral("PRO"))
      << faixaVendedorGiro(QStringLiteral("VB.CODIGO_VENDEDOR"), f.VendedorIni, f.VendedorFim)
      << faixaGiro(QStringLiteral("VB.FILIAL"), f.FilialIni, f.FilialFim, ChaveGiro::Inteiro)
      << faixaGiro(QStringLiteral("VB.CODIGO_CLIENTE"), f.ClienteIni, f.ClienteFim, ChaveGiro::Inteiro) << m_c.periodo
      << m_c.turno << m_c.status
      << "GROUP BY PRO.CODIGO_FORNECEDOR) X JOIN FORNECE F ON (F.CODIGO = X.CODIGO_FORNECEDOR) ORDER BY F.NOME";
    m_tabela = consultar(c);
    return concluir(m_tabela.vazia(),
        { "Nenhum registro foi encontrado.", "GIRO DE VENDAS POR FORNECEDOR",
            "EMITIU RELATÓRIO DE GIRO DE VENDAS POR FORNECEDOR", "GIRO DE VENDAS POR FORNECEDOR", false });
}

// Grouping follows the client of the sale, so PRODUTOS is not joined and the product ranges play
// no part. Sales to a client whose group code is NULL or has no record in GR_CLI are left out by
// the inner joins.
bool DadosGiroDeVendas::Filtra_Giro_GrupoCli(const QDate& primeiro, const QDate& ultimo)
{
    m_tabela = {};
    m_c = DadosDoFiltro(m_filtro, m_tipo, primeiro, ultimo);
    const auto& f = m_filtro;
    static const QStringList ordens { QStringLiteral("G.NOME"), QStringLiteral("X.VALOR"), QStringLiteral("X.LUCRO") };
    // Summed per client-group code first, the group's name joined to the sums after (not sorted with every line).
    ComandoGiro c;
    c << "SELECT G.CODIGO, G.NOME AS NOME_GRUPO, X.LUCRO, X.VALOR FROM ("
      << "SELECT C.CODIGO_GRUPO, SUM(I.LUCRO) AS LUCRO, SUM(I.VALOR_TOTAL_COM_DESCONTO) AS VALOR"
      << "FROM VEN_BASIC VB, VEN_ITENS I, CLIENTES C"
      << "WHERE VB.CHAVE_TABELA = I.CHAVE_TABELA AND VB.CODIGO_CLIENTE = C.CODIGO_CLIENTE" << m_c.tipoDoc
      << m_c.andamento << faixaGiro(QStringLiteral("C.CODIGO_CLIENTE"), f.ClienteIni, f.ClienteFim, ChaveGiro::Inteiro)
      << faixaVendedorGiro(QStringLiteral("VB.CODIGO_VENDEDOR"), f.VendedorIni, f.VendedorFim)
      << faixaGiro(QStringLiteral("C.CODIGO_GRUPO"), f.GrupoCliIni, f.GrupoCliFim, ChaveGiro::Inteiro)
      << faixaGiro(QStringLiteral("VB.FILIAL"), f.FilialIni, f.FilialFim, ChaveGiro::Inteiro) << m_c.periodo
      << m_c.turno << m_c.status << "GROUP BY C.CODIGO_GRUPO) X JOIN GR_CLI G ON (G.CODIGO = X.CODIGO_GRUPO)"
      << QStringLiteral("ORDER BY ") + (f.Ordem == 1 || f.Ordem == 2 ? ordens[f.Ordem] : ordens[0]);
    m_tabela = consultar(c);
    return concluir(m_tabela.vazia(),
        { "Nenhum registro foi encontrado.", "GIRO DE VENDAS POR GRUPO DE CLIENTE",
            "EMITIU RELATÓRIO DE GIRO DE VENDAS POR GRUPO DE CLIENTE", "GIRO DE VENDAS POR GRUPO DE CLIENTE", false });
}

// Picks single sale lines whose unit price is below the cost on the product record, then sums them
// per product. At cost 10, a line of 2 units for 18 (9 each) and one of 5 units for 40 (8 each)
// give QUANTIDADE 7, PR_VENDIDO_UNIT 17, PR_CUSTO_UNIT 20 and VALOR_DIFERENCA 3. The difference is
// per line and is not multiplied by the quantity.
bool DadosGiroDeVendas::Filtra_Giro_BxCusto(const QDate& primeiro, const QDate& ultimo)
{
    m_tabela = {};
    m_c = DadosDoFiltro(m_filtro, m_tipo, primeiro, ultimo);
    const auto& f = m_filtro;
    // Unit prices and costs are summed over the product's lines, as the layout has always shown them. The
    // lines are summed per product code and the name joined after: grouping by the name made the database
    // sort every line with it.
    const QString unitario = QStringLiteral("CAST(VI.VALOR_TOTAL_COM_DESCONTO / VI.QTDE AS NUMERIC(18,8))");
    // The same unit price expression serves the filter and both sums, so the rows chosen and the
    // figures shown agree. It divides by VI.QTDE, hence the condition VI.QTDE > 0 beside it. The
    // comparison is strict: a line sold exactly at cost is not listed. Sorting uses OrdemBxCusto
    // instead of Ordem, with 1 for the code and anything else for the name.
    ComandoGiro c;
    c << "SELECT P.CODIGO AS COD_PRODUTO, P.NOME AS NOME_PRODUTO, X.QUANTIDADE, X.PR_VENDIDO_UNIT,"
      << "X.PR_CUSTO_UNIT, X.VALOR_DIFERENCA, 0.00 AS VR_FRETE FROM ("
      << "SELECT PV.CODIGO, SUM(VI.QTDE) AS QUANTIDADE,"
      << QStringLiteral("CAST(SUM(") + unitario + QStringLiteral(") AS NUMERIC(18,7)) AS PR_VENDIDO_UNIT,")
      << "CAST(SUM(PV.PCO_CUSTO) AS NUMERIC(18,8)) AS PR_CUSTO_UNIT,"
      << QStringLiteral("CAST(SUM(PV.PCO_CUSTO - ") + unitario
            + QStringLiteral(") AS NUMERIC(18,7)) AS VALOR_DIFERENCA")
      << "FROM VEN_BASIC VB, VEN_ITENS VI, PRODUTOS PV"
      << "WHERE VB.CHAVE_TABELA = VI.CHAVE_TABELA AND VI.CODIGO_PRODUTO = PV.CODIGO AND VI.QTDE > 0"
      << QStringLiteral("AND PV.PCO_CUSTO > ") + unitario << m_c.tipoDoc << m_c.andamento
      << faixasDoProduto(QStringLiteral("PV"))
      << faixaGiro(QStringLiteral("VB.FILIAL"), f.FilialIni, f.FilialFim, ChaveGiro::Inteiro)
      << faixaVendedorGiro(QStringLiteral("VB.CODIGO_VENDEDOR"), f.VendedorIni, f.VendedorFim)
      << faixaGiro(QStringLiteral("VB.CODIGO_CLIENTE"), f.ClienteIni, f.ClienteFim, ChaveGiro::Inteiro) << m_c.periodo
      << m_c.turno << m_c.status << "GROUP BY PV.CODIGO) X JOIN PRODUTOS P ON (P.CODIGO = X.CODIGO)"
      << (f.OrdemBxCusto == 1 ? QStringLiteral("ORDER BY P.CODIGO") : QStringLiteral("ORDER BY P.NOME"));
    m_tabela = consultar(c);
    return concluir(m_tabela.vazia(),
        { "Não há nenhuma venda com preço de venda menor que o custo no período.",
            "GIRO DE VENDAS POR PREÇO VENDA BX CUSTO", "EMITIU RELATÓRIO DE GIRO DE VENDAS POR PR. VENDA BX CUSTO",
            "ERRO EMITIR RELATÓRIO GIRO DE VENDAS", false });
}

} // namespace pellurix
