/*
 * Implements the certificate and signature operations on OpenSSL. A certificate enters m_handle
 * either from a PFX with its password or as a bare public certificate in Base64, and
 * lerDadosCertificado then copies its details into DadosCertificado. Signing, verifying and chain
 * checking all work on that handle, which owns one reference to each object and gives it up in
 * liberar. Opened PFX files are shared through PfxAbertos, a process-wide table with its own
 * references, so unloading one component does not affect another.
 */
#include "dfe/core/seguranca/DFeOpenSSL.h"

#include "dfe/core/seguranca/AutoridadesGuardadas.h"
#include "dfe/core/seguranca/DFeSSL.h"
#include "dfe/core/texto/ChaveAcesso.h"
#include "dfe/core/texto/DFeExcecao.h"
#include "shared/documentos/CpfCnpj.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTimeZone>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace pellurix::dfe {

namespace {
template <typename T, void (*Liberar)(T*)> struct Liberador {
    void operator()(T* p) const { Liberar(p); }
};
using Bio = std::unique_ptr<BIO, Liberador<BIO, BIO_free_all>>;
using MdCtx = std::unique_ptr<EVP_MD_CTX, Liberador<EVP_MD_CTX, EVP_MD_CTX_free>>;
using Pkcs12 = std::unique_ptr<PKCS12, Liberador<PKCS12, PKCS12_free>>;
using StoreCtx = std::unique_ptr<X509_STORE_CTX, Liberador<X509_STORE_CTX, X509_STORE_CTX_free>>;

void liberarCadeia(STACK_OF(X509) * cadeia)
{
    sk_X509_pop_free(cadeia, X509_free);
}

const char* nomeDigest(TSSLDgst dgst)
{
    // Indexed by the enum's value, so this order must match TSSLDgst and a new digest needs its
    // name here at the same position.
    static const char* const nomes[] = { "md2", "md4", "md5", "rmd160", "sha", "sha1", "sha256", "sha512" };
    return nomes[int(dgst)];
}

// "md2", "md4", "rmd160" and plain "sha" live in OpenSSL's legacy provider; ICP-Brasil files exported by
// Windows still protect their certificates with RC2. Loaded once, beside the default one, when needed.
void carregarProvedorLegado()
{
    static const bool carregado = [] {
        // Loading a provider explicitly turns off OpenSSL's automatic fallback to the default one,
        // so without this line the ordinary algorithms would stop being found once "legacy" is
        // loaded.
        OSSL_PROVIDER_load(nullptr, "default");
        return OSSL_PROVIDER_load(nullptr, "legacy") != nullptr;
    }();
    Q_UNUSED(carregado);
}

const EVP_MD* digestPorNome(TSSLDgst dgst)
{
    const char* nome = nomeDigest(dgst);
    const EVP_MD* md = EVP_get_digestbyname(nome);
    if (!md || EVP_MD_get_type(md) == NID_undef) {
        carregarProvedorLegado();
        md = EVP_get_digestbyname(nome);
    }
    if (!md)
        throw EDfxDFeException(QStringLiteral("Erro ao carregar Digest: ") + QLatin1String(nome)
            + QStringLiteral("\r\n") + textoErroOpenSSL());
    return md;
}

QString nomeX509(X509_NAME* nome)
{
    const Bio bio(BIO_new(BIO_s_mem()));
    X509_NAME_print_ex(bio.get(), nome, 0, XN_FLAG_SEP_COMMA_PLUS | ASN1_STRFLGS_UTF8_CONVERT);
    char* dados = nullptr;
    // The pointer leads into the BIO's own memory, so the text is copied into the QString before
    // the BIO is freed on return.
    const long tamanho = BIO_get_mem_data(bio.get(), &dados);
    return QString::fromUtf8(dados, tamanho);
}

QDateTime dataLocal(const ASN1_TIME* tempo)
{
    struct tm tm { };
    if (!tempo || ASN1_TIME_to_tm(tempo, &tm) != 1)
        return {};
    // struct tm counts years from 1900 and months from 0: March 2025 arrives as 125 and 2.
    // Certificate times are in UTC, hence the conversion to local time afterwards. A null or
    // unreadable time gives an invalid QDateTime.
    const QDateTime utc(
        QDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday), QTime(tm.tm_hour, tm.tm_min, tm.tm_sec), Qt::UTC);
    return utc.toLocalTime();
}

