#include "dfe/core/seguranca/XmlSignLibXml2.h"

#include "dfe/core/seguranca/DFeSSL.h"
#include "dfe/core/seguranca/DadosCertificado.h"
#include "dfe/core/seguranca/SSLCryptClass.h"
#include "dfe/core/texto/DFeExcecao.h"
#include "dfe/core/texto/XmlDFe.h"
#include "platform/Caminhos.h"

#include <QFile>
#include <functional>
#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/xmlsave.h>
#include <libxml/xmlschemas.h>
#include <memory>

namespace pellurix::dfe {

namespace {
const xmlChar* const kNsDsig = BAD_CAST "http://www.w3.org/2000/09/xmldsig#";

struct LiberaDoc {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using Doc = std::unique_ptr<xmlDoc, LiberaDoc>;

void silenciar(void*, const char*, ...) { }

void iniciarLibXml2()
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

// Outside documents (answers, documents received) are read without network access, external DTDs or
// entity expansion.
Doc lerXml(const QByteArray& xml)
{
    return Doc(xmlReadMemory(xml.constData(), int(xml.size()), nullptr, nullptr, XML_PARSE_NONET));
}

QString mensagemErroLibXml2(const QString& texto)
{
    const xmlError* erro = xmlGetLastError();
    if (!erro)
        return texto;
    return texto + QStringLiteral(" --> ") + QString::number(erro->code) + QStringLiteral(" - ")
        + QString::fromUtf8(erro->message).trimmed();
}

QByteArray nomeLocal(const QString& nome)
{
    const qsizetype doisPontos = nome.indexOf(QLatin1Char(':'));
    return (doisPontos >= 0 ? nome.mid(doisPontos + 1) : nome).toUtf8();
}

bool nomeConfere(const xmlNode* no, const QByteArray& nome, const xmlChar* uri)
{
    if (no->type != XML_ELEMENT_NODE || nome != reinterpret_cast<const char*>(no->name))
        return false;
    if (!uri)
        return true;
    return no->ns && no->ns->href && xmlStrEqual(no->ns->href, uri);
}

// Depth first, children before following siblings.
xmlNode* localizarNo(xmlNode* no, const QByteArray& nome, const xmlChar* uri = nullptr)
{
    for (; no; no = no->next) {
        if (nomeConfere(no, nome, uri))
            return no;
        if (xmlNode* achado = localizarNo(no->children, nome, uri))
            return achado;
    }
    return nullptr;
}

bool ehAssinatura(const xmlNode* no)
{
    return no && nomeConfere(no, "Signature", kNsDsig);
}

xmlNode* localizarNoAssinatura(xmlDoc* doc, const QString& infElement)
{
    xmlNode* raiz = xmlDocGetRootElement(doc);
    if (!raiz)
        return nullptr;
    if (!infElement.isEmpty()) {
        xmlNode* assinado = localizarNo(raiz, nomeLocal(infElement));
        if (assinado && assinado->parent && assinado->parent->type == XML_ELEMENT_NODE) {
            for (xmlNode* no = assinado->parent->last; no && no != assinado; no = no->prev)
                if (ehAssinatura(no))
                    return no;
            for (xmlNode* no = assinado->next; no; no = no->next)
                if (ehAssinatura(no))
                    return no;
        }
    }
    if (ehAssinatura(raiz->last))
        return raiz->last;
    for (xmlNode* no = raiz->next; no; no = no->next)
        if (ehAssinatura(no))
            return no;
    return nullptr;
}

struct Visibilidade {
    xmlNode* alvo; // null: the whole document
    xmlNode* excluido; // the enveloped signature, left out
};

int visivel(void* dados, xmlNode* no, xmlNode* pai)
{
    const auto* v = static_cast<const Visibilidade*>(dados);
    xmlNode* atual = (no->type == XML_NAMESPACE_DECL) ? pai : no;
    for (; atual; atual = atual->parent) {
        if (atual == v->excluido)
            return 0;
        if (atual == v->alvo)
            return 1;
    }
    return v->alvo ? 0 : 1;
}

// Inclusive canonical XML 1.0 without comments of an element as a same-document reference sees it: the
// subtree with every namespace in scope (also those declared on its ancestors), the signature left out.
QByteArray canonizar(xmlDoc* doc, xmlNode* alvo, xmlNode* assinatura)
{
    Visibilidade v { alvo == xmlDocGetRootElement(doc) && !assinatura ? nullptr : alvo, assinatura };
    xmlOutputBuffer* saida = xmlAllocOutputBuffer(nullptr);
    if (!saida)
        throw EDfxDFeException(QStringLiteral("Erro ao selecionar os elementos do XML."));
    const int ok = xmlC14NExecute(doc, visivel, &v, XML_C14N_1_0, nullptr, 0, saida);
    QByteArray resultado;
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
    xmlSaveClose(ctx);
    QByteArray texto(reinterpret_cast<const char*>(xmlBufferContent(buffer)), xmlBufferLength(buffer));
    xmlBufferFree(buffer);
    return texto;
}

void escreverConteudo(xmlNode* assinatura, const char* nome, const QByteArray& valor)
{
    xmlNode* no = localizarNo(assinatura->children, nome, kNsDsig);
    if (!no)
        throw EDfxDFeException(QStringLiteral("Node %1 não encontrado").arg(QLatin1String(nome)));
    xmlNodeSetContent(no, BAD_CAST valor.constData());
}

QByteArray conteudo(xmlNode* assinatura, const char* nome)
{
    xmlNode* no = localizarNo(assinatura->children, nome, kNsDsig);
    if (!no)
        return {};
    xmlChar* texto = xmlNodeGetContent(no);
    QByteArray valor(reinterpret_cast<const char*>(texto));
    xmlFree(texto);
    return valor.trimmed();
}

// The element a Reference URI "#id" names: by its name when the caller gave one, else by the Id.
xmlNode* elementoReferenciado(xmlDoc* doc, const QString& infElement, const QByteArray& id)
{
    xmlNode* raiz = xmlDocGetRootElement(doc);
    if (!infElement.isEmpty())
        return localizarNo(raiz, nomeLocal(infElement));
    std::function<xmlNode*(xmlNode*)> porId = [&](xmlNode* no) -> xmlNode* {
        for (; no; no = no->next) {
            if (no->type == XML_ELEMENT_NODE) {
                xmlChar* valor = xmlGetProp(no, BAD_CAST "Id");
                const bool confere = valor && id == reinterpret_cast<const char*>(valor);
                xmlFree(valor);
                if (confere)
                    return no;
                if (xmlNode* achado = porId(no->children))
                    return achado;
            }
        }
        return nullptr;
    };
    return porId(raiz);
}
} // namespace

void TDFeSSLXmlSignLibXml2::AjustarNoAssinatura(QString& SignatureNode, QString& SelectionNamespaces)
{
    SignatureNode = QStringLiteral("Signature");
    SelectionNamespaces = QString::fromUtf8(reinterpret_cast<const char*>(kNsDsig));
}

QByteArray TDFeSSLXmlSignLibXml2::Assinar(const QByteArray& ConteudoXML, const QString& docElement,
    const QString& infElement, const QString&, const QString&, const QString& IdSignature, const QString& IdAttr,
    const QString& IdSignatureValue)
{
    iniciarLibXml2();
    // The output carries no line break; taking them out before the digest keeps the signature valid.
    QByteArray xml = semQuebrasDeLinha(ConteudoXML);
    const bool utf8 = declaraUTF8(xml);
    if (!utf8)
        xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + semDeclaracaoXml(xml);
    const QString uri = EncontrarURI(QString::fromUtf8(xml), docElement, IdAttr);

    const Doc doc = lerXml(xml);
    if (!doc)
        throw EDfxDFeException(mensagemErroLibXml2(QStringLiteral("Erro: Falha ao interpretar o XML \"xmlParseDoc\"")));
    xmlNode* raiz = xmlDocGetRootElement(doc.get());
    if (!raiz)
        throw EDfxDFeException(QStringLiteral("Erro: Falha ao localizar o nó Raiz"));

    if (xmlNode* antiga = localizarNoAssinatura(doc.get(), infElement)) {
        xmlUnlinkNode(antiga);
        xmlFreeNode(antiga);
    }

    xmlNode* assinado = nullptr;
    if (!uri.isEmpty() && !infElement.isEmpty()) {
        assinado = localizarNo(raiz, nomeLocal(infElement));
        if (!assinado)
            throw EDfxDFeException(QStringLiteral("Erro: Falha ao localizar o nó de Assinatura"));
    }
    const QByteArray canonico = canonizar(doc.get(), assinado ? assinado : raiz, nullptr);

    const TSSLDgst dgst = ssl().SSLDgst;
    const QByteArray modelo
        = "<a>" + MontarElementoSignature(uri, true, IdSignature, IdSignatureValue, dgst).toUtf8() + "</a>";
    const Doc docModelo = lerXml(modelo);
    xmlNode* destino = docElement.isEmpty() ? raiz : localizarNo(raiz, nomeLocal(docElement));
    if (!docModelo || !destino)
        throw EDfxDFeException(QStringLiteral("Nenhum elemento encontrado"));
    xmlNode* assinatura = xmlDocCopyNode(xmlDocGetRootElement(docModelo.get())->children, doc.get(), 1);
    xmlAddChild(destino, assinatura);

    const QByteArray digest = ssl().CalcHash(canonico, dgst, TSSLHashOutput::outBase64, false);
    escreverConteudo(assinatura, "DigestValue", digest);
    xmlNode* signedInfo = localizarNo(assinatura->children, "SignedInfo", kNsDsig);
    if (!signedInfo)
        throw EDfxDFeException(QStringLiteral("Node SignedInfo não encontrado"));
    const QByteArray valor
        = ssl().CalcHash(canonizar(doc.get(), signedInfo, nullptr), dgst, TSSLHashOutput::outBase64, true);
    escreverConteudo(assinatura, "SignatureValue", valor);
    escreverConteudo(assinatura, "X509Certificate", ssl().DadosCertificado().DERBase64.toLatin1());

    QByteArray saida = serializar(doc.get());
    if (!utf8)
        saida = semDeclaracaoXml(saida);
    return semQuebrasDeLinha(saida);
}

bool TDFeSSLXmlSignLibXml2::Validar(const QByteArray& ConteudoXML, const QString& arquivoSchema, QString& msgErro)
{
    iniciarLibXml2();
    msgErro.clear();
    const Doc doc = lerXml(ConteudoXML);
    if (!doc || !xmlDocGetRootElement(doc.get())) {
        msgErro = mensagemErroLibXml2(QStringLiteral("Erro: Falha ao interpretar o XML \"xmlParseDoc\""));
        return false;
    }
    const QByteArray caminho = QFile::encodeName(plataforma::caminhoLocal(arquivoSchema));
    std::unique_ptr<xmlSchemaParserCtxt, decltype(&xmlSchemaFreeParserCtxt)> parser(
        xmlSchemaNewParserCtxt(caminho.constData()), &xmlSchemaFreeParserCtxt);
    if (!parser) {
        msgErro = mensagemErroLibXml2(
            QStringLiteral("Error: não foi possivel criar um contexto de validação para o Schema"));
        return false;
    }
    std::unique_ptr<xmlSchema, decltype(&xmlSchemaFree)> schema(xmlSchemaParse(parser.get()), &xmlSchemaFree);
    if (!schema) {
        msgErro = mensagemErroLibXml2(QStringLiteral("Erro: Schema inválido"));
        return false;
    }
    std::unique_ptr<xmlSchemaValidCtxt, decltype(&xmlSchemaFreeValidCtxt)> validador(
        xmlSchemaNewValidCtxt(schema.get()), &xmlSchemaFreeValidCtxt);
    if (!validador) {
        msgErro = mensagemErroLibXml2(QStringLiteral("Erro: Não foi possivel criar um contexto para o Schema"));
        return false;
    }
    xmlResetLastError();
    if (xmlSchemaValidateDoc(validador.get(), doc.get()) == 0)
        return true;
    msgErro = mensagemErroLibXml2(QString());
    if (msgErro.isEmpty())
        msgErro = QStringLiteral("Erro indefinido, ao validar o Documento com o Schema");
    return false;
}

bool TDFeSSLXmlSignLibXml2::ValidarAssinatura(const QByteArray& ConteudoXML, QString& msgErro,
    const QString& infElement, const QString&, const QString&, bool* cadeiaConfiavel)
{
    iniciarLibXml2();
    msgErro.clear();
    if (cadeiaConfiavel)
        *cadeiaConfiavel = false;
    struct Descarrega {
        TDFeSSL& ssl;
        ~Descarrega() { ssl.DescarregarCertificado(); }
    } descarrega { ssl() };

    const Doc doc = lerXml(ConteudoXML);
    if (!doc) {
        msgErro = mensagemErroLibXml2(QStringLiteral("Erro: Falha ao interpretar o XML \"xmlParseDoc\""));
        return false;
    }
    if (!xmlDocGetRootElement(doc.get())) {
        msgErro = QStringLiteral("Erro: Falha ao localizar o nó Raiz");
        return false;
    }
    xmlNode* assinatura = localizarNoAssinatura(doc.get(), infElement);
    if (!assinatura) {
        msgErro = QStringLiteral("Erro: Falha ao localizar o nó de Assinatura");
        return false;
    }
    xmlNode* referencia = localizarNo(assinatura->children, "Reference", kNsDsig);
    xmlChar* uriBruta = referencia ? xmlGetProp(referencia, BAD_CAST "URI") : nullptr;
    QByteArray uri(uriBruta ? reinterpret_cast<const char*>(uriBruta) : "");
    xmlFree(uriBruta);
    if (uri.startsWith('#'))
        uri.remove(0, 1);
    const QByteArray digestValue = QByteArray::fromBase64(conteudo(assinatura, "DigestValue"));
    xmlNode* metodo = localizarNo(assinatura->children, "SignatureMethod", kNsDsig);
    xmlChar* algoritmo = metodo ? xmlGetProp(metodo, BAD_CAST "Algorithm") : nullptr;
    const QByteArray textoMetodo = "<SignatureMethod Algorithm=\""
        + QByteArray(algoritmo ? reinterpret_cast<const char*>(algoritmo) : "") + "\" />";
    xmlFree(algoritmo);
    const TSSLDgst dgst = GetSignDigestAlgorithm(textoMetodo);

    xmlNode* alvo = uri.isEmpty() ? xmlDocGetRootElement(doc.get()) : elementoReferenciado(doc.get(), infElement, uri);
    if (!alvo) {
        msgErro = QStringLiteral("Erro: Falha ao localizar o nó de Assinatura");
        return false;
    }
    const QByteArray canonico = canonizar(doc.get(), alvo, assinatura);
    if (!ssl().ValidarHash(canonico, dgst, digestValue, false)) {
        msgErro = QStringLiteral("DigestValue não confere. Conteúdo de \"%1\" foi alterado").arg(infElement);
        return false;
    }

    if (!ssl().CarregarCertificadoPublico(QString::fromLatin1(conteudo(assinatura, "X509Certificate")))) {
        msgErro = QStringLiteral("Erro ao ler <X509Data> da Assinatura");
        return false;
    }
    xmlNode* signedInfo = localizarNo(assinatura->children, "SignedInfo", kNsDsig);
    if (!signedInfo) {
        msgErro = QStringLiteral("Node SignedInfo não encontrado");
        return false;
    }
    const QByteArray valor = QByteArray::fromBase64(conteudo(assinatura, "SignatureValue"));
    if (!ssl().ValidarHash(canonizar(doc.get(), signedInfo, nullptr), dgst, valor, true)) {
        msgErro = QStringLiteral("SignatureValue não confere. Assinatura de \"%1\" inválida").arg(infElement);
        return false;
    }
    if (cadeiaConfiavel) {
        QString motivo;
        *cadeiaConfiavel = ssl().SSLCryptClass().CadeiaConfiavel(ssl().ArquivoCAs, motivo);
    }
    return true;
}

} // namespace pellurix::dfe
