/*
 * Settles in the cash register what a cancelled or altered sale does to money already counted in a
 * closed shift. The closed day is left as it is, and a row of the opposite or differing value is
 * booked in the shop's day open today. Caixa_Do_Cancelamento and Confere_Caixa_Da_Venda_Cancelada
 * find that day and may show a warning, so they belong before the unit of work; the routines that
 * take a transaction write in the caller's unit and show no box. The SQL fragments let statements
 * recognise the marks these writes leave.
 */
#include "shared/caixa/EstornoDaVenda.h"

#include "platform/Relogio.h"
#include "shared/auditoria/Auditoria.h"
#include "shared/caixa/AberturaCaixa.h"
#include "shared/caixa/RegrasCaixa.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Decimal.h"
#include "shared/core/Sessao.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/vendas/DefinicaoVenda.h"

#include <QSet>
#include <QSqlQuery>

namespace pellurix {

namespace {

// The accounts of the plan a change of a sale's money is booked on: money that leaves the drawer, money that comes in.
constexpr int kContaSaida = -13;
constexpr int kContaEntrada = -15;

// One money row of the day naming the sale, with its audit line.
void lancaLinhaDaVenda(const QVariant& chave, const QString& historico, const Decimal& valor, int conta, bool alteracao,
    const DiaDeCaixa& dia, TDescTransacao& transacao)
{
    // VALOR comes in positive from both callers, and the account alone tells whether the money
    // leaves or enters. CHAVE_VENDA may be null, and ALTERACAO_VENDA is "S" or null, not "N",
    // which matters to queries that negate it.
    InsereRegisto(QStringLiteral("CAIXA"),
        { QStringLiteral("CHAVE_CAIXA"), QStringLiteral("DATA"), QStringLiteral("HISTORICO"), QStringLiteral("VALOR"),
            QStringLiteral("NUMERO_CONTA"), QStringLiteral("FILIAL"), QStringLiteral("TURNO"),
            QStringLiteral("DEPARTAMENTO"), QStringLiteral("OPERADOR"), QStringLiteral("EXTRA_CAIXA"),
            QStringLiteral("CHAVE_VENDA"), QStringLiteral("ALTERACAO_VENDA") },
        { Proxima_Chave_Caixa(), dia.data, historico, QVariant::fromValue(valor), conta, Filial_Do_Dia_Caixa(dia),
            dia.turno, dia.departamento, valorOperador(dia.operador), QStringLiteral("N"), chave,
            alteracao ? QVariant(QStringLiteral("S")) : QVariant(QMetaType(QMetaType::QString)) },
        transacao);
    // The audit line goes through the same transaction as the row, so neither can stay without the
    // other.
    Auditoria_Sistema(QStringLiteral("I"),
        QStringLiteral("INCLUIU LANÇAMENTO CAIXA / ") + historico + QStringLiteral(" - VALOR : ")
            + formatarComMascara(valor, QStringLiteral("0.00")),
        transacao);
}

// A receipt in cash or cheques: the statement counts it as money into the drawer.
bool recebidaNaGaveta(int forma)
{
    return forma >= 1 && forma <= 3;
}

QString textoDaRecusa(const DiaDeCaixa& daVenda, const QDate& hoje, const RegrasCaixa& regras, MudancaNaVenda mudanca)
{
    // The operator named is the one the rules give for an empty code, not the sale's, because it
    // is his register that has to be opened now.
    const QString quem = regras.porOperador ? QStringLiteral(" do operador ") + regras.operadorDoCaixa({}) : QString();
    return Texto_Turno_Fechado(daVenda) + QStringLiteral("|A venda continua contando nele; ")
        + (mudanca == MudancaNaVenda::Cancelamento ? QStringLiteral("o valor devolvido sai do caixa ")
                                                   : QStringLiteral("a diferença do valor vai para o caixa "))
        + QStringLiteral("aberto da LOJA") + quem + QStringLiteral(", e não há caixa aberto em ")
        + hoje.toString(QStringLiteral("dd/MM/yyyy"))
        + QStringLiteral(".|Abra o caixa do dia em \"Gerenc. Caixa\" (Ctrl+F3), botão \"Abrir Caixa\".");
}

// Where the money of a sale whose shift has closed goes: the logged operator's open day of the shop floor today.
std::optional<DiaDeCaixa> diaAbertoDaLojaHoje()
{
    return Dia_Caixa_Aberto_Do_Turno(plataforma::hoje(), {}, {}, QStringLiteral("LOJA"));
}

// That day, or the refusal naming the sale's closed shift and the register to open.
std::optional<DiaDeCaixa> diaQueRecebeAMudanca(const DiaDeCaixa& daVenda, MudancaNaVenda mudanca)
{
    if (std::optional<DiaDeCaixa> aberto = diaAbertoDaLojaHoje())
        return aberto;
    ExibeMsg(textoDaRecusa(daVenda, plataforma::hoje(), RegrasCaixa::ler(), mudanca), QStringLiteral("ERRO CAIXA"),
        MsgAviso);
    return std::nullopt;
}

} // namespace

// A quoted list meant to stand inside `IN (...)`. The column must be trimmed before the
// comparison, as Dinheiro_Da_Venda does.
QString Sql_Naturezas_Da_Gaveta()
{
    return QStringLiteral("'DINHEIRO', 'CHEQ PRE', 'CHEQ VISTA', 'TICKET'");
}

// Has four ends: a sale without a register day gives the plain date; its own day, still open,
// gives that day; a closed one gives the shop's open day of today; and with none open the result
// is empty, after the warning. The flag is true only in the third, where the money goes to a day
// other than the sale's.
std::optional<CaixaDoCancelamento> Caixa_Do_Cancelamento(qint64 chave, const QDate& data, MudancaNaVenda mudanca)
{
    const std::optional<DiaDeCaixa> daVenda = Dia_Caixa_Da_Venda(chave);
    if (!daVenda)
        return CaixaDoCancelamento { LancamentoNoCaixa(data), false };
    // The sale's own register: another department's day of that shift (the treasury's) holds none of its money.
    if (const std::optional<DiaDeCaixa> dia = Dia_Caixa_Aberto_Do_Turno(
            daVenda->data, daVenda->turno, daVenda->operador, daVenda->departamento, daVenda->filial))
        return CaixaDoCancelamento { LancamentoNoCaixa(*dia), false };
    // The closed shift stays as it closed: the money goes back through the logged operator's open day of the shop.
    if (const std::optional<DiaDeCaixa> aberto = diaQueRecebeAMudanca(*daVenda, mudanca))
        return CaixaDoCancelamento { LancamentoNoCaixa(*aberto), true };
    return std::nullopt;
}

Decimal Dinheiro_Da_Venda(qint64 chave, TDescTransacao& transacao)
{
    const TransacaoEmUso emUso(transacao);
    const bool descontaTroco
        = Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("EMPRESA-UF"), false).trimmed().toUpper()
        != QLatin1String("DF");
    // The join repeats the sale's TROCO on each plan row, so MAX takes it once per group while SUM
    // adds the plan's parts and services. A cash plan of 120.00 with 20.00 of change counts as
    // 100.00; cheques and tickets are not reduced.
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT TRIM(G.NATUREZA), MAX(COALESCE(B.TROCO, 0)), SUM(COALESCE(P.VR_LIQ_PECAS, 0) + "
                       "COALESCE(P.VR_LIQ_SERV, 0)) FROM VEN_BASIC B JOIN VEN_PLANO P ON P.CHAVE_TABELA = "
                       "B.CHAVE_TABELA JOIN PLANOS_PG G ON G.CODIGO_PLANO = P.CODIGO_PLANO WHERE B.CHAVE_TABELA = ? "
                       "AND TRIM(G.NATUREZA) IN (%1) GROUP BY P.CODIGO_PLANO, G.NATUREZA")
            .arg(Sql_Naturezas_Da_Gaveta()),
        { chave });
    Decimal total;
    while (q.next()) {
        Decimal plano = decimalDoCampo(q, 2);
        if (descontaTroco && textoDoCampo(q, 0) == QLatin1String("DINHEIRO"))
            plano = plano - decimalDoCampo(q, 1);
        // Each plan is rounded before it is added, which can differ from rounding the sum: two
        // plans of 10.005 give 10.01 + 10.01 = 20.02, not 20.01.
        total = total + plano.arredondado(2, Arredondamento::MeioParaCima);
    }
    return total;
}

