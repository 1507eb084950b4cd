/*
 * Parses XML into libxml2 trees, searches them and writes them back as canonical or plain UTF-8
 * bytes. The parsing functions call iniciar first, which sets the library up once and clears the
 * last error, so that mensagemErro does not report an older failure. Trees are owned by Doc; the
 * search functions return nodes borrowed from the tree, valid only as long as it lives. Fiscal
 * documents go through the strict push-parser path, while fragments are read directly.
 */
#include "dfe/core/seguranca/ArvoreLibXml2.h"

#include "dfe/core/texto/DFeExcecao.h"
#include "dfe/core/texto/XmlDFe.h"

#include <QStringList>
#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/xmlsave.h>

namespace pellurix::dfe::libxml2 {

const xmlChar* const kNsDsig = BAD_CAST "http://www.w3.org/2000/09/xmldsig#";

namespace {
void silenciar(void*, const char*, ...) { }

struct LiberaContexto {
    void operator()(xmlParserCtxt* c) const { xmlFreeParserCtxt(c); }
};

QString detalhe(const xmlError* erro)
{
    return erro && erro->message ? QStringLiteral(" --> ") + QString::number(erro->code) + QStringLiteral(" - ")
            + QString::fromUtf8(erro->message).trimmed()
                                 : QString();
}

// Visibility callback for canonizar: climbs from the node to the root and lets the nearest limit
// decide. The excluded node is tested first, so anything inside it is dropped although the target
// is also among its ancestors. With a null first limit, whatever is not excluded is visible.
int visivel(void* dados, xmlNode* no, xmlNode* pai)
{
    const auto* limites = static_cast<const std::pair<xmlNode*, xmlNode*>*>(dados);
    // A namespace declaration is an xmlNs, which has no parent field to climb, so the walk starts
    // at the element passed with it.
    xmlNode* atual = (no->type == XML_NAMESPACE_DECL) ? pai : no;
    for (; atual; atual = atual->parent) {
        if (atual == limites->second)
            return 0;
        if (atual == limites->first)
            return 1;
    }
    return limites->first ? 0 : 1;
}
} // namespace

void iniciar()
{
    static const bool iniciado = [] {
        xmlInitParser();
        // Errors reach the caller through the message texts, not the console.
        xmlSetGenericErrorFunc(nullptr, silenciar);
        return true;
    }();
    Q_UNUSED(iniciado);
    xmlResetLastError();
}

void iniciarNestaLinha()
{
    iniciar();
    xmlSetGenericErrorFunc(nullptr, silenciar);
}

Doc lerDocumentoFiscal(const QByteArray& xml, QString& erro)
{
    iniciar();
    erro.clear();
    if (xml.trimmed().isEmpty()) {
        erro = QStringLiteral("Erro: o XML está vazio");
        return nullptr;
    }
    // Fed in one piece and then closed: a text that was fine up to its last byte but still needed more
    // was cut short, which the user is told in those words.
    const std::unique_ptr<xmlParserCtxt, LiberaContexto> ctx(
        xmlCreatePushParserCtxt(nullptr, nullptr, nullptr, 0, nullptr));
    if (!ctx)
        throw EDfxDFeException(QStringLiteral("Erro ao inicializar a Biblioteca LibXML2"));
    xmlCtxtUseOptions(ctx.get(), XML_PARSE_NONET);
    xmlParseChunk(ctx.get(), xml.constData(), int(xml.size()), 0);
    // Taken before the closing call, which itself raises an error on a truncated text: "<a><b/>"
    // has no error yet here and fails only once the end is announced, so it is reported as
    // incomplete.
    const bool bemAteOFim = ctx->wellFormed && ctx->errNo == XML_ERR_OK;
    xmlParseChunk(ctx.get(), nullptr, 0, 1);
    // Freeing the parser context does not free its tree, so Doc takes it over here and releases it
    // on the rejecting returns too.
    Doc doc(ctx->myDoc);
    ctx->myDoc = nullptr;
    // Checked before well-formedness, so a text with a DOCTYPE gets this reason even when it is
    // also malformed.
    if (doc && doc->intSubset) {
        erro = QStringLiteral("Erro: o XML contém uma declaração DOCTYPE, que não é aceita em documento fiscal");
        return nullptr;
    }
    if (ctx->wellFormed && doc && xmlDocGetRootElement(doc.get()))
        return doc;
    const QString causa = bemAteOFim
        ? QStringLiteral("Erro: o XML está incompleto (o texto termina antes do fim do documento)")
        : QStringLiteral("Erro: Falha ao interpretar o XML \"xmlParseDoc\"");
    erro = causa + detalhe(xmlCtxtGetLastError(ctx.get()));
    return nullptr;
}

Doc lerDocumentoFiscal(const QByteArray& xml)
{
    QString erro;
    Doc doc = lerDocumentoFiscal(xml, erro);
    if (!doc)
        throw EDfxDFeException(erro);
    return doc;
}

Doc lerFragmento(const QByteArray& xml)
{
    iniciar();
    return Doc(xmlReadMemory(xml.constData(), int(xml.size()), nullptr, nullptr, XML_PARSE_NONET));
}

QString mensagemErro(const QString& texto)
{
    return texto + detalhe(xmlGetLastError());
}

// "ds:Signature" gives "Signature"; a name without a colon comes back whole.
QByteArray nomeLocal(const QString& nome)
{
    const qsizetype doisPontos = nome.indexOf(QLatin1Char(':'));
    return (doisPontos >= 0 ? nome.mid(doisPontos + 1) : nome).toUtf8();
}

// A null uri accepts an element in whatever namespace, or in none; a given uri must equal the
// element's own.
bool nomeConfere(const xmlNode* no, const QByteArray& nome, const xmlChar* uri)
{
    if (!no || no->type != XML_ELEMENT_NODE || nome != reinterpret_cast<const char*>(no->name))
        return false;
    if (!uri)
        return true;
    return no->ns && no->ns->href && xmlStrEqual(no->ns->href, uri);
}

xmlNode* localizarNo(xmlNode* no, const QByteArray& nome, const xmlChar* uri)
{
    for (; no; no = no->next) {
        if (nomeConfere(no, nome, uri))
            return no;
        if (xmlNode* achado = localizarNo(no->children, nome, uri))
            return achado;
    }
    return nullptr;
}

// Appends without clearing `achados`, and goes on into an element that matched, so nested elements
// of the same name are both listed.
void elementosComNome(xmlNode* no, const QByteArray& nome, QList<xmlNode*>& achados)
{
    for (; no; no = no->next) {
        if (no->type != XML_ELEMENT_NODE)
            continue;
        if (nomeConfere(no, nome))
            achados.append(no);
        elementosComNome(no->children, nome, achados);
    }
}

// libxml2 returns an allocated copy, which must be freed after its bytes are taken. An absent
// attribute and an empty one give the same result.
QByteArray atributo(const xmlNode* no, const char* nome)
{
    xmlChar* valor = xmlGetNoNsProp(no, BAD_CAST nome);
    const QByteArray texto(valor ? reinterpret_cast<const char*>(valor) : "");
    xmlFree(valor);
    return texto;
}

// The climb stops at the document node, which is not an element. A null node gives "/".
QString caminho(const xmlNode* no)
{
    QStringList nomes;
    for (; no && no->type == XML_ELEMENT_NODE; no = no->parent)
        nomes.prepend(QString::fromUtf8(reinterpret_cast<const char*>(no->name)));
    return QLatin1Char('/') + nomes.join(QLatin1Char('/'));
}

QByteArray canonizar(xmlDoc* doc, xmlNode* alvo, xmlNode* excluido)
{
    std::pair<xmlNode*, xmlNode*> limites { alvo == xmlDocGetRootElement(doc) && !excluido ? nullptr : alvo, excluido };
    xmlOutputBuffer* saida = xmlAllocOutputBuffer(nullptr);
    if (!saida)
        throw EDfxDFeException(QStringLiteral("Erro ao selecionar os elementos do XML."));
    const int ok = xmlC14NExecute(doc, visivel, &limites, XML_C14N_1_0, nullptr, 0, saida);
    QByteArray resultado;
    // The buffer's content is copied before the close below, which frees it. An empty result, as
    // when the target lies inside the excluded node, is raised as an error so that nothing gets
    // hashed in its place.
    if (ok >= 0)
        resultado = QByteArray(
            reinterpret_cast<const char*>(xmlOutputBufferGetContent(saida)), int(xmlOutputBufferGetSize(saida)));
    xmlOutputBufferClose(saida);
    if (ok < 0 || resultado.isEmpty())
        throw EDfxDFeException(QStringLiteral("Erro ao aplicar transformação C14N"));
    return resultado;
}

QByteArray serializar(xmlDoc* doc)
{
    xmlBuffer* buffer = xmlBufferCreate();
    xmlSaveCtxt* ctx = xmlSaveToBuffer(buffer, "UTF-8", XML_SAVE_NO_EMPTY);
    xmlSaveDoc(ctx, doc);
    // Closing flushes what the save context still holds, so the buffer is complete only after this
    // call.
    xmlSaveClose(ctx);
    QByteArray texto(reinterpret_cast<const char*>(xmlBufferContent(buffer)), xmlBufferLength(buffer));
    xmlBufferFree(buffer);
    return texto;
}

// Parses only when the declaration names an encoding that is not UTF-8; a malformed text then
// raises EDfxDFeException, while the other texts are returned unparsed.
QByteArray emUtf8(const QByteArray& xml)
{
    if (declaraUTF8(xml) || !declaracaoXml(xml).contains("encoding"))
        return xml;
    const Doc doc = lerDocumentoFiscal(xml);
    return serializar(doc.get());
}

} // namespace pellurix::dfe::libxml2
