/*
 * Sends e-mail through real SMTP conversations with the fixture's local peer and compares what the
 * user sees with what the peer received. A delivery test starts a peer, stores an account or fills
 * a connection with its port, sends, and then reads the peer's command list and parsed messages. A
 * refusal is checked from both sides: the text in the message boxes, and the commands and messages
 * that must not have reached the peer. The answer to a box is given before the call that shows it.
 * One test reads stored accounts without any peer.
 */
#include "email/EnvioEmail.h"

#include "dfe/core/texto/DFeExcecao.h"
#include "email/ContaEmail.h"
#include "email/DfxMailSmtp.h"
#include "email/TransporteSmtp.h"
#include "email/tests/EmailTeste.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QRandomGenerator>

using namespace pellurix;
using namespace pellurix::email;
using namespace pellurix::email::teste;

namespace {
using Modo = ServidorSmtpTeste::Modo;

const QString kUsuario = QStringLiteral("remetente@empresa.test");
// The space, the @ and the two-byte UTF-8 letter make a login fail if the password is trimmed,
// split or encoded differently on its way through the store and the AUTH command.
const QString kSenha = QString::fromUtf8("s3nh@ SMTP ç");
// Mixes both separators, one of them followed by a blank; three clean addresses must come out.
const QString kDestinatarios = QStringLiteral("a@t.test; b@t.test,c@t.test");
const QString kAssunto = QString::fromUtf8("Orçamento nº 12 – ação");
const QString kCorpo = QString::fromUtf8("Prezado cliente;\r\n\r\nSegue o orçamento solicitado, com peças e mão de "
                                         "obra.\r\nAtenciosamente,\r\nJosé Ávila");
const QString kNomeAnexo = QString::fromUtf8("Orçamento nº 12 – ação.bin");

// The fixed seed gives the same bytes on each run. The size must be at least 105, as five bytes at
// offset 100 are overwritten by five others, which leaves the length unchanged.
QByteArray binario(qsizetype tamanho)
{
    QByteArray dados(tamanho, Qt::Uninitialized);
    QRandomGenerator gerador(12);
    for (qsizetype i = 0; i < tamanho; ++i)
        dados[i] = char(gerador.bounded(256));
    // Lines that begin with a dot and a lone CR/LF, which the wire must carry unchanged.
    dados.replace(100, 5, "\r\n.\r\n");
    return dados;
}

QString sha256(const QByteArray& dados)
{
    return QString::fromLatin1(QCryptographicHash::hash(dados, QCryptographicHash::Sha256).toHex());
}

// TEST_F takes the suite's name from the fixture class, so this empty subclass gives the tests a
// suite of their own with all the helpers of the base.
class EnvioEmail : public EmailTeste { };
} // namespace

