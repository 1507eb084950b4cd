/*
 * Settles a marked batch of receivables together, or replaces the batch by one new receivable for
 * its total. Settling first gathers what needs the user (checks, confirmation, access right,
 * cheques), then splits discount, surcharge and unpaid balance over the rows in memory, and last
 * writes balances, cheques, bank credit, settled rows and sales in one transaction. The split
 * works by position, so the row list, the parts and the map of balance documents must keep the
 * same order. A refusal comes back as false, usually after a box; failures inside a transaction
 * reach the user through the handlers that follow it.
 */
#include "finance/receivables_payables/BaixaDuplicatasMarcadas.h"

#include "finance/receivables_payables/AjustesBaixa.h"
#include "finance/receivables_payables/BoletaRegistrada.h"
#include "finance/receivables_payables/DuplicataReceber.h"
#include "finance/receivables_payables/FormasPagamentoDupRec.h"
#include "finance/receivables_payables/LancamentoBancarioBaixa.h"
#include "finance/receivables_payables/Rateio.h"
#include "platform/Relogio.h"
#include "shared/auditoria/Auditoria.h"
#include "shared/caixa/EstadoCaixa.h"
#include "shared/caixa/TomadaDiaCaixa.h"
#include "shared/core/Erros.h"
#include "shared/data/Concorrencia.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/RepeteSeConflito.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/datas/Datas.h"
#include "shared/financeiro/ChequesPreDatados.h"
#include "shared/financeiro/SaldoBancario.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"
#include "shared/seguranca/Acesso.h"
#include "shared/vendas/VendaGuardada.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace pellurix {

