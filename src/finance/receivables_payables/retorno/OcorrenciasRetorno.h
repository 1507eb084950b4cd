#pragma once

#include "finance/receivables_payables/retorno/RegistrosRetorno.h"

// The words of the banks' occurrence and reason codes, as the return report prints them. Bank 237 keeps
// the reasons of each occurrence under it; bank 422's reasons are not read from its files. A code without a
// text gives an empty text.
namespace pellurix::retorno {

QString Texto_Ocorrencia_Retorno(const QString& banco, int ocorrencia);
QString Texto_Motivo_Retorno(const QString& banco, int ocorrencia, int motivo);

} // namespace pellurix::retorno
