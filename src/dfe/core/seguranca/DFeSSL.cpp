/*
 * Gives the fiscal code one entry point to certificates, digests, XML signing and HTTP, passing
 * the work to a crypto library, a transport and a signer that can be swapped at run time. The
 * settings live in the facade, so certificate sources and passwords outlast a change of library.
 * The certificate is loaded by an explicit call, or when Enviar or CertificadoHandle first needs
 * it. A new non-empty source, a new password or another crypto library drops it, so that the next
 * use loads the right one. Enviar runs one exchange at a time under a shared mutex, either
 * directly or on a thread that the caller may stop waiting for.
 */
#include "dfe/core/seguranca/DFeSSL.h"

#include "dfe/core/seguranca/DFeOpenSSL.h"
#include "dfe/core/seguranca/EnvioThread.h"
#include "dfe/core/seguranca/SSLXmlSignClass.h"
#include "dfe/core/seguranca/XmlSignLibXml2.h"
#include "dfe/core/texto/ChaveAcesso.h"
#include "dfe/core/texto/DFeExcecao.h"
#include "dfe/core/texto/XmlDFe.h"
#include "dfe/core/transporte/HttpCurl.h"
#include "platform/Caminhos.h"
#include "platform/Esperas.h"
#include "shared/documentos/CpfCnpj.h"
#include "shared/texto/Texto.h"

#include <QFileInfo>
#include <atomic>
#include <chrono>
#include <openssl/rand.h>

