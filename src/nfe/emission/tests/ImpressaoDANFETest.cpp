/*
 * Runs the DANFE printing and mailing code against doubles and checks what reaches the outside:
 * recorded print jobs, message boxes, opened screens, calls to the tax authority's double, mail
 * taken by a local SMTP peer and files on disk. Four tests start from an NF that the fixture
 * records, sends and gets authorised, then fill a TelaDANFE and call the screen's action on it, or
 * call the entry point with the NF's key. The doubles are installed through global setters, so
 * each must be in place before the action and removed before the locals its callback refers to go
 * away. Message boxes take their answers from a queue loaded before the call.
 */
#include "nfe/emission/ImpressaoDANFE.h"

#include "dfe/nfe/componente/DfxNFe.h"
#include "dfe/nfe/notas/NotasFiscais.h"
#include "dfe/printing/ui/tests/FerramentasPDF.h"
#include "email/ContaEmail.h"
#include "email/TransporteSmtp.h"
#include "nfe/emission/EnviaNF.h"
#include "nfe/emission/ImpressaoDANFE.h"
#include "shared/sistema/EscolhaArquivo.h"
#include "nfe/emission/tests/EmissaoNFeTeste.h"
#include "platform/Caminhos.h"
#include "platform/Internet.h"
#include "shared/config/Configuracao.h"
#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"
#include "shared/impressao/ImpressaoRemota.h"
#include "shared/impressao/ui/ImpressaoRelatorios.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/sistema/VariaveisGlobais.h"
#include "testsupport/ServidorSmtpTeste.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <optional>

// The DANFE entry points and the print and e-mail screen's actions: status checks, the consultation of a file
// without protocol, printing, mail to the SMTP peer, the link's zip, the chooser of a missing file.

namespace pellurix::nfe::teste {
namespace {

// Adds a recording print destination to the sending fixture, so a test can count the jobs instead
// of needing a printer.
class ImpressaoDANFE : public EnvioNFeTeste {
protected:
    void SetUp() override
    {
        EnvioNFeTeste::SetUp();
        // A fatal failure or skip in the base SetUp returns only from that function, so it has to
        // be checked here. GoogleTest still calls TearDown afterwards, with destino left null.
        if (HasFatalFailure() || IsSkipped())
            return;
        auto gravador = std::make_unique<dfe::printing::teste::DestinoGravador>();
        // The pointer is taken before the move, which leaves gravador empty. From then on the
        // print module owns the recorder and destino only borrows it, until TearDown replaces the
        // destination.
        destino = gravador.get();
        definirDestinoImpressao(std::move(gravador));
    }
    void TearDown() override
    {
        // Callbacks set by a test may capture its local variables, so they are dropped here,
        // before the base fixture is taken down.
        definirEscolhaArquivo({});
        definirDestinoImpressao(nullptr);
        email::definirResolucaoSmtp({});
        EnvioNFeTeste::TearDown();
    }
    // An NF authorised by the double; its key, and its file in the branch's folder.
    qint64 autorizada(QString& chave, QString& arquivo)
    {
        NFTeste nf;
        nf.itens = { ItemTeste {} };
        nf.nf[QStringLiteral("ESTADO_CLI")] = QStringLiteral("SP");
        nf.nf[QStringLiteral("CODIGO_CIDADE")] = QStringLiteral("3550308");
        gravar(nf);
        // EXPECT and not ASSERT: GoogleTest's ASSERT macros need a function returning void, and
        // this one returns the NF's table key. That key finds the row in VEN_NF, while chave is
        // the document's own key, used in file names.
        EXPECT_TRUE(prepararEnvio(nf.chave));
        EXPECT_EQ(Envia_NF(*hospede), kPassoOK);
        chave = hospede->componente->NotasFiscais()[0].NumID();
        arquivo = Arquivo_XML_NFe_Filial(1, chave);
        return nf.chave;
    }
    TelaDANFE telaDe(qint64 nf, const QString& arquivo) const
    {
        TelaDANFE t;
        t.sArquivoXML = arquivo;
        t.sChaveTabela = QString::number(nf);
        t.remetente = QStringLiteral("1 - LOJA");
        return t;
    }
    dfe::printing::teste::DestinoGravador* destino = nullptr;
};

TEST_F(ImpressaoDANFE, StatusForaDaListaEListaVaziaNaoImprimem)
{
    QString chave, arquivo;
    const qint64 nf = autorizada(chave, arquivo);
    // The setting is a list of statuses between bars. The NF is authorised, but the list names
    // only 150, so printing stops at the status check.
    config(QStringLiteral("NFE_STATUS_VALIDO_PARA_IMPRESSAO_DANFE"), QStringLiteral("|150|"));
    TelaDANFE t = telaDe(nf, arquivo);
    mensagens().responder(0);
    EXPECT_FALSE(Imprimir_EnviarDFX(t, QStringLiteral("IMPRIMIR")));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("STATUS INVÁLIDO PARA IMPRESSÃO")));
    config(QStringLiteral("NFE_STATUS_VALIDO_PARA_IMPRESSAO_DANFE"), QString());
    // With an empty list the action still refuses and does not take it as "any status". Two
    // answers are queued for this pass.
    mensagens().responder({ 0, 0 });
    EXPECT_FALSE(Imprimir_EnviarDFX(t, QStringLiteral("IMPRIMIR")));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("STATUS PARA IMPRESSÃO")));
    EXPECT_TRUE(destino->jobs.isEmpty());
    // The DANFC-e variant of the screen prints no NF-e.
    config(QStringLiteral("NFE_STATUS_VALIDO_PARA_IMPRESSAO_DANFE"), QStringLiteral("|100|"));
    // The list now holds 100, so the status no longer explains the refusal; the screen's tag does.
    t.tag = 1;
    EXPECT_FALSE(Imprimir_EnviarDFX(t, QStringLiteral("IMPRIMIR")));
    EXPECT_TRUE(destino->jobs.isEmpty());
}

