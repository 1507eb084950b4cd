// Runs the tax-authority double by hand, to try the program's NFC-e and NF-e against it: the test certificates
// are made in a folder (kept and reused when one is given, so a restart keeps the CA the installation trusts and
// the company certificate it signs with), the services table that points at the double is printed (and written
// to a file when asked), and the double answers until the program is interrupted.
// Usage: sefaz_teste [--porta N] [--certificados PASTA] [--uf UF] [--tabela ARQUIVO] [--agora MOMENTO] <schemas folder>
//        (the older form "sefaz_teste <schemas folder> [table file]" is still taken)
#include "SefazTeste.h"
#include "dfe/core/tests/CertificadosTeste.h"
#include "platform/Relogio.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <csignal>
#include <memory>
#include <unistd.h>

namespace {
volatile std::sig_atomic_t g_parar = 0;
}

int main(int argc, char** argv)
{
    using pellurix::dfe::teste::CertificadosTeste;
    QCoreApplication app(argc, argv);
    QTextStream saida(stdout);
    QTextStream erros(stderr);
    QCommandLineParser linha;
    linha.setApplicationDescription(QStringLiteral("Dublê da SEFAZ (NF-e e NFC-e) em 127.0.0.1, para testes"));
    linha.addHelpOption();
    const QCommandLineOption porta(QStringLiteral("porta"), QStringLiteral("Porta a escutar (0: qualquer livre)."),
        QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption certificados(QStringLiteral("certificados"),
        QStringLiteral("Pasta dos certificados de teste: criados nela na primeira vez, reaproveitados depois."),
        QStringLiteral("PASTA"));
    const QCommandLineOption uf(QStringLiteral("uf"), QStringLiteral("UF da tabela de serviços (a do emitente)."),
        QStringLiteral("UF"), QStringLiteral("DF"));
    const QCommandLineOption tabela(QStringLiteral("tabela"),
        QStringLiteral("Arquivo onde gravar a tabela de serviços (por exemplo DfxNFeServicos.ini da instalação)."),
        QStringLiteral("ARQUIVO"));
    // A test whose workstations run on a fixed clock gives the double the same one: its rules judge the notes'
    // times against it.
    const QCommandLineOption agora(QStringLiteral("agora"),
        QStringLiteral(
            "Momento fixo do relógio das regras (ISO 8601), o das estações do teste; sem ele, o da máquina."),
        QStringLiteral("MOMENTO"));
    linha.addOptions({ porta, certificados, uf, tabela, agora });
    linha.addPositionalArgument(QStringLiteral("esquemas"), QStringLiteral("Pasta que contém PL_009_V4 (e PL_010)."));
    linha.process(app);
    const QStringList posicionais = linha.positionalArguments();
    bool portaValida = false;
    const int numeroPorta = linha.value(porta).toInt(&portaValida);
    if (posicionais.isEmpty() || !portaValida || numeroPorta < 0 || numeroPorta > 65535) {
        erros << linha.helpText();
        return 2;
    }
    const QString arquivoTabela = linha.isSet(tabela) ? linha.value(tabela) : posicionais.value(1);
    if (linha.isSet(agora)) {
        const QDateTime momento = QDateTime::fromString(linha.value(agora), Qt::ISODate);
        if (!momento.isValid()) {
            erros << linha.helpText();
            return 2;
        }
        pellurix::plataforma::fixarRelogio(momento);
    }

    std::unique_ptr<CertificadosTeste> proprios;
    if (linha.isSet(certificados))
        proprios = std::make_unique<CertificadosTeste>(linha.value(certificados));
    const CertificadosTeste& c = proprios ? *proprios : CertificadosTeste::instancia();
    pellurix::teste::SefazTeste sefaz(c.arquivo(QStringLiteral("servidor.pem")),
        c.arquivo(QStringLiteral("servidor.key")), c.arquivo(QStringLiteral("ca.pem")), posicionais.first(),
        numeroPorta);
    if (!sefaz.escutando()) {
        erros << "porta " << numeroPorta << " indisponível\n";
        return 1;
    }
    const QByteArray servicos = sefaz.tabelaServicos(linha.value(uf).toUpper());
    if (!arquivoTabela.isEmpty()) {
        QFile arquivo(arquivoTabela);
        if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(servicos) != servicos.size()) {
            erros << "tabela de serviços não gravada em " << arquivoTabela << '\n';
            return 1;
        }
    }
    saida << "Certificados de teste em " << c.pasta() << " (empresa.pfx, senha " << CertificadosTeste::kSenha
          << ", CNPJ " << CertificadosTeste::kCnpj << ")\n"
          << "Autoridade a confiar (FISCAL_ARQUIVO_CAS): " << c.arquivo(QStringLiteral("ca.pem")) << '\n'
          << "CSC da NFC-e (NFCeConfig_Filial01.ini, [DANFCE]): IdTokenNFCe="
          << pellurix::teste::SefazTeste::kIdCSCTeste << " TokenNFCe=" << pellurix::teste::SefazTeste::kCSCTeste << '\n'
          << "Porta: " << sefaz.porta() << '\n'
          << servicos << "Atendendo; Ctrl+C encerra.\n";
    saida.flush();
    std::signal(SIGINT, [](int) { g_parar = 1; });
    std::signal(SIGTERM, [](int) { g_parar = 1; });
    qsizetype vistos = 0;
    qsizetype errosVistos = 0;
    while (!g_parar) {
        usleep(200000);
        const QStringList chamadas = sefaz.chamadas();
        for (; vistos < chamadas.size(); ++vistos)
            saida << chamadas[vistos] << '\n';
        // A request the double found faulty is said when it happens, not only at the end.
        const QStringList recusas = sefaz.erros();
        for (; errosVistos < recusas.size(); ++errosVistos)
            saida << "ERRO: " << recusas[errosVistos] << '\n';
        saida.flush();
    }
    return 0;
}
