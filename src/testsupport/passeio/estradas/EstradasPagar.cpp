#include "finance/receivables_payables/BaixaPagar.h"
#include "finance/receivables_payables/BaixaPagarMarcadas.h"
#include "finance/receivables_payables/DupPagar.h"
#include "testsupport/passeio/estradas/CaixaDoFinanceiro.h"
#include "testsupport/passeio/estradas/Financeiro.h"

#include <algorithm>

// The office's payables: paid one by one or together (by the shop's own cheque, by a client's cheque passed on, in
// two forms), their payments cancelled (one of a batch alone), typed after day 0 and deleted.
namespace pellurix::passeio {

namespace {

// The payable the payables form shows, drawn as a target of kind "duplicata_pagar": one of `condicao` (alias P) of the
// logged branch, save in a share of the steps any of the branch's.
std::optional<DuplicataPagar> pagarNaTela(ContextoPasso& c, const QString& condicao)
{
    const qint64 chave = c.escolherAlvo(QStringLiteral("duplicata_pagar"),
        QStringLiteral("SELECT P.CHAVE_DUP_PAG FROM DUP_PAG P WHERE P.FILIAL = ? AND ") + condicao
            + QStringLiteral(" ORDER BY P.CHAVE_DUP_PAG"),
        QStringLiteral("SELECT P.CHAVE_DUP_PAG FROM DUP_PAG P WHERE P.FILIAL = ? ORDER BY P.CHAVE_DUP_PAG"),
        { filialDaSessao() });
    return chave ? Le_Duplicata_Pagar(chave) : std::nullopt;
}

// "Baixar documento" of a payable: an open payable of the branch (in a share of the steps any: a settled one is
// refused), with a surcharge or a discount (now and then one above the value), paid in one or two forms drawn (cash,
// issued cheque, a customer's cheque, bank, PIX); the register day opened first when it is not.
Desfecho baixarPagar(ContextoPasso& c)
{
    const std::optional<DuplicataPagar> d = pagarNaTela(c, QStringLiteral("P.SITUACAO = 'A'"));
    if (!d)
        return Desfecho::semAlvo(QStringLiteral("nenhuma duplicata a pagar em aberto"));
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
    abrirCaixaSeFechado(c, c.data());
    c.encontro();
    const RespostaBaixaPagar r = Baixa_Duplicata_Pagar(p);
    const QString oQue = QStringLiteral("duplicata a pagar %1 (%2 em %3)")
                             .arg(d->numero, dinheiro(d->valor), descreverFormas(p.formas));
    return respostaDaTela(c, r.dados.has_value(), oQue, QStringLiteral("baixada"));
}

// The batch paid by cheque: the shop's own cheque for the whole amount, or a client's cheque still with the shop passed
// on for as much of it as it is worth, the rest in cash or the shop's cheque; otherwise the forms of any payment.
QList<FormaPagamentoPagar> formasDoLote(ContextoPasso& c, const Decimal& total)
{
    const QStringList& oferecidas = Formas_Baixa_Pagar_Marcadas();
    const auto forma = [&](int numero) { return oferecidas.value(numero - 1); };
    const auto chequeEmitido = [&](const Decimal& valor) {
        FormaPagamentoPagar f;
        f.forma = forma(2);
        f.valor = valor;
        f.contaBancaria = contaBancariaDaTela(c);
        f.documentoBancario = QStringLiteral("CH%1").arg(c.sortear(1, 999999));
        f.historico = QStringLiteral("PAGAMENTO A FORNECEDOR");
        return f;
    };
    const int jeito = c.sortear(1, 100);
    if (jeito <= 25)
        return { chequeEmitido(total) };
    if (jeito <= 50) {
        if (const auto [cheque, valor] = chequeDeCliente(c, total, true); cheque > 0) {
            FormaPagamentoPagar f;
            f.forma = forma(4);
            f.valor = valor;
            f.chequeCliente = cheque;
            if (valor == total)
                return { f };
            if (c.moeda(50))
                return { f, chequeEmitido(total - valor) };
            FormaPagamentoPagar resto;
            resto.forma = forma(1);
            resto.valor = total - valor;
            return { f, resto };
        }
    }
    return formasPagar(c, oferecidas, total);
}

// The branch's suppliers owed at least two open payables (a batch paid by cheque is one supplier's).
int fornecedorDoLote(ContextoPasso& c)
{
    return c.escolherChave(QStringLiteral("SELECT CODIGO_FORNECEDOR FROM DUP_PAG WHERE SITUACAO = 'A' AND FILIAL = ? "
                                          "GROUP BY CODIGO_FORNECEDOR HAVING COUNT(*) >= 2 ORDER BY 1"),
        { filialDaSessao() });
}

// "Baixa de documentos marcados" of payables: two to four open payables of one supplier of the branch (now and then
// one of another, or one settled since the list was read), a surcharge or a discount over the batch, paid by the shop's
// cheque, a client's cheque passed on, or one or two other forms.
Desfecho baixarLotePagar(ContextoPasso& c)
{
    const int fornecedor = fornecedorDoLote(c);
    if (!fornecedor)
        return Desfecho::semAlvo(QStringLiteral("nenhum fornecedor com duas duplicatas a pagar em aberto"));
    QList<qint64> marcadas
        = chaves(QStringLiteral("SELECT CHAVE_DUP_PAG FROM DUP_PAG WHERE SITUACAO = 'A' AND FILIAL = "
                                "? AND CODIGO_FORNECEDOR = ? ORDER BY CHAVE_DUP_PAG"),
            { filialDaSessao(), fornecedor });
    std::shuffle(marcadas.begin(), marcadas.end(), c.sorteio());
    marcadas = marcadas.mid(0, c.sortear(2, 4));
    if (c.moeda(5)) {
        if (const qint64 outra
            = c.escolherChave(QStringLiteral("SELECT CHAVE_DUP_PAG FROM DUP_PAG WHERE SITUACAO = 'A' "
                                             "AND FILIAL = ? AND CODIGO_FORNECEDOR <> ? ORDER BY 1"),
                { filialDaSessao(), fornecedor }))
            marcadas << outra;
    }
    if (c.moeda(3)) {
        if (const qint64 quitada = c.escolherChave(
                QStringLiteral("SELECT CHAVE_DUP_PAG FROM DUP_PAG WHERE SITUACAO = 'Q' AND FILIAL = ? ORDER BY 1"),
                { filialDaSessao() }))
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
    else if (ajuste <= 25)
        p.ajuste.acrescimoPercentual = Decimal(c.sortear(1, 3));
    p.data = dataNaTela(c.data());
    p.contaCaixa = QString::number(kContaPagamentos);
    p.filialBancaria = filialNaTela();
    p.formas = formasDoLote(c, Total_A_Pagar(marcado, p.ajuste));
    abrirCaixaSeFechado(c, c.data());
    c.encontro();
    const RespostaBaixaPagarMarcadas r = Baixa_Duplicatas_Pagar_Marcadas(p);
    const QString oQue = QStringLiteral("%1 duplicata(s) a pagar do fornecedor %2 (%3 em %4)")
                             .arg(marcadas.size())
                             .arg(fornecedor)
                             .arg(dinheiro(marcado), descreverFormas(p.formas));
    return respostaDaTela(c, r.baixadas, oQue, QStringLiteral("baixadas juntas"));
}

// Settled payables (alias P) whose payment a cancellation can take back: none of its movements compensated, and one
// paid with the drawer's money in a register day still open (or one the principal user is offered to reopen).
QString pagasCancelaveis()
{
    return QStringLiteral(
               "P.SITUACAO = 'Q' AND NOT EXISTS (SELECT 1 FROM DUP_PAG_TIPO_PGTO F JOIN MOV_BANC M ON M.CHAVE_MOV_BANC "
               "= F.CHAVE_MOV_BANC WHERE F.CHAVE_DUP_PAG = P.CHAVE_DUP_PAG AND M.SITUACAO = 'OK') AND (NOT EXISTS "
               "(SELECT 1 FROM DUP_PAG_TIPO_PGTO F WHERE F.CHAVE_DUP_PAG = P.CHAVE_DUP_PAG AND F.TIPO_PAGTO IN ('D', "
               "'V')) OR ")
        + diaDaBaixaAberto(
            QStringLiteral("P.DATA_PAGAMENTO"), QStringLiteral("P.TURNO_CAIXA"), QStringLiteral("P.DEPARTAMENTO_CAIXA"))
        + QStringLiteral(" OR ")
        + diaDaBaixaReabrivel(QStringLiteral("P.DATA_PAGAMENTO"), QStringLiteral("P.TURNO_CAIXA"))
        + QStringLiteral(")");
}

// ... of them, one paid together with others by one cheque or one bank movement: cancelled alone, the others stay paid.
const QString kDeLoteComCheque = QStringLiteral(
    " AND EXISTS (SELECT 1 FROM DUP_PAG_TIPO_PGTO F JOIN DUP_PAG_TIPO_PGTO O ON O.CHAVE_DUP_PAG <> F.CHAVE_DUP_PAG AND "
    "(O.CHAVE_CHEQ_PRE = F.CHAVE_CHEQ_PRE OR O.CHAVE_MOV_BANC = F.CHAVE_MOV_BANC) WHERE F.CHAVE_DUP_PAG = "
    "P.CHAVE_DUP_PAG)");

// The steps of a payment's cancellation, in a hundred, that find none to take back and cancel one made right before.
constexpr int kPorCentoCorrigePagamento = 70;

// A payment the clerk sees was wrong right after making it (the wrong bill, the wrong form): an open payable of the
// branch paid whole in the register day open, to be cancelled at once. Nothing when it was not paid.
std::optional<DuplicataPagar> pagamentoParaDesfazer(ContextoPasso& c)
{
    const qint64 chave = c.escolherChave(
        QStringLiteral("SELECT P.CHAVE_DUP_PAG FROM DUP_PAG P WHERE P.FILIAL = ? AND P.SITUACAO = 'A' ORDER BY 1"),
        { filialDaSessao() });
    const std::optional<DuplicataPagar> d = chave ? Le_Duplicata_Pagar(chave) : std::nullopt;
    if (!d)
        return std::nullopt;
    PedidoBaixaPagar p;
    p.chave = d->chave;
    p.data = dataNaTela(c.data());
    p.contaCaixa = QString::number(kContaPagamentos);
    p.filialBancaria = filialNaTela();
    p.formas = formasPagar(c, Formas_Baixa_Pagar(), d->valor);
    abrirCaixaSeFechado(c, c.data());
    if (!Baixa_Duplicata_Pagar(p).dados)
        return std::nullopt;
    c.marcarAlvo(QStringLiteral("duplicata_pagar"), int(chave));
    return Le_Duplicata_Pagar(chave);
}

// "Cancel Baixa" on the payables form: a settled payable's payment cancelled, mostly one the cancellation can take back
// (in a share of the steps one of a batch paid by a cheque, alone), one just made when none is there (in
// kPorCentoCorrigePagamento of those steps); in a share any (an open one: refused).
Desfecho cancelarBaixaPagar(ContextoPasso& c)
{
    std::optional<DuplicataPagar> d = pagarNaTela(c, pagasCancelaveis() + (c.moeda(40) ? kDeLoteComCheque : QString()));
    if (!d && c.moeda(kPorCentoCorrigePagamento))
        d = pagamentoParaDesfazer(c);
    if (!d)
        return Desfecho::semAlvo(QStringLiteral("nenhuma duplicata a pagar quitada que se possa cancelar"));
    c.encontro();
    const QString oQue = QStringLiteral("baixa da duplicata a pagar %1 (%2)").arg(d->numero, nomeSituacao(d->situacao));
    return respostaDaTela(c, Cancela_Baixa_Duplicata_Pagar(d->chave), oQue, QStringLiteral("cancelada"));
}

// "Novo" then "Gravar" on the payables form: a bill typed after day 0, of an amount with cents, to one of the shop's
// suppliers.
Desfecho lancarPagar(ContextoPasso& c)
{
    const int fornecedor = c.escolherChave(QStringLiteral("SELECT CODIGO FROM FORNECE ORDER BY CODIGO"));
    if (!fornecedor)
        return Desfecho::semAlvo(QStringLiteral("nenhum fornecedor"));
    DupPagarDigitada d;
    d.tipoDoc = QStringLiteral("Duplicata");
    d.numero = Propoe_Numero_Duplicata_Pagar(0);
    d.emissao = dataNaTela(c.data());
    d.vencimento = dataNaTela(c.data().addDays(c.sortear(5, 45)));
    d.valor = dinheiro(Decimal::fromUnidades(c.sortear(1000, 80000), 2));
    d.fornecedor = QString::number(fornecedor);
    d.historico = QStringLiteral("CONTA DO MES");
    d.ccusto = QStringLiteral("1");
    d.filial = QString::number(filialDaSessao());
    d.banco = QStringLiteral("999");
    c.encontro();
    const ResultadoDupPagar r = Grava_Duplicata_Pagar(d);
    if (r.chave)
        c.marcarAlvo(QStringLiteral("duplicata_pagar"), int(*r.chave));
    return respostaDaTela(c, r.chave.has_value(),
        QStringLiteral("duplicata a pagar %1 de %2 ao fornecedor %3").arg(d.numero, d.valor).arg(fornecedor),
        QStringLiteral("lançada"));
}

// "Excluir" on the payables form: an open payable no purchase made; in a share any (a settled one: refused).
Desfecho excluirPagar(ContextoPasso& c)
{
    const std::optional<DuplicataPagar> d
        = pagarNaTela(c, QStringLiteral("P.SITUACAO = 'A' AND COALESCE(P.NUMERO_COMPRA, 0) = 0"));
    if (!d)
        return Desfecho::semAlvo(QStringLiteral("nenhuma duplicata a pagar em aberto sem compra"));
    c.encontro();
    const QString oQue
        = QStringLiteral("duplicata a pagar %1 (%2, %3)").arg(d->numero, dinheiro(d->valor), nomeSituacao(d->situacao));
    return respostaDaTela(c, Exclui_Duplicata_Pagar(d->chave), oQue, QStringLiteral("excluída"));
}

} // namespace

QList<Estrada> estradasDePagar()
{
    return { { QStringLiteral("pagar.baixar"), 1, baixarPagar },
        { QStringLiteral("pagar.baixar_lote"), 1, baixarLotePagar },
        { QStringLiteral("pagar.cancelar_baixa"), 1, cancelarBaixaPagar },
        { QStringLiteral("pagar.lancar"), 1, lancarPagar }, { QStringLiteral("pagar.excluir"), 1, excluirPagar } };
}

} // namespace pellurix::passeio
