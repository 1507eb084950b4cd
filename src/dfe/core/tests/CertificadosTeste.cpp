/*
 * Builds a small certificate authority with the openssl command and offers helpers that sign and
 * verify XML with xmlsec1, so the tests can compare the library with independent tools.
 * CertificadosTeste owns or adopts a folder and criar() fills it: configuration, keys, CA
 * certificates, leaves, then PKCS#12 files, each step reading what the one before wrote. Runs that
 * touch only their own files go in parallel through opensslLadoALado; signing runs go one by one
 * because they share a CA's index and serial. Most commands pass through executar, which turns a
 * non-zero exit into a test failure.
 */
#include "CertificadosTeste.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace pellurix::dfe::teste {

// Failure is reported with ADD_FAILURE, which does not stop the caller: the output is returned
// either way, and both streams go into the message. An empty `pasta` keeps the current directory.
QByteArray executar(
    const QString& programa, const QStringList& argumentos, const QString& pasta, const QByteArray& entrada)
{
    QProcess processo;
    if (!pasta.isEmpty())
        processo.setWorkingDirectory(pasta);
    processo.start(programa, argumentos);
    processo.write(entrada);
    // Closing the input signals its end. Without it a program that reads standard input, such as
    // openssl dgst, would wait for more until the time limit.
    processo.closeWriteChannel();
    processo.waitForFinished(60000);
    const QByteArray saida = processo.readAllStandardOutput();
    if (processo.exitStatus() != QProcess::NormalExit || processo.exitCode() != 0)
        ADD_FAILURE() << programa.toStdString() << " " << argumentos.join(QLatin1Char(' ')).toStdString() << ": "
                      << processo.readAllStandardError().toStdString() << saida.toStdString();
    return saida;
}

namespace {
// Namespace and element name joined by a colon, the form xmlsec1 takes for --id-attr. xmlsecAssina
// uses this fixed one, while xmlsecAceita builds its own from `infElement`.
const QString kIdNFe = QStringLiteral("http://www.portalfiscal.inf.br/nfe:infNFe");

// One openssl run per argument list, all at once: they work on files of their own (the RSA key generation is most
// of the time spent here). The signing runs, which share a CA's index and serial, stay one after the other.
void opensslLadoALado(const QString& pasta, const QList<QStringList>& execucoes)
{
    // A jthread joins when destroyed, so the function returns only after all the runs have ended.
    // Later steps depend on that to find the files, and it keeps the reference to `pasta` valid in
    // the threads.
    std::vector<std::jthread> processos;
    for (const QStringList& argumentos : execucoes)
        processos.emplace_back([&pasta, argumentos] { executar(QStringLiteral("openssl"), argumentos, pasta); });
}

// Only builds the argument list; the caller runs it in the folder the relative names refer to.
// -nodes leaves the key unencrypted, so later commands can read it without asking for a password.
QStringList novaChave(const QString& chave, const QString& pedido, const QString& assunto)
{
    return { QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"), QStringLiteral("-nodes"),
        QStringLiteral("-keyout"), chave, QStringLiteral("-out"), pedido, QStringLiteral("-subj"), assunto };
}
} // namespace

// `certificado` is a base name such as "empresa". The first call in a process also makes the whole
// certificate set, because instancia() builds it on demand.
Assinador::Assinador(const QString& certificado)
{
    setSSLCryptLib(TSSLCryptLib::cryOpenSSL);
    setSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
    setArquivoPFX(CertificadosTeste::instancia().arquivo(certificado + QStringLiteral(".pfx")));
    setSenha(QLatin1String(CertificadosTeste::kSenha));
}

