/*
 * Signs XML, checks signatures and validates documents against schemas on libxml2 trees, leaving
 * hashes, keys and certificates to the facade reached through ssl(). Signing replaces the previous
 * signature with a template that is filled in step by step. Checking takes the signatures found in
 * the document one after another, each with its own certificate loaded into the facade, and hands
 * out results once all have passed. Validation takes compiled schemas from a store shared by the
 * threads of the process, which a compile on a separate thread can fill beforehand.
 */
#include "dfe/core/seguranca/XmlSignLibXml2.h"

#include "dfe/core/seguranca/ArvoreLibXml2.h"
#include "dfe/core/seguranca/DFeSSL.h"
#include "dfe/core/seguranca/DadosCertificado.h"
#include "dfe/core/seguranca/ReferenciaAssinatura.h"
#include "dfe/core/seguranca/SSLCryptClass.h"
#include "dfe/core/texto/DFeExcecao.h"
#include "dfe/core/texto/XmlDFe.h"
#include "platform/Caminhos.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <atomic>
#include <filesystem>
#include <libxml/xmlschemas.h>
#include <memory>
#include <mutex>

namespace pellurix::dfe {

using namespace libxml2;

namespace {
// Fills one element of the inserted template. A missing element raises an exception, so a
// half-filled signature is not returned.
void escreverConteudo(xmlNode* assinatura, const char* nome, const QByteArray& valor)
{
    xmlNode* no = localizarNo(assinatura->children, nome, kNsDsig);
    if (!no)
        throw EDfxDFeException(QStringLiteral("Node %1 não encontrado").arg(QLatin1String(nome)));
    // libxml2 expects markup characters in this content to be escaped already; the values written
    // here are base64, which has none.
    xmlNodeSetContent(no, BAD_CAST valor.constData());
}

// The schemas a schema reads besides itself (include, import, redefine), followed through them. A location on
// another host is left to the parser.
QStringList esquemasReferidos(const QString& arquivo, const QByteArray& conteudo)
{
    static const QRegularExpression local(QStringLiteral(R"(schemaLocation\s*=\s*["']([^"']+)["'])"));
    // The starting schema goes in first, so a chain of includes that leads back to it ends there.
    // The return drops this entry again.
    QStringList vistos { QDir::cleanPath(QFileInfo(arquivo).absoluteFilePath()) };
    QList<std::pair<QString, QByteArray>> pendentes { { vistos.first(), conteudo } };
    while (!pendentes.isEmpty()) {
        const auto [atual, texto] = pendentes.takeLast();
        const QDir pasta = QFileInfo(atual).dir();
        for (auto achado = local.globalMatch(QString::fromUtf8(texto)); achado.hasNext();) {
            const QString nome = achado.next().captured(1);
            // A location is resolved against the folder of the schema that names it:
            // "../comum/tipos.xsd" inside "/esq/nfe/nota.xsd" becomes "/esq/comum/tipos.xsd".
            // Cleaning the path makes two spellings of one file count as one.
            const QString caminho = QDir::cleanPath(pasta.absoluteFilePath(nome));
            if (nome.contains(QStringLiteral("://")) || vistos.contains(caminho))
                continue;
            vistos.append(caminho);
            QFile leitura(caminho);
            // A file that cannot be opened stays in the list with no text to follow. Its absence
            // thus becomes part of the stamps, and the schema is compiled again once the file
            // appears.
            pendentes.append({ caminho, leitura.open(QIODevice::ReadOnly) ? leitura.readAll() : QByteArray() });
        }
    }
    return vistos.mid(1);
}

// Compiles by any thread add to the first counter, hence atomic; the second exists once per thread
// and needs no protection.
std::atomic<int> g_compilados { 0 };
thread_local int t_compilados = 0;

// The size and time of each schema read along, or its absence: what tells them apart from their earlier selves.
QByteArray selosDosReferidos(const QStringList& referidos)
{
    // Read as the file system keeps them: a time in the local zone would consult the zone at every check.
    QByteArray selos;
    for (const QString& referido : referidos) {
        const std::filesystem::path caminho = QFileInfo(referido).filesystemFilePath();
        std::error_code erro;
        const auto tamanho = std::filesystem::file_size(caminho, erro);
        // The time is asked for only when the size was read, and it reports into the same error
        // variable, so a failure of either gives "-" below.
        const auto tempo = erro ? std::filesystem::file_time_type() : std::filesystem::last_write_time(caminho, erro);
        selos += erro ? QByteArray("-")
                      : QByteArray::number(qulonglong(tamanho)) + ' '
                + QByteArray::number(qlonglong(tempo.time_since_epoch().count()));
        // The terminator keeps neighbouring stamps apart. Without it "12 3" followed by "45 6" and
        // "12 34" followed by "5 6" would both read "12 345 6", and a change could go unnoticed.
        selos += '\0';
    }
    return selos;
}

// A schema read and compiled, kept per file while it and the schemas it reads stay the same: compiling the fiscal
// schemas costs far more than validating one note against them, and every note is validated before it is sent.
// The schema's own bytes are compared at each use; the ones it reads, by their size and time. Once compiled a
// schema is only read, so the threads that validate share it, each with a context of its own. One that failed
// is not kept, so its message comes again.
std::shared_ptr<xmlSchema> esquemaLido(const QString& arquivo, QString& msgErro)
{
    struct Guardado {
        QByteArray conteudo;
        QStringList referidos;
        QByteArray selos;
        std::shared_ptr<xmlSchema> schema;
    };
    QFile leitura(arquivo);
    const QByteArray conteudo = leitura.open(QIODevice::ReadOnly) ? leitura.readAll() : QByteArray();
    static std::mutex trava;
    static QHash<QString, Guardado> guardados;
    // The lock is held through the compile. A second thread that wants the same schema waits and
    // then finds it kept instead of compiling it again; threads after other schemas wait as well.
    const std::lock_guard<std::mutex> guarda(trava);
    // A schema that could not be opened has null content, which is neither matched here nor stored
    // below.
    if (const auto achado = guardados.constFind(arquivo); achado != guardados.cend() && !conteudo.isNull()
        && achado->conteudo == conteudo && selosDosReferidos(achado->referidos) == achado->selos)
        return achado->schema;
    guardados.remove(arquivo);
    const QStringList referidos = conteudo.isNull() ? QStringList() : esquemasReferidos(arquivo, conteudo);
    // The stamps are taken before the parser reads the files. If one changes during the compile,
    // the stored stamp is the older one and the next use compiles again; taken afterwards, the
    // stamp could vouch for content that was not compiled.
    const QByteArray selos = selosDosReferidos(referidos);
    const QByteArray caminho = QFile::encodeName(arquivo);
    std::unique_ptr<xmlSchemaParserCtxt, decltype(&xmlSchemaFreeParserCtxt)> parser(
        xmlSchemaNewParserCtxt(caminho.constData()), &xmlSchemaFreeParserCtxt);
    if (!parser) {
        msgErro = mensagemErro(QStringLiteral("Error: não foi possivel criar um contexto de validação para o Schema"));
        return nullptr;
    }
    // Counted before the parse, so a compile that fails counts too.
    ++g_compilados;
    ++t_compilados;
    // Shared ownership lets a validation in progress go on with its schema after another thread
    // has dropped the stored entry.
    std::shared_ptr<xmlSchema> schema(xmlSchemaParse(parser.get()), &xmlSchemaFree);
    if (!schema) {
        msgErro = mensagemErro(QStringLiteral("Erro: Schema inválido"));
        return nullptr;
    }
    if (!conteudo.isNull())
        guardados.insert(arquivo, { conteudo, referidos, selos, schema });
    return schema;
}
} // namespace

