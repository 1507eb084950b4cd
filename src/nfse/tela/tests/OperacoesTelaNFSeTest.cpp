// A stored NFS-e worked from the screen against the municipality double: the consultation that takes over a
// lost answer only for a pending document, the cancellation and what the stored status says of it, the
// print of a note without its XML, and the NF manager's answers.
#include "nfse/tela/OperacoesTelaNFSe.h"

#include "dfe/printing/ui/DANFSeRL.h"
#include "email/ContaEmail.h"
#include "email/TransporteSmtp.h"
#include "nfse/tela/tests/TelaNFSePrefeituraTeste.h"
#include "platform/Caminhos.h"
#include "platform/Internet.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/fiscal/ArquivosXmlNFe.h"
#include "shared/impressao/ImpressaoRemota.h"
#include "shared/impressao/ui/ImpressaoRelatorios.h"
#include "testsupport/ServidorSmtpTeste.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <atomic>
#include <optional>
#include <thread>

namespace pellurix::nfse {
namespace {

// Fixture for working a stored NFS-e from the screen. It adds recording callbacks to the sending
// fixture and two helpers that bring a document to a known state, authorised or pending, through
// the real send. The tests then run OperacoesTelaNFSe on the shared tela and janela and judge the
// outcome by the stored columns, the double's calls and what the callbacks recorded.
class OperacoesTelaNFSeTest : public EnvioTelaNFSeTest {
protected:
    void SetUp() override
    {
        // The base runs first, so the three callbacks assigned below are the ones in force when a
        // test starts.
        EnvioTelaNFSeTest::SetUp();
        janela.exibirLog = [this](bool falha) { logs << falha; };
        janela.mostrarMotivosCancelamento = [this] { ++paineisMotivo; };
        janela.dialogoImpressao = [this](const QString& assunto, const QString&) { assuntos << assunto; };
    }
    // An authorised NFS-e, loaded on the screen; its key.
    int autorizadaNaTela()
    {
        preparaDocumento();
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile
        // in a function returning int. A failed send is reported here and the test goes on.
        EXPECT_TRUE(EnvioTelaNFSe(tela, janela).Enviar(false)) << prefeitura->erros().join(QLatin1Char('\n')).toStdString();
        const int chave = ultimaChave();
        // An authorised send leaves the screen emptied for the next note, so the document has to
        // be loaded again by its key before an operation can work on it.
        tela.Prepara_Nova_NFSe();
        tela.Carrega_NFSe(chave);
        return chave;
    }
    // A document saved for later ("Nenhum - Esc"); its key.
    int pendenteNaTela()
    {
        preparaDocumento();
        // With enviarAgora false, Enviar saves the document, shows the "gravada para envio
        // posterior" box that RespOK answers, and returns false, so its result is not checked. The
        // saved document stays on the screen and needs no reload.
        enviarAgora = false;
        mensagens().responder(RespOK);
        EnvioTelaNFSe(tela, janela).Enviar(false);
        // Put back so that a later send in the same test goes to the municipality instead of being
        // stored.
        enviarAgora = true;
        return ultimaChave();
    }
    // Counted from the double's whole call list, so it grows over the test. Compare it with an
    // earlier reading when other steps may have consulted too.
    int consultas() const { return int(prefeitura->chamadas().filter(QStringLiteral("ConsultarNfsePorRps")).size()); }

