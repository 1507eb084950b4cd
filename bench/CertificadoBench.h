#pragma once

// Outside programs for the signing benches: a throw-away certificate made with openssl, and the runs of
// xmlsec1 the library is measured against.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTextStream>

namespace pellurix::bench {

// Runs a program to its end; on failure its error output goes to the console, so a missing tool is seen.
inline bool rodar(const QString& programa, const QStringList& args, const QString& pasta = {})
{
    QProcess p;
    p.setWorkingDirectory(pasta);
    p.start(programa, args);
    p.waitForFinished(60000);
    if (p.exitCode() != 0)
        QTextStream(stderr) << programa << ' ' << args.join(QLatin1Char(' ')) << ": " << p.readAllStandardError();
    return p.exitCode() == 0;
}

// A self-signed certificate of the test company in the folder: k.pem and c.pem (for xmlsec1) and c.pfx
// under the password (for the library).
inline bool gerarCertificadoBench(const QString& pasta, const QString& senha)
{
    return rodar(QStringLiteral("openssl"),
               { QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                   QStringLiteral("-nodes"), QStringLiteral("-keyout"), QStringLiteral("k.pem"), QStringLiteral("-out"),
                   QStringLiteral("c.pem"), QStringLiteral("-days"), QStringLiteral("30"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=EMPRESA TESTE:11222333000181") },
               pasta)
        && rodar(QStringLiteral("openssl"),
            { QStringLiteral("pkcs12"), QStringLiteral("-export"), QStringLiteral("-in"), QStringLiteral("c.pem"),
                QStringLiteral("-inkey"), QStringLiteral("k.pem"), QStringLiteral("-out"), QStringLiteral("c.pfx"),
                QStringLiteral("-passout"), QStringLiteral("pass:") + senha },
            pasta);
}

} // namespace pellurix::bench