namespace {

const QString kAtencao = QStringLiteral("ATENÇÃO");
const QString kTituloFormaBaixaDuplicatasMarcadas = QStringLiteral("ERRO FORMA DE PAGAMENTO");

// The balance document could not be written: told in two boxes after the rollback.
class FalhaDiferenca : public Erro {
public:
    using Erro::Erro;
};

// Its constant false lets a check show its box and leave a bool function in a single return
// statement.
bool recusaBaixaDuplicatasMarcadas(const QString& texto, const QString& titulo)
{
    ExibeMsg(texto, titulo, MsgErro);
    return false;
}

// Keeps ten decimals so that the rounding to cents happens once, on the caller's final sum: 1.5%
// of 333.33 is 4.99995 here and becomes 5.00 in centavos.
Decimal percentualDe(const Decimal& total, const Decimal& percentual)
{
    return (total * percentual).dividido(Decimal(100), 10, Arredondamento::MeioParaCima);
}

// Half a cent goes up: 0.125 becomes 0.13. The discount, the surcharge, the interest and the typed
// amount pass through here, so the amounts compared later are on the same scale.
Decimal centavos(const Decimal& valor)
{
    return valor.arredondado(2, Arredondamento::MeioParaCima);
}

// An ORDEM with no stored row is skipped, so the result can be shorter than ordens and its
// positions need not match. Code that pairs rows with a list from the screen has to walk ordens
// itself, as mudouDesdeATela does.
QList<DuplicataReceber> lerMarcadas(const QList<qint64>& ordens)
{
    QList<DuplicataReceber> linhas;
    for (const qint64 ordem : ordens) {
        if (const auto d = Le_Duplicata_Receber(ordem))
            linhas << *d;
    }
    return linhas;
}

// What the screen worked its totals out from, against the rows as stored: the first row deleted since, or of another
// value (a return of its sale lowered it, an edit raised it), told; empty when each is as the screen loaded it. A value
// received typed for the old total would otherwise be refused as too high, or leave a balance no one asked for.
QString mudouDesdeATela(const QList<qint64>& ordens, const QList<Decimal>& naTela)
{
    // Without screen values the whole comparison is off, and a deleted row is not reported either.
    if (naTela.isEmpty())
        return {};
    for (qsizetype i = 0; i < ordens.size(); ++i) {
        const std::optional<DuplicataReceber> d = Le_Duplicata_Receber(ordens[i]);
        if (!d)
            return QStringLiteral("Um dos documentos marcados foi excluído em outra estação depois que a tela o leu.|"
                                  "Nenhum documento foi baixado: marque os documentos de novo.");
        // naTela runs parallel to ordens; a position past its end is checked for existence alone.
        // The exception object is built here just for its message and is not thrown.
        if (i < naTela.size() && d->valor != naTela[i])
            return DuplicataComOutroValor(d->numero, naTela[i], d->valor).mensagem();
    }
    return {};
}

// A credit's negative value lowers the sum, so the total can be zero or below; the callers test
// for that.
Decimal totalDe(const QList<DuplicataReceber>& linhas)
{
    Decimal t;
    for (const DuplicataReceber& d : linhas)
        t += d.valor;
    return t;
}

// Keeps the order of linhas, because rateiaMarcadas hands its parts back by position.
QList<Decimal> valoresDe(const QList<DuplicataReceber>& linhas)
{
    QList<Decimal> v;
    for (const DuplicataReceber& d : linhas)
        v << d.valor;
    return v;
}

// The first marked row already settled, after its box.
bool algumaQuitada(const QList<DuplicataReceber>& linhas, const QString& titulo)
{
    for (const DuplicataReceber& d : linhas) {
        if (d.situacao == QLatin1String("Q")) {
            recusaBaixaDuplicatasMarcadas(QStringLiteral("Documento Nr: (") + d.numero
                    + QStringLiteral(")|Este documento já se encontra quitado !"),
                titulo);
            return true;
        }
    }
    return false;
}

QString textoValor(const Decimal& valor)
{
    return formatarComMascara(valor, QStringLiteral(",##0.00"));
}

// A text that is no date gives a null that still carries the QDate type, and its toDate() is an
// invalid date.
QVariant dataOuNula(const QString& texto)
{
    const std::optional<QDate> d = lerData(texto);
    return d ? QVariant(*d) : QVariant(QMetaType(QMetaType::QDate));
}

// Picks the message once an amount could not be read: a text with a digit in it is quoted back as
// invalid, one such as "," is told as blank.
bool temAlgumDigito(const QString& texto)
{
    return std::any_of(texto.begin(), texto.end(), [](QChar c) { return c.isDigit(); });
}

// What one marked receivable takes of the batch. Its discount and surcharge are its shares of them by value; what is
// still owed is shared by what each owes after them (no share of it above what its row owes) and what it received is
// the rest: received + discount - surcharge + its share of the balance = value, row by row, to the cent. A client's
// credit owes nothing: it takes no share of any of them and is used whole.
struct ParteMarcada {
    // Negative for a credit: a row of -20 takes -20, which lowers what the batch brings in.
    Decimal recebido;
    Decimal desconto;
    Decimal acrescimo;
    Decimal saldo;
};

// Works by position: part i belongs to valores[i]. Rows of 100 and 200 with a discount of 30 and a
// balance of 90: the discounts are 10 and 20, the rows then owe 90 and 180, the balance splits 30
// and 60, and 60 and 120 are received, together the 180 paid. With rows of 100 and -20 and a
// balance of 30, the credit weighs 0, so the first row takes the whole balance and receives 70,
// the credit receives -20, and the sum is the 50 paid.
QList<ParteMarcada> rateiaMarcadas(
    const QList<Decimal>& valores, const Decimal& desconto, const Decimal& acrescimo, const Decimal& saldo)
{
    // A credit's negative share of the discount would swell the other rows' shares beyond the discount itself.
    QList<Decimal> quantoDevem;
    for (const Decimal& v : valores)
        quantoDevem << std::max(v, Decimal());
    const QList<Decimal> descontos = Divide_Proporcional(desconto, quantoDevem);
    const QList<Decimal> acrescimos = Divide_Proporcional(acrescimo, quantoDevem);
    QList<Decimal> devidos, pesos;
    for (qsizetype i = 0; i < valores.size(); ++i) {
        // The balance is weighed on what the row owes after its adjustments, so this must be
        // worked out before the second split.
        devidos << valores[i] - descontos[i] + acrescimos[i];
        // A negative share of the balance would go with its sale's balance, which is none below zero, and the credit's
        // rest would be lost.
        pesos << std::max(devidos.last(), Decimal());
    }
    const QList<Decimal> saldos = Divide_Proporcional(saldo, pesos);
    QList<ParteMarcada> partes;
    // The received part is what remains and not another proportional split, so a cent moved by
    // rounding in the other shares is absorbed here and the row still adds up.
    for (qsizetype i = 0; i < valores.size(); ++i)
        partes << ParteMarcada { devidos[i] - saldos[i], descontos[i], acrescimos[i], saldos[i] };
    return partes;
}

// The balance a sale keeps: its rows' shares added up, the sales in the order they first appear among the marked
// rows; the sale's first row names it. A sale that keeps nothing has none.
struct SaldoDaVenda {
    qint64 venda = 0;
    // A position in the list of marked rows, not an ORDEM; it stays valid when entries are removed
    // from the list of balances.
    qsizetype primeira = 0;
    Decimal valor;
};

// Rows of sales 7, 9 and 7 with balance shares 30, 0 and 60 give one entry: sale 7, first row 0,
// value 90. Rows whose sale key is 0 fall into one group in the same way.
QList<SaldoDaVenda> saldosPorVenda(const QList<DuplicataReceber>& linhas, const QList<ParteMarcada>& partes)
{
    QList<SaldoDaVenda> saldos;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        auto venda = std::find_if(
            saldos.begin(), saldos.end(), [&](const SaldoDaVenda& s) { return s.venda == linhas[i].chaveVenda; });
        if (venda == saldos.end()) {
            saldos << SaldoDaVenda { linhas[i].chaveVenda, i, {} };
            // Appending may move the list's storage, so the iterator is taken again before it is
            // used below.
            venda = saldos.end() - 1;
        }
        venda->valor += partes[i].saldo;
    }
    // Done after the loop, when the shares of a sale are complete; an entry dropped earlier would
    // lose its first row if a later one brought a balance.
    saldos.removeIf([](const SaldoDaVenda& s) { return s.valor <= Decimal(); });
    return saldos;
}