// Three modes, accounts 1 and 3, both routines: the message as an independent reader sees it.
TEST_F(EnvioEmail, EntregaNosTresModosPelasContasUmETres)
{
    PELLURIX_EXIGE_SERVIDOR_SMTP();
    const QByteArray anexo = binario(3 * 1024 * 1024);
    const QString arquivo = criarArquivo(kNomeAnexo, anexo);
    const QString pequeno = criarArquivo(QStringLiteral("nota.txt"), "linha 1\nlinha 2\n");
    // Each mode comes twice, once per account and once per routine, and the implicit TLS rows swap
    // the pairing. The six rows thus cover all four combinations of account and routine.
    const struct {
        Modo modo;
        const char* host;
        // The value is "1" in all four TLS rows, yet the gmail and empresa hosts must meet an
        // implicit TLS peer and the live and outlook hosts a STARTTLS one. The port is whatever
        // the peer got, so the host name has to decide between them.
        const char* tls;
        int conta;
        // True sends one attachment through Envia_Email_Pela_Conta; false sends two through
        // Envia_Email.
        bool pelaJanela;
    } casos[] = {
        // A plain server takes the password only on this machine.
        { Modo::Simples, "127.0.0.1", "0", 1, true },
        { Modo::Simples, "localhost", "S", 3, false },
        { Modo::TlsImplicito, "smtp.gmail.test", "1", 1, false },
        { Modo::TlsImplicito, "smtp.empresa.test", "1", 3, true },
        { Modo::Starttls, "smtp.live.test", "1", 1, true },
        { Modo::Starttls, "smtp-mail.outlook.test", "1", 3, false },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.host) + " conta " + std::to_string(c.conta));
        ServidorSmtpTeste& peer = iniciarPeer({ c.modo });
        // Written anew on each round, since every peer brings its own port.
        gravarConta(c.conta, u(c.host), peer.porta(), u(c.tls), kUsuario, kSenha);
        const QString conta = QString::number(c.conta);
        bool enviado = false;
        if (c.pelaJanela) {
            enviado = Envia_Email_Pela_Conta(kDestinatarios, kCorpo, kAssunto, arquivo, conta);
        } else {
            // With "S" as the sixth argument Envia_Email reports the outcome in a box, so an
            // answer must be waiting. The login mechanism test passes "N" there and prepares none.
            mensagens().responder(RespOK);
            enviado = Envia_Email(kDestinatarios, kCorpo, kAssunto, arquivo + QStringLiteral("|") + pequeno, conta,
                QStringLiteral("S"), QStringLiteral("N"));
            EXPECT_TRUE(mensagens().exibiu(QStringLiteral("E-Mail enviado para ") + kDestinatarios));
        }
        ASSERT_TRUE(enviado);
        const QList<ServidorSmtpTeste::MensagemRecebida> recebidas = peer.mensagens();
        // ASSERT, because first() on an empty list is invalid.
        ASSERT_EQ(recebidas.size(), 1);
        const auto& m = recebidas.first();
        EXPECT_EQ(m.de, kUsuario);
        EXPECT_EQ(m.para, (QStringList { u("a@t.test"), u("b@t.test"), u("c@t.test") }));
        const QJsonObject& lida = m.lida;
        EXPECT_EQ(lida.value(u("assunto")).toString(), kAssunto);
        EXPECT_EQ(lida.value(u("corpo")).toString(), kCorpo);
        EXPECT_EQ(lida.value(u("remetente_endereco")).toString(), kUsuario);
        // The window's own send shows the user name as the sender's name; the other sets none.
        EXPECT_EQ(lida.value(u("remetente_nome")).toString(), c.pelaJanela ? kUsuario : QString());
        // A missing JSON key reads as an empty string, so the window's send matches when the
        // message has no priority at all.
        EXPECT_EQ(lida.value(u("prioridade")).toString(), c.pelaJanela ? QString() : u("1 (Highest)"));
        EXPECT_TRUE(lida.value(u("defeitos")).toArray().isEmpty());
        const QJsonArray anexos = lida.value(u("anexos")).toArray();
        // The indexes used below depend on this count, so a wrong one ends the test here.
        ASSERT_EQ(anexos.size(), c.pelaJanela ? 1 : 2);
        EXPECT_EQ(anexos[0].toObject().value(u("nome")).toString(), kNomeAnexo);
        EXPECT_EQ(anexos[0].toObject().value(u("tamanho")).toInt(), anexo.size());
        // Equal hashes mean that all 3,145,728 bytes came back in order, including the lone dot
        // line planted at offset 100.
        EXPECT_EQ(anexos[0].toObject().value(u("sha256")).toString(), sha256(anexo));
        if (!c.pelaJanela) {
            EXPECT_EQ(anexos[1].toObject().value(u("nome")).toString(), u("nota.txt"));
        }
        const QStringList comandos = peer.comandos();
        EXPECT_TRUE(comandos.contains(u("AUTH PLAIN")) || comandos.contains(u("AUTH LOGIN")))
            << comandos.join(u(",")).toStdString();
        if (c.modo == Modo::Starttls) {
            // The login may only follow the switch to TLS, so STARTTLS needs the lower index.
            EXPECT_LT(comandos.indexOf(u("STARTTLS")), comandos.indexOf(QRegularExpression(u("AUTH .*"))));
        }
    }
}

TEST_F(EnvioEmail, LoginPeloMecanismoQueOServidorOferece)
{
    PELLURIX_EXIGE_SERVIDOR_SMTP();
    for (const char* mecanismo : { "PLAIN", "LOGIN" }) {
        ServidorSmtpTeste::Opcoes opcoes { Modo::TlsImplicito };
        // The peer offers a single mechanism per round, so the client cannot pass by always using
        // its favourite one.
        opcoes.mecanismos = { u(mecanismo) };
        ServidorSmtpTeste& peer = iniciarPeer(opcoes);
        gravarConta(1, u("smtp.gmail.test"), peer.porta(), u("1"), kUsuario, kSenha);
        EXPECT_TRUE(Envia_Email(u("a@t.test"), kCorpo, kAssunto, {}, u("1"), u("N"), u("N")));
        EXPECT_TRUE(peer.comandos().contains(u("AUTH ") + u(mecanismo)));
        EXPECT_EQ(peer.mensagens().size(), 1);
    }
}

