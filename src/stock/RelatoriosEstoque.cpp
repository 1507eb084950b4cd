/*
 * Selects the rows of the stock position, transfer and adjustment reports, and prints the stock
 * position as a text report. For the position, regra turns the chosen selection into a column, a
 * lookup table and messages, which the check, the caption and the query all share. The query
 * leaves its rows ordered by group name, and the printing depends on that for its group breaks and
 * subtotals. Nothing is kept between calls; the filters and the rows travel through the
 * parameters.
 */
#include "stock/RelatoriosEstoque.h"

#include "shared/auditoria/Auditoria.h"
#include "shared/core/Erros.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/estoque/Estoque.h"
#include "shared/impressao/RelatorioTexto.h"
#include "stock/ProdutosEstoque.h"

#include <QMap>
#include <QSqlQuery>

namespace pellurix::estoque {
namespace {

// One selection described as data. An empty coluna means there is no range: the check then accepts
// the filter and the query adds no "between".
struct RegraSelecao {
    QString coluna; // of PRODUTOS (alias P) compared with the range
    QString tabela, campo; // where both ends must exist
    QString texto, titulo; // the message when one does not
    QString rotulo; // "Selecionado por : ..."
};

// Sub-products can be narrowed by supplier only; any other selection made for them falls back to
// all sub-products.
RegraSelecao regra(const FiltroPosicaoEstoque& f)
{
    if (f.subProdutos)
        return f.selecao == SelecaoPosicao::Fornecedor
            ? RegraSelecao { QStringLiteral("P.CODIGO_FORNECEDOR"), QStringLiteral("FORNECE"), QStringLiteral("CODIGO"),
                  QStringLiteral("Fornecedor do sub-produto deve ser informado."),
                  QStringLiteral("ERRO FORNECEDOR DO SUB-PROD."), QStringLiteral("Código do fornecedor") }
            : RegraSelecao { {}, {}, {}, {}, {}, QStringLiteral("Todos sub-produtos") };
    switch (f.selecao) {
    case SelecaoPosicao::Endereco:
        return { QStringLiteral("P.ENDERECO"), QStringLiteral("PRODUTOS"), QStringLiteral("ENDERECO"),
            QStringLiteral("Endereço do produto deve ser informado."), QStringLiteral("ERRO ENDEREÇO"),
            QStringLiteral("Endereço do produto") };
    case SelecaoPosicao::Grupo:
        return { QStringLiteral("P.CODIGO_GRUPO"), QStringLiteral("GR_PROD"), QStringLiteral("CODIGO"),
            QStringLiteral("Grupo do produto deve ser informado."), QStringLiteral("ERRO GRUPO DO PROD."),
            QStringLiteral("Código do grupo") };
    case SelecaoPosicao::SubGrupo:
        return { QStringLiteral("P.CODIGO_SUB_GRUPO"), QStringLiteral("SUBG_PR"), QStringLiteral("CODIGO"),
            QStringLiteral("Sub-grupo do produto deve ser informado."), QStringLiteral("ERRO SUB-GRUPO DO PROD."),
            QStringLiteral("Código do sub-grupo") };
    case SelecaoPosicao::Fornecedor:
        return { QStringLiteral("P.CODIGO_FORNECEDOR"), QStringLiteral("FORNECE"), QStringLiteral("CODIGO"),
            QStringLiteral("Fornecedor do produto deve ser informado."), QStringLiteral("ERRO FORNECEDOR DO PROD."),
            QStringLiteral("Código do fornecedor") };
    case SelecaoPosicao::Pesquisa1:
        return { QStringLiteral("P.PESQUISA1"), QStringLiteral("PRODUTOS"), QStringLiteral("PESQUISA1"),
            QStringLiteral("Pesquisa1 do produto deve ser informado."), QStringLiteral("ERRO PESQUISA1 DO PROD."),
            QStringLiteral("pesquisa1") };
    case SelecaoPosicao::Pesquisa2:
        return { QStringLiteral("P.PESQUISA2"), QStringLiteral("PRODUTOS"), QStringLiteral("PESQUISA2"),
            QStringLiteral("Pesquisa2 do produto deve ser informado."), QStringLiteral("ERRO PESQUISA2 DO PROD."),
            QStringLiteral("pesquisa2") };
    case SelecaoPosicao::Todos:
        break;
    }
    return { {}, {}, {}, {}, {}, QStringLiteral("Todos produtos") };
}

// A typed value the column cannot hold (letters for a code) is one that does not exist.
bool valorExiste(const QString& tabela, const QString& campo, const QString& valor)
{
    // An end left blank counts as not existing, so a selection by range needs both ends filled in.
    if (valor.trimmed().isEmpty())
        return false;
    try {
        // Table and column names cannot be bound as parameters, so they are placed in the text.
        // They come from the fixed literals of regra; the typed value is bound.
        QSqlQuery q = Executa_Select(
            QStringLiteral("select first 1 1 from %1 where %2 = ?").arg(tabela, campo), { valor.trimmed() });
        return q.next();
    } catch (const ErroBanco&) {
        return false;
    }
}

} // namespace

QString Condicao_Filtro_Estoque(
    const QString& e, const QString& minimo, FiltroExclusivoEstoque exclusivo, bool listarZero, bool listarNegativo)
{
    // An exclusive choice wins over both list flags. The minimum is compared strictly, so a
    // product with stock 5 and minimum 5 is not below it.
    switch (exclusivo) {
    case FiltroExclusivoEstoque::AbaixoMinimo:
        return QStringLiteral(" And (%1 < %2)").arg(e, minimo);
    case FiltroExclusivoEstoque::Zero:
        return QStringLiteral(" And (%1 = 0)").arg(e);
    case FiltroExclusivoEstoque::Negativo:
        return QStringLiteral(" And (%1 < 0)").arg(e);
    case FiltroExclusivoEstoque::Nenhum:
        break;
    }
    // Each flag widens the list: neither gives > 0, only negatives gives <> 0, only zeros gives >=
    // 0, and both give no condition at all.
    if (!listarZero && !listarNegativo)
        return QStringLiteral(" And (%1 > 0)").arg(e);
    if (!listarZero)
        return QStringLiteral(" And (%1 <> 0)").arg(e);
    if (!listarNegativo)
        return QStringLiteral(" And (%1 >= 0)").arg(e);
    return {};
}

// Both ends must exist in the lookup table, or the rule's own message comes back.
// Seleciona_Posicao_Estoque does not repeat this check, so it has to be run before the query.
// Whether the first end is lower than the last is not compared here.
std::optional<FalhaRelatorio> Verifica_Selecao_Posicao(const FiltroPosicaoEstoque& f)
{
    const RegraSelecao r = regra(f);
    if (r.coluna.isEmpty())
        return std::nullopt;
    if (!valorExiste(r.tabela, r.campo, f.inicial) || !valorExiste(r.tabela, r.campo, f.final))
        return FalhaRelatorio { r.texto, r.titulo };
    return std::nullopt;
}

QString Texto_Selecao_Posicao(const FiltroPosicaoEstoque& f)
{
    return QStringLiteral("Selecionado por : ") + regra(f).rotulo;
}

QList<LinhaPosicaoEstoque> Seleciona_Posicao_Estoque(const FiltroPosicaoEstoque& f)
{
    const QString coluna = QStringLiteral("P.") + colunaEstoqueDaFilial(f.filial);
    const RegraSelecao r = regra(f);
    // The values are bound by position, so they must be added in the order their "?" appear in the
    // final text: branch twice for the fiscal balance, branch for the price, the range, then the
    // product type.
    QVariantList valores;
    QString estoque = QStringLiteral("coalesce(%1, 0)").arg(coluna);
    QString valor;
    QString sql;
    if (!f.subProdutos) {
        if (f.saldoFiscal) {
            // The fiscal balance replaces the stock column with the branch's invoiced purchases
            // minus its invoiced sales whose STATUS_NF is '100': 30 bought and 12 sold give 18.
            // Each sum has its own coalesce, because a null on one side would make the whole
            // difference null.
            estoque = QStringLiteral(
                "(coalesce((select sum(CI.QTDE) from COM_ITENS CI join COM_BASIC CB on CB.CHAVE_COMPRA = "
                "CI.CHAVE_COMPRA "
                "where CI.CODIGO_PRODUTO = P.CODIGO and CB.TIPO_DOC = 'NF' and CB.TIPO = 'NF' and CB.FILIAL = ?), 0) - "
                "coalesce((select sum(VI.QTDE) from VEN_ITENS VI join VEN_BASIC VB on VB.CHAVE_TABELA = "
                "VI.CHAVE_TABELA "
                "join VEN_NF N on N.CHAVE_TABELA = VB.CHAVE_TABELA where VI.CODIGO_PRODUTO = P.CODIGO and VB.TIPO_DOC "
                "in "
                "('NF', 'NFC') and VB.FILIAL = ? and N.STATUS_NF = '100'), 0))");
            valores << f.filial << f.filial;
        }
        switch (f.valor) {
        case ValorPosicao::CustoMedio:
            valor = QStringLiteral("coalesce(P.CUSTO_MEDIO, 0)");
            break;
        case ValorPosicao::PrecoVenda:
            // The branch's own price when it keeps one, else the general price: one row per product.
            valor = Filial_Com_Preco_Proprio(f.filial)
                ? QStringLiteral("coalesce((select first 1 PR.PRECO_VENDA from PCO_PROD PR where PR.CODIGO_PRODUTO = "
                                 "P.CODIGO and PR.GRUPO_DE_PRECO = 1 and PR.FILIAL = ? order by PR.CHAVE), 0)")
                : QStringLiteral("coalesce((select first 1 PR.PRECO_VENDA from PCO_PROD PR where PR.CODIGO_PRODUTO = "
                                 "P.CODIGO and PR.GRUPO_DE_PRECO = 1 and PR.FILIAL is null order by PR.CHAVE), 0)");
            // The same test chose the text with "FILIAL = ?" above; the value must be added in
            // that case only, or the values no longer match the placeholders.
            if (Filial_Com_Preco_Proprio(f.filial))
                valores << f.filial;
            break;
        // SemValor also comes here: the query still reads the cost, and the reading loop then
        // replaces it with 0.
        default:
            valor = QStringLiteral("coalesce(P.PCO_CUSTO, 0)");
            break;
        }
        // The inner select gives the computed stock a name, so the outer where can filter on
        // X.ESTOQUE_ATUAL without repeating the expression. The "1=1" lets each later condition
        // start with "and".
        sql = QStringLiteral("select * from (select P.CODIGO as CODIGO_PRODUTO, P.NOME as NOME_PRODUTO, "
                             "P.CODIGO_FORNECEDOR, coalesce(P.ESTOQUE_MINIMO, 0) as ESTOQUE_MINIMO, "
                             "coalesce(P.ESTOQUE_MAXIMO, 0) as ESTOQUE_MAXIMO, %1 as ESTOQUE_ATUAL, %2 as PCO_CUSTO, "
                             "G.CODIGO as CODIGO_GRUPO, G.NOME as NOME_GRUPO from PRODUTOS P "
                             "left join GR_PROD G on P.CODIGO_GRUPO = G.CODIGO where 1=1")
                  .arg(estoque, valor);
        if (!r.coluna.isEmpty()) {
            sql += QStringLiteral(" and %1 between ? and ?").arg(r.coluna);
            valores << f.inicial.trimmed() << f.final.trimmed();
        }
        sql += QStringLiteral(" and P.TIPO = ?");
        valores << (f.servicos ? QStringLiteral("S") : QStringLiteral("P"));
    } else {
        // Sub-products are valued at average cost or at PCO_CUSTO; every other choice, sale price
        // included, uses PCO_CUSTO. The fiscal balance does not apply to them either.
        valor = f.valor == ValorPosicao::CustoMedio ? QStringLiteral("coalesce(P.CUSTO_MEDIO, 0)")
                                                    : QStringLiteral("coalesce(P.PCO_CUSTO, 0)");
        // The two null casts stand in for the group, so both queries return the same columns in
        // the same positions and one reading loop serves them.
        sql = QStringLiteral("select * from (select P.CODIGO as CODIGO_PRODUTO, P.NOME as NOME_PRODUTO, "
                             "P.CODIGO_FORNECEDOR, coalesce(P.ESTOQUE_MINIMO, 0) as ESTOQUE_MINIMO, "
                             "coalesce(P.ESTOQUE_MAXIMO, 0) as ESTOQUE_MAXIMO, %1 as ESTOQUE_ATUAL, %2 as PCO_CUSTO, "
                             "cast(null as integer) as CODIGO_GRUPO, cast(null as varchar(50)) as NOME_GRUPO "
                             "from SUB_PRODUTO P where P.CODIGO is not null")
                  .arg(estoque, valor);
        if (!r.coluna.isEmpty()) {
            sql += QStringLiteral(" and %1 between ? and ?").arg(r.coluna);
            valores << f.inicial.trimmed() << f.final.trimmed();
        }
    }
    // "is distinct from" keeps products whose DESATIVADO is null; a plain <> would drop them.
    if (!f.listarDesativados)
        sql += QStringLiteral(" and P.DESATIVADO is distinct from 'S'");
    sql += QStringLiteral(") X where 1=1")
        + Condicao_Filtro_Estoque(QStringLiteral("X.ESTOQUE_ATUAL"), QStringLiteral("X.ESTOQUE_MINIMO"), f.exclusivo,
            f.listarZero, f.listarNegativo);
    // The group name has to come first for products, because the text report starts a new group
    // each time the name changes; in another order the same group would be printed in several
    // pieces.
    if (f.subProdutos)
        sql += f.ordenarPorFornecedor ? QStringLiteral(" order by X.CODIGO_FORNECEDOR, X.NOME_PRODUTO")
                                      : QStringLiteral(" order by X.NOME_PRODUTO");
    else
        sql += f.ordenarPorFornecedor ? QStringLiteral(" order by X.NOME_GRUPO, X.CODIGO_FORNECEDOR, X.NOME_PRODUTO")
                                      : QStringLiteral(" order by X.NOME_GRUPO, X.NOME_PRODUTO");

    QList<LinhaPosicaoEstoque> linhas;
    QSqlQuery q = Executa_Select(sql, valores);
    while (q.next()) {
        LinhaPosicaoEstoque l;
        l.codigo = q.value(0).toString();
        l.nome = q.value(1).toString();
        l.fornecedor = q.value(2).toInt();
        l.minimo = decimalDoCampo(q, 3);
        l.maximo = decimalDoCampo(q, 4);
        l.atual = decimalDoCampo(q, 5);
        l.valorUnitario = f.valor == ValorPosicao::SemValor ? Decimal() : decimalDoCampo(q, 6);
        // Each row is rounded to the cent: 2.5 at 3.33 is 8.325 and becomes 8.33. The report adds
        // these rounded values, so its totals agree with the rows printed.
        l.valorEstoque = (l.atual * l.valorUnitario).arredondado(2, Arredondamento::MeioParaCima);
        l.grupo = q.value(7).toInt();
        l.nomeGrupo = q.value(8).toString();
        linhas.append(l);
    }
    return linhas;
}

// The caller's report object is replaced by a new one with this layout, then opened, filled and
// closed here, so anything set on it before the call is lost.
void Imprime_Posicao_Estoque_Texto(
    RelatorioTexto& relatorio, const QList<LinhaPosicaoEstoque>& linhas, SelecaoPosicao selecao)
{
    ConfiguracaoTexto configuracao;
    // The width matches the 107-character rules below, and the 66 lines per page match the limit
    // in descer; change them together.
    configuracao.colunas = 107;
    configuracao.linhasPorPagina = 66;
    configuracao.linhasPorPolegada = 6;
    configuracao.fontePadrao = TamanhoPadrao::S17cpp;
    relatorio = RelatorioTexto(configuracao);
    relatorio.abrir();
    FonteTexto negrito;
    negrito.negrito = true;
    const QString igual(107, QLatin1Char('='));
    const QString traco(107, QLatin1Char('-'));
    // The leading spaces are part of the captions and shift them to the right of column 40. A new
    // selection needs an entry here as well as in regra, or its caption prints empty.
    static const QMap<SelecaoPosicao, QString> titulos {
        { SelecaoPosicao::Endereco, QStringLiteral("Selecionado por : Endereço do produto") },
        { SelecaoPosicao::Grupo, QStringLiteral(" Selecionado por : Código do grupo") },
        { SelecaoPosicao::SubGrupo, QStringLiteral("Selecionado por : Código do sub-grupo") },
        { SelecaoPosicao::Fornecedor, QStringLiteral("Selecionado por : Código do fornecedor") },
        { SelecaoPosicao::Pesquisa1, QStringLiteral("    Selecionado por : pesquisa1") },
        { SelecaoPosicao::Pesquisa2, QStringLiteral("    Selecionado por : pesquisa2") },
        { SelecaoPosicao::Todos, QStringLiteral("   Selecionado por : Todos produtos") },
    };
    relatorio.imprimir(1, 1, igual);
    relatorio.imprimir(2, 45, QStringLiteral(" Posição de estoque atual"), negrito);
    relatorio.imprimir(3, 40, titulos.value(selecao), negrito);

    int linha = 6;
    // Moves down n lines; past line 66 the next page starts at its line 1, without header.
    const auto descer = [&](int n) {
        linha += n;
        while (linha > 66) {
            relatorio.novaPagina();
            linha -= 66;
        }
    };
    // Prints on the current line and does not move down; the caller has to call descer before
    // printing anything else.
    const auto subTotal = [&](const Decimal& total) {
        relatorio.imprimir(linha, 15, QStringLiteral("Sub-Total..."));
        relatorio.imprimirNumero(linha, 98, total, QStringLiteral("###,##0.00"));
    };
    Decimal totalGrupo, totalGeral;
    QString grupoAtual;
    bool primeiro = true;
    for (const LinhaPosicaoEstoque& l : linhas) {
        // The flag is needed because grupoAtual starts empty: a first product without a group name
        // would look like the same group and get no heading.
        if (primeiro || l.nomeGrupo != grupoAtual) {
            if (!primeiro) {
                subTotal(totalGrupo);
                descer(2);
            }
            relatorio.imprimir(linha, 1, traco);
            descer(1);
            relatorio.imprimir(linha, 1, QStringLiteral("Grupo : "));
            relatorio.imprimir(linha, 10, l.nomeGrupo);
            descer(1);
            relatorio.imprimir(linha, 1, traco);
            descer(1);
            relatorio.imprimir(linha, 1,
                QStringLiteral("Código  Forn Nome Produto                                   Est Atual Est Min Est Max "
                               "Pco_Custo   Valor Est"));
            descer(1);
            relatorio.imprimir(linha, 1, traco);
            descer(1);
            grupoAtual = l.nomeGrupo;
            // Cleared only after the previous subtotal was printed; totalGeral keeps running
            // across the groups.
            totalGrupo = Decimal();
            primeiro = false;
        }
        relatorio.imprimir(linha, 1, l.codigo);
        relatorio.imprimirNumero(linha, 9, Decimal(l.fornecedor), QStringLiteral("0000"));
        relatorio.imprimir(linha, 14, l.nome.left(48));
        relatorio.imprimirNumero(linha, 61, l.atual, QStringLiteral("##,##0.00"));
        relatorio.imprimirNumero(linha, 71, l.minimo, QStringLiteral(",##0.00"));
        relatorio.imprimirNumero(linha, 79, l.maximo, QStringLiteral(",##0.00"));
        relatorio.imprimirNumero(linha, 87, l.valorUnitario, QStringLiteral("##,##0.00"));
        relatorio.imprimirNumero(linha, 97, l.valorEstoque, QStringLiteral(",###,##0.00"));
        totalGrupo += l.valorEstoque;
        totalGeral += l.valorEstoque;
        descer(1);
    }
    // The last group has no following change of name to close it, so its subtotal is printed after
    // the loop. With no rows at all, the report still shows a zero subtotal and a zero total.
    subTotal(totalGrupo);
    descer(2);
    relatorio.imprimir(linha, 15, QStringLiteral("Total......."));
    relatorio.imprimirNumero(linha, 98, totalGeral, QStringLiteral("###,##0.00"));
    descer(1);
    relatorio.imprimir(linha, 1, traco);
    relatorio.fechar();
}

QList<LinhaRelatorioTransferencia> Seleciona_Transferencias(
    const QDate& inicio, const QDate& fim, int origem, int destino)
{
    // One row per item, with the transfer's own fields repeated: three items give three rows with
    // the same chave. The inner joins leave out transfers without items and items whose product is
    // not registered, while the left joins keep rows whose branch or employee is not found. Only a
    // STATUS that is null, empty or 'A' is listed.
    QSqlQuery q = Executa_Select(
        QStringLiteral(
            "select B.CHAVE_TRANSF, B.NUMERO_NF, B.DATA, B.ORIGEM, B.DESTINO, B.SOLICITADO_POR, B.OBS, "
            "I.ORDEM, I.CODIGO_PRODUTO, P.NOME, I.QTDE, I.VR_TOT_PCO_CUSTO, I.VR_TOT_PCO_VENDA, "
            "O.APELIDO, D.APELIDO, F.NOME from TRF_BASIC B join TRF_ITENS I on I.CHAVE_TRANSF = B.CHAVE_TRANSF "
            "join PRODUTOS P on P.CODIGO = I.CODIGO_PRODUTO left join FILIAIS O on O.CODIGO = B.ORIGEM "
            "left join FILIAIS D on D.CODIGO = B.DESTINO left join FUNCIONA F on F.CODIGO = B.SOLICITADO_POR "
            "where B.CHAVE_TRANSF <> 0 and B.DATA between ? and ? and ((B.STATUS is null) or (B.STATUS = 'A') "
            "or (B.STATUS = '')) and B.ORIGEM = ? and B.DESTINO = ? order by B.CHAVE_TRANSF, I.ORDEM"),
        { inicio, fim, origem, destino });
    QList<LinhaRelatorioTransferencia> linhas;
    while (q.next()) {
        LinhaRelatorioTransferencia l;
        // The fields are read by position, so a change in the select list has to be followed here.
        l.chave = q.value(0).toLongLong();
        l.numeroNF = q.value(1).toString();
        l.data = q.value(2).toDate();
        l.origem = q.value(3).toInt();
        l.destino = q.value(4).toInt();
        l.solicitadoPor = q.value(5).toInt();
        l.obs = q.value(6).toString();
        l.ordem = q.value(7).toInt();
        l.codigo = q.value(8).toString();
        l.nomeProduto = q.value(9).toString().left(60);
        l.qtde = decimalDoCampo(q, 10);
        l.vrTotCusto = decimalDoCampo(q, 11);
        l.vrTotVenda = decimalDoCampo(q, 12);
        l.nomeFilialOrigem = q.value(13).toString().left(15);
        l.nomeFilialDestino = q.value(14).toString().left(15);
        l.nomeSolicitadoPor = q.value(15).toString().left(58);
        linhas.append(l);
    }
    return linhas;
}

QList<LinhaPosicaoAjuste> Seleciona_Posicao_Ajustes(
    const QDate& inicio, const QDate& fim, std::optional<int> filialInicial, std::optional<int> filialFinal)
{
    // The branch filter needs both ends; with only one given, the adjustments of all branches are
    // summed and the stock shown is that of branch 1. With 2 to 5, the adjustments cover branches
    // 2 to 5 but the stock is that of branch 2.
    const bool porFilial = filialInicial && filialFinal;
    const QString coluna = colunaEstoqueDaFilial(porFilial ? *filialInicial : 1);
    // Joins the two passes into one row per product and fixes the order of the result: by code
    // compared as text, so "10" comes before "2".
    QMap<QString, LinhaPosicaoAjuste> porProduto;
    for (const QString& tipo : { QStringLiteral("S"), QStringLiteral("E") }) {
        QString sql = QStringLiteral("select A.CODIGO_PRODUTO, P.NOME, coalesce(P.%1, 0) as ESTOQUE, "
                                     "sum(A.QTDE * A.VALOR_UNITARIO) as TOTAL, sum(A.QTDE) as QUANTIDADE "
                                     "from AJUST_EST A join PRODUTOS P on P.CODIGO = A.CODIGO_PRODUTO "
                                     "where A.DATA_AJUSTE between ? and ? and A.TIPO_AJUSTE = ?")
                          .arg(coluna);
        QVariantList valores { inicio, fim, tipo };
        if (porFilial) {
            sql += QStringLiteral(" and A.FILIAL between ? and ?");
            valores << *filialInicial << *filialFinal;
        }
        // The stock column must be grouped too, because it is selected without an aggregate. It
        // has one value per product, so it does not split the rows.
        sql += QStringLiteral(" group by A.CODIGO_PRODUTO, P.NOME, P.%1").arg(coluna);
        QSqlQuery q = Executa_Select(sql, valores);
        while (q.next()) {
            // The map creates the row the first time a code is seen and returns the same row in
            // the second pass. A product with exits only therefore keeps zero in its entry fields.
            LinhaPosicaoAjuste& l = porProduto[q.value(0).toString()];
            l.codigo = q.value(0).toString();
            l.nome = q.value(1).toString().left(50);
            l.estoque = decimalDoCampo(q, 2);
            // The money is rounded once, after the sum: two adjustments of 0.5 at 2.33 are 1.165
            // each and total 2.33, where rounding each one first would give 2.34. The quantity is
            // left exact.
            const Decimal total = decimalDoCampo(q, 3).arredondado(2, Arredondamento::MeioParaCima);
            const Decimal qtde = decimalDoCampo(q, 4);
            if (tipo == QLatin1String("S")) {
                l.totalSaida = total;
                l.qtdeSaida = qtde;
            } else {
                l.totalEntrada = total;
                l.qtdeEntrada = qtde;
            }
        }
    }
    return porProduto.values();
}

bool Audita_Relatorio(const QString& historico, const QString& tituloErro)
{
    // The audit entry is written in a unit of work of its own, and the result of that unit is what
    // the caller receives.
    return Executa_Unidade_De_Trabalho(
        tituloErro, [&](TDescTransacao& t) { Auditoria_Sistema(QStringLiteral("C"), historico, t); });
}

} // namespace pellurix::estoque
