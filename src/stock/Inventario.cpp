#include "stock/Inventario.h"

#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/estoque/Estoque.h"
#include "shared/estoque/RazaoEstoque.h"
#include "shared/estoque/RegraEstoque.h"
#include "shared/vendas/VinculosDocumento.h"

#include <QHash>
#include <QSqlQuery>
#include <optional>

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

// One kind of movement dated after the day: how it is read and what undoing one row puts back (a negative
// quantity takes it out). Each reads the documents dated after the day by their date's index and reaches their lines
// by key: "+ 0" leaves the lines no road to a document's key and compares the branch as a value (its index, like a
// product's, holds the whole history), so a recent day reads the days since it, whatever statistics the indexes have.
struct Movimento {
    QString nome;
    QString deOnde; // from ... where
    QString quantidade;
    QVariantList valores; // the ? values of deOnde, in order
};

// A table's order takes its goods when the table is closed into the order form; until then (and when it is cancelled
// still open) it moved nothing.
const QString kNaoMesaAberta = QStringLiteral("coalesce(B.JA_BAIXOU_ESTOQ_CONTROLE_MESA, '') <> 'N'");

// Orders and the other sales that took their own goods (alias B). Fiscal notes go by their own rule: an NFC-e
// repeats its order's items but never moved stock, and an NF-e moved it only under its setting.
const QString kVendaQueBaixou
    = QStringLiteral("coalesce(B.VENDA, '') = 'S' and coalesce(B.TIPO_DOC, '') not in ('NF', 'NFC') and ")
    + kNaoMesaAberta;

QString marcadores(qsizetype quantos)
{
    QStringList m;
    for (qsizetype i = 0; i < quantos; ++i)
        m << QStringLiteral("?");
    return m.join(QStringLiteral(", "));
}

// The NF-e that moved stock when saved, as the save does: under Nota_Fiscal-Baixar_Estoque "S", in the note's
// branch, unless the document it was made from lowered the stock itself; an entry brought goods in.
std::optional<Movimento> movimentoNotasFiscais(const QDate& data, int filial)
{
    if (Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("Nota_Fiscal-Baixar_Estoque"), false).trimmed()
        != QLatin1String("S"))
        return std::nullopt;
    const QStringList origensQueBaixaram = Tipos_Doc_Que_Baixaram_Estoque_Da_NF();
    QVariantList valores { data, filial };
    for (const QString& tipo : origensQueBaixaram)
        valores << tipo;
    return Movimento { QStringLiteral("TabNotasFiscais"),
        QStringLiteral("from VEN_ITENS X join VEN_BASIC B on X.CHAVE_TABELA = B.CHAVE_TABELA + 0 "
                       "join VEN_NF N on N.CHAVE_TABELA = B.CHAVE_TABELA + 0 "
                       "where B.TIPO_DOC = 'NF' and coalesce(B.CANCELADO, 'N') <> 'S' and B.DATA_EMISSAO > ? "
                       "and B.FILIAL + 0 = ? and not exists (select 1 from VEN_BASIC O where O.CHAVE_TABELA = "
                       "N.PEDIDO_RECUPERADO and O.TIPO_DOC in (%1))")
            .arg(marcadores(origensQueBaixaram.size())),
        QStringLiteral("case when N.OPERACAO = 'E' then -X.QTDE else X.QTDE end"), valores };
}

