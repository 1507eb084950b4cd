/*
 * Loads the purchases, the branch's own sales and the purchased products of a period into one
 * MovimentoSped, where documents are then found by key. Each kind of document is read with one
 * statement for the headers and another for the child rows, which are attached through an index
 * from key to list position. Those positions hold only while the lists are neither reordered nor
 * shortened after loading. Sales also depend on the XML files on disk: one that cannot be matched
 * is left out of the lists and noted in the error list.
 */
#include "sped/MovimentoSped.h"

#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/fiscal/ArquivosXmlNFe.h"
#include "shared/fiscal/ConsultaChaveNF.h"
#include "shared/texto/Texto.h"
#include "sped/CalculoItens.h"
#include "sped/PastaSped.h"

#include <QSqlQuery>
#include <QVariant>
#include <algorithm>

namespace pellurix::sped {

namespace {

// Trimming lets the equality tests on types and statuses further down hold even when a column
// comes padded with spaces.
QString texto(const QSqlQuery& q, int coluna)
{
    return textoDoCampo(q, coluna).trimmed();
}

Decimal numero(const QSqlQuery& q, int coluna)
{
    return decimalDoCampo(q, coluna);
}

// Keeps a missing value apart from a zero. It is used for an item's quantity and ICMS rate and for
// the purchase's ICMS total.
std::optional<Decimal> numeroOuNada(const QSqlQuery& q, int coluna)
{
    return q.isNull(coluna) ? std::nullopt : std::optional<Decimal>(decimalDoCampo(q, coluna));
}

// The products the items name, read a batch of codes at a time.
void carregaProdutos(MovimentoSped& m)
{
    QStringList codigos;
    // Only purchases are scanned: the items of the branch's own notes come from their XML.
    for (const CompraLida& c : std::as_const(m.compras)) {
        for (const ItemCompraLido& i : c.itens)
            codigos.append(i.codigoProduto);
    }
    codigos.removeDuplicates();
    // Bounds the IN list and its parameters: 450 distinct codes take three queries, of 200, 200
    // and 50. With no codes the loop does not run, so an empty IN list is never sent.
    constexpr qsizetype kLote = 200;
    for (qsizetype inicio = 0; inicio < codigos.size(); inicio += kLote) {
        // The parameters are positional, and the branch's marker stands in the join, ahead of the
        // IN list; it must therefore be the first value.
        QVariantList valores { m.periodo.filial };
        QStringList marcas;
        for (const QString& codigo : codigos.mid(inicio, kLote)) {
            valores.append(codigo);
            marcas.append(QStringLiteral("?"));
        }
        // The outer joins keep a product that has no unit or no tax row for this branch. A code
        // missing from PRODUTOS gets no entry at all, and MovimentoSped::produto covers that case.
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

// The period's documents lead every statement and the rest is reached from their keys: "+ 0" leaves the items, notes
// and plan lines no road to a document's key (a plan led by them, which statistics taken on a shop's first month
// favour, reads every one ever kept), and the purchases are sorted, not walked along their key's index from the first.
void carregaCompras(MovimentoSped& m)
{
    // The same condition and values serve the header and the item statements, so both speak of the
    // same purchases.
    const Condicao filtro = filtroCompras(m.periodo);
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT CB.CHAVE_COMPRA, CB.NATUREZA_OP, CB.CODIGO_FORNECEDOR, CB.SERIE_DOC, CB.NUMERO_DOC, "
                       "CB.CHAVE_NF_E, CB.DATA, CB.VALOR_TOTAL_NF, CB.DESCONTO, CB.VR_TOTAL_PRODUTOS, CB.FRETE, "
                       "CB.SEGURO, CB.DESPESAS_ACESSORIAS, CB.BASE_CALC_ICMS_SUBSTITUICAO, CB.ICMS_SUBSTITUICAO, "
                       "CB.VALOR_IPI, CB.TIPO_PGTO, CB.VALOR_ICMS, CB.MODELO_NF FROM COM_BASIC CB")
            + filtro.sql + QStringLiteral(" ORDER BY CB.CHAVE_COMPRA + 0"),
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
        c.valorIcms = numeroOuNada(q, 17);
        c.modelo = texto(q, 18);
        // The index entry is made before the append, when the size of the list is still the
        // position the purchase is about to take.
        m.indiceCompras.insert(c.chave, m.compras.size());
        m.compras.append(c);
    }

    QSqlQuery i = Executa_Select(
        QStringLiteral(
            "SELECT CI.CHAVE_COMPRA, CI.ORDEM, CI.CODIGO_PRODUTO, CI.QTDE, CI.VR_UNITARIO_NF, "
            "CI.SITUACAO_TRIB, CI.CFOP_ITEM, CI.ALIQUOTA_ICMS, CI.ALIQUOTA_IPI, "
            "CI.VR_BASECALC_ICMS_SUBST_TRIB, CI.VR_ICMS_SUBST_TRIB, CI.VR_REDUC_BASECALC_ICMS, "
            "CI.PERCENTUAL_FRETE FROM COM_ITENS CI JOIN COM_BASIC CB ON CI.CHAVE_COMPRA = CB.CHAVE_COMPRA + 0")
            + filtro.sql,
        filtro.valores);
    while (i.next()) {
        const auto indice = m.indiceCompras.constFind(i.value(0).toLongLong());
        // An item whose purchase was not loaded is passed over, as there is no list to attach it
        // to.
        if (indice == m.indiceCompras.constEnd())
            continue;
        ItemCompraLido item;
        item.ordem = i.value(1).toInt();
        item.qtde = numeroOuNada(i, 3);
        item.vrUnitario = numero(i, 4);
        item.cst = texto(i, 5);
        // Keeping only the digits lets a CFOP stored as 1.102 be compared as 1102.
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
    // Waits until all the items are attached, because the calculation receives the whole purchase,
    // and sorts them before it runs.
    for (CompraLida& c : m.compras) {
        ordenaItens(c.itens);
        calculaItensCompra(c);
    }
}

// "NF-e 103 do dia 20/03/2031 (CHAVE_TABELA NR 91) ficou fora do SPED: <motivo>"
void anotaVendaFora(const VendaLida& v, const QString& motivo)
{
    Anota_Erro_Pellu({ QStringLiteral(" "),
        QStringLiteral("%1 %2 do dia %3 (CHAVE_TABELA NR %4) ficou fora do SPED: %5")
            .arg(v.modelo == QLatin1String("65") ? QStringLiteral("NFC-e") : QStringLiteral("NF-e"), v.numero,
                v.emissao.toString(QStringLiteral("dd/MM/yyyy")), QString::number(v.chave), motivo) });
}

// The stored XML of an NFC-e by its key: in the branch's folder of the program's NFCe\Log20 (beside the NF-e's
// NFe\Log20), else in another branch's.
QString arquivoNFCe(const QString& chave, int filial)
{
    QString pasta;
    Localiza_Pasta_XML_NFCe(
        Pasta_XML_Filial(sessao().sPastaSistema + QStringLiteral("NFCe\\Log20"), filial), chave, pasta);
    // The key is joined straight to the folder, so the search must return it with its final
    // separator. A folder left empty means no file was found and gives an empty path.
    return pasta.isEmpty() ? QString() : pasta + chave + QStringLiteral("-nfce.xml");
}

// The key of the note and, for one neither cancelled nor voided, its authorised XML; false (after the line in
// Erro_pellu.txt) when the file cannot name it.
bool localizaNota(VendaLida& v, const QString& chaveGravada, const MovimentoSped& m, ChavesNFePorNumero& chaves)
{
    // A voided number never became a note, so it is accepted with neither key nor XML.
    if (v.inutilizada)
        return true;
    const bool nfce = v.modelo == QLatin1String("65");
    QString caminho;
    // The two models find their key in opposite ways. An NFC-e starts from the key stored in the
    // database and looks for its file; an NF-e is looked up by issue date and number, and the key
    // comes with the file found.
    if (nfce) {
        v.chaveNFe = Chave_Acesso_Valida(chaveGravada);
        // A cancelled NFC-e needs only its key, so the search on disk is spared.
        if (!v.chaveNFe.isEmpty() && !v.cancelada)
            caminho = arquivoNFCe(v.chaveNFe, m.periodo.filial);
    } else {
        const ChavesNFePorNumero::Achada achada = chaves.arquivo(v.emissao, v.numero, m.periodo.inicio, m.periodo.fim);
        v.chaveNFe = achada.chave;
        caminho = achada.caminho;
    }
    const QString pasta = nfce ? QStringLiteral("NFCe\\Log20") : QStringLiteral("NFe\\Log20");
    // This comes before the test for cancellation because a cancelled note is still written with
    // its key: without one it is left out like any other.
    if (v.chaveNFe.isEmpty()) {
        anotaVendaFora(v, QStringLiteral("não foi encontrado o XML autorizado dela na pasta %1.").arg(pasta));
        return false;
    }
    if (v.cancelada)
        return true; // only its key is written
    v.nota = caminho.isEmpty() ? std::nullopt : Le_Nota_Propria_Arquivo(caminho);
    // Finding a file is not enough: it must be readable, authorised in production and carry the
    // expected key inside, otherwise the items of another document could be taken for this sale's.
    if (!v.nota || !v.nota->autorizadaEmProducao() || v.nota->chave != v.chaveNFe) {
        anotaVendaFora(v, QStringLiteral("não foi encontrado o XML autorizado dela na pasta %1.").arg(pasta));
        return false;
    }
    return true;
}

void carregaVendas(MovimentoSped& m, ChavesNFePorNumero& chaves)
{
    const Condicao filtro = filtroVendas(m.periodo);
    // Shared by the sales and the payment statements, so both join the note in the same way under
    // the same filter.
    const QString juncaoNF = QStringLiteral(" JOIN VEN_NF NF ON NF.CHAVE_TABELA = VB.CHAVE_TABELA + 0");
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT VB.CHAVE_TABELA, VB.TIPO_DOC, VB.CODIGO_CLIENTE, VB.SERIE_NF, VB.NR_NF, "
                       "VB.DATA_EMISSAO, COALESCE(VB.CANCELADO, 'N'), NF.STATUS_NF, NF.CHAVE_NFE FROM VEN_BASIC VB")
            + juncaoNF + filtro.sql + QStringLiteral(" ORDER BY VB.TIPO_DOC, VB.NR_NF, VB.CHAVE_TABELA"),
        filtro.valores);
    while (q.next()) {
        VendaLida v;
        v.chave = q.value(0).toLongLong();
        // Any type other than NFC that the filter lets through is treated as model 55.
        v.modelo = texto(q, 1) == QLatin1String("NFC") ? QStringLiteral("65") : QStringLiteral("55");
        v.cliente = q.value(2).toInt();
        v.serie = texto(q, 3);
        v.numero = texto(q, 4);
        v.emissao = q.value(5).toDate();
        const QString status = texto(q, 7);
        // Voided is decided first and excludes cancelled, so the two flags are never both true. A
        // note counts as cancelled if either the sale's own mark or the status says so, and a null
        // mark reads as "N".
        v.inutilizada = status == QLatin1String("102");
        v.cancelada = !v.inutilizada && (texto(q, 6) == QLatin1String("S") || Status_Cancelada_Sefaz(status));
        // Skipped before it enters the index, so the payment rows of a sale left out find no entry
        // below and are passed over too.
        if (!localizaNota(v, texto(q, 8), m, chaves))
            continue;
        m.indiceVendas.insert(v.chave, m.vendas.size());
        m.vendas.append(v);
    }