// Does not go through executar, since a refused signature is an ordinary answer here and must not
// fail the test by itself. The verdict is the exit code; `erro`, when given, receives the error
// stream even on acceptance.
bool xmlsecAceita(const QByteArray& xml, QString* erro, const QString& infElement, int assinatura)
{
    QTemporaryDir pasta;
    QFile arquivo(pasta.filePath(QStringLiteral("assinado.xml")));
    arquivo.open(QIODevice::WriteOnly);
    arquivo.write(xml);
    // Closed first, so that xmlsec1 finds the whole document on disk.
    arquivo.close();
    // --id-attr declares Id as an identifier for that element. With no DTD to say so, xmlsec1
    // could not resolve the signature's reference to it.
    QStringList argumentos { QStringLiteral("--verify"), QStringLiteral("--id-attr:Id"),
        QStringLiteral("http://www.portalfiscal.inf.br/nfe:") + infElement, QStringLiteral("--trusted-pem"),
        CertificadosTeste::instancia().arquivo(QStringLiteral("ca.pem")) };
    if (assinatura > 0)
        argumentos << QStringLiteral("--node-xpath")
                   << QStringLiteral("(//*[local-name()='Signature'])[%1]").arg(assinatura);
    QProcess processo;
    processo.start(QStringLiteral("xmlsec1"), argumentos << arquivo.fileName());
    processo.waitForFinished(30000);
    if (erro)
        *erro = QString::fromUtf8(processo.readAllStandardError());
    return processo.exitStatus() == QProcess::NormalExit && processo.exitCode() == 0;
}

// Template and result live in a temporary folder that goes away on return, so the signed document
// is read into memory first. The run uses executar, so a non-zero exit from xmlsec1 fails the
// test.
QByteArray xmlsecAssina(const QByteArray& modelo, const QString& certificado)
{
    QTemporaryDir pasta;
    const QString entrada = pasta.filePath(QStringLiteral("modelo.xml"));
    const QString saida = pasta.filePath(QStringLiteral("assinado.xml"));
    QFile arquivo(entrada);
    arquivo.open(QIODevice::WriteOnly);
    arquivo.write(modelo);
    arquivo.close();
    const CertificadosTeste& c = CertificadosTeste::instancia();
    // Key and certificate are given as one argument separated by a comma, which makes xmlsec1 load
    // the certificate along with the key.
    executar(QStringLiteral("xmlsec1"),
        { QStringLiteral("--sign"), QStringLiteral("--privkey-pem"),
            c.arquivo(certificado + QStringLiteral(".key")) + QLatin1Char(',')
                + c.arquivo(certificado + QStringLiteral(".pem")),
            QStringLiteral("--id-attr:Id"), kIdNFe, QStringLiteral("--output"), saida, entrada });
    QFile assinado(saida);
    assinado.open(QIODevice::ReadOnly);
    return assinado.readAll();
}

namespace {
// ASSERT_TRUE requires a void function and leaves only this one: after a failed open the test is
// marked as failed, but the caller goes on. The file is closed by the destructor.
void escrever(const QString& caminho, const QByteArray& conteudo)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
}
} // namespace

const CertificadosTeste& CertificadosTeste::instancia()
{
    // Built on the first call and destroyed at program exit, which also removes the temporary
    // folder. Initialisation of a local static is thread-safe, so concurrent first calls still
    // make one set.
    static const CertificadosTeste certificados;
    return certificados;
}

// m_temporaria must stay declared before m_pasta in the class: members are initialised in that
// order, and the path is taken from the folder object.
CertificadosTeste::CertificadosTeste()
    : m_temporaria(std::make_unique<QTemporaryDir>())
    , m_pasta(m_temporaria->path())
{
    criar();
}

// m_temporaria stays null here, so the folder outlives the object. The path is made absolute
// because the commands run with this folder as their working directory.
CertificadosTeste::CertificadosTeste(const QString& pasta)
    : m_pasta(QDir(pasta).absolutePath())
{
    QDir().mkpath(m_pasta);
    bool completo = true;
    // One missing name among these is enough to make the whole set again, CA included; the other
    // leaves are not looked at.
    for (const char* nome : { "ca.pem", "servidor.pem", "servidor.key", "empresa.pfx", "empresa.pem", "empresa.key" })
        completo = completo && QFile::exists(arquivo(QString::fromLatin1(nome)));
    if (!completo)
        criar();
}

