#pragma once

#include <QStringList>
#include <memory>
#include <openssl/types.h>

namespace pellurix::dfe {

// Where a store of trusted authorities is read from.
struct FontesAutoridades {
    // OpenSSL's own default file and folder of authorities.
    bool padraoDoOpenSSL = false;
    // PEM bundles; each must be readable.
    QStringList arquivos;
    // Folders of certificates named by subject hash, looked up while a chain is checked.
    QStringList pastas;
    // Verification flags of the store (X509_V_FLAG_...).
    unsigned long bandeiras = 0;
};

// The store of those authorities. Reading a bundle decodes every certificate in it, far more work than
// checking one chain, and a chain is checked on every connection and every signature; so a store is kept
// per set of sources, shared by the threads that check (they only read it), and read again when a bundle's
// bytes change. nullptr when a source cannot be read; such a store is never kept.
std::shared_ptr<X509_STORE> autoridadesGuardadas(const FontesAutoridades& fontes);

} // namespace pellurix::dfe
