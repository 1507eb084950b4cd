// Runs the municipality double by hand, to try the program's NFS-e against it: the test certificates are
// made in a folder (kept and reused when one is given), the services INI that points Brasília at the
// double is printed (and written to a file when asked, e.g. DfxNFSeXServicos.ini beside the program), and
// the double answers until the program is interrupted.
// Usage: prefeitura_nfse_teste [--porta N] [--certificados PASTA] [--servicos ARQUIVO]
#include "dfe/core/tests/CertificadosTeste.h"
#include "testsupport/nfse/PrefeituraTeste.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <csignal>
#include <memory>
#include <unistd.h>

namespace {
// Both signal handlers write this flag and the loop in main reads it. A volatile sig_atomic_t is
// what the language lets a handler assign, so the handlers do nothing more than set it.
volatile std::sig_atomic_t g_pararPrefeitura = 0;
}

int main(int argc, char** argv)
{
    using pellurix::dfe::teste::CertificadosTeste;
    QCoreApplication app(argc, argv);
    QTextStream saida(stdout);
    QTextStream erros(stderr);
    QCommandLineParser linha;
    linha.setApplicationDescription(
        QStringLiteral("Dublê da prefeitura (NFS-e ISSNet 2.04) em 127.0.0.1, para testes"));
    linha.addHelpOption();
    const QCommandLineOption porta(QStringLiteral("porta"), QStringLiteral("Porta a escutar (0: qualquer livre)."),
        QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption certificados(QStringLiteral("certificados"),
        QStringLiteral("Pasta dos certificados de teste: criados nela na primeira vez, reaproveitados depois."),
        QStringLiteral("PASTA"));
    const QCommandLineOption servicos(QStringLiteral("servicos"),
        QStringLiteral("Arquivo onde gravar os parâmetros de serviços (DfxNFSeXServicos.ini da instalação)."),
        QStringLiteral("ARQUIVO"));
    linha.addOptions({ porta, certificados, servicos });
    linha.process(app);
    bool portaValida = false;
    // The flag is needed because toInt gives 0 for text that is not a number, and 0 is a valid
    // choice here (any free port). Without it "--porta abc" would start on a random port instead
    // of printing the help.
    const int numeroPorta = linha.value(porta).toInt(&portaValida);
    if (!portaValida || numeroPorta < 0 || numeroPorta > 65535) {
        erros << linha.helpText();
        return 2;
    }
    std::unique_ptr<CertificadosTeste> proprios;
    if (linha.isSet(certificados))
        proprios = std::make_unique<CertificadosTeste>(linha.value(certificados));
    // A set made for a given folder belongs to `proprios`, declared before the double and so
    // destroyed after it. Without the option the shared set is used.
    const CertificadosTeste& c = proprios ? *proprios : CertificadosTeste::instancia();
    pellurix::teste::PrefeituraTeste prefeitura(c.arquivo(QStringLiteral("servidor.pem")),
        c.arquivo(QStringLiteral("servidor.key")), c.arquivo(QStringLiteral("ca.pem")), numeroPorta);
    if (!prefeitura.escutando()) {
        erros << "porta " << numeroPorta << " indisponível\n";
        return 1;
    }
    const QByteArray ini = prefeitura.servicosIni().toUtf8();
    if (linha.isSet(servicos)) {
        QFile arquivo(linha.value(servicos));
        // The count is compared as well, so a short write ends the program like a file that does
        // not open.
        if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(ini) != ini.size()) {
            erros << "parâmetros de serviços não gravados em " << linha.value(servicos) << '\n';
            return 1;
        }
    }
    saida << "Certificados de teste em " << c.pasta() << " (empresa.pfx, senha " << CertificadosTeste::kSenha
          << ", CNPJ " << CertificadosTeste::kCnpj << ")\n"
          << "Autoridade a confiar: " << c.arquivo(QStringLiteral("ca.pem")) << '\n'
          << "Porta: " << prefeitura.porta() << '\n'
          << ini << "Atendendo; Ctrl+C encerra.\n";
    // The stream is buffered: without this flush, someone reading through a pipe would not learn
    // the port before the first pass of the loop.
    saida.flush();
    // From here a signal ends the loop instead of the process, so main returns normally and the
    // destructors of the double and the certificates run.
    std::signal(SIGINT, [](int) { g_pararPrefeitura = 1; });
    std::signal(SIGTERM, [](int) { g_pararPrefeitura = 1; });
    // How many entries of each list are already printed. The double returns its whole list each
    // time: with 3 printed and 5 returned, the loop prints indexes 3 and 4.
    qsizetype vistas = 0;
    qsizetype errosVistos = 0;
    while (!g_pararPrefeitura) {
        usleep(200000);
        const QStringList chamadas = prefeitura.chamadas();
        for (; vistas < chamadas.size(); ++vistas)
            saida << chamadas[vistas] << '\n';
        const QStringList recusas = prefeitura.erros();
        for (; errosVistos < recusas.size(); ++errosVistos)
            saida << "ERRO: " << recusas[errosVistos] << '\n';
        saida.flush();
    }
    return 0;
}
