/*
 * Turns two typed dates into a period, or into nothing when either does not convert; the order of
 * the two dates is not compared here.
 */
#include "reports/management/PeriodoGerencial.h"

#include "shared/datas/Datas.h"
#include "shared/mensagens/ExibeMsg.h"

namespace pellurix::relatorios {

std::optional<Periodo> Le_Periodo_Gerencial(
    const QString& dataInicial, const QString& dataFinal, const QString& tituloErro)
{
    // Formata_Data_MDA says what is wrong with a date that does not convert.
    const bool inicialLida = !Formata_Data_MDA(dataInicial.trimmed()).isEmpty();
    // The final date is tried only once the initial one has converted, so a single call complains
    // about one date at most.
    const bool finalLida = inicialLida && !Formata_Data_MDA(dataFinal.trimmed()).isEmpty();
    if (!inicialLida || !finalLida) {
        if (!tituloErro.isEmpty())
            ExibeMsg(QStringLiteral("Preencha corretamente a data inicial e |a data final, para a emissão do relatório."),
                tituloErro, MsgErro);
        return std::nullopt;
    }
    // Both results are dereferenced without a test, so this must stay below the early return.
    return Periodo { *lerData(dataInicial), *lerData(dataFinal) };
}

} // namespace pellurix::relatorios