// Nothing delivered, the reason told in the window's boxes, and the real outcome answered.
TEST_F(EnvioEmail, RecusasNaoEntregamEDizemPorque)
{
    PELLURIX_EXIGE_SERVIDOR_SMTP();
    // Heading for failures before the login is accepted as possible: certificate, missing
    // STARTTLS, silence. A rejected password gets a different heading further down.
    const QString conectar = u("Não foi possível conectar-se ao servidor SMTP.");

    {
        SCOPED_TRACE("certificado de uma CA não confiável");
        ServidorSmtpTeste::Opcoes opcoes { Modo::TlsImplicito };
        // The peer's certificate then comes from a CA other than the one SetUp wrote to the ini,
        // while its name still fits the host.
        opcoes.certificadoNaoConfiavel = true;
        ServidorSmtpTeste& peer = iniciarPeer(opcoes);
        gravarConta(1, u("smtp.gmail.test"), peer.porta(), u("1"), kUsuario, kSenha);
        mensagens().responder(RespOK);
        EXPECT_FALSE(Envia_Email_Pela_Conta(u("a@t.test"), kCorpo, kAssunto, {}, u("1")));
        EXPECT_TRUE(mensagens().exibiu(conectar));
        EXPECT_TRUE(mensagens().exibiu(u("certificado")));
        EXPECT_TRUE(peer.mensagens().isEmpty());
        EXPECT_FALSE(peer.comandos().contains(QRegularExpression(u("^AUTH"))));
        mensagens().limpar();
    }
    {
        SCOPED_TRACE("certificado confiável de outro nome");
        ServidorSmtpTeste& peer = iniciarPeer({ Modo::TlsImplicito });
        definirResolucaoSmtp({ u("smtp.outro.test:%1:127.0.0.1").arg(peer.porta()) });
        gravarConta(1, u("smtp.outro.test"), peer.porta(), u("1"), kUsuario, kSenha);
        mensagens().responder(RespOK);
        EXPECT_FALSE(Envia_Email_Pela_Conta(u("a@t.test"), kCorpo, kAssunto, {}, u("1")));
        EXPECT_TRUE(mensagens().exibiu(conectar));
        EXPECT_TRUE(peer.mensagens().isEmpty());
        EXPECT_FALSE(peer.comandos().contains(QRegularExpression(u("^AUTH"))));
        mensagens().limpar();
    }
    {
        SCOPED_TRACE("STARTTLS exigido de um servidor que não o oferece");
        ServidorSmtpTeste& peer = iniciarPeer({ Modo::Simples });
        // The live host with the switch at "1" demands STARTTLS, and a plain peer has none to
        // offer. The client learns this from the EHLO reply and has to stop there, before AUTH or
        // MAIL.
        gravarConta(1, u("smtp.live.test"), peer.porta(), u("1"), kUsuario, kSenha);
        mensagens().responder(RespOK);
        EXPECT_FALSE(Envia_Email_Pela_Conta(u("a@t.test"), kCorpo, kAssunto, {}, u("1")));
        EXPECT_TRUE(mensagens().exibiu(conectar));
        EXPECT_TRUE(mensagens().exibiu(u("STARTTLS")));
        EXPECT_TRUE(peer.comandos().contains(u("EHLO")));
        EXPECT_FALSE(peer.comandos().contains(QRegularExpression(u("^(AUTH|MAIL)"))));
        EXPECT_TRUE(peer.mensagens().isEmpty());
        // The next block expects the 535 code in every recorded box, so this block's boxes must be
        // gone by then.
        mensagens().limpar();
    }
    {
        SCOPED_TRACE("senha errada");
        ServidorSmtpTeste& peer = iniciarPeer({ Modo::Starttls });
        gravarConta(1, u("smtp.live.test"), peer.porta(), u("1"), kUsuario, u("errada"));
        // Two answers, because both routines are tried with the wrong password and each shows its
        // own box.
        mensagens().responder({ RespOK, RespOK });
        EXPECT_FALSE(Envia_Email_Pela_Conta(u("a@t.test"), kCorpo, kAssunto, {}, u("1")));
        EXPECT_TRUE(mensagens().exibiu(u("Não foi possível enviar o email.")));
        EXPECT_FALSE(Envia_Email(u("a@t.test"), kCorpo, kAssunto, {}, u("1"), u("S"), u("N")));
        // Envia_Email wraps the failure in a box with this code and the connection data, such as
        // the port checked next.
        EXPECT_TRUE(mensagens().exibiu(u("MSG-11032018174225")));
        EXPECT_TRUE(mensagens().exibiu(u("-Porta  : %1").arg(peer.porta())));
        for (const auto& r : mensagens().registros()) {
            // The server's own text, and never the password.
            EXPECT_TRUE(r.texto.contains(u("535"))) << r.texto.toStdString();
            EXPECT_FALSE(r.texto.contains(u("errada")));
        }
        EXPECT_TRUE(peer.mensagens().isEmpty());
        mensagens().limpar();
    }
    {
        SCOPED_TRACE("um servidor que não responde");
        ServidorSmtpTeste& peer = iniciarPeer({ Modo::Silencioso });
        // The silent peer accepts the connection, which it records as CONEXAO, but sends no
        // greeting. Only the time limit can end this call.
        gravarConta(1, u("smtp.empresa.test"), peer.porta(), u("0"), kUsuario, kSenha);
        definirTempoLimiteSmtp(1500);
        QElapsedTimer relogio;
        relogio.start();
        mensagens().responder(RespOK);
        EXPECT_FALSE(Envia_Email_Pela_Conta(u("a@t.test"), kCorpo, kAssunto, {}, u("1")));
        // Ten times the limit set above: loose enough for a slow machine, yet it still catches a
        // client that ignores the limit.
        EXPECT_LT(relogio.elapsed(), 15000);
        EXPECT_TRUE(mensagens().exibiu(conectar));
        EXPECT_TRUE(peer.comandos().contains(u("CONEXAO")));
        definirTempoLimiteSmtp(0);
        mensagens().limpar();
    }
}

