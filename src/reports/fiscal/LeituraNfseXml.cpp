/*
 * Parses an XML document with libxml2 and looks up values by a pair of element names. ler() makes
 * the object, which owns the tree; valor() finds the outer element from the root, then the inner
 * one below it, and dinheiro() turns that text into a Decimal.
 */
#include "reports/fiscal/LeituraNfseXml.h"

#include "reports/fiscal/LeituraNotaXml.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

namespace pellurix::relatorios {

namespace {

bool mesmoNome(const xmlNode* no, const char* nome)
{
    return no->type == XML_ELEMENT_NODE && xmlStrcasecmp(no->name, reinterpret_cast<const xmlChar*>(nome)) == 0;
}

// The first element of that name at or below `no`, in document order.
const xmlNode* primeiroElemento(const xmlNode* no, const char* nome)
{
    // Searches the siblings after `no` too, which is why the inner search starts at
    // fora->children: from fora itself it could leave the outer element.
    for (; no; no = no->next) {
        if (mesmoNome(no, nome))
            return no;
        if (const xmlNode* achado = primeiroElemento(no->children, nome))
            return achado;
    }
    return nullptr;
}

} // namespace

void XmlNfse::Liberador::operator()(_xmlDoc* doc) const
{
    xmlFreeDoc(doc);
}

XmlNfse::XmlNfse(_xmlDoc* doc)
    : m_doc(doc)
{
}

std::optional<XmlNfse> XmlNfse::ler(QByteArrayView bytes)
{
    // No XML_PARSE_NOENT / DTDLOAD: entities stay unexpanded and no external file is read.
    xmlDoc* doc = xmlReadMemory(bytes.data(), int(bytes.size()), nullptr, nullptr,
        XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOBLANKS);
    if (!doc)
        return std::nullopt;
    return XmlNfse(doc);
}

QString XmlNfse::valor(const char* externo, const char* interno) const
{
    const xmlNode* fora = primeiroElemento(xmlDocGetRootElement(m_doc.get()), externo);
    const xmlNode* dentro = fora ? primeiroElemento(fora->children, interno) : nullptr;
    if (!dentro)
        return {};
    // libxml2 allocates this text, joined from all descendants, so it is copied into a QString and
    // then released with xmlFree.
    xmlChar* texto = xmlNodeGetContent(dentro);
    const QString valor = QString::fromUtf8(reinterpret_cast<const char*>(texto)).trimmed();
    xmlFree(texto);
    return valor;
}

Decimal XmlNfse::dinheiro(const char* externo, const char* interno) const
{
    return Valor_Da_Nota(valor(externo, interno).remove(QLatin1Char(' ')));
}

} // namespace pellurix::relatorios
