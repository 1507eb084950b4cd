/*
 * Checks that the provider's tax id, as the writer's GerarCPFCNPJ builds it, fits the schema
 * inside a query by RPS. The rest of the message is fixed text, so a validation error points at
 * the generated element or its position.
 */
#include "dfe/core/tests/EsquemasTeste.h"
#include "dfe/nfse/escrita/NFSeWClass.h"
#include "dfe/nfse/modelo/NFSe.h"
#include "dfe/nfse/tests/ProvedorTeste.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace pellurix::dfe::nfse {
namespace {

// The ISSNet 2.04 schema of the project's copy.
QString esquemaNFSe()
{
    const QString pasta = dfe::teste::pastaEsquemasNFSe();
    // An empty folder must give an empty path: QDir would take it as the current directory.
    return pasta.isEmpty() ? QString() : QDir(pasta).filePath(QStringLiteral("ISSNet/2.04/nfse.xsd"));
}

TEST(EsquemaNFSe, PrestadorDaConsultaPorRps)
{
    const QString esquema = esquemaNFSe();
    ASSERT_TRUE(QFileInfo::exists(esquema)) << "schemas/nfse/ISSNet/2.04/nfse.xsd não está no projeto";
    teste::ProvedorTeste provedor;
    TNFSe nfse;
    nfse.IdentificacaoRps.Numero = QStringLiteral("12-3");
    auto escritor = CriarParaProvedor<TNFSeWClass>(provedor);
    escritor->NFSe = &nfse;
    // One CPF and one CNPJ, both with punctuation, so each kind of element gets validated.
    for (const char* documento : { "123.456.789-01", "12.345.678/0001-95" }) {
        escritor->Document().SetDocElement(escritor->GerarCPFCNPJ(QString::fromLatin1(documento)));
        const QString xml = QStringLiteral("<ConsultarNfseRpsEnvio xmlns=\"http://www.abrasf.org.br/nfse.xsd\">"
                                           "<IdentificacaoRps><Numero>123</Numero><Serie>A</Serie><Tipo>1</Tipo>"
                                           "</IdentificacaoRps><Prestador>")
            + escritor->Document().Xml().trimmed()
            + QStringLiteral("<InscricaoMunicipal>0741</InscricaoMunicipal></Prestador></ConsultarNfseRpsEnvio>");
        // An empty string means valid; otherwise the text holds the validator's complaint.
        EXPECT_EQ(dfe::teste::validarEsquema(xml, esquema), QString()) << documento;
    }
}

} // namespace
} // namespace pellurix::dfe::nfse
