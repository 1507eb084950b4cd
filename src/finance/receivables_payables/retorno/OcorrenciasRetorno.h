#pragma once

#include "finance/receivables_payables/retorno/RegistrosRetorno.h"

// The words of the banks' occurrence and reason codes, as the return report prints them. Bank 237 keeps
// the reasons of each occurrence under it; bank 422's reasons are not read from its files. A code without a
// text gives an empty text.
namespace pellurix::retorno {

QString Texto_Ocorrencia_Retorno(const QString& banco, int ocorrencia);
QString Texto_Motivo_Retorno(const QString& banco, int ocorrencia, int motivo);

// The occurrences the bank's table names a liquidation (the slip paid, the money credited): 06 for both banks, which
// the settlement acts on; 15 and 17 of bank 237; 07, 15 and 41 of bank 422, which a user settles by hand.
bool Ocorrencia_Liquidacao(const QString& banco, const QString& ocorrencia);

} // namespace pellurix::retorno