std::future<void> CompilarEsquemaAoLado(const QString& arquivoSchema)
{
    iniciar();
    // The file is named here as the validation names it, so the thread only compiles.
    return std::async(std::launch::async, [arquivo = plataforma::caminhoLocal(arquivoSchema)] {
        iniciarNestaLinha();
        QString ignorado;
        // The returned pointer is dropped at once; the stored copy keeps the schema alive.
        esquemaLido(arquivo, ignorado);
    });
}

int esquemasCompilados()
{
    return g_compilados.load();
}

int esquemasCompiladosNestaLinha()
{
    return t_compilados;
}

void TDFeSSLXmlSignLibXml2::AjustarNoAssinatura(QString& SignatureNode, QString& SelectionNamespaces)
{
    SignatureNode = QStringLiteral("Signature");
    SelectionNamespaces = QString::fromUtf8(reinterpret_cast<const char*>(kNsDsig));
}

QByteArray TDFeSSLXmlSignLibXml2::Assinar(const QByteArray& ConteudoXML, const QString& docElement,
    const QString& infElement, const QString&, const QString&, const QString& IdSignature, const QString& IdAttr,
    const QString& IdSignatureValue)
{
    return assinar(ConteudoXML, docElement, infElement, IdSignature, IdAttr, IdSignatureValue, false);
}

