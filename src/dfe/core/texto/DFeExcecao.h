#pragma once

#include "shared/core/Erros.h"

// The exception of all fiscal-document code: a Portuguese text for the user. The NF-e and NFS-e
// components derive their own from it.
namespace pellurix::dfe {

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
