/*
 * Brings a certificate into memory from whichever source the facade names and answers questions
 * about it on demand. CarregarCertificado unloads, picks the source, loads and reads the
 * certificate's data, and only then marks it as loaded. File and URL sources put their bytes in
 * the facade and end in the virtual CarregarCertificadoDeDadosPFX, so a derived class supplies the
 * parsing and the cryptography. The base versions of those operations throw.
 */
#include "dfe/core/seguranca/SSLCryptClass.h"

#include "dfe/core/seguranca/DFeSSL.h"
#include "dfe/core/texto/DFeExcecao.h"
#include "platform/Caminhos.h"
#include "platform/Relogio.h"

#include <QFile>
#include <QFileInfo>

namespace pellurix::dfe {

TDFeSSLCryptClass::TDFeSSLCryptClass(TDFeSSL& ssl)
    : m_ssl(ssl)
{
}

TDFeSSLCryptClass::~TDFeSSLCryptClass() = default;

// Never returns, which is why the bool and QByteArray methods below end with this call and no
// return statement. nomeClasse is virtual, so the message names the derived class that lacks the
// operation.
void TDFeSSLCryptClass::naoSuportado(const char* operacao) const
{
    throw EDfxDFeException(
        QLatin1Char('"') + QLatin1String(operacao) + QStringLiteral("\" não suportado em: ") + nomeClasse());
}

QByteArray TDFeSSLCryptClass::ObterDadosPFX()
{
    return m_ssl.DadosPFX();
}

void TDFeSSLCryptClass::CarregarCertificadoDeArquivoPFX()
{
    const QString caminho = m_ssl.ArquivoPFX();
    QFile arquivo(plataforma::caminhoLocal(caminho));
    if (!arquivo.exists())
        throw EDfxDFeException(QStringLiteral("Arquivo: ") + caminho + QStringLiteral(" não encontrado"));
    if (!arquivo.open(QIODevice::ReadOnly))
        throw EDfxDFeException(QStringLiteral("Arquivo: ") + caminho + QStringLiteral(" não pôde ser lido"));
    const QByteArray dados = arquivo.readAll();
    if (dados.isEmpty())
        throw EDfxDFeException(QStringLiteral("Arquivo: ") + caminho + QStringLiteral(" está vazio"));
    // The loader takes no argument, so the bytes go into the facade before it runs. The empty
    // check above keeps an empty file from replacing what the facade holds.
    m_ssl.setDadosPFX(dados);
    CarregarCertificadoDeDadosPFX();
}

void TDFeSSLCryptClass::CarregarCertificadoDeURLPFX()
{
    // Loading rewrites the facade's sources, so the three settings are taken now.
    const QString url = m_ssl.URLPFX();
    const QString cache = m_ssl.ArquivoPFX();
    // A private key travels only over a verified channel.
    if (!url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        throw EDfxDFeException(
            QStringLiteral("Certificado obtido de %1 é inválido: o endereço deve ser HTTPS").arg(url));
    QString cnpjAtual;
    if (!cache.isEmpty() && QFileInfo::exists(plataforma::caminhoLocal(cache))) {
        CarregarCertificadoDeArquivoPFX();
        // The expiry date and CNPJ of the cached certificate are needed now to decide whether to
        // download, before CarregarCertificado would read them.
        LerInfoCertificadoCarregado();
        cnpjAtual = m_dados.CNPJ;
        const qint64 diasRestantes = plataforma::hoje().daysTo(m_dados.DataVenc.date());
        // With 16 days left the cached certificate is used as it is; with 15 or fewer, or already
        // expired, a new one is fetched.
        if (diasRestantes > 15)
            return;
        // A successful download rewrites the cache, so its date limits renewal to one a day while
        // the server still hands out the old certificate.
        if (QFileInfo(plataforma::caminhoLocal(cache)).lastModified().date() == plataforma::hoje())
            return;
    }

    // The download goes without a client certificate: it is the certificate being fetched.
    QByteArray corpo;
    {
        // The flag belongs to the facade and serves its other requests, so it is put back both
        // after a normal return and when HTTPGet throws.
        const bool usavaCertificado = m_ssl.UseCertificateHTTP;
        m_ssl.UseCertificateHTTP = false;
        try {
            corpo = m_ssl.HTTPGet(url);
        } catch (...) {
            m_ssl.UseCertificateHTTP = usavaCertificado;
            throw;
        }
        m_ssl.UseCertificateHTTP = usavaCertificado;
    }
    const int status = m_ssl.HTTPResultCode();
    if (status < 200 || status > 202)
        throw EDfxDFeException(QStringLiteral("Http erro %1, baixando Certificado de %2").arg(status).arg(url));
    const QString invalido = QStringLiteral("Certificado obtido de %1 é inválido").arg(url);
    if (corpo.isEmpty())
        throw EDfxDFeException(invalido);
    // A failure to parse is reported as an invalid download that names the URL. The old
    // certificate's data is dropped before the new one is loaded, so the two do not mix.
    try {
        m_ssl.setDadosPFX(corpo);
        DescarregarCertificado();
        CarregarCertificadoDeDadosPFX();
        LerInfoCertificadoCarregado();
    } catch (const std::exception&) {
        throw EDfxDFeException(invalido);
    }
    // Compared only when a cached certificate gave a CNPJ; a first download has nothing to compare
    // with. The check comes before the cache is written, so a certificate of another company does
    // not replace the file.
    if (!cnpjAtual.isEmpty() && m_dados.CNPJ != cnpjAtual)
        throw EDfxDFeException(QStringLiteral("CNPJ do Certificado obtido de %1 é diferente do CNPJ atual").arg(url));
    if (!cache.isEmpty()) {
        const QString local = plataforma::caminhoLocal(cache);
        QFile::remove(local);
        QFile arquivo(local);
        // Access is narrowed to the owner before the private key is written. A file that cannot be
        // opened is no error, as the certificate is already loaded.
        if (arquivo.open(QIODevice::WriteOnly)) {
            arquivo.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            arquivo.write(corpo);
        }
    }
}

void TDFeSSLCryptClass::CarregarCertificadoDeDadosPFX()
{
    // The URL, byte and file sources all end here, so a derived class that loads PKCS#12 must
    // override this method.
    throw EDfxDFeException(QStringLiteral("\"CarregarCertificadoDeDadosPFX\" não implementado em: ") + nomeClasse());
}

void TDFeSSLCryptClass::CarregarCertificadoDeNumeroSerie()
{
    naoSuportado("CarregarCertificadoDeNumeroSerie");
}

void TDFeSSLCryptClass::Clear()
{
    m_dados.Clear();
    m_lista.Clear();
}

QByteArray TDFeSSLCryptClass::CalcHash(const QByteArray&, TSSLDgst, bool)
{
    naoSuportado("CalcHash");
}

bool TDFeSSLCryptClass::ValidarHash(const QByteArray&, TSSLDgst, const QByteArray&, bool)
{
    naoSuportado("ValidarHash");
}

void TDFeSSLCryptClass::DescarregarCertificado()
{
    Clear();
    m_lido = false;
}

QString TDFeSSLCryptClass::SelecionarCertificado()
{
    naoSuportado("SelecionarCertificado");
}

void TDFeSSLCryptClass::LerCertificadosStore()
{
    naoSuportado("LerCertificadosStore");
}

bool TDFeSSLCryptClass::CarregarCertificadoPublico(const QString&)
{
    naoSuportado("CarregarCertificadoPublico");
}

bool TDFeSSLCryptClass::CadeiaConfiavel(const QString&, const QDateTime&, QString&)
{
    naoSuportado("CadeiaConfiavel");
}

void TDFeSSLCryptClass::CarregarCertificado()
{
    DescarregarCertificado();
    Clear();
    // The first source that is set wins: URL, then bytes, then file, then serial number. With both
    // a URL and a file set, the file serves as the URL's cache.
    if (!m_ssl.URLPFX().isEmpty())
        CarregarCertificadoDeURLPFX();
    else if (!m_ssl.DadosPFX().isEmpty())
        CarregarCertificadoDeDadosPFX();
    else if (!m_ssl.ArquivoPFX().isEmpty())
        CarregarCertificadoDeArquivoPFX();
    else if (!m_ssl.NumeroSerie().isEmpty())
        CarregarCertificadoDeNumeroSerie();
    else
        throw EDfxDFeException(QStringLiteral("DadosPFX, ArquivoPFX, URLPFX ou NumeroSerie não especificados !"));
    LerInfoCertificadoCarregado();
    // Set last, so a load that throws leaves the flag false and CarregarCertificadoSeNecessario
    // tries again on the next call.
    m_lido = true;
}

void TDFeSSLCryptClass::CarregarCertificadoSeNecessario()
{
    if (!m_lido)
        CarregarCertificado();
}

void TDFeSSLCryptClass::LerDadosCertificadoSeNecessario()
{
    // Tests the data and not m_lido, so information already read is enough. While the serial
    // number stays empty, each call loads again, and the getters below can throw for that reason.
    if (m_dados.NumeroSerie.isEmpty())
        CarregarCertificado();
}

QDateTime TDFeSSLCryptClass::GetDataVenc()
{
    LerDadosCertificadoSeNecessario();
    return m_dados.DataVenc;
}

QString TDFeSSLCryptClass::GetCNPJ()
{
    LerDadosCertificadoSeNecessario();
    return m_dados.CNPJ;
}

} // namespace pellurix::dfe
