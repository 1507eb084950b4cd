#include "finance/receivables_payables/BaixaDuplicata.h"
#include "finance/receivables_payables/BaixaDuplicatasMarcadas.h"
#include "finance/receivables_payables/CadastroDuplicataReceber.h"
#include "finance/receivables_payables/CancelaBaixaDuplicata.h"
#include "finance/receivables_payables/FormasPagamentoDupRec.h"
#include "finance/receivables_payables/ParcelamentoDuplicata.h"
#include "shared/data/SqlGenerico.h"
#include "testsupport/passeio/MensagensPasseio.h"
#include "testsupport/passeio/estradas/CaixaDoFinanceiro.h"
#include "testsupport/passeio/estradas/Digitacao.h"
#include "testsupport/passeio/estradas/Financeiro.h"
#include "testsupport/passeio/estradas/GruposEstradas.h"
#include "testsupport/passeio/estradas/RegistroDeCheques.h"

#include <algorithm>

// The office's receivables: settled one by one or together, split, their settlements cancelled, typed and deleted.
// Each road types what the screen's user types and calls the routine the screen's button calls; the payables are in
// EstradasPagar.cpp.
namespace pellurix::passeio {

namespace {

// Receivables (alias D) a client owes: open, of a positive value. A client's credit from a return is a negative
// receivable, used in a batch beside what he owes.
const QString kDevidas = QStringLiteral("COALESCE(D.SITUACAO, 'A') = 'A' AND D.VALOR > 0");

// Receivables of a live sale of the shop that still has goods to come back: what a return of that sale lowers.
const QString kDeVendaViva = QStringLiteral(
    " AND EXISTS (SELECT 1 FROM VEN_BASIC VB WHERE VB.CHAVE_TABELA = D.CHAVE_TABELA_VENDA AND VB.TIPO_DOC = 'PED' "
    "AND VB.CANCELADO IS DISTINCT FROM 'S' AND EXISTS (SELECT 1 FROM VEN_ITENS VI WHERE VI.CHAVE_TABELA = "
    "VB.CHAVE_TABELA AND VI.QTDE > 0))");

// The steps of a settlement's cancellation, in a hundred, that cancel one made right before when the shift open holds
// none (a settlement is cancelled in the shift it went into: the walk's shifts close often).
constexpr int kPorCentoCorrigeBaixa = 85;

// Receivables no order is tied to (typed ones, instalments): the form splits and deletes only those.
// ... and no partial settlement's balance: it stays whole while that settlement stands; nor a bill that gathers other
// receivables (it is settled, never split nor deleted).
const QString kNaoESaldo
    = QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM DUP_REC O WHERE O.ORDEM_DIF_GERADA = D.ORDEM) AND NOT EXISTS "
                     "(SELECT 1 FROM DUP_REC_PED T WHERE T.NUMERO_TOT = D.NUMERO_DUPLIC)");
const QString kSemPedido = QStringLiteral(
    " AND (COALESCE(D.CHAVE_TABELA_VENDA, 0) = 0 OR COALESCE((SELECT TRIM(V.NR_PED_ORC_OS) FROM VEN_BASIC V "
    "WHERE V.CHAVE_TABELA = D.CHAVE_TABELA_VENDA), '') IN ('', '0'))");

// The receivable the form shows, drawn as a target of kind "duplicata": one of `condicao` of the logged branch, save
// in a share of the steps, any of the walk's receivables (settled, a credit, another branch's: the screen refuses).
std::optional<DuplicataCadastrada> duplicataNaTela(ContextoPasso& c, const QString& condicao)
{
    const qint64 ordem = c.escolherAlvo(QStringLiteral("duplicata"),
        QStringLiteral("SELECT D.ORDEM FROM DUP_REC D WHERE D.FILIAL = ? AND ") + condicao
            + QStringLiteral(" ORDER BY D.ORDEM"),
        QStringLiteral("SELECT D.ORDEM FROM DUP_REC D WHERE D.FILIAL = ? OR D.ORDEM > 0 ORDER BY D.ORDEM"),
        { filialDaSessao() });
    return ordem ? Le_Duplicata_Cadastrada(ordem) : std::nullopt;
}