    // The outer join keeps a plan line whose plan no longer exists, so naturezasPagamento gets one
    // entry for each line of the sale.
    QSqlQuery planos = Executa_Select(QStringLiteral("SELECT VP.CHAVE_TABELA, PP.NATUREZA FROM VEN_PLANO VP "
                                                     "JOIN VEN_BASIC VB ON VP.CHAVE_TABELA = VB.CHAVE_TABELA + 0")
            + juncaoNF + QStringLiteral(" LEFT JOIN PLANOS_PG PP ON PP.CODIGO_PLANO = VP.CODIGO_PLANO") + filtro.sql,
        filtro.valores);
    while (planos.next()) {
        const auto indice = m.indiceVendas.constFind(planos.value(0).toLongLong());
        if (indice != m.indiceVendas.constEnd())
            m.vendas[*indice].naturezasPagamento.append(texto(planos, 1));
    }
}

} // namespace

// For a code not loaded it answers with a product that has only the code, so a C170 row can still
// be made, with name and unit empty.
ProdutoDoItem MovimentoSped::produto(const QString& codigo) const
{
    const auto it = produtos.constFind(codigo);
    if (it != produtos.constEnd())
        return *it;
    ProdutoDoItem p;
    p.codigo = codigo;
    return p;
}

// The pointer leads into the list held by this object: it is valid only while that object lives
// and its purchases are not changed.
const CompraLida* MovimentoSped::compra(qint64 chave) const
{
    const auto it = indiceCompras.constFind(chave);
    return it == indiceCompras.constEnd() ? nullptr : &compras.at(*it);
}

