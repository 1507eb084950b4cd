#pragma once

// A temporary installation with a fresh copy of the demo database, open as the main connection and
// logged on branch 1, for the benchmarks that measure database work.
#include "platform/Sistema.h"
#include "shared/core/Sessao.h"
#include "shared/data/DadosCad.h"

#include <QFile>
#include <QProcess>
#include <QString>
#include <cstdio>
#include <QTemporaryDir>
#include <functional>

namespace pellurix::bench {

class BancoBench {
public:
    // `semEsperarDisco`: the copy commits without waiting for the disk (no forced writes), so a bench of saves times
    // the program's work and not the queue of a disk other programs share.
    explicit BancoBench(bool semEsperarDisco = false)
        : BancoBench(
            [](const QString& arquivo) {
                QFile::copy(QStringLiteral(PELLURIX_BANCO_MODELO), arquivo);
                return QString();
            },
            semEsperarDisco)
    {
    }
    // A database `criar` makes at the path it is given (what went wrong, empty when made) instead of the copy.
    BancoBench(const std::function<QString(const QString& arquivo)>& criar, bool semEsperarDisco = false)
    {
        plataforma::definirPastaInstalacao(m_pasta.path());
        reiniciarSessao();
        const QString arquivo = m_pasta.filePath(QStringLiteral("BENCH.FDB"));
        const QString erro = criar(arquivo);
        if (!erro.isEmpty())
            std::fprintf(stderr, "banco do bench não criado: %s\n", erro.toUtf8().constData());
        QFile::setPermissions(arquivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (semEsperarDisco)
            escritaSemEsperarDisco(arquivo);
        QFile ini(m_pasta.filePath(QStringLiteral("ConfigIB.ini")));
        ini.open(QIODevice::WriteOnly);
        ini.write(("[ibConnection]\r\nDatabase=" + arquivo + "\r\nUser_Name=SYSDBA\r\n").toUtf8());
        ini.close();
        Conecta_Banco_Dados(QStringLiteral("Database"), false);
        sessao().iCodigoFilial = 1;
    }
    QString pasta() const { return m_pasta.path(); }

private:
    // By the embedded engine's service manager, before anyone attaches the file.
    static void escritaSemEsperarDisco(const QString& arquivo)
    {
        QProcess gerente;
        gerente.start(QStringLiteral("/usr/bin/fbsvcmgr"),
            { QStringLiteral("service_mgr"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                QStringLiteral("action_properties"), QStringLiteral("dbname"), arquivo, QStringLiteral("prp_write_mode"),
                QStringLiteral("prp_wm_async") });
        if (!gerente.waitForFinished(30000) || gerente.exitCode() != 0)
            std::fprintf(stderr, "fbsvcmgr: forced writes kept: %s\n", gerente.readAllStandardError().constData());
    }

    QTemporaryDir m_pasta;
    TF_DadosCad m_dados;
};

// One line of a comparison with the bare query: "name: ours ms (rows) x bare ms (rows) = ratio".
inline QString linhaComparacao(const char* nome, double nossa, qsizetype linhas, double bare, qsizetype linhasBare)
{
    return QStringLiteral("%1: %2 ms (%3 linhas) x bare %4 ms (%5 linhas) = %6\n")
        .arg(QString::fromUtf8(nome))
        .arg(nossa, 0, 'f', 2)
        .arg(linhas)
        .arg(bare, 0, 'f', 2)
        .arg(linhasBare)
        .arg(nossa / bare, 0, 'f', 2);
}

} // namespace pellurix::bench