    // One entry for each time the log was asked for, holding the failure flag it was asked with.
    QList<bool> logs;
    int paineisMotivo = 0;
    QStringList assuntos;
};

// The municipality issued the note but its answer was lost: the pending document takes it over. An authorised
// document whose cancellation was never stored takes the municipality's cancellation the same way.
TEST_F(OperacoesTelaNFSeTest, ConsultaGuardaOQueAPrefeituraTem)
{
    const int chave = autorizadaNaTela();
    // Only the local row goes back to pending and loses its number; the double still holds the
    // note for this RPS. That is the state a lost answer leaves behind.
    executarSql({ QStringLiteral("UPDATE VEN_NFS_T1 SET STATUS_T1C44 = 'P', NR_NF_T1C5 = NULL WHERE "
                                 "CHAVE_TABELA_T1C1 = %1")
                      .arg(chave)
                      .toStdString()
                      .c_str() });
    // The screen still holds the authorised copy, so the changed row must be read again before the
    // consultation.
    tela.Prepara_Nova_NFSe();
    tela.Carrega_NFSe(chave);
    ASSERT_TRUE(tela.situacao().pendente());
    OperacoesTelaNFSe operacoes(tela, janela);
    operacoes.Consultar();
    EXPECT_EQ(nfse("STATUS_T1C44", chave), QStringLiteral("A"));
    EXPECT_TRUE(tela.situacao().autorizada());
    EXPECT_TRUE(tela.documento().log.contains(QStringLiteral("Método Executado: Consultar NFSe Por Rps")));
    EXPECT_TRUE(tela.documento().log.contains(QStringLiteral("A Nota encontra-se Autorizada.")));

    // Cancelled at the municipality, the record left authorised (a cancellation answer stored nowhere).
    mensagens().responder(RespOK);
    // Cancelled for real at the double first, so that the second consultation has a cancellation
    // to find.
    ASSERT_TRUE(operacoes.Cancela_NFSe(kMotivoServicoNaoPrestado));
    // Named byte arrays, because executarSql receives bare pointers: the bytes must outlive the
    // building of the list. The status and its date go back in one table and the CANCELADO flag in
    // the other, since the consultation is expected to restore all three.
    const QByteArray autorizada = QStringLiteral("UPDATE VEN_NFS_T1 SET STATUS_T1C44 = 'A', DATA_HORA_CANC_T1C52 = "
                                                 "NULL WHERE CHAVE_TABELA_T1C1 = %1")
                                      .arg(chave)
                                      .toUtf8();
    const QByteArray naoCancelado
        = QStringLiteral("UPDATE VEN_BASIC SET CANCELADO = 'N' WHERE CHAVE_TABELA = %1").arg(chave).toUtf8();
    executarSql({ autorizada.constData(), naoCancelado.constData() });
    tela.Prepara_Nova_NFSe();
    tela.Carrega_NFSe(chave);
    ASSERT_TRUE(tela.situacao().autorizada());
    operacoes.Consultar();
    EXPECT_EQ(nfse("STATUS_T1C44", chave), QStringLiteral("C"));
    EXPECT_FALSE(nfse("DATA_HORA_CANC_T1C52", chave).isEmpty());
    EXPECT_EQ(valorSql(QStringLiteral("SELECT CANCELADO FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { chave }),
        QStringLiteral("S"));
    EXPECT_TRUE(tela.situacao().cancelada());
    // One for each Consultar above; neither the send nor the cancellation consulted by RPS here.
    EXPECT_EQ(consultas(), 2);
}

TEST_F(OperacoesTelaNFSeTest, ConsultaDeRpsNuncaEnviado)
{
    // The helper never contacts the municipality, so the document has a row and is on the screen,
    // but nothing was ever sent for it.
    const int chave = pendenteNaTela();
    OperacoesTelaNFSe(tela, janela).Consultar();
    EXPECT_EQ(nfse("STATUS_T1C44", chave), QStringLiteral("P"));
    EXPECT_TRUE(tela.documento().log.endsWith(
        QStringLiteral("Este RPS ainda não foi enviado para a Prefeitura, nenhuma NFS-e encontrada.")))
        << tela.documento().log.toStdString();
}

// Cancelled is what was stored: an accepted answer or "already cancelled" (E079) cancel, a refusal or an
// empty answer keep the NFS-e authorised and show the log.
TEST_F(OperacoesTelaNFSeTest, CancelamentoSegueOStatusGravado)
{
    // An empty passo scripts nothing and lets the double accept the cancellation by itself. The
    // status is the expected stored letter, and every other expectation of the case is derived
    // from it.
    struct Caso {
        const char* nome;
        int motivo;
        std::optional<PassoEnvio> passo;
        const char* status;
    };
    const Caso casos[] = {
        { "aceito", kMotivoServicoNaoPrestado, std::nullopt, "C" },
        { "recusado", kMotivoDuplicidade, PassoEnvio { TipoEnvio::Mensagem, QStringLiteral("E155"), t("Prazo de cancelamento expirado.") }, "A" },
        { "vazio", kMotivoServicoNaoPrestado, PassoEnvio { TipoEnvio::Vazio }, "A" },
        // Cancelled at the municipality, its answer lost: the consultation by RPS settles it.
        { "resposta perdida", kMotivoServicoNaoPrestado, PassoEnvio { TipoEnvio::ProcessarSemResposta }, "C" },
        { "ja cancelada", kMotivoDuplicidade, PassoEnvio { TipoEnvio::Mensagem, QStringLiteral("E079"), t("NFS-e já está cancelada.") }, "C" },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A new note for each case, so no status carries over. It must be issued before the step
        // is scripted, or the send would use up the answer meant for the cancellation.
        const int chave = autorizadaNaTela();
        if (c.passo)
            prefeitura->roteirizar({ *c.passo });
        // The list belongs to the fixture and would still hold the entry of an earlier refused
        // case.
        logs.clear();
        mensagens().responder(RespOK);
        OperacoesTelaNFSe operacoes(tela, janela);
        const bool cancelada = operacoes.Cancela_NFSe(c.motivo);
        EXPECT_EQ(nfse("STATUS_T1C44", chave), QLatin1String(c.status)) << prefeitura->erros().join(QLatin1Char('\n')).toStdString();
        // The return value, the screen and the log must all agree with the stored letter. For
        // "recusado", E155 leaves "A": cancelada is false, the log is shown once and the box says
        // the cancellation was not authorised. For "ja cancelada", E079 leaves "C", so the result
        // is true and no log is shown.
        EXPECT_EQ(cancelada, QLatin1String(c.status) == QLatin1String("C"));
        EXPECT_EQ(tela.situacao().cancelada(), cancelada);
        EXPECT_EQ(logs.size(), cancelada ? 0 : 1);
        EXPECT_TRUE(mensagens().exibiu(cancelada ? QStringLiteral("NFS-e Cancelada com Sucesso.")
                                                 : QStringLiteral("não autorizou o cancelamento")));
        // Boxes accumulate, and a text shown in an earlier case would otherwise satisfy the check
        // of a later one.
        mensagens().limpar();
    }
}

TEST_F(OperacoesTelaNFSeTest, CancelarPedeMotivoEnviarSemAssuntoEImprimirSemXmlAvisam)
{
    const int chave = autorizadaNaTela();
    OperacoesTelaNFSe operacoes(tela, janela);
    // Without a reason, Cancelar only opens the panel that asks for one; the stored status must
    // not move until Cancela_NFSe runs with the reason chosen.
    operacoes.Cancelar();
    EXPECT_EQ(paineisMotivo, 1);
    EXPECT_EQ(nfse("STATUS_T1C44", chave), QStringLiteral("A"));

    const QString xml = plataforma::caminhoLocal(
        Pasta_XML_Filial(sessao().sPastaSistema + QStringLiteral("NFSe\\Log20"), nfse("FILIAL_T1C45", chave).toInt())
        + nfse("CHAVE_T1C53", chave) + QStringLiteral("-nfse.xml"));
    // Checked before the removal below, so that the "não foi encontrado" box is known to come from
    // the missing file and not from a path built wrongly here.
    ASSERT_TRUE(QFile::exists(xml)) << xml.toStdString();
    mensagens().responder(RespOK);
    // The address is filled in and the subject is a single space, which has to count as no
    // subject.
    operacoes.Imprime_Ou_Envia_NFSe(QStringLiteral("ENVIAR"), QStringLiteral("maria@exemplo.com.br"), QStringLiteral(" "), {});
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Informe o EMAIL e o ASSUNTO para enviar.")));
    ASSERT_TRUE(QFile::remove(xml));
    mensagens().responder(RespOK);
    operacoes.Imprime_Ou_Envia_NFSe(QStringLiteral("IMPRIMIR"), {}, {}, {});
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("O Arquivo XML da NFS-e não foi encontrado no caminho esperado")));
    // The box names the file the user is to put back, as the system writes it (not half with Windows' bars).
    EXPECT_TRUE(mensagens().registros().last().texto.contains(QDir::toNativeSeparators(xml)))
        << mensagens().registros().last().texto.toStdString();
}

// The DANFS-e mailed through the branch's account named by the sender's first character: XML and PDF attached.
TEST_F(OperacoesTelaNFSeTest, EnviarMandaXmlEPdfPelaContaDaFilial)
{
    PELLURIX_EXIGE_SERVIDOR_SMTP();
    definirFabricaDANFSe([] { return std::make_unique<dfe::printing::TDfxNFSeXDANFSeRL>(); });
    // These hooks are set through free functions and would outlast the test. The guard clears them
    // even when a failed ASSERT returns early.
    const auto restaura = qScopeGuard([] {
        email::definirResolucaoSmtp({});
        plataforma::definirSondaInternet({});
        definirFabricaDANFSe({});
    });
    autorizadaNaTela();
    // A fixed answer keeps the result independent of the network of the machine running the test.
    plataforma::definirSondaInternet([] {
        plataforma::EstadoInternet e;
        e.conectado = true;
        e.redeLocal = true;
        return e;
    });
    Grava_Valor_Ini(
        arquivoConfigIB(), QStringLiteral("DIVERSOS"), email::kChaveArquivoCAsEmail, ServidorSmtpTeste::arquivoCA());
    ServidorSmtpTeste::Opcoes opcoes;
    opcoes.modo = ServidorSmtpTeste::Modo::Starttls;
    ServidorSmtpTeste peer(opcoes);
    ASSERT_TRUE(peer.iniciar()) << peer.erro().toStdString();
    // The account below stores a name from the test certificate as its host, and this resolution
    // leads that name to the local server. The server must already be started, since the account
    // also stores its port.
    email::definirResolucaoSmtp(peer.resolucaoNomes());
    // Account "2": the keys with the suffix "_2".
    for (const auto& [chaveConfig, valor] : { std::pair { email::kChaveEmailEmpresa, opcoes.usuario },
             std::pair { email::kChaveSmtpHost, ServidorSmtpTeste::nomesCertificado().first() },
             std::pair { email::kChaveSmtpUsuario, opcoes.usuario }, std::pair { email::kChaveSmtpSenha, opcoes.senha },
             std::pair { email::kChaveSmtpPorta, QString::number(peer.porta()) },
             std::pair { QStringLiteral("GERAL-EMAILSMTP_USATLSSSL"), QStringLiteral("1") } })
        ASSERT_TRUE(ConfigGrava_Filial(chaveConfig + QStringLiteral("_2"), valor, QString(), QStringLiteral("1")));

    mensagens().responder(RespOK);
    // The leading "2" of the sender picks the keys saved with "_2"; the rest of the text is only
    // the label.
    OperacoesTelaNFSe(tela, janela).Imprime_Ou_Envia_NFSe(QStringLiteral("ENVIAR"), QStringLiteral("cliente@loja.test"),
        QStringLiteral("Segue NFS-e"), QStringLiteral("2 - Loja"));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("E-Mail enviado com sucesso!")))
        << mensagens().registros().last().texto.toStdString();
    const QList<ServidorSmtpTeste::MensagemRecebida> recebidas = peer.mensagens();
    // Fatal, because the lines below index the first message.
    ASSERT_EQ(recebidas.size(), 1);
    EXPECT_EQ(recebidas[0].para, QStringList { QStringLiteral("cliente@loja.test") });
    const QString bruto = QString::fromUtf8(recebidas[0].bruto);
    EXPECT_TRUE(bruto.contains(QStringLiteral("-nfse.xml")));
    EXPECT_TRUE(bruto.contains(QStringLiteral(".pdf"), Qt::CaseInsensitive));
}

