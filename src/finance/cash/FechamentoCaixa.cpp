/*
 * Works out the balance of a register day and closes the day with it. Fecha_Caixa talks to the
 * user and makes early checks, whose answers can be out of date by the time he confirms.
 * Grava_Fechamento_Caixa therefore takes the day and reads the balance again inside one unit of
 * work, and its result, not the early checks, decides the final message. The change of state, the
 * balance row and the audit entry are committed together.
 */
#include "finance/cash/FechamentoCaixa.h"

#include "finance/cash/DemonstrativoCaixa.h"
#include "shared/auditoria/Auditoria.h"
#include "shared/caixa/AberturaCaixa.h"
#include "shared/caixa/EstadoCaixa.h"
#include "shared/caixa/RegrasCaixa.h"
#include "shared/caixa/TomadaDiaCaixa.h"
#include "shared/config/ConfigFixada.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/RepeteSeConflito.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/seguranca/Acesso.h"

#include <QSqlQuery>

namespace pellurix {

namespace {
const QString kTitulo = QStringLiteral("FECHAR CAIXA");

// Turns the output parameter of the shared lookup into a return value, so that the state can be
// compared directly.
QString situacao(const DiaDeCaixa& dia)
{
    QString s;
    Situacao_Caixa_Data(dia.data.toString(QStringLiteral("dd/MM/yyyy")), sessao().iCodigoFilial, dia.turno, s,
        dia.operador, dia.departamento);
    return s;
}

} // namespace

// The balance is not summed here: it is the result of the cash statement run for a single day,
// with start and end equal. A change in what the statement counts therefore also changes what a
// closing books.
Decimal Saldo_Dia_Caixa(const DiaDeCaixa& dia)
{
    const Config_Fixada configFixada; // the settings as this action found them, read once
    ParametrosDemonstrativo p;
    p.inicio = dia.data;
    p.fim = dia.data;
    p.turno = dia.turno;
    p.departamento = dia.departamento;
    p.operador = dia.operador;
    p.exibicao = ExibicaoCaixa::Caixa;
    p.emitindoFechamento = true;
    return EmitirRelatorioCaixaToDataSet(p).saldo();
}

namespace {

// One attempt at the closing. It either commits everything or returns before the commit, and
// starts from a fresh unit each time, so it can be run again as a whole.
ResultadoFechamento gravaFechamentoUmaVez(const DiaDeCaixa& dia, Decimal* saldoGravado)
{
    UnidadeDeTrabalho unidade;
    // Saldo_Dia_Caixa receives no transaction, so this object is what brings its reads into the
    // unit. It has to stay alive until the balance has been read.
    const TransacaoEmUso emUso(unidade);
    // Taken by compare-and-set: a booking that holds the day is waited for (and counted); a closing that
    // took it first leaves it closed, and this one writes nothing.
    if (!Toma_Dia_Caixa_Aberto(dia, QStringLiteral("F"), unidade))
        return ResultadoFechamento::JaFechado;
    // Read inside the unit that holds the day: what was booked up to now is what the closing carries.
    const Decimal saldo = Saldo_Dia_Caixa(dia);
    // Leaves without commit, so the taking of the day above does not stand and the day stays open.
    // Zero is not negative: such a day is closed with a row of 0.00.
    if (saldo.negativo())
        return ResultadoFechamento::SaldoNegativo;
    // Names and values are matched by position. The row carries the register branch given by the
    // rules, which can differ from the session's branch.
    InsereRegisto(QStringLiteral("CAIXA"),
        { QStringLiteral("CHAVE_CAIXA"), QStringLiteral("DATA"), QStringLiteral("HISTORICO"), QStringLiteral("VALOR"),
            QStringLiteral("NUMERO_CONTA"), QStringLiteral("FILIAL"), QStringLiteral("TURNO"),
            QStringLiteral("DEPARTAMENTO"), QStringLiteral("OPERADOR"), QStringLiteral("EXTRA_CAIXA") },
        { Proxima_Chave_Caixa(), dia.data, QStringLiteral("SALDO DE CAIXA"), QVariant::fromValue(saldo),
            contas_caixa::SaldoDeCaixa, RegrasCaixa::ler().filialDoCaixa(sessao().iCodigoFilial), dia.turno,
            dia.departamento, valorOperador(dia.operador), QStringLiteral("N") },
        unidade);
    Auditoria_Sistema(QStringLiteral("I"),
        QStringLiteral("INCLUIU LANÇAMENTO CAIXA / SALDO DE CAIXA - VALOR : ")
            + formatarComMascara(saldo, QStringLiteral("0.00")),
        unidade);
    unidade.commit();
    // Written after the commit, so the caller's variable is untouched when the day was already
    // closed, the balance was negative or an exception came up.
    if (saldoGravado)
        *saldoGravado = saldo;
    return ResultadoFechamento::Fechado;
}

} // namespace

ResultadoFechamento Grava_Fechamento_Caixa(const DiaDeCaixa& dia, Decimal* saldoGravado)
{
    // Held outside the repetition, so that each new attempt works with the same settings as the
    // first.
    const Config_Fixada configFixada; // the settings as this action found them, read once
    // A booking of another workstation met on the way: the closing runs again and counts it.
    return Repete_Se_Conflito([&] { return gravaFechamentoUmaVez(dia, saldoGravado); });
}

// State and balance are checked before the question, so that the user is not asked to confirm a
// closing already known to be impossible. An exception rolls into Cancelado or Falha and does not
// reach the caller.
ResultadoFechamento Fecha_Caixa(const DiaDeCaixa& dia)
{
    if (!Verifica_Acesso(QStringLiteral("CX_FECHAR"), true))
        return ResultadoFechamento::Cancelado;
    const auto jaFechado = [] {
        ExibeMsg(QStringLiteral("O caixa já foi fechado. Impossível fechar novamente."), kTitulo, MsgAviso);
        return ResultadoFechamento::JaFechado;
    };
    const auto falta = [](const Decimal& saldo) {
        ExibeMsg(QStringLiteral("Total de \"entradas\" não coincide com total de \"saidas\" deste caixa.|Falta de "
                                "caixa ..: ")
                + formatarComMascara(saldo, QStringLiteral(",##0.00")),
            kTitulo, MsgErro);
        return ResultadoFechamento::SaldoNegativo;
    };
    if (situacao(dia) != QLatin1String("A"))
        return jaFechado();
    const Decimal saldo = Saldo_Dia_Caixa(dia);
    if (saldo.negativo())
        return falta(saldo);
    if (ExibeMsg(QStringLiteral("Deseja realmente fechar o caixa atual(")
                + dia.data.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(")?"),
            kTitulo, MsgPergunta)
        != RespSim)
        return ResultadoFechamento::Cancelado;
    Decimal gravado;
    ResultadoFechamento resultado = ResultadoFechamento::Falha;
    try {
        resultado = Grava_Fechamento_Caixa(dia, &gravado);
    } catch (const AbortoSilencioso&) {
        return ResultadoFechamento::Cancelado;
    } catch (const std::exception& erro) {
        ExibeMsg(textoDoErro(erro) + QStringLiteral("|A Transação será cancelada"),
            QStringLiteral("ERRO AO FECHAR CAIXA"), MsgErro);
        return ResultadoFechamento::Falha;
    }
    switch (resultado) {
    case ResultadoFechamento::JaFechado:
        return jaFechado();
    // The refused attempt hands back no balance, so it is computed again for the message. This
    // happens outside that unit, and the amount shown is the one at this moment.
    case ResultadoFechamento::SaldoNegativo:
        // A movement booked since the question turned the balance negative.
        return falta(Saldo_Dia_Caixa(dia));
    // What remains here is Fechado, since the writing routine answers with that, JaFechado or
    // SaldoNegativo.
    default:
        break;
    }
    ExibeMsg(QStringLiteral("Caixa fechado com sucesso."), kTitulo, MsgInformacao);
    return resultado;
}

} // namespace pellurix
