/*
 * Chains three text passes, innermost first: the base reader's normalization, prefix removal, then
 * return-text normalization.
 */
#include "dfe/nfse/leitura/NFSeR_ISSNet204.h"

#include "dfe/core/xml/XmlBase.h"

namespace pellurix::dfe::nfse {

QString TNFSeR_ISSNet204::NormatizarXml(const QString& xml)
{
    return NormatizarXmlRetorno(RemoverPrefixosDesnecessarios(TNFSeR_ABRASFv2::NormatizarXml(xml)));
}

} // namespace pellurix::dfe::nfse