// The web base of remote printing: what was uploaded, or an upload that raises.
class RemotaNFSeBase : public BaseImpressaoRemota {
public:
    // Ownership of this object passes to the printing code, so uploads go to a list owned by the
    // test, which must outlive it.
    RemotaNFSeBase(QList<ImpressoRemoto>& enviados, bool falhar)
        : m_enviados(enviados)
        , m_falhar(falhar)
    {
    }
    bool conectar(QString&) override { return true; }
    void apagarAntigos(const QString&) override { }
    bool gravar(const ImpressoRemoto& impresso, QString&) override
    {
        // Raises instead of returning false, and does so before recording, so a failed upload
        // leaves no entry. Its text must come back in the details of the box.
        if (m_falhar)
            throw Erro(QStringLiteral("base web caiu no meio do envio"));
        m_enviados << impresso;
        return true;
    }

private:
    QList<ImpressoRemoto>& m_enviados;
    bool m_falhar;
};

class RemotaNFSeImpressora : public DestinoImpressao {
public:
    explicit RemotaNFSeImpressora(int& impressos)
        : m_impressos(impressos)
    {
    }
    // Counts the print and reports success in one step: the counter starts at zero, so the
    // incremented value is above it.
    bool imprimir(const QList<RelatorioBandas>&, const OpcoesImpressao&) override { return ++m_impressos > 0; }

private:
    int& m_impressos;
};

