#pragma once

#include "config/ConfigNFE_DFX.h"
#include "dfe/core/tests/CertificadosTeste.h"
#include "dfe/core/tests/EsquemasTeste.h"
#include "platform/Caminhos.h"
#include "shared/core/Sessao.h"
#include "shared/data/DadosCad.h"
#include "shared/ini/ArquivoIni.h"
#include "testsupport/sefaz/SefazTeste.h"

#include <QDir>
#include <QFile>
#include <memory>

// The installation of the running test made ready to sign and send fiscal documents: the official schemas
// as the program's "Schemas" folder, the company's test certificate in the program's store, and the
// services table and trusted authorities pointing at the tax-authority double. Header-only: the tests that
// use it already link the settings and the test certificates.
namespace pellurix::teste {

// The schemas and the certificate; the failed step, empty when all went well.
inline QString instalarEsquemasECertificado()
{
    const auto& c = dfe::teste::CertificadosTeste::instancia();
    if (!QFile::link(QDir(dfe::teste::pastaEsquemas()).filePath(QStringLiteral("PL_009_V4")),
            plataforma::caminhoLocal(sessao().sPastaSistema + QStringLiteral("Schemas"))))
        return QStringLiteral("pasta Schemas não criada");
    QDir().mkpath(Pasta_Certificados());
    if (!QFile::copy(c.arquivo(QStringLiteral("empresa.pfx")),
            QDir(Pasta_Certificados()).filePath(QStringLiteral("empresa.pfx"))))
        return QStringLiteral("certificado não copiado");
    return {};
}

// The double started, its services table for the state written to `arquivoTabela`, the installation
// pointed at it and its CA trusted through the installation's setting (ConfigIB.ini); null (with the failed
// step in `erro`) when the table could not be written.
inline std::unique_ptr<SefazTeste> iniciarSefazTeste(
    const QString& arquivoTabela, QString& erro, const QString& uf = QStringLiteral("SP"))
{
    const auto& c = dfe::teste::CertificadosTeste::instancia();
    auto sefaz = std::make_unique<SefazTeste>(c.arquivo(QStringLiteral("servidor.pem")),
        c.arquivo(QStringLiteral("servidor.key")), c.arquivo(QStringLiteral("ca.pem")), dfe::teste::pastaEsquemas());
    QFile tabela(arquivoTabela);
    if (!tabela.open(QIODevice::WriteOnly) || tabela.write(sefaz->tabelaServicos(uf)) < 0) {
        erro = QStringLiteral("tabela de serviços não gravada em ") + arquivoTabela;
        return nullptr;
    }
    tabela.close();
    definirAmbienteWebServicesNFe({ arquivoTabela });
    Grava_Valor_Ini(arquivoConfigIB(), QStringLiteral("DIVERSOS"), kChaveArquivoCAsFiscal, c.arquivo(QStringLiteral("ca.pem")));
    return sefaz;
}

} // namespace pellurix::teste
