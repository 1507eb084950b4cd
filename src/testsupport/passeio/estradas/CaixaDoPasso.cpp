/*
 * Works the cash register for a road's step through the program's own register routines, and reads
 * the stored days straight from AB_CAIX. The work meets in caixaAbertoDoPasso, which looks for an
 * open day, closes earlier ones through fecharDia, opens a new one and looks again. An empty
 * operadorDoCaixa means the register is told apart by department alone; otherwise the user's code
 * narrows both lookups and listings. Refusals come back as values, so a caller has to check what
 * it got.
 */
#include "testsupport/passeio/estradas/CaixaDoPasso.h"

#include "finance/cash/DiaCaixa.h"
#include "finance/cash/FechamentoCaixa.h"
#include "finance/cash/MovimentoCaixa.h"
#include "shared/caixa/AberturaCaixa.h"
#include "shared/caixa/RegrasCaixa.h"
#include "shared/caixa/TomadaDiaCaixa.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/numeros/FormatoNumero.h"
#include "testsupport/passeio/estradas/Digitacao.h"
#include "testsupport/passeio/estradas/Operadores.h"

#include <QSqlQuery>

namespace pellurix::passeio {

namespace {

// The day a sale, a receipt or a movement of the step's date takes: the shop floor's, or the operator's own.
std::optional<DiaDeCaixa> diaAbertoDaData(const QDate& data)
{
    const QString operador = operadorDoCaixa();
    if (operador.isEmpty())
        return Dia_Caixa_Aberto_Do_Turno(data, {}, {}, QStringLiteral("LOJA"));
    // No department is given here, so the operator's open day counts whichever department it was
    // opened in.
    return Dia_Caixa_Aberto_Da_Data(data, operador);
}

} // namespace

QString operadorDoCaixa()
{
    return RegrasCaixa::ler().porOperador ? QString::number(sessao().iCodigoUsuario) : QString();
}

QList<DiaDoRegistro> diasDoRegistro(const QString& departamento, bool deTodos)
{
    QString sql = QStringLiteral("SELECT DATA, TURNO, DEPARTAMENTO, OPERADOR, SITUACAO FROM AB_CAIX WHERE FILIAL = ?");
    QVariantList valores { RegrasCaixa::ler().filialDoCaixa(sessao().iCodigoFilial) };
    // Where registers do not run per operator the code is already empty, so `deTodos` changes
    // nothing there.
    if (const QString operador = operadorDoCaixa(); !operador.isEmpty() && !deTodos) {
        sql += QStringLiteral(" AND OPERADOR = ?");
        valores << operador.toInt();
    }
    if (!departamento.isEmpty()) {
        sql += QStringLiteral(" AND DEPARTAMENTO = ?");
        valores << departamento;
    }
    QList<DiaDoRegistro> dias;
    // Date order also makes caixaAbertoDoPasso close the oldest open day first.
    QSqlQuery q = Executa_Select(sql + QStringLiteral(" ORDER BY DATA, TURNO, DEPARTAMENTO"), valores);
    while (q.next()) {
        DiaDoRegistro d;
        // The operator stays empty when registers are not per operator, even if the row holds one,
        // so mesmoRegistro then compares departments only.
        d.dia = { q.value(0).toDate(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
            q.value(3).isNull() || !RegrasCaixa::ler().porOperador ? QString() : QString::number(q.value(3).toInt()) };
        d.aberto = q.value(4).toString().trimmed() == QLatin1String("A");
        dias << d;
    }
    return dias;
}

QString textoDoDia(const DiaDeCaixa& dia)
{
    // With an operator set, the text reads like "turno 01 de 02/03/2026 (LOJA, operador 7)".
    return QStringLiteral("turno %1 de %2 (%3%4)")
        .arg(dia.turno, dataNaTela(dia.data), dia.departamento,
            dia.operador.isEmpty() ? QString() : QStringLiteral(", operador ") + dia.operador);
}

std::optional<qint64> lancarNoDia(const DiaDeCaixa& dia, bool suprimento, const QString& valor)
{
    LancamentoCaixa l;
    l.conta = QString::number(suprimento ? contas_caixa::Suprimento : contas_caixa::Sangria);
    // The branch comes from the same rule diasDoRegistro filters by, so the movement and the
    // listed days agree on it.
    l.filial = QString::number(RegrasCaixa::ler().filialDoCaixa(sessao().iCodigoFilial));
    l.historico = suprimento ? QStringLiteral("TROCO") : QStringLiteral("RETIRADA");
    l.valor = valor;
    return Grava_Lancamento_Caixa(dia, l).chave;
}

bool fecharDia(ContextoPasso& c, const DiaDeCaixa& dia)
{
    const ResultadoFechamento fechado = Fecha_Caixa(dia);
    // Only a close refused for a negative balance goes on to the draw; any other result is final.
    if (fechado != ResultadoFechamento::SaldoNegativo || !c.moeda(kPorCentoCobreFalta))
        return fechado == ResultadoFechamento::Fechado;
    // A balance of -12.34 books a supply of 12.34 and closes once more. If the balance read here
    // is not negative, nothing is booked and the answer is false.
    const Decimal saldo = Saldo_Dia_Caixa(dia);
    return saldo.negativo() && lancarNoDia(dia, true, formatarComMascara(saldo.abs(), QStringLiteral("0.00")))
        && Fecha_Caixa(dia) == ResultadoFechamento::Fechado;
}

Desfecho abrirDiaNaTela(ContextoPasso& c, const QDate& data, const QString& departamento, bool encontro)
{
    const std::optional<PropostaCaixa> proposta = Propoe_Novo_Caixa();
    if (!proposta)
        return Desfecho::recusado(QStringLiteral("a tela não propôs um novo caixa"));
    // Choosing another department than the proposed one, the screen warns when it is open already.
    const QString escolhido = departamento.isEmpty() ? proposta->departamento : departamento;
    if (escolhido != proposta->departamento && Departamento_Ja_Aberto(escolhido))
        return Desfecho::recusado(QStringLiteral("caixa %1 já aberto").arg(escolhido));
    // The date's own next shift replaces the screen's proposal, and "01" stands only when neither
    // gives one. A next shift that comes back as empty text also replaces it, and is refused
    // below.
    QString turno = proposta->turno.value_or(QStringLiteral("01"));
    if (const auto proximo = Proximo_Turno_Caixa(data, escolhido))
        turno = *proximo;
    if (turno.isEmpty())
        return Desfecho::recusado(QStringLiteral("sem turno a propor"));
    const QString senha = RegrasCaixa::ler().porOperador ? senhaDoOperador(sessao().iCodigoUsuario) : QString();
    const OperadorAbertura operador = Valida_Abertura_Caixa(data, senha);
    if (!operador.codigo)
        return Desfecho::recusado(QStringLiteral("abertura de %1 recusada (%2)").arg(dataNaTela(data), operador.campo));
    // Refusals above return before this point, so only a step about to save reaches the meeting.
    if (encontro)
        c.encontro();
    if (!Abre_Caixa(turno, escolhido, dataNaTela(data), *operador.codigo))
        return Desfecho::recusado(QStringLiteral("turno %1 de %2 não aberto").arg(turno, dataNaTela(data)));
    return Desfecho::feito(QStringLiteral("turno %1 de %2 (%3) aberto").arg(turno, dataNaTela(data), escolhido));
}

std::optional<DiaDeCaixa> caixaAbertoDoPasso(ContextoPasso& c, int porCento)
{
    // A day already open is taken without any draw.
    if (const auto dia = diaAbertoDaData(c.data()))
        return dia;
    if (!c.moeda(porCento))
        return std::nullopt;
    // "Caixa para ... não está aberto": the day left open before is closed (one register keeps one day open), then
    // the date's next shift opened.
    for (const DiaDoRegistro& d : diasDoRegistro()) {
        // For a step of 03/03, an open day of 02/03 is closed and one of 03/03 is left alone. The
        // list is not narrowed by department, so open days outside LOJA are closed too. A failed
        // close does not stop the loop.
        if (d.aberto && d.dia.data < c.data())
            fecharDia(c, d.dia);
    }
    // Now and then the cashier restarts the program instead, whose start opens the day's first register when none is
    // (not per operator); the register screen when it did not.
    if (c.moeda(kPorCentoAbreNaPartida))
        Abre_Caixa_Inicio();
    // The start-up routine may have opened nothing, so the day is looked up again before the
    // screen is used.
    if (!diaAbertoDaData(c.data()))
        abrirDiaNaTela(c, c.data(), QStringLiteral("LOJA"), false);
    // The results of closing and opening were dropped, so this last lookup alone decides what the
    // caller gets.
    return diaAbertoDaData(c.data());
}

} // namespace pellurix::passeio