// "Usa TLS/SSL?" unchecked: STARTTLS whenever the server offers it; a plain server elsewhere never gets
// the password (a clear message instead), but takes a message that needs no login.
TEST_F(EnvioEmail, SemTlsMarcadoASenhaNuncaVaiEmClaro)
{
    PELLURIX_EXIGE_SERVIDOR_SMTP();
    const auto autenticou
        = [](const QStringList& comandos) { return comandos.contains(QRegularExpression(u("^AUTH"))); };
    {
        SCOPED_TRACE("servidor que oferece STARTTLS");
        ServidorSmtpTeste& peer = iniciarPeer({ Modo::Starttls });
        // The switch is "0", so TLS is not demanded here; the client takes it up because the peer
        // offers it.
        gravarConta(1, u("smtp.empresa.test"), peer.porta(), u("0"), kUsuario, kSenha);
        EXPECT_TRUE(Envia_Email_Pela_Conta(u("a@t.test"), kCorpo, kAssunto, {}, u("1")));
        const QStringList comandos = peer.comandos();
        // indexOf gives -1 for a missing entry, which would satisfy the comparison below, so
        // presence is asserted first.
        ASSERT_TRUE(comandos.contains(u("STARTTLS"))) << comandos.join(u(",")).toStdString();
        EXPECT_LT(comandos.indexOf(u("STARTTLS")), comandos.indexOf(QRegularExpression(u("AUTH .*"))));
        EXPECT_EQ(peer.mensagens().size(), 1);
    }
    {
        SCOPED_TRACE("servidor sem criptografia em outra máquina");
        ServidorSmtpTeste& peer = iniciarPeer({ Modo::Simples });
        // The peer mode is that of the plain rows in the first test, which do deliver. What
        // differs is the host: smtp.empresa.test does not name this machine, even though the test
        // resolves it to the local peer, so the password must be held back.
        gravarConta(1, u("smtp.empresa.test"), peer.porta(), u("0"), kUsuario, kSenha);
        mensagens().responder(RespOK);
        EXPECT_FALSE(Envia_Email_Pela_Conta(u("a@t.test"), kCorpo, kAssunto, {}, u("1")));
        EXPECT_TRUE(mensagens().exibiu(u("Não foi possível conectar-se ao servidor SMTP.")));
        EXPECT_TRUE(mensagens().exibiu(u("a senha da conta não é enviada por uma conexão sem criptografia")));
        // Shows that the refusal comes after the server was asked what it supports, not before
        // connecting.
        EXPECT_TRUE(peer.comandos().contains(u("EHLO")));
        EXPECT_FALSE(autenticou(peer.comandos())) << peer.comandos().join(u(",")).toStdString();
        EXPECT_TRUE(peer.mensagens().isEmpty());
        mensagens().limpar();
    }
    {
        SCOPED_TRACE("servidor sem criptografia e sem login");
        ServidorSmtpTeste::Opcoes semLogin { Modo::Simples };
        // Without a user the peer asks for no login.
        semLogin.usuario.clear();
        ServidorSmtpTeste& peer = iniciarPeer(semLogin);
        // Goes straight to Envia_Smtp, past the stored accounts. Only host and port are filled in,
        // so there is no password to protect and the plain connection is acceptable.
        ConexaoSmtp conexao;
        conexao.host = u("smtp.empresa.test");
        conexao.porta = peer.porta();
        EXPECT_TRUE(Envia_Smtp(conexao, kUsuario, { u("a@t.test") }, "Subject: teste\r\n\r\nteste\r\n").enviado);
        EXPECT_FALSE(autenticou(peer.comandos()));
        EXPECT_EQ(peer.mensagens().size(), 1);
    }
}