// The amounts typed on the settlement screen: the whole value, or part of it (a balance document for the rest),
// or with a discount or a surcharge the user gives.
struct ValoresDigitados {
    Decimal acrescimos;
    Decimal descontos;
    Decimal recebido;
    bool parcial = false;
};

ValoresDigitados digitarValores(ContextoPasso& c, const Decimal& documento)
{
    ValoresDigitados v { {}, {}, documento, false };
    const int jeito = c.sortear(1, 100);
    if (jeito <= 15) {
        v.recebido = parteDe(c, documento);
        v.parcial = true;
    } else if (jeito <= 30) {
        v.descontos = parteDe(c, documento, 1, 15);
        v.recebido = documento - v.descontos;
    } else if (jeito <= 40) {
        v.acrescimos = parteDe(c, documento, 1, 10);
        v.recebido = documento + v.acrescimos;
    }
    return v;
}

// A form the settlement screens offer: the post-dated cheque in a share of the steps (typed on the cheque register the
// settlement opens), any other otherwise.
QString formaRecebimento(ContextoPasso& c)
{
    QStringList formas = Formas_Pagamento_DupRec();
    const auto cheque
        = std::find_if(formas.begin(), formas.end(), [](const QString& f) { return Codigo_Forma_Pagamento(f) == 2; });
    if (cheque != formas.end() && c.moeda(15))
        return *cheque;
    formas.removeIf([](const QString& f) { return Codigo_Forma_Pagamento(f) == 2; });
    return c.escolher(formas);
}

// "Baixar duplicata receber": mostly a receivable a client owes of the branch (in a share of the steps one of a live
// sale, which a return may lower meanwhile: the step's target is then that sale), received in a form drawn, whole or in
// part, with a discount or a surcharge; a bank form books its credit, the post-dated cheque is typed on its register.
// The register day of the date opened first by a cashier who finds it closed (a settlement keeps the day it went into,
// whatever its form: its cancellation gives back to that day).
Desfecho baixarDuplicata(ContextoPasso& c)
{
    std::optional<DuplicataCadastrada> d;
    if (c.moeda(40))
        d = duplicataNaTela(c, kDevidas + kDeVendaViva);
    if (!d)
        d = duplicataNaTela(c, kDevidas);
    if (!d)
        return Desfecho::semAlvo(QStringLiteral("nenhuma duplicata a receber em aberto"));
    if (d->chaveVenda > 0)
        c.marcarAlvo(QStringLiteral("venda"), int(d->chaveVenda));
    PedidoBaixaDuplicata p;
    p.ordem = d->ordem;
    p.dataBaixa = dataNaTela(c.data());
    p.documento = valorDigitado(d->registro.valor);
    const ValoresDigitados v = digitarValores(c, p.documento);
    p.acrescimos = v.acrescimos;
    p.descontos = v.descontos;
    p.valorRecebido = dinheiro(v.recebido);
    p.vencimentoSaldo = dataNaTela(c.data().addDays(c.sortear(0, 30)));
    p.forma = formaRecebimento(c);
    p.favorecerFornecedor = false; // the cheque stays with the shop
    if (Forma_Lanca_Credito_Bancario(Codigo_Forma_Pagamento(p.forma).value_or(0))) {
        p.contaBancaria = contaBancariaDaTela(c);
        p.filialBancaria = filialNaTela();
        p.documentoBancario = QStringLiteral("DEP%1").arg(c.sortear(1, 99999));
        p.contaCaixa = QString::number(kContaRecebimentos);
        p.historicoBancario = QStringLiteral("RECEBIMENTO DUPL. ") + d->registro.numero;
    }
    abrirCaixaSeFechado(c, c.data());
    c.encontro();
    const RegistroDeCheques registro(c);
    const Digitacao quantidade({ QString::number(c.moeda(80) ? 1 : 2) });
    const RespostaBaixaDuplicata r = Baixa_Duplicata_Receber(p);
    const QString oQue = QStringLiteral("duplicata %1 (%2, %3 de %4)")
                             .arg(d->registro.numero, p.forma, p.valorRecebido, d->registro.valor);
    return respostaDaTela(
        c, r.baixada, oQue, v.parcial ? QStringLiteral("baixada em parte") : QStringLiteral("baixada"));
}

