#pragma once

#include "shared/core/Erros.h"

namespace pellurix::dfe {

// Every failure of the fiscal-document code, with its Portuguese text.
class EDfxDFeException : public Erro {
public:
    using Erro::Erro;
};

// A certificate whose private key may not be exported.
class EDfxDFeExceptionNoPrivateKey : public EDfxDFeException {
public:
    using EDfxDFeException::EDfxDFeException;
};

} // namespace pellurix::dfe
