#pragma once

#include "shared/core/Erros.h"

#include <QString>
#include <memory>
#include <vector>

struct _xmlDoc;
struct _xmlNode;
struct _xmlAttr;
struct _xmlNs;

// A small object model over the libxml2 tree: a document with one document element, elements with
// their child elements, attributes and namespace declarations, loading from and saving to text. Each
// element wrapper owns its engine element; freeing a wrapper frees that part of the tree.
namespace pellurix::dfe {

class EDfxXmlException : public Erro {
public:
    using Erro::Erro;
};

class TDfxXmlDocument;
class TDfxXmlNode;

// Wrappers in document order, owned by the list.
template <typename T> class TDfxXmlLista {
public:
    int Count() const { return int(m_itens.size()); }
    T* Items(int i) const { return m_itens.at(std::size_t(i)).get(); }
    auto begin() const { return m_itens.begin(); }
    auto end() const { return m_itens.end(); }

protected:
    friend class TDfxXmlNode;
    std::vector<std::unique_ptr<T>> m_itens;
};

class TDfxXmlAttribute {
public:
    TDfxXmlAttribute(TDfxXmlNode* dono, _xmlAttr* atributo)
        : m_dono(dono)
        , m_atributo(atributo)
    {
    }
    QString Name() const;
    QString Content() const; // the element's value of this attribute name
    _xmlAttr* motor() const { return m_atributo; }

private:
    TDfxXmlNode* m_dono;
    _xmlAttr* m_atributo; // released with its element
};

class TDfxXmlNamespace {
public:
    TDfxXmlNamespace(TDfxXmlNode* dono, _xmlNs* ns)
        : m_dono(dono)
        , m_ns(ns)
    {
    }
    QString Prefix() const;
    QString Content() const; // the URI

private:
    TDfxXmlNode* m_dono;
    _xmlNs* m_ns; // released with its element
};

class TDfxXMLNodeList : public TDfxXmlLista<TDfxXmlNode> {
public:
    TDfxXmlNode* Find(const QString& nomeQualificado) const; // Name exactly
    TDfxXmlNode* FindNode(const QString& nome) const; // LocalName
    std::vector<TDfxXmlNode*> FindAllNodes(const QString& nome) const;
};

class TDfxXMLAttributeList : public TDfxXmlLista<TDfxXmlAttribute> {
public:
    TDfxXmlAttribute* FindAttribute(const QString& nome) const;
};

using TDfxXMLNamespaceList = TDfxXmlLista<TDfxXmlNamespace>;

class TDfxXmlNode {
public:
    // Wraps the engine element and, through the child list, its whole subtree of elements.
    TDfxXmlNode(TDfxXmlDocument* documento, _xmlNode* no);
    ~TDfxXmlNode();
    TDfxXmlNode(const TDfxXmlNode&) = delete;
    TDfxXmlNode& operator=(const TDfxXmlNode&) = delete;

    QString Name() const;
    QString LocalName() const; // after the first ":"
    // The text of all descendants.
    QString Content() const;
    QString GetContent() const { return Content(); }
    // Character data with its entity references (escape first); a text holding a CDATA section becomes a
    // CDATA child, replacing the one an earlier write added.
    void setContent(const QString& texto);
    QString OuterXml() const;

    TDfxXmlNode* AddChild(const QString& nome, const QString& namespaceURI = {}, const QString& prefixo = {});
    TDfxXmlNode* AppendChild(std::unique_ptr<TDfxXmlNode> filho);
    void SetAttribute(const QString& nome, const QString& valor);
    void SetNamespace(const QString& namespaceURI, const QString& prefixo = {});

    const TDfxXMLNodeList& Children() const { return m_filhos; }
    const TDfxXMLAttributeList& Attributes() const { return m_atributos; }
    const TDfxXMLNamespaceList& Namespaces() const { return m_namespaces; }
    TDfxXmlDocument* Document() const { return m_documento; }
    _xmlNode* motor() const { return m_no; }

private:
    friend class TDfxXmlDocument;
    _xmlNode* soltar(); // gives the engine element up (its wrappers stay valid views)

    TDfxXmlDocument* m_documento;
    _xmlNode* m_no;
    _xmlNode* m_cdata = nullptr;
    TDfxXMLNamespaceList m_namespaces;
    TDfxXMLNodeList m_filhos;
    TDfxXMLAttributeList m_atributos;
};

// libxml2 save options.
enum TDfxSaveOption : int {
    xsoFormat = 1,
    xsoNoDecl = 2,
    xsoNoEmptyTags = 4,
    xsoNoXHTML = 8,
    xsoXHTML = 16,
    xsoAsXML = 32,
    xsoAsHTML = 64,
    xsoWsNonSig = 128,
};

class TDfxXmlDocument {
public:
    explicit TDfxXmlDocument(
        const QString& nomeElemento = {}, const QString& namespaceURI = {}, const QString& prefixo = {});
    ~TDfxXmlDocument();
    TDfxXmlDocument(const TDfxXmlDocument&) = delete;
    TDfxXmlDocument& operator=(const TDfxXmlDocument&) = delete;

    TDfxXmlNode* DocElement() const { return m_raiz.get(); }
    void SetDocElement(std::unique_ptr<TDfxXmlNode> elemento);
    void Clear();
    // A new element of this document, not attached: it belongs to the caller until appended.
    std::unique_ptr<TDfxXmlNode> CreateElement(
        const QString& nome, const QString& namespaceURI = {}, const QString& prefixo = {});
    // Parses without reaching the network and without expanding external entities; a failure raises
    // EDfxXmlException with the parser's message.
    void LoadFromXml(const QString& xml);
    QString Xml() const; // UTF-8 text by SaveOptions

    int SaveOptions = xsoFormat | xsoAsXML;
    _xmlDoc* motor() const { return m_doc; }

private:
    _xmlDoc* m_doc = nullptr;
    std::unique_ptr<TDfxXmlNode> m_raiz;
};

} // namespace pellurix::dfe
