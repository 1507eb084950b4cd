#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace pellurix {

// Cancels the NF-e of that sales document: the user confirms the deadline warning, the XML (found in the
// branch folders or picked) gives key and protocol, a justification of 15 characters or more is typed, the
// event is sent with the issuing branch's CNPJ. Registered (135, 155): the document is marked cancelled with
// the status, and the answer is true. Progress lines go to the memo.
bool Cancela_NFe(int chaveVenda, QStringList& memo);

} // namespace pellurix
