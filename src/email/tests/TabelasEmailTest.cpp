/*
 * Pins down the small conversion rules of the e-mail module: how stored text becomes a TLS choice,
 * a port, an account key, or a list of attachments or recipients, and how message headers are
 * encoded. Most tests walk a table of literal input and expected result, and stream the input so
 * that a failing row can be recognised. The last two build a message or header with a fixed moment
 * and offset, so the result does not depend on the machine's clock or zone.
 */
#include "email/AnexosEmail.h"
#include "email/ContaEmail.h"
#include "email/ContasEmail.h"
#include "email/Mime.h"
#include "shared/core/Erros.h"

#include <QTimeZone>
#include <functional>
#include <gtest/gtest.h>
#include "testsupport/Literais.h"

using namespace pellurix;
using namespace pellurix::email;

namespace {
using ::pellurix::teste::t;
} // namespace

TEST(TabelasEmail, ChaveLigaTlsSoComUm)
{
    // The comparison is exact, with no trimming or numeric reading: " 1" and "11" both stay off.
    const struct {
        const char* valor;
        bool ligado;
    } casos[] = { { "1", true }, { "S", false }, { "0", false }, { "", false }, { " 1", false }, { "11", false } };
    for (const auto& c : casos)
        EXPECT_EQ(Tls_Ligado(t(c.valor)), c.ligado) << c.valor;
}

TEST(TabelasEmail, PortaInteiraAparadaOuZero)
{
    // Outer blanks are dropped and the rest must be a whole number: "587   " gives 587, while "58
    // 7" keeps its inner blank and falls to 0, the same answer as for an empty text.
    const struct {
        const char* texto;
        int porta;
    } casos[] = { { "587   ", 587 }, { "  465", 465 }, { "", 0 }, { "      ", 0 }, { "58 7", 0 }, { "smtp", 0 } };
    for (const auto& c : casos)
        EXPECT_EQ(Porta_Da_Conta(t(c.texto)), c.porta) << c.texto;
}

TEST(TabelasEmail, HostEscolheOModoDeTlsPelaPrimeiraLinhaQueCasa)
{
    // Row order matters: "gmail.live.com" fits both the gmail and the live row and must take the
    // mode of the first. Reordering the rows would turn it to Starttls.
    const struct {
        const char* host;
        SegurancaSmtp modo;
    } casos[] = {
        { "smtp.gmail.com", SegurancaSmtp::Implicita },
        { "smtp-mail.outlook.com", SegurancaSmtp::Starttls },
        { "smtp.live.com", SegurancaSmtp::Starttls },
        { "gmail.live.com", SegurancaSmtp::Implicita }, // both: the first row
        { "smtp.Live.com", SegurancaSmtp::Implicita }, // case-sensitive: no match, the last row
        { "smtp.empresa.com.br", SegurancaSmtp::Implicita },
    };
    for (const auto& c : casos)
        EXPECT_EQ(Seguranca_Do_Host(t(c.host)), c.modo) << c.host;
}

TEST(TabelasEmail, ContaUmUsaAChaveNuaEAsOutrasOSufixo)
{
    // Account 1 has no "_1" suffix, so its settings sit under the plain key; accounts 2 and 3
    // append their number.
    EXPECT_EQ(Chave_Conta(kChaveSmtpHost, QStringLiteral("1")), QStringLiteral("Geral-EmailSMTP_DNS"));
    EXPECT_EQ(Chave_Conta(kChaveSmtpHost, QStringLiteral("2")), QStringLiteral("Geral-EmailSMTP_DNS_2"));
    EXPECT_EQ(Chave_Conta(kChaveSmtpHost, QStringLiteral("3")), QStringLiteral("Geral-EmailSMTP_DNS_3"));
}

TEST(TabelasEmail, ListaDeAnexosSeparaPelasBarras)
{
    // Pieces that are empty or blank vanish, but the ones kept are not trimmed: " C:\b.pdf " keeps
    // both its blanks.
    const struct {
        const char* texto;
        QStringList entradas;
    } casos[] = {
        { "C:\\a.pdf|C:\\b.pdf", { t("C:\\a.pdf"), t("C:\\b.pdf") } }, { "C:\\a.pdf||", { t("C:\\a.pdf") } },
        { "", {} }, { "   ", {} }, { "  |C:\\a.pdf", { t("C:\\a.pdf") } },
        { "C:\\a.pdf|b", { t("C:\\a.pdf"), t("b") } }, // a last entry of one character is kept
        { "C:\\a.pdf| C:\\b.pdf |", { t("C:\\a.pdf"), t(" C:\\b.pdf ") } }, // pieces as they stand
    };
    for (const auto& c : casos)
        EXPECT_EQ(Lista_Anexos(t(c.texto)), c.entradas) << c.texto;
}

