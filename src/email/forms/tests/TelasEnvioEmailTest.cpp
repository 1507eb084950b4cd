/*
 * Drives the document and report e-mail screens from their callers to a local SMTP peer, then
 * compares the received message with what the screen showed and with the file on disk. The fixture
 * supplies two clients, an order, two instalment sales, a printer and a fixed clock, which makes
 * numbers and file names predictable. Screens opened by a blocking call are operated by
 * naTelaModal, which must be scheduled before that call; screens built directly are ready as soon
 * as show returns. Export, printer and opener hooks are shared by the whole process, so TearDown
 * puts them back.
 */
#include "email/ContaEmail.h"
#include "email/ExportacaoDocumentoEmail.h"
#include "email/forms/AberturaEmail.h"
#include "email/forms/ControlesEmail.h"
#include "email/forms/RegistroEmail.h"
#include "email/forms/TF_DI_RelEmail.h"
#include "email/forms/TF_DI_VenEmail.h"
#include "email/tests/EmailTeste.h"
#include "platform/Relogio.h"
#include "sales/consultation/forms/SaidaPedidoImpressa.h"
#include "sales/consultation/ui/ImpressaoGraficaPedido.h"
#include "sales/orders/conclusao/ConcluiPedido.h"
#include "sales/orders/conclusao/SaidaPedido.h"
#include "services/forms/TF_DI_OS.h"
#include "shared/config/Configuracao.h"
#include "shared/data/DadosCad.h"
#include "shared/impressao/DespachoDocumentoVenda.h"
#include "shared/impressao/ImpressaoCorrente.h"
#include "shared/impressoras/EscolhaSaidaVenda.h"
#include "shared/impressoras/Impressoras.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/seguranca/AutorizacaoTecnica.h"
#include "testsupport/TextoPdf.h"

#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

using namespace pellurix;
using namespace pellurix::email;
using namespace pellurix::email::teste;

namespace {

// Reports a single printer that is also the default, so the order tests do not depend on what the
// machine has installed.
class UmaImpressora : public FonteImpressoras {
public:
    QStringList nomes() const override { return { QStringLiteral("Escritorio") }; }
    QString padrao() const override { return QStringLiteral("Escritorio"); }
};

// Reports no printer and no default, for the workstation that can only send by e-mail.
class NenhumaImpressora : public FonteImpressoras {
public:
    QStringList nomes() const override { return {}; }
    QString padrao() const override { return {}; }
};

using ::pellurix::teste::textoDoPdf;

// Hashes the whole content so that a sent file can be compared byte for byte. A file that cannot
// be opened gives an empty string.
QString sha256(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex());
}