// Remote printing: the DANFS-e's PDF uploaded and each outcome told (sent, the upload raising, the file gone
// before the upload); the local print is done every time.
TEST_F(OperacoesTelaNFSeTest, ImpressaoRemotaAvisaCadaDesfechoEImprimeSempre)
{
    definirFabricaDANFSe([] { return std::make_unique<dfe::printing::TDfxNFSeXDANFSeRL>(); });
    int impressos = 0;
    definirDestinoImpressao(std::make_unique<RemotaNFSeImpressora>(impressos));
    // The installed printer refers to impressos, which is declared earlier, so the guard removes
    // that printer before the counter goes out of scope. The session flags are cleared too, or
    // later tests would print remotely.
    const auto restaura = qScopeGuard([] {
        definirFabricaDANFSe({});
        definirDestinoImpressao(nullptr);
        definirBaseImpressaoRemota(nullptr);
        sessao().sInstalacaoRemota.clear();
        sessao().bImpressaoRemota = false;
    });
    const int chave = autorizadaNaTela();
    sessao().sInstalacaoRemota = QStringLiteral("OK");
    sessao().bImpressaoRemota = true;
    const QString documento = QStringLiteral("NFS-01-") + nfse("NR_NF_T1C5", chave);
    const QString pastaPdf = plataforma::caminhoLocal(sessao().sPastaSistema + QStringLiteral("pdf"));

    // Upload is produced by the base that raises, ArquivoSumiu by the thread that deletes the PDF.
    enum class Falha { Nenhuma, Upload, ArquivoSumiu };
    struct Caso {
        const char* nome;
        Falha falha;
        const char* caixa;
        const char* detalhe;
    };
    const Caso casos[] = {
        { "enviado", Falha::Nenhuma, "Seu documento acaba de|ser enviado para o QuoPrint", "" },
        { "upload com erro", Falha::Upload, "MSG-30102023172605", "ERRO: base web caiu no meio do envio" },
        { "arquivo ausente", Falha::ArquivoSumiu, "MSG-30102023172606",
            "ERRO: Sistema não encontrou o arquivo no caminho: " },
    };
    // Shared by all the cases on purpose: the single entry expected at the end shows that only
    // "enviado" uploaded anything.
    QList<ImpressoRemoto> enviados;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        definirBaseImpressaoRemota(std::make_unique<RemotaNFSeBase>(enviados, c.falha == Falha::Upload));
        // The PDF taken away while the screen waits before its upload.
        std::atomic<bool> parar { false };
        std::thread apagador;
        // The file's full name depends on the note, so the thread sweeps the folder for the
        // pattern every 5 ms until told to stop.
        if (c.falha == Falha::ArquivoSumiu)
            apagador = std::thread([&parar, &pastaPdf] {
                while (!parar) {
                    for (const QString& nome : QDir(pastaPdf).entryList({ QStringLiteral("NFS_*.PDF") }, QDir::Files))
                        QFile::remove(QDir(pastaPdf).filePath(nome));
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
            });
        const int antes = impressos;
        mensagens().responder(RespOK);
        OperacoesTelaNFSe(tela, janela).Imprime_Ou_Envia_NFSe(QStringLiteral("IMPRIMIR"), {}, {}, {});
        // Stop and join come before any ASSERT: an early return with the thread still joinable
        // would end the whole process, and the thread uses parar and pastaPdf by reference.
        parar = true;
        if (apagador.joinable())
            apagador.join();
        // Exactly one box for each case, which relies on the limpar at the end of the loop.
        ASSERT_EQ(mensagens().registros().size(), 1);
        const auto& caixa = mensagens().registros().first();
        EXPECT_EQ(caixa.titulo, t("IMPRESSÃO REMOTA"));
        EXPECT_TRUE(caixa.texto.contains(QLatin1String(c.caixa))) << caixa.texto.toStdString();
        EXPECT_TRUE(caixa.detalhes.contains(t(c.detalhe))) << caixa.detalhes.toStdString();
        EXPECT_EQ(impressos, antes + 1);
        mensagens().limpar();
    }
    ASSERT_EQ(enviados.size(), 1);
    EXPECT_EQ(enviados[0].tipoDoc, QStringLiteral("NFS-e"));
    EXPECT_EQ(enviados[0].nrDoc, documento);
    EXPECT_EQ(enviados[0].cliente, QStringLiteral("MARIA PESSOA"));
    EXPECT_EQ(enviados[0].valor, QStringLiteral("200,00"));
    EXPECT_EQ(enviados[0].nomeArquivo,
        QStringLiteral("NFS_01-%1_MARIA_PESSOA_10_12_2026_10.00Hs_.PDF").arg(nfse("NR_NF_T1C5", chave)));
    // The upload carries the content of the PDF, recognised by its opening signature, and not a
    // path to it.
    EXPECT_TRUE(enviados[0].arquivo.startsWith("%PDF"));
}