TEST_F(ImpressaoDANFE, SemProtocoloConsultaEImprimeOArquivoAtualizado)
{
    QString chave, arquivo;
    const qint64 nf = autorizada(chave, arquivo);
    // The file as it was before the answer came: the signed NF-e alone.
    const QString assinado = hospede->quadro(EtapaNFe::Assina).memo;
    {
        // The inner block closes the file, and so flushes it, before the action reads it back.
        // Truncating matters: the signed text is shorter than the authorised one and would
        // otherwise leave its tail behind.
        QFile f(plataforma::caminhoLocal(arquivo));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(assinado.toUtf8());
    }
    TelaDANFE t = telaDe(nf, arquivo);
    EXPECT_TRUE(Imprimir_EnviarDFX(t, QStringLiteral("IMPRIMIR")));
    // Exactly one consultation supplies the protocol, and the screen's own XML must then hold it,
    // so what is printed is the completed document.
    EXPECT_EQ(sefaz->chamadas().count(QStringLiteral("NFeConsultaProtocolo4")), 1);
    ASSERT_EQ(destino->jobs.size(), 1);
    EXPECT_TRUE(t.wsXMLNFe.contains(QStringLiteral("<nProt>")));
}

TEST_F(ImpressaoDANFE, EntradaComArquivoAusenteEscolheOutroECorreioDoCliente)
{
    QString chave, arquivo;
    const qint64 nf = autorizada(chave, arquivo);
    executarSql({ "update CLIENTES set EMAIL1 = NULL where CODIGO_CLIENTE = 1",
        "update VEN_NF set EMAIL = 'cliente@loja.test'" });
    // The list is compared whole further on, so a screen opened earlier would spoil the
    // comparison.
    telas.clear();
    EXPECT_EQ(Imprime_NF(QString::number(nf), 1), kPassoOK);
    EXPECT_EQ(telas, QStringList { arquivo });

    const QString movido = pasta(QStringLiteral("outro-nfe.xml"));
    // The NF still points at the old path, which no longer exists. That is what brings up the
    // question and then the chooser.
    ASSERT_TRUE(QFile::rename(plataforma::caminhoLocal(arquivo), movido));
    QString pastaOferecida;
    definirEscolhaArquivo([&](const PedidoEscolhaArquivo& p) {
        pastaOferecida = p.pasta;
        return movido;
    });
    telas.clear();
    mensagens().responder(2); // "Sim": look for it
    EXPECT_EQ(Imprime_NF(QString::number(nf), 1), kPassoOK);
    EXPECT_EQ(telas, QStringList { movido });
    EXPECT_EQ(pastaOferecida, pastasFiscais().sPastaXmlNFe);
    // Declining gives an empty result instead of kPassoOK, and the chooser is not needed.
    mensagens().responder(1); // "Não"
    EXPECT_EQ(Imprime_NF(QString::number(nf), 1), QString());

    // A denied NF asks before anything.
    executarSql({ "update VEN_NF set STATUS_NF = '205'" });
    // The file is still missing at this point and only one answer is queued, so the message seen
    // shows that the denial is asked about before the file is looked for.
    mensagens().responder(1);
    EXPECT_EQ(Imprime_NF(QString::number(nf), 1), QString());
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("NF DENEGADA NÃO PODE SER IMPRESSA")));

    // The screen opens as the caller's screen family has it.
    PoliticaFamiliaNF familia;
    familia.danfeEscolheLayout = false;
    // An optional tells a screen that never opened (no value) from one that opened with the layout
    // choice off (false).
    std::optional<bool> escolheLayout;
    definirTelaDANFE([&](TelaDANFE& tela) { escolheLayout = tela.politica.danfeEscolheLayout; });
    EXPECT_EQ(Imprime_EspelhoNF(QString::number(nf), 1, familia), kPassoOK);
    EXPECT_EQ(escolheLayout, std::optional<bool>(false));
}