QString CertificadosTeste::arquivo(const QString& nome) const
{
    return QDir(m_pasta).filePath(nome);
}

// For 11222333000181 the file is empresa_11222333000181.pfx. The PFX is the last of the three
// steps' products, so finding it means key, request and certificate were made before, and no
// command is run.
QString CertificadosTeste::certificadoDeEmpresa(const QString& cnpj) const
{
    const QString pfx = arquivo(QStringLiteral("empresa_") + cnpj + QStringLiteral(".pfx"));
    if (QFile::exists(pfx))
        return pfx;
    const QString nome = QStringLiteral("empresa_") + cnpj;
    const auto ssl = [&](const QStringList& args) { executar(QStringLiteral("openssl"), args, m_pasta); };
    ssl(novaChave(nome + QStringLiteral(".key"), nome + QStringLiteral(".csr"),
        QStringLiteral("/C=BR/O=ICP-Brasil/CN=EMPRESA DE TESTE:") + cnpj));
    // The "nenhum" section adds no subjectAltName, so the CNPJ is only in the CN. -preserveDN
    // keeps C and O, which the policy, naming only commonName, would otherwise drop. The dates
    // fall within the CA's own validity, 2019 to 2045.
    ssl({ QStringLiteral("ca"), QStringLiteral("-batch"), QStringLiteral("-notext"), QStringLiteral("-config"),
        QStringLiteral("ca.cnf"), QStringLiteral("-name"), QStringLiteral("ac"), QStringLiteral("-cert"),
        QStringLiteral("ca.pem"), QStringLiteral("-keyfile"), QStringLiteral("ca.key"), QStringLiteral("-in"),
        nome + QStringLiteral(".csr"), QStringLiteral("-out"), nome + QStringLiteral(".pem"),
        QStringLiteral("-extensions"), QStringLiteral("nenhum"), QStringLiteral("-preserveDN"),
        QStringLiteral("-startdate"), QStringLiteral("20200101000000Z"), QStringLiteral("-enddate"),
        QStringLiteral("20351231000000Z") });
    ssl({ QStringLiteral("pkcs12"), QStringLiteral("-export"), QStringLiteral("-in"), nome + QStringLiteral(".pem"),
        QStringLiteral("-inkey"), nome + QStringLiteral(".key"), QStringLiteral("-certfile"), QStringLiteral("ca.pem"),
        QStringLiteral("-out"), pfx, QStringLiteral("-passout"), QStringLiteral("pass:") + QLatin1String(kSenha) });
    return pfx;
}

