#pragma once

#include "dfe/core/seguranca/DFeSSL.h"
#include "dfe/core/tests/CertificadosTeste.h"
#include "dfe/nfse/provedor/ProvedorISSNet204.h"
#include "dfe/nfse/tests/ProvedorTeste.h"
#include "testsupport/Literais.h"

#include <QProcess>
#include <QTemporaryDir>

// The component double speaking HTTPS with the test company's certificate and trusting the test CA, and an
// ISSNet 2.04 provider over it, for the tests that talk to a local peer.
namespace pellurix::dfe::nfse::teste {

inline void ConfigurarHttpsTeste(TDFeSSL& ssl, const QString& certificado = QStringLiteral("empresa"))
{
    const dfe::teste::CertificadosTeste& c = dfe::teste::CertificadosTeste::instancia();
    ssl.setSSLCryptLib(TSSLCryptLib::cryOpenSSL);
    ssl.setSSLHttpLib(TSSLHttpLib::httpOpenSSL);
    ssl.setSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
    if (!certificado.isEmpty()) {
        ssl.setArquivoPFX(c.arquivo(certificado + QStringLiteral(".pfx")));
        ssl.setSenha(QLatin1String(dfe::teste::CertificadosTeste::kSenha));
    }
    ssl.ArquivoCAs = c.arquivo(QStringLiteral("ca.pem"));
}

// A note of Brasília with what the layout requires.
inline TNFSe& PreencherNotaBrasilia(TNFSe& n, const QString& numeroRps)
{
    n.IdentificacaoRps = { numeroRps, QStringLiteral("A"), trRPS };
    n.DataEmissao = QDateTime(QDate(2026, 12, 10), QTime(0, 0));
    n.Competencia = QDateTime(QDate(2026, 12, 1), QTime(0, 0));
    n.StatusRps = srNormal;
    n.Servico.Valores.ValorServicos = ::pellurix::teste::d("1500");
    n.Servico.Valores.Aliquota = ::pellurix::teste::d("5");
    n.Servico.Valores.IssRetido = stNormal;
    n.Servico.ItemListaServico = QStringLiteral("14.01");
    n.Servico.Discriminacao = QStringLiteral("Manutencao mensal");
    n.Servico.CodigoMunicipio = QStringLiteral("5300108");
    n.Servico.ExigibilidadeISS = exiExigivel;
    n.Servico.MunicipioIncidencia = 5300108;
    n.Prestador.Identificacao.CpfCnpj = QLatin1String(dfe::teste::CertificadosTeste::kCnpj);
    n.Prestador.Identificacao.InscricaoMunicipal = QStringLiteral("0741234");
    n.Tomador.Identificacao.CpfCnpj = QStringLiteral("12345678909");
    n.Tomador.RazaoSocial = QStringLiteral("Joao da Silva");
    n.OptanteSimplesNacional = snNao;
    n.IncentivadorCultural = snNao;
    return n;
}

// Brasília's settings, homologation, the services INI given; the provider made over the component.
struct ProvedorISSNetTeste {
    explicit ProvedorISSNetTeste(const QString& servicosIni, int ambiente = 2)
    {
        ConfigurarHttpsTeste(*Componente.Ssl);
        TConfiguracoesNFSe& c = Componente.Conf;
        c.Geral.CodigoMunicipio = 5300108;
        c.Geral.Provedor = proISSNet;
        c.Geral.Versao = ve204;
        c.Geral.xProvedor = QStringLiteral("ISSNet");
        c.Geral.Emitente.CNPJ = QLatin1String(dfe::teste::CertificadosTeste::kCnpj);
        c.Geral.Emitente.InscMun = QStringLiteral("0741234");
        c.WebServices.AmbienteCodigo = ambiente;
        c.WebServices.Params = servicosIni;
        c.WebServices.Salvar = true;
        c.Arquivos.Salvar = true;
        Provedor = CriarProvedorNFSe<TDfxNFSeProviderISSNet204>(&Componente);
        // The ABRASF schema is not shipped with the project: the double checks the layout instead.
        Provedor->GetConfigSchemas().Validar = false;
        Componente.Notas.Leitor = [this](TNFSe& nfse, const QString& xml) {
            int tipo = 0;
            QString lido;
            Provedor->LerXml(xml, nfse, tipo, lido);
        };
    }

    // A note of Brasília with what the layout requires.
    TNFSe& NovaNota(const QString& numeroRps)
    {
        return PreencherNotaBrasilia(Componente.Notas.Nova().NFSe(), numeroRps);
    }

    TWebServices& Respostas() { return Componente.Respostas; }

    ComponenteTeste Componente;
    std::shared_ptr<TDfxNFSeProviderISSNet204> Provedor;
};

// xmlsec1's verdict on the `indice`-th Signature (from 1) of the text, trusting only the test CA, with the
// ids of the ABRASF elements the system signs.
inline bool XmlsecAceitaNFSe(const QByteArray& xml, int indice, QString& erro)
{
    QTemporaryDir pasta;
    QFile arquivo(pasta.filePath(QStringLiteral("assinado.xml")));
    arquivo.open(QIODevice::WriteOnly);
    arquivo.write(xml);
    arquivo.close();
    const QString ns = QStringLiteral("http://www.abrasf.org.br/nfse.xsd:");
    QStringList argumentos { QStringLiteral("--verify") };
    for (const char* elemento : { "InfDeclaracaoPrestacaoServico", "LoteRps", "InfPedidoCancelamento" })
        argumentos << QStringLiteral("--id-attr:Id") << ns + QLatin1String(elemento);
    argumentos << QStringLiteral("--trusted-pem")
               << dfe::teste::CertificadosTeste::instancia().arquivo(QStringLiteral("ca.pem"))
               << QStringLiteral("--node-xpath") << QStringLiteral("(//*[local-name()='Signature'])[%1]").arg(indice)
               << arquivo.fileName();
    QProcess xmlsec;
    xmlsec.start(QStringLiteral("xmlsec1"), argumentos);
    xmlsec.waitForFinished(30000);
    erro = QString::fromUtf8(xmlsec.readAllStandardError());
    return xmlsec.exitStatus() == QProcess::NormalExit && xmlsec.exitCode() == 0;
}

} // namespace pellurix::dfe::nfse::teste