// An order (9401, client JOSE with EMAIL1) printable on the A4 page, a sale with promissory notes (7001)
// and one with a booklet (7002, client ANA with only EMAIL2), and the peer as account 1.
class TelasEnvioEmail : public EmailTeste {
protected:
    void SetUp() override
    {
        EmailTeste::SetUp();
        // A fatal failure inside the base SetUp only leaves that function, so it has to be checked
        // here before more is built on it.
        if (HasFatalFailure())
            return;
        // The PDF checks read the text through this tool. Skipping here keeps the test body from
        // running, but TearDown still runs and must cope with a half-made setup.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "pdftotext (poppler-utils) is missing: scripts/dependencias.sh --testes";
        registrarTelasEmail();
        definirExportacaoPedidoEmail(&Exporta_Pedido);
        // The current print state is global: it is reset first and only then given the A4 layout,
        // because the reset would undo the choice.
        reiniciarImpressaoCorrente();
        impressaoCorrente().sArquivoLayoutImpressao = u("A-PAGINA_INTEIRA_A4.LAY");
        definirFonteImpressoras(std::make_unique<UmaImpressora>());
        // The time goes into report names: 15/03 at 10:20:30 gives the number 15032030, from day,
        // month, minute and second.
        plataforma::fixarRelogio(QDateTime(QDate(2026, 3, 15), QTime(10, 20, 30)));
        // DUP_REC ties each instalment to its sale through CHAVE_TABELA_VENDA: 77NP1 and 77NP2
        // belong to 7001, 78CN1 and 78CN2 to 7002. What tells the two sales apart is the NATUREZA
        // of their payment plan, PROMISSORIA or CARNE. Note 77NP2, worth 99.90, is later mailed
        // without naming its sale.
        executarSql({
            "INSERT INTO CLIENTES (CODIGO_CLIENTE, NOME, PESSOA, EMAIL1) VALUES (9401, 'JOSE DA SILVA', 'F', "
            "'jose@cliente.test')",
            "INSERT INTO CLIENTES (CODIGO_CLIENTE, NOME, PESSOA, EMAIL2) VALUES (9001, 'ANA SOUZA', 'F', "
            "'ana@cliente.test')",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, FILIAL_ESTOQUE, CODIGO_CLIENTE, "
            "CODIGO_VENDEDOR, DATA_EMISSAO, HORA, DESCONTO_VALOR, DESCONTO_PERCENT, FRETE, ACRESC_W15, "
            "VR_TOTAL_LIQUIDO) VALUES (9401, 'PED', 'PED01-41', 1, 1, 9401, 1, '2026-03-05', '14:30:00', 0, 0, 0, "
            "0, 0)",
            "INSERT INTO VEN_ORCA (CHAVE_TABELA, CLIENTE, NOME_FANTASIA) VALUES (9401, 'JOSE DA SILVA', 'JS')",
            "INSERT INTO PRODUTOS (CODIGO, NOME, MEDIDA) VALUES ('GP1', 'PRODUTO GRAFICO 1', 'UN')",
            "INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, VALOR_TOTAL) VALUES (9401, 1, 'GP1', "
            "1, 3)",
            "INSERT INTO PLANOS_PG (CODIGO_PLANO, NOME, NATUREZA) VALUES (901, 'PROMISSORIA 30/60', 'PROMISSORIA')",
            "INSERT INTO PLANOS_PG (CODIGO_PLANO, NOME, NATUREZA) VALUES (902, 'CARNE 2X', 'CARNE')",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, CODIGO_CLIENTE) VALUES "
            "(7001, 'PED', 'PED01-77', 1, 9001)",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, CODIGO_CLIENTE) VALUES "
            "(7002, 'PED', 'PED01-78', 1, 9001)",
            "INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO) VALUES (7001, 1, 901)",
            "INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO) VALUES (7002, 1, 902)",
            "INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, CODIGO_CLIENTE, PARCELA, DATA_EMISSAO, "
            "DATA_VENCIMENTO, VALOR) VALUES ('77NP1', 1, 7001, 9001, '1/2', '2026-02-05', '2026-04-05', 1234.56)",
            "INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, CODIGO_CLIENTE, PARCELA, DATA_EMISSAO, "
            "DATA_VENCIMENTO, VALOR) VALUES ('77NP2', 2, 7001, 9001, '2/2', '2026-02-05', '2026-05-01', 99.90)",
            "INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, CODIGO_CLIENTE, PARCELA, DATA_EMISSAO, "
            "DATA_VENCIMENTO, VALOR) VALUES ('78CN1', 3, 7002, 9001, '1/2', '2026-02-05', '2026-03-05', 100)",
            "INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, CODIGO_CLIENTE, PARCELA, DATA_EMISSAO, "
            "DATA_VENCIMENTO, VALOR) VALUES ('78CN2', 4, 7002, 9001, '2/2', '2026-02-05', '2026-04-05', 100)",
        });
        // The two names differ on purpose in the checks: document subjects end in the trade name,
        // "LOJA MODELO", and report subjects carry the full "LOJA MODELO LTDA".
        ASSERT_TRUE(ConfigGrava(u("EMPRESA-NOME_FANTASIA"), u("LOJA MODELO"), u("N")));
        ASSERT_TRUE(ConfigGrava(u("EMPRESA-NOME"), u("LOJA MODELO LTDA"), u("N")));
        ASSERT_TRUE(ConfigGrava(u("PEDIDO-PERCJUROSCARNE"), u("1"), u("N")));
    }
    // Some tests install callbacks that capture the fixture or local variables, so the hooks must
    // be emptied before those objects are gone. The base class goes last.
    void TearDown() override
    {
        definirFonteImpressoras(nullptr);
        definirSaidaPedido(nullptr);
        definirJanelaEscolhaSaida({});
        definirExportacaoPedidoEmail({});
        definirExportacaoOrdemServicoEmail({});
        definirEnvioEmailDocumento({});
        TF_DI_VenEmail::definirAberturaArquivo({});
        Define_Autorizacao_Tecnica({});
        plataforma::fixarRelogio({});
        EmailTeste::TearDown();
    }
    // The peer as account 1, "Usa TLS/SSL?" unchecked: the server's STARTTLS protects the login.
    ServidorSmtpTeste& peerNaConta1()
    {
        // The peer chooses its port, so it has to be started before the account that points to it
        // is stored. The password has blanks and a letter outside ASCII, so the login is tried
        // with more than plain characters.
        ServidorSmtpTeste& peer = iniciarPeer({ ServidorSmtpTeste::Modo::Starttls });
        gravarConta(1, u("smtp.empresa.test"), peer.porta(), u("0"), u("remetente@empresa.test"), u("s3nh@ SMTP ç"));
        return peer;
    }
    // Sets only the type, the number and the key; the other fields stay at their defaults.
    static TIDDocVenda venda(const char* numero, const char* chave)
    {
        TIDDocVenda d;
        d.TIPO_DOC = u("PED");
        d.NR_PED_ORC_OS = u(numero);
        d.CHAVE_TABELA = u(chave);
        return d;
    }
};

