/*
 * Checks the cash days that AB_CAIX records for a period against the movements in CAIXA. A closed
 * day must have its closing row, the closing must agree with the day's statement computed afresh,
 * and the next day of the same department and operator must start from that amount. The days are
 * read in an order that puts such a sequence side by side, and the walk depends on it to find a
 * day's successor.
 */
#include "finance/cash/DemonstrativoCaixa.h"
#include "finance/cash/MovimentoCaixa.h"
#include "shared/caixa/RegrasCaixa.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "testsupport/mes/conferencia/ConferenciasMes.h"

#include <QSqlQuery>
#include <optional>

namespace pellurix::teste::mes {

namespace {

struct DiaRegistrado {
    DiaDeCaixa dia;
    bool fechado = false;
    QString texto() const
    {
        return QStringLiteral("caixa de %1 turno %2 (%3%4)")
            .arg(dia.data.toString(QStringLiteral("dd/MM/yyyy")), dia.turno, dia.departamento,
                dia.operador.isEmpty() ? QString() : QStringLiteral(", operador ") + dia.operador);
    }
};

// Department and operator lead the sort and date and shift follow, so the next element is the next
// day of the same sequence unless the sequence ends there.
QList<DiaRegistrado> diasDoPeriodo(const QDate& inicio, const QDate& fim, int filial)
{
    QList<DiaRegistrado> dias;
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT DATA, TURNO, DEPARTAMENTO, OPERADOR, SITUACAO FROM AB_CAIX WHERE FILIAL = ? AND DATA "
                       "BETWEEN ? AND ? ORDER BY DEPARTAMENTO, OPERADOR, DATA, TURNO"),
        { filial, inicio, fim });
    while (q.next()) {
        // A null operator has to stay an empty text: toInt would make it 0, and the searches in
        // CAIXA would then ask for operator 0.
        const QVariant operador = q.value(3);
        dias.append({ { q.value(0).toDate(), textoDoCampo(q, 1).trimmed(), textoDoCampo(q, 2).trimmed(),
                          operador.isNull() ? QString() : QString::number(operador.toInt()) },
            textoDoCampo(q, 4).trimmed() == QLatin1String("F") });
    }
    return dias;
}

// The value of the day's row of that account (the closing or the carried balance); nothing when it has none.
std::optional<Decimal> valorDaConta(const DiaDeCaixa& dia, int filial, int conta)
{
    QString sql = QStringLiteral("SELECT VALOR FROM CAIXA WHERE DATA = ? AND FILIAL = ? AND TURNO = ? AND "
                                 "DEPARTAMENTO = ? AND NUMERO_CONTA = ?");
    QVariantList valores { dia.data, filial, dia.turno, dia.departamento, conta };
    // The operator is compared only when the day has one, because in SQL an equality with NULL is
    // never true.
    if (!dia.operador.isEmpty()) {
        sql += QStringLiteral(" AND OPERADOR = ?");
        valores << valorOperador(dia.operador);
    }
    // If the account has several rows that day, the one with the highest CHAVE_CAIXA counts.
    QSqlQuery q = Executa_Select(sql + QStringLiteral(" ORDER BY CHAVE_CAIXA DESC"), valores);
    return q.next() ? std::optional<Decimal>(decimalDoCampo(q, 0)) : std::nullopt;
}

// The shift is left out on purpose of the comparison: shift 2 continues shift 1 of the same date.
bool mesmaSequencia(const DiaDeCaixa& a, const DiaDeCaixa& b)
{
    return a.departamento == b.departamento && a.operador == b.operador;
}

QString valor(const Decimal& v)
{
    return v.toString(2);
}

// The closing against the day's statement as it stands now: a sale or receipt booked into the day after it was
// closed, or a closing that lost a movement, shows here.
void conferirFechamento(const DiaRegistrado& r, const Decimal& fechamento, const Decimal& anterior, Falhas& falhas)
{
    ParametrosDemonstrativo p;
    p.inicio = p.fim = r.dia.data;
    p.turno = r.dia.turno;
    p.departamento = r.dia.departamento;
    p.operador = r.dia.operador;
    p.exibicao = ExibicaoCaixa::Caixa;
    p.emitindoFechamento = true;
    const DemonstrativoCaixa d = EmitirRelatorioCaixaToDataSet(p);
    // The statement counts the carried balance among the entries and the closing among the exits.
    const Decimal entradas = d.entradas - anterior;
    // With 100.00 carried, statement totals of 350.00 on both sides and a closing of 320.00, the
    // day has 250.00 in and 30.00 out, and 100.00 + 250.00 - 30.00 gives the 320.00 again. The
    // equation holds exactly when the statement's entries equal its exits.
    const Decimal saidas = d.saidas - fechamento;
    if (fechamento != anterior + entradas - saidas)
        falhas << QStringLiteral("%1: fechamento %2 difere do saldo anterior %3 + entradas %4 - saídas %5 = %6")
                      .arg(r.texto(), valor(fechamento), valor(anterior), valor(entradas), valor(saidas),
                          valor(anterior + entradas - saidas));
}

} // namespace

Falhas conferirDiasDeCaixa(const QDate& inicio, const QDate& fim)
{
    Falhas falhas;
    // The cash rules turn the session's branch into the one the cash is looked up under, so the
    // session must be set before the call.
    const int filial = RegrasCaixa::ler().filialDoCaixa(sessao().iCodigoFilial);
    const QList<DiaRegistrado> dias = diasDoPeriodo(inicio, fim, filial);
    for (qsizetype i = 0; i < dias.size(); ++i) {
        const DiaRegistrado& r = dias.at(i);
        const DiaRegistrado* seguinte
            = i + 1 < dias.size() && mesmaSequencia(dias.at(i + 1).dia, r.dia) ? &dias.at(i + 1) : nullptr;
        // An open day is accepted only as the last of its sequence, and it has no closing to
        // compare.
        if (!r.fechado) {
            if (seguinte)
                falhas << r.texto() + QStringLiteral(" ficou aberto e o caixa seguinte foi aberto");
            continue;
        }
        const std::optional<Decimal> fechamento = valorDaConta(r.dia, filial, contas_caixa::SaldoDeCaixa);
        if (!fechamento) {
            falhas << r.texto() + QStringLiteral(" fechado sem o lançamento \"SALDO DE CAIXA\"");
            continue;
        }
        conferirFechamento(
            r, *fechamento, valorDaConta(r.dia, filial, contas_caixa::SaldoAnterior).value_or(Decimal()), falhas);
        if (!seguinte)
            continue;
        const std::optional<Decimal> levado = valorDaConta(seguinte->dia, filial, contas_caixa::SaldoAnterior);
        // A missing carried row counts as zero: after a closing of 0.00 it passes, after one of
        // 50.00 it is reported as "(nenhum)".
        if (levado.value_or(Decimal()) != *fechamento)
            falhas << QStringLiteral("%1: saldo anterior %2 difere do fechamento %3 do %4")
                          .arg(seguinte->texto(), levado ? valor(*levado) : QStringLiteral("(nenhum)"),
                              valor(*fechamento), r.texto());
    }
    return falhas;
}

} // namespace pellurix::teste::mes
