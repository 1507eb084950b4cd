#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <libxml/tree.h>
#include <memory>

// The libxml2 tree as the XML signer uses it: reading fiscal documents safely, finding elements,
// canonical forms and serialisation.
namespace pellurix::dfe::libxml2 {

struct LiberaDoc {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using Doc = std::unique_ptr<xmlDoc, LiberaDoc>;

extern const xmlChar* const kNsDsig;

void iniciar();
// libxml2 keeps its error handler per thread: a worker thread silences its own before it parses.
void iniciarNestaLinha();

// A fiscal document read without network access, external DTDs or entity expansion. Null with the reason
// in `erro` when the text is empty, ends before the document does, carries a DOCTYPE (no fiscal layout
// has one; an entity or an outside DTD would change what is signed) or is not well-formed.
Doc lerDocumentoFiscal(const QByteArray& xml, QString& erro);
// Same, raising EDfxDFeException with the reason.
Doc lerDocumentoFiscal(const QByteArray& xml);
// Our own fragments (the signature template).
Doc lerFragmento(const QByteArray& xml);

// The text + " --> " + code + " - " + libxml2's last message, or the text alone when there is none.
QString mensagemErro(const QString& texto);

// A name given as "prefix:name" is sought by its local part.
QByteArray nomeLocal(const QString& nome);
bool nomeConfere(const xmlNode* no, const QByteArray& nome, const xmlChar* uri = nullptr);
// Depth first, children before following siblings.
xmlNode* localizarNo(xmlNode* no, const QByteArray& nome, const xmlChar* uri = nullptr);
// Every element below and including `no` (and its following siblings) with that local name, in document
// order.
void elementosComNome(xmlNode* no, const QByteArray& nome, QList<xmlNode*>& achados);
// The value of an attribute without namespace; empty when absent.
QByteArray atributo(const xmlNode* no, const char* nome);
// "/nfeProc/NFe/infNFe"
QString caminho(const xmlNode* no);

// Inclusive canonical XML 1.0 without comments of an element as a same-document reference sees it: the
// subtree with every namespace in scope (also those declared on its ancestors), `excluido` left out. The
// document element without exclusion gives the whole document.
QByteArray canonizar(xmlDoc* doc, xmlNode* alvo, xmlNode* excluido);

// The document in UTF-8, empty elements written as an opening and a closing tag.
QByteArray serializar(xmlDoc* doc);

// A text whose declaration names another encoding (ISO-8859-1, windows-1252...) read in that encoding
// and given back in UTF-8 with a UTF-8 declaration; any other text as it is.
QByteArray emUtf8(const QByteArray& xml);

} // namespace pellurix::dfe::libxml2