// The manager's answer: each operation on the key it names; without a key or an operation nothing happens.
TEST_F(OperacoesTelaNFSeTest, RespostaDoGerenciador)
{
    const int autorizada = autorizadaNaTela();
    const int pendente = pendenteNaTela();
    // For key 7 and ALTERAR_NF this gives "|CHAVE_TAB=7=CHAVE_TAB|
    // |OPERACAO=ALTERAR_NF=OPERACAO|".
    const auto resposta = [](int chave, const char* operacao) {
        return QStringLiteral("|CHAVE_TAB=%1=CHAVE_TAB| |OPERACAO=%2=OPERACAO|").arg(chave).arg(QLatin1String(operacao));
    };
    OperacoesTelaNFSe operacoes(tela, janela);

    operacoes.Executa_Resposta_Gerenciador(resposta(autorizada, "ALTERAR_NF"));
    EXPECT_EQ(tela.documento().chave.toInt(), autorizada);
    // Key 0 does not keep the document loaded just before: the screen ends up with no key.
    operacoes.Executa_Resposta_Gerenciador(resposta(0, "ALTERAR_NF"));
    EXPECT_TRUE(tela.documento().chave.isEmpty());

    const int consultasAntes = consultas();
    operacoes.Executa_Resposta_Gerenciador(resposta(autorizada, "CONSULTA_NF"));
    EXPECT_EQ(consultas(), consultasAntes + 1);
    operacoes.Executa_Resposta_Gerenciador(resposta(autorizada, "CANCELAR_NF"));
    EXPECT_EQ(paineisMotivo, 1);
    operacoes.Executa_Resposta_Gerenciador(resposta(autorizada, "IMPRIMIR_NF"));
    ASSERT_EQ(assuntos.size(), 1);
    EXPECT_TRUE(assuntos[0].startsWith(QStringLiteral("Segue Nota Fiscal de Serviços Numero: ")));

    tela.Prepara_Nova_NFSe();
    // Each answer lacks one thing only: ENVIAR_NF comes with key 0, while the unknown and the
    // empty operation come with the pending key. The screen was emptied first, so a document
    // loaded by mistake would show as a key.
    for (const char* nada : { "ENVIAR_NF", "C_Operacao", "" })
        operacoes.Executa_Resposta_Gerenciador(resposta(nada[0] == 'E' ? 0 : pendente, nada));
    EXPECT_TRUE(tela.documento().chave.isEmpty());
    EXPECT_EQ(emissoes(), 1);

    // Sent at once: no save-or-send question.
    enviarAgora = false;
    // With enviarAgora false an ordinary send would leave the document pending, so the second
    // emission and the status "A" show that the manager's request goes past that choice.
    operacoes.Executa_Resposta_Gerenciador(resposta(pendente, "ENVIAR_NF"));
    EXPECT_EQ(emissoes(), 2);
    EXPECT_EQ(nfse("STATUS_T1C44", pendente), QStringLiteral("A"));
}

TEST(OperacoesTelaNFSeArquivoRemoto, NomeSoComCaracteresDeArquivo)
{
    const QDateTime quando(QDate(2024, 2, 5), QTime(14, 30));
    EXPECT_EQ(Arquivo_Impressao_Remota_NFSe(QStringLiteral("C:\\P\\"), QStringLiteral("NFS-03-120"),
                  QStringLiteral("CLIENTE A"), quando),
        QStringLiteral("C:\\P\\pdf\\NFS_03-120_CLIENTE_A_05_02_2024_14.30Hs_.PDF"));
    // Bars, dots, colon and asterisk vanish from the customer's name, leaving "XY", so it cannot
    // lead out of the pdf folder. The dot in "14.30Hs" stays, as it belongs to the time and not to
    // the name.
    const QString hostil = Arquivo_Impressao_Remota_NFSe(
        QStringLiteral("C:\\P\\"), QStringLiteral("NFS-03-120"), QStringLiteral("..\\..\\X/Y:*"), quando);
    EXPECT_EQ(hostil, QStringLiteral("C:\\P\\pdf\\NFS_03-120_XY_05_02_2024_14.30Hs_.PDF"));
}

} // namespace
} // namespace pellurix::nfse
