/*
 * Mirrors a libxml2 tree with C++ wrappers, converting between QString and UTF-8 where the two
 * meet. Loading parses the text first and then wraps elements recursively from the root, while
 * edits made through a wrapper change the engine tree and the wrapper lists together. Each element
 * wrapper owns its engine node, so wrappers have to be destroyed before the engine document that
 * holds their nodes. Engine failures are raised as EDfxXmlException.
 */
#include "dfe/core/xml/XmlDocument.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlsave.h>
#include <mutex>

namespace pellurix::dfe {

namespace {
// The first document constructed initialises the parser; call_once makes other threads that arrive
// meanwhile wait until it is done.
void iniciarMotor()
{
    static std::once_flag iniciado;
    std::call_once(iniciado, [] { xmlInitParser(); });
}

// A null pointer gives a null QString, as for the prefix of a default namespace declaration, which
// libxml2 stores as null.
QString deUtf8(const xmlChar* texto)
{
    return texto ? QString::fromUtf8(reinterpret_cast<const char*>(texto)) : QString();
}

// Frees what libxml2 handed over (xmlNodeGetContent, xmlGetProp).
QString deUtf8Liberando(xmlChar* texto)
{
    // fromUtf8 makes its own copy, so the engine's buffer can be released before returning.
    const QString r = deUtf8(texto);
    xmlFree(texto);
    return r;
}

// Keeps the UTF-8 bytes alive while the engine reads them. A temporary lives until the end of the
// full expression, so c() must not be stored beyond the call it is passed to.
struct Utf8 {
    explicit Utf8(const QString& s)
        : bytes(s.toUtf8())
    {
    }
    const xmlChar* c() const { return reinterpret_cast<const xmlChar*>(bytes.constData()); }
    QByteArray bytes;
};

QString ultimoErro()
{
    const xmlError* erro = xmlGetLastError();
    return erro && erro->message ? QString::fromUtf8(erro->message).trimmed() : QStringLiteral("Erro desconhecido");
}

// Owns an engine buffer and frees it on every exit, including the exceptions of Xml(). Copying is
// disabled because two owners would free it twice.
struct Buffer {
    Buffer()
        : b(xmlBufferCreate())
    {
    }
    ~Buffer() { xmlBufferFree(b); }
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;
    QString texto() const { return deUtf8(xmlBufferContent(b)); }
    xmlBufferPtr b;
};
} // namespace

// ---------------------------------------------------------------- attributes, namespaces, lists

QString TDfxXmlAttribute::Name() const
{
    return deUtf8(m_atributo->name);
}

// Asks the owning element for the value on each call, so a value changed later by SetAttribute is
// seen here.
QString TDfxXmlAttribute::Content() const
{
    return deUtf8Liberando(xmlGetProp(m_dono->motor(), m_atributo->name));
}

QString TDfxXmlNamespace::Prefix() const
{
    return deUtf8(m_ns->prefix);
}

QString TDfxXmlNamespace::Content() const
{
    return deUtf8(m_ns->href);
}

TDfxXmlNode* TDfxXMLNodeList::Find(const QString& nomeQualificado) const
{
    for (const auto& no : m_itens)
        if (no->Name() == nomeQualificado)
            return no.get();
    return nullptr;
}

TDfxXmlNode* TDfxXMLNodeList::FindNode(const QString& nome) const
{
    for (const auto& no : m_itens)
        if (no->LocalName() == nome)
            return no.get();
    return nullptr;
}

std::vector<TDfxXmlNode*> TDfxXMLNodeList::FindAllNodes(const QString& nome) const
{
    std::vector<TDfxXmlNode*> r;
    for (const auto& no : m_itens)
        if (no->LocalName() == nome)
            r.push_back(no.get());
    return r;
}

TDfxXmlAttribute* TDfxXMLAttributeList::FindAttribute(const QString& nome) const
{
    for (const auto& a : m_itens)
        if (a->Name() == nome)
            return a.get();
    return nullptr;
}

// ---------------------------------------------------------------- element

TDfxXmlNode::TDfxXmlNode(TDfxXmlDocument* documento, _xmlNode* no)
    : m_documento(documento)
    , m_no(no)
{
    if (!documento)
        throw EDfxXmlException(QStringLiteral("XmlDocument não pode ser nulo."));
    if (!no)
        throw EDfxXmlException(QStringLiteral("XmlNode não pode ser nulo."));
    for (xmlNsPtr ns = no->nsDef; ns; ns = ns->next)
        m_namespaces.m_itens.push_back(std::make_unique<TDfxXmlNamespace>(this, ns));
    // Only elements get wrappers; text, comments and CDATA stay in the engine tree.
    // "<a>x<b/>y</a>" gives one child, b, though Content() still returns "xy" for a.
    for (xmlNodePtr filho = no->children; filho; filho = filho->next)
        if (filho->type == XML_ELEMENT_NODE)
            m_filhos.m_itens.push_back(std::make_unique<TDfxXmlNode>(documento, filho));
    for (xmlAttrPtr a = no->properties; a; a = a->next)
        m_atributos.m_itens.push_back(std::make_unique<TDfxXmlAttribute>(this, a));
}

TDfxXmlNode::~TDfxXmlNode()
{
    m_atributos.m_itens.clear();
    m_namespaces.m_itens.clear();
    m_filhos.m_itens.clear(); // each child frees its own subtree first
    // The children have already unlinked and freed themselves, so xmlFreeNode cannot free them a
    // second time. Unlinking first matters because xmlFreeNode leaves the parent and sibling
    // pointers as they are.
    if (m_no) {
        xmlUnlinkNode(m_no);
        xmlFreeNode(m_no);
    }
}

_xmlNode* TDfxXmlNode::soltar()
{
    xmlNodePtr no = m_no;
    m_no = nullptr;
    return no;
}

QString TDfxXmlNode::Name() const
{
    return deUtf8(m_no->name);
}

// An element created as "ns1:Rps" keeps the whole text as its engine name, while the parser splits
// off a declared prefix. Cutting at the first colon gives "Rps" for both.
QString TDfxXmlNode::LocalName() const
{
    const QString nome = Name();
    const qsizetype doisPontos = nome.indexOf(QLatin1Char(':'));
    return doisPontos < 0 ? nome : nome.mid(doisPontos + 1);
}

QString TDfxXmlNode::Content() const
{
    return deUtf8Liberando(xmlNodeGetContent(m_no));
}

void TDfxXmlNode::setContent(const QString& texto)
{
    // The earlier CDATA child goes before anything else is written; otherwise xmlNodeSetContent
    // would free it and leave m_cdata pointing at released memory.
    if (m_cdata) {
        xmlUnlinkNode(m_cdata);
        xmlFreeNode(m_cdata);
        m_cdata = nullptr;
    }
    if (!texto.contains(QLatin1String("CDATA"))) {
        // The engine replaces every child: their wrappers go first so none is left pointing at freed nodes.
        m_filhos.m_itens.clear();
        xmlNodeSetContent(m_no, Utf8(texto).c());
        return;
    }
    const QLatin1String abre("<![CDATA[");
    // For "<![CDATA[abc]]>" ini is 0, de is 9 and fim is 12, which leaves "abc". Without the
    // opening mark the text is taken from its start, and without the closing one up to its end.
    const qsizetype ini = texto.indexOf(abre);
    const qsizetype fim = texto.indexOf(QLatin1String("]]>"), ini < 0 ? 0 : ini);
    const qsizetype de = ini < 0 ? 0 : ini + abre.size();
    const QByteArray interno = texto.mid(de, (fim < 0 ? texto.size() : fim) - de).toUtf8();
    m_cdata = xmlNewCDataBlock(m_no->doc, reinterpret_cast<const xmlChar*>(interno.constData()), int(interno.size()));
    m_cdata = xmlAddChild(m_no, m_cdata);
}

// Dumps at level 0 without formatting, whatever the document's SaveOptions say.
QString TDfxXmlNode::OuterXml() const
{
    Buffer buffer;
    xmlNodeDump(buffer.b, m_no->doc, m_no, 0, 0);
    return buffer.texto();
}

TDfxXmlNode* TDfxXmlNode::AddChild(const QString& nome, const QString& namespaceURI, const QString& prefixo)
{
    return AppendChild(m_documento->CreateElement(nome, namespaceURI, prefixo));
}

// A null child is ignored, so the result of an optional field can be passed straight in. The node
// goes last in both the engine tree and the list, which keeps the list in document order; the
// returned pointer is owned by this element.
TDfxXmlNode* TDfxXmlNode::AppendChild(std::unique_ptr<TDfxXmlNode> filho)
{
    if (!filho || !filho->m_no)
        return nullptr;
    filho->m_no = xmlAddChild(m_no, filho->m_no);
    filho->m_documento = m_documento;
    m_filhos.m_itens.push_back(std::move(filho));
    return m_filhos.m_itens.back().get();
}

void TDfxXmlNode::SetAttribute(const QString& nome, const QString& valor)
{
    const xmlAttrPtr a = xmlSetProp(m_no, Utf8(nome).c(), Utf8(valor).c());
    if (!a)
        throw EDfxXmlException(QStringLiteral("Erro ao adicionar atributo"));
    // xmlSetProp reuses the engine attribute when the name already exists. Comparing engine
    // pointers avoids a second wrapper for it.
    for (const auto& existente : m_atributos)
        if (existente->motor() == a)
            return;
    m_atributos.m_itens.push_back(std::make_unique<TDfxXmlAttribute>(this, a));
}

// Adds a declaration to the element without renaming it. xmlNewNs returns null when the element
// already declares the same prefix, so repeating one raises.
void TDfxXmlNode::SetNamespace(const QString& namespaceURI, const QString& prefixo)
{
    if (namespaceURI.trimmed().isEmpty())
        throw EDfxXmlException(QStringLiteral("Erro Namespace não pode ser vazio ou nulo"));
    const QString p = prefixo.trimmed();
    const Utf8 uri(namespaceURI);
    const Utf8 pre(p);
    const xmlNsPtr ns = xmlNewNs(m_no, uri.c(), p.isEmpty() ? nullptr : pre.c());
    if (!ns)
        throw EDfxXmlException(QStringLiteral("Erro ao adicionar namespace"));
    m_namespaces.m_itens.push_back(std::make_unique<TDfxXmlNamespace>(this, ns));
}

// ---------------------------------------------------------------- document

TDfxXmlDocument::TDfxXmlDocument(const QString& nomeElemento, const QString& namespaceURI, const QString& prefixo)
{
    iniciarMotor();
    m_doc = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
    if (!nomeElemento.isEmpty()) {
        SetDocElement(CreateElement(nomeElemento));
        if (!namespaceURI.isEmpty())
            m_raiz->SetNamespace(namespaceURI, prefixo);
    }
}

TDfxXmlDocument::~TDfxXmlDocument()
{
    // The root wrapper frees its own nodes; were xmlFreeDoc to run first, they would be freed
    // twice.
    m_raiz.reset();
    xmlFreeDoc(m_doc);
}

void TDfxXmlDocument::SetDocElement(std::unique_ptr<TDfxXmlNode> elemento)
{
    // Releasing the old root here also unlinks it. xmlDocSetRootElement would only detach the old
    // root, without freeing it.
    m_raiz.reset();
    m_raiz = std::move(elemento);
    if (m_raiz) {
        m_raiz->m_documento = this;
        xmlDocSetRootElement(m_doc, m_raiz->motor());
    }
}

void TDfxXmlDocument::Clear()
{
    m_raiz.reset();
}

std::unique_ptr<TDfxXmlNode> TDfxXmlDocument::CreateElement(
    const QString& nome, const QString& namespaceURI, const QString& prefixo)
{
    xmlNodePtr no = xmlNewDocNode(m_doc, nullptr, Utf8(nome).c(), nullptr);
    auto elemento = std::make_unique<TDfxXmlNode>(this, no);
    if (!namespaceURI.isEmpty())
        elemento->SetNamespace(namespaceURI, prefixo);
    return elemento;
}

void TDfxXmlDocument::LoadFromXml(const QString& xml)
{
    // The new text is parsed and its root checked before the current tree is touched, so a parse
    // failure leaves the document as it was.
    const QByteArray bytes = xml.toUtf8();
    xmlDocPtr novo = xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, "UTF-8",
        XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!novo)
        throw EDfxXmlException(ultimoErro());
    xmlNodePtr raiz = xmlDocGetRootElement(novo);
    if (!raiz) {
        const QString erro = ultimoErro();
        xmlFreeDoc(novo);
        throw EDfxXmlException(erro);
    }
    // From here on, node pointers taken from the previous tree are invalid. The wrappers go before
    // their engine document, as in the destructor.
    m_raiz.reset();
    xmlFreeDoc(m_doc);
    m_doc = novo;
    m_raiz = std::make_unique<TDfxXmlNode>(this, raiz);
}

QString TDfxXmlDocument::Xml() const
{
    Buffer buffer;
    xmlSaveCtxtPtr contexto = xmlSaveToBuffer(buffer.b, "UTF-8", SaveOptions);
    if (!contexto)
        throw EDfxXmlException(ultimoErro());
    const long resultado = xmlSaveDoc(contexto, m_doc);
    // Closing the context flushes pending output into the buffer, so the text may be read only
    // afterwards.
    xmlSaveClose(contexto);
    if (resultado == -1)
        throw EDfxXmlException(ultimoErro());
    return buffer.texto();
}

} // namespace pellurix::dfe