QList<Movimento> movimentos(const QDate& data, int filial)
{
    const auto proprios = [&data, filial] { return QVariantList { data, filial }; };
    // A movement made on or before the day and reversed after it (a cancellation, a deletion): the reversal is
    // undone, so the goods count as they stood that day. Found by the reversal's date; the document's own date, on or
    // before the day, is compared as a value (by its index it would read the whole history before the day).
    const auto desfeitoDepois = [&data, filial] { return QVariantList { data, data, filial }; };
    QList<Movimento> m {
        // Sales take their goods from their stock branch on the day they are made. A service order takes its
        // parts from its branch on the day it is closed, when its closing moved stock.
        { QStringLiteral("TabVendas"),
            QStringLiteral("from VEN_ITENS X join VEN_BASIC B on X.CHAVE_TABELA = B.CHAVE_TABELA + 0 where ")
                + kVendaQueBaixou
                + QStringLiteral(
                    " and coalesce(B.TIPO_DOC, '') <> 'OS' and B.DATA_EMISSAO > ? and B.FILIAL_ESTOQUE = ?"),
            QStringLiteral("X.QTDE"), proprios() },
        { QStringLiteral("TabOrdensServico"),
            QStringLiteral(
                "from VEN_ITENS X join VEN_BASIC B on X.CHAVE_TABELA = B.CHAVE_TABELA + 0 where B.TIPO_DOC = "
                "'OS' and B.STATUS in ('F', 'Q') and coalesce(B.ESTOQUE_OS, 'S') <> 'N' and "
                "B.DATA_FECHAMENTO > ? and B.FILIAL + 0 = ?"),
            QStringLiteral("X.QTDE"), proprios() },
        // A sale cancelled after the day gave its goods back after it.
        { QStringLiteral("TabVendasCanceladas"),
            QStringLiteral(
                "from VEN_ITENS X join VEN_BASIC B on X.CHAVE_TABELA = B.CHAVE_TABELA + 0 where B.CANCELADO = "
                "'S' and B.TIPO_DOC in ('PED', 'ECF') and B.DATA_CANCELAMENTO > ? and B.DATA_EMISSAO + 0 <= ? "
                "and B.FILIAL_ESTOQUE = ? and ")
                + kNaoMesaAberta,
            QStringLiteral("-X.QTDE"), desfeitoDepois() },
        { QStringLiteral("TabAjustes_Entrada"),
            QStringLiteral("from AJUST_EST X where X.TIPO_AJUSTE = 'E' and X.DATA_AJUSTE > ? and X.FILIAL + 0 = ?"),
            QStringLiteral("-X.QTDE"), proprios() },
        { QStringLiteral("TabAjustes_Saida"),
            QStringLiteral("from AJUST_EST X where X.TIPO_AJUSTE = 'S' and X.DATA_AJUSTE > ? and X.FILIAL + 0 = ?"),
            QStringLiteral("X.QTDE"), proprios() },
        // An adjustment deleted after the day had moved the stock that day.
        { QStringLiteral("TabAjustes_Excluidos"),
            QStringLiteral(
                "from AJUST_EST_EXCLUIDO X where X.DATA_EXCLUSAO > ? and X.DATA_AJUSTE <= ? and X.FILIAL + 0 = ?"),
            QStringLiteral("case when X.TIPO_AJUSTE = 'S' then -X.QTDE else X.QTDE end"), desfeitoDepois() },
        // A purchase (never an order, which posts nothing) came into its stock branch.
        { QStringLiteral("TabCompras"),
            QStringLiteral("from COM_ITENS X join COM_BASIC B on X.CHAVE_COMPRA = B.CHAVE_COMPRA + 0 where B.DATA > ? "
                           "and coalesce(nullif(B.FILIAL_ESTOQUE, 0), B.FILIAL) = ? and coalesce(B.TIPO, '') <> 'OC'"),
            QStringLiteral("-X.QTDE"), proprios() },
        { QStringLiteral("TabTrf_Ent"),
            QStringLiteral("from TRF_ITENS X join TRF_BASIC B on X.CHAVE_TRANSF = B.CHAVE_TRANSF + 0 "
                           "where B.DATA > ? and B.DESTINO + 0 = ? and coalesce(B.STATUS, '') <> 'C'"),
            QStringLiteral("-X.QTDE"), proprios() },
        { QStringLiteral("TabTrf_Sai"),
            QStringLiteral("from TRF_ITENS X join TRF_BASIC B on X.CHAVE_TRANSF = B.CHAVE_TRANSF + 0 "
                           "where B.DATA > ? and B.ORIGEM + 0 = ? and coalesce(B.STATUS, '') <> 'C'"),
            QStringLiteral("X.QTDE"), proprios() },
        // A transfer cancelled after the day had moved its goods that day.
        { QStringLiteral("TabTrf_Cancelada_Ent"),
            QStringLiteral(
                "from TRF_ITENS X join TRF_BASIC B on X.CHAVE_TRANSF = B.CHAVE_TRANSF + 0 where B.STATUS = 'C' "
                "and B.DATA_CANCELAMENTO > ? and B.DATA + 0 <= ? and B.DESTINO + 0 = ?"),
            QStringLiteral("X.QTDE"), desfeitoDepois() },
        { QStringLiteral("TabTrf_Cancelada_Sai"),
            QStringLiteral(
                "from TRF_ITENS X join TRF_BASIC B on X.CHAVE_TRANSF = B.CHAVE_TRANSF + 0 where B.STATUS = 'C' "
                "and B.DATA_CANCELAMENTO > ? and B.DATA + 0 <= ? and B.ORIGEM + 0 = ?"),
            QStringLiteral("-X.QTDE"), desfeitoDepois() },
        // A return's goods came back into the stock branch the sale took them from, and the exchanged ones left it.
        // Undoing it takes them out again, except when its
        // sale is itself undone as a later sale: the return already shrank that sale's lines.
        { QStringLiteral("TabDevolucoes"),
            QStringLiteral(
                "from TROCA_ITENS X join TROCA_PEDIDO TP on X.CHAVE_TROCA_PEDIDO = TP.CHAVE + 0 "
                "join TROCA T on TP.CHAVE_TROCA = T.CHAVE_TROCA + 0 left join VEN_BASIC B on B.CHAVE_TABELA "
                "= TP.CHAVE_VENBASIC where X.TIPO = 'E' and T.DATA > ? and coalesce(nullif(B.FILIAL_ESTOQUE, "
                "0), T.FILIAL) = ? and not (")
                + kVendaQueBaixou
                + QStringLiteral(" and coalesce(B.DATA_EMISSAO, date '1900-01-01') > ? and "
                                 "coalesce(B.FILIAL_ESTOQUE, 0) = ?)"),
            QStringLiteral("-X.QTDE_DEVOLVIDA"), proprios() + proprios() },
        // Stock moved on another day than the document's rows say (an alteration's difference, a deletion, a
        // reopening, a date changed later): the document was undone by its date above, this moves it to its day.
        { QStringLiteral("TabDias_Documento"),
            QStringLiteral("from MOV_ESTOQUE_DIA X where X.DATA_DOCUMENTO > ? and X.FILIAL + 0 = ?"),
            QStringLiteral("X.QTDE"), proprios() },
        { QStringLiteral("TabDias_Movimento"),
            QStringLiteral("from MOV_ESTOQUE_DIA X where X.DATA_MOVIMENTO > ? and X.FILIAL + 0 = ?"),
            QStringLiteral("-X.QTDE"), proprios() },
        { QStringLiteral("TabTrocas"),
            QStringLiteral(
                "from TROCA_ITENS X join TROCA_PEDIDO TP on X.CHAVE_TROCA_PEDIDO = TP.CHAVE + 0 "
                "join TROCA T on TP.CHAVE_TROCA = T.CHAVE_TROCA + 0 left join VEN_BASIC B on B.CHAVE_TABELA = "
                "TP.CHAVE_VENBASIC where X.TIPO = 'S' and T.DATA > ? and coalesce(nullif(B.FILIAL_ESTOQUE, 0), "
                "T.FILIAL) = ?"),
            QStringLiteral("X.QTDE_DEVOLVIDA"), proprios() },
    };
    if (auto notas = movimentoNotasFiscais(data, filial))
        m << *notas;
    return m;
}

