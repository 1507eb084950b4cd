#include "dfe/nfse/provedor/RetornoXmlNFSe.h"

#include "dfe/core/xml/XmlBase.h"
#include "dfe/core/xml/XmlDocument.h"
#include "dfe/nfse/leitura/NFSeRClass.h"

#include <libxml/tree.h>
#include <memory>

namespace pellurix::dfe::nfse {

void CarregarRetornoNFSe(TDfxXmlDocument& documento, const QString& xml)
{
    constexpr qsizetype kTamanhoMaximo = 32 * 1024 * 1024;
    CarregarXmlSeguro(documento, xml, kTamanhoMaximo);
}

const TDfxXmlNode* FilhoXml(const TDfxXmlNode* no, const QString& nome)
{
    return no ? no->Children().FindNode(nome) : nullptr;
}

QString TextoFilho(const TDfxXmlNode* no, const QString& nome)
{
    return ObterConteudoTag(FilhoXml(no, nome), TDfxTipoCampo::txTexto).toString();
}

QDateTime DataHoraFilho(const TDfxXmlNode* no, const QString& nome)
{
    return ObterConteudoTag(FilhoXml(no, nome), TDfxTipoCampo::txDataHora).toDateTime();
}

QString XmlDoElementoNFSe(const TDfxXmlNode* elemento)
{
    // A copy into a document of its own declares on its top the namespaces declared above the element.
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> documento(xmlNewDoc(BAD_CAST "1.0"), &xmlFreeDoc);
    xmlNodePtr copia = xmlDocCopyNode(elemento->motor(), documento.get(), 1);
    xmlDocSetRootElement(documento.get(), copia);
    std::unique_ptr<xmlBuffer, decltype(&xmlBufferFree)> buffer(xmlBufferCreate(), &xmlBufferFree);
    xmlNodeDump(buffer.get(), documento.get(), copia, 0, 0);
    return QString::fromUtf8(reinterpret_cast<const char*>(xmlBufferContent(buffer.get())));
}

} // namespace pellurix::dfe::nfse