QByteArray TDFeSSLXmlSignLibXml2::AssinarComValorGuardado(const QByteArray& ConteudoXML, const QString& docElement,
    const QString& infElement, const QString& IdSignature, const QString& IdAttr, const QString& IdSignatureValue)
{
    return assinar(ConteudoXML, docElement, infElement, IdSignature, IdAttr, IdSignatureValue, true);
}

// The order of the steps carries the signature. The old Signature leaves the tree before the
// element is canonicalised, and the new one enters after that, so neither is part of the digest.
// DigestValue has to be written before SignedInfo is canonicalised, because the signature value
// covers it. The two public entries differ in where that value comes from.
QByteArray TDFeSSLXmlSignLibXml2::assinar(const QByteArray& ConteudoXML, const QString& docElement,
    const QString& infElement, const QString& IdSignature, const QString& IdAttr, const QString& IdSignatureValue,
    bool valorGuardado)
{
    iniciar();
    // The output carries no line break; taking them out before the digest keeps the signature valid.
    // A text in another encoding is read in it and signed in UTF-8, the only encoding the layouts accept.
    const bool utf8 = declaraUTF8(ConteudoXML);
    const QByteArray xml = semQuebrasDeLinha(emUtf8(ConteudoXML));
    const QString uri = EncontrarURI(QString::fromUtf8(xml), docElement, IdAttr);

    const Doc doc = lerDocumentoFiscal(xml);
    xmlNode* raiz = xmlDocGetRootElement(doc.get());

    QByteArray guardado;
    if (xmlNode* antiga = LocalizarNoAssinatura(doc.get(), infElement)) {
        if (xmlNode* valor = valorGuardado ? localizarNo(antiga->children, "SignatureValue", kNsDsig) : nullptr) {
            xmlChar* texto = xmlNodeGetContent(valor);
            guardado = QByteArray::fromBase64(QByteArray(reinterpret_cast<const char*>(texto)));
            // The text was allocated by libxml2 and has to be released by it; the decoded bytes in
            // guardado are a separate copy.
            xmlFree(texto);
        }
        // Freeing a node does not detach it, so it is unlinked first; otherwise the tree would
        // keep pointers to released memory.
        xmlUnlinkNode(antiga);
        xmlFreeNode(antiga);
    }

    // Null stands for the root: without a URI or a signed element name, the whole document element
    // is digested.
    xmlNode* assinado = nullptr;
    if (!uri.isEmpty() && !infElement.isEmpty()) {
        assinado = localizarNo(raiz, nomeLocal(infElement));
        if (!assinado)
            throw EDfxDFeException(QStringLiteral("Erro: Falha ao localizar o nó de Assinatura"));
    }
    const QByteArray canonico = canonizar(doc.get(), assinado ? assinado : raiz, nullptr);

    const TSSLDgst dgst = ssl().SSLDgst;
    // The outer "a" element merely gives the template a root to be parsed under; its first child,
    // the Signature, is what gets copied.
    const QByteArray modelo
        = "<a>" + MontarElementoSignature(uri, true, IdSignature, IdSignatureValue, dgst).toUtf8() + "</a>";
    const Doc docModelo = lerFragmento(modelo);
    xmlNode* destino = docElement.isEmpty() ? raiz : localizarNo(raiz, nomeLocal(docElement));
    if (!docModelo || !destino)
        throw EDfxDFeException(QStringLiteral("Nenhum elemento encontrado"));
    // The copy is deep and belongs to the target document, so the template document can be
    // released independently. Once added as a child, it is freed with the target tree.
    xmlNode* assinatura = xmlDocCopyNode(xmlDocGetRootElement(docModelo.get())->children, doc.get(), 1);
    xmlAddChild(destino, assinatura);

    const QByteArray digest = ssl().CalcHash(canonico, dgst, TSSLHashOutput::outBase64, false);
    escreverConteudo(assinatura, "DigestValue", digest);
    xmlNode* signedInfo = localizarNo(assinatura->children, "SignedInfo", kNsDsig);
    if (!signedInfo)
        throw EDfxDFeException(QStringLiteral("Node SignedInfo não encontrado"));
    // Canonicalised in its final place, because inclusive canonical form takes in the namespaces
    // declared by its ancestors. The same SignedInfo taken from the loose template could give
    // other bytes and so a signature that does not verify.
    const QByteArray signedInfoCanonico = canonizar(doc.get(), signedInfo, nullptr);
    QByteArray valor;
    if (!valorGuardado) {
        valor = ssl().CalcHash(signedInfoCanonico, dgst, TSSLHashOutput::outBase64, true);
    } else {
        // Kept only where the key would make that very value: a deterministic key whose certificate verifies it.
        if (guardado.isEmpty() || !ssl().SSLCryptClass().AssinaturaDeterministica()
            || !ssl().ValidarHash(signedInfoCanonico, dgst, guardado, true))
            return {};
        valor = guardado.toBase64(); // as the signing writes it
    }
    escreverConteudo(assinatura, "SignatureValue", valor);
    // KeyInfo lies outside SignedInfo, so the certificate can be written after signing without
    // touching what was signed.
    escreverConteudo(assinatura, "X509Certificate", ssl().DadosCertificado().DERBase64.toLatin1());

    QByteArray saida = serializar(doc.get());
    // The declaration survives only if the input itself declared UTF-8. An input without one, or
    // with another encoding, leaves without a declaration.
    if (!utf8)
        saida = semDeclaracaoXml(saida);
    return semQuebrasDeLinha(saida);
}

