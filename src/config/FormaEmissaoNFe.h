#pragma once

#include "dfe/core/tabelas/Enumerados.h"

#include <QString>

// The NF-e's send mode, as a branch's setting (Nota_Fiscal_Eletronica_FormaEmissao) names it.
namespace pellurix {

// The mode of the setting (any letter case) for an issuer of the state `uf`: "Normal on-line" the normal
// emission; "Contingencia SCAN" (a service closed in 2014) the state's virtual contingency authority, SVC-AN or
// SVC-RS; anything else the off-line contingency the note is printed in and sent later.
dfe::TdfxTipoEmissao formaEmissaoNFe(const QString& configurada, const QString& uf);
// The mode's name, as the notice and the send page tell it.
QString nomeFormaEmissaoNFe(dfe::TdfxTipoEmissao forma);

} // namespace pellurix
