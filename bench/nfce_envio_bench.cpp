// Sending one NFC-e of 50 items to the tax-authority double (answering at once) through TDfxNFe::Enviar,
// against the floor of the same work done bare: signing and validating the note, and one plain libcurl
// POST of the same envelope with the same client certificate.
#include "CatalogoNFe.h"
#include "EnvioBench.h"
#include "MedicaoBench.h"
#include "TamanhoBench.h"
#include "dfe/core/seguranca/DFeSSL.h"
#include "dfe/core/tests/CertificadosTeste.h"
#include "dfe/core/tests/EsquemasTeste.h"
#include "dfe/nfe/componente/DfxNFe.h"
#include "dfe/nfe/notas/NotasFiscais.h"
#include "dfe/nfe/servicos/WebServices.h"
#include "testsupport/sefaz/SefazTeste.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <utility>
#include <vector>

using namespace pellurix::dfe;
using namespace pellurix::dfe::nfe;
using Certificados = pellurix::dfe::teste::CertificadosTeste;
namespace catalogo = pellurix::dfe::nfe::teste;

namespace {

// Each of the five timings below takes its median over this same count, so the printed figures
// rest on equally many rounds.
const int kRodadas = pellurix::bench::tamanho(15, 1);
// PELLURIX_ITENS_NFCE: another size of note (the month's counter sells 1 to 3 lines).
const int kItens = qEnvironmentVariableIntValue("PELLURIX_ITENS_NFCE") > 0
    ? qEnvironmentVariableIntValue("PELLURIX_ITENS_NFCE")
    : pellurix::bench::tamanho(50, 2);

} // namespace

