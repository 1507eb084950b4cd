#pragma once

#include "dfe/core/xml/Gerador.h"

#include <QString>

// The signature values of a document already signed, written back as its Signature element when the
// document is written again from its model (NF-e, events, number-range invalidations).
namespace pellurix::dfe {

class TSignature {
public:
    TGerador Gerador; // its own writer; the element is in Gerador.ArquivoFormatoXML
    QString URI; // written as it stands ("#NFe...")
    QString DigestValue;
    QString SignatureValue;
    QString X509Certificate;

    // Copies the four texts.
    void Assign(const TSignature& origem);
    // Writes the element (RSA-SHA1, Canonical XML 1.0, enveloped); an empty value becomes an empty element
    // pair. False once the writer has recorded an alert.
    bool GerarXML();
};

} // namespace pellurix::dfe
