#pragma once

#include <QString>

namespace pellurix {

// Gives the branch prices of its own: every global price row (no branch) that the branch does not have
// yet for its product and price group is copied for it, in one unit of work, each new row keyed by the
// shared key generator. Ticking the option again copies only what is missing. The error text on failure
// (nothing copied), empty on success.
QString Copia_Precos_Filial(int filial);

// The pass phrase that lets the developer's data be left out of the printed order, compared with the
// hash of the installation (branch 1).
bool Confere_Palavra_Passe_Dados_SW(const QString& frase);
inline const QString kChavePalavraPasseDadosSW = QStringLiteral("GERAL-HASH_PALAVRA_PASSE_DADOS_SW");

} // namespace pellurix