// Sets up the double and the component, makes one sample note, then takes five timings in a fixed
// order: the full Enviar, the sending alone, the floor, the component's transport and the bare
// POST. The floor has to run before the last two, because they resend the envelope it leaves
// behind. The process ends with 1 when the schemas are not found or when a note of the first
// timing was not authorized.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString esquemas = pellurix::dfe::teste::pastaEsquemas();
    if (esquemas.isEmpty()) {
        QTextStream(stderr) << "esquemas oficiais não encontrados\n";
        return 1;
    }
    const Certificados& c = Certificados::instancia();
    pellurix::teste::SefazTeste sefaz(c.arquivo(QStringLiteral("servidor.pem")),
        c.arquivo(QStringLiteral("servidor.key")), c.arquivo(QStringLiteral("ca.pem")), esquemas);
    sefaz.setVerificar(false); // the double's own checks are not the system's cost
    QTemporaryDir pasta;
    QFile tabela(pasta.filePath(QStringLiteral("servicos.ini")));
    tabela.open(QIODevice::WriteOnly);
    tabela.write(sefaz.tabelaServicos());
    // Closing flushes the buffered bytes, so the table is whole on disk before the component is
    // given its path. The temporary folder lives until main returns, which keeps the file there
    // for all rounds.
    tabela.close();

    TDfxNFe componente;
    componente.InicializarNFe();
    TConfiguracoesNFe& conf = componente.Configuracoes();
    // Has to agree with the sample note, which is built as model 65, the NFC-e.
    conf.Geral().SetModeloDF(TdfxModeloDF::moNFCe);
    conf.Geral().Salvar = false;
    conf.Arquivos().Salvar = false;
    conf.Arquivos().setPathSchemas(esquemas + QStringLiteral("/PL_009_V4/"));
    conf.Arquivos().setIniServicos(tabela.fileName());
    // The QR code of an NFC-e carries a hash made with the CSC, so the CSC and its id are set
    // before the first note is signed.
    conf.Geral().SetIdCSC(QStringLiteral("1"));
    conf.Geral().SetCSC(QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
    TDFeSSL& ssl = componente.SSL();
    ssl.setSSLCryptLib(TSSLCryptLib::cryOpenSSL);
    ssl.setSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
    ssl.setSSLHttpLib(TSSLHttpLib::httpWinHttp);
    // The same authority file the double was given, so that its server certificate is accepted.
    ssl.ArquivoCAs = c.arquivo(QStringLiteral("ca.pem"));
    ssl.setArquivoPFX(c.arquivo(QStringLiteral("empresa.pfx")));
    ssl.setSenha(QLatin1String(Certificados::kSenha));

    auto documento = catalogo::documentoBase(65);
    // Items go in before the totals are closed, since the totals are to cover them.
    for (int i = 0; i < kItens; ++i)
        catalogo::novoItem(*documento);
    catalogo::fecharTotais(*documento);
    // Written out once and read back in every round: each note starts from the same unsigned
    // content and differs only in the number set after reading.
    const QString texto = catalogo::escrever(*documento).xml;
    // The double judges the note's emission time against its clock: the moment the component writes for the sample
    // note (signed once here), so every round is sent "on time".
    {
        componente.NotasFiscais().Clear();
        NotaFiscal& n = componente.NotasFiscais().Add();
        n.LerXML(texto);
        n.Assinar();
        // Taken from the signed XML and not from the sample text, because the time wanted is the
        // one the component writes.
        const QDateTime emissao = QDateTime::fromString(
            QRegularExpression(QStringLiteral("<dhEmi>([^<]*)</dhEmi>")).match(n.XMLAssinado()).captured(1),
            Qt::ISODate);
        // Captured by value: the double asks for the time long after this block and its variables
        // are gone.
        sefaz.definirRelogio([emissao] { return emissao; });
    }
    componente.NotasFiscais().Clear();

    // Shared by the first three timings and raised before each use, so no number comes twice: 15
    // calls take 1001 to 1015, and the next timing goes on from 1016.
    int numero = 1000;
    bool autorizadas = true;
    // The clock covers reading the text as well as Enviar. The floor reads the same text inside
    // its own clock, so that cost stands on both sides of the ratio.
    const double nosso = pellurix::bench::medianaMs(kRodadas, [&](int) {
        componente.NotasFiscais().Clear();
        NotaFiscal& n = componente.NotasFiscais().Add();
        n.LerXML(texto);
        n.NFe.Ide.nNF = ++numero;
        componente.Enviar(numero, false, true);
        // Status 100 means authorized. One other answer turns the flag off for good, yet the
        // remaining rounds still send and are timed.
        autorizadas = autorizadas && n.cStat() == 100;
    });

    // Timed by hand because medianaMs would count its whole body, while here the reading, signing
    // and validating must stay outside the clock.
    double somenteEnvio = 0;
    {
        std::vector<double> tempos;
        for (int i = 0; i < kRodadas; ++i) {
            componente.NotasFiscais().Clear();
            NotaFiscal& n = componente.NotasFiscais().Add();
            n.LerXML(texto);
            n.NFe.Ide.nNF = ++numero;
            n.Assinar();
            n.Validar();
            QElapsedTimer r;
            r.start();
            componente.WebServices().Envia(QString::number(numero), true, false);
            tempos.push_back(pellurix::bench::msDesde(r));
        }
        somenteEnvio = pellurix::bench::mediana(std::move(tempos));
    }
    // Declared outside the lambda so that the envelope of the last floor round is still there for
    // the two transport timings.
    QByteArray envelope;
    const double piso = pellurix::bench::medianaMs(kRodadas, [&](int) {
        componente.NotasFiscais().Clear();
        NotaFiscal& n = componente.NotasFiscais().Add();
        n.LerXML(texto);
        n.NFe.Ide.nNF = ++numero;
        n.Assinar();
        n.Validar();
        // Only valid after Assinar, as the envelope is to wrap the signed note.
        const QString assinado = n.XMLAssinado();
        envelope = pellurix::bench::envelopeAutorizacao(assinado);
        pellurix::bench::postar(sefaz.url(QStringLiteral("NFeAutorizacao4")), envelope, c);
    });

    // Sends ready bytes, with no note work in the clock. The next timing sends the same bytes to
    // the same address, so the gap between both figures is the cost of the component's transport
    // over plain libcurl.
    const double transporte = pellurix::bench::medianaMs(kRodadas, [&](int) {
        componente.SSL().Enviar(envelope, sefaz.url(QStringLiteral("NFeAutorizacao4")),
            QStringLiteral("http://www.portalfiscal.inf.br/nfe/wsdl/NFeAutorizacao4/nfeAutorizacaoLote"));
    });
    const double bare = pellurix::bench::medianaMs(
        kRodadas, [&](int) { pellurix::bench::postar(sefaz.url(QStringLiteral("NFeAutorizacao4")), envelope, c); });
    QTextStream saida(stdout);
    // The ratio sets the full Enviar against the floor: 60 ms against 50 ms prints 1.2. The
    // transport and sending-only figures help to place the difference and do not enter the ratio.
    saida << "Enviar de uma NFC-e de " << kItens << " itens ao duplo da SEFAZ (mediana de " << kRodadas
          << "): " << nosso << " ms\n"
          << "piso (assinar + validar + um POST libcurl dos mesmos bytes): " << piso << " ms\n"
          << "razão: " << nosso / piso << (autorizadas ? "" : "  (ATENÇÃO: nem todas autorizadas)") << '\n'
          << "transporte do sistema só (TDFeSSL::Enviar do envelope): " << transporte
          << " ms; POST libcurl nu: " << bare << " ms\n"
          << "só o envio e a resposta (nota já assinada e validada): " << somenteEnvio << " ms\n"
          << "envelope: " << envelope.size() << " bytes\n";
    return autorizadas ? 0 : 1;
}