// Refusals before any connection: the peer is never contacted.
TEST_F(EnvioEmail, RecusasAntesDeConectar)
{
    PELLURIX_EXIGE_SERVIDOR_SMTP();
    // The peer runs and account 1 points at it, so an empty command list at the end means the
    // client chose not to connect, not that nobody was listening.
    ServidorSmtpTeste& peer = iniciarPeer({ Modo::Simples });
    gravarConta(1, u("smtp.empresa.test"), peer.porta(), u("0"), kUsuario, kSenha);
    // Account 2 differs from account 1 only in its empty host.
    gravarConta(2, QString(), peer.porta(), u("0"), kUsuario, kSenha);
    // Only the path is built; the file is never created.
    const QString faltando = pasta(u("Enviados/não existe.pdf"));

    mensagens().responder(RespOK);
    EXPECT_FALSE(Envia_Email_Pela_Conta(u("a@t.test"), kCorpo, kAssunto, faltando, u("1")));
    EXPECT_TRUE(mensagens().exibiu(faltando));

    mensagens().responder(RespOK);
    EXPECT_FALSE(Envia_Email(u("a@t.test"), kCorpo, kAssunto, faltando, u("1"), u("S"), u("N")));
    EXPECT_TRUE(mensagens().exibiu(u("MSG-11032018174225")));

    mensagens().responder(RespOK);
    // Written out as it stands, this subject would end its header line and start a Bcc header with
    // a further recipient.
    EXPECT_FALSE(Envia_Email_Pela_Conta(u("a@t.test"), kCorpo, u("Pedido\r\nBcc: x@y.test"), {}, u("1")));
    EXPECT_TRUE(mensagens().exibiu(u("quebra de linha")));

    mensagens().responder(RespOK);
    EXPECT_FALSE(Envia_Email_Pela_Conta(u("a@t.test"), kCorpo, kAssunto, {}, u("2")));
    EXPECT_TRUE(mensagens().exibiu(u("Endereço do servidor SMTP deve ser configurado.")));

    // Comes last, because from here on the missing internet alone is enough to refuse a send.
    semInternet();
    mensagens().responder({ RespOK, RespOK });
    EXPECT_FALSE(Envia_Email_Pela_Conta(u("a@t.test"), kCorpo, kAssunto, {}, u("1")));
    EXPECT_FALSE(Envia_Email(u("a@t.test"), kCorpo, kAssunto, {}, u("1"), u("S"), u("N")));
    EXPECT_TRUE(mensagens().exibiu(u("Conexao com a internet está inativa.")));

    // The silent peer test shows that even a bare connection leaves a CONEXAO entry, so the list
    // must be completely empty.
    EXPECT_TRUE(peer.comandos().isEmpty()) << peer.comandos().join(u(",")).toStdString();
}