TEST_F(ImpressaoDANFE, EnviaXMLEPDFAoPeerEEmLinkGeraOZip)
{
    PELLURIX_EXIGE_SERVIDOR_SMTP();
    QString chave, arquivo;
    const qint64 nf = autorizada(chave, arquivo);
    // A fixed answer keeps the test from depending on the machine's real network.
    plataforma::definirSondaInternet([] {
        plataforma::EstadoInternet e;
        e.conectado = true;
        e.redeLocal = true;
        return e;
    });
    // The peer speaks STARTTLS with a test certificate, so the mail code is given the CA file that
    // vouches for it.
    Grava_Valor_Ini(
        arquivoConfigIB(), QStringLiteral("DIVERSOS"), email::kChaveArquivoCAsEmail, ServidorSmtpTeste::arquivoCA());
    ServidorSmtpTeste::Opcoes opcoes;
    opcoes.modo = ServidorSmtpTeste::Modo::Starttls;
    ServidorSmtpTeste peer(opcoes);
    ASSERT_TRUE(peer.iniciar()) << peer.erro().toStdString();
    // The account is set up with a host name from the certificate, and this resolver leads that
    // name to the local peer. The port is known only once the peer has started, so the account is
    // written after that.
    email::definirResolucaoSmtp(peer.resolucaoNomes());
    const QString n = QStringLiteral("1");
    for (const auto& [chaveConfig, valor] : { std::pair { email::kChaveEmailEmpresa, opcoes.usuario },
             std::pair { email::kChaveNomeExibicao, QStringLiteral("Loja") },
             std::pair { email::kChaveSmtpHost, ServidorSmtpTeste::nomesCertificado().first() },
             std::pair { email::kChaveSmtpUsuario, opcoes.usuario }, std::pair { email::kChaveSmtpSenha, opcoes.senha },
             std::pair { email::kChaveSmtpPorta, QString::number(peer.porta()) },
             std::pair { email::kChaveSmtpTls, QStringLiteral("1") } })
        ASSERT_TRUE(ConfigGrava(email::Chave_Conta(chaveConfig, n), valor, QStringLiteral("N")));

    TelaDANFE t = telaDe(nf, arquivo);
    // The address is valid and only the subject is missing, which is enough to refuse the sending.
    t.assunto = QString();
    t.enderecos = QStringLiteral("cliente@loja.test");
    mensagens().responder(0);
    EXPECT_FALSE(Imprimir_EnviarDFX(t, QStringLiteral("ENVIAR")));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("digite um ENDEREÇO DE EMAIL válido e um assunto")));
    EXPECT_TRUE(peer.mensagens().isEmpty());

    t.assunto = QStringLiteral("Segue Nota Fiscal Numero: 1");
    // Semicolon, comma and line break all separate addresses, and a repeated one is dropped: three
    // entries give two recipients, in order of first appearance, on a single message.
    t.enderecos = QStringLiteral("cliente@loja.test ; contador@escritorio.test,\ncliente@loja.test");
    mensagens().responder(0);
    ASSERT_TRUE(Imprimir_EnviarDFX(t, QStringLiteral("ENVIAR")))
        << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
    const QList<ServidorSmtpTeste::MensagemRecebida> recebidas = peer.mensagens();
    ASSERT_EQ(recebidas.size(), 1);
    EXPECT_EQ(recebidas[0].para,
        (QStringList { QStringLiteral("cliente@loja.test"), QStringLiteral("contador@escritorio.test") }));
    const QString bruto = QString::fromUtf8(recebidas[0].bruto);
    EXPECT_TRUE(bruto.contains(chave + QStringLiteral("-nfe.xml")));
    EXPECT_TRUE(bruto.contains(chave + QStringLiteral("-nfe.pdf")));
    EXPECT_TRUE(bruto.contains(QStringLiteral("Segue Nota Fiscal Numero: 1")));

    // As a link: nothing mailed, a zip of the XML and its DANFE in the branch's NF-e folder.
    t.enviarComoLink = true;
    mensagens().responder(0);
    ASSERT_TRUE(Imprimir_EnviarDFX(t, QStringLiteral("ENVIAR")));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Nenhum e-mail foi enviado")));
    // The peer keeps what it received, so a size of 1 is the earlier mail and nothing new.
    EXPECT_EQ(peer.mensagens().size(), 1);
    const QString zip
        = QDir(plataforma::caminhoLocal(pastasFiscais().sPastaXmlNFe)).filePath(chave + QStringLiteral("-nfe.zip"));
    // Python's zipfile reads the archive independently of the code that wrote it. The names are
    // sorted, so the PDF comes before the XML whatever order they were added in.
    QProcess python;
    python.start(QStringLiteral("python3"),
        { QStringLiteral("-c"),
            QStringLiteral("import sys, zipfile; print(' '.join(sorted(zipfile.ZipFile(sys.argv[1]).namelist())))"),
            zip });
    ASSERT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()).trimmed(),
        chave + QStringLiteral("-nfe.pdf ") + chave + QStringLiteral("-nfe.xml"));
    // This class's TearDown does not touch the internet probe, so it is put back here.
    plataforma::definirSondaInternet({});
}