// A balance receivable "DIF_" + its ORDEM (a digit more while that number is taken) copied from the row that
// names it; a failure to write it is told in its own boxes.
QString insereSaldo(const DuplicataReceber& origem, const DocumentoDiferenca& saldo, TDescTransacao& t, qint64& ordem)
{
    try {
        return Insere_Documento_Diferenca(
            origem, saldo,
            [](qint64 k) {
                // For key 57 the names tried are DIF_57, then DIF_570, DIF_571 and so on until one
                // is free.
                const QString base = QStringLiteral("DIF_") + QString::number(k);
                QString n = base;
                for (int i = 0; Existe_Duplicata(n); ++i)
                    n = base + QString::number(i);
                return n;
            },
            t, &ordem);
    } catch (const DuplicataMudou&) {
        // Passed on as it is, so that the settlement's own handler shows its message instead of
        // the boxes for a failed balance document.
        throw;
    } catch (const std::exception& erro) {
        // A lost race is the unit's to run again.
        if (Conflito_Concorrencia(erro))
            throw;
        // The change of type is what leads the failure to the handler with the two boxes; the
        // original text travels with it.
        throw FalhaDiferenca(textoDoErro(erro));
    }
}

} // namespace

// Both adjustments are taken on the same total, never one on the result of the other: 300 with a
// 10% discount leaves 270. The result is negative when credits outweigh the debts.
Decimal Total_A_Receber(const Decimal& t, const AjusteMarcadas& a)
{
    return t - Total_Desconto_Marcadas(t, a) + Total_Acrescimo_Marcadas(t, a);
}

// The fixed amount and the percentage are added up. That yields the one in use as long as
// Valida_Desconto_Acrescimo has passed, since it lets at most one of the adjustments be other than
// zero.
Decimal Total_Desconto_Marcadas(const Decimal& t, const AjusteMarcadas& a)
{
    return centavos(a.valorDesconto + percentualDe(t, a.percDesconto));
}

Decimal Total_Acrescimo_Marcadas(const Decimal& t, const AjusteMarcadas& a)
{
    return centavos(a.valorAcrescimo + percentualDe(t, a.percAcrescimo));
}

// Passes with all four fields at zero or with exactly one filled in. The totals above rely on this
// and do not check it themselves.
bool Valida_Desconto_Acrescimo(const AjusteMarcadas& a)
{
    // The smaller of each pair is enough to find a negative: an amount of 0 with a percentage of
    // -5 hands over -5.
    if (Ajuste_Negativo(std::min(a.valorAcrescimo, a.percAcrescimo), std::min(a.valorDesconto, a.percDesconto)))
        return false;
    const bool vd = !a.valorDesconto.isZero(), pd = !a.percDesconto.isZero();
    const bool va = !a.valorAcrescimo.isZero(), pa = !a.percAcrescimo.isZero();
    if ((vd || pd) && (va || pa))
        return recusaBaixaDuplicatasMarcadas(
            QStringLiteral("Erro ! Escolha somente uma opção : Acréscimo ou Desconto!"), kAtencao);
    if (vd && pd)
        return recusaBaixaDuplicatasMarcadas(
            QStringLiteral("Erro ! Escolha somente uma opção : Desconto em Valor ou em Percentual!"), kAtencao);
    if (va && pa)
        return recusaBaixaDuplicatasMarcadas(
            QStringLiteral("Erro ! Escolha somente uma opção : Acréscimo em Valor ou em Percentual!"), kAtencao);
    return true;
}

