#pragma once

#include "dfe/nfe/tabelas/ConversaoNFe.h"

#include <QString>

// The descriptive texts the DANFE prints for freight, vehicles and weapons. A code outside a table
// gives the code followed by "NÃO DEFINIDO" or "NÃO DEFINIDA", never an error.
namespace pellurix::dfe::nfe {

// Before layout 4.00 the first two modalities are named after the issuer and the recipient.
QString modFreteToDesStr(TdfxModalidadeFrete v, TdfxVersaoDF versao);
QString tpOpToDesStr(TdfxTipoOperacaoVeic v);
QString condVeicToDesStr(TdfxCondicaoVeiculo v);
QString tpArmaToDesStr(TdfxTipoArma v);
// Case-sensitive: only "R" and "N".
QString VINToDesStr(const QString& codigo);
QString tpRestToDesStr(int codigo);
QString espVeicToDesStr(int codigo);
QString cCorDENATRANToDesStr(const QString& codigo);
QString tpVeicToDesStr(int codigo);
QString tpCombToDesStr(const QString& codigo);

} // namespace pellurix::dfe::nfe