TEST_F(ImpressaoDANFE, EspelhoImprimeSemEnviarEModoNFSeEntregaAAcao)
{
    // The NF is recorded but never sent. Printing its mirror must leave it so: no call to the
    // authority and STATUS_NF still empty.
    NFTeste nf;
    nf.itens = { ItemTeste {} };
    gravar(nf);
    telas.clear();
    EXPECT_EQ(Imprime_EspelhoNF(QString::number(nf.chave), 1), kPassoOK);
    ASSERT_EQ(telas.size(), 1);
    TelaDANFE t;
    t.sModoImpressao = QStringLiteral("ESPELHO");
    t.iChaveTabela = nf.chave;
    Botao_Imprimir(t, QStringLiteral("IMPRIMIR"));
    ASSERT_EQ(destino->jobs.size(), 1);
    EXPECT_TRUE(sefaz->chamadas().isEmpty());
    EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("select STATUS_NF from VEN_NF where CHAVE_TABELA = ?"), { nf.chave })
                  .toString(),
        QString());

    // In NFS-e mode every action goes to the NFS-e screen.
    QStringList acoes;
    definirImpressaoNFSe([&](const QString& acao, const QString& para, const QString&, const QString& assunto) {
        acoes << acao + QLatin1Char(':') + para + QLatin1Char(':') + assunto;
    });
    TelaDANFE nfse;
    nfse.bModoNFSe = true;
    nfse.enderecos = QStringLiteral("a@b.test");
    nfse.assunto = QStringLiteral("NFS-e 5");
    Botao_Imprimir(nfse, QStringLiteral("VISUALIZAR"));
    Botao_Enviar(nfse);
    definirImpressaoNFSe({});
    // Viewing passes neither address nor subject, although the screen has both; only sending
    // carries them. The job count stays at 1, the mirror printed above.
    EXPECT_EQ(acoes, (QStringList { QStringLiteral("VISUALIZAR::"), QStringLiteral("ENVIAR:a@b.test:NFS-e 5") }));
    EXPECT_EQ(destino->jobs.size(), 1);
}

TEST_F(ImpressaoDANFE, XMLEscolhidoComTipoDeDocumentoRecusado)
{
    const QString arquivo = pasta(QStringLiteral("estranho-nfe.xml"));
    // The document carries a protocol with cStat 100, so its status is not the reason to refuse
    // it. Its DOCTYPE declares an external entity that names a local file, and the action must
    // stop with the XML message before any job is made.
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(
        "<?xml version=\"1.0\"?><!DOCTYPE nfeProc [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><nfeProc><NFe>&x;</NFe>"
        "<protNFe><infProt><cStat>100</cStat></infProt></protNFe></nfeProc>");
    f.close();
    TelaDANFE t;
    t.sArquivoXML = arquivo;
    mensagens().responder(0);
    EXPECT_FALSE(Imprimir_EnviarDFX(t, QStringLiteral("IMPRIMIR")));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("XML INVÁLIDO")));
    EXPECT_TRUE(destino->jobs.isEmpty());
}

TEST_F(ImpressaoDANFE, NomeDaImpressaoRemotaSoComCaracteresSeguros)
{
    // A client's name cannot lead the file out of the PDF folder.
    const QString caminho = plataforma::caminhoLocal(Arquivo_Impressao_Remota_Documento(
        QStringLiteral("NFE01-1"), QStringLiteral("A/../B"), d("10.00"), QStringLiteral(".PDF")));
    EXPECT_EQ(QFileInfo(caminho).absolutePath(), QDir::cleanPath(Pasta_PDF_Sistema()));
    // The hyphen of the document code becomes an underscore and each slash of the name a hyphen,
    // so "A/../B" turns into "A-..-B", where the dots are no longer a path step. Only the
    // beginning of the name is pinned.
    EXPECT_TRUE(QFileInfo(caminho).fileName().startsWith(QStringLiteral("NFE01_1_A-..-B_"))) << caminho.toStdString();
}

} // namespace
} // namespace pellurix::nfe::teste
