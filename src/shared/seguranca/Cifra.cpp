/*
 * Encrypts and decrypts stored secrets with AES-256-GCM under one random key per installation, and
 * derives further keys from that one. Encryption and derivation go through lerChave(true), which
 * may create the key and its check value; decryption goes through lerChave(false), which never
 * does. lerChave caches the key by file path for the life of the process, while the state queries
 * and Grava_Verificacao_Chave read the disk afresh, so the two can differ once the file is
 * replaced during a run.
 */
#include "shared/seguranca/Cifra.h"

#include "platform/Caminhos.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <memory>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

namespace pellurix {

namespace {
const QString kMarca = QStringLiteral("ENC1:");
constexpr int kTamanhoChave = 32;
constexpr int kTamanhoNonce = 12;
constexpr int kTamanhoTag = 16;

using Contexto = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

QString caminhoChave()
{
    return plataforma::caminhoLocal(arquivoChaveInstalacao());
}

QByteArray chaveDoArquivo(const QByteArray& conteudo)
{
    return QByteArray::fromBase64(conteudo.trimmed());
}

QString caminhoVerificacao()
{
    return plataforma::caminhoLocal(arquivoVerificacaoChave());
}

// HMAC of a fixed text under the key: shows which key made it without telling anything of the key.
QByteArray valorVerificacao(const QByteArray& chave)
{
    // This text is part of the stored format: with one byte changed, every existing check value
    // stops matching and Estado_Verificacao_Chave answers NaoConfere for a good key.
    static const QByteArray texto = QByteArrayLiteral("Pellurix: verificação da chave da instalação");
    QByteArray valor(32, Qt::Uninitialized);
    unsigned int tamanho = 0;
    if (!HMAC(EVP_sha256(), chave.constData(), int(chave.size()),
            reinterpret_cast<const unsigned char*>(texto.constData()), size_t(texto.size()),
            reinterpret_cast<unsigned char*>(valor.data()), &tamanho)
        || tamanho != 32)
        throw Erro(QStringLiteral("Falha ao calcular a verificação da chave da instalação."));
    return valor.toBase64();
}

// Secret files are created readable and writable by their owner only, from their first byte.
void gravarArquivoNovo(const QString& caminho, const QByteArray& conteudo, const QString& erro)
{
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile arquivo(caminho);
    // NewOnly makes the open fail when the file exists, so a key or check value already there is
    // not overwritten, even if another process made it after the caller looked. The flush brings a
    // write error, such as a full disk, to light here, where it can still be thrown.
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || arquivo.write(conteudo) != conteudo.size() || !arquivo.flush())
        throw Erro(erro + caminho);
}

// The key as the file holds it now (no cache); empty when the file holds no valid key.
QByteArray chaveNoDisco()
{
    QFile arquivo(caminhoChave());
    if (!arquivo.open(QIODevice::ReadOnly))
        return {};
    // Strict decoding: a stray character inside the text rejects the file, and so does a wrong
    // length. A 32-byte key takes 44 base64 characters; cut to 40, it decodes to 30 bytes and
    // counts as no key.
    const auto decodificada
        = QByteArray::fromBase64Encoding(arquivo.readAll().trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    return decodificada && decodificada.decoded.size() == kTamanhoChave ? decodificada.decoded : QByteArray();
}

// The key of the installation. A missing key file is created only when `criar` says so (storing a
// secret on an installation that has none yet); a key file that is there but unreadable is never
// replaced, since every value stored with it would be lost.
QByteArray lerChave(bool criar)
{
    static QMap<QString, QByteArray> cache; // one key per installation folder
    const QString caminho = caminhoChave();
    if (const auto it = cache.constFind(caminho); it != cache.constEnd())
        return *it;
    QFile arquivo(caminho);
    QByteArray chave;
    if (arquivo.exists()) {
        if (!arquivo.open(QIODevice::ReadOnly))
            throw Erro(QStringLiteral("Não foi possível ler a chave de criptografia da instalação: ") + caminho);
        chave = chaveDoArquivo(arquivo.readAll());
    } else if (!criar) {
        // The absence is not cached, so a later call with `criar` set can still make the key.
        return {};
    } else {
        // A check value without its key: the key that stored this installation's secrets was lost, and a
        // new one would read none of them.
        if (QFileInfo::exists(caminhoVerificacao()))
            throw Erro(QStringLiteral("A chave de criptografia desta instalação não foi encontrada: ") + caminho);
        chave.resize(kTamanhoChave);
        if (RAND_bytes(reinterpret_cast<unsigned char*>(chave.data()), kTamanhoChave) != 1)
            throw Erro(QStringLiteral("Não foi possível gerar a chave de criptografia da instalação."));
        // The key goes to disk before its check value. If the second write fails, the key remains
        // and later calls read it, with the check value reported as Ausente. In the opposite order
        // a failure could leave a check value alone, which the test above takes for a lost key.
        gravarArquivoNovo(
            caminho, chave.toBase64(), QStringLiteral("Não foi possível gravar a chave de criptografia em "));
        gravarArquivoNovo(caminhoVerificacao(), valorVerificacao(chave),
            QStringLiteral("Não foi possível gravar a verificação da chave de criptografia em "));
    }
    // Covers the key just read as well as the one just made. It throws before the cache is filled,
    // so a restored file is picked up by the next call without a restart.
    if (chave.size() != kTamanhoChave)
        throw Erro(QStringLiteral("A chave de criptografia da instalação está corrompida: ") + caminho);
    cache.insert(caminho, chave);
    return chave;
}

const unsigned char* bytes(const QByteArray& a)
{
    return reinterpret_cast<const unsigned char*>(a.constData());
}
// For buffers OpenSSL writes to: data() detaches a shared array first, so no other copy changes.
// Const arrays take the overload above, which copies nothing.
unsigned char* bytes(QByteArray& a)
{
    return reinterpret_cast<unsigned char*>(a.data());
}
} // namespace

QString arquivoChaveInstalacao()
{
    // Folder and name are joined without a separator, so sPastaSistema has to end with its own.
    return sessao().sPastaSistema + QStringLiteral("Pellurix.chave");
}

QString arquivoVerificacaoChave()
{
    return sessao().sPastaSistema + QStringLiteral("Pellurix.chave.verificacao");
}

EstadoVerificacao Estado_Verificacao_Chave()
{
    QFile arquivo(caminhoVerificacao());
    // Tested before the key, so an installation without a check value gets Ausente even when its
    // key is missing or damaged too.
    if (!arquivo.exists())
        return EstadoVerificacao::Ausente;
    const QByteArray chave = chaveNoDisco();
    if (chave.isEmpty() || !arquivo.open(QIODevice::ReadOnly))
        return EstadoVerificacao::NaoConfere;
    return arquivo.readAll().trimmed() == valorVerificacao(chave) ? EstadoVerificacao::Confere
                                                                  : EstadoVerificacao::NaoConfere;
}

void Grava_Verificacao_Chave()
{
    const QByteArray chave = chaveNoDisco();
    if (chave.isEmpty())
        throw Erro(QStringLiteral("A chave de criptografia da instalação está corrompida: ") + caminhoChave());
    // Works only while no check value exists, since gravarArquivoNovo refuses an existing file; a
    // value that does not match is therefore never replaced from here.
    gravarArquivoNovo(caminhoVerificacao(), valorVerificacao(chave),
        QStringLiteral("Não foi possível gravar a verificação da chave de criptografia em "));
}

// The tests go from the outside in: no file, a file that cannot be opened, a blank one, then bad
// base64 or a length other than 32 bytes. The order matters because empty text would otherwise be
// reported as Corrompida.
EstadoChave Estado_Chave_Instalacao()
{
    QFile arquivo(caminhoChave());
    if (!arquivo.exists())
        return EstadoChave::Ausente;
    if (!arquivo.open(QIODevice::ReadOnly))
        return EstadoChave::Ilegivel;
    const QByteArray conteudo = arquivo.readAll();
    if (conteudo.trimmed().isEmpty())
        return EstadoChave::Vazia;
    const auto decodificada
        = QByteArray::fromBase64Encoding(conteudo.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    return decodificada && decodificada.decoded.size() == kTamanhoChave ? EstadoChave::Valida : EstadoChave::Corrompida;
}

// The same key and `finalidade` give the same 32 bytes each time, which lets callers compare
// values computed in different runs. Changing a purpose's bytes makes values computed under the
// old ones unreachable. The call can create the installation's key as a side effect.
QByteArray Chave_Derivada_Instalacao(const QByteArray& finalidade)
{
    const QByteArray chave = lerChave(true);
    QByteArray derivada(32, Qt::Uninitialized);
    unsigned int tamanho = 0;
    if (!HMAC(EVP_sha256(), chave.constData(), int(chave.size()), bytes(finalidade), size_t(finalidade.size()),
            bytes(derivada), &tamanho)
        || tamanho != 32)
        throw Erro(QStringLiteral("Falha ao derivar uma chave da instalação."));
    return derivada;
}

bool Esta_Cifrado(const QString& valor)
{
    return valor.startsWith(kMarca);
}

QString Cifra_Segredo(const QString& claro)
{
    const QByteArray chave = lerChave(true);
    const QByteArray texto = claro.toUtf8();
    QByteArray nonce(kTamanhoNonce, Qt::Uninitialized);
    RAND_bytes(bytes(nonce), kTamanhoNonce);
    QByteArray cifrado(texto.size() + 16, Qt::Uninitialized);
    QByteArray tag(kTamanhoTag, Qt::Uninitialized);
    Contexto ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    int n = 0;
    int total = 0;
    // Each step runs only if the one before succeeded, and a null context stops the chain at once.
    // `total` saves the first count because the final call overwrites `n`; the tag exists only
    // after that final call.
    const bool ok = ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, bytes(chave), bytes(nonce)) == 1
        && EVP_EncryptUpdate(ctx.get(), bytes(cifrado), &n, bytes(texto), int(texto.size())) == 1
        && (total = n, EVP_EncryptFinal_ex(ctx.get(), bytes(cifrado) + total, &n) == 1)
        && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTamanhoTag, tag.data()) == 1;
    if (!ok)
        throw Erro(QStringLiteral("Falha ao criptografar um valor secreto."));
    cifrado.resize(total + n);
    // Decifra_Segredo cuts the pieces in this same order. For "abc": 12 + 16 + 3 = 31 bytes, 44
    // characters in base64, 49 with the mark, so a column must be much wider than the plain text.
    return kMarca + QString::fromLatin1((nonce + tag + cifrado).toBase64());
}

