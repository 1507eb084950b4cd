#pragma once

#include "shared/core/Erros.h"

// The exception of all fiscal-document code: a Portuguese text for the user. The NF-e and NFS-e
// components derive their own from it.
namespace pellurix::dfe {

class EDfxDFeException : public Erro {
public:
    using Erro::Erro;
};

// The services table holds no address for the service asked (no section for the state or authority, or no key of
// the service in it): nothing was sent, and the table is what to mend, not the document.
class EDfxServicoNaoEncontrado : public EDfxDFeException {
public:
    using EDfxDFeException::EDfxDFeException;
};

// A certificate whose private key may not be exported.
class EDfxDFeExceptionNoPrivateKey : public EDfxDFeException {
public:
    using EDfxDFeException::EDfxDFeException;
};

} // namespace pellurix::dfe
