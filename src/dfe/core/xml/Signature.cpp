/*
 * Rebuilds a Signature element from values that were computed elsewhere; nothing is signed or
 * digested here. The caller fills the four texts, directly or through Assign, then calls GerarXML
 * and takes the result from Gerador.
 */
#include "dfe/core/xml/Signature.h"

namespace pellurix::dfe {

// Gerador is left out: the target keeps its own writer and any text already in it until GerarXML
// runs again.
void TSignature::Assign(const TSignature& origem)
{
    URI = origem.URI;
    DigestValue = origem.DigestValue;
    SignatureValue = origem.SignatureValue;
    X509Certificate = origem.X509Certificate;
}

// Writes the element from the outside in, in the sequence the XML Signature schema prescribes:
// SignedInfo, SignatureValue, KeyInfo. Clearing the text first makes a repeated call replace the
// element instead of appending a second one.
bool TSignature::GerarXML()
{
    Gerador.ArquivoFormatoXML.clear();
    Gerador.Opcoes.TagVaziaNoFormatoResumido = false;
    // These tags sit one level further left than their nesting would put them.
    Gerador.TagsSemIdentacao = QStringLiteral(
        "|Reference URI|SignatureMethod|Transform Algorithm=\"http://www.w3.org/TR|/Transforms|/Reference|");
    // Keeps the type, limits and flag the same for the three values.
    const auto valor
        = [this](const QString& id, const QString& tag, const QString& conteudo, const QString& descricao) {
              Gerador.wCampo(TTipoCampoXML::tcTexto, id, tag, 0, 999, 1, conteudo, descricao, false);
          };
    // Named twice, as canonicalization method and as second transform.
    const QString c14n = QStringLiteral("http://www.w3.org/TR/2001/REC-xml-c14n-20010315");

    Gerador.wGrupo(QStringLiteral("Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\""), QStringLiteral("XS01"));
    Gerador.wGrupo(QStringLiteral("SignedInfo"), QStringLiteral("XS02"));
    Gerador.wGrupo(QStringLiteral("CanonicalizationMethod Algorithm=\"%1\"/").arg(c14n), QStringLiteral("XS03"));
    Gerador.wGrupo(QStringLiteral("SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/"),
        QStringLiteral("XS05"));
    Gerador.wGrupo(QStringLiteral("Reference URI=\"%1\"").arg(URI), QStringLiteral("XS07"));
    Gerador.wGrupo(QStringLiteral("Transforms"), QStringLiteral("XS10"));
    // Transforms apply in the order written: the signature itself is taken out first, then the
    // rest is canonicalized into the bytes that were digested. Swapping them would describe
    // another calculation.
    Gerador.wGrupo(QStringLiteral("Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/"),
        QStringLiteral("SX12"));
    Gerador.wGrupo(QStringLiteral("Transform Algorithm=\"%1\"/").arg(c14n), QStringLiteral("SX12"));
    Gerador.wGrupo(QStringLiteral("/Transforms"));
    Gerador.wGrupo(
        QStringLiteral("DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/"), QStringLiteral("XS15"));
    valor(QStringLiteral("XS17"), QStringLiteral("DigestValue"), DigestValue, QStringLiteral("Digest Value"));
    Gerador.wGrupo(QStringLiteral("/Reference"));
    Gerador.wGrupo(QStringLiteral("/SignedInfo"));
    valor(QStringLiteral("XS18"), QStringLiteral("SignatureValue"), SignatureValue, QStringLiteral("Signature Value"));
    Gerador.wGrupo(QStringLiteral("KeyInfo"), QStringLiteral("XS19"));
    Gerador.wGrupo(QStringLiteral("X509Data"), QStringLiteral("XS20"));
    valor(
        QStringLiteral("XS21"), QStringLiteral("X509Certificate"), X509Certificate, QStringLiteral("X509 Certificate"));
    Gerador.wGrupo(QStringLiteral("/X509Data"));
    Gerador.wGrupo(QStringLiteral("/KeyInfo"));
    Gerador.wGrupo(QStringLiteral("/Signature"));
    return Gerador.ListaDeAlertas.isEmpty();
}

} // namespace pellurix::dfe