QString hexa(const unsigned char* dados, unsigned int tamanho)
{
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(dados), int(tamanho)).toHex().toUpper());
}

// The value of an ICP-Brasil otherName of the subject alternative name: the raw bytes that follow the
// marker (the end of its OID and the tag of its value), without an OCTET STRING header.
QByteArray valorIcpBrasil(X509* certificado, const QByteArray& marcador)
{
    const int total = X509_get_ext_count(certificado);
    for (int i = 0; i < total; ++i) {
        const ASN1_OCTET_STRING* dados = X509_EXTENSION_get_data(X509_get_ext(certificado, i));
        const QByteArray bytes(reinterpret_cast<const char*>(ASN1_STRING_get0_data(dados)), ASN1_STRING_length(dados));
        qsizetype posicao = bytes.indexOf(marcador);
        if (posicao < 0)
            continue;
        posicao += marcador.size();
        // [0] EXPLICIT: a length byte, then the value; the value itself may be an OCTET STRING (or another
        // string type) with its own header.
        if (posicao >= bytes.size())
            continue;
        // Example: after the marker come 10 04 0E and 14 characters. 0x10 takes the next 16 bytes;
        // these start with 0x04, so 0x0E becomes the length and the 2 header bytes are skipped,
        // leaving the 14 characters. mid() stops at the end of the data when a length exceeds it.
        int tamanho = quint8(bytes.at(posicao++));
        QByteArray valor = bytes.mid(posicao, tamanho);
        if (valor.size() >= 2 && (valor.at(0) == 0x04 || valor.at(0) == 0x0C || valor.at(0) == 0x13)) {
            tamanho = quint8(valor.at(1));
            valor = valor.mid(2, tamanho);
        }
        return valor.trimmed();
    }
    return {};
}
// A certificate file opened with its password: its key, its certificate and the chain it carries.
struct PfxAberto {
    EVP_PKEY* chave = nullptr;
    X509* certificado = nullptr;
    STACK_OF(X509) * cadeia = nullptr;
    PfxAberto() = default;
    PfxAberto(const PfxAberto&) = delete;
    PfxAberto& operator=(const PfxAberto&) = delete;
    // Gives up one reference per object; the key and certificate live on while a component's
    // handle holds its own. The free functions accept null, so a partly filled object can be
    // destroyed as well.
    ~PfxAberto()
    {
        EVP_PKEY_free(chave);
        X509_free(certificado);
        liberarCadeia(cadeia);
    }
};

