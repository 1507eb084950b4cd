/*
 * Takes goods of saved sales back, optionally hands out others in exchange, and settles the
 * balance in the client's receivables. The screen's state lives in a Devolucao: Itens_Da_Venda
 * supplies sold lines, Devolve_Item and Remove_Devolvido move quantities between the sold and
 * returned lists, and Grava_Item_Troca fills the exchanged one. Grava_Troca then runs
 * Verifica_Troca, which takes no locks, and gravaUmaVez, which locks the sales, rereads their
 * lines and writes everything in one unit of work. The returned value first pays for the exchanged
 * goods, then reduces the sales' open receivables, and what remains becomes a negative receivable.
 */
#include "sales/returns/Troca.h"

#include "shared/financeiro/Duplicatas.h"

#include "platform/Relogio.h"
#include "sales/orders/gravacao/DuplicatasPedido.h"
#include "sales/orders/salvos/QuitacaoMesa.h"
#include "shared/auditoria/Auditoria.h"
#include "shared/core/Erros.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/RepeteSeConflito.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/financeiro/Duplicatas.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/estoque/RazaoEstoque.h"
#include "shared/estoque/RegraEstoque.h"
#include "shared/financeiro/Duplicatas.h"
#include "shared/vendas/VendaGuardada.h"

#include <QSqlQuery>

