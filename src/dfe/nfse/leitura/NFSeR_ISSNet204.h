#pragma once

#include "dfe/nfse/leitura/NFSeR_ABRASFv2.h"

// The reader of ISSNet 2.04 (Brasília): the ABRASF version 2 reader with the platform's answers freed of
// their namespace prefixes and transport formatting first.
namespace pellurix::dfe::nfse {

class TNFSeR_ISSNet204 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;

    QString NormatizarXml(const QString& xml) override;
};

} // namespace pellurix::dfe::nfse
