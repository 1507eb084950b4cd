#include "finance/cash/ConsultaMovimentoBancario.h"
#include "finance/cash/MovimentoBancario.h"
#include "testsupport/passeio/estradas/CaixaDoFinanceiro.h"
#include "testsupport/passeio/estradas/Financeiro.h"

#include <algorithm>

// The shop's bank accounts: movements typed, altered and deleted on the bank-movement screen, and the reconciliation
// of the consultation (the marked movements settled as the bank statement shows them, a settlement cancelled).
namespace pellurix::passeio {

namespace {

// A movement of the ledger drawn as a target of kind "movimento_bancario": one of `condicao` (alias M), save in a
// share of the steps any.
qint64 movimentoNaTela(ContextoPasso& c, const QString& condicao)
{
    return c.escolherAlvo(QStringLiteral("movimento_bancario"),
        QStringLiteral("SELECT M.CHAVE_MOV_BANC FROM MOV_BANC M WHERE ") + condicao
            + QStringLiteral(" ORDER BY M.CHAVE_MOV_BANC"),
        QStringLiteral("SELECT M.CHAVE_MOV_BANC FROM MOV_BANC M ORDER BY M.CHAVE_MOV_BANC"));
}

// Movements the shop typed itself: no settlement, cheque or purchase names them.
const QString kDigitados = QStringLiteral(
    "COALESCE(M.NUMERO_COMPRA, 0) = 0 AND NOT EXISTS (SELECT 1 FROM DUP_REC D WHERE D.NUMERO_LCTO_BANC = "
    "M.CHAVE_MOV_BANC) AND NOT EXISTS (SELECT 1 FROM DUP_PAG_TIPO_PGTO F WHERE F.CHAVE_MOV_BANC = M.CHAVE_MOV_BANC) "
    "AND "
    "NOT EXISTS (SELECT 1 FROM CHEQ_PRE C WHERE C.CHAVE_MOV_BANC = M.CHAVE_MOV_BANC)");

// What the user types on the bank-movement screen for a new movement (or over the one shown).
MovimentoBancario movimentoDigitado(ContextoPasso& c, qint64 chave)
{
    const QList<TipoLancamentoBancario>& tipos = Tipos_Lancamento_Bancario();
    const TipoLancamentoBancario& tipo = tipos[c.sortear(0, int(tipos.size()) - 1)];
    MovimentoBancario m;
    m.chave = chave;
    m.filial = filialNaTela();
    m.conta = contaBancariaDaTela(c);
    m.documento = QStringLiteral("MB%1").arg(c.sortear(1, 999999));
    m.valor = dinheiro(Decimal::fromUnidades(c.sortear(500, 150000), 2));
    m.dataLancamento = dataNaTela(c.data());
    m.dataCaixa = m.dataLancamento;
    m.tipo = QString::fromLatin1(tipo.codigo);
    const bool deposito = m.tipo == QLatin1String("DC") || m.tipo == QLatin1String("DD");
    m.debitoCredito = deposito || c.moeda(30) ? QStringLiteral("C") : QStringLiteral("D");
    m.contaPlano = QString::number(m.debitoCredito == QLatin1String("C") ? kContaRecebimentos : kContaPagamentos);
    m.historico = deposito ? QStringLiteral("DEPOSITO DO CAIXA") : QStringLiteral("TARIFAS E OUTROS");
    return m;
}

// The bank-movement screen: mostly a new movement typed and saved (a deposit's register day opened first when
// closed); else one the shop typed shown, altered or deleted (in a share of the steps any movement: one a settlement
// booked, one the bank compensated); when the shop typed none still open, a new one typed.
Desfecho movimentoBancario(ContextoPasso& c)
{
    const auto lancar = [&c] {
        const MovimentoBancario m = movimentoDigitado(c, 0);
        if (m.tipo == QLatin1String("DC") || m.tipo == QLatin1String("DD"))
            abrirCaixaSeFechado(c, c.data());
        c.encontro();
        const ResultadoMovimento r = Grava_Movimento_Bancario(m);
        if (r.chave)
            c.marcarAlvo(QStringLiteral("movimento_bancario"), int(*r.chave));
        return respostaDaTela(c, r.chave.has_value(),
            QStringLiteral("movimento %1 %2 de %3 (%4) na conta %5")
                .arg(m.tipo, m.debitoCredito, m.valor, m.documento, m.conta),
            QStringLiteral("lançado"));
    };
    const int jeito = c.sortear(1, 100);
    if (jeito <= 60)
        return lancar();
    // A deletion is checked against the register day of the movement's date: opened first when it may still be.
    const qint64 chave = movimentoNaTela(c,
        QStringLiteral("M.SITUACAO = 'AB' AND ") + kDigitados + QStringLiteral(" AND ")
            + caixaAbrivelNaData(QStringLiteral("M.DATA_CAIXA")));
    const std::optional<MovimentoBancario> guardado = chave ? Le_Movimento_Bancario(chave) : std::nullopt;
    if (!guardado)
        return lancar();
    const QString oQue = QStringLiteral("movimento %1 (%2 %3 %4)")
                             .arg(chave)
                             .arg(guardado->documento.trimmed(), guardado->debitoCredito, guardado->valor);
    if (jeito <= 80) {
        if (const auto data = QDate::fromString(guardado->dataCaixa, QStringLiteral("dd/MM/yyyy")); data.isValid())
            abrirCaixaSeFechado(c, data);
        c.encontro();
        return respostaDaTela(c, Exclui_Movimento_Bancario(chave), oQue, QStringLiteral("excluído"));
    }
    MovimentoBancario alterado = *guardado;
    alterado.valor = dinheiro(parteDe(c, valorDigitado(guardado->valor), 50, 150));
    alterado.historico = guardado->historico.trimmed() + QStringLiteral(" CORRIGIDO");
    c.encontro();
    return respostaDaTela(c, Grava_Movimento_Bancario(alterado).chave.has_value(),
        oQue + QStringLiteral(" para ") + alterado.valor, QStringLiteral("alterado"));
}

// The bank-movement consultation of one account: open movements marked as the bank statement shows them compensated
// and settled together ("Baixar"); in a share of the steps a settled one's settlement cancelled.
Desfecho conciliarBanco(ContextoPasso& c)
{
    if (c.moeda(25)) {
        const qint64 chave = movimentoNaTela(c, QStringLiteral("M.SITUACAO = 'OK'"));
        const std::optional<MovimentoBancario> m = chave ? Le_Movimento_Bancario(chave) : std::nullopt;
        if (!m)
            return Desfecho::semAlvo(QStringLiteral("nenhum movimento bancário baixado"));
        c.encontro();
        return respostaDaTela(c, Cancela_Baixa_Movimento(chave, m->conta.trimmed()),
            QStringLiteral("baixa do movimento %1 (%2 %3)").arg(chave).arg(m->debitoCredito, m->valor),
            QStringLiteral("cancelada"));
    }
    const qint64 primeira = movimentoNaTela(c, QStringLiteral("COALESCE(M.SITUACAO, 'AB') <> 'OK'"));
    const std::optional<MovimentoBancario> m = primeira ? Le_Movimento_Bancario(primeira) : std::nullopt;
    if (!m)
        return Desfecho::semAlvo(QStringLiteral("nenhum movimento bancário em aberto"));
    const QString conta = m->conta.trimmed();
    QList<qint64> marcados = chaves(QStringLiteral("SELECT CHAVE_MOV_BANC FROM MOV_BANC WHERE NUMERO_CONTA = ? AND "
                                                   "COALESCE(SITUACAO, 'AB') <> 'OK' AND CHAVE_MOV_BANC <> ? ORDER BY "
                                                   "DATA_LCTO, CHAVE_MOV_BANC"),
        { conta, primeira });
    std::shuffle(marcados.begin(), marcados.end(), c.sorteio());
    marcados = QList<qint64> { primeira } + marcados.mid(0, c.sortear(0, 3));
    Decimal saldo;
    for (const LinhaMovimentoBancario& l : Movimentos_Periodo(conta, c.data().addDays(-30), c.data())) {
        if (marcados.contains(l.chave) && Pode_Marcar_Movimento(l))
            saldo = Total_Marcado(saldo, l, true);
    }
    c.encontro();
    return respostaDaTela(c, Baixa_Movimentos_Marcados(marcados, primeira, conta),
        QStringLiteral("%1 movimento(s) da conta %2 (saldo marcado %3)")
            .arg(marcados.size())
            .arg(conta, dinheiro(saldo)),
        QStringLiteral("baixados"));
}

} // namespace

QList<Estrada> estradasDoBanco()
{
    return { { QStringLiteral("banco.movimento"), 1, movimentoBancario },
        { QStringLiteral("banco.conciliar"), 1, conciliarBanco } };
}

} // namespace pellurix::passeio
