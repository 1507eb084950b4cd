/*
 * Works out what a client may still buy on credit, as limit minus open balance, separately for
 * boleto-type plans and post-dated cheques. The panel refresh stores those amounts in
 * CreditoDisponivel, and Precisa_Liberacao_Credito compares the charges with them, so it needs a
 * refresh before it. LiberacaoVendaLimiteCredNegativo does not use the stored amounts: it reads
 * limits and balances again and asks for a right for each kind exceeded.
 */
#include "sales/orders/LimiteCredito.h"

#include "platform/Relogio.h"
#include "sales/orders/ConsumidorPedido.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/seguranca/Acesso.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/texto/Texto.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QSqlQuery>
#include <optional>

namespace pellurix {

namespace {

// The client code as the number the tables hold; a text that is no code matches no client.
std::optional<qint64> codigoNumerico(const QString& codigoCliente)
{
    // The whole text must be a number: "12a" fails instead of being read as client 12.
    bool ok = false;
    const qint64 codigo = codigoCliente.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(codigo) : std::nullopt;
}

// First column of the statement as an exact amount; 0 for NULL, no row or a failed read (the balances
// fall back to nothing owed, as the limits' panel always did).
Decimal somaOuZero(const QString& sql, const QVariantList& valores)
{
    try {
        QSqlQuery q = Executa_Select(sql, valores);
        // A SUM over no rows still returns one row, holding NULL, so a client without debts
        // arrives here through decimalDoCampo and not through the second branch.
        return q.next() ? decimalDoCampo(q, 0) : Decimal();
    } catch (const ErroBanco&) {
        return {};
    }
}

struct LimitesCliente {
    Decimal credito; // LIMITE_CREDITO
    Decimal chequePre; // LIMITE_CHEQ_PRE
};

// A code that is no number and a client not in the table both get zero limits, meaning no credit
// rather than unlimited credit. Database errors are not caught here, unlike in somaOuZero.
LimitesCliente limitesDoCliente(const QString& codigoCliente)
{
    const auto codigo = codigoNumerico(codigoCliente);
    if (!codigo)
        return {};
    QSqlQuery q = Executa_Select(
        QStringLiteral("select LIMITE_CREDITO, LIMITE_CHEQ_PRE from CLIENTES where CODIGO_CLIENTE = ?"), { *codigo });
    if (!q.next())
        return {};
    return { decimalDoCampo(q, 0), decimalDoCampo(q, 1) };
}

QString valorPainel(const Decimal& valor)
{
    return formatarComMascara(valor, QStringLiteral(",##0.00"));
}

// One line of the refusal box: the label and the value right-aligned in 10 characters.
QString linhaCredito(const QString& rotulo, const Decimal& valor)
{
    return QStringLiteral("|") + rotulo + Alinha_Direita(formatarComMascara(valor, QStringLiteral("###,##0.00")), 10)
        + QStringLiteral(" . ");
}

QString blocoCredito(const QString& rotuloLimite, const Decimal& limite, const Decimal& saldo, const Decimal& valor,
    const Decimal& disponivel, const Decimal& excesso)
{
    // Only the amounts shown are raised to zero. With a limit of 100, a debt of 150 and a charge
    // of 30, the free amount is -50 and shows as 0, while the excess shows as 80 because it still
    // includes the 50 already overdrawn.
    const Decimal zero;
    return linhaCredito(rotuloLimite, limite)
        + linhaCredito(QStringLiteral("A dívida deste cliente nesse(s) plano(s) é de ..: "), saldo)
        + linhaCredito(QStringLiteral("Você está tentando passar valor neste plano, de : "), valor)
        + linhaCredito(QStringLiteral("O crédito disponível para este plano é de apenas: "),
            disponivel.negativo() ? zero : disponivel)
        + linhaCredito(
            QStringLiteral("Ultrapassa o disponível em .....................: "), excesso.negativo() ? zero : excesso)
        + QStringLiteral("|");
}

// Names the refused kind in its own message, so the caller only has to collect the answers.
bool direitoParaExcesso(const QString& direito, const QString& tipoPlano)
{
    if (Verifica_Acesso(direito, true))
        return true;
    ExibeMsg(QStringLiteral("Vendedor sem acesso para fechar esse documento,") + QStringLiteral("|")
            + QStringLiteral("com limite de crédito do cliente negativo para ") + tipoPlano,
        QStringLiteral("LIMITE CRÉDITO"), MsgErro);
    return false;
}

} // namespace

bool Controle_Limite_Credito_Ativo()
{
    // Only an exact capital "S" switches the control on; a blank or any other value leaves it off.
    return Le_Config(QStringLiteral("TXT"), QStringLiteral("Geral-Controlar_Lim_Cred")) == QLatin1String("S");
}

Decimal FxSaldoBolAcu(const QString& codigoCliente)
{
    const auto codigo = codigoNumerico(codigoCliente);
    if (!codigo)
        return {};
    // Counts open receivables whatever their due date or branch, as only the situation and the
    // client are filtered.
    return somaOuZero(QStringLiteral(" select sum(DR.VALOR) from DUP_REC DR  where DR.SITUACAO = 'A'"
                                     " And   DR.CODIGO_CLIENTE = ?"),
        { *codigo });
}

Decimal FxSaldoChePre(const QString& codigoCliente)
{
    const auto codigo = codigoNumerico(codigoCliente);
    if (!codigo)
        return {};
    // The comparison is strict: a cheque dated today no longer weighs on the limit.
    return somaOuZero(QStringLiteral(" select Sum(CP.VALOR_CHEQ) from CHEQ_PRE CP  where CP.CODIGO_CLIENTE = ?"
                                     " And   CP.DATA_DEPOSITO  > ?"),
        { *codigo, plataforma::hoje() });
}

int AtualizaPainelLimiteCredito(
    const QString& codigoCliente, const Decimal& totalProdutos, CreditoDisponivel& valores, QString& textoPainel)
{
    if (!Controle_Limite_Credito_Ativo())
        return 0;
    if (E_Cliente_Consumidor(codigoCliente)) {
        valores = {};
        textoPainel.clear();
        return 0;
    }
    const LimitesCliente limites = limitesDoCliente(codigoCliente);
    const Decimal boleto = limites.credito - FxSaldoBolAcu(codigoCliente);
    const Decimal cheque = limites.chequePre - FxSaldoChePre(codigoCliente);
    valores.boleto = boleto;
    valores.cheque = cheque;
    // With limits of 1000 and 500, receivables of 300, cheques of 100 and products of 900, boleto
    // is 700, cheque 400 and total 200, while the panel text shows 1100.
    valores.total = cheque + boleto - totalProdutos;
    // The document's total is not taken from the free amount shown: the panel tells what the client has.
    textoPainel = QStringLiteral("Limite Boleto/Acumulat/Promissória: ") + valorPainel(boleto)
        + QStringLiteral(" - Limite Cheq Pré-Datado: ") + valorPainel(cheque)
        + QStringLiteral(" >>> Limite Total Disponível: ") + valorPainel(cheque + boleto);
    return 1;
}

bool Precisa_Liberacao_Credito(const CreditoDisponivel& valores, const Decimal& valorBoleto, const Decimal& valorCheque)
{
    const Decimal zero;
    // A charge equal to the free amount needs no release. The total counts only when something is
    // charged on credit: with 700 and 400 free and products of 1200 the total is -100, so a boleto
    // charge of 600 asks although it fits its own limit.
    return valores.boleto < valorBoleto || valores.cheque < valorCheque
        || (valores.total < zero && (valorBoleto > zero || valorCheque > zero));
}

bool LiberacaoVendaLimiteCredNegativo(
    const QString& codigoCliente, bool planoAVista, const Decimal& valorBoleto, const Decimal& valorCheque)
{
    // The passes that need no figures come first, so a cash sale never reads limits or balances.
    if (!Controle_Limite_Credito_Ativo())
        return true;
    if (planoAVista || E_Cliente_Consumidor(codigoCliente))
        return true;

    const LimitesCliente limites = limitesDoCliente(codigoCliente);
    const Decimal saldoBoleto = FxSaldoBolAcu(codigoCliente);
    const Decimal saldoCheque = FxSaldoChePre(codigoCliente);
    const Decimal disponivelBoleto = limites.credito - saldoBoleto;
    const Decimal disponivelCheque = limites.chequePre - saldoCheque;
    // The kinds are judged apart: room left under the cheque limit does not cover a boleto excess.
    const Decimal excessoBoleto = valorBoleto - disponivelBoleto;
    const Decimal excessoCheque = valorCheque - disponivelCheque;

    const Decimal zero;
    // The charge itself must be above zero, because a client already over the limit has an excess
    // without buying: a limit of 100 and a debt of 150 give 50 for a charge of 0.
    const bool excedeBoleto = excessoBoleto > zero && valorBoleto > zero;
    const bool excedeCheque = excessoCheque > zero && valorCheque > zero;
    if (!excedeBoleto && !excedeCheque)
        return true;

    QString texto = QStringLiteral("Crédito do cliente é insuficiente para concluir esta venda a prazo. "
                                   "MSG-201411171917")
        + QStringLiteral("|");
    if (excedeBoleto)
        texto += blocoCredito(QStringLiteral("O créd cadastrado para Bol/Acum/Promis é .......: "), limites.credito,
            saldoBoleto, valorBoleto, disponivelBoleto, excessoBoleto);
    if (excedeCheque)
        texto += blocoCredito(QStringLiteral("O Crédito cadastrado para Cheque Pré é .........: "), limites.chequePre,
            saldoCheque, valorCheque, disponivelCheque, excessoCheque);
    // Shown before any right is asked, so whoever authorises has the figures first; one box holds
    // a block for each exceeded kind.
    ExibeMsg(texto, QStringLiteral("CRÉDITO VENDA A PRAZO"), MsgErro);

    // Each exceeded kind needs its own right; both are asked so the user learns every refusal at once.
    bool liberado = true;
    // The right is asked only for an exceeded kind, and a refusal here does not skip the question
    // below. One refusal is enough to hold the sale.
    if (excedeCheque && !direitoParaExcesso(QStringLiteral("PED_LIM_CRED_CH"), QStringLiteral("Cheque Pré .")))
        liberado = false;
    if (excedeBoleto
        && !direitoParaExcesso(QStringLiteral("PED_LIM_CRED_BO"), QStringLiteral("Boleto/ Acumulat/ Promissória .")))
        liberado = false;
    // The box above reads as a refusal: when the rights let the sale through, the user is told it goes on.
    if (liberado)
        ExibeMsg(QStringLiteral("Venda a prazo liberada acima do limite de crédito do cliente pelo acesso ao limite "
                                "de crédito.|A venda prossegue."),
            QStringLiteral("CRÉDITO VENDA A PRAZO"), MsgInformacao);
    return liberado;
}

} // namespace pellurix
