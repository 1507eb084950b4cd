#pragma once

#include "shared/core/Decimal.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// A document received by the tax-authority double as a small tree, enough for its rules to walk the groups and
// read the fields by their paths ("ide/dhEmi", "imposto/ICMS/*/vBC").
namespace pellurix::teste {

struct NoSefaz {
    QString nome;
    QString texto;
    QMap<QString, QString> atributos;
    std::vector<std::unique_ptr<NoSefaz>> filhos;

    const NoSefaz* filho(const QString& n) const;
    QList<const NoSefaz*> todos(const QString& n) const;
    // A path of child names separated by "/"; "*" takes the first child whatever its name. Null when absent.
    const NoSefaz* em(const QString& caminho) const;
    bool tem(const QString& caminho) const { return em(caminho) != nullptr; }
    // The text of the element at the path, trimmed; empty when absent.
    QString txt(const QString& caminho) const;
    // The number at the path; 0 when absent or unreadable.
    Decimal valor(const QString& caminho) const;
    // Every element of that name below this one, at any depth, in document order.
    QList<const NoSefaz*> descendentes(const QString& n) const;
};

// The tree of an XML text; its root is an unnamed node whose children are the document's top elements.
std::unique_ptr<NoSefaz> Arvore_Sefaz(const QString& xml);

// For the tests that break a document: the text of the first <campo> after the first `depois` (from the start when
// `depois` is empty or absent) replaced by `novo`; the document as it was when there is no such field.
QString Campo_Trocado_Sefaz(QString xml, const QString& campo, const QString& novo, const QString& depois = {});

} // namespace pellurix::teste
