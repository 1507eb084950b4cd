#pragma once

#include <QString>
#include <QStringList>

namespace pellurix {

// Consults the NF-e of that sales document at the tax authority by its stored access key, tells the result
// and aligns the stored status with it. Progress lines go to the memo. An error during the consultation is
// told and the consultation made again, at most three times in all; then nothing is written. True when the
// stored status was changed (the caller's list is read again).
bool Consulta_NFe_Pela_Chave(QStringList& memo, int chaveVenda, const QString& protocolo, const QString& statusSistema);

} // namespace pellurix