// The clients with at least two receivables they owe on the branch; with a credit of theirs too, when `comCredito`.
int clienteDoLote(ContextoPasso& c, bool comCredito)
{
    QString sql = QStringLiteral("SELECT D.CODIGO_CLIENTE FROM DUP_REC D WHERE D.FILIAL = ? AND ") + kDevidas
        + QStringLiteral(" GROUP BY D.CODIGO_CLIENTE HAVING COUNT(*) >= 2");
    if (comCredito)
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM DUP_REC H WHERE H.CODIGO_CLIENTE = D.CODIGO_CLIENTE AND "
                              "H.FILIAL = ? AND COALESCE(H.SITUACAO, 'A') = 'A' AND H.VALOR < 0)");
    return c.escolherChave(sql + QStringLiteral(" ORDER BY 1"),
        comCredito ? QVariantList { filialDaSessao(), filialDaSessao() } : QVariantList { filialDaSessao() });
}

// "Bx Marcados": receivables one client owes marked in the consultation (in a share of the steps with a credit of his,
// and then with a discount or a surcharge over them; now and then one of another client, or one settled since the list
// was read) settled together, sometimes for less than their total (a balance document), or with letters typed for it;
// a bank form books its credit, one post-dated cheque may pay them all.
Desfecho baixarLote(ContextoPasso& c)
{
    const bool comCredito = c.moeda(30);
    int cliente = clienteDoLote(c, comCredito);
    if (!cliente && comCredito)
        cliente = clienteDoLote(c, false);
    if (!cliente)
        return Desfecho::semAlvo(QStringLiteral("nenhum cliente com duas duplicatas a receber em aberto"));
    const QVariantList doCliente { filialDaSessao(), cliente };
    QList<qint64> marcadas
        = chaves(QStringLiteral("SELECT D.ORDEM FROM DUP_REC D WHERE D.FILIAL = ? AND D.CODIGO_CLIENTE = ? AND ")
                + kDevidas + QStringLiteral(" ORDER BY D.ORDEM"),
            doCliente);
    std::shuffle(marcadas.begin(), marcadas.end(), c.sorteio());
    marcadas = marcadas.mid(0, c.sortear(2, 4));
    const QList<qint64> creditos = chaves(QStringLiteral("SELECT D.ORDEM FROM DUP_REC D WHERE D.FILIAL = ? AND "
                                                         "D.CODIGO_CLIENTE = ? AND COALESCE(D.SITUACAO, 'A') = 'A' AND "
                                                         "D.VALOR < 0 ORDER BY D.ORDEM"),
        doCliente);
    // A credit the client still has beside what he owes: used when what he owes covers it.
    const Decimal devido
        = somaDe(QStringLiteral("DUP_REC"), QStringLiteral("VALOR"), QStringLiteral("ORDEM"), marcadas);
    bool credito = false;
    if (comCredito && !creditos.isEmpty()) {
        const qint64 haver = c.escolher(creditos);
        credito
            = devido + somaDe(QStringLiteral("DUP_REC"), QStringLiteral("VALOR"), QStringLiteral("ORDEM"), { haver })
            > Decimal();
        if (credito)
            marcadas << haver;
    }
    if (c.moeda(5)) {
        if (const qint64 outra = c.escolherChave(
                QStringLiteral("SELECT D.ORDEM FROM DUP_REC D WHERE D.FILIAL = ? AND D.CODIGO_CLIENTE <> ? AND ")
                    + kDevidas + QStringLiteral(" ORDER BY D.ORDEM"),
                doCliente))
            marcadas << outra;
    }
    if (c.moeda(5)) {
        if (const qint64 quitada = c.escolherChave(
                QStringLiteral(
                    "SELECT D.ORDEM FROM DUP_REC D WHERE D.FILIAL = ? AND D.SITUACAO = 'Q' ORDER BY D.ORDEM"),
                { filialDaSessao() }))
            marcadas << quitada;
    }
    std::sort(marcadas.begin(), marcadas.end());
    PedidoBaixaMarcadas p;
    p.ordens = marcadas;
    // The values the screen loads, and the sale of the first of a live sale, which a return may lower meanwhile: the
    // step's target.
    for (const qint64 ordem : std::as_const(marcadas))
        p.valoresNaTela << somaDe(
            QStringLiteral("DUP_REC"), QStringLiteral("VALOR"), QStringLiteral("ORDEM"), { ordem });
    const QList<qint64> vendas
        = chaves(QStringLiteral("SELECT D.CHAVE_TABELA_VENDA FROM DUP_REC D WHERE D.ORDEM IN (%1)")
                     .arg(QStringList(marcadas.size(), QStringLiteral("?")).join(QLatin1Char(',')))
                + kDeVendaViva + QStringLiteral(" ORDER BY D.ORDEM"),
            QVariantList(marcadas.cbegin(), marcadas.cend()));
    if (!vendas.isEmpty())
        c.marcarAlvo(QStringLiteral("venda"), int(vendas.first()));
    const Decimal total = somaDe(QStringLiteral("DUP_REC"), QStringLiteral("VALOR"), QStringLiteral("ORDEM"), marcadas);
    const int ajuste = c.sortear(1, 100);
    if (ajuste <= (credito ? 35 : 10))
        p.ajuste.valorDesconto = parteDe(c, total, 1, 10);
    else if (ajuste <= (credito ? 50 : 18))
        p.ajuste.percDesconto = Decimal(c.sortear(1, 10));
    else if (ajuste <= (credito ? 85 : 26))
        p.ajuste.valorAcrescimo = parteDe(c, total, 1, 10);
    else if (ajuste <= (credito ? 100 : 30))
        p.ajuste.percAcrescimo = Decimal(c.sortear(1, 5));
    const Decimal aReceber = Total_A_Receber(total, p.ajuste);
    const bool parcial = c.moeda(20);
    p.valorRecebido = dinheiro(parcial ? parteDe(c, aReceber) : aReceber);
    // A slip of the finger now and then: letters in the value received.
    if (c.moeda(3))
        p.valorRecebido = QStringLiteral("abc");
    p.dataPagamento = dataNaTela(c.data());
    p.forma = formaRecebimento(c);
    p.vencimentoSaldo = dataNaTela(c.data().addDays(30));
    if (Forma_Lanca_Credito_Bancario(Codigo_Forma_Pagamento(p.forma).value_or(0)))
        p.lancamentoBancario
            = { contaBancariaDaTela(c), filialNaTela(), QStringLiteral("LOTE%1").arg(c.sortear(1, 99999)),
                  QString::number(kContaRecebimentos), QStringLiteral("RECEBIMENTO EM LOTE") };
    abrirCaixaSeFechado(c, c.data());
    c.encontro();
    const RegistroDeCheques registro(c);
    const Digitacao quantidade({ QStringLiteral("1") });
    const QString oQue = QStringLiteral("%1 duplicata(s) do cliente %2%3 (%4, %5 de %6)")
                             .arg(marcadas.size())
                             .arg(cliente)
                             .arg(credito ? QStringLiteral(" com seu haver") : QString())
                             .arg(p.forma, p.valorRecebido, dinheiro(aReceber));
    return respostaDaTela(c, Baixa_Duplicatas_Marcadas(p), oQue, QStringLiteral("baixadas juntas"));
}

