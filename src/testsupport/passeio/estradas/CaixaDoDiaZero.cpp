/*
 * Runs a batch of bookings with a register open on their date, closes afterwards only a register
 * it opened itself, and returns the failures as texts, an empty list meaning none.
 */
#include "testsupport/passeio/estradas/CaixaDoDiaZero.h"

#include "finance/cash/DiaCaixa.h"
#include "finance/cash/FechamentoCaixa.h"
#include "shared/caixa/AberturaCaixa.h"
#include "shared/caixa/RegrasCaixa.h"
#include "shared/caixa/TomadaDiaCaixa.h"
#include "shared/core/Sessao.h"

namespace pellurix::passeio {

QStringList noCaixaDoDiaZero(const QDate& dia, const QString& oque, const std::function<QStringList()>& lancar)
{
    const QString data = dia.toString(QStringLiteral("dd/MM/yyyy"));
    const QString operador = RegrasCaixa::ler().porOperador ? QString::number(sessao().iCodigoUsuario) : QString();
    // Taken before the bookings and used again after them, so a register found already open is
    // left open.
    const bool abrir = !Dia_Caixa_Aberto_Da_Data(dia, operador);
    // The next shift when an earlier one of the day was closed (the preparation before this one).
    const QString turno = Proximo_Turno_Caixa(dia, QStringLiteral("LOJA")).value_or(QStringLiteral("01"));
    // A refused opening returns here, before `lancar` runs, so its bookings are not attempted.
    if (abrir && !Abre_Caixa(turno, QStringLiteral("LOJA"), data, operador))
        return { QStringLiteral("caixa de %1 não aberto para %2").arg(data, oque) };
    QStringList falhas = lancar();
    // Reached even when `lancar` reported failures; a closing that fails adds its text after
    // theirs.
    if (abrir) {
        const auto caixa = Dia_Caixa_Aberto_Da_Data(dia, operador);
        if (!caixa || Fecha_Caixa(*caixa) != ResultadoFechamento::Fechado)
            falhas << QStringLiteral("caixa de %1 não fechado depois de %2").arg(data, oque);
    }
    return falhas;
}

} // namespace pellurix::passeio