// Finds the paid instalments of the sale whose receipt lies in a closed register day; these must
// stay when the sale goes. Their `ordens` feed Duplicatas_Que_Saem and their drawer money feeds
// Estorna_Venda_No_Caixa, so the same result has to be passed to both. Under the rule "N" nothing
// is kept.
BaixasMantidas Baixas_Em_Dias_Fechados(qint64 chave, TDescTransacao& transacao)
{
    BaixasMantidas mantidas;
    if (RegrasCaixa::ler().dataCaixa == QLatin1String("N"))
        return mantidas;
    struct Baixa {
        qint64 ordem = 0;
        DiaDeCaixa dia;
        bool naGaveta = false;
        Decimal valor;
    };
    // The rows are read to the end into a list, and the query and its guard are gone before the
    // first day is taken below.
    QList<Baixa> baixas;
    {
        const TransacaoEmUso emUso(transacao);
        QSqlQuery q = Executa_Select(
            QStringLiteral("SELECT ORDEM, DATA_PAGAMENTO, TURNO_CAIXA, DEPARTAMENTO_CAIXA, OPERADOR_CAIXA, FORMA_PG, "
                           "VALOR_RECEBIDO, FILIAL FROM DUP_REC WHERE CHAVE_TABELA_VENDA = ? AND SITUACAO = 'Q' AND "
                           "DATA_PAGAMENTO IS NOT NULL ORDER BY DATA_PAGAMENTO, TURNO_CAIXA, ORDEM"),
            { chave });
        while (q.next())
            baixas << Baixa { q.value(0).toLongLong(),
                Dia_Caixa_Da_Baixa(q.value(1).toDate(), q.value(2), q.value(3), q.value(4), q.value(7).toInt()),
                recebidaNaGaveta(q.value(5).toInt()), decimalDoCampo(q, 6) };
    }
    // Remembers the outcome per day, so receipts of the same open or closed day take it only once.
    // The key joins the five parts that identify a day, such as "1|2000-01-05|01|LOJA|7"; leaving
    // one out would mix two registers.
    QSet<QString> abertos, fechados;
    for (const Baixa& b : baixas) {
        const QString dia = QStringList { QString::number(Filial_Do_Dia_Caixa(b.dia)), b.dia.data.toString(Qt::ISODate),
            b.dia.turno, b.dia.departamento, b.dia.operador }
                                .join(QLatin1Char('|'));
        if (!abertos.contains(dia) && !fechados.contains(dia)) {
            // A day that never existed holds no statement to keep: its receipt goes with the sale.
            if (Toma_Dia_Caixa_Aberto(b.dia, QStringLiteral("A"), transacao))
                abertos.insert(dia);
            else if (Toma_Dia_Caixa(b.dia, QStringLiteral("F"), QStringLiteral("F"), transacao))
                fechados.insert(dia);
        }
        if (!fechados.contains(dia))
            continue;
        mantidas.ordens << b.ordem;
        // A receipt in another form is kept as well, but adds nothing to the money that goes back
        // through the drawer.
        if (b.naGaveta)
            mantidas.dinheiro = mantidas.dinheiro + b.valor;
    }
    return mantidas;
}