QSqlQuery abre(const QString& sql, const QVariantList& valores, const QString& nome)
{
    try {
        return Executa_Select(sql, valores);
    } catch (const std::exception& erro) {
        throw Erro(
            QString::fromUtf8(erro.what()) + QStringLiteral("|Erro SQL ao tentar abrir tabela temporária ") + nome);
    }
}

// What the stock ledger moved of each product's row after the day: the rows since the next day began.
QHash<QString, Decimal> desfeitoPeloRazao(const QDate& data, int filial)
{
    QHash<QString, Decimal> movido;
    try {
        movido = Movimentos_Produtos_Desde(QDateTime(data.addDays(1), QTime(0, 0)), filial);
    } catch (const std::exception& erro) {
        throw Erro(QString::fromUtf8(erro.what())
            + QStringLiteral("|Erro SQL ao tentar abrir tabela temporária TabMovimentos_Estoque"));
    }
    QHash<QString, Decimal> desfeito;
    for (auto it = movido.cbegin(); it != movido.cend(); ++it)
        desfeito.insert(it.key(), -it.value());
    return desfeito;
}

// A day before the ledger began: the documents dated after it are undone, each by its own rows.
QHash<QString, Decimal> desfeitoPelosDocumentos(const QDate& data, int filial)
{
    // What the documents moved, by the code on their lines; a line's code is not always the row whose stock moved.
    QHash<QString, Decimal> porLinha;
    for (const Movimento& m : movimentos(data, filial)) {
        QSqlQuery q = abre(
            QStringLiteral("select X.CODIGO_PRODUTO, sum(%1) %2 group by X.CODIGO_PRODUTO").arg(m.quantidade, m.deOnde),
            m.valores, m.nome);
        while (q.next())
            porLinha[q.value(0).toString().trimmed()] += decimalDoCampo(q, 1);
    }
    // Undone as the stock rule moved it: a product whose stock another holds undoes the holder.
    QHash<QString, Decimal> desfeito;
    const RegraEstoque regra(porLinha.keys());
    for (auto it = porLinha.cbegin(); it != porLinha.cend(); ++it)
        for (const LinhaEstoque& linha : regra.linhas(it.key(), it.value(), SentidoEstoque::Entrada))
            if (linha.tabela == QLatin1String("PRODUTOS"))
                desfeito[linha.codigo] += linha.delta;
    return desfeito;
}

} // namespace

QList<LinhaInventario> Seleciona_Inventario(const FiltroInventario& filtro)
{
    const CondicaoProdutos produtos = condicaoProdutos(filtro);
    // The stock of the day is today's less what moved after it: the ledger's rows since, from the day it began;
    // before that, the documents' own rows.
    const std::optional<QDateTime> inicio = Inicio_Razao_Estoque();
    const QHash<QString, Decimal> desfeito = !inicio || filtro.data >= inicio->date()
        ? desfeitoPeloRazao(filtro.data, filtro.filial)
        : desfeitoPelosDocumentos(filtro.data, filtro.filial);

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
        l.saldoNaData = l.estoqueAtual + desfeito.value(l.codigo.trimmed());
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