// "Gerar Parcel" on the receivables form: an open receivable no order is tied to (a typed one, an instalment), no
// partial settlement's balance nor bill, split as the dialog proposes it, in 2 to 4; in a share of the steps any (one of an
// order or one already settled: refused), and now and then a total or a client typed over the proposed ones.
Desfecho parcelarDuplicata(ContextoPasso& c)
{
    const std::optional<DuplicataCadastrada> d = duplicataNaTela(c, kDevidas + kSemPedido + kNaoESaldo);
    if (!d)
        return Desfecho::semAlvo(QStringLiteral("nenhuma duplicata a receber em aberto sem pedido"));
    PedidoParcelamento p;
    p.cliente = QStringLiteral("%1").arg(d->registro.cliente.toInt(), 4, 10, QLatin1Char('0')) + QStringLiteral(" - ")
        + nomeCliente(d->registro.cliente.toInt());
    p.total = d->registro.valor;
    // Now and then the user types over what the dialog proposed: another total, another client.
    if (c.moeda(5))
        p.total = dinheiro(parteDe(c, valorDigitado(d->registro.valor), 50, 150));
    if (c.moeda(3)) {
        const int outro = c.escolherChave(
            QStringLiteral("SELECT CODIGO_CLIENTE FROM CLIENTES WHERE CODIGO_CLIENTE <> ? ORDER BY CODIGO_CLIENTE"),
            { d->registro.cliente.toInt() });
        if (outro)
            p.cliente
                = QStringLiteral("%1").arg(outro, 4, 10, QLatin1Char('0')) + QStringLiteral(" - ") + nomeCliente(outro);
    }
    p.quantidade = QString::number(c.sortear(2, 4));
    p.primeiroVencimento = dataNaTela(c.data().addDays(30));
    p.base = d->registro.numero.left(10);
    c.encontro();
    const QString oQue = QStringLiteral("duplicata %1 (%2) em %3 de %4")
                             .arg(d->registro.numero, d->registro.valor, p.quantidade, p.total);
    return respostaDaTela(c, Parcela_Duplicata_Receber(d->ordem, p), oQue, QStringLiteral("parcelada"));
}

