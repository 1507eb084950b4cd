/*
 * Gathers the movements of one product in a period and turns them into report lines, one per date
 * or one per document line. Both models first check the filter and read the product's name and
 * stock into one context, from which the statements are built and read in a fixed order:
 * purchases, sales, adjustments, then transfers when a single branch was chosen. The summarised
 * model merges the rows in a map keyed by date; the detailed one appends lines and sorts them at
 * the end. Both finish with the same empty test and audit step, and a separate conversion lays the
 * lines out as columns.
 */
#include "reports/products/GiroAnalitico.h"

#include "reports/frame/EmissaoRelatorio.h"
#include "reports/products/FiltrosProdutos.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/datas/Datas.h"
#include "shared/estoque/Estoque.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/vendas/DefinicaoVenda.h"

#include <QMap>
#include <QSqlQuery>
#include <algorithm>

namespace pellurix::relatorios {
namespace {

const QString kTituloGiroAnalitico = QStringLiteral("GIRO ANALÍTICO DE PRODUTOS");

// What both models read before their statements.
struct ContextoGiroAnalitico {
    QString produto;
    Periodo periodo;
    std::optional<FaixaInteira> filiais; // the branch condition, when both edits are filled
    // Having a value is what makes consultasGiro add the fourth statement, so the transfer loops
    // may dereference it whenever they have rows.
    std::optional<qint64> filialTransferencia; // transfers are computed for this branch only
    QString nome;
    Decimal estoque;
};

// Runs the checks in screen order and stops at the first refusal: dates, then branch codes. The
// transfer notice is information and does not stop the report. With filial edits "1" and "" the
// range does not filter, the texts differ, so the notice appears and no transfers are read.
std::optional<ContextoGiroAnalitico> preparaGiroAnalitico(const FiltroGiroAnalitico& f)
{
    const QDate inicial = Valor_Data_SQL(f.dataInicial).toDate();
    const QDate final = Valor_Data_SQL(f.dataFinal).toDate();
    if (!inicial.isValid() || !final.isValid()) {
        ExibeMsg(QStringLiteral("Intervalo de datas é obrigatório."), QStringLiteral("ERRO INTERVALO DATAS"), MsgErro);
        return std::nullopt;
    }
    ContextoGiroAnalitico c;
    c.produto = f.produto.trimmed();
    c.periodo = { inicial, final };
    const FaixaTexto filiais { f.filialInicial, f.filialFinal };
    // A range with a blank edit is left out, which means all branches. A filled range with a bad
    // code ends the report instead, so an unset range after this block means "no filter" and not
    // "refused".
    if (filiais.preenchida()) {
        c.filiais = Confere_Faixa_Inteira(filiais, QStringLiteral("Filial inicial"), QStringLiteral("Filial final"));
        if (!c.filiais)
            return std::nullopt;
    }
    // Compares the trimmed texts, not the numbers. Two blank edits are equal, so they bring no
    // notice, but without a range there is no branch to compute transfers for either.
    if (f.filialInicial.trimmed() != f.filialFinal.trimmed())
        ExibeMsg(QStringLiteral("A coluna Transferência será mostrado ZERADO por que você escolheu Filial inicial "
                                "diferente de Filial Final.|Só é possível calcular a transferência quando a Filial "
                                "Inicial é igual a Filial Final"),
            QStringLiteral("AVISO TRASNFERÊNCIA"), MsgInformacao);
    else if (c.filiais)
        c.filialTransferencia = c.filiais->inicial;
    // The stock is the logged branch's, whatever the branch range.
    QSqlQuery produto = Executa_Select(QStringLiteral("select NOME, ") + colunaEstoqueDaFilial(sessao().iCodigoFilial)
            + QStringLiteral(" from PRODUTOS where CODIGO = ?"),
        { c.produto });
    // A code that matches no product is not refused here: name and stock keep their defaults, and
    // a report without movements ends later in concluiGiro.
    if (produto.next()) {
        c.nome = produto.value(0).toString();
        c.estoque = decimalDoValor(produto.value(1));
    }
    return c;
}

// One statement over the product's document lines of the period: `sql` ends with its own conditions (their
// values in `extras`), the branch range is added on `colunaFilial` when it filters.
ConsultaRelatorio consultaMovimentoGiro(const ContextoGiroAnalitico& c, const QString& sql, const QString& colunaFilial,
    const QString& ordem, const QVariantList& extras = {})
{
    ConsultaRelatorio q;
    q.sql = sql;
    // This order binds the marks: each statement must open with the product and the two dates,
    // then its own extra marks. The branch range comes last because its text is appended after
    // `sql`.
    q.valores << c.produto << c.periodo.inicial << c.periodo.final << extras;
    // The transfers pass an empty column because their own condition already names the branch, as
    // origin or destination.
    if (c.filiais && !colunaFilial.isEmpty())
        Acrescenta_Entre(q, colunaFilial, c.filiais->inicial, c.filiais->final);
    // The order clause has to follow the branch condition, which is why it is a parameter and not
    // part of `sql`.
    q.sql += QStringLiteral(" order by ") + ordem;
    return q;
}

// Purchases, sales, adjustments and, when they are computed, transfers.
QList<ConsultaRelatorio> consultasGiro(const ContextoGiroAnalitico& c)
{
    // Positions in this list matter: leMovimentosGiro takes 0 as purchases, 1 as sales, 2 as
    // adjustments and a fourth entry as transfers. A new statement put in between would be read as
    // the wrong kind.
    QList<ConsultaRelatorio> consultas {
        consultaMovimentoGiro(c,
            QStringLiteral("select CB.DATA, CB.CHAVE_COMPRA, CB.TIPO_DOC, CB.NUMERO_DOC, CB.FILIAL, CI.QTDE, "
                           "CI.VR_UNITARIO_NF from COM_BASIC CB join COM_ITENS CI on CI.CHAVE_COMPRA = CB.CHAVE_COMPRA "
                           "where CI.CODIGO_PRODUTO = ? and CB.DATA between ? and ?"),
            QStringLiteral("CB.FILIAL"), QStringLiteral("CB.DATA, CB.CHAVE_COMPRA, CI.ORDEM")),
        consultaMovimentoGiro(c,
            QStringLiteral("select VB.DATA_EMISSAO, VB.FILIAL, VB.CODIGO_VENDEDOR, VB.NR_PED_ORC_OS, VB.VINCULO_DOC, "
                           "I.QTDE, I.VALOR_TOTAL_COM_DESCONTO from VEN_BASIC VB join VEN_ITENS I on I.CHAVE_TABELA = "
                           "VB.CHAVE_TABELA where I.CODIGO_PRODUTO = ? and VB.DATA_EMISSAO between ? and ? "
                           "and VB.TIPO_DOC = 'PED' and ")
                + Sql_Documento_Vendido(QStringLiteral("VB")),
            QStringLiteral("VB.FILIAL"), QStringLiteral("VB.DATA_EMISSAO, VB.CHAVE_TABELA, I.ORDEM")),
        consultaMovimentoGiro(c,
            QStringLiteral("select A.DATA_AJUSTE, A.ORDEM, A.FILIAL, A.TIPO_AJUSTE, A.QTDE from AJUST_EST A "
                           "where A.CODIGO_PRODUTO = ? and A.DATA_AJUSTE between ? and ?"),
            QStringLiteral("A.FILIAL"), QStringLiteral("A.DATA_AJUSTE, A.ORDEM")),
    };
    // The branch is bound twice, once for each side, so a transfer is read whether it left the
    // branch or arrived there.
    if (c.filialTransferencia)
        consultas << consultaMovimentoGiro(c,
            QStringLiteral("select B.DATA, B.CHAVE_TRANSF, B.ORIGEM, B.DESTINO, B.EXECUTADO_POR, B.STATUS, I.QTDE "
                           "from TRF_BASIC B join TRF_ITENS I on I.CHAVE_TRANSF = B.CHAVE_TRANSF "
                           "where I.CODIGO_PRODUTO = ? and B.DATA between ? and ? "
                           "and (B.ORIGEM = ? or B.DESTINO = ?)"),
            QString(), QStringLiteral("B.DATA, B.CHAVE_TRANSF, I.ORDEM"),
            { *c.filialTransferencia, *c.filialTransferencia });
    return consultas;
}

struct MovimentosGiro {
    LinhasRelatorio compras;
    LinhasRelatorio vendas;
    LinhasRelatorio ajustes;
    LinhasRelatorio transferencias; // empty when the transfers are not computed
};

MovimentosGiro leMovimentosGiro(const ContextoGiroAnalitico& c)
{
    const QList<ConsultaRelatorio> consultas = consultasGiro(c);
    MovimentosGiro m;
    m.compras = Le_Linhas(consultas[0]);
    m.vendas = Le_Linhas(consultas[1]);
    m.ajustes = Le_Linhas(consultas[2]);
    // Without a fourth statement the transfers stay empty and the loops over them do nothing.
    if (consultas.size() > 3)
        m.transferencias = Le_Linhas(consultas[3]);
    return m;
}

bool transferenciaCancelada(const LinhasRelatorio& t, int i)
{
    // Any other status, a blank one included, counts as not cancelled.
    return t.texto(i, QStringLiteral("STATUS")).trimmed() == QLatin1String("C");
}

bool saiDaFilial(const LinhasRelatorio& t, int i, qint64 filial)
{
    // The statement keeps transfers with the branch on one side at least, so a false result means
    // the item came in. If both sides are the branch, it counts as going out.
    return t.valor(i, QStringLiteral("ORIGEM")).toLongLong() == filial;
}

// The transfer item as the initial branch sees it: out negative, in positive.
Decimal quantidadeLiquida(const LinhasRelatorio& t, int i, qint64 filial)
{
    // Five units sent from branch 1 to branch 2 give -5 seen from branch 1 and 5 seen from branch
    // 2.
    const Decimal q = t.decimal(i, QStringLiteral("QTDE"));
    return saiDaFilial(t, i, filial) ? -q : q;
}

Decimal valorCompra(const LinhasRelatorio& l, int i)
{
    // Rounds per item, before any sum, so the date totals agree with the detailed lines: 1.5 x
    // 2.35 = 3.525 becomes 3.53.
    return Centavos(l.decimal(i, QStringLiteral("QTDE")) * l.decimal(i, QStringLiteral("VR_UNITARIO_NF")));
}

// The common end of both models. The empty test comes before the audit, so a report with no lines
// leaves no audit entry; when the audit step returns false the lines are dropped.
std::optional<QList<LinhaGiroAnalitico>> concluiGiro(QList<LinhaGiroAnalitico> linhas)
{
    if (linhas.isEmpty()) {
        ExibeMsg(QStringLiteral("Nada foi encontrado."), kTituloGiroAnalitico, MsgErro);
        return std::nullopt;
    }
    if (!Audita_Emissao_Relatorio(QStringLiteral("EMITIU RELATÓRIO DE GIRO ANALÍTICO DE PRODUTO")))
        return std::nullopt;
    return linhas;
}

} // namespace

std::optional<QList<ConsultaRelatorio>> Consultas_Giro_Analitico(const FiltroGiroAnalitico& filtro)
{
    // Building the statements is not free of effects: this step shows its boxes and reads the
    // product from the database, though the movement statements are only returned, not run.
    const auto c = preparaGiroAnalitico(filtro);
    if (!c)
        return std::nullopt;
    return consultasGiro(*c);
}

// Folds the four kinds of movement into one line per date. A purchase and a sale on the same day
// end up on the same line; a day with no counted movement has no line.
std::optional<QList<LinhaGiroAnalitico>> AtualizaGiro(const FiltroGiroAnalitico& filtro)
{
    const auto c = preparaGiroAnalitico(filtro);
    if (!c)
        return std::nullopt;
    const MovimentosGiro m = leMovimentosGiro(*c);
    QMap<QDate, LinhaGiroAnalitico> porData;
    // Finds the line of a date or creates it with name and stock filled in. Calling it is enough
    // to put the date in the report, so rows to be ignored must be skipped before the call.
    const auto doDia = [&](const QDate& data) -> LinhaGiroAnalitico& {
        auto it = porData.find(data);
        if (it == porData.end()) {
            LinhaGiroAnalitico nova;
            nova.data = data;
            nova.nomeProduto = c->nome;
            nova.estoqueAtual = c->estoque;
            it = porData.insert(data, nova);
        }
        return *it;
    };
    for (int i = 0; i < m.compras.quantidade(); ++i) {
        LinhaGiroAnalitico& l = doDia(m.compras.valor(i, QStringLiteral("DATA")).toDate());
        // Purchases come first: the date's line keeps the key of its first purchase.
        if (l.chaveCompra == 0)
            l.chaveCompra = m.compras.valor(i, QStringLiteral("CHAVE_COMPRA")).toLongLong();
        l.qtdeCompra += m.compras.decimal(i, QStringLiteral("QTDE"));
        l.totalCompra += valorCompra(m.compras, i);
    }
    for (int i = 0; i < m.vendas.quantidade(); ++i) {
        LinhaGiroAnalitico& l = doDia(m.vendas.valor(i, QStringLiteral("DATA_EMISSAO")).toDate());
        // Sales add to whatever line the purchases left for the date; their money comes as a line
        // total, so there is no multiplication here.
        l.qtdeVenda += m.vendas.decimal(i, QStringLiteral("QTDE"));
        l.totalVenda += Centavos(m.vendas.decimal(i, QStringLiteral("VALOR_TOTAL_COM_DESCONTO")));
    }
    for (int i = 0; i < m.ajustes.quantidade(); ++i) {
        LinhaGiroAnalitico& l = doDia(m.ajustes.valor(i, QStringLiteral("DATA_AJUSTE")).toDate());
        const Decimal q = m.ajustes.decimal(i, QStringLiteral("QTDE"));
        // Type E adds and the other types subtract, so an entry of 4 and an exit of 1 on one day
        // leave 3.
        l.qtdeAjuste += m.ajustes.texto(i, QStringLiteral("TIPO_AJUSTE")) == QLatin1String("E") ? q : -q;
    }
    // The two transfer columns are fed differently. A live exit of 5 gives -5 in qtdeTrfEntrada
    // and 5 in qtdeTrfSaida; a cancelled exit of 5 gives just the 5 in qtdeTrfSaida; a live
    // arrival of 3 gives just 3 in qtdeTrfEntrada.
    for (int i = 0; i < m.transferencias.quantidade(); ++i) {
        const bool cancelada = transferenciaCancelada(m.transferencias, i);
        const bool saida = saiDaFilial(m.transferencias, i, *c->filialTransferencia);
        // A cancelled arrival feeds neither column. Skipping it before doDia keeps it from
        // creating a date line full of zeros.
        if (cancelada && !saida)
            continue;
        LinhaGiroAnalitico& l = doDia(m.transferencias.valor(i, QStringLiteral("DATA")).toDate());
        if (!cancelada)
            l.qtdeTrfEntrada += quantidadeLiquida(m.transferencias, i, *c->filialTransferencia);
        // What left the branch, cancelled or not.
        if (saida)
            l.qtdeTrfSaida += m.transferencias.decimal(i, QStringLiteral("QTDE"));
    }
    // QMap iterates by ascending key, so the lines come out in date order without a sort.
    return concluiGiro(porData.values());
}

// Gives each item read its own line, with only the columns of its kind filled, so nothing is
// summed here. The lines are appended kind by kind and put in date order at the end.
std::optional<QList<LinhaGiroAnalitico>> AtualizaGiroDetalhado(const FiltroGiroAnalitico& filtro)
{
    const auto c = preparaGiroAnalitico(filtro);
    if (!c)
        return std::nullopt;
    const MovimentosGiro m = leMovimentosGiro(*c);
    QList<LinhaGiroAnalitico> linhas;
    // Appends a line and returns a reference into the list. The next append may move the elements,
    // so the reference must not be kept beyond its own loop pass.
    const auto nova = [&](const QDate& data) -> LinhaGiroAnalitico& {
        LinhaGiroAnalitico l;
        l.data = data;
        // Here the product code goes in front of the name, unlike in the summarised lines.
        l.nomeProduto = c->produto + QStringLiteral(" - ") + c->nome;
        l.estoqueAtual = c->estoque;
        linhas << l;
        return linhas.last();
    };
    for (int i = 0; i < m.compras.quantidade(); ++i) {
        LinhaGiroAnalitico& l = nova(m.compras.valor(i, QStringLiteral("DATA")).toDate());
        l.chaveCompra = m.compras.valor(i, QStringLiteral("CHAVE_COMPRA")).toLongLong();
        l.qtdeCompra = m.compras.decimal(i, QStringLiteral("QTDE"));
        l.totalCompra = valorCompra(m.compras, i);
        const QString tipo = m.compras.texto(i, QStringLiteral("TIPO_DOC")).trimmed();
        // The text starts with a blank: an NF numbered 123 gives " NF 123", a PED with key 45
        // gives " 45", and any other type leaves the blank alone.
        l.doc = QStringLiteral(" ");
        if (tipo == QLatin1String("NF"))
            l.doc += QStringLiteral("NF ") + m.compras.texto(i, QStringLiteral("NUMERO_DOC"));
        else if (tipo == QLatin1String("PED"))
            l.doc += QString::number(l.chaveCompra);
        l.filialVendedor = m.compras.texto(i, QStringLiteral("FILIAL")) + QLatin1Char(' ');
    }
    for (int i = 0; i < m.vendas.quantidade(); ++i) {
        LinhaGiroAnalitico& l = nova(m.vendas.valor(i, QStringLiteral("DATA_EMISSAO")).toDate());
        l.qtdeVenda = m.vendas.decimal(i, QStringLiteral("QTDE"));
        l.totalVenda = Centavos(m.vendas.decimal(i, QStringLiteral("VALOR_TOTAL_COM_DESCONTO")));
        const int filial = m.vendas.valor(i, QStringLiteral("FILIAL")).toInt();
        l.doc = Documento_Venda_Giro(m.vendas.valor(i, QStringLiteral("NR_PED_ORC_OS")),
            m.vendas.texto(i, QStringLiteral("VINCULO_DOC")), filial);
        l.filialVendedor
            = QString::number(filial) + QLatin1Char('/') + m.vendas.texto(i, QStringLiteral("CODIGO_VENDEDOR"));
    }
    for (int i = 0; i < m.ajustes.quantidade(); ++i) {
        LinhaGiroAnalitico& l = nova(m.ajustes.valor(i, QStringLiteral("DATA_AJUSTE")).toDate());
        const Decimal q = m.ajustes.decimal(i, QStringLiteral("QTDE"));
        // Type S is negated, so exits show as negative quantities.
        l.qtdeAjuste = m.ajustes.texto(i, QStringLiteral("TIPO_AJUSTE")) == QLatin1String("S") ? -q : q;
        l.doc = QStringLiteral("AJ-") + m.ajustes.texto(i, QStringLiteral("ORDEM"));
        l.filialVendedor = m.ajustes.texto(i, QStringLiteral("FILIAL")) + QLatin1Char(' ');
    }
    for (int i = 0; i < m.transferencias.quantidade(); ++i) {
        // Cancelled transfers get no line at all; this model does not fill qtdeTrfSaida, the one
        // column that counts them.
        if (transferenciaCancelada(m.transferencias, i))
            continue;
        LinhaGiroAnalitico& l = nova(m.transferencias.valor(i, QStringLiteral("DATA")).toDate());
        l.qtdeTrfEntrada = quantidadeLiquida(m.transferencias, i, *c->filialTransferencia);
        l.doc = QStringLiteral("TF-") + m.transferencias.texto(i, QStringLiteral("CHAVE_TRANSF"));
        l.filialVendedor = m.transferencias.texto(i, QStringLiteral("ORIGEM")) + QStringLiteral(" / ")
            + m.transferencias.texto(i, QStringLiteral("EXECUTADO_POR"));
    }
    // The sort must be stable: within a date it keeps purchases, sales, adjustments and transfers
    // in that order, and inside each kind the order of its statement. A plain sort could shuffle
    // lines of the same day.
    std::stable_sort(linhas.begin(), linhas.end(),
        [](const LinhaGiroAnalitico& a, const LinhaGiroAnalitico& b) { return a.data < b.data; });
    return concluiGiro(linhas);
}

LinhasRelatorio Linhas_Giro_Analitico(const QList<LinhaGiroAnalitico>& linhas)
{
    LinhasRelatorio r;
    r.colunas = { QStringLiteral("CHAVE_COMPRA"), QStringLiteral("QTDE_COMPRA"), QStringLiteral("TOTAL_COMPRA"),
        QStringLiteral("QTDE_VENDA"), QStringLiteral("TOTAL_VENDA"), QStringLiteral("QTDE_AJUSTE"),
        QStringLiteral("QTDE_TRF_ENTRADA"), QStringLiteral("QTDE_TRF_SAIDA"), QStringLiteral("DATA"),
        QStringLiteral("NOME_PRODUTO"), QStringLiteral("ESTOQUE_ATUAL"), QStringLiteral("DOC"),
        QStringLiteral("FILIAL_VENDEDOR") };
    const auto dec = [](const Decimal& v) { return QVariant::fromValue(v); };
    // Values are matched to the columns by position, so a column added, removed or moved above
    // needs the same change here.
    for (const LinhaGiroAnalitico& l : linhas)
        r.adiciona({ l.chaveCompra, dec(l.qtdeCompra), dec(l.totalCompra), dec(l.qtdeVenda), dec(l.totalVenda),
            dec(l.qtdeAjuste), dec(l.qtdeTrfEntrada), dec(l.qtdeTrfSaida), l.data, l.nomeProduto, dec(l.estoqueAtual),
            l.doc, l.filialVendedor });
    return r;
}

QString Periodo_Giro_Analitico(const FiltroGiroAnalitico& f, bool detalhado)
{
    // Shows the edits as typed, not the parsed dates and codes, so blank branches appear as
    // blanks.
    return QStringLiteral("Período : ") + f.dataInicial + QStringLiteral(" a ") + f.dataFinal + QStringLiteral(" - ")
        + QStringLiteral(" Filial: ") + f.filialInicial + QStringLiteral(" a ") + f.filialFinal
        + (detalhado ? QStringLiteral("   (Detalhado)   ") : QStringLiteral("   (Resumido Por Data)   "));
}

// For branch 1, order "2601000123" and link "NF01-123", mid(6) leaves "0123" and the prefix goes,
// giving "P0123 NF123".
QString Documento_Venda_Giro(const QVariant& numeroPedido, const QString& vinculo, int filial)
{
    if (numeroPedido.isNull())
        return QStringLiteral("-");
    // The prefix holds the branch with at least two digits, so 1 becomes "01" while 12 stays as it
    // is.
    const QString doisDigitos = QString::number(filial).rightJustified(2, QLatin1Char('0'));
    QString fiscal = vinculo;
    // The two replacements do not disturb each other, as "NFC01-" does not contain "NF01-". A link
    // carrying another branch's number keeps its prefix.
    fiscal.replace(QStringLiteral("NF") + doisDigitos + QLatin1Char('-'), QStringLiteral("NF"));
    fiscal.replace(QStringLiteral("NFC") + doisDigitos + QLatin1Char('-'), QStringLiteral("NFC"));
    // An order number of six characters or fewer leaves nothing after the "P".
    return QLatin1Char('P') + numeroPedido.toString().mid(6) + QLatin1Char(' ') + fiscal;
}

} // namespace pellurix::relatorios
