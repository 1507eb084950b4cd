#pragma once

#include <QString>

// CONFIG keys of the own bank slips' remittance numbers, written by the new-day reset and by the
// remittance run: one spelling for both.
namespace pellurix::chaves_remessa {

// Daily file sequences, reset to "00" on the first start of a day.
inline const QString kSeqDiariaBancoBrasil = QStringLiteral("FINANCEIRO-001-NR_SEQ_REMESSA_DIA");
inline const QString kSeqDiariaBradesco = QStringLiteral("Financeiro-NR_SEQ_MOV_DIARIA");
inline const QString kSeqSafra = QStringLiteral("Financeiro-422-NR_SEQ_REMESSA"); // also Safra's remittance number
// Remittance numbers (last used), never reset.
inline const QString kRemessaBancoBrasil = QStringLiteral("FINANCEIRO-001-NR_SEQ_REMESSA");
inline const QString kRemessaBradesco = QStringLiteral("Financeiro-NR_SEQ_REMESSA");
// Safra's counter of nosso números (last used).
inline const QString kContadorSafra = QStringLiteral("Financeiro-422-NossoNumero");

} // namespace pellurix::chaves_remessa
