#pragma once

#include "shared/core/Decimal.h"

#include <QByteArrayView>
#include <QString>
#include <memory>
#include <optional>

struct _xmlDoc;

// A signed NFS-e file (or its cancellation file) read with the XML parser: values are asked as "the first
// <inner> inside the first <outer>", element names compared without letter case. The parser never loads a
// DTD, expands an entity or touches the network.
namespace pellurix::relatorios {

class XmlNfse {
public:
    // Nothing when the bytes are not a well-formed XML document.
    static std::optional<XmlNfse> ler(QByteArrayView bytes);

    // The text of the element, trimmed; empty when either element is missing.
    QString valor(const char* externo, const char* interno) const;
    // A money value: blanks removed; 0 when empty or not a number.
    Decimal dinheiro(const char* externo, const char* interno) const;

private:
    struct Liberador {
        void operator()(_xmlDoc* doc) const;
    };
    explicit XmlNfse(_xmlDoc* doc);
    std::unique_ptr<_xmlDoc, Liberador> m_doc;
};

} // namespace pellurix::relatorios
