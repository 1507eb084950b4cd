/*
 * Fills the open database with an invented year of bank movements and cheques while adding up,
 * from the same values it inserts, what reports over that year should show. Povoa_Movimento_Anual
 * opens a transaction, writes the bank, accounts, clients and suppliers, then the movements and
 * the three kinds of cheque, each step adding its part to one MovimentoAnual. Nothing is random:
 * dates, amounts and outcomes come from the row number by remainders, so equal sizes give equal
 * rows and sums.
 */
#include "reports/bank/forms/tests/MovimentoAnual.h"

#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <algorithm>

namespace pellurix::relatorios::teste {
namespace {

const QDate kAnualInicio(2025, 1, 1);
const QDate kAnualFim(2025, 12, 31);
const QDate kAnualInicioDosSaldos(1991, 1, 1);
const QString kAnualBanco = QStringLiteral("341");
// Clients and suppliers 501 to 504 (suppliers only 501 and 502).
const int kAnualPrimeiroCodigo = 501;

// Cents spread by the row number, from 1,00 to 9.000,00: a row lost or counted twice shows in the cents.
Decimal anualValor(int n, int semente)
{
    // 7919 and 899901 share no factor, so within one semente no amount repeats before 899901 rows.
    // Row 1 with semente 7 gives (7919 + 733103) % 899901 = 741022, plus 100, that is 7.411,22.
    // The qint64 casts keep the products from overflowing int in large runs.
    return Decimal::fromUnidades(100 + (qint64(n) * 7919 + qint64(semente) * 104729) % 899901, 2);
}

QVariant anualData(const QDate& data)
{
    // In Qt 6 a QVariant holding an invalid QDate is not null itself; the typed empty one binds as
    // SQL NULL, which marks a cheque as not settled.
    return data.isValid() ? QVariant(data) : QVariant(QMetaType::fromType<QDate>());
}

QString anualConta(int i)
{
    return QStringLiteral("3410%1").arg(i + 1);
}

void anualCadastros(int contas)
{
    QSqlQuery banco = Cria_Query(QStringLiteral("insert into BANCOS (CODIGO, ORDEM, NOME) values (?, 41, 'BANCO DO ANO')"));
    executar(banco, { kAnualBanco });
    QSqlQuery conta = Cria_Query(QStringLiteral("insert into CTA_BAN (NUMERO_CONTA, CODIGO, CODIGO_BANCO) values (?, ?, ?)"));
    for (int i = 0; i < contas; ++i)
        executar(conta, { anualConta(i), 41 + i, kAnualBanco });
    QSqlQuery cliente
        = Cria_Query(QStringLiteral("insert into CLIENTES (CODIGO_CLIENTE, FILIAL, NOME, CGC_CPF) values (?, 1, ?, ?)"));
    QSqlQuery fornecedor = Cria_Query(QStringLiteral("insert into FORNECE (CODIGO, NOME) values (?, ?)"));
    // The cheque rows take clients by i % 4 and suppliers by i % 2 from this same first code, so a
    // wider remainder there needs more rows here.
    for (int i = 0; i < 4; ++i) {
        const int codigo = kAnualPrimeiroCodigo + i;
        executar(cliente,
            { codigo, QStringLiteral("CLIENTE DO ANO %1").arg(i), QStringLiteral("%1.000.000-00").arg(codigo) });
        if (i < 2)
            executar(fornecedor, { codigo, QStringLiteral("FORNECEDOR DO ANO %1").arg(i) });
    }
}

struct AnualLancamento {
    int chave;
    QDate data;
    bool credito;
    Decimal valor;
};

// Three movements of late December come before the year; the others spread over it with keys out of date order,
// as keys drawn over the years are. The stored balance runs in date then key order.
ContaDoAno anualMovimentos(int conta, int quantidade, int& ultimaChave, QSqlQuery& insere)
{
    QList<AnualLancamento> lancamentos;
    for (int k = 0; k < quantidade; ++k) {
        // 37 shares no factor with 365, so 365 consecutive rows fall on 365 different days. k = 3
        // lands 111 days in, on April 22; k = 10 wraps round to 5, on January 6, an earlier date
        // with a higher key.
        const QDate data = k < 3 ? kAnualInicio.addDays(k - 3) : kAnualInicio.addDays((k * 37) % 365);
        lancamentos.append({ ++ultimaChave, data, k % 3 != 1, anualValor(k, conta) });
    }
    std::sort(lancamentos.begin(), lancamentos.end(), [](const AnualLancamento& a, const AnualLancamento& b) {
        // The key decides between rows of one day, such as k = 3 and k = 368, both on April 22.
        // Without it std::sort could leave them in either order and change the stored balances.
        return std::tie(a.data, a.chave) < std::tie(b.data, b.chave);
    });
    ContaDoAno c;
    c.numero = anualConta(conta);
    Decimal saldo;
    for (const AnualLancamento& m : lancamentos) {
        saldo += m.credito ? m.valor : -m.valor;
        // Each row before the year overwrites saldoInicial, so the last one stands. Account 0 has
        // 1,00 in, 80,19 out and 159,38 in: the balance runs 1,00, -79,19, 80,19, and it opens the
        // year with 80,19.
        if (m.data < kAnualInicio) {
            c.saldoInicial = saldo;
        } else {
            ++c.movimentos;
            (m.credito ? c.creditos : c.debitos) += m.valor;
        }
        executar(insere,
            { m.chave, c.numero, m.data, m.data, QStringLiteral("DOC%1").arg(m.chave),
                m.credito ? QStringLiteral("DEPOSITO %1").arg(m.chave) : QStringLiteral("CHEQUE %1").arg(m.chave),
                m.credito ? QStringLiteral("C") : QStringLiteral("D"), QVariant::fromValue(m.valor),
                QVariant::fromValue(saldo), m.chave % 4 == 0 ? QStringLiteral("AB") : QStringLiteral("CP") });
    }
    c.saldoFinal = saldo;
    return c;
}

// What one cheque adds to a ledger of the year: its entry and its settlement, each on its day, or to the
// opening balance when before the year (never before 1991, nor after the year).
void anualNaFicha(FichaRazao& ficha, QMap<QDate, DiaFichaRazao>& dias, const QDate& entrada, const QDate& baixa,
    const Decimal& valor)
{
    // coluna picks the amount of the day's line that grows; noSaldo is the signed effect on the
    // opening balance, plus for an entry and minus for a settlement. An invalid date, meaning not
    // settled, posts nothing.
    const auto lanca = [&](const QDate& dia, Decimal DiaFichaRazao::*coluna, Decimal& total, const Decimal& noSaldo) {
        if (!dia.isValid() || dia < kAnualInicioDosSaldos || dia > kAnualFim)
            return;
        if (dia < kAnualInicio) {
            ficha.saldoAnterior += noSaldo;
            return;
        }
        DiaFichaRazao& linha = dias[dia];
        linha.data = dia;
        linha.*coluna += valor;
        total += valor;
    };
    lanca(entrada, &DiaFichaRazao::entradas, ficha.totalEntradas, valor);
    lanca(baixa, &DiaFichaRazao::recebimentos, ficha.totalRecebimentos, -valor);
}

// One in ten cheques came in during the last quarter before the year. By the row number a cheque is open,
// deposited on its date, handed over to a supplier three days after it came in, or settled when it came back.
void anualChequesPre(int quantidade, MovimentoAnual& ano)
{
    QSqlQuery insere = Cria_Query(QStringLiteral(
        "insert into CHEQ_PRE (CHAVE_CHEQ_PRE, CODIGO_CLIENTE, FILIAL, NUMERO_BANCO, AGENCIA, NUMERO_CHEQ, EMITENTE, "
        "CPF_CGC, VALOR_CHEQ, DATA_ENTRADA, DATA_DEPOSITO, BAIXA, SITUACAO, OBS, CODIGO_FORNEC) "
        "values (?, ?, 1, ?, '0001', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    static const char* const kAnualDestinos[] = { "EM CARTEIRA", "DEPOSITADO", "REPASSADO", "DEVOLVIDO" };
    QMap<QDate, DiaFichaRazao> dias;
    for (int i = 0; i < quantidade; ++i) {
        const Decimal valor = anualValor(i, 7);
        // Multiples of 10 have only 0 or 2 as i % 4 and come in by December 20. Those handed over
        // are settled three days later, still before the year, and cancel out, so the opening
        // balance is made of the open ones, the multiples of 20.
        const QDate entrada
            = i % 10 == 0 ? QDate(2024, 10, 1).addDays(i % 90) : kAnualInicio.addDays((i * 53) % 365);
        const QDate deposito = entrada.addDays(15 + i % 45);
        const int destino = i % 4;
        // i = 1 comes in on February 23 and is settled on its deposit date, March 11; i = 3 comes
        // in on June 9, is deposited on June 27 and settled on June 29.
        const QDate baixa = destino == 0 ? QDate()
            : destino == 1               ? deposito
            : destino == 2               ? entrada.addDays(3)
                                         : deposito.addDays(2);
        const int cliente = kAnualPrimeiroCodigo + i % 4;
        executar(insere,
            { i + 1, cliente, kAnualBanco, QStringLiteral("%1").arg(100000 + i), QStringLiteral("EMITENTE %1").arg(i),
                QStringLiteral("%1.000.000-00").arg(cliente), QVariant::fromValue(valor), entrada, deposito,
                anualData(baixa), destino == 0 ? QStringLiteral("A") : QStringLiteral("B"),
                QString::fromLatin1(kAnualDestinos[destino]), kAnualPrimeiroCodigo + i % 2 });
        anualNaFicha(ano.preDatados, dias, entrada, baixa, valor);
        // Only the deposit date counts here, not the outcome or the entry: i = 80, still open,
        // came in on December 20 and adds to February 8.
        if (deposito >= kAnualInicio && deposito <= kAnualFim)
            ano.depositosPorDia[deposito] += valor;
    }
    ano.preDatados.dias = dias.values();
}

// Returned from mid-November before the year to December; every other one settled twenty days later.
void anualDevolvidos(int quantidade, MovimentoAnual& ano)
{
    QSqlQuery insere = Cria_Query(QStringLiteral(
        "insert into CHEQ_DEV (ORDEM, CODIGO_CLIENTE, FILIAL, NUMERO_BANCO, NUMERO_CHEQUE, EMITENTE, CPF_CGC, VALOR, "
        "DATA_DEVOLUCAO, DATA_BAIXA, SITUACAO) values (?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?)"));
    QMap<QDate, DiaFichaRazao> dias;
    for (int i = 0; i < quantidade; ++i) {
        const Decimal valor = anualValor(i, 11);
        // i = 4 is returned on December 29 and settled on January 18, so it enters the opening
        // balance and is received within the year. i = 36 is settled on January 5, 2026, and that
        // settlement is left out.
        const QDate devolucao = QDate(2024, 11, 15).addDays((i * 11) % 400);
        const QDate baixa = i % 2 == 0 ? devolucao.addDays(20) : QDate();
        const int cliente = kAnualPrimeiroCodigo + i % 4;
        executar(insere,
            { i + 1, cliente, kAnualBanco, QStringLiteral("%1").arg(200000 + i),
                QStringLiteral("DEVOLVEU %1").arg(i), QStringLiteral("%1.000.000-00").arg(cliente),
                QVariant::fromValue(valor), devolucao, anualData(baixa),
                baixa.isValid() ? QStringLiteral("Q") : QStringLiteral("A") });
        anualNaFicha(ano.devolvidos, dias, devolucao, baixa, valor);
    }
    ano.devolvidos.dias = dias.values();
}

// Two cheques issued from the first account, paying three and two payables.
void anualCopias(MovimentoAnual& ano)
{
    QSqlQuery cheque = Cria_Query(QStringLiteral(
        "insert into CH_IMP (NUMERO_CHEQUE, CODIGO_CHEQUE, NUMERO_CONTA, CODIGO_BANCO, STATUS, TIPO, EMISSAO, NOMINAL, "
        "VALOR) values (?, ?, ?, ?, 'U', 'N', ?, ?, ?)"));
    QSqlQuery duplicata = Cria_Query(QStringLiteral(
        "insert into COPIA_CHQ (NUMERO_CHEQUE, ORDEM, NUMERO_CONTA, CODIGO_FORNECEDOR, NUMERO_DUPLIC, VALOR_DUPLIC, "
        "VCTO_DUPLIC, DESCRICAO_PGTO) values (?, ?, ?, ?, ?, ?, ?, 'PAGAMENTO DO ANO')"));
    for (int c = 0; c < 2; ++c) {
        CopiaDoAno copia;
        copia.numero = QStringLiteral("00000000900%1").arg(c + 1);
        copia.conta = anualConta(0);
        copia.duplicatas = 3 - c;
        const QDate emissao(2025, 6, 10 + 10 * c);
        // Summed ahead because the cheque row, inserted first, carries the total. The payables
        // below must use the same anualValor arguments: the first cheque is 4.616,76 + 4.695,95 +
        // 4.775,14 = 14.087,85.
        for (int p = 0; p < copia.duplicatas; ++p)
            copia.valor += anualValor(p, 13 + c);
        executar(cheque,
            { copia.numero, 9001 + c, copia.conta, kAnualBanco, emissao,
                QStringLiteral("FORNECEDOR DO ANO %1").arg(c), QVariant::fromValue(copia.valor) });
        for (int p = 0; p < copia.duplicatas; ++p)
            executar(duplicata,
                { copia.numero, p + 1, copia.conta, kAnualPrimeiroCodigo + c, QStringLiteral("NF%1/%2").arg(c).arg(p + 1),
                    QVariant::fromValue(anualValor(p, 13 + c)), emissao.addDays(30 * p) });
        ano.copias << copia;
    }
}

} // namespace

Periodo Periodo_Do_Ano()
{
    return { kAnualInicio, kAnualFim };
}

MovimentoAnual Povoa_Movimento_Anual(const TamanhoMovimentoAnual& tamanho)
{
    QSqlDatabase db = banco();
    db.transaction();
    MovimentoAnual ano;
    try {
        anualCadastros(int(tamanho.movimentosPorConta.size()));
        QSqlQuery movimento = Cria_Query(QStringLiteral(
            "insert into MOV_BANC (CHAVE_MOV_BANC, NUMERO_CONTA, FILIAL, DATA_LCTO, DATA_CAIXA, NUMERO_DOC, HISTORICO, "
            "DEBITO_CREDITO, VALOR, SALDO, SITUACAO) values (?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?)"));
        // One counter runs through all the accounts, so keys do not repeat between them: 1 to 400,
        // 401 to 650 and 651 to 800 by default.
        int chave = 0;
        for (int i = 0; i < tamanho.movimentosPorConta.size(); ++i)
            ano.contas << anualMovimentos(i, tamanho.movimentosPorConta[i], chave, movimento);
        anualChequesPre(tamanho.cheques, ano);
        anualDevolvidos(tamanho.devolvidos, ano);
        anualCopias(ano);
    } catch (...) {
        // Undoes the whole year before the exception goes on to the caller, so a failed run leaves
        // no partial data.
        db.rollback();
        throw;
    }
    db.commit();
    return ano;
}

} // namespace pellurix::relatorios::teste