// Runs `acao` on the modal screen of that type once it is up and has made its attachment (its showing
// lets events through while it works), and closes it if the action left it open.
template <typename Tela> void naTelaModal(std::function<void(Tela&)> acao, bool& chegou, int tentativas = 400)
{
    // Each attempt waits 10 ms and schedules the next one. From 400 the count runs down to 0, so
    // the search lasts about four seconds. The flag is held by reference and must outlive the
    // timer.
    QTimer::singleShot(10, [acao = std::move(acao), &chegou, tentativas]() mutable {
        // The active modal window may be missing or of another type; the cast then gives null and
        // the search goes on.
        auto* tela = qobject_cast<Tela*>(QApplication::activeModalWidget());
        if (!tela || !tela->isVisible() || tela->anexo().isEmpty()) {
            // After the last attempt any open modal window is closed, so the blocked caller
            // returns. The flag stays false and the test fails on it instead of hanging.
            if (tentativas > 0)
                naTelaModal<Tela>(std::move(acao), chegou, tentativas - 1);
            else if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
            return;
        }
        chegou = true;
        acao(*tela);
        // Ends the modal loop when the action did not, so the call that opened the screen can
        // return.
        if (tela->isVisible())
            tela->reject();
    });
}

// Expects exactly one attachment. With none it records the failure and returns an empty object, so
// the caller's next checks fail without reading past the array.
const QJsonObject anexoRecebido(const ServidorSmtpTeste::MensagemRecebida& m)
{
    const QJsonArray anexos = m.lida.value(u("anexos")).toArray();
    EXPECT_EQ(anexos.size(), 1);
    return anexos.isEmpty() ? QJsonObject() : anexos.first().toObject();
}

} // namespace

// From the print dispatcher's sending to the peer: the order exported in each format, the PDF showing
// the order and its client, sent byte for byte with the subject and the signed body.
TEST_F(TelasEnvioEmail, PedidoChegaAoClienteComOArquivoExportado)
{
    PELLURIX_EXIGE_SERVIDOR_SMTP();
    ServidorSmtpTeste& peer = peerNaConta1();
    QString arquivo;
    QString corpo;
    bool chegou = false;
    // Scheduled first because Envia_Email_Documento_Venda blocks while the screen is open; the
    // checks inside run from its event loop.
    naTelaModal<TF_DI_VenEmail>(
        [&](TF_DI_VenEmail& tela) {
            EXPECT_EQ(tela.windowTitle(), u("Enviar Pedido/Orçamento via e-mail (F_DI_VenEmail)"));
            EXPECT_EQ(tela.P_Pedido->text(), u("Pedido: PED01-41"));
            EXPECT_EQ(tela.C_Destinatario->toPlainText(), u("jose@cliente.test"));
            EXPECT_EQ(tela.C_Assunto->text(), u("Pedido Nr: PED01-41 - LOJA MODELO"));
            const QStringList formatos = { u("PDF"), u("RTF"), u("XLS"), u("JPG") };
            ASSERT_EQ(tela.C_TipoArquivo->count(), 4);
            // Goes from JPG back to PDF so that the loop ends on index 0: the PDF is then the
            // format whose text is read and the one that is sent.
            for (int i = 3; i >= 0; --i) {
                EXPECT_EQ(tela.C_TipoArquivo->itemText(i), formatos[i]);
                tela.C_TipoArquivo->setCurrentIndex(i);
                // setCurrentIndex does not raise the signal of a user's choice, so the attachment
                // has to be requested explicitly.
                tela.BtnGerarAnexoClick();
                EXPECT_EQ(QFileInfo(tela.anexo()).fileName(), u("PD_PED01-41.") + formatos[i]);
                EXPECT_GT(QFileInfo(tela.anexo()).size(), 0) << qPrintable(formatos[i]);
            }
            arquivo = tela.anexo();
            const QString texto = textoDoPdf(arquivo);
            EXPECT_TRUE(texto.contains(u("PED01-41"))) << qPrintable(texto);
            EXPECT_TRUE(texto.contains(u("JOSE DA SILVA"))) << qPrintable(texto);
            // A line the user adds must survive the send, which makes the attachment and the
            // standard body again on its way.
            tela.C_MensagemEmail->appendPlainText(u("Obrigado pela preferência."));
            corpo = tela.C_MensagemEmail->toPlainText();
            EXPECT_TRUE(corpo.startsWith(u("A/C:\nJOSE DA SILVA\nJS\n\nPrezado cliente;")));
            tela.BtnEnviarClick();
            EXPECT_EQ(tela.result(), QDialog::Accepted);
        },
        chegou);
    // Joins the label and the number into the heading "Pedido: PED01-41" checked above, and
    // returns only after the screen has closed.
    Envia_Email_Documento_Venda(venda("PED01-41", "9401"), u("PED01-41"), u("Pedido:"));
    ASSERT_TRUE(chegou);
    const QList<ServidorSmtpTeste::MensagemRecebida> recebidas = peer.mensagens();
    ASSERT_EQ(recebidas.size(), 1);
    EXPECT_EQ(recebidas[0].para, QStringList { u("jose@cliente.test") });
    EXPECT_EQ(recebidas[0].lida.value(u("assunto")).toString(), u("Pedido Nr: PED01-41 - LOJA MODELO"));
    // Both sides are trimmed, so line ends at the edges of the message do not count as a
    // difference.
    EXPECT_EQ(recebidas[0].lida.value(u("corpo")).toString().trimmed(), corpo.trimmed());
    const QJsonObject anexo = anexoRecebido(recebidas[0]);
    EXPECT_EQ(anexo.value(u("nome")).toString(), u("PD_PED01-41.PDF"));
    // Hashed only now because the send made the file again: this reads the version left by the
    // send, not the one examined before it.
    EXPECT_EQ(anexo.value(u("sha256")).toString(), sha256(arquivo));
    // A send from account 1 must also leave it as the remembered sender.
    EXPECT_TRUE(Le_Valor_Ini(arquivoConfigIB(), u("DIVERSOS"), u("ULTIMO_EMAIL")).startsWith(u("1 - ")));
}