std::optional<QString> Decifra_Segredo(const QString& armazenado)
{
    if (!Esta_Cifrado(armazenado))
        return armazenado;
    const QByteArray dados = QByteArray::fromBase64(armazenado.mid(kMarca.size()).toLatin1());
    // 28 bytes is the least a marked value can hold. Exactly 28 is an encrypted empty string and,
    // if its tag verifies, comes back as an empty text, not as nullopt.
    if (dados.size() < kTamanhoNonce + kTamanhoTag)
        return std::nullopt;
    const QByteArray chave = lerChave(false);
    if (chave.isEmpty())
        return std::nullopt; // no key: nothing stored with one can be read
    const QByteArray nonce = dados.left(kTamanhoNonce);
    QByteArray tag = dados.mid(kTamanhoNonce, kTamanhoTag);
    const QByteArray cifrado = dados.mid(kTamanhoNonce + kTamanhoTag);
    QByteArray claro(cifrado.size() + 16, Qt::Uninitialized);
    Contexto ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    int n = 0;
    int total = 0;
    // The tag must be set before the final call, which is the one that verifies it. Until then
    // `claro` holds unverified bytes, so nothing is taken from it before `ok` is tested; a changed
    // byte or another key ends in nullopt.
    const bool ok = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, bytes(chave), bytes(nonce)) == 1
        && EVP_DecryptUpdate(ctx.get(), bytes(claro), &n, bytes(cifrado), int(cifrado.size())) == 1
        && (total = n, EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTamanhoTag, tag.data()) == 1)
        && EVP_DecryptFinal_ex(ctx.get(), bytes(claro) + total, &n) == 1;
    if (!ok)
        return std::nullopt;
    claro.resize(total + n);
    return QString::fromUtf8(claro);
}

} // namespace pellurix
