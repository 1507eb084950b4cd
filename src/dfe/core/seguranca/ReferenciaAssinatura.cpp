/*
 * Locates the XML-DSig signatures of a parsed document and turns each into a record of what it
 * covers and how it was made, without computing a digest or checking a key.
 * LerReferenciasAssinatura picks one of two paths by how many elements carry the signed name, and
 * both go through lerAssinatura, which reads the methods first, then resolves the URI, then
 * decodes the values. Errors travel as text, where empty means success. The records point into the
 * libxml2 tree, so the document must outlive them.
 */
#include "dfe/core/seguranca/ReferenciaAssinatura.h"

#include "dfe/core/seguranca/ArvoreLibXml2.h"

#include <QList>
#include <optional>

namespace pellurix::dfe {

using namespace libxml2;

namespace {
const QByteArray kC14N = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
const QByteArray kEnvelopada = "http://www.w3.org/2000/09/xmldsig#enveloped-signature";

std::optional<TSSLDgst> digestDeclarado(const QByteArray& algoritmo)
{
    if (algoritmo == "http://www.w3.org/2000/09/xmldsig#sha1")
        return TSSLDgst::dgstSHA1;
    if (algoritmo == "http://www.w3.org/2001/04/xmlenc#sha256")
        return TSSLDgst::dgstSHA256;
    if (algoritmo == "http://www.w3.org/2001/04/xmlenc#sha512")
        return TSSLDgst::dgstSHA512;
    // An unknown URI gives no value rather than a default, so lerMetodos can refuse it and quote
    // it.
    return std::nullopt;
}

std::optional<TSSLDgst> assinaturaDeclarada(const QByteArray& algoritmo)
{
    if (algoritmo == "http://www.w3.org/2000/09/xmldsig#rsa-sha1")
        return TSSLDgst::dgstSHA1;
    if (algoritmo == "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256")
        return TSSLDgst::dgstSHA256;
    if (algoritmo == "http://www.w3.org/2001/04/xmldsig-more#rsa-sha512")
        return TSSLDgst::dgstSHA512;
    return std::nullopt;
}

// The XML-DSig children of an element with that name, in order.
QList<xmlNode*> filhos(xmlNode* pai, const char* nome)
{
    QList<xmlNode*> achados;
    // Only direct children count, so an element of the same name deeper in the tree is not taken
    // for one of these. A null parent gives an empty list.
    for (xmlNode* no = pai ? pai->children : nullptr; no; no = no->next)
        if (nomeConfere(no, nome, kNsDsig))
            achados.append(no);
    return achados;
}

xmlNode* filho(xmlNode* pai, const char* nome)
{
    const QList<xmlNode*> achados = filhos(pai, nome);
    // A repeated child gives null just like a missing one, so no caller picks one of two
    // candidates by chance.
    return achados.size() == 1 ? achados.first() : nullptr;
}

QByteArray texto(xmlNode* no)
{
    if (!no)
        return {};
    // libxml2 allocates this text for the caller, so it is copied into the QByteArray and then
    // released with xmlFree.
    xmlChar* conteudo = xmlNodeGetContent(no);
    const QByteArray valor(reinterpret_cast<const char*>(conteudo));
    xmlFree(conteudo);
    return valor.trimmed();
}

QString naoPermitido(const QByteArray& algoritmo)
{
    return QStringLiteral("Erro: algoritmo não permitido na assinatura: \"%1\"").arg(QString::fromUtf8(algoritmo));
}

// Every element whose identifier has that value ("Id" in the fiscal layouts; some town halls' services
// write "ID" or "id", and a repeat under any of them is a repeat).
void porId(xmlNode* no, const QByteArray& id, QList<xmlNode*>& achados)
{
    // Walks siblings in a loop and children by recursion, in document order. An element is added
    // once even if two of its three attributes hold the value, so more than one entry means more
    // than one element.
    for (; no; no = no->next) {
        if (no->type != XML_ELEMENT_NODE)
            continue;
        if (atributo(no, "Id") == id || atributo(no, "ID") == id || atributo(no, "id") == id)
            achados.append(no);
        porId(no->children, id, achados);
    }
}

bool descendente(const xmlNode* no, const xmlNode* ancestral)
{
    // The walk starts at the node itself, so a node counts as its own descendant.
    for (; no; no = no->parent)
        if (no == ancestral)
            return true;
    return false;
}

// The methods of SignedInfo and of its one Reference.
QString lerMetodos(xmlNode* signedInfo, xmlNode* reference, ReferenciaAssinatura& r)
{
    const QByteArray canonizacao = atributo(filho(signedInfo, "CanonicalizationMethod"), "Algorithm");
    // The comparison is exact: the variant of C14N that keeps comments has a longer URI and is
    // refused.
    if (canonizacao != kC14N)
        return naoPermitido(canonizacao);
    const QByteArray metodoAssinatura = atributo(filho(signedInfo, "SignatureMethod"), "Algorithm");
    const auto assinatura = assinaturaDeclarada(metodoAssinatura);
    if (!assinatura)
        return naoPermitido(metodoAssinatura);
    // The signature and the reference keep separate digests, and the two need not be equal: RSA
    // with SHA-256 over a SHA-1 reference is read as declared.
    r.dgstAssinatura = *assinatura;
    const QByteArray metodoDigest = atributo(filho(reference, "DigestMethod"), "Algorithm");
    const auto digest = digestDeclarado(metodoDigest);
    if (!digest)
        return naoPermitido(metodoDigest);
    r.dgstReferencia = *digest;
    r.envelopada = false;
    // The transforms may come in either order, and one unknown algorithm refuses the whole
    // signature. Without an enveloped transform the flag stays false, which is no error here.
    for (xmlNode* transform : filhos(filho(reference, "Transforms"), "Transform")) {
        const QByteArray algoritmo = atributo(transform, "Algorithm");
        if (algoritmo == kEnvelopada)
            r.envelopada = true;
        else if (algoritmo != kC14N)
            return naoPermitido(algoritmo);
    }
    return {};
}

// The element the URI names, checked against the names and the place the caller expects.
QString resolverUri(xmlDoc* doc, xmlNode* assinatura, const QByteArray& uri, const QString& infElement,
    const QString& docElement, ReferenciaAssinatura& r)
{
    xmlNode* raiz = xmlDocGetRootElement(doc);
    if (uri.isEmpty()) {
        // An empty URI covers the whole document, so the root is the signed element and there is
        // no Id to look up.
        r.elemento = raiz;
    } else {
        // Only the plain form "#id" is resolved: "#A12" gives "A12", while "#" alone, an external
        // address or an xpointer expression is refused. The size test also ensures that the Id
        // searched for has at least one character.
        if (!uri.startsWith('#') || uri.size() < 2 || uri.startsWith("#xpointer("))
            return QStringLiteral("Erro: referência da assinatura não permitida: \"%1\"").arg(QString::fromUtf8(uri));
        const QByteArray id = uri.mid(1);
        QList<xmlNode*> achados;
        porId(raiz, id, achados);
        if (achados.isEmpty())
            return QStringLiteral("Erro: nenhum elemento do XML tem o Id \"%1\" da referência da assinatura")
                .arg(QString::fromUtf8(id));
        if (achados.size() > 1)
            return QStringLiteral("Erro: o Id \"%1\" aparece em mais de um elemento do XML").arg(QString::fromUtf8(id));
        r.elemento = achados.first();
        // The Id alone does not settle it: an element of another name could carry the Id, and the
        // caller would then read data that the signature does not cover.
        if (!infElement.isEmpty() && !nomeConfere(r.elemento, nomeLocal(infElement)))
            return QStringLiteral("Erro: a assinatura não se refere ao elemento \"%1\"").arg(infElement);
    }
    // Enveloped: the Signature beside the signed element, or inside it.
    const bool aoLado = r.elemento->parent == assinatura->parent;
    // With <doc><inf/><Signature/></doc> both share the parent doc and the first test passes. With
    // an empty URI the root is signed and a Signature within it passes the second test.
    if (!aoLado && !descendente(assinatura, r.elemento))
        return QStringLiteral("Erro: o elemento assinado (%1) não está junto da sua assinatura (%2)")
            .arg(caminho(r.elemento), caminho(assinatura));
    if (!docElement.isEmpty() && !nomeConfere(assinatura->parent, nomeLocal(docElement)))
        return QStringLiteral("Erro: a assinatura (%1) não está no elemento \"%2\"")
            .arg(caminho(assinatura), docElement);
    return {};
}

bool ehAssinatura(const xmlNode* no)
{
    return no && nomeConfere(no, "Signature", kNsDsig);
}

// The Signature a signed element holds as its own: the one Signature among its siblings, where no other
// element of its name sits.
xmlNode* assinaturaPropria(xmlNode* assinado)
{
    // The root has the document node as its parent, not an element, so it gets no Signature of its
    // own here.
    xmlNode* pai = assinado->parent;
    if (!pai || pai->type != XML_ELEMENT_NODE)
        return nullptr;
    xmlNode* assinatura = nullptr;
    for (xmlNode* no = pai->children; no; no = no->next) {
        if (no == assinado || no->type != XML_ELEMENT_NODE)
            continue;
        // With two elements of the signed name under one parent, a Signature there could belong to
        // either, so neither gets it.
        if (nomeConfere(no, reinterpret_cast<const char*>(assinado->name)))
            return nullptr;
        if (ehAssinatura(no)) {
            // A second Signature among the siblings is just as ambiguous, and the result is null
            // rather than the first or the last.
            if (assinatura)
                return nullptr;
            assinatura = no;
        }
    }
    return assinatura;
}

// One Signature: its one Reference read and resolved, and its methods.
QString lerAssinatura(
    xmlDoc* doc, xmlNode* assinatura, const QString& infElement, const QString& docElement, ReferenciaAssinatura& r)
{
    // The record is filled step by step and may be left half filled when an error is returned, so
    // callers append it only after an empty answer.
    r.assinatura = assinatura;
    r.signedInfo = filho(assinatura, "SignedInfo");
    if (!r.signedInfo)
        return QStringLiteral("Node SignedInfo não encontrado");
    const QList<xmlNode*> referencias = filhos(r.signedInfo, "Reference");
    if (referencias.size() != 1)
        return QStringLiteral("Erro: a assinatura deve ter exatamente uma referência (Reference)");
    xmlNode* reference = referencias.first();
    if (QString erro = lerMetodos(r.signedInfo, reference, r); !erro.isEmpty())
        return erro;
    if (QString erro = resolverUri(doc, assinatura, atributo(reference, "URI"), infElement, docElement, r);
        !erro.isEmpty())
        return erro;
    // Qt's default Base64 decoding skips characters outside the alphabet, so values wrapped over
    // several lines decode as well: "QUJD" gives the three bytes ABC.
    r.digestValue = QByteArray::fromBase64(texto(filho(reference, "DigestValue")));
    r.signatureValue = QByteArray::fromBase64(texto(filho(assinatura, "SignatureValue")));
    xmlNode* keyInfo = filho(assinatura, "KeyInfo");
    // The certificate sits below X509Data, not directly under KeyInfo, hence the search from the
    // children. It stays in Base64, unlike the two values above.
    r.certificado = keyInfo ? texto(localizarNo(keyInfo->children, "X509Certificate", kNsDsig)) : QByteArray();
    return {};
}
} // namespace

xmlNode* LocalizarNoAssinatura(xmlDoc* doc, const QString& infElement)
{
    xmlNode* raiz = xmlDocGetRootElement(doc);
    if (!raiz)
        return nullptr;
    if (!infElement.isEmpty()) {
        xmlNode* assinado = localizarNo(raiz, nomeLocal(infElement));
        if (assinado && assinado->parent && assinado->parent->type == XML_ELEMENT_NODE) {
            // Goes backwards from the last sibling, so of two Signatures after the signed element
            // the later one is returned.
            for (xmlNode* no = assinado->parent->last; no && no != assinado; no = no->prev)
                if (ehAssinatura(no))
                    return no;
            for (xmlNode* no = assinado->next; no; no = no->next)
                if (ehAssinatura(no))
                    return no;
        }
    }
    // Reached when the signed element is not named, not found, is itself the root or has no
    // Signature after it. Only the very last node counts, so a text node behind the Signature
    // makes this test fail.
    if (ehAssinatura(raiz->last))
        return raiz->last;
    for (xmlNode* no = raiz->next; no; no = no->next)
        if (ehAssinatura(no))
            return no;
    return nullptr;
}

QString LerReferenciasAssinatura(
    xmlDoc* doc, const QString& infElement, const QString& docElement, QList<ReferenciaAssinatura>& referencias)
{
    referencias.clear();
    QList<xmlNode*> assinados;
    if (!infElement.isEmpty())
        elementosComNome(xmlDocGetRootElement(doc), nomeLocal(infElement), assinados);
    // Covers one signed element, none found and no name given. The Signature is then searched for
    // in the document, and resolverUri decides whether it covers the expected element.
    if (assinados.size() <= 1) {
        xmlNode* assinatura = LocalizarNoAssinatura(doc, infElement);
        if (!assinatura)
            return QStringLiteral("Erro: Falha ao localizar o nó de Assinatura");
        ReferenciaAssinatura r;
        QString erro = lerAssinatura(doc, assinatura, infElement, docElement, r);
        if (erro.isEmpty())
            referencias.append(r);
        return erro;
    }
    // Several elements of the signed name (a batch, an event with the authority's answer): each one is
    // verified by the Signature beside it, or a reader could take one that nobody verified.
    QList<xmlNode*> assinaturas;
    // Every element must have its own Signature before the first one is read, so a batch with one
    // unsigned item is refused as a whole.
    for (xmlNode* assinado : assinados) {
        xmlNode* assinatura = assinaturaPropria(assinado);
        if (!assinatura)
            return QStringLiteral("Erro: o XML tem mais de um elemento \"%1\" e %2 não tem assinatura própria")
                .arg(infElement, caminho(assinado));
        assinaturas.append(assinatura);
    }
    for (qsizetype i = 0; i < assinados.size(); ++i) {
        ReferenciaAssinatura r;
        if (QString erro = lerAssinatura(doc, assinaturas[i], infElement, docElement, r); !erro.isEmpty())
            return erro;
        // Being beside the element is not enough: if the Signature next to item 1 names the Id of
        // item 2, item 1 would pass unverified. An empty URI names the root and fails here too.
        if (r.elemento != assinados[i])
            return QStringLiteral("Erro: a assinatura (%1) não se refere ao elemento ao seu lado (%2)")
                .arg(caminho(assinaturas[i]), caminho(assinados[i]));
        // When a later item fails, the list already holds the earlier ones, so callers must go by
        // the returned text and not by the size of the list.
        referencias.append(r);
    }
    return {};
}

} // namespace pellurix::dfe