// Null also for a sale that was read but left out for lack of its XML, so callers have to test the
// result. The pointer has the same lifetime limits as that of compra.
const VendaLida* MovimentoSped::venda(qint64 chave) const
{
    const auto it = indiceVendas.constFind(chave);
    return it == indiceVendas.constEnd() ? nullptr : &vendas.at(*it);
}

// Only existence matters, so the query stops at the first row. Both end dates are included; the
// type and the branch come from VEN_BASIC and the date and status from the service note.
bool Tem_ISS_No_Periodo(const PeriodoSped& periodo)
{
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT FIRST 1 1 FROM VEN_NFS_T1 N JOIN VEN_BASIC VB ON VB.CHAVE_TABELA = N.CHAVE_TABELA_T1C1 "
                       "WHERE VB.TIPO_DOC = 'NFS' AND N.STATUS_T1C44 IN ('A', 'P') AND N.DATA_RPS_T1C2 BETWEEN ? AND ? "
                       "AND VB.FILIAL = ?"),
        { periodo.inicio, periodo.fim, periodo.filial });
    return q.next();
}

// Products must come after the purchases, whose items supply the codes to look for. The key finder
// belongs to the caller, who can use the same one for several loads.
MovimentoSped Carrega_Movimento_Sped(const PeriodoSped& periodo, ChavesNFePorNumero& chaves)
{
    MovimentoSped m;
    m.periodo = periodo;
    carregaCompras(m);
    carregaVendas(m, chaves);
    carregaProdutos(m);
    return m;
}

MovimentoSped Carrega_Movimento_Sped(const PeriodoSped& periodo)
{
    // For a single load: the finder is built for the period's branch and discarded on return.
    ChavesNFePorNumero chaves = ChavesNFePorNumero::daFilial(periodo.filial);
    return Carrega_Movimento_Sped(periodo, chaves);
}

} // namespace pellurix::sped