// With kept receipts 4 and 9 the condition ends in "ORDEM not in (?,?)" and the values are the
// sale's key, 4 and 9, in that order. Without any the clause is left out, because an empty list is
// not valid SQL.
Condicao Duplicatas_Que_Saem(qint64 chave, const BaixasMantidas& mantidas)
{
    Condicao condicao(QStringLiteral("where CHAVE_TABELA_VENDA = ?"), { chave });
    if (mantidas.vazia())
        return condicao;
    QStringList marcas;
    for (const qint64 ordem : mantidas.ordens) {
        marcas << QStringLiteral("?");
        condicao.valores << ordem;
    }
    condicao.sql += QStringLiteral(" and ORDEM not in (") + marcas.join(QLatin1Char(',')) + QLatin1Char(')');
    return condicao;
}

void Estorna_Venda_No_Caixa(qint64 chave, const QString& numero, const DiaDeCaixa& dia, bool daVenda,
    const BaixasMantidas& mantidas, TDescTransacao& transacao)
{
    const TransacaoEmUso emUso(transacao);
    // The mark keeps the sale in its closed shift whatever its money: one paid by card, or altered to card since,
    // gives nothing back through a drawer and still counts there.
    if (daVenda)
        Executa_SQL_Comando(QStringLiteral("UPDATE VEN_BASIC SET CANCELADO_TURNO_FECHADO = 'S' WHERE CHAVE_TABELA = ?"),
            transacao, { chave });
    // With 100.00 of the sale's own money and 50.00 of kept receipts, 150.00 goes out in one row.
    // When `daVenda` is false the sale's money leaves with its own day and only the 50.00 is
    // booked, in a row that carries no sale key.
    const Decimal valor = (daVenda ? Dinheiro_Da_Venda(chave, transacao) : Decimal()) + mantidas.dinheiro;
    if (valor.isZero() || valor.negativo())
        return;
    lancaLinhaDaVenda(daVenda ? QVariant(chave) : QVariant(QMetaType(QMetaType::LongLong)),
        (QStringLiteral("CANCELAMENTO DA VENDA ") + numero).left(60), valor, kContaSaida, false, dia, transacao);
}