// Both accounts are stored before either is read, and no value is shared between them, so a key
// that lost its account number would bring back the wrong data. No peer is needed, as nothing is
// sent.
TEST_F(EnvioEmail, ContaTresLeAsChavesComSufixo)
{
    gravarConta(1, u("smtp.um.test"), 25, u("0"), u("um@x.test"), u("senha um"));
    gravarConta(3, u("smtp.live.test"), 587, u("1"), u("tres@x.test"), u("senha três"));
    const ContaEnvio c = Le_Conta_Envio(u("3"));
    EXPECT_EQ(c.conexao.host, u("smtp.live.test"));
    EXPECT_EQ(c.conexao.usuario, u("tres@x.test"));
    EXPECT_EQ(c.conexao.senha, u("senha três"));
    // The port was stored padded to six positions, "587" plus three blanks, and must still read as
    // a number.
    EXPECT_EQ(c.conexao.porta, 587);
    // Follows from the live host together with the switch at "1"; account 1, with "0", gets
    // Nenhuma below.
    EXPECT_EQ(c.conexao.seguranca, SegurancaSmtp::Starttls);
    EXPECT_EQ(c.remetente, u("tres@x.test"));
    EXPECT_EQ(Le_Conta_Envio(u("1")).conexao.seguranca, SegurancaSmtp::Nenhuma);
}

// The fiscal library's mail goes through the same client: display name, copies, in-memory attachment.
TEST_F(EnvioEmail, CorreioDaBibliotecaFiscalEnviaPeloCliente)
{
    PELLURIX_EXIGE_SERVIDOR_SMTP();
    ServidorSmtpTeste& peer = iniciarPeer({ Modo::Starttls });
    gravarConta(2, u("smtp-mail.outlook.test"), peer.porta(), u("1"), kUsuario, kSenha);
    // As the electronic-invoice settings load an account: STARTTLS when its switch is on.
    const ContaEnvio conta = Le_Conta_Envio(u("2"));
    TDfxMailSmtp correio;
    correio.Host = conta.conexao.host;
    // Three trailing blanks imitate the padded form of the stored port, so the class has to cope
    // with them.
    correio.Port = u("%1   ").arg(conta.conexao.porta);
    correio.Username = conta.conexao.usuario;
    correio.From = conta.remetente;
    correio.Password = conta.conexao.senha;
    correio.SetTLS = true;
    correio.FromName = u("Pellurix Demonstração Ltda");
    // Called after the connection and sender fields are set. The send below still logs in and
    // shows FromName, so Clear() must leave those alone.
    correio.Clear();
    correio.AddAddress(u("cliente@t.test"));
    correio.AddBCC(u("copia@t.test"));
    correio.setSubject(kAssunto);
    // The HTML part comes first and the plain text second; the peer's corpo is compared with the
    // plain one.
    correio.setBody({ u("<p>NF-e em anexo</p>") }, u("NF-e em anexo"));
    correio.AddAttachment("<NFe/>", u("35261211222333000181550010000000011000000019-nfe.xml"));
    ASSERT_NO_THROW(correio.Send());
    const auto recebidas = peer.mensagens();
    ASSERT_EQ(recebidas.size(), 1);
    // The envelope holds both addresses, since a blind copy is delivered through RCPT even though
    // no header mentions it.
    EXPECT_EQ(recebidas[0].para, (QStringList { u("cliente@t.test"), u("copia@t.test") }));
    EXPECT_EQ(recebidas[0].lida.value(u("remetente_nome")).toString(), u("Pellurix Demonstração Ltda"));
    EXPECT_EQ(recebidas[0].lida.value(u("corpo")).toString(), u("NF-e em anexo"));
    EXPECT_FALSE(recebidas[0].bruto.contains("copia@t.test")); // a blind copy stays out of the headers
    const QJsonObject xml = recebidas[0].lida.value(u("anexos")).toArray().first().toObject();
    EXPECT_EQ(xml.value(u("sha256")).toString(), sha256("<NFe/>"));

    // Adding a missing file is accepted; the exception is expected from Send(), which is why only
    // that call is wrapped.
    correio.AddAttachmentFile(pasta(u("sem arquivo.pdf")));
    EXPECT_THROW(correio.Send(), dfe::EDfxDFeException);
    // Without this the missing file would make Send() fail again before the wrong password is ever
    // tried.
    correio.ClearAttachments();
    correio.Password = u("errada");
    // A try block instead of EXPECT_THROW, because the text of the exception is checked too: it
    // must carry the server's 535 reply.
    try {
        correio.Send();
        ADD_FAILURE() << "enviou com a senha errada";
    } catch (const dfe::EDfxDFeException& erro) {
        EXPECT_TRUE(erro.mensagem().contains(u("535"))) << erro.mensagem().toStdString();
    }
    // The peer's list is cumulative, so one message means that neither failed send added another
    // to the first delivery.
    EXPECT_EQ(peer.mensagens().size(), 1);
}
