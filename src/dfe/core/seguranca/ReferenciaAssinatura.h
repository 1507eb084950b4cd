#pragma once

#include "dfe/core/texto/DigestSSL.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <libxml/tree.h>

namespace pellurix::dfe {

// One enveloped signature as the checker reads it: the element its Reference names and the methods it
// declares, each one of those our signatures use.
struct ReferenciaAssinatura {
    xmlNode* assinatura = nullptr; // the Signature element
    xmlNode* signedInfo = nullptr;
    xmlNode* elemento = nullptr; // the element the Reference names: what is verified
    bool envelopada = false; // the enveloped-signature transform: the Signature is left out of the digest
    TSSLDgst dgstReferencia = TSSLDgst::dgstSHA1; // DigestMethod
    TSSLDgst dgstAssinatura = TSSLDgst::dgstSHA1; // SignatureMethod
    QByteArray digestValue; // decoded
    QByteArray signatureValue; // decoded
    QByteArray certificado; // Base64 of X509Certificate
};

// The Signature that goes with `infElement`: the last one among the signed element's siblings (or after
// it), else the document element's last child.
xmlNode* LocalizarNoAssinatura(xmlDoc* doc, const QString& infElement);

// Finds the Signature of the element named `infElement` and resolves its one Reference. A URI "#id" names
// the one element that carries that Id; a repeated Id, a referenced element of another name, or one that
// is not beside its Signature (inside `docElement`, when given) is refused, so that what a caller later
// reads by name or by place is what was verified. A document that holds several elements of that name (a
// batch of notes or events, an event with the authority's answer) gets one reference each: every one of
// them must sit beside its own Signature, the only one among its siblings, whose Reference names that very
// element; one without, or a Signature that names another, is refused. Methods other than inclusive C14N
// 1.0, the enveloped transform, SHA-1/256/512 digests and RSA with those are refused too. The answer is
// empty when the signatures can be checked, else the reason.
QString LerReferenciasAssinatura(
    xmlDoc* doc, const QString& infElement, const QString& docElement, QList<ReferenciaAssinatura>& referencias);

} // namespace pellurix::dfe
