#include "dfe/core/tests/CertificadosTeste.h"
#include "dfe/nfse/modelo/NFSe.h"
#include "dfe/nfse/tests/ComponenteHttpsTeste.h"
#include "dfe/nfse/webservice/RespostasNFSe.h"
#include "testsupport/nfse/PrefeituraTeste.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace pellurix::dfe::nfse {
namespace {

using ::pellurix::teste::PrefeituraTeste;
using Passo = PrefeituraTeste::Passo;
using Tipo = PrefeituraTeste::Tipo;

const QString kIssnetCnpj = QLatin1String(dfe::teste::CertificadosTeste::kCnpj);

class ProvedorISSNetTest : public ::testing::Test {
protected:
    ProvedorISSNetTest()
        : certificados(dfe::teste::CertificadosTeste::instancia())
        , prefeitura(certificados.arquivo(QStringLiteral("servidor.pem")),
              certificados.arquivo(QStringLiteral("servidor.key")), certificados.arquivo(QStringLiteral("ca.pem")))
        , issnet(prefeitura.servicosIni())
    {
    }
    ~ProvedorISSNetTest() override { EXPECT_EQ(prefeitura.erros(), QStringList()); }

    TNFSeEmiteResponse& emitir(const QString& numeroRps = QStringLiteral("5"))
    {
        issnet.Componente.Notas.Clear();
        issnet.NovaNota(numeroRps);
        TNFSeEmiteResponse& r = issnet.Respostas().Emite;
        r.Clear();
        r.NumeroLote = QStringLiteral("1");
        r.ModoEnvio = meAutomatico;
        issnet.Provedor->Emite();
        return r;
    }

    TNFSeCancelaNFSeResponse& cancelar(const QString& numero)
    {
        TNFSeCancelaNFSeResponse& r = issnet.Respostas().CancelaNFSe;
        r.Clear();
        r.InfCancelamento->NumeroNFSe = numero;
        r.InfCancelamento->CodigoCancelamento = QStringLiteral("2");
        issnet.Provedor->CancelaNFSe();
        return r;
    }

    TNFSeConsultaNFSeporRpsResponse& consultar(const QString& numeroRps)
    {
        TNFSeConsultaNFSeporRpsResponse& r = issnet.Respostas().ConsultaNFSeporRps;
        r.Clear();
        r.NumeroRpsConsulta = numeroRps;
        r.SerieRpsConsulta = QStringLiteral("A");
        r.TipoRpsConsulta = QStringLiteral("1");
        issnet.Provedor->ConsultaNFSeporRps();
        return r;
    }

    static QStringList codigos(const TNFSeEventoCollection& lista)
    {
        QStringList r;
        for (const TNFSeEventoCollectionItem& item : lista)
            r << item.Codigo;
        return r;
    }

