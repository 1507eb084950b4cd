#pragma once

#include <QDateTime>
#include <QString>

// Reading the answers of the NFS-e services: the parse of an answer from outside and the typed look-up
// of a child element (nothing, empty or null when the node or the child is missing).
namespace pellurix::dfe {
class TDfxXmlDocument;
class TDfxXmlNode;
} // namespace pellurix::dfe

namespace pellurix::dfe::nfse {

// Refuses a DOCTYPE, an entity declaration or an answer over 32 MB; raises on a parse error.
void CarregarRetornoNFSe(TDfxXmlDocument& documento, const QString& xml);
const TDfxXmlNode* FilhoXml(const TDfxXmlNode* no, const QString& nome);
QString TextoFilho(const TDfxXmlNode* no, const QString& nome);
QDateTime DataHoraFilho(const TDfxXmlNode* no, const QString& nome);
// The element with the namespaces it uses declared on itself, so it stands as a document of its own.
QString XmlDoElementoNFSe(const TDfxXmlNode* elemento);

} // namespace pellurix::dfe::nfse