TEST(TabelasEmail, DestinatariosSeparadosPorPontoEVirgulaEVirgula)
{
    // Unlike attachments, recipients are trimmed, and empty pieces between separators are dropped.
    EXPECT_EQ(Divide_Destinatarios(t("a@t.test; b@t.test,c@t.test")),
        (QStringList { t("a@t.test"), t("b@t.test"), t("c@t.test") }));
    EXPECT_EQ(Divide_Destinatarios(t(" ; a@t.test ;; ")), QStringList { t("a@t.test") });
}

TEST(TabelasEmail, ContaCompletaQuandoOsCincoCamposVaziosOuPreenchidos)
{
    // The order of the arguments is address, display name, host, user, port.
    const auto conta = [](const char* e, const char* n, const char* h, const char* u, const char* p) {
        ContaEmail c;
        c.endereco = t(e);
        c.nomeExibicao = t(n);
        c.host = t(h);
        c.usuario = t(u);
        c.porta = t(p);
        return c;
    };
    // An account is valid when the five fields are either all blank or all filled. One filled
    // field among blanks, or one blank among filled, makes it incomplete.
    const struct {
        ContaEmail conta;
        bool completa;
    } casos[] = {
        { conta("", "", "", "", "      "), true }, // not configured
        { conta("a@x.test", "A", "smtp.x.test", "a@x.test", "      "), false }, // no port
        { conta("a@x.test", "A", "smtp.x.test", "a@x.test", "587   "), true }, // no password needed
        { conta("", "A", "", "", ""), false }, { conta(" ", "  ", "", " ", "   "), true }, // blanks are empty
    };
    for (const auto& c : casos)
        EXPECT_EQ(Conta_Preenchida(c.conta), c.completa) << c.conta.nomeExibicao.toStdString();
}

TEST(TabelasEmail, QuebraDeLinhaEmCabecalhoERecusada)
{
    const QDateTime momento(QDate(2026, 12, 14), QTime(5, 10), QTimeZone(-3 * 3600));
    MensagemEmail base;
    base.remetente = t("a@x.test");
    base.destinatarios = { t("b@x.test") };
    base.assunto = t("Pedido");
    // The unchanged message must pass first; otherwise the throws below could come from the base
    // and not from the one field each case alters.
    EXPECT_NO_THROW(Gera_Mime(base, momento));
    for (const auto& mudar : std::initializer_list<std::function<void(MensagemEmail&)>> {
             [](MensagemEmail& m) { m.assunto = t("Pedido\r\nBcc: x@y.test"); },
             [](MensagemEmail& m) { m.nomeRemetente = t("Loja\nX"); },
             [](MensagemEmail& m) { m.destinatarios << t("c@x.test\r\nDATA"); },
             [](MensagemEmail& m) {
                 m.anexos << AnexoEmail { t("a\r\n.pdf"), "x" };
             },
         }) {
        // Each case works on a fresh copy, so a line break put in by one case cannot make the next
        // one throw.
        MensagemEmail m = base;
        mudar(m);
        EXPECT_THROW(Gera_Mime(m, momento), Erro);
    }
}

TEST(TabelasEmail, CabecalhosDaMensagem)
{
    // The zone is a fixed offset in seconds: -3 * 3600 = -10800, which must print as "-0300".
    const QDateTime momento(QDate(2026, 12, 14), QTime(5, 10, 7), QTimeZone(-3 * 3600));
    EXPECT_EQ(Data_Rfc5322(momento), QByteArray("Mon, 14 Dec 2026 05:10:07 -0300"));
    // Every encoded word fits in 75 characters, and no UTF-8 sequence is cut between words.
    const QString longo = QString(t("ação – ")).repeated(20);
    const QByteArray cabecalho = Cabecalho_Codificado(longo);
    QString lido;
    // Folded header lines are split at the line feed; trimmed() then removes the carriage return
    // and the leading blank of a continuation. An empty piece, as after a closing line break,
    // would fail the prefix check.
    for (const QByteArray& palavra : cabecalho.split('\n')) {
        const QByteArray p = palavra.trimmed();
        ASSERT_LE(p.size(), 75);
        ASSERT_TRUE(p.startsWith("=?UTF-8?B?") && p.endsWith("?="));
        // The prefix "=?UTF-8?B?" takes 10 characters and the closing "?=" takes 2, so the Base64
        // text starts at 10 and is 12 shorter than the word.
        const QByteArray utf8 = QByteArray::fromBase64(p.mid(10, p.size() - 12));
        lido += QString::fromUtf8(utf8);
        // A character cut at a word's end would decode to a replacement character and come back as
        // different bytes.
        EXPECT_EQ(QString::fromUtf8(utf8).toUtf8(), utf8);
    }
    EXPECT_EQ(lido, longo);
    // Quotes inside the name are escaped with a backslash within the quoted name; with no name the
    // bare address stands without angle brackets.
    EXPECT_EQ(Endereco_Com_Nome(t("Loja \"A\""), t("a@x.test")), QByteArray("\"Loja \\\"A\\\"\" <a@x.test>"));
    EXPECT_EQ(Endereco_Com_Nome(QString(), t("a@x.test")), QByteArray("a@x.test"));
}