// Opening a PKCS#12 file derives its keys from the password (thousands of hash rounds) and decrypts it: several
// milliseconds, paid by every component that configures itself and every listing of the store. What opened is
// kept by the file's bytes and the password's digest, so a file opens once per process; other bytes or another
// password open afresh, and a failure is never kept.
class PfxAbertos {
public:
    static PfxAbertos& instancia()
    {
        static PfxAbertos abertos;
        return abertos;
    }
    static QByteArray chave(const QByteArray& pfx, const QByteArray& senha)
    {
        // Two digests of 32 bytes each make a 64-byte key. Their fixed length keeps file and
        // password from running into each other, and the password itself is not stored in the
        // table.
        return QCryptographicHash::hash(pfx, QCryptographicHash::Sha256)
            + QCryptographicHash::hash(senha, QCryptographicHash::Sha256);
    }
    // The returned shared_ptr keeps the entry alive even if another thread empties the table right
    // after the lock is released.
    std::shared_ptr<const PfxAberto> procurar(const QByteArray& chave)
    {
        const std::lock_guard trava(m_trava);
        const auto i = m_abertos.find(chave);
        return i == m_abertos.end() ? nullptr : i->second;
    }
    // Keeps its own references to what the handle holds.
    void guardar(const QByteArray& chave, const HandleCertificado& h)
    {
        if (!h.chave || !h.certificado)
            return; // only a whole certificate with its key is worth keeping
        auto aberto = std::make_shared<PfxAberto>();
        if (h.chave && EVP_PKEY_up_ref(h.chave) == 1)
            aberto->chave = h.chave;
        if (h.certificado && X509_up_ref(h.certificado) == 1)
            aberto->certificado = h.certificado;
        if (h.cadeia)
            aberto->cadeia = X509_chain_up_ref(h.cadeia);
        // If one reference could not be taken, the incomplete entry is dropped and its destructor
        // returns those already taken.
        if (aberto->chave != h.chave || aberto->certificado != h.certificado || (h.cadeia && !aberto->cadeia))
            return;
        const std::lock_guard trava(m_trava);
        // A handful of certificates serve an installation; a workstation that went through many starts over.
        if (m_abertos.size() >= kMaximo)
            m_abertos.clear();
        m_abertos[chave] = std::move(aberto);
    }

private:
    static constexpr std::size_t kMaximo = 16;
    std::mutex m_trava;
    std::map<QByteArray, std::shared_ptr<const PfxAberto>> m_abertos;
};

// Counts the times a PFX was actually decoded, failed attempts included; files served from
// PfxAbertos do not add to it.
std::atomic<int> g_aberturasPfx { 0 };
} // namespace

int aberturasPfx()
{
    return g_aberturasPfx.load();
}

// Takes the oldest error of the calling thread's queue and discards the rest. Call it once and
// straight after the failure: a second call finds code 0.
QString textoErroOpenSSL()
{
    const unsigned long codigo = ERR_get_error();
    char texto[1024] = {};
    ERR_error_string_n(codigo, texto, sizeof texto);
    ERR_clear_error();
    return QStringLiteral("Error: %1 - %2").arg(codigo).arg(QString::fromUtf8(texto));
}

TDFeOpenSSL::TDFeOpenSSL(TDFeSSL& ssl)
    : TDFeSSLCryptClass(ssl)
{
}

TDFeOpenSSL::~TDFeOpenSSL()
{
    liberar();
}

void TDFeOpenSSL::liberar()
{
    EVP_PKEY_free(m_handle.chave);
    X509_free(m_handle.certificado);
    liberarCadeia(m_handle.cadeia);
    // Resetting the pointers lets liberar run again, as the destructor does after an unload,
    // without freeing twice.
    m_handle = {};
}

// The pointer leads to the member itself: its address stays the same, but the objects in it are
// released by the next load or unload.
const HandleCertificado* TDFeOpenSSL::ObterHandleCertificado()
{
    CarregarCertificadoSeNecessario();
    return &m_handle;
}

