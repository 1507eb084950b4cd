#include "finance/receivables_payables/BaixaDuplicata.h"
#include "finance/receivables_payables/BaixaDuplicatasMarcadas.h"
#include "finance/receivables_payables/BaixaPagar.h"
#include "finance/receivables_payables/BaixaPagarMarcadas.h"
#include "finance/receivables_payables/CadastroDuplicataReceber.h"
#include "finance/receivables_payables/CancelaBaixaDuplicata.h"
#include "finance/receivables_payables/DupPagar.h"
#include "finance/receivables_payables/FormasPagamentoDupRec.h"
#include "finance/receivables_payables/ParcelamentoDuplicata.h"
#include "testsupport/passeio/MensagensPasseio.h"
#include "testsupport/passeio/estradas/Financeiro.h"
#include "testsupport/passeio/estradas/GruposEstradas.h"

#include <algorithm>

// The office's money: receivables settled one by one or together, split, their settlements cancelled; payables
// paid one by one or together and their payments cancelled. Each road types what the screen's user types and calls
// the routine the screen's button calls.
namespace pellurix::passeio {

namespace {

// The receivables of the walk the consultation lists (of the logged branch, now and then of every branch), open
// or settled; the first column is their ORDEM.
QString duplicatasReceber(ContextoPasso& c, const QString& situacao, QVariantList& valores)
{
    QString sql = QStringLiteral("SELECT D.ORDEM FROM DUP_REC D WHERE COALESCE(D.SITUACAO, 'A') = ?");
    valores = { situacao };
    if (c.moeda(85)) {
        sql += QStringLiteral(" AND D.FILIAL = ?");
        valores << filialDaSessao();
    }
    return sql;
}

qint64 escolherDuplicata(ContextoPasso& c, const QString& situacao, const QString& condicao = {})
{
    QVariantList valores;
    const QString sql = duplicatasReceber(c, situacao, valores) + condicao + QStringLiteral(" ORDER BY D.ORDEM");
    return c.escolherChave(sql, valores);
}

// The receivable the receivables form shows, as it reads it: one of the walk's in that state; none when there is
// none (or it went meanwhile).
std::optional<DuplicataCadastrada> duplicataNaTela(
    ContextoPasso& c, const QString& situacao, const QString& condicao = {})
{
    const qint64 ordem = escolherDuplicata(c, situacao, condicao);
    return ordem ? Le_Duplicata_Cadastrada(ordem) : std::nullopt;
}

QString nomeSituacao(const QString& situacao)
{
    return situacao == QLatin1String("Q") ? QStringLiteral("quitada") : QStringLiteral("em aberto");
}

// The state ("A" open, "Q" settled) of the document the screen shows: `porCento` times in a hundred the one the
// action is for, else the other (a screen read before another workstation changed it).
QString situacaoNaTela(ContextoPasso& c, int porCento, const QString& esperada)
{
    const QString outra = esperada == QLatin1String("A") ? QStringLiteral("Q") : QStringLiteral("A");
    return c.moeda(porCento) ? esperada : outra;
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

// The forms the settlement screens offer, but the post-dated cheque: its register is a window the walk does not
// type in.
QString formaRecebimento(ContextoPasso& c)
{
    QStringList formas = Formas_Pagamento_DupRec();
    formas.removeIf([](const QString& f) { return Codigo_Forma_Pagamento(f) == 2; });
    return c.escolher(formas);
}

// "Baixar duplicata receber": the receivable the consultation shows (one settled meanwhile, now and then),
// received in a form drawn, whole or in part, with a discount or a surcharge; a bank form books its credit.
Desfecho baixarDuplicata(ContextoPasso& c)
{
    const QString situacao = situacaoNaTela(c, 90, QStringLiteral("A"));
    const std::optional<DuplicataCadastrada> d = duplicataNaTela(c, situacao);
    if (!d)
        return Desfecho::semAlvo(QStringLiteral("nenhuma duplicata a receber ") + nomeSituacao(situacao));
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
    if (Forma_Lanca_Credito_Bancario(Codigo_Forma_Pagamento(p.forma).value_or(0))) {
        p.contaBancaria = contaBancariaDaTela(c);
        p.filialBancaria = filialNaTela();
        p.documentoBancario = QStringLiteral("DEP%1").arg(c.sortear(1, 99999));
        p.contaCaixa = QString::number(kContaRecebimentos);
        p.historicoBancario = QStringLiteral("RECEBIMENTO DUPL. ") + d->registro.numero;
    }
    c.encontro();
    const RespostaBaixaDuplicata r = Baixa_Duplicata_Receber(p);
    const QString oQue = QStringLiteral("duplicata %1 (%2, %3 de %4)")
                             .arg(d->registro.numero, p.forma, p.valorRecebido, d->registro.valor);
    return respostaDaTela(
        c, r.baixada, oQue, v.parcial ? QStringLiteral("baixada em parte") : QStringLiteral("baixada"));
}

// "Bx Marcados": open receivables of one client marked in the consultation (now and then one of another client,
// or one settled since the list was read) settled together, with a discount or surcharge over all of them, and
// sometimes less received than their total (a balance document), or letters typed for it; a bank form books its
// credit.
Desfecho baixarLote(ContextoPasso& c)
{
    QVariantList valores;
    const QString abertas = duplicatasReceber(c, QStringLiteral("A"), valores);
    const int cliente = c.escolherChave(QStringLiteral("SELECT D.CODIGO_CLIENTE FROM (") + abertas
            + QStringLiteral(") X JOIN DUP_REC D ON D.ORDEM = X.ORDEM GROUP BY D.CODIGO_CLIENTE ORDER BY 1"),
        valores);
    if (!cliente)
        return Desfecho::semAlvo(QStringLiteral("nenhuma duplicata a receber em aberto"));
    QList<qint64> marcadas = chaves(
        abertas + QStringLiteral(" AND D.CODIGO_CLIENTE = ? ORDER BY D.ORDEM"), valores + QVariantList { cliente });
    std::shuffle(marcadas.begin(), marcadas.end(), c.sorteio());
    marcadas = marcadas.mid(0, c.sortear(std::min<int>(2, int(marcadas.size())), 4));
    if (c.moeda(10)) {
        if (const qint64 outra
            = escolherDuplicata(c, QStringLiteral("A"), QStringLiteral(" AND D.CODIGO_CLIENTE <> %1").arg(cliente)))
            marcadas << outra;
    }
    if (c.moeda(8)) {
        if (const qint64 quitada = escolherDuplicata(c, QStringLiteral("Q")))
            marcadas << quitada;
    }
    std::sort(marcadas.begin(), marcadas.end());
    PedidoBaixaMarcadas p;
    p.ordens = marcadas;
    const int ajuste = c.sortear(1, 100);
    const Decimal total = somaDe(QStringLiteral("DUP_REC"), QStringLiteral("VALOR"), QStringLiteral("ORDEM"), marcadas);
    if (ajuste <= 10)
        p.ajuste.valorDesconto = parteDe(c, total, 1, 10);
    else if (ajuste <= 18)
        p.ajuste.percDesconto = Decimal(c.sortear(1, 10));
    else if (ajuste <= 26)
        p.ajuste.valorAcrescimo = parteDe(c, total, 1, 10);
    const Decimal aReceber = Total_A_Receber(total, p.ajuste);
    const bool parcial = c.moeda(25);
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
    c.encontro();
    const QString oQue = QStringLiteral("%1 duplicata(s) do cliente %2 (%3, %4 de %5)")
                             .arg(marcadas.size())
                             .arg(cliente)
                             .arg(p.forma, p.valorRecebido, dinheiro(aReceber));
    return respostaDaTela(c, Baixa_Duplicatas_Marcadas(p), oQue, QStringLiteral("baixadas juntas"));
}

// "Gerar Parcel" on the receivables form: an open receivable no order is tied to (a typed one, an instalment)
// split as the dialog proposes it, in 2 to 4; now and then one of an order or one already settled (refused), and
// now and then a total or a client typed over the proposed ones.
Desfecho parcelarDuplicata(ContextoPasso& c)
{
    const int alvo = c.sortear(1, 100);
    const QString livre = QStringLiteral(
        " AND (COALESCE(D.CHAVE_TABELA_VENDA, 0) = 0 OR COALESCE((SELECT TRIM(V.NR_PED_ORC_OS) FROM VEN_BASIC V "
        "WHERE V.CHAVE_TABELA = D.CHAVE_TABELA_VENDA), '') IN ('', '0'))");
    const QString situacao = alvo <= 95 ? QStringLiteral("A") : QStringLiteral("Q");
    const std::optional<DuplicataCadastrada> d = duplicataNaTela(c, situacao, alvo <= 85 ? livre : QString());
    if (!d)
        return Desfecho::semAlvo(QStringLiteral("nenhuma duplicata a receber ") + nomeSituacao(situacao)
            + (alvo <= 85 ? QStringLiteral(" sem pedido") : QString()));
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

// "Cancel Baixa" on the receivables form: a settled receivable (alone or of a batch) shown with its status and
// payment date, its settlement cancelled; mostly one settled by hand (the bank's return books its credits
// compensated, which the cancellation refuses), now and then one shown open (refused).
Desfecho cancelarBaixaReceber(ContextoPasso& c)
{
    const QString situacao = situacaoNaTela(c, 92, QStringLiteral("Q"));
    const QString aMao = QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM MOV_BANC M WHERE M.CHAVE_MOV_BANC = "
                                        "D.NUMERO_LCTO_BANC AND M.SITUACAO = 'OK')");
    const std::optional<DuplicataCadastrada> d = duplicataNaTela(c, situacao, c.moeda(75) ? aMao : QString());
    if (!d)
        return Desfecho::semAlvo(QStringLiteral("nenhuma duplicata a receber ") + nomeSituacao(situacao));
    const bool quitada = d->situacao == QLatin1String("Q");
    c.encontro();
    const bool respondeu = BaixarDocumento(
        quitada ? QStringLiteral("Quitada") : QStringLiteral("Aberta"), d->pagamento, d->registro.numero);
    const QString oQue
        = QStringLiteral("baixa da duplicata %1 (%2)").arg(d->registro.numero, nomeSituacao(d->situacao));
    // An open receivable is told "not settled yet" and answered true all the same.
    return respostaDaTela(c, respondeu && quitada && c.mensagens().exibiu(QStringLiteral("efetuado com sucesso")), oQue,
        QStringLiteral("cancelada"));
}

// The payables the payables consultation lists (of the logged branch), open or settled.
qint64 escolherPagar(ContextoPasso& c, const QString& situacao)
{
    return c.escolherChave(QStringLiteral("SELECT CHAVE_DUP_PAG FROM DUP_PAG WHERE SITUACAO = ? AND FILIAL = ? ORDER "
                                          "BY CHAVE_DUP_PAG"),
        { situacao, filialDaSessao() });
}

// The payable the payables form shows: one of the branch's in that state; none when there is none.
std::optional<DuplicataPagar> pagarNaTela(ContextoPasso& c, const QString& situacao)
{
    const qint64 chave = escolherPagar(c, situacao);
    return chave ? Le_Duplicata_Pagar(chave) : std::nullopt;
}

// "Baixar documento" of a payable: the payable the consultation shows (one settled meanwhile, now and then), with
// a surcharge or a discount (now and then one above the value), paid in one or two forms drawn (cash, issued
// cheque, a customer's cheque, bank, PIX).
Desfecho baixarPagar(ContextoPasso& c)
{
    const QString situacao = situacaoNaTela(c, 90, QStringLiteral("A"));
    const std::optional<DuplicataPagar> d = pagarNaTela(c, situacao);
    if (!d)
        return Desfecho::semAlvo(QStringLiteral("nenhuma duplicata a pagar ") + nomeSituacao(situacao));
    PedidoBaixaPagar p;
    p.chave = d->chave;
    p.data = dataNaTela(c.data());
    const int ajuste = c.sortear(1, 100);
    if (ajuste <= 10)
        p.descontos = parteDe(c, d->valor, 1, 10);
    else if (ajuste <= 18)
        p.acrescimos = parteDe(c, d->valor, 1, 10);
    else if (ajuste <= 20)
        p.descontos = parteDe(c, d->valor, 101, 150); // a discount typed over the value
    p.contaCaixa = QString::number(kContaPagamentos);
    p.filialBancaria = filialNaTela();
    p.formas = formasPagar(c, Formas_Baixa_Pagar(), Calcula_Valor_Pagamento(d->valor, p.acrescimos, p.descontos));
    c.encontro();
    const RespostaBaixaPagar r = Baixa_Duplicata_Pagar(p);
    const QString oQue = QStringLiteral("duplicata a pagar %1 (%2 em %3)")
                             .arg(d->numero, dinheiro(d->valor), descreverFormas(p.formas));
    return respostaDaTela(c, r.dados.has_value(), oQue, QStringLiteral("baixada"));
}

// "Baixa de documentos marcados" of payables: two to four open payables of the branch (now and then one settled
// since the list was read), a surcharge or a discount over the batch, paid in one or two forms.
Desfecho baixarLotePagar(ContextoPasso& c)
{
    QList<qint64> marcadas = chaves(
        QStringLiteral("SELECT CHAVE_DUP_PAG FROM DUP_PAG WHERE SITUACAO = 'A' AND FILIAL = ? ORDER BY CHAVE_DUP_PAG"),
        { filialDaSessao() });
    if (marcadas.isEmpty())
        return Desfecho::semAlvo(QStringLiteral("nenhuma duplicata a pagar em aberto"));
    std::shuffle(marcadas.begin(), marcadas.end(), c.sorteio());
    marcadas = marcadas.mid(0, c.sortear(std::min<int>(2, int(marcadas.size())), 4));
    if (c.moeda(8)) {
        if (const qint64 quitada = escolherPagar(c, QStringLiteral("Q")))
            marcadas << quitada;
    }
    std::sort(marcadas.begin(), marcadas.end());
    PedidoBaixaPagarMarcadas p;
    p.chaves = marcadas;
    const Decimal marcado
        = somaDe(QStringLiteral("DUP_PAG"), QStringLiteral("VALOR"), QStringLiteral("CHAVE_DUP_PAG"), marcadas);
    const int ajuste = c.sortear(1, 100);
    if (ajuste <= 10)
        p.ajuste.descontoValor = parteDe(c, marcado, 1, 10);
    else if (ajuste <= 15)
        p.ajuste.descontoPercentual = Decimal(c.sortear(1, 5));
    else if (ajuste <= 22)
        p.ajuste.acrescimoValor = parteDe(c, marcado, 1, 10);
    p.data = dataNaTela(c.data());
    p.contaCaixa = QString::number(kContaPagamentos);
    p.filialBancaria = filialNaTela();
    p.formas = formasPagar(c, Formas_Baixa_Pagar_Marcadas(), Total_A_Pagar(marcado, p.ajuste));
    c.encontro();
    const RespostaBaixaPagarMarcadas r = Baixa_Duplicatas_Pagar_Marcadas(p);
    const QString oQue = QStringLiteral("%1 duplicata(s) a pagar (%2 em %3)")
                             .arg(marcadas.size())
                             .arg(dinheiro(marcado), descreverFormas(p.formas));
    return respostaDaTela(c, r.baixadas, oQue, QStringLiteral("baixadas juntas"));
}

// "Cancel Baixa" on the payables form: a settled payable's payment cancelled; now and then an open one (refused).
Desfecho cancelarBaixaPagar(ContextoPasso& c)
{
    const QString situacao = situacaoNaTela(c, 92, QStringLiteral("Q"));
    const std::optional<DuplicataPagar> d = pagarNaTela(c, situacao);
    if (!d)
        return Desfecho::semAlvo(QStringLiteral("nenhuma duplicata a pagar ") + nomeSituacao(situacao));
    c.encontro();
    const QString oQue = QStringLiteral("baixa da duplicata a pagar %1 (%2)").arg(d->numero, nomeSituacao(d->situacao));
    return respostaDaTela(c, Cancela_Baixa_Duplicata_Pagar(d->chave), oQue, QStringLiteral("cancelada"));
}

} // namespace

QList<Estrada> estradasDeFinanceiro()
{
    return { { QStringLiteral("receber.baixar"), 1, baixarDuplicata },
        { QStringLiteral("receber.baixar_lote"), 1, baixarLote },
        { QStringLiteral("receber.parcelar"), 1, parcelarDuplicata },
        { QStringLiteral("receber.cancelar_baixa"), 1, cancelarBaixaReceber },
        { QStringLiteral("receber.retorno"), 1, retornoDoBanco }, { QStringLiteral("pagar.baixar"), 1, baixarPagar },
        { QStringLiteral("pagar.baixar_lote"), 1, baixarLotePagar },
        { QStringLiteral("pagar.cancelar_baixa"), 1, cancelarBaixaPagar } };
}

} // namespace pellurix::passeio