namespace pellurix::dfe {

namespace {
// Counts for the whole process, and is atomic because facades on different threads may sign at the
// same time.
std::atomic<int> g_assinaturas { 0 };
const QString kMimeSoap = QStringLiteral("application/soap+xml; charset=utf-8");

// XORs the text with the key, repeated as needed: with a 32-byte key, byte 32 uses key byte 0
// again. The same call scrambles and restores: 0x41 ^ 0x0F gives 0x4E, and 0x4E ^ 0x0F gives 0x41
// back. The key may be empty only if the text is, because of the modulo.
QByteArray embaralhar(const QByteArray& texto, const QByteArray& chave)
{
    QByteArray resultado = texto;
    for (qsizetype i = 0; i < resultado.size(); ++i)
        resultado[i] = char(resultado[i] ^ chave[i % chave.size()]);
    return resultado;
}

// The facade's own name of an unavailable library, for the refusal message.
[[noreturn]] void soWindows(const char* nome)
{
    throw EDfxDFeException(QStringLiteral("Suporte a \"%1\" disponível apenas em MSWINDOWS").arg(QLatin1String(nome)));
}

// A signed text keeps the UTF-8 declaration of the text it was made from.
QByteArray comDeclaracaoDe(const QByteArray& original, QByteArray assinado)
{
    // Without a UTF-8 declaration in the original, the signed text goes back as the signer made
    // it. Otherwise a missing declaration is put in front, a different one is replaced where it
    // stands, and an equal one is left alone.
    const QByteArray declaracao = declaraUTF8(original) ? declaracaoXml(original) : QByteArray();
    if (!declaracao.isEmpty()) {
        const QByteArray propria = declaracaoXml(assinado);
        if (propria.isEmpty())
            assinado.prepend(declaracao);
        else if (propria != declaracao)
            assinado.replace(assinado.indexOf(propria), propria.size(), declaracao);
    }
    return assinado;
}
} // namespace

int assinaturasDeXml()
{
    return g_assinaturas.load();
}

// The three base classes match the cryNone, httpNone and xsNone defaults of the header, so a
// setter called with one of those values at the start has nothing to do. The key must keep its
// bytes for the life of the facade, or the stored passwords could no longer be restored.
TDFeSSL::TDFeSSL()
    : m_chaveMemoria(32, Qt::Uninitialized)
    , m_crypt(std::make_unique<TDFeSSLCryptClass>(*this))
    , m_http(std::make_unique<TDFeSSLHttpClass>(*this))
    , m_xmlSign(std::make_unique<TDFeSSLXmlSignClass>(*this))
    , m_secaoCritica(std::make_shared<std::mutex>())
{
    RAND_bytes(reinterpret_cast<unsigned char*>(m_chaveMemoria.data()), int(m_chaveMemoria.size()));
}

// All the abandoned sends are told to stop before any is waited for, so their endings overlap
// instead of adding up. The certificate is unloaded only after those threads have ended.
TDFeSSL::~TDFeSSL()
{
    for (const auto& thread : m_threadsAbandonadas)
        thread->Abortar();
    m_threadsAbandonadas.clear(); // each waits for its body to end
    m_crypt->DescarregarCertificado();
}

void TDFeSSL::setSSLCryptLib(TSSLCryptLib lib)
{
    if (lib == m_cryptLib)
        return;
    std::unique_ptr<TDFeSSLCryptClass> nova;
    switch (lib) {
    case TSSLCryptLib::cryOpenSSL:
        nova = std::make_unique<TDFeOpenSSL>(*this);
        break;
    case TSSLCryptLib::cryCapicom:
        throw EDfxDFeException(
            QStringLiteral("Suporte a libCapicom foi desativado por compilação {$DEFINE DFE_SEM_CAPICOM}"));
    // No break is needed here: soWindows never returns, so control cannot fall into the next case.
    case TSSLCryptLib::cryWinCrypt:
        soWindows("cryWinCrypt");
    case TSSLCryptLib::cryNone:
        nova = std::make_unique<TDFeSSLCryptClass>(*this);
        break;
    }
    // Reached only once the new library exists. A choice that throws in the switch leaves the old
    // library, its certificate and m_cryptLib as they were.
    m_crypt->DescarregarCertificado();
    m_crypt = std::move(nova);
    m_cryptLib = lib;
}

void TDFeSSL::setSSLHttpLib(TSSLHttpLib lib)
{
    if (lib == m_httpLib)
        return;
    // One HTTPS engine serves every setting; the user agent still names the choice.
    switch (lib) {
    // The result codes live in the transport object, so replacing it also discards those of the
    // last exchange.
    case TSSLHttpLib::httpNone:
        m_http = std::make_unique<TDFeSSLHttpClass>(*this);
        break;
    case TSSLHttpLib::httpWinHttp:
        m_http = std::make_unique<TDFeHttpCurl>(*this, QByteArrayLiteral("WinHTTP Dfx/1.0"));
        break;
    case TSSLHttpLib::httpWinINet:
    case TSSLHttpLib::httpIndy:
        m_http = std::make_unique<TDFeHttpCurl>(*this, QByteArrayLiteral("WinINet Dfx/1.0"));
        break;
    case TSSLHttpLib::httpOpenSSL:
        m_http = std::make_unique<TDFeHttpCurl>(*this, QByteArrayLiteral("Synapse OpenSSL Dfx/1.0"));
        break;
    }
    m_httpLib = lib;
}

void TDFeSSL::setSSLXmlSignLib(TSSLXmlSignLib lib)
{
    if (lib == m_xmlSignLib)
        return;
    switch (lib) {
    case TSSLXmlSignLib::xsXmlSec:
        throw EDfxDFeException(QStringLiteral("Suporte a \"xsXmlSec\" foi desativado por compilação {$DEFINE "
                                              "DFE_SEM_OPENSSL} ou {$DEFINE DFE_SEM_XMLSEC}"));
    case TSSLXmlSignLib::xsMsXmlCapicom:
        throw EDfxDFeException(QStringLiteral("Suporte a \"xsMsXmlCapicom\" disponível apenas em MSWINDOWS, e sem a "
                                              "diretiva de compilação {$DEFINE DFE_SEM_CAPICOM}"));
    case TSSLXmlSignLib::xsMsXml:
        soWindows("xsMsXml");
    case TSSLXmlSignLib::xsLibXml2:
        m_xmlSign = std::make_unique<TDFeSSLXmlSignLibXml2>(*this);
        break;
    case TSSLXmlSignLib::xsNone:
        m_xmlSign = std::make_unique<TDFeSSLXmlSignClass>(*this);
        break;
    }
    m_xmlSignLib = lib;
}

// Lets the setters drop a certificate that no longer fits the settings, without calling the
// library when none is loaded.
void TDFeSSL::descarregarSeLido()
{
    if (m_crypt->CertificadoLido())
        m_crypt->DescarregarCertificado();
}

// The comparison comes first, so that repeating a setting does not cost a reload of the
// certificate. An empty value is stored, but it leaves the other sources and a loaded certificate
// in place: clearing a source is not a request to unload.
template <class T, class... Outras> void TDFeSSL::trocarFonte(T& fonte, const T& valor, Outras&... excluidas)
{
    if (valor == fonte)
        return;
    fonte = valor;
    if (valor.isEmpty())
        return;
    (excluidas.clear(), ...);
    descarregarSeLido();
}

// A file and a URL do not exclude each other: setting one leaves the other in place, while PKCS#12
// data or a serial number clears both.
void TDFeSSL::setArquivoPFX(const QString& valor)
{
    trocarFonte(m_arquivoPFX, valor, m_numeroSerie, m_dadosPFX);
}

void TDFeSSL::setDadosPFX(const QByteArray& valor)
{
    trocarFonte(m_dadosPFX, valor, m_arquivoPFX, m_urlPFX, m_numeroSerie);
}

void TDFeSSL::setURLPFX(const QString& valor)
{
    trocarFonte(m_urlPFX, valor, m_numeroSerie, m_dadosPFX);
}

// Normalised before the comparison, so "12 ab" after "12AB" counts as the same serial number and
// keeps the certificate loaded.
void TDFeSSL::setNumeroSerie(const QString& valor)
{
    trocarFonte(m_numeroSerie, NumeroSerieNormalizado(valor), m_arquivoPFX, m_dadosPFX, m_urlPFX);
}

QString NumeroSerieNormalizado(const QString& numeroSerie)
{
    QString normal = numeroSerie;
    normal.remove(QLatin1Char(' '));
    // Blanks are gone already; trimmed takes off the tabs and line breaks left at either end.
    return normal.toUpper().trimmed();
}

QString TDFeSSL::Senha() const
{
    return QString::fromUtf8(embaralhar(m_senha, m_chaveMemoria));
}

// Compares in plain text, and an unchanged password keeps the certificate loaded. A different one
// unloads it, so the next load has to open the source with the new password.
void TDFeSSL::setSenha(const QString& senha)
{
    if (senha == Senha())
        return;
    m_senha = embaralhar(senha.toUtf8(), m_chaveMemoria);
    descarregarSeLido();
}

QString TDFeSSL::ProxyPass() const
{
    return QString::fromUtf8(embaralhar(m_proxyPass, m_chaveMemoria));
}

// Unlike setSenha, this leaves the certificate loaded, since the proxy password plays no part in
// opening it.
void TDFeSSL::setProxyPass(const QString& senha)
{
    m_proxyPass = embaralhar(senha.toUtf8(), m_chaveMemoria);
}

QByteArray TDFeSSL::Assinar(const QByteArray& ConteudoXML, const QString& docElement, const QString& infElement,
    const QString& SignatureNode, const QString& SelectionNamespaces, const QString& IdSignature, const QString& IdAttr,
    const QString& IdSignatureValue)
{
    // The hook works on a copy, and a changed copy is returned as the final signed text, with
    // neither the signer nor the declaration step applied. A hook that leaves the copy unchanged
    // only observes, and signing goes on as usual.
    if (AntesDeAssinar) {
        QByteArray copia = ConteudoXML;
        AntesDeAssinar(copia, docElement, infElement, SignatureNode, SelectionNamespaces, IdSignature);
        if (copia != ConteudoXML)
            return copia;
    }
    // Counted before the signer runs, so an attempt that throws counts too. Texts signed by the
    // hook do not.
    ++g_assinaturas;
    return comDeclaracaoDe(ConteudoXML,
        m_xmlSign->Assinar(ConteudoXML, docElement, infElement, SignatureNode, SelectionNamespaces, IdSignature, IdAttr,
            IdSignatureValue));
}

QByteArray TDFeSSL::AssinarComValorGuardado(
    const QByteArray& ConteudoXML, const QString& docElement, const QString& infElement)
{
    // A hook could sign in its own way, which a kept value cannot reproduce. The empty result
    // sends the caller to Assinar.
    if (AntesDeAssinar)
        return {};
    const QByteArray refeito = m_xmlSign->AssinarComValorGuardado(ConteudoXML, docElement, infElement, {}, {}, {});
    // An empty result must skip comDeclaracaoDe, which would put the declaration in front of it
    // and make a refusal look like a signed text.
    return refeito.isEmpty() ? refeito : comDeclaracaoDe(ConteudoXML, refeito);
}

// A missing schema is an error of set-up and throws, while the verdict on the XML comes back as
// the result with its text in msgErro. That text is cleared first, so nothing from an earlier call
// remains.
bool TDFeSSL::Validar(const QByteArray& ConteudoXML, const QString& arquivoSchema, QString& msgErro)
{
    if (arquivoSchema.isEmpty())
        throw EDfxDFeException(QStringLiteral("Arquivo de Schema não especificado"));
    if (!QFileInfo::exists(plataforma::caminhoLocal(arquivoSchema)))
        throw EDfxDFeException(
            QStringLiteral("Arquivo \r\n") + arquivoSchema + QStringLiteral("\r\n") + QStringLiteral("Não encontrado"));
    msgErro.clear();
    return m_xmlSign->Validar(ConteudoXML, arquivoSchema, msgErro);
}

bool TDFeSSL::ValidarAssinatura(const QByteArray& ConteudoXML, QString& msgErro, const QString& infElement,
    const QString& SignatureNode, const QString& SelectionNamespaces, bool* cadeiaConfiavel)
{
    return m_xmlSign->ValidarAssinatura(
        ConteudoXML, msgErro, infElement, SignatureNode, SelectionNamespaces, cadeiaConfiavel);
}

bool TDFeSSL::ValidarAssinatura(
    const QByteArray& ConteudoXML, QString& msgErro, const QString& infElement, VerificacaoAssinatura& verificacao)
{
    return m_xmlSign->ValidarAssinatura(ConteudoXML, msgErro, infElement, {}, {}, verificacao);
}

QByteArray TDFeSSL::Enviar(const QByteArray& conteudo, const QString& url, const QString& soapAction,
    const QString& mimeType, const QString& authorizationHeader, bool validarStatus)
{
    // Loaded before the lock and before any thread starts, so a failure to open the certificate
    // reaches the caller directly.
    if (UseCertificateHTTP)
        CarregarCertificadoSeNecessario();
    const QString tipo = mimeType.isEmpty() ? kMimeSoap : mimeType;
    const plataforma::Esperando resposta(plataforma::Espera::Par);
    // The thread takes the mutex itself, so this branch must come before the lock. Holding it here
    // while waiting would keep the thread from sending until the time ran out.
    if (TimeOutPorThread)
        return enviarPorThread(conteudo, url, soapAction, tipo);
    const std::lock_guard trava(*m_secaoCritica);
    return m_http->Enviar(conteudo, url, soapAction, tipo, authorizationHeader, validarStatus);
}

// Sends on a separate thread and polls it every 50 ms until it has finished or the time is up. The
// time includes any wait for the mutex, which an earlier abandoned send may still hold.
QByteArray TDFeSSL::enviarPorThread(
    const QByteArray& conteudo, const QString& url, const QString& soapAction, const QString& mimeType)
{
    // Drops the earlier sends that have ended since; the others stay until a later call or the
    // destructor.
    std::erase_if(m_threadsAbandonadas, [](const auto& t) { return t->Terminou(); });
    using Relogio = std::chrono::steady_clock;
    // Whole seconds only: a TimeOut of 5000 gives 5 seconds, and 5900 gives 5 as well.
    const auto prazo = Relogio::now() + std::chrono::seconds(TimeOut / 1000);
    // The thread gets a transport of its own, so a send that is given up on cannot touch m_http
    // while a later exchange uses it.
    auto thread = std::make_shared<TDFeSendThread>(
        this, m_http->novaInstancia(), m_secaoCritica, conteudo, url, soapAction, mimeType);
    while (!thread->Terminou() && Relogio::now() <= prazo)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const QByteArray resposta = thread->Resposta();
    const QString erro = thread->Erro();
    if (thread->Terminou()) {
        m_http->HTTPResultCode = thread->HTTPResultCode();
        m_http->InternalErrorCode = thread->InternalErrorCode();
    } else {
        thread->Abortar();
        // Kept rather than released: the destructor of the thread object joins, so letting it go
        // here would block the caller for as long as the transfer lasts.
        m_threadsAbandonadas.push_back(std::move(thread));
    }
    // Checked before the empty response, since a failed send has no response either and would be
    // reported as a timeout.
    if (!erro.isEmpty())
        throw EDfxDFeException(QStringLiteral("Erro na thread de envio: ") + erro);
    if (resposta.isEmpty())
        throw EDfxDFeException(QStringLiteral("Timeout - Não foi possível obter a resposta do servidor"));
    return resposta;
}

QByteArray TDFeSSL::HTTPGet(const QString& url)
{
    m_http->Clear();
    m_http->HTTPMethod(QStringLiteral("GET"), url);
    return m_http->DataResp;
}

// With assina the library returns a signature instead of a plain digest, and the output forms
// apply to both. Bytes 0A FF become "0AFF" in hexadecimal, "Cv8=" in Base64, and stay as they are
// in binary.
QByteArray TDFeSSL::CalcHash(const QByteArray& dados, TSSLDgst dgst, TSSLHashOutput saida, bool assina)
{
    if (dados.isEmpty())
        throw EDfxDFeException(QStringLiteral("Stream vazio"));
    const QByteArray binario = m_crypt->CalcHash(dados, dgst, assina);
    switch (saida) {
    case TSSLHashOutput::outHexa:
        return binario.toHex().toUpper();
    case TSSLHashOutput::outBase64:
        return binario.toBase64().trimmed();
    case TSSLHashOutput::outBinary:
        break;
    }
    return binario;
}

bool TDFeSSL::ValidarHash(const QByteArray& dados, TSSLDgst dgst, const QByteArray& hash, bool assinado)
{
    if (dados.isEmpty())
        throw EDfxDFeException(QStringLiteral("Stream vazio"));
    if (hash.isEmpty())
        throw EDfxDFeException(QStringLiteral("Hash vazio"));
    return m_crypt->ValidarHash(dados, dgst, hash, assinado);
}

void TDFeSSL::CarregarCertificado()
{
    m_crypt->CarregarCertificado();
}

void TDFeSSL::CarregarCertificadoSeNecessario()
{
    m_crypt->CarregarCertificadoSeNecessario();
}

void TDFeSSL::DescarregarCertificado()
{
    m_crypt->DescarregarCertificado();
}

QString TDFeSSL::SelecionarCertificado()
{
    const QString serie = m_crypt->SelecionarCertificado();
    // An empty serial number means that nothing was chosen, and whatever was loaded is left alone.
    if (!serie.isEmpty())
        m_crypt->CarregarCertificado();
    return serie;
}

void TDFeSSL::LerCertificadosStore()
{
    m_crypt->LerCertificadosStore();
}

bool TDFeSSL::CarregarCertificadoPublico(const QString& derBase64)
{
    // Unloaded even when the text turns out to be empty, so a false result never leaves the
    // previous certificate in use.
    m_crypt->DescarregarCertificado();
    if (derBase64.isEmpty())
        return false;
    return m_crypt->CarregarCertificadoPublico(derBase64);
}

// Returns quietly when the certificate may sign for the document and throws otherwise. Documents
// starting 12345678/0001 and 12345678/0002 both pass with a certificate of either branch, as only
// 12345678 is compared.
void TDFeSSL::ValidarCNPJCertificado(const QString& cnpjDocumento)
{
    // Numeric or alphanumeric, the CNPJ is compared as the key and the XML carry it.
    const QString documento = DocumentoSemMascara(cnpjDocumento);
    if (documento.size() == 11)
        return; // an issuer with a CPF: its certificate is not compared
    if (documento.size() != 14 || !cnpjValido(documento))
        throw EDfxDFeException(QStringLiteral("Erro CNPJ Documento: CNPJ inválido"));
    const QString certificado = DocumentoSemMascara(CertCNPJ());
    // A certificate whose CNPJ cannot be read is refused rather than let through unchecked.
    if (certificado.isEmpty() || (certificado.size() == 14 && !cnpjValido(certificado))
        || (certificado.size() != 14 && certificado.size() != 11))
        throw EDfxDFeException(QStringLiteral("O CNPJ do Certificado Digital não pôde ser lido; não é possível "
                                              "conferi-lo com o CNPJ do Documento"));
    // The first 8 characters name the company: its branches share one certificate. A CPF certificate
    // (11 digits) never matches a company.
    if (certificado.size() != 14 || documento.left(8) != certificado.left(8))
        throw EDfxDFeException(QStringLiteral("O CNPJ do Documento é diferente do CNPJ do Certificado Digital"));
}

bool TDFeSSL::CertificadoLido() const
{
    return m_crypt->CertificadoLido();
}

QDateTime TDFeSSL::CertDataVenc()
{
    return m_crypt->GetDataVenc();
}

QString TDFeSSL::CertCNPJ()
{
    return m_crypt->GetCNPJ();
}

// Loads the certificate on demand. Ask again after setSSLCryptLib, which destroys the library
// object that gave the handle.
const HandleCertificado* TDFeSSL::CertificadoHandle()
{
    m_crypt->CarregarCertificadoSeNecessario();
    return m_crypt->ObterHandleCertificado();
}

TDadosCertificado& TDFeSSL::DadosCertificado()
{
    return m_crypt->DadosCertificado();
}

TListaCertificados& TDFeSSL::GetListaCertificados()
{
    return m_crypt->ListaCertificados();
}

// Speaks of the last exchange recorded in m_http. After a threaded send that timed out it still
// holds the earlier code, because only a finished thread has its codes copied.
int TDFeSSL::HTTPResultCode() const
{
    return m_http->HTTPResultCode;
}

int TDFeSSL::InternalErrorCode() const
{
    return m_http->InternalErrorCode;
}

} // namespace pellurix::dfe