void TDFeOpenSSL::CarregarCertificadoDeDadosPFX()
{
    const QByteArray pfx = ssl().DadosPFX();
    if (pfx.isEmpty())
        throw EDfxDFeException(QStringLiteral("O Certificado Digital (arquivo PFX) está vazio"));
    const QByteArray senha = ssl().Senha().toUtf8();
    const QByteArray chaveAberto = PfxAbertos::chave(pfx, senha);
    if (const std::shared_ptr<const PfxAberto> aberto = PfxAbertos::instancia().procurar(chaveAberto)) {
        liberar();
        // The handle takes its own references because liberar will later free them; without this
        // the table's objects would be freed under it. X509_chain_up_ref also makes a new stack,
        // so the two owners do not share one.
        EVP_PKEY_up_ref(aberto->chave);
        m_handle.chave = aberto->chave;
        X509_up_ref(aberto->certificado);
        m_handle.certificado = aberto->certificado;
        m_handle.cadeia = aberto->cadeia ? X509_chain_up_ref(aberto->cadeia) : nullptr;
        lerDadosCertificado();
        return;
    }
    ++g_aberturasPfx;
    const Bio bio(BIO_new_mem_buf(pfx.constData(), int(pfx.size())));
    const Pkcs12 p12(d2i_PKCS12_bio(bio.get(), nullptr));
    if (!p12)
        throw EDfxDFeException(QStringLiteral("O Certificado Digital está danificado ou não é um arquivo PFX "
                                              "(PKCS#12)\r\n")
            + textoErroOpenSSL());
    // Only a file that opens and whose seal the password fails is blamed on the password.
    const auto senhaConfere = [&] {
        // A file without a MAC passes, since there is nothing to check the password against. An
        // empty password is tried both as "" and as null because PKCS#12 derives different keys
        // from the two.
        return !PKCS12_mac_present(p12.get()) || PKCS12_verify_mac(p12.get(), senha.constData(), int(senha.size())) == 1
            || (senha.isEmpty() && PKCS12_verify_mac(p12.get(), nullptr, 0) == 1);
    };
    const auto ler = [&] {
        // PKCS12_parse appends to a chain that is already there, so whatever an earlier attempt
        // left is released first. It can also succeed without finding a certificate, which is why
        // that is tested too.
        liberar();
        return PKCS12_parse(p12.get(), senha.constData(), &m_handle.chave, &m_handle.certificado, &m_handle.cadeia) > 0
            && m_handle.certificado;
    };
    bool lido = senhaConfere() && ler();
    if (!lido) {
        // The first attempt's errors are dropped so that a final message describes the second. The
        // seal is checked again as well, because its digest may also depend on the legacy
        // provider.
        ERR_clear_error();
        carregarProvedorLegado();
        lido = senhaConfere() && ler();
    }
    if (!lido) {
        // Decided before the error text is taken, since textoErroOpenSSL empties the queue to
        // which this check may add.
        const bool senhaErrada = !senhaConfere();
        const QString erro = textoErroOpenSSL();
        liberar();
        throw EDfxDFeException(senhaErrada
                ? QStringLiteral("Erro ao ler informações do Certificado.\r\nProvavelmente a senha está errada\r\n")
                    + erro
                : QStringLiteral("O Certificado Digital está danificado: o arquivo PFX abre com a senha, mas não "
                                 "traz um certificado com a sua chave\r\n")
                    + erro);
    }
    PfxAbertos::instancia().guardar(chaveAberto, m_handle);
    lerDadosCertificado();
}

// Does nothing when no certificate is loaded, since lerDadosCertificado needs one.
void TDFeOpenSSL::LerInfoCertificadoCarregado()
{
    if (m_handle.certificado)
        lerDadosCertificado();
}