// Simple interest with a rate per day: 200.00 at 0.1 over 5 days is 0.20 a day, 1.00 in all. The
// days returned are the sum over the rows, so two rows of 5 days give 10.
JurosAtraso Calcula_Juros_Atraso(const QList<qint64>& ordens, const Decimal& taxa, const QDateTime& agora)
{
    JurosAtraso j;
    for (const qint64 ordem : ordens) {
        const QVariant vencimento
            = Consulta_Valor_SQL(QStringLiteral("SELECT DATA_VENCIMENTO FROM DUP_REC WHERE ORDEM = ?"), { ordem });
        const std::optional<DuplicataReceber> d = Le_Duplicata_Receber(ordem);
        // A row that is gone or has no valid due date adds neither days nor interest.
        if (!d || !vencimento.toDate().isValid())
            continue;
        const int dias = Dias_Entre_Datas(agora, QDateTime(vencimento.toDate(), QTime(0, 0)));
        j.dias += dias;
        j.juros += percentualDe(d->valor, taxa) * Decimal(dias);
    }
    // Rounded once on the sum; rounding row by row could drift by a cent for each of them.
    j.juros = centavos(j.juros);
    return j;
}

// Reads the rows anew on each call. Rows that no longer exist do not count, and an empty list
// gives false.
bool Varios_Clientes_Marcados(const QList<qint64>& ordens)
{
    QSet<int> clientes;
    for (const DuplicataReceber& d : lerMarcadas(ordens))
        clientes.insert(d.cliente);
    return clientes.size() > 1;
}