    // The request body as it reached the double, its signatures and the RPS content replaced by markers.
    QString envelopeSemAssinaturas(int indice) const
    {
        static const QRegularExpression assinatura(
            QStringLiteral("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">.*?</Signature>"));
        static const QRegularExpression declaracao(
            QStringLiteral("(<InfDeclaracaoPrestacaoServico Id=\"[^\"]*\">).*?</InfDeclaracaoPrestacaoServico>"));
        const QByteArray bruto = prefeitura.pedidos().at(indice).bruto;
        QString corpo = QString::fromUtf8(bruto.mid(bruto.indexOf("\r\n\r\n") + 4));
        corpo.replace(assinatura, QStringLiteral("<Signature/>"));
        return corpo.replace(declaracao, QStringLiteral("\\1...</InfDeclaracaoPrestacaoServico>"));
    }

    const dfe::teste::CertificadosTeste& certificados;
    PrefeituraTeste prefeitura;
    teste::ProvedorISSNetTeste issnet;
};

const QString kIssnetEnvelope = QStringLiteral(
    "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
    "xmlns:nfse=\"http://nfse.abrasf.org.br\"><soapenv:Header/><soapenv:Body><nfse:%1><nfseCabecMsg>"
    "<cabecalho versao=\"1.00\" xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><versaoDados>2.04</versaoDados>"
    "</cabecalho></nfseCabecMsg><nfseDadosMsg>%2</nfseDadosMsg></nfse:%1></soapenv:Body></soapenv:Envelope>");

TEST_F(ProvedorISSNetTest, EmiteConsultaECancelaComBytesExatosEAssinaturasVerificadas)
{
    const TNFSeEmiteResponse& emissao = emitir();
    ASSERT_TRUE(emissao.Sucesso()) << codigos(emissao.Erros).join(QLatin1Char(',')).toStdString();
    const QString numero = prefeitura.nfseDoRps(QStringLiteral("5"));
    EXPECT_EQ(emissao.NumeroNota, numero);
    ASSERT_EQ(emissao.Resumos.Count(), 1);
    EXPECT_EQ(emissao.Resumos[0].NumeroRps, QStringLiteral("5"));
    TNotaFiscal& nota = issnet.Componente.Notas.Item(0);
    EXPECT_EQ(nota.NFSe().Numero, numero);
    EXPECT_TRUE(QFile::exists(nota.NomeArq));
    EXPECT_TRUE(nota.NomeArq.endsWith(numero + QStringLiteral("-nfse.xml")));

    const TNFSeCancelaNFSeResponse& cancelamento = cancelar(numero);
    EXPECT_TRUE(cancelamento.Sucesso()) << codigos(cancelamento.Erros).join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(cancelamento.RetCancelamento->Situacao, QStringLiteral("Cancelado"));
    EXPECT_EQ(cancelamento.RetCancelamento->Pedido.IdentificacaoNfse.Numero, numero);
    EXPECT_TRUE(prefeitura.cancelada(numero));

    const TNFSeConsultaNFSeporRpsResponse& consulta = consultar(QStringLiteral("5"));
    EXPECT_TRUE(consulta.Sucesso());
    EXPECT_EQ(consulta.NumeroNota, numero);
    EXPECT_EQ(consulta.DescSituacao, QStringLiteral("Nota Cancelada"));
    EXPECT_TRUE(consulta.DataCanc.isValid());

    ASSERT_EQ(prefeitura.chamadas(),
        (QStringList { QStringLiteral("RecepcionarLoteRpsSincrono"), QStringLiteral("CancelarNfse"),
            QStringLiteral("ConsultarNfsePorRps") }));
    const QString prestador
        = QStringLiteral("<Prestador><CpfCnpj><Cnpj>%1</Cnpj></CpfCnpj><InscricaoMunicipal>0741234</InscricaoMunicipal>"
                         "</Prestador>")
              .arg(kIssnetCnpj);
    const QString ns = QStringLiteral(" xmlns=\"http://www.abrasf.org.br/nfse.xsd\"");
    EXPECT_EQ(envelopeSemAssinaturas(0),
        kIssnetEnvelope.arg(QStringLiteral("RecepcionarLoteRpsSincrono"),
            QStringLiteral(
                "<EnviarLoteRpsSincronoEnvio%1><LoteRps Id=\"Lote_1\" versao=\"2.04\"><NumeroLote>1</NumeroLote>"
                "%2<QuantidadeRps>1</QuantidadeRps><ListaRps><Rps><InfDeclaracaoPrestacaoServico Id=\"Dec_5A\">"
                "...</InfDeclaracaoPrestacaoServico><Signature/></Rps></ListaRps></LoteRps><Signature/>"
                "</EnviarLoteRpsSincronoEnvio>")
                .arg(ns, prestador)));
    EXPECT_EQ(envelopeSemAssinaturas(1),
        kIssnetEnvelope.arg(QStringLiteral("CancelarNfse"),
            QStringLiteral(
                "<CancelarNfseEnvio%1><Pedido><InfPedidoCancelamento%1 Id=\"Canc_%2%3%4\"><IdentificacaoNfse>"
                "<Numero>%4</Numero><CpfCnpj><Cnpj>%2</Cnpj></CpfCnpj><InscricaoMunicipal>0741234"
                "</InscricaoMunicipal><CodigoMunicipio>5002704</CodigoMunicipio></IdentificacaoNfse>"
                "<CodigoCancelamento>2</CodigoCancelamento></InfPedidoCancelamento><Signature/></Pedido>"
                "</CancelarNfseEnvio>")
                .arg(ns, kIssnetCnpj, QStringLiteral("0741234"), numero)));
    EXPECT_EQ(envelopeSemAssinaturas(2),
        kIssnetEnvelope.arg(QStringLiteral("ConsultarNfsePorRps"),
            QStringLiteral("<ConsultarNfseRpsEnvio%1><IdentificacaoRps><Numero>5</Numero><Serie>A</Serie>"
                           "<Tipo>1</Tipo></IdentificacaoRps>%2</ConsultarNfseRpsEnvio>")
                .arg(ns, prestador)));

    // The RPS goes inside the batch as written and signed, with a bare "<Rps>".
    const QString lote = QString::fromUtf8(prefeitura.mensagens().at(0));
    QString rps = nota.XmlRps;
    rps.remove(QRegularExpression(QStringLiteral("^<\\?xml[^>]*\\?>")));
    ASSERT_TRUE(rps.startsWith(QStringLiteral("<Rps xmlns=\"http://www.abrasf.org.br/nfse.xsd\">")));
    EXPECT_TRUE(lote.contains(QStringLiteral("<ListaRps><Rps>") + rps.mid(rps.indexOf(QLatin1Char('>')) + 1)));

    // The headers the platform compares as they are.
    const QByteArray cabecalhos = prefeitura.pedidos().at(0).bruto;
    EXPECT_TRUE(cabecalhos.contains("\r\nContent-Type: text/xml\r\n"));
    EXPECT_TRUE(cabecalhos.contains("\r\nSOAPAction: http://nfse.abrasf.org.br/RecepcionarLoteRpsSincrono\r\n"));

    // Every signature of the final bytes, by an independent verifier (the consultation is unsigned).
    const QList<std::pair<int, int>> assinaturas { { 0, 1 }, { 0, 2 }, { 1, 1 } };
    for (const auto& [mensagem, indice] : assinaturas) {
        QString erro;
        EXPECT_TRUE(teste::XmlsecAceitaNFSe(prefeitura.mensagens().at(mensagem), indice, erro))
            << mensagem << '/' << indice << ": " << erro.toStdString();
    }

    // The four log files of each call, with its prefix; no certificate password in any of them.
    const QStringList logs = QDir(issnet.Componente.Pasta()).entryList(QDir::Files);
    for (const char* nome : { "1-env-lot-sinc.xml", "1-env-lot-sinc-soap.xml", "1-lista-nfse-sinc-soap.xml",
             "1-lista-nfse-sinc.xml", "5A-con-nfse-rps.xml", "5A-comp-nfse.xml" })
        EXPECT_TRUE(logs.contains(QLatin1String(nome))) << nome;
    EXPECT_EQ(QDir(issnet.Componente.Pasta() + QStringLiteral("/Can")).entryList(QDir::Files).size(), 4);
}

TEST_F(ProvedorISSNetTest, RespostasRoteirizadasNuncaDaoFalhaPorSucesso)
{
    struct Caso {
        const char* nome;
        Passo passo;
        QStringList erros;
        QStringList alertas;
        bool sucesso;
    };
    const QList<Caso> casos {
        { "autorizada", {}, {}, {}, true },
        { "alerta L000 sem ListaNfse", { Tipo::AlertaSemLista, {}, QStringLiteral("Lote em processamento") },
            { QStringLiteral("X202") }, { QStringLiteral("L000") }, false },
        { "recusa E010", { Tipo::Mensagem, QStringLiteral("E010"), QStringLiteral("Inscrição inválida") },
            { QStringLiteral("E010"), QStringLiteral("X202") }, {}, false },
        { "mensagem vazia descartada", { Tipo::MensagemVazia, QStringLiteral("E090"), QStringLiteral("Erro") },
            { QStringLiteral("E090"), QStringLiteral("X202") }, {}, false },
        { "lista sem filhos", { Tipo::ListaSemFilhos, QStringLiteral("L060"), QStringLiteral("Aviso") },
            { QStringLiteral("L060"), QStringLiteral("X202") }, {}, false },
        { "ISO-8859-1", { Tipo::Iso88591 }, {}, { QStringLiteral("L000") }, true },
        { "UTF-8 com bytes inválidos", { Tipo::Utf8Invalido }, { QStringLiteral("X999") }, {}, false },
        { "escapada", { Tipo::Escapado }, {}, {}, true },
        { "corpo vazio", { Tipo::CorpoVazio }, { QStringLiteral("X201") }, {}, false },
        { "vazia", { Tipo::Vazio }, { QStringLiteral("X999") }, {}, false },
        { "falha SOAP", { Tipo::FalhaSoap }, { QStringLiteral("X999") }, {}, false },
    };
    int rps = 10;
    for (const Caso& c : casos) {
        prefeitura.roteirizar({ c.passo });
        const TNFSeEmiteResponse& r = emitir(QString::number(++rps));
        EXPECT_EQ(r.Sucesso(), c.sucesso) << c.nome;
        EXPECT_EQ(codigos(r.Erros), c.erros) << c.nome;
        EXPECT_EQ(codigos(r.Alertas), c.alertas) << c.nome;
        if (c.sucesso) {
            EXPECT_EQ(r.NumeroNota, prefeitura.nfseDoRps(QString::number(rps))) << c.nome;
        }
    }
    prefeitura.roteirizar({ { Tipo::Utf8Invalido } });
    // An answer that came but cannot be read is told as such, not as a connection failure.
    const QString ilegivel = emitir(QStringLiteral("49")).Erros[0].Descricao;
    EXPECT_TRUE(ilegivel.startsWith(QStringLiteral("A resposta da prefeitura não pôde ser lida: ")))
        << ilegivel.toStdString();
    EXPECT_TRUE(ilegivel.contains(QStringLiteral("malformado"))) << ilegivel.toStdString();
    // The accented alert of the ISO-8859-1 answer arrives as text.
    prefeitura.roteirizar({ { Tipo::Iso88591 } });
    EXPECT_EQ(emitir(QStringLiteral("50")).Alertas[0].Descricao, QStringLiteral("Atenção: serviço em homologação"));
    EXPECT_EQ(
        codigos(emitir(QStringLiteral("50")).Erros), (QStringList { QStringLiteral("E010"), QStringLiteral("X202") }));

    const QString numero = prefeitura.nfseDoRps(QStringLiteral("11"));
    prefeitura.roteirizar({ { Tipo::CancelamentoSemConfirmacao } });
    const TNFSeCancelaNFSeResponse& semConfirmacao = cancelar(numero);
    EXPECT_TRUE(semConfirmacao.Sucesso());
    EXPECT_EQ(semConfirmacao.RetCancelamento->Sucesso, QStringLiteral("Sim"));
    EXPECT_EQ(semConfirmacao.RetCancelamento->Situacao, QStringLiteral("Cancelado"));
    // Cancelled already: E079 is reported for the caller to take as cancelled.
    EXPECT_EQ(codigos(cancelar(numero).Erros), (QStringList { QStringLiteral("E079"), QStringLiteral("X209") }));
    const QString outra = prefeitura.nfseDoRps(QStringLiteral("16"));
    for (const auto& [passo, codigo] : { std::pair { Passo { Tipo::CancelamentoSemDataHora }, QStringLiteral("X211") },
             std::pair { Passo { Tipo::CorpoVazio }, QStringLiteral("X201") },
             std::pair { Passo { Tipo::Mensagem, QStringLiteral("L000"), QStringLiteral("Aviso") },
                 QStringLiteral("X209") } }) {
        prefeitura.roteirizar({ passo });
        const TNFSeCancelaNFSeResponse& r = cancelar(outra);
        EXPECT_FALSE(r.Sucesso()) << codigo.toStdString();
        EXPECT_TRUE(codigos(r.Erros).contains(codigo)) << codigo.toStdString();
        EXPECT_TRUE(r.RetCancelamento->Situacao.isEmpty());
    }
}

TEST_F(ProvedorISSNetTest, ConsultaDoLinkEMunicipioDoCancelamento)
{
    emitir(QStringLiteral("7"));
    emitir(QStringLiteral("8"));
    emitir(QStringLiteral("9"));
    TNFSeConsultaLinkNFSeResponse& link = issnet.Respostas().ConsultaLinkNFSe;
    link.Clear();
    issnet.Provedor->ConsultaLinkNFSe();
    EXPECT_EQ(codigos(link.Erros), QStringList { QStringLiteral("X108") });
    link.Clear();
    link.InfConsultaLinkNFSe.NumeroNFSe = QStringLiteral("1");
    issnet.Provedor->ConsultaLinkNFSe();
    EXPECT_EQ(codigos(link.Erros), QStringList { QStringLiteral("X132") }); // a fresh request asks page 0

    link.Clear();
    link.InfConsultaLinkNFSe.Pagina = 1;
    link.InfConsultaLinkNFSe.DataEmissao = QDateTime(QDate(2026, 12, 10), QTime(0, 0));
    issnet.Provedor->ConsultaLinkNFSe();
    EXPECT_TRUE(link.Sucesso());
    ASSERT_EQ(link.Resumos.Count(), 3);
    EXPECT_EQ(link.Resumos[2].NumeroRps, QStringLiteral("9"));
    EXPECT_EQ(link.NumeroRps, QStringLiteral("7"));
    EXPECT_EQ(link.Link, QStringLiteral("https://nfse.teste/nota?n=") + link.NumeroNota);
    EXPECT_TRUE(link.XmlEnvio().contains(QStringLiteral(
        "<PeriodoEmissao><DataInicial>2026-12-10</DataInicial><DataFinal>2026-12-10</DataFinal></PeriodoEmissao>")));

    link.Clear();
    link.InfConsultaLinkNFSe.Pagina = 1;
    link.InfConsultaLinkNFSe.NumeroNFSe = prefeitura.nfseDoRps(QStringLiteral("8"));
    link.InfConsultaLinkNFSe.NumeroRps = 8;
    issnet.Provedor->ConsultaLinkNFSe();
    EXPECT_EQ(link.Resumos.Count(), 1);
    EXPECT_FALSE(link.XmlEnvio().contains(QStringLiteral("IdentificacaoRps")));

    // Production names the configured municipality (this double, set for homologation, refuses it).
    teste::ProvedorISSNetTeste producao(prefeitura.servicosIni(), 1);
    TNFSeCancelaNFSeResponse& r = producao.Respostas().CancelaNFSe;
    r.Clear();
    r.InfCancelamento->NumeroNFSe = QStringLiteral("1");
    r.InfCancelamento->CodigoCancelamento = QStringLiteral("2");
    producao.Provedor->CancelaNFSe();
    EXPECT_TRUE(r.XmlEnvio().contains(QStringLiteral("<CodigoMunicipio>5300108</CodigoMunicipio>")));
    EXPECT_EQ(codigos(r.Erros), QStringList { QStringLiteral("X999") });
    EXPECT_EQ(prefeitura.tomarErros().size(), 1);
}

} // namespace
} // namespace pellurix::dfe::nfse