// Needs m_handle.certificado to be set. The old details are cleared first, so nothing of a
// previous certificate remains.
void TDFeOpenSSL::lerDadosCertificado()
{
    X509* certificado = m_handle.certificado;
    TDadosCertificado& dados = DadosCertificado();
    dados.Clear();

    const ASN1_INTEGER* serie = X509_get_serialNumber(certificado);
    // The serial number becomes uppercase hexadecimal, two digits per byte with leading zeros
    // kept: bytes 0A 1F give "0A1F", not a decimal number.
    dados.NumeroSerie = hexa(ASN1_STRING_get0_data(serie), unsigned(ASN1_STRING_length(serie)));
    unsigned char sha1[EVP_MAX_MD_SIZE];
    unsigned int tamanho = 0;
    // The thumbprint is the SHA-1 of the whole DER certificate: 20 bytes, written as 40
    // hexadecimal digits.
    X509_digest(certificado, EVP_sha1(), sha1, &tamanho);
    dados.ThumbPrint = hexa(sha1, tamanho);
    dados.setSubjectName(nomeX509(X509_get_subject_name(certificado)));
    // The extensions are consulted only if the number is still empty once the subject name has
    // been set, so that call must stay before this test.
    if (dados.CNPJ.isEmpty()) {
        // The company's field (2.16.76.1.3.3) holds its CNPJ, numeric or alphanumeric; the person's field
        // (2.16.76.1.3.1) a birth date and then the CPF.
        const QString cnpj = DocumentoSemMascara(
            QString::fromLatin1(valorIcpBrasil(certificado, QByteArray::fromHex("010303A0")).left(14)));
        // Without a valid 14-character CNPJ the person's field is used: positions 0 to 7 are the
        // birth date and the 11 from position 8 the CPF, which is then stored in the CNPJ field.
        if (cnpj.size() == 14 && cnpjValido(cnpj))
            dados.CNPJ = cnpj;
        else
            dados.CNPJ = QString::fromLatin1(valorIcpBrasil(certificado, QByteArray::fromHex("010301A0")).mid(8, 11));
    }
    dados.DataVenc = dataLocal(X509_get0_notAfter(certificado));
    dados.DataInicioValidade = dataLocal(X509_get0_notBefore(certificado));
    dados.setIssuerName(nomeX509(X509_get_issuer_name(certificado)));
    // The same Base64 of the DER form is what CarregarCertificadoPublico accepts, so a certificate
    // can be loaded again from this text.
    const Bio bio(BIO_new(BIO_s_mem()));
    i2d_X509_bio(bio.get(), certificado);
    char* der = nullptr;
    const long derTamanho = BIO_get_mem_data(bio.get(), &der);
    dados.DERBase64 = QString::fromLatin1(QByteArray(der, int(derTamanho)).toBase64());
    dados.Tipo = 1;
}

QString TDFeOpenSSL::Versao()
{
    return QString::fromLatin1(OpenSSL_version(OPENSSL_VERSION));
}

// Returns raw bytes, neither hexadecimal nor Base64: the plain digest, or with `assina` the
// signature over the digest made with the private key. Only signing needs a certificate, which is
// loaded on demand.
QByteArray TDFeOpenSSL::CalcHash(const QByteArray& dados, TSSLDgst dgst, bool assina)
{
    if (assina && !m_handle.chave)
        CarregarCertificado();
    const EVP_MD* md = digestPorNome(dgst);
    const MdCtx ctx(EVP_MD_CTX_new());
    QByteArray resultado;
    if (assina) {
        size_t tamanho = 0;
        // Called with a null output, EVP_DigestSign only reports the largest size the signature
        // can have. The second call writes it and sets the real size, which may be smaller (ECDSA
        // lengths vary), so the array is shortened afterwards.
        if (EVP_DigestSignInit(ctx.get(), nullptr, md, nullptr, m_handle.chave) != 1
            || EVP_DigestSign(ctx.get(), nullptr, &tamanho, reinterpret_cast<const unsigned char*>(dados.constData()),
                   size_t(dados.size()))
                != 1)
            throw EDfxDFeException(QStringLiteral("Erro ao assinar: ") + textoErroOpenSSL());
        resultado.resize(qsizetype(tamanho));
        if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(resultado.data()), &tamanho,
                reinterpret_cast<const unsigned char*>(dados.constData()), size_t(dados.size()))
            != 1)
            throw EDfxDFeException(QStringLiteral("Erro ao assinar: ") + textoErroOpenSSL());
        resultado.resize(qsizetype(tamanho));
        return resultado;
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int tamanho = 0;
    if (EVP_DigestInit_ex(ctx.get(), md, nullptr) != 1
        || EVP_DigestUpdate(ctx.get(), dados.constData(), size_t(dados.size())) != 1
        || EVP_DigestFinal_ex(ctx.get(), digest, &tamanho) != 1)
        throw EDfxDFeException(QStringLiteral("Erro ao carregar Digest: ") + QLatin1String(nomeDigest(dgst))
            + QStringLiteral("\r\n") + textoErroOpenSSL());
    return QByteArray(reinterpret_cast<const char*>(digest), int(tamanho));
}

