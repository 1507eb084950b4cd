// Runs the tax-authority double by hand: test certificates are made in a temporary folder, the services
// table that points at the double is printed, and the double answers until the program is interrupted.
// Usage: sefaz_teste <schemas folder (holding PL_009_V4)> [table file to write]
#include "SefazTeste.h"
#include "dfe/core/tests/CertificadosTeste.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <csignal>
#include <unistd.h>

namespace {
volatile std::sig_atomic_t g_parar = 0;
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream saida(stdout);
    if (argc < 2) {
        QTextStream(stderr) << "uso: sefaz_teste <pasta dos esquemas> [arquivo da tabela de serviços]\n";
        return 2;
    }
    const auto& certificados = pellurix::dfe::teste::CertificadosTeste::instancia();
    pellurix::teste::SefazTeste sefaz(certificados.arquivo(QStringLiteral("servidor.pem")),
        certificados.arquivo(QStringLiteral("servidor.key")), certificados.arquivo(QStringLiteral("ca.pem")),
        QString::fromLocal8Bit(argv[1]));
    const QByteArray tabela = sefaz.tabelaServicos();
    if (argc > 2) {
        QFile arquivo(QString::fromLocal8Bit(argv[2]));
        if (arquivo.open(QIODevice::WriteOnly))
            arquivo.write(tabela);
    }
    saida << "Certificados de teste em " << certificados.pasta() << " (senha " << certificados.kSenha << ")\n"
          << tabela << "Atendendo; Ctrl+C encerra.\n";
    saida.flush();
    std::signal(SIGINT, [](int) { g_parar = 1; });
    std::signal(SIGTERM, [](int) { g_parar = 1; });
    int vistos = 0;
    while (!g_parar) {
        usleep(200000);
        const QStringList chamadas = sefaz.chamadas();
        const QStringList erros = sefaz.erros();
        for (; vistos < chamadas.size(); ++vistos)
            saida << chamadas[vistos] << '\n';
        saida.flush();
        Q_UNUSED(erros);
    }
    for (const QString& erro : sefaz.erros())
        saida << "ERRO: " << erro << '\n';
    return 0;
}
