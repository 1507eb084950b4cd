#include "finance/receivables_payables/DialogoParcelas.h"

#include "platform/Relogio.h"
#include "shared/data/SqlGenerico.h"
#include "shared/datas/Datas.h"
#include "shared/financeiro/Parcelamento.h"

#include <optional>

namespace pellurix {

namespace {
std::function<QString(bool, const PreenchimentoParcelas&)>& dialogoRegistrado()
{
    static std::function<QString(bool, const PreenchimentoParcelas&)> dialogo;
    return dialogo;
}
ConferenciaParcelas recusa(const char* mensagem, const char* campo)
{
    return { {}, QString::fromUtf8(mensagem), QString::fromLatin1(campo) };
}

bool planoExiste(int codigo)
{
    return codigo > 0
        && !MostraCampo_Txt(QStringLiteral("PLANOS_PG"), QStringLiteral("CODIGO_PLANO"), QString::number(codigo),
            QStringLiteral("NOME"))
                .trimmed()
                .isEmpty();
}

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
    textoEntrada.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    const Decimal entrada = textoEntrada.isEmpty() ? Decimal() : Decimal::parse(textoEntrada).value_or(Decimal(-1));
    if (entrada.negativo())
        return recusa("Valor de entrada inválido.", "c_ValorEntrada");
    if (entrada > Decimal() && !planoExiste(inteiro(r.planoEntrada).value_or(0)))
        return recusa("Informe um plano de pagamento cadastrado para a entrada.", "codPlanoEntrada");
    if (entrada >= r.total && entrada > Decimal())
        return recusa("O valor de entrada tem que ser menor que o valor total.", "c_ValorEntrada");
    const std::optional<int> quantidade = inteiro(r.quantidade);
    if (!quantidade || *quantidade <= 0)
        return recusa("O número de parcelas tem que ser um número inteiro maior que zero.", "C_Nro_parc");
    const int plano = inteiro(r.plano).value_or(0);
    if (!planoExiste(plano))
        return recusa("Plano de pagamento não cadastrado.", "C_Plano");
    const std::optional<int> vencer = inteiro(r.vencer);
    if (!vencer || *vencer < 0)
        return recusa("O vencimento tem que ser um número inteiro de dias.", "C_Vencer");
    // Day 0 or 32 of a month is no due date.
    if (r.todoDia && (*vencer < 1 || *vencer > 31))
        return recusa("O dia do vencimento tem que estar entre 1 e 31.", "C_Vencer");
    if (!PodeDividirEmParcelas(r.total - entrada, *quantidade, 2))
        return { {}, Mensagem_Divisao_Parcelas(r.total - entrada, *quantidade), QStringLiteral("C_Nro_parc") };
    QDate inicio = lerData(r.inicio).value_or(QDate());
    if (!inicio.isValid())
        inicio = plataforma::hoje();
    ConferenciaParcelas c;
    c.respostaParcelas = QString(r.todoDia ? QLatin1Char('T') : QLatin1Char('C'))
        + (entrada > Decimal() ? QLatin1Char('S') : QLatin1Char('N')) + QLatin1Char('|') + QString::number(*quantidade)
        + QLatin1Char('|') + QStringLiteral("%1").arg(plano, 6, 10, QLatin1Char('0')) + QLatin1Char('+')
        + QString::number(*vencer) + QLatin1Char('^') + r.planoEntrada.trimmed() + QLatin1Char('*')
        + inicio.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char('-')
        + (entrada > Decimal() ? entrada.normalizado().toString() : QStringLiteral("0"));
    return c;
}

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

QString Dialogo_Gerar_Parcelas(bool tablet, const PreenchimentoParcelas& preenchimento)
{
    return dialogoRegistrado() ? dialogoRegistrado()(tablet, preenchimento) : QString();
}

} // namespace pellurix
