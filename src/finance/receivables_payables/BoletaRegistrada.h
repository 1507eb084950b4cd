#pragma once

#include "shared/core/Decimal.h"

#include <QList>
#include <QString>
#include <optional>

// A receivable whose slip is registered at the bank (billed, with the nosso número its remittance or print stored):
// the bank goes on taking payment of that slip as it was registered, whatever is done to the receivable here.
// Splitting it, deleting it or changing its value is done only after the user is told so.
namespace pellurix {

struct BoletaRegistrada {
    QString numero;
    QString nossoNumero;
    QString banco; // CODIGO_PORTADOR
    Decimal valor; // the value it was registered with (the receivable's, as stored)
};

// The registered slip of the receivable; nothing when it has none.
std::optional<BoletaRegistrada> Le_Boleta_Registrada(qint64 ordem);

enum class MudancaBoleta { Parcelar, Excluir, AlterarValor, Agrupar };

// The question (title "BOLETA REGISTRADA NO BANCO") for the receivables among `ordens` with a registered slip:
// what stays payable at the bank and what a payment of it will then do. True to go on: answered Sim, or none of
// them has a registered slip.
bool Confirma_Mudanca_Boleta_Registrada(
    const QList<qint64>& ordens, MudancaBoleta mudanca, const Decimal& novoValor = {});

} // namespace pellurix