// "Transmitir eMail" on a workstation without any printer, chosen at the order's conclusion and on its reprint:
// the order's PDF reaches the client each time (the conclusion passes its chosen layout to the export).
TEST_F(TelasEnvioEmail, PedidoSemImpressoraPelaConclusaoEPelaReimpressao)
{
    PELLURIX_EXIGE_SERVIDOR_SMTP();
    ServidorSmtpTeste& peer = peerNaConta1();
    // Replaces the printer from SetUp, and the preferred printer is cleared as well. The assertion
    // that follows confirms that no printer is left before the real test starts.
    definirFonteImpressoras(std::make_unique<NenhumaImpressora>());
    impressorasEmUso().sImpressoraGraficaPreferencial.clear();
    ASSERT_FALSE(Existe_Impressora_Instalada());
    definirSaidaPedido(std::make_unique<SaidaPedidoImpressa>());
    ASSERT_TRUE(ConfigGrava(u("PEDIDO-EXIGIRLAYOUTIMPRESSAO"), u("S"), u("N")));
    // Answers the output window without showing it: send by e-mail, on the A4 layout.
    definirJanelaEscolhaSaida([](int, bool, bool) {
        return EscolhaSaida { u("ENVIAR"), u("A-PAGINA_INTEIRA_A4.LAY") };
    });
    // Both ways of reaching the e-mail run through the same steps; the label in each row tells
    // which one failed.
    const struct {
        const char* caminho;
        std::function<void()> sair;
    } caminhos[] = {
        { "conclusão",
            [] {
                ResultadoConclusao r;
                SaidaDocumentoGravado(9401, 0, r);
                // The conclusion must list the e-mail among the outputs made and report none as
                // not made.
                EXPECT_EQ(r.saidas, QStringList { u("e-mail") });
                EXPECT_EQ(r.naoFeitas, QStringList {});
            } },
        { "reimpressão", [] { Imprime_Documento_Venda(venda("PED01-41", "9401")); } },
    };
    for (const auto& c : caminhos) {
        // Discards the layout set in SetUp or left by the previous round, so each way has to bring
        // its own.
        reiniciarImpressaoCorrente();
        // Declared inside the loop so that the screen of the first round cannot count for the
        // second.
        bool chegou = false;
        naTelaModal<TF_DI_VenEmail>([](TF_DI_VenEmail& tela) { tela.BtnEnviarClick(); }, chegou);
        c.sair();
        EXPECT_TRUE(chegou) << c.caminho;
    }
    const QList<ServidorSmtpTeste::MensagemRecebida> recebidas = peer.mensagens();
    // One message for each way; a lost or doubled send would change the count.
    ASSERT_EQ(recebidas.size(), 2);
    for (const ServidorSmtpTeste::MensagemRecebida& m : recebidas) {
        EXPECT_EQ(m.para, QStringList { u("jose@cliente.test") });
        EXPECT_EQ(anexoRecebido(m).value(u("nome")).toString(), u("PD_PED01-41.PDF"));
    }
}