// Runs from refusals that need no answer, through the confirmation and the cheque entry, to a
// single unit of work. Nothing is written by the code here before that unit, so any return ahead
// of it leaves the receivables as they were. True means the unit ended without an exception.
bool Baixa_Duplicatas_Marcadas(const PedidoBaixaMarcadas& p)
{
    const std::optional<QDate> pagamento = lerData(p.dataPagamento);
    if (!pagamento)
        return recusaBaixaDuplicatasMarcadas(
            QStringLiteral("Digite a data de pagamento para que a baixa dos documentos marcados seja concedida."),
            QStringLiteral("ERRO DATA PAGAMENTO"));
    if (p.forma.trimmed().isEmpty())
        return recusaBaixaDuplicatasMarcadas(
            QStringLiteral("Selecione a forma de pagamento para que a baixa dos documentos marcados seja concedida."),
            kTituloFormaBaixaDuplicatasMarcadas);
    const std::optional<int> codigo = Codigo_Forma_Pagamento(p.forma);
    const QList<DuplicataReceber> linhas = lerMarcadas(p.ordens);
    // The batch goes into one register day: that of the receivables' branch, as the cash statement counts them.
    QList<int> filiais;
    for (const DuplicataReceber& d : linhas)
        filiais << d.filial;
    const std::optional<int> filial = Filial_Unica_Das_Baixas(filiais, QStringLiteral("BAIXA DE CONTAS A RECEBER"));
    if (!filial)
        return false;
    // The code is tested for presence because a form without a valid one is refused just below;
    // the register day matters just to forms that go through the cash register.
    if (codigo && Forma_Exige_Caixa(*codigo) && !Verifica_Caixa_Aberto(p.dataPagamento, {}, true, {}, *filial))
        return false;
    if (!codigo)
        return recusaBaixaDuplicatasMarcadas(
            QStringLiteral("Informe uma forma de pagamento válida"), kTituloFormaBaixaDuplicatasMarcadas);
    if (!Valida_Desconto_Acrescimo(p.ajuste))
        return false;
    if (!Garante_Forma_Pagamento(*codigo))
        return recusaBaixaDuplicatasMarcadas(
            QStringLiteral("Forma de pagamento nao cadastrada na tabela interna FORMA_PG_DUPREC"),
            kTituloFormaBaixaDuplicatasMarcadas);
    if (linhas.isEmpty())
        return recusaBaixaDuplicatasMarcadas(
            QStringLiteral("Erro ! Primeiro você deve marcar pelo menos um documento!"),
            QStringLiteral("ERRO MARCAR DOC."));
    if (algumaQuitada(linhas, QStringLiteral("ERRO QUITAÇÃO DOCUMENTO")))
        return false;
    if (const QString mudou = mudouDesdeATela(p.ordens, p.valoresNaTela); !mudou.isEmpty())
        return recusaBaixaDuplicatasMarcadas(mudou, QStringLiteral("ERRO BAIXA"));
    const bool varios = Varios_Clientes_Marcados(p.ordens);
    // Several clients: no adjustment and no balance, what is marked is received whole.
    const AjusteMarcadas ajuste = varios ? AjusteMarcadas {} : p.ajuste;
    const Decimal total = totalDe(linhas);
    const Decimal aReceber = Total_A_Receber(total, ajuste);
    // A blank field means the whole amount due. A typed 0 stays 0, and then the full amount due
    // becomes the balance.
    Decimal recebido = aReceber;
    if (!varios && !p.valorRecebido.trimmed().isEmpty()) {
        // A text that is no amount is refused, never read as 0,00 (which closed every receivable for nothing).
        const std::optional<Decimal> lido = lerNumero(Limpa_Valor_Monetario(p.valorRecebido));
        if (!lido)
            return recusaBaixaDuplicatasMarcadas(temAlgumDigito(p.valorRecebido)
                    ? QStringLiteral("Valor recebido inválido: ") + p.valorRecebido.trimmed()
                    : QStringLiteral("Valor não pode ser branco"),
                QStringLiteral("ERRO VALOR PAGO"));
        recebido = centavos(*lido);
    }
    // The typed value is already in cents here. This also guarantees that the balance, amount due
    // less amount received, is not negative when it is split.
    if (recebido > aReceber) {
        ExibeMsg(QStringLiteral("O valor da baixa não pode ser maior que o somatório das duplicatas marcadas."),
            QStringLiteral("Baixar Duplicatas"), MsgInformacao);
        return false;
    }
    // Rows of 50 and -80 leave -30 due; the default for the value received is then also -30 and
    // gets past the comparison above, so the sign needs its own test.
    if (recebido.negativo() || aReceber.negativo())
        return recusaBaixaDuplicatasMarcadas(
            QStringLiteral("Valor não pode ser negativo"), QStringLiteral("ERRO VALOR PAGO"));
    // The cheques are entered under one client's code and CPF/CNPJ, taken from the first row, so
    // the batch must belong to one client.
    if (codigo == 2 && varios)
        return recusaBaixaDuplicatasMarcadas(
            QStringLiteral("Impossível baixar documentos com forma de pagamento cheque pré-datado.|Porque você "
                           "marcou documentos de mais de um cliente"),
            QStringLiteral("ERRO BAIXA"));
    const bool credito = Forma_Lanca_Credito_Bancario(*codigo);
    if (credito && (!Confere_Lancamento_Bancario(p.lancamentoBancario) || !Confere_Valor_Do_Credito(p.forma, recebido)))
        return false;
    // Prepared here with the payment date and branch; the day itself is taken inside the unit by
    // tomar(t), and its result is stored with each settled row.
    const LancamentoNoCaixa caixa(*pagamento, Forma_Exige_Caixa(*codigo), {}, *filial);
    if (ExibeMsg(
            QStringLiteral("Confirma a baixa do(s) documento(s) ?"), QStringLiteral("BAIXAR DOCUMENTOS"), MsgPergunta)
        != RespSim)
        return false;
    // The right of the bank credit may be authorised by another user: asked before the unit of work.
    if (credito && !Verifica_Acesso(QStringLiteral("MBC_CONS"), true))
        return false;
    const DuplicataReceber& primeira = linhas.first();
    QList<ChequePreDatado> cheques;
    if (codigo == 2) {
        const QString cpf = Consulta_Valor_SQL(
            QStringLiteral("SELECT CGC_CPF FROM CLIENTES WHERE CODIGO_CLIENTE = ?"), { primeira.cliente })
                                .toString();
        const auto recebidos = Recebe_Cheques_PreDatados(QString::number(primeira.cliente), cpf, true, recebido, {});
        // No value means the entry was given up and ends quietly; an empty list is a different
        // case and gets its own box.
        if (!recebidos)
            return false;
        cheques = *recebidos;
        if (cheques.isEmpty())
            return recusaBaixaDuplicatasMarcadas(
                QStringLiteral("A Transação será cancelada.|Lançamento de cheque pre obrigatório!"),
                QStringLiteral("ERRO LANÇAMENTO CHEQUE PRÉ-DATADO"));
    }

    // Worked out once before the unit, from the rows read above, so a repeated run of the unit
    // writes the same amounts.
    const QList<ParteMarcada> partes = rateiaMarcadas(valoresDe(linhas), Total_Desconto_Marcadas(total, ajuste),
        Total_Acrescimo_Marcadas(total, ajuste), aReceber - recebido);
    const QList<SaldoDaVenda> saldos = saldosPorVenda(linhas, partes);
    // A text that is no date goes on as a null date; the settlement is not refused for it here.
    const QDate vencimentoSaldo = lerData(p.vencimentoSaldo).value_or(QDate());
    QStringList diferencas;
    try {
        // The bank account is named for locking when the form makes a bank credit; other forms
        // pass an empty list.
        Com_Contas_Travadas(
            credito ? QStringList { p.lancamentoBancario.conta.trimmed() } : QStringList {}, [&](TDescTransacao& t) {
                // The list lives outside the unit because it is shown after it. Without the
                // clearing, a repeated run would also list the numbers of the run that was undone.
                diferencas.clear();
                const std::optional<DiaDeCaixa> dia = caixa.tomar(t);
                // Each sale's balance first: the sale then stays open while it is.
                QHash<qsizetype, std::pair<QString, qint64>> nomeiam;
                for (const SaldoDaVenda& s : saldos) {
                    qint64 ordem = 0;
                    diferencas << insereSaldo(
                        linhas.at(s.primeira), { s.valor, vencimentoSaldo, 1, s.venda }, t, ordem);
                    // Keyed by the row's position so that the loop below finds it. The number is
                    // cut to ten characters, which holds DIF_ and six digits; the ORDEM kept
                    // beside it is the full key.
                    nomeiam.insert(s.primeira, { diferencas.last().left(10), ordem });
                }
                const qint64 chaveCheque = codigo == 2 ? Grava_Cheques_PreDatados(cheques, t) : 0;
                // One bank credit for the whole amount received, not one for each row; the rows
                // share its key.
                const std::optional<qint64> movimento = credito
                    ? std::optional(Lanca_Credito_Da_Baixa(p.lancamentoBancario, recebido, *pagamento, t))
                    : std::nullopt;
                // The batch's number: only ever drawn from its generator.
                const qint64 lote = MostraCampo_Gen(QStringLiteral("GEN_DUP_REC_LOTE_BAIXA")).toLongLong();
                // linhas and partes are walked together, position by position. The rows share the
                // batch number, the register day and the bank movement, while the amounts are
                // their own.
                for (qsizetype i = 0; i < linhas.size(); ++i) {
                    const DuplicataReceber& d = linhas[i];
                    QuitacaoDuplicata q { *pagamento, *codigo, partes[i].recebido, {}, {}, {}, d.cliente, dia, {}, lote,
                        movimento };
                    // The discount and the surcharge are filled in just when the batch has one;
                    // otherwise the field keeps its empty default instead of a share of zero.
                    if (ajuste.desconto())
                        q.descontos = partes[i].desconto;
                    if (ajuste.acrescimo())
                        q.acrescimos = partes[i].acrescimo;
                    // Just the first row of a sale names the balance document. Another row of that
                    // sale may have received less than it owed with no document named on it.
                    if (const auto nomeada = nomeiam.constFind(i); nomeada != nomeiam.cend()) {
                        q.difGerada = nomeada->first;
                        q.ordemDifGerada = nomeada->second;
                    }
                    Quita_Duplicata(d, q, t);
                    // Comes after the balance documents were inserted, since an open balance has
                    // to be there already when the sale is looked at.
                    Quita_Venda_Da_Duplicata(d.chaveVenda, *pagamento, t);
                    if (codigo == 2)
                        AlteraRegistro(QStringLiteral("DUP_REC"), QStringLiteral("NUMERO_LCTO_CHEQ_PRE"),
                            QString::number(chaveCheque), Condicao(QStringLiteral("where ORDEM = ?"), { d.ordem }), t);
                }
                // Written with the same transaction, so the audit entry stands or falls with the
                // settlement.
                Auditoria_Sistema(QStringLiteral("A"),
                    (QStringLiteral("BAIXOU CONTAS A RECEBER Nrs ") + primeira.numero).left(200), t);
            });
    } catch (const AbortoSilencioso&) {
        return false;
    } catch (const FalhaDiferenca& erro) {
        // The cause comes first in this box, then the general refusal below returns false.
        ExibeMsg(erro.mensagem() + QStringLiteral("|A Transação será cancelada"),
            QStringLiteral("ERRO GRAVAR DIF. DOCUMENTO"), MsgErro);
        return recusaBaixaDuplicatasMarcadas(
            QStringLiteral("Erro ao gerar documento no valor da diferença !"), QStringLiteral("ERRO DOC. DIFERENÇA"));
    } catch (const DuplicataMudou& erro) {
        return recusaBaixaDuplicatasMarcadas(erro.mensagem(), QStringLiteral("ERRO BAIXA"));
    } catch (const std::exception& erro) {
        // Handlers are tried in order, so this general one has to stay last or it would swallow
        // the specific messages above.
        return recusaBaixaDuplicatasMarcadas(textoDoErro(erro) + QStringLiteral("|A Transação será cancelada"),
            QStringLiteral("BAIXA DE CONTAS A RECEBER"));
    }
    // Told once the settlement is kept: a box inside the unit would hold the rows locked.
    if (!diferencas.isEmpty())
        ExibeMsg(QStringLiteral("Documento Nr.: ") + diferencas.join(QStringLiteral(", "))
                + QStringLiteral(" referente diferença gerada com sucesso !"),
            QStringLiteral("DOC. DIFERENÇA GERADA"), MsgInformacao);
    ExibeMsg(QStringLiteral("O(s) documento(s) foram baixado(s) com sucesso"),
        QStringLiteral("BAIXA DE CONTAS A RECEBER"), MsgInformacao);
    return true;
}