namespace pellurix::trocas {
namespace {

constexpr auto kMeio = Arredondamento::MeioParaCima;

Decimal centavos(const Decimal& v)
{
    return v.arredondado(2, kMeio);
}

// The share `qtde / total` of a stored value, to the cent; the whole value when the whole quantity goes.
Decimal parteDe(const Decimal& valor, const Decimal& qtde, const Decimal& total)
{
    // This also covers a total of zero, which could not be divided by. Below, the product is
    // formed before the division so that rounding happens once: 1 of 3 units worth 10.00 gives
    // 3.33.
    if (total <= Decimal() || qtde >= total)
        return valor;
    return (valor * qtde).dividido(total, 2, kMeio);
}

// A notice is collected while the transaction runs and shown by Grava_Troca after the save has
// succeeded.
struct Aviso {
    QString texto;
    QString titulo;
};

// One sale touched by the return. `devolvido` starts at zero and adds up the net value of the
// sale's returned lines; it is the most that aAcertarPorVenda may assign to this sale.
struct VendaDaTroca {
    qint64 chave = 0;
    QString numero;
    Decimal liquidoAntigo;
    Decimal devolvido;
};

// The sale's keys in the order the return list first names them.
QList<qint64> vendasDaLista(const QList<LinhaVendida>& linhas)
{
    // The order counts: sales are locked in it, and aAcertarPorVenda satisfies the earlier ones
    // first.
    QList<qint64> chaves;
    for (const LinhaVendida& l : linhas)
        if (!chaves.contains(l.chaveVenda))
            chaves << l.chaveVenda;
    return chaves;
}

// The first column of the first row, or zero when the query finds no row.
Decimal valorDecimal(const QString& sql, const QVariantList& valores)
{
    QSqlQuery q = Executa_Select(sql, valores);
    return q.next() ? decimalDoCampo(q, 0) : Decimal();
}

// The lowest plan code of that nature, or an empty text when none is registered; callers take the
// empty text to mean that nothing can be posted to the client's account.
QString planoAcumulativo()
{
    return Consulta_Valor_SQL(QStringLiteral("select first 1 P.CODIGO_PLANO from PLANOS_PG P "
                                             "where P.NATUREZA = 'ACUMULATIVO' order by P.CODIGO_PLANO"))
        .toString()
        .trimmed();
}

QString primeiroBanco()
{
    return Consulta_Valor_SQL(QStringLiteral("select first 1 CODIGO from BANCOS order by ORDEM")).toString().trimmed();
}

struct ReceberAberto {
    QString numero;
    Decimal valor;
    int linhaPlano = 0; // the sale's payment line it came from (PARCELA "nn/tt"), 0 when unknown
};

// The open receivables of one sale, smallest first, an order partilha relies on. The save passes
// `travar` to keep the rows locked until it ends; Verifica_Troca only looks at them.
QList<ReceberAberto> receberAbertos(qint64 chaveVenda, bool travar)
{
    QList<ReceberAberto> abertos;
    // A balance a partial settlement left is part of that settlement, not of the plan: abated here, the settlement
    // no longer adds up and the plan line of the instalment it settled loses what its receivable keeps.
    QSqlQuery q
        = Executa_Select(QStringLiteral("select D.NUMERO_DUPLIC, D.VALOR, D.PARCELA from DUP_REC D where "
                                        "D.CHAVE_TABELA_VENDA = ? and coalesce(D.SITUACAO, '') <> 'Q' and D.VALOR > 0 "
                                        "and not %1 order by D.VALOR, D.ORDEM")
                    .arg(Sql_Saldo_De_Baixa(QStringLiteral("D")))
                + (travar ? QStringLiteral(" for update with lock") : QString()),
            { chaveVenda });
    while (proximaLinha(q))
        abertos.append({ q.value(0).toString(), decimalDoCampo(q, 1),
            q.value(2).toString().section(QLatin1Char('/'), 0, 0).trimmed().toInt() });
    return abertos;
}

// Shares `valor` among the open receivables, none taken below zero; answers what they took per receivable.
QList<Decimal> partilha(const QList<ReceberAberto>& abertos, Decimal valor)
{
    // Each receivable is offered an equal share of what is left, so the smallest must come first:
    // what it cannot absorb passes to the larger ones. 100.00 over 10.00, 50.00 and 80.00 takes
    // 10.00, 45.00 and 45.00. The last quota is the whole remainder, so no cent is lost to
    // rounding. Over the same three, 200.00 takes 140.00 and leaves 60.00 to the caller. The
    // answer is parallel to `abertos` by index.
    QList<Decimal> partes;
    for (qsizetype i = 0; i < abertos.size(); ++i) {
        const Decimal quota = valor.dividido(Decimal(qint64(abertos.size() - i)), 2, kMeio);
        const Decimal parte = std::min(quota, abertos[i].valor);
        partes << parte;
        valor -= parte;
    }
    return partes;
}

Decimal soma(const QList<Decimal>& valores)
{
    Decimal s;
    for (const Decimal& v : valores)
        s += v;
    return s;
}

// What the exchange leaves to settle: the returned value less the exchanged goods, spread over the sales.
QList<Decimal> aAcertarPorVenda(const QList<VendaDaTroca>& vendas, const Totais& t)
{
    // No sale gets more than was returned from it. With 50.00 to settle and returns of 30.00 and
    // 40.00, the first sale gets 30.00 and the second 20.00.
    Decimal resta = t.haver;
    QList<Decimal> porVenda;
    for (const VendaDaTroca& v : vendas) {
        const Decimal parte = std::min(resta, v.devolvido);
        porVenda << parte;
        resta -= parte;
    }
    return porVenda;
}

// The payment line a receivable came from loses what the receivable lost (its other columns in the same
// proportion), so the lines keep matching the receivables; lines that became no receivable (the cash already taken)
// stay as they were.
void abatePlano(qint64 chaveVenda, int linhaPlano, const Decimal& parte, TDescTransacao& t)
{
    QSqlQuery q = Executa_Select(QStringLiteral("select VALOR, VALOR_BRUTO, VR_LIQ_PECAS from VEN_PLANO where "
                                                "CHAVE_TABELA = ? and ORDEM = ? for update with lock"),
        { chaveVenda, linhaPlano });
    // A receivable with no matching plan line leaves the plan as it is.
    if (!q.next())
        return;
    const Decimal valor = decimalDoCampo(q, 0);
    // The old value is the divisor of the proportion below, so a line at zero cannot be scaled.
    if (valor <= Decimal())
        return;
    // A line of 100.00 that loses 25.00 becomes 75.00, and its gross of 120.00 becomes 90.00. The
    // floor at zero covers a plan line smaller than the part taken.
    const Decimal novo = std::max(valor - parte, Decimal());
    const auto proporcional = [&](const Decimal& v) { return (v * novo).dividido(valor, 2, kMeio); };
    Executa_SQL_Comando(QStringLiteral("update VEN_PLANO set VALOR = ?, VALOR_BRUTO = ?, VR_LIQ_PECAS = ? where "
                                       "CHAVE_TABELA = ? and ORDEM = ?"),
        t,
        { QVariant::fromValue(novo), QVariant::fromValue(proporcional(decimalDoCampo(q, 1))),
            QVariant::fromValue(proporcional(decimalDoCampo(q, 2))), chaveVenda, linhaPlano });
}

// The sale's net total once its lines shrank: header discount and freight applied once to the gross sum of
// the lines, else the sum of the net values the lines keep.
Decimal novoLiquido(qint64 chaveVenda)
{
    // Reads VEN_ITENS as it stands, so it must be called after the returned lines have been
    // deleted or reduced.
    QSqlQuery q = Executa_Select(
        QStringLiteral("select coalesce(DESCONTO_PERCENT, 0), coalesce(DESCONTO_VALOR, 0), coalesce(FRETE, 0) "
                       "from VEN_BASIC where CHAVE_TABELA = ?"),
        { chaveVenda });
    q.next();
    const Decimal p = decimalDoCampo(q, 0), d = decimalDoCampo(q, 1), f = decimalDoCampo(q, 2);
    const bool cabecalho = p > Decimal() || d > Decimal() || f > Decimal();
    const Decimal s
        = valorDecimal(QStringLiteral("select coalesce(sum(%1), 0) from VEN_ITENS where CHAVE_TABELA = ?")
                           .arg(cabecalho ? QStringLiteral("VALOR_TOTAL") : QStringLiteral("VALOR_TOTAL_COM_DESCONTO")),
            { chaveVenda });
    if (!cabecalho)
        return centavos(s);
    // Lines adding up to 200.00 with 10 percent, 5.00 off and 15.00 freight give 200.00 - (20.00 +
    // 5.00) + 15.00 = 190.00. The percentage keeps 8 decimals so that only the final result is
    // rounded to the cent. A fixed discount can exceed what the remaining lines are worth, hence
    // the floor at zero below.
    const Decimal liquido = centavos(s - ((s * p).dividido(Decimal(100), 8, kMeio) + d) + f);
    return std::max(liquido, Decimal());
}

// The sale numbers for the receivable's history text, without their first two characters and
// joined by "/". Only neighbouring repeats are merged, so a sale whose lines are not adjacent in
// the list appears again.
QString numerosDosPedidos(const QList<LinhaVendida>& linhas)
{
    QStringList numeros;
    for (const LinhaVendida& l : linhas) {
        const QString n = l.numeroPedido.mid(2, 20);
        if (numeros.isEmpty() || numeros.last() != n)
            numeros << n;
    }
    return numeros.join(QLatin1Char('/'));
}

// A table's order is no sale until the table is closed into the order form: nothing of it left the stock and nothing
// was paid, so nothing can come back or become the client's credit (the table's lines are changed at the table).
void exigirMesaFechada(const VendaGuardada& venda, TDescTransacao& transacao)
{
    if (const std::optional<QString> mesa = Mesa_Aberta_Da_Venda(venda.chave, transacao))
        throw Erro(QStringLiteral("A mesa %1 (pedido %2) ainda está aberta: não é possível realizar devolução.|Feche a "
                                  "mesa ou altere seus itens na tela de mesas. Nada foi gravado.")
                       .arg(*mesa, venda.numero));
}

// What one run of gravaUmaVez produced. It is handed back rather than shown or stored, so that a
// run that fails leaves nothing behind in the caller.
struct Gravacao {
    TrocaGravada gravada;
    QList<Aviso> avisos;
};

// The stored line a return row names, locked; raises when it changed under the screen.
LinhaVendida linhaGuardada(const LinhaVendida& devolvida)
{
    QSqlQuery q = Executa_Select(
        QStringLiteral("select QTDE, VALOR_TOTAL, VALOR_TOTAL_COM_DESCONTO from VEN_ITENS where CHAVE_TABELA = ? "
                       "and ORDEM = ? and CODIGO_PRODUTO = ? for update with lock"),
        { devolvida.chaveVenda, devolvida.item, devolvida.codigo });
    // Only a missing line or one with less than the returned quantity is refused; a line that has
    // grown is accepted and reduced.
    if (!q.next() || decimalDoCampo(q, 0) < devolvida.qtde)
        throw Erro(QStringLiteral("O item %1 do pedido %2 mudou desde que o pedido foi carregado. "
                                  "Carregue o pedido novamente.")
                       .arg(devolvida.codigo, devolvida.numeroPedido));
    // The returned quantity stays as the screen gave it, while the originals are replaced by the
    // stored values. The save must therefore compute its amounts from the originals, since the
    // row's own totals are still the screen's.
    LinhaVendida l = devolvida;
    l.qtdeOriginal = decimalDoCampo(q, 0);
    l.brutoOriginal = decimalDoCampo(q, 1);
    l.liquidoOriginal = decimalDoCampo(q, 2);
    return l;
}

// The goods of a returned line come back as the sale's ledger rows say its line took them: the share of the line
// returned, whatever the settings, holders and recipes are now (nothing when the sale took nothing). A sale saved
// before the ledger began gives them back by the stock rule as it stands.
void devolveEstoque(RazaoEstoque& razao, const LinhaVendida& l)
{
    const DocumentoEstoque venda { TipoDocEstoque::Venda, l.chaveVenda };
    if (Documento_No_Razao(venda))
        Devolve_Parte_Da_Linha(razao, venda, l.item, l.qtde, l.qtdeOriginal, MotivoEstoque::Devolucao);
    else
        Move_Estoque_Documento(razao.transacao(), l.codigo, l.filialEstoque, l.qtde, SentidoEstoque::VoltaDoCliente,
            { venda, l.item, MotivoEstoque::Devolucao });
}

// One complete attempt at the save. It may run again after a conflict, so it takes the input as
// const and keeps its results in local variables. Any error thrown on the way skips the commit at
// the end. The order matters: sales and lines are locked before amounts are computed, the return
// and its links exist before the items that refer to them, and the sales' totals are redone once
// their lines have shrunk.
Gravacao gravaUmaVez(const Devolucao& d)
{
    Gravacao g;
    UnidadeDeTrabalho unidade(QStringLiteral("TROCA"));
    const TransacaoEmUso emUso(unidade);
    const int filial = Filial_Do_Texto(d.textoFilial);
    const QDate hoje = plataforma::hoje();

    // The sales first, each by its door: two returns of one sale are saved one after the other, and a sale cancelled
    // since the screen loaded it takes no return.
    QList<VendaDaTroca> vendas;
    // Each sale is handled once, however many of its lines are returned, and its net total is read
    // only after Trava_Venda_Guardada has answered.
    for (const qint64 chave : vendasDaLista(d.aDevolver)) {
        VendaVista vista;
        for (const LinhaVendida& l : d.aDevolver) {
            if (l.chaveVenda == chave)
                vista.numero = l.numeroPedido;
        }
        const VendaGuardada venda = Trava_Venda_Guardada(unidade, chave, MudancaVenda::Devolver, vista);
        exigirMesaFechada(venda, unidade);
        vendas.append({ chave, venda.numero,
            valorDecimal(QStringLiteral("select VR_TOTAL_LIQUIDO from VEN_BASIC where CHAVE_TABELA = ?"), { chave }),
            {} });
        if (vendas.last().liquidoAntigo <= Decimal())
            throw Erro(QStringLiteral("O pedido %1 tem valor líquido zero.").arg(vendas.last().numero));
    }
    // From here on the save uses `devolvidas`, with the stored originals, in place of d.aDevolver.
    QList<LinhaVendida> devolvidas;
    for (const LinhaVendida& l : d.aDevolver)
        devolvidas << linhaGuardada(l);

    // The totals are worked out again from the locked lines instead of being taken from
    // Totais_Troca, which adds up the screen's values. When the exchanged goods cost more than the
    // returned ones the credit is held at zero, and the excess is charged further down as
    // `diferenca`.
    Totais t;
    for (const LinhaVendida& l : devolvidas)
        t.devolvido += Valor_Liquido_Devolvido(l, l.qtde);
    for (const LinhaTroca& l : d.trocados)
        t.trocado += l.valorTotal();
    t.haver = std::max(t.devolvido - t.trocado, Decimal());

    const qint64 chaveTroca = MostraCampo_Gen(QStringLiteral("GEN_TROCA_CHAVE")).toLongLong();
    g.gravada.chaveTroca = chaveTroca;
    // The credit stored here is provisional: it still includes what the open receivables will
    // absorb, and is overwritten just before the commit.
    InsereRegisto(QStringLiteral("TROCA"),
        { QStringLiteral("CHAVE_TROCA"), QStringLiteral("DATA"), QStringLiteral("CODIGO_CLIENTE"),
            QStringLiteral("FILIAL"), QStringLiteral("VALOR_TOTAL_DEVOLVIDO"), QStringLiteral("VALOR_TOTAL_TROCADO"),
            QStringLiteral("VALOR_TOTAL_HAVER") },
        { chaveTroca, hoje, d.codigoCliente, filial, QVariant::fromValue(t.devolvido),
            QVariant::fromValue(centavos(t.trocado)), QVariant::fromValue(centavos(t.haver)) },
        unidade);
    Auditoria_Sistema(
        QStringLiteral("I"), QStringLiteral("INCLUIU TROCA NR.: ") + QString::number(chaveTroca), unidade);

    // Item rows refer to the link between return and sale, not to the return itself, so the map
    // leads from a sale's key to its link. Exchanged goods belong to no particular sale and are
    // attached to the last link created.
    QHash<qint64, qint64> ligacoes;
    qint64 ultimaLigacao = 0;
    for (const VendaDaTroca& v : vendas) {
        ultimaLigacao = MostraCampo_Gen(QStringLiteral("GEN_TROCA_PEDIDO_CHAVE")).toLongLong();
        ligacoes.insert(v.chave, ultimaLigacao);
        InsereRegisto(QStringLiteral("TROCA_PEDIDO"),
            { QStringLiteral("CHAVE"), QStringLiteral("CHAVE_TROCA"), QStringLiteral("CHAVE_VENBASIC") },
            { ultimaLigacao, chaveTroca, v.chave }, unidade);
    }

    const QStringList colunasItem
        = { QStringLiteral("CHAVE_TROCA_PEDIDO"), QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("QTDE_DEVOLVIDA"),
              QStringLiteral("VALOR_UNITARIO_VENDIDO"), QStringLiteral("VALOR_TOTAL_VENDIDO"), QStringLiteral("TIPO") };
    // The goods come back to the stock branch the sale took them from, and the exchanged ones leave it.
    RazaoEstoque razao(unidade);
    // After the loop this holds the stock branch of the last returned line, which is the one the
    // exchanged goods leave from.
    int filialEstoque = 0;
    for (const LinhaVendida& l : devolvidas) {
        const Decimal liquido = Valor_Liquido_Devolvido(l, l.qtde);
        const Decimal bruto = Valor_Bruto_Devolvido(l, l.qtde);
        // The unit value is rounded to 3 decimals for the record, while the total is worked out
        // separately from the line's value. For 2 of 3 units worth 10.00 the row holds 3.333 and
        // 6.67.
        InsereRegisto(QStringLiteral("TROCA_ITENS"), colunasItem,
            { ligacoes.value(l.chaveVenda), l.codigo, QVariant::fromValue(l.qtde),
                QVariant::fromValue(l.liquidoOriginal.dividido(l.qtdeOriginal, 3, kMeio)), QVariant::fromValue(liquido),
                QStringLiteral("E") },
            unidade);
        const Condicao daLinha(QStringLiteral(" where CHAVE_TABELA = ? and ORDEM = ? and CODIGO_PRODUTO = ?"),
            { l.chaveVenda, l.item, l.codigo });
        // A line returned whole is deleted. Otherwise the remaining values are found by
        // subtraction, not by a second rounding, so the returned and kept parts add up to the old
        // line: 6.67 returned of 10.00 leaves 3.33.
        if (l.qtde == l.qtdeOriginal) {
            ExcluiRegistro(QStringLiteral("VEN_ITENS"), daLinha, unidade);
        } else {
            Executa_SQL_Comando(
                QStringLiteral("update VEN_ITENS set QTDE = QTDE - ?, VALOR_TOTAL = ?, VALOR_TOTAL_COM_DESCONTO = ? "
                               "where CHAVE_TABELA = ? and ORDEM = ? and CODIGO_PRODUTO = ?"),
                unidade,
                { QVariant::fromValue(l.qtde), QVariant::fromValue(l.brutoOriginal - bruto),
                    QVariant::fromValue(l.liquidoOriginal - liquido), l.chaveVenda, l.item, l.codigo });
        }
        filialEstoque = l.filialEstoque;
        devolveEstoque(razao, l);
        // The loop below that settles the receivables depends on these sums per sale.
        for (VendaDaTroca& v : vendas)
            if (v.chave == l.chaveVenda)
                v.devolvido += liquido;
    }
    int linhaTrocada = 0;
    for (const LinhaTroca& l : d.trocados) {
        InsereRegisto(QStringLiteral("TROCA_ITENS"), colunasItem,
            { ultimaLigacao, l.codigo, QVariant::fromValue(l.qtde), QVariant::fromValue(l.valorUnitario),
                QVariant::fromValue(l.valorTotal()), QStringLiteral("S") },
            unidade);
        // The exchanged goods have no line on the sale, so their movement is recorded under the
        // return itself, with lines numbered from 1.
        Move_Estoque_Documento(unidade, l.codigo, filialEstoque, l.qtde, SentidoEstoque::SaidaAoCliente,
            { { TipoDocEstoque::Troca, chaveTroca }, ++linhaTrocada, MotivoEstoque::Venda });
    }

    // novoLiquido sums the lines just changed, so this loop cannot move above the one over
    // `devolvidas`.
    for (const VendaDaTroca& v : vendas) {
        const Decimal liquido = novoLiquido(v.chave);
        Executa_SQL_Comando(
            QStringLiteral("update VEN_BASIC set VR_TOTAL_LIQUIDO = ?, VERSAO = VERSAO + 1 where CHAVE_TABELA = ?"),
            unidade, { QVariant::fromValue(liquido), v.chave });
    }

    // Gathers what the open receivables could not take. With 100.00 to settle on a sale that has
    // 60.00 open, 60.00 is abated and 40.00 becomes credit.
    Decimal credito;
    const QList<Decimal> aAcertar = aAcertarPorVenda(vendas, t);
    for (qsizetype i = 0; i < vendas.size(); ++i) {
        const QList<ReceberAberto> abertos = receberAbertos(vendas[i].chave, true);
        const QList<Decimal> partes = partilha(abertos, aAcertar[i]);
        for (qsizetype k = 0; k < abertos.size(); ++k) {
            // A part of zero changes nothing, so neither the receivable nor its plan line is
            // touched.
            if (partes[k] <= Decimal())
                continue;
            // A receivable returned whole is closed (nothing more is owed on it), not left open at 0,00.
            const bool inteira = partes[k] >= abertos[k].valor;
            // The fragment put in for %1 brings a second placeholder, so a receivable closed whole
            // binds the date between the amount and the number. The order of the list must follow
            // the statement.
            Executa_SQL_Comando(QStringLiteral("update DUP_REC set VALOR = VALOR - ?%1 where NUMERO_DUPLIC = ?")
                                    .arg(inteira ? QStringLiteral(", SITUACAO = 'Q', DATA_PAGAMENTO = ?, "
                                                                  "VALOR_RECEBIDO = 0")
                                                 : QString()),
                unidade,
                inteira ? QVariantList { QVariant::fromValue(partes[k]), hoje, abertos[k].numero }
                        : QVariantList { QVariant::fromValue(partes[k]), abertos[k].numero });
            abatePlano(vendas[i].chave, abertos[k].linhaPlano, partes[k], unidade);
        }
        const Decimal abatido = soma(partes);
        if (abatido > Decimal())
            g.avisos.append({ QStringLiteral("Foi estornado R$ %1|do contas a receber (ACUMULATIVO) deste cliente|"
                                             "referente ao Pedido Nr %2|Pressione ENTER para completar a operação !")
                                  .arg(Formata_Valor_Duas_Casas(abatido), vendas[i].numero),
                QStringLiteral("ACUMULATIVO SENDO ESTORNADO") });
        // A sale paid in full has nothing open, so its whole share goes to the credit.
        credito += aAcertar[i] - abatido;
    }

    // The client's running account (ACUMULATIVO): the credit as a negative receivable, the difference an exchange
    // leaves him to pay as a positive one; the user is told of each (`aviso`: %1 the value, %2 the document).
    const auto lancaNaConta = [&](const QString& numero, const Decimal& valor, const QString& historico,
                                  const QString& aviso, const QString& titulo) {
        // Verifica_Troca has already looked for both, but outside this transaction, so they are
        // looked up again before the row is written.
        const QString plano = planoAcumulativo();
        const QString banco = primeiroBanco();
        if (plano.isEmpty() || banco.isEmpty())
            throw Erro(QStringLiteral("Não há plano de pagamento ACUMULATIVO ou banco cadastrado para lançar o haver "
                                      "ou a diferença da troca."));
        const QVariant formaPg = Consulta_Valor_SQL(QStringLiteral("select min(CODIGO) from FORMA_PG_DUPREC"));
        // CHAVE_TABELA_VENDA is written as 0, so this row is not tied to the sale and
        // receberAbertos does not find it under the sale's key in a later return. The history is
        // cut to 40 characters, which can drop the last of several sale numbers.
        InsereRegisto(QStringLiteral("DUP_REC"),
            { QStringLiteral("CODIGO_CLIENTE"), QStringLiteral("NUMERO_DUPLIC"), QStringLiteral("VALOR"),
                QStringLiteral("DATA_EMISSAO"), QStringLiteral("DATA_VENCIMENTO"), QStringLiteral("NR_NF_OU_PEDIDO"),
                QStringLiteral("PARCELA"), QStringLiteral("HISTORICO"), QStringLiteral("FORMA_PG"),
                QStringLiteral("FILIAL"), QStringLiteral("CODIGO_PORTADOR"), QStringLiteral("IMPRESSO"),
                QStringLiteral("ORDEM"), QStringLiteral("SITUACAO"), QStringLiteral("VR_NF"),
                QStringLiteral("FATURADO"), QStringLiteral("CHAVE_TABELA_VENDA"), QStringLiteral("MEIO_PGTO") },
            { d.codigoCliente, numero, QVariant::fromValue(valor), hoje, hoje, QStringLiteral(" "), QStringLiteral(" "),
                (historico + numerosDosPedidos(d.aDevolver)).left(40), formaPg.isNull() ? QVariant() : formaPg, filial,
                banco, QStringLiteral("N"), Proxima_Ordem_DupRec(), QStringLiteral("A"), 0, QStringLiteral("N"), 0,
                plano.toInt() },
            unidade);
        // The credit is posted as a negative value, but the message shows the amount without its
        // sign.
        g.avisos.append({ aviso.arg(Formata_Valor_Duas_Casas(valor.abs()), numero), titulo });
    };
    // The entry is negative because the client is the one with money to receive: a credit of 40.00
    // is stored as -40.00, while `gravada` reports it as 40.00.
    if (credito > Decimal()) {
        const QString numero = QStringLiteral("HAV") + MostraCampo_Gen(QStringLiteral("GEN_DUP_REC_HAVER"));
        lancaNaConta(numero, -credito, QStringLiteral("HAVER DEV. PED "),
            QStringLiteral("Será lançado em NEGATIVO, o valor de R$ %1 (Nr Doc = %2)|no contas a receber (ACUMULATIVO) "
                           "deste cliente|referente ao HAVER(R$) de devolução de mercadoria|Pressione ENTER para "
                           "completar a operação !"),
            QStringLiteral("HAVER SENDO LANÇADO"));
        g.gravada.numeroHaver = numero;
        g.gravada.haver = credito;
    }
    // 100.00 taken against 80.00 returned leaves 20.00 to pay. In that case the credit to share
    // out was zero, so a return posts either a credit or a difference, not both. The document
    // number is built from the return's own key.
    const Decimal diferenca = centavos(t.trocado) - t.devolvido;
    if (diferenca > Decimal()) {
        const QString numero = QStringLiteral("TRC%1").arg(chaveTroca);
        lancaNaConta(numero, diferenca, QStringLiteral("DIF. TROCA PED "),
            QStringLiteral("Será lançado o valor de R$ %1 (Nr Doc = %2)|no contas a receber (ACUMULATIVO) deste "
                           "cliente|referente à diferença da troca de mercadoria|Pressione ENTER para completar a "
                           "operação !"),
            QStringLiteral("DIFERENÇA DA TROCA"));
        g.gravada.numeroDiferenca = numero;
        g.gravada.diferenca = diferenca;
    }
    // The return's credit is the one that exists: what the client's open receivables did not absorb.
    Executa_SQL_Comando(QStringLiteral("update TROCA set VALOR_TOTAL_HAVER = ? where CHAVE_TROCA = ?"), unidade,
        { QVariant::fromValue(credito), chaveTroca });
    unidade.commit();
    return g;
}

} // namespace

// Each line is rounded by itself, so the total of the exchange equals the sum of the line values
// stored: 1.5 at 3.333 is 4.9995 and counts as 5.00.
Decimal LinhaTroca::valorTotal() const
{
    return centavos(qtde * valorUnitario);
}

// The share is measured against the line's original quantity and value, not what is left on the
// screen, so the answer does not depend on changes already made to the row.
Decimal Valor_Liquido_Devolvido(const LinhaVendida& vendida, const Decimal& qtde)
{
    return parteDe(vendida.liquidoOriginal, qtde, vendida.qtdeOriginal);
}

Decimal Valor_Bruto_Devolvido(const LinhaVendida& vendida, const Decimal& qtde)
{
    return parteDe(vendida.brutoOriginal, qtde, vendida.qtdeOriginal);
}

// Totals for the screen, from the values Devolve_Item put on the returned rows. It reads no
// database.
Totais Totais_Troca(const Devolucao& d)
{
    Totais t;
    for (const LinhaVendida& l : d.aDevolver)
        t.devolvido += l.valorTotalComDesconto;
    for (const LinhaTroca& l : d.trocados)
        t.trocado += l.valorTotal();
    t.haver = std::max(t.devolvido - t.trocado, Decimal());
    return t;
}

// Only the first three characters are read: "001 - Centro" gives 1 and "12 Centro" gives 12. Text
// there that is not a number gives 0, which Verifica_Troca refuses.
int Filial_Do_Texto(const QString& textoFilial)
{
    return textoFilial.left(3).trimmed().toInt();
}

// The inner join leaves out lines whose product is no longer registered. A stock branch that is
// null or 0 falls back to the sale's own branch.
QList<LinhaVendida> Itens_Da_Venda(qint64 chaveVenda)
{
    QList<LinhaVendida> linhas;
    QSqlQuery q = Executa_Select(
        QStringLiteral("select VI.CHAVE_TABELA, VI.ORDEM, VI.CODIGO_PRODUTO, P.NOME, VB.NR_PED_ORC_OS, "
                       "VB.DATA_EMISSAO, VB.FILIAL, VI.QTDE, VI.VALOR_TOTAL, VI.VALOR_TOTAL_COM_DESCONTO, "
                       "coalesce(nullif(VB.FILIAL_ESTOQUE, 0), VB.FILIAL) "
                       "from VEN_ITENS VI inner join PRODUTOS P on P.CODIGO = VI.CODIGO_PRODUTO "
                       "inner join VEN_BASIC VB on VB.CHAVE_TABELA = VI.CHAVE_TABELA "
                       "where VI.CHAVE_TABELA = ? order by VI.ORDEM"),
        { chaveVenda });
    while (q.next()) {
        LinhaVendida l;
        l.chaveVenda = q.value(0).toLongLong();
        l.item = q.value(1).toInt();
        l.codigo = q.value(2).toString();
        l.descricao = q.value(3).toString();
        l.numeroPedido = q.value(4).toString();
        l.dataEmissao = q.value(5).toDate();
        l.filialVenda = q.value(6).toInt();
        l.filialEstoque = q.value(10).toInt();
        // Current and original values start out equal. Devolve_Item lowers the current ones, while
        // the originals stay as the base for every share and for undoing a return.
        l.qtde = l.qtdeOriginal = decimalDoCampo(q, 7);
        l.valorTotal = l.brutoOriginal = decimalDoCampo(q, 8);
        l.valorTotalComDesconto = l.liquidoOriginal = decimalDoCampo(q, 9);
        // A line of quantity 0 has no unit value; it is listed with 0 and cannot be returned.
        l.valorUnitario = l.qtde > Decimal() ? l.valorTotalComDesconto.dividido(l.qtde, 4, kMeio) : Decimal();
        linhas << l;
    }
    return linhas;
}

// Moves a quantity from a sold line to the return list, or answers why it cannot and leaves `d`
// unchanged. Apart from the empty list the index is not checked, so the caller must pass a valid
// row.
std::optional<Recusa> Devolve_Item(Devolucao& d, int linhaVendida, const Decimal& qtde)
{
    if (d.vendidos.isEmpty())
        return Recusa { QStringLiteral("Pedido sem produto(s). "), QStringLiteral("PEDIDO") };
    LinhaVendida& vendida = d.vendidos[linhaVendida];
    if (qtde <= Decimal())
        return Recusa { QStringLiteral("A quantidade tem que ser maior que \"0\"."),
            QStringLiteral("QUANTIDADE INVÁLIDA") };
    if (qtde > vendida.qtde)
        return Recusa { QStringLiteral("A quantidade devolvida é maior que a do pedido."),
            QStringLiteral("QUANTIDADE A DEVOLVER") };
    // The comparison is by product and sale, not by line, so a product sold on two lines of one
    // sale can be returned from only one of them per return. Remove_Devolvido relies on there
    // being a single returned row.
    for (const LinhaVendida& l : d.aDevolver)
        if (l.codigo == vendida.codigo && l.chaveVenda == vendida.chaveVenda)
            return Recusa { QStringLiteral("O produto desse pedido já foi adicionado."),
                QStringLiteral("INICIALIZAR SISTEMA") };
    // The copy keeps the line number and the originals, which Remove_Devolvido and linhaGuardada
    // need to find and value the line again.
    LinhaVendida devolvida = vendida;
    devolvida.qtde = qtde;
    devolvida.valorTotal = Valor_Bruto_Devolvido(vendida, qtde);
    devolvida.valorTotalComDesconto = Valor_Liquido_Devolvido(vendida, qtde);
    d.aDevolver << devolvida;
    // What stays on the sold line is found by subtraction: returning 1 of 4 units worth 50.00 puts
    // 12.50 on the return and leaves 37.50.
    vendida.qtde -= qtde;
    vendida.valorTotal = vendida.brutoOriginal - devolvida.valorTotal;
    vendida.valorTotalComDesconto = vendida.liquidoOriginal - devolvida.valorTotalComDesconto;
    return std::nullopt;
}

void Remove_Devolvido(Devolucao& d, int linhaDevolvida)
{
    const LinhaVendida devolvida = d.aDevolver.takeAt(linhaDevolvida);
    for (LinhaVendida& v : d.vendidos)
        if (v.chaveVenda == devolvida.chaveVenda && v.item == devolvida.item && v.codigo == devolvida.codigo) {
            // The originals can be restored outright, without adding the quantity back, because a
            // sold line feeds at most one returned row.
            v.qtde = v.qtdeOriginal;
            v.valorTotal = v.brutoOriginal;
            v.valorTotalComDesconto = v.liquidoOriginal;
        }
    // An exchange needs something returned, so removing the last returned row also discards the
    // goods chosen in exchange.
    if (d.aDevolver.isEmpty())
        d.trocados.clear();
}

// Adds an exchanged product or answers why it cannot. A product being returned, from whichever
// sale, is refused before the other checks.
std::optional<Recusa> Grava_Item_Troca(Devolucao& d, const LinhaTroca& linha)
{
    for (const LinhaVendida& l : d.aDevolver)
        if (l.codigo == linha.codigo)
            return Recusa { QStringLiteral("Este produto já está sendo devolvido, não é possível incluir na troca."),
                QStringLiteral("Produto já devolvido") };
    if (linha.codigo.trimmed().isEmpty())
        return Recusa { QStringLiteral("Informe o produto a trocar. "), QStringLiteral("Informe o Produto") };
    if (linha.qtde <= Decimal())
        return Recusa { QStringLiteral("A quantidade tem que ser maior que \"0\". "),
            QStringLiteral("Quantidade Inválida") };
    if (linha.valorUnitario <= Decimal())
        return Recusa { QStringLiteral("Informe o valor do produto."), QStringLiteral("Valor Inválido") };
    // A product already in the exchange has its row replaced, not added to: entering 2 and then 3
    // leaves 3.
    for (LinhaTroca& l : d.trocados)
        if (l.codigo == linha.codigo) {
            l = linha;
            return std::nullopt;
        }
    d.trocados << linha;
    return std::nullopt;
}

// Rehearses the save's settlement without locks or writes, so that a missing plan or bank is
// reported before anything is stored. It works from the screen's values, which is why gravaUmaVez
// repeats the checks that depend on stored data.
std::optional<Recusa> Verifica_Troca(const Devolucao& d)
{
    if (d.aDevolver.isEmpty())
        return Recusa { QStringLiteral("Nenhum produto foi devolvido."), QStringLiteral("Gravar troca") };
    if (d.textoFilial.trimmed().isEmpty() || Filial_Do_Texto(d.textoFilial) <= 0)
        return Recusa { QStringLiteral("Filial do pedido é inválida."), QStringLiteral("Filial da Troca") };
    Decimal credito;
    QList<VendaDaTroca> vendas;
    for (const qint64 chave : vendasDaLista(d.aDevolver)) {
        VendaDaTroca v { chave, {},
            valorDecimal(QStringLiteral("select VR_TOTAL_LIQUIDO from VEN_BASIC "
                                        "where CHAVE_TABELA = ?"),
                { chave }),
            {} };
        for (const LinhaVendida& l : d.aDevolver)
            if (l.chaveVenda == chave) {
                v.numero = l.numeroPedido;
                v.devolvido += l.valorTotalComDesconto;
            }
        if (v.liquidoAntigo <= Decimal())
            return Recusa {
                QStringLiteral("O pedido %1 tem valor líquido zero;|não é possível devolver seus itens.").arg(v.numero),
                QStringLiteral("Gravar troca")
            };
        vendas << v;
    }
    const QList<Decimal> aAcertar = aAcertarPorVenda(vendas, Totais_Troca(d));
    // The split must stay the same as in gravaUmaVez; otherwise this check could pass when the
    // save goes on to need a plan or bank, or refuse when it does not.
    for (qsizetype i = 0; i < vendas.size(); ++i)
        credito += aAcertar[i] - soma(partilha(receberAbertos(vendas[i].chave, false), aAcertar[i]));
    const Totais totais = Totais_Troca(d);
    if (totais.trocado > totais.devolvido)
        credito += totais.trocado - totais.devolvido; // the difference goes to the same account
    // Plan and bank matter only when something will be posted: a return fully absorbed by open
    // receivables goes through without either.
    if (credito > Decimal() && planoAcumulativo().isEmpty())
        return Recusa { QStringLiteral("Não há plano de pagamento de natureza ACUMULATIVO cadastrado.|"
                                       "O haver do cliente não pode ser lançado."),
            QStringLiteral("HAVER DO CLIENTE") };
    if (credito > Decimal() && primeiroBanco().isEmpty())
        return Recusa { QStringLiteral("Não há banco cadastrado.|O haver do cliente não pode ser lançado."),
            QStringLiteral("HAVER DO CLIENTE") };
    return std::nullopt;
}

TrocaGravada Grava_Troca(const Devolucao& d)
{
    if (const auto recusa = Verifica_Troca(d))
        throw Erro(recusa->texto);
    // The result comes from the attempt that completed, so its notices are issued once, after the
    // commit, and those of an abandoned attempt are lost with it.
    const Gravacao g = Repete_Se_Conflito([&] { return gravaUmaVez(d); });
    for (const Aviso& a : g.avisos)
        Avisa_Apos_Transacao(a.texto, a.titulo, MsgInformacao);
    return g.gravada;
}

} // namespace pellurix::trocas