// The order's booklet and one promissory note reprinted without its sale, each under the screen's name;
// a client with only EMAIL2 gets that one address; the accent question on a webmail address.
TEST_F(TelasEnvioEmail, CarneENotaPromissoriaComAcentos)
{
    PELLURIX_EXIGE_SERVIDOR_SMTP();
    ServidorSmtpTeste& peer = peerNaConta1();
    {
        // Built directly, without a modal loop: show runs the preparation before it returns, so
        // the fields can be checked on the next line. The heading, not the sale, marks this as a
        // booklet.
        TF_DI_VenEmail tela(venda("PED01-78", "7002"), u("Carne Pedido: PED01-78"));
        tela.show();
        EXPECT_EQ(tela.documento().tipo, TipoDocumentoEmail::CarnePedido);
        EXPECT_EQ(tela.C_Destinatario->toPlainText(), u("ana@cliente.test"));
        EXPECT_EQ(QFileInfo(tela.anexo()).fileName(), u("CN_PED01-78.PDF"));
        const QString texto = textoDoPdf(tela.anexo());
        EXPECT_TRUE(texto.contains(u("ANA SOUZA"))) << qPrintable(texto);
        tela.C_Destinatario->appendPlainText(u("ana@Hotmail.com"));
        // With the answer No the accents stay, and the subject arrives as "Carnê".
        mensagens().responder(RespNao);
        tela.BtnEnviarClick();
        EXPECT_EQ(tela.result(), QDialog::Accepted);
    }
    {
        // The document is empty, so the note is found by the number in the heading alone: 77NP2
        // names the file and brings the value 99,90.
        TF_DI_VenEmail tela(TIDDocVenda {}, u("Nota promissória: 77NP2"));
        tela.show();
        EXPECT_EQ(QFileInfo(tela.anexo()).fileName(), u("77NP2.PDF"));
        EXPECT_TRUE(textoDoPdf(tela.anexo()).contains(u("99,90")));
        // Leading blank lines must not become recipients: the peer is to receive exactly one
        // address.
        tela.C_Destinatario->setPlainText(u("\n\nana@hotmail.com"));
        // With the answer Yes the accents go, which the check on the received body confirms letter
        // by letter.
        mensagens().responder(RespSim);
        tela.BtnEnviarClick();
        EXPECT_EQ(tela.result(), QDialog::Accepted);
    }
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
    const QList<ServidorSmtpTeste::MensagemRecebida> recebidas = peer.mensagens();
    ASSERT_EQ(recebidas.size(), 2);
    EXPECT_EQ(recebidas[0].para, (QStringList { u("ana@cliente.test"), u("ana@Hotmail.com") }));
    EXPECT_EQ(recebidas[0].lida.value(u("assunto")).toString(), u("Carnê Pedido Nr: PED01-78 - LOJA MODELO"));
    EXPECT_TRUE(recebidas[0].lida.value(u("corpo")).toString().contains(u("um espelho do seu Pedido de compra")));
    EXPECT_EQ(anexoRecebido(recebidas[0]).value(u("nome")).toString(), u("CN_PED01-78.PDF"));
    EXPECT_EQ(recebidas[1].para, QStringList { u("ana@hotmail.com") });
    EXPECT_EQ(recebidas[1].lida.value(u("assunto")).toString(), u("Nota Promissoria Nr: 77NP2 - LOJA MODELO"));
    // The note was opened without a sale, and its body speaks of an "Orcamento", here without the
    // cedilla, where the booklet's body names a Pedido.
    EXPECT_TRUE(recebidas[1].lida.value(u("corpo")).toString().contains(u("um espelho do seu Orcamento")));
    EXPECT_FALSE(recebidas[1].lida.value(u("corpo")).toString().contains(QRegularExpression(u("[çãéêó]"))));
    EXPECT_EQ(anexoRecebido(recebidas[1]).value(u("nome")).toString(), u("77NP2.PDF"));
}

