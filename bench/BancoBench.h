#pragma once

// A temporary installation with a fresh copy of the demo database, open as the main connection and
// logged on branch 1, for the benchmarks that measure database work.
#include "platform/Sistema.h"
#include "shared/core/Sessao.h"
#include "shared/data/DadosCad.h"

#include <QFile>
#include <QTemporaryDir>

namespace pellurix::bench {

class BancoBench {
public:
    BancoBench()
    {
        plataforma::definirPastaInstalacao(m_pasta.path());
        reiniciarSessao();
        const QString arquivo = m_pasta.filePath(QStringLiteral("BENCH.FDB"));
        QFile::copy(QStringLiteral(PELLURIX_BANCO_MODELO), arquivo);
        QFile::setPermissions(arquivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QFile ini(m_pasta.filePath(QStringLiteral("ConfigIB.ini")));
        ini.open(QIODevice::WriteOnly);
        ini.write(("[ibConnection]\r\nDatabase=" + arquivo + "\r\nUser_Name=SYSDBA\r\n").toUtf8());
        ini.close();
        Conecta_Banco_Dados(QStringLiteral("Database"), false);
        sessao().iCodigoFilial = 1;
    }

private:
    QTemporaryDir m_pasta;
    TF_DadosCad m_dados;
};

} // namespace pellurix::bench
