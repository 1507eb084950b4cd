/*
 * Writes the version attribute with two decimals; an uninformed version gives versao="2.00".
 */
#include "dfe/nfe/modelo/NFe.h"

namespace pellurix::dfe::nfe {

QString TInfNFe::GetVersaoStr() const
{
    return QStringLiteral("versao=\"%1\"").arg(GetVersao(), 0, 'f', 2);
}

} // namespace pellurix::dfe::nfe