bool TDFeOpenSSL::ValidarHash(const QByteArray& dados, TSSLDgst dgst, const QByteArray& hash, bool assinado)
{
    if (!assinado)
        return hash.contains(CalcHash(dados, dgst, false));
    if (!m_handle.certificado)
        CarregarCertificado();
    const EVP_MD* md = digestPorNome(dgst);
    const MdCtx ctx(EVP_MD_CTX_new());
    // Borrowed from the certificate, so it must not be freed here. Verification needs no private
    // key and thus also works after CarregarCertificadoPublico.
    EVP_PKEY* publica = X509_get0_pubkey(m_handle.certificado);
    const bool ok = EVP_DigestVerifyInit(ctx.get(), nullptr, md, nullptr, publica) == 1
        && EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(hash.constData()), size_t(hash.size()),
               reinterpret_cast<const unsigned char*>(dados.constData()), size_t(dados.size()))
            == 1;
    // A signature that does not match and one that cannot be decoded both give false; their errors
    // are dropped so that a later message does not pick them up.
    ERR_clear_error();
    return ok;
}

bool TDFeOpenSSL::AssinaturaDeterministica()
{
    if (!m_handle.chave)
        CarregarCertificado();
    const bool rsa = m_handle.chave && m_handle.certificado && EVP_PKEY_get_base_id(m_handle.chave) == EVP_PKEY_RSA
        && X509_check_private_key(m_handle.certificado, m_handle.chave) == 1;
    ERR_clear_error();
    return rsa;
}

void TDFeOpenSSL::DescarregarCertificado()
{
    liberar();
    TDFeSSLCryptClass::DescarregarCertificado();
}

bool TDFeOpenSSL::CarregarCertificadoPublico(const QString& derBase64)
{
    DescarregarCertificado();
    const QByteArray der = QByteArray::fromBase64(derBase64.toLatin1());
    // d2i_X509 advances the pointer it is given, so it gets a separate one. Only the certificate
    // is set: key and chain stay null, and a failure leaves nothing loaded.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(der.constData());
    m_handle.certificado = d2i_X509(nullptr, &p, long(der.size()));
    if (!m_handle.certificado) {
        ERR_clear_error();
        return false;
    }
    lerDadosCertificado();
    return true;
}

bool TDFeOpenSSL::CadeiaConfiavel(const QString& arquivoCAs, const QDateTime& momento, QString& erro)
{
    erro.clear();
    if (!m_handle.certificado) {
        erro = QStringLiteral("Certificado Digital não Carregado!");
        return false;
    }
    // The system's authorities and those of the given file.
    FontesAutoridades fontes;
    fontes.padraoDoOpenSSL = true;
    if (!arquivoCAs.isEmpty())
        fontes.arquivos << arquivoCAs;
    const std::shared_ptr<X509_STORE> store = autoridadesGuardadas(fontes);
    if (!store) {
        erro = QStringLiteral("Arquivo de autoridades certificadoras inválido: ") + arquivoCAs;
        return false;
    }
    const StoreCtx ctx(X509_STORE_CTX_new());
    // The chain from the file serves only as intermediates to build the path; trust has to come
    // from the store.
    X509_STORE_CTX_init(ctx.get(), store.get(), m_handle.certificado, m_handle.cadeia);
    // With a valid `momento` the validity periods are judged at that time, so a certificate that
    // has since expired can still pass for an older signature. Otherwise the current time applies.
    if (momento.isValid())
        X509_STORE_CTX_set_time(ctx.get(), 0, time_t(momento.toSecsSinceEpoch()));
    const bool ok = X509_verify_cert(ctx.get()) == 1;
    if (!ok)
        erro = QString::fromUtf8(X509_verify_cert_error_string(X509_STORE_CTX_get_error(ctx.get())));
    ERR_clear_error();
    return ok;
}

} // namespace pellurix::dfe