bool TDFeSSLXmlSignLibXml2::Validar(const QByteArray& ConteudoXML, const QString& arquivoSchema, QString& msgErro)
{
    iniciar();
    msgErro.clear();
    const Doc doc = lerDocumentoFiscal(ConteudoXML, msgErro);
    if (!doc)
        return false;
    // The store is keyed by this local path, the same form CompilarEsquemaAoLado uses, so both
    // reach the same entry.
    const std::shared_ptr<xmlSchema> schema = esquemaLido(plataforma::caminhoLocal(arquivoSchema), msgErro);
    if (!schema)
        return false;
    std::unique_ptr<xmlSchemaValidCtxt, decltype(&xmlSchemaFreeValidCtxt)> validador(
        xmlSchemaNewValidCtxt(schema.get()), &xmlSchemaFreeValidCtxt);
    if (!validador) {
        msgErro = mensagemErro(QStringLiteral("Erro: Não foi possivel criar um contexto para o Schema"));
        return false;
    }
    // Clears errors left over from earlier libxml2 work, which could otherwise pass for the
    // outcome of this validation.
    xmlResetLastError();
    // Zero means valid; a positive code for an invalid document and -1 for an internal failure
    // both go on to the message.
    if (xmlSchemaValidateDoc(validador.get(), doc.get()) == 0)
        return true;
    msgErro = mensagemErro(QString());
    if (msgErro.isEmpty())
        msgErro = QStringLiteral("Erro indefinido, ao validar o Documento com o Schema");
    return false;
}

