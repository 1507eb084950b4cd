/*
 * Checks what the operator typed about instalments and packs it into one delimited text, or
 * reports the first problem with the field it belongs to. The full check also tries the split of
 * the amount before accepting it, while the tablet check has no amount to split. The split and
 * first due date calculations keep no state and can be called on their own for a preview. Opening
 * the dialog goes through a function registered at run time, which is the only shared state here.
 */
#include "finance/receivables_payables/DialogoParcelas.h"

#include "platform/Relogio.h"
#include "shared/data/SqlGenerico.h"
#include "shared/datas/Datas.h"
#include "shared/financeiro/Parcelamento.h"
#include "shared/numeros/FormatoNumero.h"

#include <algorithm>
#include <optional>

namespace pellurix {

namespace {
std::function<QString(bool, const PreenchimentoParcelas&)>& dialogoRegistrado()
{
    static std::function<QString(bool, const PreenchimentoParcelas&)> dialogo;
    return dialogo;
}
// The message is decoded as UTF-8 because it carries accents; the field is a plain object name.
// The result has an empty answer text, and aviso keeps its default, false.
ConferenciaParcelas recusa(const char* mensagem, const char* campo)
{
    return { {}, QString::fromUtf8(mensagem), QString::fromLatin1(campo) };
}
ConferenciaParcelas aviso(const char* mensagem, const char* campo)
{
    ConferenciaParcelas c = recusa(mensagem, campo);
    c.aviso = true;
    return c;
}

// A plan counts as existing when its name is not blank. Codes of 0 or below are turned down
// without a lookup, which lets callers pass 0 for a code they could not read.
bool planoExiste(int codigo)
{
    return codigo > 0
        && !MostraCampo_Txt(QStringLiteral("PLANOS_PG"), QStringLiteral("CODIGO_PLANO"), QString::number(codigo),
            QStringLiteral("NOME"))
                .trimmed()
                .isEmpty();
}

// An empty text gives no value rather than 0, so callers can tell "not a number" from a typed
// zero.
std::optional<int> inteiro(const QString& texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    return ok ? std::optional(n) : std::nullopt;
}
} // namespace

ConferenciaParcelas Confere_Parcelas(const RespostaParcelas& r)
{
    QString textoEntrada = r.valorEntrada.trimmed();
    // The dots go first and the comma then becomes the decimal point: "1.234,56" turns into
    // "1234.56". In the opposite order the new decimal point would be removed too.
    textoEntrada.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    // Text that is no number becomes -1, so it meets the same refusal as a typed negative value;
    // an empty field means no down payment.
    const Decimal entrada = textoEntrada.isEmpty() ? Decimal() : Decimal::parse(textoEntrada).value_or(Decimal(-1));
    if (entrada.negativo())
        return recusa("Valor de entrada inválido.", "c_ValorEntrada");
    // Without a down payment its plan is not kept.
    const QString planoEntrada = entrada > Decimal() ? r.planoEntrada.trimmed() : QString();
    if (entrada > Decimal() && !planoExiste(inteiro(planoEntrada).value_or(0)))
        return aviso("Plano de pagamento da ENTRADA inválido.|Informe um plano de pagamento válido para a ENTRADA.",
            "codPlanoEntrada");
    // Something must be left to split: with a total of 100, a down payment of 100 is refused and
    // 99,99 passes.
    if (entrada > Decimal() && entrada >= r.total)
        return aviso("O Valor da Entrada é maior ou igual ao valor total.|Informe um valor de entrada válido.",
            "c_ValorEntrada");
    const std::optional<int> quantidade = inteiro(r.quantidade);
    if (!quantidade)
        return recusa(
            "Nr. de parcelas inválido.|Digite um número válido informando |quantidade de parcelas a ser gerado.",
            "C_Nro_parc");
    if (*quantidade <= 0)
        return aviso("O Nr. de parcelas deve ser maior que zero.", "C_Nro_parc");
    const int plano = inteiro(r.plano).value_or(0);
    if (!planoExiste(plano))
        return aviso("Plano de pagamento inválido.|Informe um plano de pagamento válido.", "C_Plano");
    const std::optional<int> vencer = inteiro(r.vencer);
    if (!vencer || *vencer < 0)
        return recusa("Intervalo de vencimento(s) inválido.|Digite o intervalo de dias entre cada parcela.", "C_Vencer");
    // Day 0 or 32 of a month is no due date.
    if (r.todoDia && (*vencer < 1 || *vencer > 31))
        return recusa("O dia do vencimento tem que estar entre 1 e 31.", "C_Vencer");
    // A trial split whose values are thrown away; only its validity counts. With two decimal
    // places, 0,05 in 10 instalments is refused because there is not a cent for each.
    if (!Calcula_Valor_Parcelas(r.total, entrada, *quantidade, Casas_Decimais_Moeda()).valida)
        return recusa("Valor das parcelas inválido.|Verifique a entrada e número de parcelas informado.", "C_Nro_parc");
    // An empty or unreadable start date becomes today without a message.
    QDate inicio = lerData(r.inicio).value_or(QDate());
    if (!inicio.isValid())
        inicio = plataforma::hoje();
    ConferenciaParcelas c;
    // Plan 2, three instalments every 30 days and no down payment give
    // "CN|3|000002+30^*dd/MM/yyyy-0", with the start date in place of the pattern. The separators
    // stay even when the down-payment plan between "^" and "*" is empty.
    c.respostaParcelas = QString(r.todoDia ? QLatin1Char('T') : QLatin1Char('C'))
        + (entrada > Decimal() ? QLatin1Char('S') : QLatin1Char('N')) + QLatin1Char('|') + QString::number(*quantidade)
        + QLatin1Char('|') + QStringLiteral("%1").arg(plano, 6, 10, QLatin1Char('0')) + QLatin1Char('+')
        + QString::number(*vencer) + QLatin1Char('^') + planoEntrada + QLatin1Char('*')
        + inicio.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char('-')
        + (entrada > Decimal() ? entrada.normalizado().toString() : QStringLiteral("0"));
    return c;
}

ValorParcelas Calcula_Valor_Parcelas(const Decimal& total, const Decimal& entrada, int n, int casas)
{
    ValorParcelas v;
    v.parcelas = DivideEmParcelas(total - entrada, n, casas);
    v.valida = !v.parcelas.isEmpty();
    if (!v.valida)
        return v;
    // The remainder goes to the first instalments, so the last one bears the ordinary value. 100
    // in 3 gives 33,34 + 33,33 + 33,33: parcela 33,33, primeira 33,34, primeiras 1.
    v.parcela = v.parcelas.last();
    v.primeira = v.parcelas.first();
    if (v.primeira != v.parcela)
        v.primeiras = int(std::count(v.parcelas.cbegin(), v.parcelas.cend(), v.primeira));
    return v;
}

QDate Calcula_Primeiro_Vencimento(bool todoDia, int& vencer, const QDate& hoje)
{
    vencer = std::min(vencer, 31);
    if (!todoDia)
        return hoje.addDays(vencer);
    // A day of 0 or below counts as day 1, without being written back.
    const int dia = std::max(vencer, 1);
    const QDate nesteMes(hoje.year(), hoje.month(), dia);
    if (!nesteMes.isValid()) {
        // A day this month lacks steps back to its last day, which becomes the day asked.
        vencer = hoje.daysInMonth();
        // Runs at most once more, since the day is now one this month has. Day 31 asked on 10
        // April becomes 30 and gives 30 April; asked on 30 April itself it gives 30 May.
        return Calcula_Primeiro_Vencimento(true, vencer, hoje);
    }
    if (nesteMes > hoje)
        return nesteMes;
    const QDate proximo = hoje.addMonths(1);
    // Here the day is shortened for the result alone: day 30 asked on 30 January gives the last
    // day of February, while vencer stays 30.
    return QDate(proximo.year(), proximo.month(), std::min(dia, proximo.daysInMonth()));
}

// The answer stops after the days: three instalments of plan 2 every 30 days with a down payment
// give "CS|3|000002+30".
ConferenciaParcelas Confere_Parcelas_Tablet(const RespostaParcelasTablet& r)
{
    const std::optional<int> quantidade = inteiro(r.quantidade);
    if (!quantidade)
        return recusa(
            "Nr. de parcelas inválido.|Digite um número válido informando |quantidade de parcelas a ser gerado.",
            "C_Nro_parc");
    if (*quantidade <= 0) {
        ConferenciaParcelas c = recusa("O Nr. de parcelas deve ser maior que zero.", "C_Nro_parc");
        c.aviso = true;
        return c;
    }
    const int plano = inteiro(r.plano).value_or(0);
    if (!planoExiste(plano)) {
        ConferenciaParcelas c = recusa("Plano de pagamento inválido.|Informe um plano de pagamento válido.", "C_Plano");
        c.aviso = true;
        return c;
    }
    const std::optional<int> vencer = inteiro(r.vencer);
    if (!vencer)
        return recusa(
            "Intervalo de vencimento(s) inválido.|Digite o intervalo de dias entre cada parcela.", "C_Vencer");
    ConferenciaParcelas c;
    c.respostaParcelas = QString(r.todoDia ? QLatin1Char('T') : QLatin1Char('C'))
        + (r.comEntrada ? QLatin1Char('S') : QLatin1Char('N')) + QLatin1Char('|') + QString::number(*quantidade)
        + QLatin1Char('|') + QStringLiteral("%1").arg(plano, 6, 10, QLatin1Char('0')) + QLatin1Char('+')
        + QString::number(*vencer);
    return c;
}

void registrarDialogoParcelas(std::function<QString(bool tablet, const PreenchimentoParcelas&)> dialogo)
{
    dialogoRegistrado() = std::move(dialogo);
}

// The function is looked up at each call, so a dialog registered later is used from the next call
// on.
QString Dialogo_Gerar_Parcelas(bool tablet, const PreenchimentoParcelas& preenchimento)
{
    return dialogoRegistrado() ? dialogoRegistrado()(tablet, preenchimento) : QString();
}

} // namespace pellurix