// The settled receivables whose settlement's register day is open (or one the principal user is offered to reopen): the
// ones a cancellation gives the money back to. Settled by hand: the bank's return books its credits compensated, which
// the cancellation refuses.
QString baixadasNumDiaAberto()
{
    return QStringLiteral("D.SITUACAO = 'Q' AND NOT EXISTS (SELECT 1 FROM MOV_BANC M WHERE M.CHAVE_MOV_BANC = "
                          "D.NUMERO_LCTO_BANC AND M.SITUACAO = 'OK') AND (")
        + diaDaBaixaAberto(
            QStringLiteral("D.DATA_PAGAMENTO"), QStringLiteral("D.TURNO_CAIXA"), QStringLiteral("D.DEPARTAMENTO_CAIXA"))
        + QStringLiteral(" OR ")
        + diaDaBaixaReabrivel(QStringLiteral("D.DATA_PAGAMENTO"), QStringLiteral("D.TURNO_CAIXA"))
        + QStringLiteral(")");
}

// A settlement the cashier sees was wrong right after making it (the wrong receivable, the wrong form): one the
// client owes settled whole in cash in the register day open, to be cancelled in the same shift. Nothing when it
// was not settled.
std::optional<DuplicataCadastrada> baixaParaDesfazer(ContextoPasso& c)
{
    const qint64 ordem = c.escolherChave(QStringLiteral("SELECT D.ORDEM FROM DUP_REC D WHERE D.FILIAL = ? AND ")
            + kDevidas + QStringLiteral(" ORDER BY D.ORDEM"),
        { filialDaSessao() });
    const std::optional<DuplicataCadastrada> d = ordem ? Le_Duplicata_Cadastrada(ordem) : std::nullopt;
    const QStringList formas = Formas_Pagamento_DupRec();
    const auto dinheiro
        = std::find_if(formas.begin(), formas.end(), [](const QString& f) { return Codigo_Forma_Pagamento(f) == 1; });
    if (!d || dinheiro == formas.end())
        return std::nullopt;
    abrirCaixaSeFechado(c, c.data());
    PedidoBaixaDuplicata p;
    p.ordem = d->ordem;
    p.dataBaixa = dataNaTela(c.data());
    p.documento = valorDigitado(d->registro.valor);
    p.valorRecebido = d->registro.valor;
    p.forma = *dinheiro;
    if (!Baixa_Duplicata_Receber(p).baixada)
        return std::nullopt;
    return Le_Duplicata_Cadastrada(ordem);
}

// "Cancel Baixa" on the receivables form: a settled receivable (alone, of a batch, paid by a cheque) shown with its
// status and payment date, its settlement cancelled: mostly one whose register day is open (or, for the principal user,
// one the screen offers to reopen); in a share of the steps any (one shown open, one of a closed day: refused). When
// the shift open holds none, in kPorCentoCorrigeBaixa of the steps the cashier cancels one he has just made.
Desfecho cancelarBaixaReceber(ContextoPasso& c)
{
    std::optional<DuplicataCadastrada> d = duplicataNaTela(c, baixadasNumDiaAberto());
    const bool desfaz = !d && c.moeda(kPorCentoCorrigeBaixa);
    if (desfaz)
        d = baixaParaDesfazer(c);
    if (!d)
        return Desfecho::semAlvo(QStringLiteral("nenhuma duplicata a receber baixada num caixa aberto"));
    const bool quitada = d->situacao == QLatin1String("Q");
    // The cashier undoing the settlement he just made confirms it.
    if (desfaz)
        c.mensagens().responder(RespSim);
    c.encontro();
    const bool respondeu = BaixarDocumento(
        quitada ? QStringLiteral("Quitada") : QStringLiteral("Aberta"), d->pagamento, d->registro.numero);
    const QString oQue
        = QStringLiteral("baixa da duplicata %1 (%2)").arg(d->registro.numero, nomeSituacao(d->situacao));
    // An open receivable is told "not settled yet" and answered true all the same.
    return respostaDaTela(c, respondeu && quitada && c.mensagens().exibiu(QStringLiteral("efetuado com sucesso")), oQue,
        QStringLiteral("cancelada"));
}

