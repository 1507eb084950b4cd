#pragma once

#include <QHash>
#include <QString>

// Which branch folders (XmlDestinatario_Filial01 .. 99 under a Log20 folder) hold each document's XML,
// read once per listing: naming the statuses of a long list then costs one look-up per row instead of a
// search of up to 99 folders.
namespace pellurix::nfe {

class IndiceXmlFiliais {
public:
    // The Log20 folder (as the program names it) and the files' suffix ("-nfe.xml", "-nfse.xml").
    IndiceXmlFiliais(const QString& pastaLog20, const QString& sufixo);
    // The folder (with its trailing backslash) holding the key's file: the preferred branch's first, else
    // the lowest branch holding it; empty when none.
    QString pasta(const QString& chave, int filialPreferida) const;
    bool existe(const QString& chave) const { return m_filiais.contains(chave.trimmed().toLower()); }

private:
    QString m_pastaLog20;
    QHash<QString, QList<int>> m_filiais; // key (lower case) -> branches in ascending order
};

} // namespace pellurix::nfe
