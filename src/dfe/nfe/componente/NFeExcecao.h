#pragma once

#include "dfe/core/texto/DFeExcecao.h"

namespace pellurix::dfe::nfe {

// The errors of the NF-e library.
class EDfxNFeException : public EDfxDFeException {
public:
    using EDfxDFeException::EDfxDFeException;
};

} // namespace pellurix::dfe::nfe