// The results are cleared on entry and filled at the very end. If the second of three signatures
// fails, the caller gets false, a message and nothing about the first. docElement is input and is
// left alone.
bool TDFeSSLXmlSignLibXml2::ValidarAssinatura(const QByteArray& ConteudoXML, QString& msgErro,
    const QString& infElement, const QString&, const QString&, VerificacaoAssinatura& verificacao)
{
    iniciar();
    msgErro.clear();
    verificacao.cadeiaConfiavel = false;
    verificacao.elementoVerificado.clear();
    verificacao.caminhoVerificado.clear();
    verificacao.elementosVerificados.clear();
    // The destructor runs on every way out, early returns included, so the last signer's
    // certificate does not stay loaded in the facade.
    struct Descarrega {
        TDFeSSL& ssl;
        ~Descarrega() { ssl.DescarregarCertificado(); }
    } descarrega { ssl() };

    const Doc doc = lerDocumentoFiscal(ConteudoXML, msgErro);
    if (!doc)
        return false;
    QList<ReferenciaAssinatura> referencias;
    // An empty message has to mean at least one reference, since first() is called on the verified
    // list below.
    msgErro = LerReferenciasAssinatura(doc.get(), infElement, verificacao.docElement, referencias);
    if (!msgErro.isEmpty())
        return false;
    QList<ElementoVerificado> verificados;
    bool confiavel = true;
    for (const ReferenciaAssinatura& referencia : referencias) {
        // One of several is named by its place, so the message tells which.
        const QString nomeAssinado
            = infElement.isEmpty() || referencias.size() > 1 ? caminho(referencia.elemento) : infElement;
        // For an enveloped reference the Signature is left out, as it was not yet inside the
        // element when the digest was made.
        const QByteArray canonico
            = canonizar(doc.get(), referencia.elemento, referencia.envelopada ? referencia.assinatura : nullptr);
        // Both sides are raw bytes, so the way the base64 text was laid out plays no part.
        if (ssl().CalcHash(canonico, referencia.dgstReferencia, TSSLHashOutput::outBinary, false)
            != referencia.digestValue) {
            msgErro = QStringLiteral("DigestValue não confere. Conteúdo de \"%1\" foi alterado").arg(nomeAssinado);
            return false;
        }
        // This has to come before the signature check, the chain check and the reading of the
        // signer's data, which all work on the certificate now loaded.
        if (!ssl().CarregarCertificadoPublico(QString::fromLatin1(referencia.certificado))) {
            msgErro = QStringLiteral("Erro ao ler <X509Data> da Assinatura");
            return false;
        }
        if (referencia.signatureValue.isEmpty()
            || !ssl().ValidarHash(canonizar(doc.get(), referencia.signedInfo, nullptr), referencia.dgstAssinatura,
                referencia.signatureValue, true)) {
            msgErro = QStringLiteral("SignatureValue não confere. Assinatura de \"%1\" inválida").arg(nomeAssinado);
            return false;
        }
        QString motivo;
        const bool cadeia = ssl().SSLCryptClass().CadeiaConfiavel(ssl().ArquivoCAs, {}, motivo);
        // An untrusted chain does not stop the check. Trust is reported apart from integrity: with
        // chains trusted, untrusted, trusted, the method still returns true, with cadeiaConfiavel
        // false.
        confiavel = cadeia && confiavel;
        const TDadosCertificado& signatario = ssl().DadosCertificado();
        // The signer's data are stored now because the next pass loads another certificate.
        verificados.append({ canonico, caminho(referencia.elemento), signatario.CNPJ, signatario.DataInicioValidade,
            signatario.DataVenc, cadeia, QString::fromLatin1(referencia.certificado) });
    }
    verificacao.cadeiaConfiavel = confiavel;
    verificacao.elementoVerificado = verificados.first().canonico;
    verificacao.caminhoVerificado = verificados.first().caminho;
    verificacao.elementosVerificados = verificados;
    return true;
}

} // namespace pellurix::dfe