// The marked open receivables are deleted and one for their plain sum takes their place, due on
// the given date. Links in DUP_REC_PED keep the old numbers and sales.
bool Gera_Boleto_Fatura(const PedidoBaixaMarcadas& p, const QString& vencimento)
{
    // Several clients end it here without a box from this function, because the new receivable can
    // carry just one client.
    if (Varios_Clientes_Marcados(p.ordens) || !Valida_Desconto_Acrescimo(p.ajuste))
        return false;
    const std::optional<QDate> venc = lerData(vencimento);
    if (!venc)
        return recusaBaixaDuplicatasMarcadas(QStringLiteral("Informe a data do vencimento correta para gerar o Boleto"),
            QStringLiteral("ERRO DATA VENCIMENTO"));
    const QList<DuplicataReceber> linhas = lerMarcadas(p.ordens);
    if (algumaQuitada(linhas, QStringLiteral("ERRO BAIXA DOCUMENTO")))
        return false;
    if (const QString mudou = mudouDesdeATela(p.ordens, p.valoresNaTela); !mudou.isEmpty())
        return recusaBaixaDuplicatasMarcadas(mudou, QStringLiteral("ERRO GERAR BOLETO/FATURA"));
    // One refused row stops the whole grouping, before anything is written.
    for (const DuplicataReceber& d : linhas) {
        const QString recusa = Recusa_Saldo_De_Baixa(
            d, QStringLiteral("Documento não pode ser juntado no Boleto/Fatura. "), QStringLiteral("juntá-lo"));
        if (!recusa.isEmpty())
            return recusaBaixaDuplicatasMarcadas(recusa, QStringLiteral("ERRO GERAR BOLETO/FATURA"));
    }
    // Credits may cancel out the debts: 80 and -80 total 0, and no receivable is issued for that.
    const Decimal total = totalDe(linhas);
    if (linhas.isEmpty() || total <= Decimal())
        return recusaBaixaDuplicatasMarcadas(
            QStringLiteral("Valor total marcado está incorreto.|Valor total marcado: ") + textoValor(total),
            QStringLiteral("ERRO VALOR TOTAL MARCADO"));
    // This question and the next are asked before the unit opens, so that no row waits locked for
    // an answer.
    if (!Confirma_Mudanca_Boleta_Registrada(p.ordens, MudancaBoleta::Agrupar))
        return false;
    if (ExibeMsg(
            QStringLiteral("Confirma a Geração do Boleto/Fatura ?"), QStringLiteral("GERAR BOLETO/FATURA"), MsgPergunta)
        != RespSim)
        return false;
    try {
        // The sales and receivables it closes are written by other workstations too: a unit that lost such a
        // conflict runs again on what they left (a receivable changed meanwhile is then refused by name).
        Repete_Se_Conflito([&] {
            // Opened inside the repeated block, so each attempt has its own unit and draws its own
            // key.
            UnidadeDeTrabalho unidade;
            const qint64 ordem = Proxima_Chave_Generator(
                QStringLiteral("GEN_DUP_REC_ORDEM"), QStringLiteral("DUP_REC"), QStringLiteral("ORDEM"));
            // The key is drawn before the insert because the number built from it already goes
            // into the audit text of each deleted row.
            const QString numero = QStringLiteral("TOT_") + QString::number(ordem);
            for (const DuplicataReceber& d : linhas) {
                // Key 0 stands for a receivable without a sale, which has nothing to settle.
                if (d.chaveVenda != 0)
                    Quita_Venda_Guardada(unidade, d.chaveVenda, dataOuNula(p.dataPagamento).toDate());
                Exclui_Duplicata_Aberta(d, unidade);
                Auditoria_Sistema(QStringLiteral("E"),
                    (QStringLiteral("EXCLUIU DOC. A RECEBER ") + d.numero + QStringLiteral(" - VALOR : ")
                        + textoValor(d.valor) + QStringLiteral(" REF. BOLETO/FATURA ") + numero)
                        .left(200),
                    unidade);
            }
            // The client is the same in all rows by the check at the top; the payment form and the
            // branch may differ, and those of the last marked row are used, or null when they are
            // not above zero.
            const DuplicataReceber& ultima = linhas.last();
            // The sale key is written as 0 because the receivable may cover several sales; they
            // are found through DUP_REC_PED.
            InsereRegisto(QStringLiteral("DUP_REC"),
                { QStringLiteral("CODIGO_CLIENTE"), QStringLiteral("NUMERO_DUPLIC"), QStringLiteral("VALOR"),
                    QStringLiteral("DATA_EMISSAO"), QStringLiteral("DATA_VENCIMENTO"),
                    QStringLiteral("NR_NF_OU_PEDIDO"), QStringLiteral("PARCELA"), QStringLiteral("HISTORICO"),
                    QStringLiteral("FORMA_PG"), QStringLiteral("FILIAL"), QStringLiteral("CODIGO_PORTADOR"),
                    QStringLiteral("IMPRESSO"), QStringLiteral("ORDEM"), QStringLiteral("SITUACAO"),
                    QStringLiteral("VR_NF"), QStringLiteral("CHAVE_TABELA_VENDA"), QStringLiteral("FATURADO") },
                { ultima.cliente, numero, QVariant::fromValue(total), plataforma::hoje(), *venc, QStringLiteral(" "),
                    QString(), QStringLiteral("BOLETO/FATURA"),
                    ultima.formaPg > 0 ? QVariant(ultima.formaPg) : QVariant(QMetaType(QMetaType::Int)),
                    ultima.filial > 0 ? QVariant(ultima.filial) : QVariant(QMetaType(QMetaType::Int)),
                    QStringLiteral("999"), QStringLiteral("N"), ordem, QStringLiteral("A"), QVariant::fromValue(total),
                    0, QStringLiteral("S") },
                unidade);
            // The marked rows are deleted by now, so the links are written from the copies in
            // memory, one for each row.
            for (const DuplicataReceber& d : linhas)
                InsereRegisto(QStringLiteral("DUP_REC_PED"),
                    { QStringLiteral("NUMERO_TOT"), QStringLiteral("NUMERO_DUPLIC"), QStringLiteral("NUMERO_NF"),
                        QStringLiteral("NUMERO_PED") },
                    { numero, d.numero, d.nfOuPedido, d.chaveVenda }, unidade);
            Auditoria_Sistema(QStringLiteral("I"),
                QStringLiteral("GEROU BOLETO/FATURA A RECEBER / 'BOLETO/FATURA' - VALOR : '") + textoValor(total)
                    + QLatin1Char('\''),
                unidade);
            // The last step: an exception in any write above skips it, so the deletions are never
            // kept without the new receivable.
            unidade.commit();
        });
    } catch (const AbortoSilencioso&) {
        return false;
    } catch (const DuplicataMudou& erro) {
        return recusaBaixaDuplicatasMarcadas(erro.mensagem(), QStringLiteral("ERRO GERAR BOLETO/FATURA"));
    } catch (const std::exception& erro) {
        return recusaBaixaDuplicatasMarcadas(
            textoDoErro(erro) + QStringLiteral("|A Inclusão do boleto/fatura foi cancelada!"),
            QStringLiteral("ERRO GERAR BOLETO/FATURA"));
    }
    ExibeMsg(QStringLiteral("O documento foi incluso com sucesso!|"), QStringLiteral("GERAR BOLETO"), MsgInformacao);
    return true;
}

} // namespace pellurix