// The service order's own A4 print makes the attachment the program installs.
TEST_F(TelasEnvioEmail, OrdemDeServicoAnexaOPdfDaSuaImpressao)
{
    // Adds a service order for the client already in place, with one service item of 80, so the
    // print has both a number and a description to look for.
    executarSql({
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, FILIAL_ESTOQUE, CODIGO_CLIENTE, "
        "CODIGO_VENDEDOR, DATA_EMISSAO, HORA, DESCONTO_TOTAL_VR, MAO_OBRA, VR_TOTAL_LIQUIDO) VALUES (9411, 'OS', "
        "'OS01-123', 1, 1, 9401, 1, '2026-03-05', '14:30:00', 0, 80, 80)",
        "INSERT INTO VEN_ORCA (CHAVE_TABELA, CLIENTE) VALUES (9411, 'JOSE DA SILVA')",
        "INSERT INTO VEN_SERV (CHAVE_TABELA, ORDEM, ORDEM_ITEM, TIPO_ITEM, CODIGO_PRODUTO, CODIGO_SERVICO, DESCRICAO, "
        "QTDE, VALOR_UNITARIO) VALUES (9411, 1, 1, 'S', '000000001.98', 1, 'REVISAO GERAL', 1, 80)",
    });
    // SetUp installs only the order export; the one for service orders has to be set by the test
    // that needs it.
    definirExportacaoOrdemServicoEmail(&Exporta_OS_Email);
    TF_DI_VenEmail tela(venda("OS01-123", "9411"), u("Ordem de serviço (O.S.): 123"));
    tela.show();
    // The file takes its number from the heading, 123, while the printed page carries the full
    // OS01-123.
    EXPECT_EQ(QFileInfo(tela.anexo()).fileName(), u("OS_123.PDF"));
    const QString texto = textoDoPdf(tela.anexo());
    EXPECT_TRUE(texto.contains(u("OS01-123"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(u("REVISAO GERAL")));
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
}

// A service order through the export its print form installs; without it, the boxes of a missing
// attachment and nothing sent. An SMTP failure keeps the screen open.
TEST_F(TelasEnvioEmail, OrdemDeServicoSemExportacaoEFalhaDoEnvio)
{
    const TIDDocVenda os = venda("OS01-123", "9401");
    const QString cabecalho = u("Ordem de serviço (O.S.): 123");
    // Writes a small file under its own name and returns the path through the last argument, as
    // the screen expects from an export.
    definirExportacaoOrdemServicoEmail([this](int chave, const QString& formato, QString* gerado) {
        EXPECT_EQ(chave, 9401);
        *gerado = criarArquivo(u("OS_FORM.") + formato, "%PDF-1.4 ordem de servico");
        return true;
    });
    QStringList abertos;
    // Collects the paths instead of starting a program, so the preview can be checked.
    TF_DI_VenEmail::definirAberturaArquivo([&abertos](const QString& arquivo) { abertos << arquivo; });
    {
        TF_DI_VenEmail tela(os, cabecalho);
        tela.show();
        EXPECT_EQ(tela.windowTitle(), u("Enviar Ordem de serviço via e-mail (F_DI_VenEmail)"));
        EXPECT_EQ(QFileInfo(tela.anexo()).fileName(), u("OS_123.PDF"));
        // The file must have left its first name: the screen keeps only OS_123.PDF.
        EXPECT_FALSE(QFileInfo::exists(pasta(u("Enviados/OS_FORM.PDF"))));
        QKeyEvent f8(QEvent::KeyPress, Qt::Key_F8, Qt::NoModifier);
        tela.previsualizarTecla(&f8);
        EXPECT_EQ(abertos, QStringList { tela.anexo() });

        // An account whose server does not answer: the window's box, then the screen's; it stays open.
        gravarConta(2, u("127.0.0.1"), 1, u("0"), u("x@empresa.test"), u("s"));
        // Index 1 is account 2, which is in the list even when empty. Its settings were stored
        // after the screen had opened and point to a port with no server.
        tela.remetente->C_Remetente->setCurrentIndex(1);
        mensagens().responder({ RespOK, RespOK });
        QKeyEvent f9(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
        tela.previsualizarTecla(&f9);
        EXPECT_TRUE(mensagens().exibiu(u("Email da O.S. nr: 123 não foi enviado !")));
        EXPECT_TRUE(tela.isVisible());
        EXPECT_NE(tela.result(), QDialog::Accepted);
        // The failed send must leave the screen usable, so Esc still has something to close.
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        tela.previsualizarTecla(&esc);
        EXPECT_FALSE(tela.isVisible());
    }
    // With the export removed, a new screen still proposes a path but no file stands there,
    // although the block above used the same name. An earlier attachment therefore cannot pass for
    // the new one.
    definirExportacaoOrdemServicoEmail({});
    TF_DI_VenEmail tela(os, cabecalho);
    tela.show();
    EXPECT_FALSE(QFileInfo::exists(tela.anexo()));
    // One answer for each click: preview and send give their own warnings, with slightly different
    // wording.
    mensagens().responder({ RespOK, RespOK });
    tela.BtnVisualizarClick();
    tela.BtnEnviarClick();
    EXPECT_TRUE(mensagens().exibiu(u("Arquivo da O.S. nr:123 não foi gerado.")));
    EXPECT_TRUE(mensagens().exibiu(u("Arquivo de anexo da O.S. nr:123 não foi gerado.")));
    EXPECT_NE(tela.result(), QDialog::Accepted);
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
}

// A graphic report goes as "Rel" + day, month, minute and second.
TEST_F(TelasEnvioEmail, RelatorioGrafico)
{
    PELLURIX_EXIGE_SERVIDOR_SMTP();
    ServidorSmtpTeste& peer = peerNaConta1();
    RelatorioBandas relatorio;
    relatorio.titulo = u("Vendas do mês");
    relatorio.linhas = 1;
    // Called with the row index; the report has one row, so one band 6 high carries the only text
    // looked for in the PDF.
    relatorio.detalhe = [](int) {
        Banda b;
        b.altura = 6;
        b.texto(QRectF(0, 0, 100, 6), u("TOTAL DE VENDAS 1.234,56"), QFont(u("Arial"), 10));
        return b;
    };
    bool chegou = false;
    naTelaModal<TF_DI_VenEmail>(
        [&](TF_DI_VenEmail& tela) {
            EXPECT_EQ(tela.documento().tipo, TipoDocumentoEmail::Relatorio);
            // A report has no client; its code is "0" and the recipients start empty, so the test
            // types one before sending.
            EXPECT_EQ(tela.documento().cliente, u("0"));
            EXPECT_TRUE(tela.C_Destinatario->toPlainText().isEmpty());
            // 15 and 03 are day and month, 20 and 30 minute and second; the hour, 10, is not part
            // of the name.
            EXPECT_EQ(QFileInfo(tela.anexo()).fileName(), u("Rel15032030.PDF"));
            EXPECT_TRUE(textoDoPdf(tela.anexo()).contains(u("TOTAL DE VENDAS 1.234,56")));
            tela.C_Destinatario->setPlainText(u("gerente@loja.test"));
            tela.BtnEnviarClick();
        },
        chegou);
    // The blanks around the title are there to be trimmed by the screen.
    Envia_Email_Relatorio(relatorio, u("  Vendas do mês "));
    ASSERT_TRUE(chegou);
    const QList<ServidorSmtpTeste::MensagemRecebida> recebidas = peer.mensagens();
    ASSERT_EQ(recebidas.size(), 1);
    EXPECT_EQ(recebidas[0].lida.value(u("assunto")).toString(), u("Relatório Nr: 15032030 - LOJA MODELO"));
    EXPECT_EQ(anexoRecebido(recebidas[0]).value(u("nome")).toString(), u("Rel15032030.PDF"));
}

// The report screen: the chooser of the configured accounts, the last one sending; the default wording;
// a cancelled opening leaves nothing behind; a report screen's own file and period.
TEST_F(TelasEnvioEmail, TelaDeRelatorioContasEModos)
{
    PELLURIX_EXIGE_SERVIDOR_SMTP();
    ServidorSmtpTeste& peer = iniciarPeer({ ServidorSmtpTeste::Modo::Starttls });
    // Account 3 points to a port with no peer, so a message can only arrive if the chosen account
    // 5 is the one used.
    gravarConta(3, u("smtp.tres.test"), 1, u("0"), u("tres@x.test"), u("s"));
    gravarConta(5, u("smtp.empresa.test"), peer.porta(), u("0"), u("remetente@empresa.test"), u("s3nh@ SMTP ç"));
    // The remembered sender is not among the configured accounts, so the chooser has to fall back
    // to its first entry.
    Grava_Valor_Ini(arquivoConfigIB(), u("DIVERSOS"), u("ULTIMO_EMAIL"), u("4 - ninguem@x.test"));
    const QString relatorio = criarArquivo(u("Relatorio.pdf"), "%PDF-1.4 relatorio");
    const QString nfe = criarArquivo(u("NFeEmitidas.PDF"), "%PDF-1.4 notas");

    PedidoEmailRelatorio pedido;
    pedido.arquivo = relatorio;
    pedido.descricao = u("Periodo : 01/03/2026 a 31/03/2026");
    {
        // Cancelled: nothing sent, nothing kept for the next opening.
        TF_DI_RelEmail tela(pedido);
        // Shown and cancelled before the real send; the final count of two messages proves that
        // nothing left from here.
        tela.show();
        tela.BtnCancelar->click();
        EXPECT_FALSE(tela.isVisible());
    }
    {
        TF_DI_RelEmail tela(pedido);
        tela.show();
        EXPECT_EQ(tela.windowTitle(), u("Enviar relatório por e-mail (F_DI_RelEmail)"));
        QComboBox* remetentes = tela.remetente->C_Remetente;
        QStringList itens;
        for (int i = 0; i < remetentes->count(); ++i)
            itens << remetentes->itemText(i);
        // Accounts 1 and 2 are listed even when empty, while 4 is missing because it has no data.
        // Positions therefore differ from account numbers: account 5 stands at index 3.
        EXPECT_EQ(itens, (QStringList { u("1 - "), u("2 - "), u("3 - tres@x.test"), u("5 - remetente@empresa.test") }));
        EXPECT_EQ(remetentes->currentIndex(), 0);
        EXPECT_FALSE(tela.C_Enviar->isEnabled());
        EXPECT_TRUE(tela.Memo->toPlainText().startsWith(u("Prezado usuário")));
        remetentes->setCurrentIndex(3);
        tela.Edit_Enderecos_Email->setPlainText(u("contador@escritorio.test"));
        mensagens().responder(RespOK);
        tela.BtnOk->click();
        EXPECT_EQ(tela.result(), QDialog::Accepted);
        EXPECT_TRUE(mensagens().exibiu(u("E-Mail enviado para contador@escritorio.test")));
    }
    // A send replaces the remembered sender, and the next screen opens with it selected.
    EXPECT_EQ(Le_Valor_Ini(arquivoConfigIB(), u("DIVERSOS"), u("ULTIMO_EMAIL")), u("5 - remetente@empresa.test"));
    {
        PedidoEmailRelatorio doRelatorio;
        // The request carries a report screen instead of a file: its kind, the file it wrote and
        // the two ends of the period, from which the subject is worded.
        doRelatorio.tela
            = TelaRelatorioEmail { TelaRelatorioEmail::Tipo::NFeEmitidas, nfe, {}, u("01/03/2026"), u("31/03/2026") };
        TF_DI_RelEmail tela(doRelatorio);
        tela.show();
        EXPECT_EQ(tela.remetente->item(), u("5 - remetente@empresa.test"));
        tela.Edit_Enderecos_Email->setPlainText(u("contador@escritorio.test"));
        mensagens().responder(RespOK);
        tela.BtnOkClick();
    }
    const QList<ServidorSmtpTeste::MensagemRecebida> recebidas = peer.mensagens();
    ASSERT_EQ(recebidas.size(), 2);
    EXPECT_EQ(recebidas[0].de, u("remetente@empresa.test"));
    EXPECT_EQ(recebidas[0].lida.value(u("assunto")).toString(),
        u("Segue Relatório - Periodo : 01/03/2026 a 31/03/2026 - LOJA MODELO LTDA"));
    // In the default wording the body repeats the subject.
    EXPECT_EQ(
        recebidas[0].lida.value(u("corpo")).toString().trimmed(), recebidas[0].lida.value(u("assunto")).toString());
    EXPECT_EQ(anexoRecebido(recebidas[0]).value(u("sha256")).toString(), sha256(relatorio));
    // For a report screen the company comes before the period; in the default wording above the
    // description comes first.
    EXPECT_EQ(recebidas[1].lida.value(u("assunto")).toString(),
        u("Segue Relatório das NFs - LOJA MODELO LTDA - Período: 01/03/2026 a 31/03/2026"));
    EXPECT_EQ(anexoRecebido(recebidas[1]).value(u("nome")).toString(), u("NFeEmitidas.PDF"));
}

// "Excluir" on the screen: refused by the technician the account stays; granted, it leaves the chooser.
TEST_F(TelasEnvioEmail, ExcluirRemetenteNaTela)
{
    gravarConta(3, u("smtp.tres.test"), 587, u("1"), u("tres@x.test"), u("senha"));
    Grava_Valor_Ini(arquivoConfigIB(), u("DIVERSOS"), u("ULTIMO_EMAIL"), u("3 - tres@x.test"));
    bool autoriza = false;
    // The callback reads the flag by reference, so changing the variable turns the refusal into
    // permission without installing another callback.
    Define_Autorizacao_Tecnica([&autoriza](const QString&) { return autoriza; });
    PainelRemetenteEmail painel(u("&Rement."), {});
    ASSERT_EQ(painel.item(), u("3 - tres@x.test"));
    painel.btnExcluirClick();
    // The three entries are the accounts 1 and 2, both empty, and account 3; the refusal must
    // leave the list and the stored host untouched.
    EXPECT_EQ(painel.C_Remetente->count(), 3);
    EXPECT_EQ(Le_Conta_Envio(u("3")).conexao.host, u("smtp.tres.test"));
    autoriza = true;
    painel.btnExcluirClick();
    EXPECT_EQ(painel.C_Remetente->count(), 2);
    // With the selected account gone, the chooser moves to its first entry.
    EXPECT_EQ(painel.item(), u("1 - "));
    // Read again from the store, to show that the account was erased there and not just taken out
    // of the list.
    EXPECT_TRUE(Le_Conta_Envio(u("3")).conexao.host.isEmpty());
}