// The order matters: both configurations, all keys and requests, the two CA certificates, the
// leaves, and last the PKCS#12 exports.
void CertificadosTeste::criar()
{
    const QString d = m_pasta;
    const auto ssl = [&](const QStringList& args) { executar(QStringLiteral("openssl"), args, d); };
    // unique_subject=no is needed because "empresa" and "vencido" share one subject. Each section
    // from [empresa] on is an extension set chosen by name with -extensions; in [pessoa] the CPF
    // 52998224725 follows the 8 digits 01011980.
    escrever(arquivo(QStringLiteral("ca.cnf")),
        "[ca]\ndefault_ca=ac\n[ac]\ndir=.\ndatabase=index.txt\nnew_certs_dir=.\nserial=serial\n"
        "default_md=sha256\npolicy=pol\nunique_subject=no\n[pol]\ncommonName=supplied\n"
        "[empresa]\nsubjectAltName=otherName:2.16.76.1.3.3;OCTETSTRING:11222333000181\n"
        "basicConstraints=CA:FALSE\nkeyUsage=digitalSignature,keyEncipherment\n"
        "[pessoa]\nsubjectAltName=otherName:2.16.76.1.3.1;OCTETSTRING:0101198052998224725000000000000000\n"
        "[alfa]\nsubjectAltName=otherName:2.16.76.1.3.3;OCTETSTRING:12ABC34501DE35\n"
        "[nenhum]\nbasicConstraints=CA:FALSE\n"
        "[servidor]\nsubjectAltName=IP:127.0.0.1\nextendedKeyUsage=serverAuth\n"
        "[autoridade]\nbasicConstraints=critical,CA:TRUE\nkeyUsage=critical,keyCertSign,cRLSign\n"
        "subjectKeyIdentifier=hash\n");
    // Each CA keeps its own index and serial: the second one works on copies named after it.
    {
        // The copies differ by plain text replacement, so the two searched strings must match the
        // text above exactly. If either is reworded there, nothing is replaced and both CAs end up
        // sharing that file.
        QFile cnf(arquivo(QStringLiteral("ca.cnf")));
        cnf.open(QIODevice::ReadOnly);
        escrever(arquivo(QStringLiteral("outra.cnf")),
            cnf.readAll()
                .replace("database=index.txt", "database=outraindex.txt")
                .replace("serial=serial", "serial=outraserial"));
    }
    // `nome` is the base of the file names, `extensoes` a section of the configuration and `ca` a
    // file prefix: empty for the trusted CA, "outra" for the second. A null `inicio` means 365
    // days from now, and `fim` is then not read.
    struct Folha {
        const char* nome;
        const char* assunto;
        const char* extensoes;
        const char* ca;
        const char* inicio;
        const char* fim;
    };
    // Pairs differ in one respect on purpose: "vencido" is "empresa" with past dates, and
    // "servidorfalso" is "servidor" signed by the other CA, so a test that tells them apart
    // depends on that difference alone.
    const Folha folhas[] = {
        { "empresa", "/C=BR/O=ICP-Brasil/CN=EMPRESA TESTE:11222333000181", "empresa", "", nullptr, nullptr },
        { "semcnpj", "/C=BR/O=ICP-Brasil/CN=EMPRESA SEM CNPJ NO NOME", "empresa", "", nullptr, nullptr },
        { "pessoa", "/C=BR/O=ICP-Brasil/CN=FULANO DE TAL", "pessoa", "", nullptr, nullptr },
        { "alfanumerico", "/C=BR/O=ICP-Brasil/CN=EMPRESA ALFA:12ABC34501DE35", "alfa", "", nullptr, nullptr },
        { "alfasan", "/C=BR/O=ICP-Brasil/CN=EMPRESA ALFA SEM CNPJ NO NOME", "alfa", "", nullptr, nullptr },
        { "anonimo", "/C=BR/O=ICP-Brasil/CN=SEM DOCUMENTO", "nenhum", "", nullptr, nullptr },
        { "vencido", "/C=BR/O=ICP-Brasil/CN=EMPRESA TESTE:11222333000181", "empresa", "", "20200101000000Z",
            "20210101000000Z" },
        { "servidor", "/CN=127.0.0.1", "servidor", "", nullptr, nullptr },
        { "servidorfalso", "/CN=127.0.0.1", "servidor", "outra", nullptr, nullptr },
    };
    // Every key first, the two CAs' and the leaves'.
    QList<QStringList> chaves { novaChave(QStringLiteral("ca.key"), QStringLiteral("ca.csr"),
                                    QStringLiteral("/C=BR/O=ICP-Brasil/CN=AC TESTE RFB v5")),
        novaChave(QStringLiteral("outraca.key"), QStringLiteral("outraca.csr"), QStringLiteral("/C=BR/CN=AC DESCONHECIDA")) };
    for (const Folha& f : folhas) {
        const QString nome = QLatin1String(f.nome);
        chaves << novaChave(nome + QStringLiteral(".key"), nome + QStringLiteral(".csr"), QLatin1String(f.assunto));
    }
    // Must be complete before the next loop, which signs the requests written here.
    opensslLadoALado(d, chaves);
    // The prefix picks each CA's files: empty gives ca.key and index.txt, "outra" gives
    // outraca.key and outraindex.txt. Only the configuration breaks the pattern, being ca.cnf and
    // outra.cnf.
    for (const char* base : { "", "outra" }) {
        const QString b = QLatin1String(base);
        // openssl ca needs both files to exist beforehand. Numbering starts at 1000, taken by the
        // CA's own certificate, so the first leaf gets 1001.
        escrever(arquivo(b + QStringLiteral("index.txt")), {});
        escrever(arquivo(b + QStringLiteral("serial")), "1000\n");
        // Valid since well before any certificate it signs, so a chain can be judged at a past day (a note issued
        // with a certificate that has expired since).
        ssl({ QStringLiteral("ca"), QStringLiteral("-batch"), QStringLiteral("-notext"), QStringLiteral("-selfsign"),
            QStringLiteral("-config"), (b.isEmpty() ? QStringLiteral("ca") : b) + QStringLiteral(".cnf"),
            QStringLiteral("-name"), QStringLiteral("ac"), QStringLiteral("-keyfile"), b + QStringLiteral("ca.key"),
            QStringLiteral("-in"), b + QStringLiteral("ca.csr"), QStringLiteral("-out"), b + QStringLiteral("ca.pem"),
            QStringLiteral("-extensions"), QStringLiteral("autoridade"), QStringLiteral("-preserveDN"),
            QStringLiteral("-startdate"), QStringLiteral("20190101000000Z"), QStringLiteral("-enddate"),
            QStringLiteral("20451231000000Z") });
    }
    // Collected while signing and run afterwards: an export only reads the certificates and writes
    // its own PFX, so the exports can run together.
    QList<QStringList> exportacoes;
    for (const Folha& f : folhas) {
        const QString nome = QLatin1String(f.nome);
        const QString ca = QLatin1String(f.ca);
        QStringList args { QStringLiteral("ca"), QStringLiteral("-batch"), QStringLiteral("-notext"),
            QStringLiteral("-config"), (ca.isEmpty() ? QStringLiteral("ca") : ca) + QStringLiteral(".cnf"),
            QStringLiteral("-name"), QStringLiteral("ac"), QStringLiteral("-cert"), ca + QStringLiteral("ca.pem"),
            QStringLiteral("-keyfile"), ca + QStringLiteral("ca.key"), QStringLiteral("-in"),
            nome + QStringLiteral(".csr"), QStringLiteral("-out"), nome + QStringLiteral(".pem"),
            QStringLiteral("-extensions"), QLatin1String(f.extensoes), QStringLiteral("-preserveDN") };
        if (!ca.isEmpty())
            args << QStringLiteral("-outdir") << QStringLiteral(".");
        // Fixed dates serve the expired leaf; the others count from today, which keeps them valid
        // whenever the tests run.
        if (f.inicio)
            args << QStringLiteral("-startdate") << QLatin1String(f.inicio) << QStringLiteral("-enddate")
                 << QLatin1String(f.fim);
        else
            args << QStringLiteral("-days") << QStringLiteral("365");
        // Run at once and alone, because each signing reads and rewrites the CA's index and
        // serial.
        ssl(args);
        exportacoes << QStringList { QStringLiteral("pkcs12"), QStringLiteral("-export"), QStringLiteral("-in"),
            nome + QStringLiteral(".pem"), QStringLiteral("-inkey"), nome + QStringLiteral(".key"),
            QStringLiteral("-certfile"), ca + QStringLiteral("ca.pem"), QStringLiteral("-out"),
            nome + QStringLiteral(".pfx"), QStringLiteral("-passout"), QStringLiteral("pass:") + QLatin1String(kSenha) };
    }
    // Returns when the last PFX is written, so a constructor that called criar() hands out a
    // finished set.
    opensslLadoALado(d, exportacoes);
}

} // namespace pellurix::dfe::teste