// "Novo" then "Gravar" on the receivables form: a receivable typed after day 0 (a debt of a client the shop records
// by hand), of an amount with cents, due in a few weeks; its issue date's register day opened first when closed.
Desfecho lancarDuplicata(ContextoPasso& c)
{
    const int cliente = c.escolherChave(QStringLiteral("SELECT CODIGO_CLIENTE FROM CLIENTES WHERE CODIGO_CLIENTE > 1 "
                                                       "ORDER BY CODIGO_CLIENTE"));
    if (!cliente)
        return Desfecho::semAlvo(QStringLiteral("nenhum cliente"));
    RegistroDuplicataReceber r;
    r.numero = Proximo_Numero_Duplicata();
    r.valor = dinheiro(Decimal::fromUnidades(c.sortear(1000, 60000), 2));
    r.valorNf = r.valor;
    r.cliente = QString::number(cliente);
    r.emissao = dataNaTela(c.data());
    r.vencimento = dataNaTela(c.data().addDays(c.sortear(7, 60)));
    r.historico = QStringLiteral("LANCADO A MAO");
    r.meioPgto = 8; // the slip's plan
    r.portador = QStringLiteral("999");
    r.filial = QString::number(filialDaSessao());
    abrirCaixaSeFechado(c, c.data());
    c.encontro();
    const GravacaoDuplicata g = Grava_Duplicata_Receber(r, 0);
    if (g.ordem)
        c.marcarAlvo(QStringLiteral("duplicata"), int(g.ordem));
    return respostaDaTela(c, g.ordem > 0,
        QStringLiteral("duplicata %1 de %2 ao cliente %3").arg(r.numero, r.valor).arg(cliente),
        QStringLiteral("lançada"));
}

// "Excluir" on the receivables form: an open receivable no order is tied to, no partial settlement's balance nor
// bill; in a share of the steps any (a settled one, one of an order: refused).
Desfecho excluirDuplicata(ContextoPasso& c)
{
    const std::optional<DuplicataCadastrada> d
        = duplicataNaTela(c, QStringLiteral("COALESCE(D.SITUACAO, 'A') = 'A'") + kSemPedido + kNaoESaldo);
    if (!d)
        return Desfecho::semAlvo(QStringLiteral("nenhuma duplicata a receber em aberto sem pedido"));
    c.encontro();
    const QString oQue
        = QStringLiteral("duplicata %1 (%2, %3)").arg(d->registro.numero, d->registro.valor, nomeSituacao(d->situacao));
    return respostaDaTela(c, Exclui_Duplicata_Receber(d->ordem), oQue, QStringLiteral("excluída"));
}

} // namespace

QList<Estrada> estradasDeFinanceiro()
{
    QList<Estrada> estradas { { QStringLiteral("receber.baixar"), 1, baixarDuplicata },
        { QStringLiteral("receber.baixar_lote"), 1, baixarLote },
        { QStringLiteral("receber.parcelar"), 1, parcelarDuplicata },
        { QStringLiteral("receber.cancelar_baixa"), 1, cancelarBaixaReceber },
        { QStringLiteral("receber.retorno"), 1, retornoDoBanco },
        { QStringLiteral("receber.lancar"), 1, lancarDuplicata },
        { QStringLiteral("receber.excluir"), 1, excluirDuplicata } };
    for (auto grupo : { estradasDePagar, estradasDeCheques, estradasDoBanco, estradasDeValesECartoes })
        estradas << grupo();
    return estradas;
}

} // namespace pellurix::passeio