// `antes` must be taken with Dinheiro_Da_Venda before the sale is changed, and this call must come
// after the change. From 100.00 to 80.00 the difference is -20.00 and 20.00 is booked as money
// out; from 100.00 to 130.00, 30.00 is booked as money in. An equal total books nothing.
void Lanca_Diferenca_Da_Venda(
    qint64 chave, const QString& numero, const Decimal& antes, const DiaDeCaixa& dia, TDescTransacao& transacao)
{
    const TransacaoEmUso emUso(transacao);
    const Decimal diferenca = Dinheiro_Da_Venda(chave, transacao) - antes;
    if (diferenca.isZero())
        return;
    lancaLinhaDaVenda(chave, (QStringLiteral("ALTERAÇÃO DA VENDA ") + numero).left(60), diferenca.abs(),
        diferenca.negativo() ? kContaSaida : kContaEntrada, true, dia, transacao);
}

// Other rows hold null here, and in SQL both this test and its NOT are then unknown; a query for
// the remaining rows has to handle null itself.
QString Linha_De_Alteracao_Da_Venda(const QString& alias)
{
    return QStringLiteral("%1.ALTERACAO_VENDA = 'S'").arg(alias);
}

QString Venda_Devolvida_Em_Outro_Dia(const QString& alias)
{
    return QStringLiteral("%1.CANCELADO_TURNO_FECHADO = 'S'").arg(alias);
}

// The second half keeps a sale in its shift after the cancellation, when VENDA alone would no
// longer hold it there. `alias` is placed in the SQL text, so it must be a table alias fixed in
// the code.
QString Venda_Conta_No_Turno(const QString& alias)
{
    // A table still open has booked no money yet.
    return QStringLiteral("((%1.VENDA = 'S' AND NOT %2) OR %3)")
        .arg(alias, Sql_Mesa_Aberta(alias), Venda_Devolvida_Em_Outro_Dia(alias));
}

// The tests run from left to right and stop at the first that allows the cancellation, so the
// warning can appear only for a sale whose day is closed. The open day found is not handed on;
// Devolve_Venda_Cancelada looks for it again.
bool Confere_Caixa_Da_Venda_Cancelada(qint64 chave)
{
    const std::optional<DiaDeCaixa> daVenda = Dia_Em_Que_A_Venda_Conta(chave);
    return !daVenda || !Dia_Caixa_Fechado(*daVenda)
        || diaQueRecebeAMudanca(*daVenda, MudancaNaVenda::Cancelamento).has_value();
}

void Devolve_Venda_Cancelada(qint64 chave, const QString& numero, TDescTransacao& transacao)
{
    const TransacaoEmUso emUso(transacao);
    const std::optional<DiaDeCaixa> daVenda = Dia_Em_Que_A_Venda_Conta(chave);
    // Its own day open, the money leaves with the sale; a day never opened holds no closing to keep.
    if (!daVenda || Toma_Dia_Caixa_Aberto(*daVenda, QStringLiteral("A"), transacao)
        || !Toma_Dia_Caixa(*daVenda, QStringLiteral("F"), QStringLiteral("F"), transacao))
        return;
    // The day is looked up and taken again inside the unit, since it may have closed after the
    // earlier check. The exception leaves the caller's unit uncommitted here, so the cancellation
    // does not go through without its reversal.
    const std::optional<DiaDeCaixa> aberto = diaAbertoDaLojaHoje();
    if (!aberto || !Toma_Dia_Caixa_Aberto(*aberto, QStringLiteral("A"), transacao))
        throw CaixaFechado(plataforma::hoje());
    // `true` marks the sale as still counting in its closed shift, and the empty `{}` means that
    // no kept receipts are added to the amount.
    Estorna_Venda_No_Caixa(chave, numero, *aberto, true, {}, transacao);
}

} // namespace pellurix
