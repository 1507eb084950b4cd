/*
 * Tests put notes in the test database, open a screen and work it through its handlers or
 * simulated keys, then check widgets, rows, files and recorded print jobs. Message boxes are
 * answered from a queue, so mensagens().responder must come before the call that shows the box.
 * Modal screens block their caller, so the code that acts on them is scheduled beforehand. The
 * print destination, the manager's sending functions and the consultation's actions are shared by
 * the whole process, so what a test installs there is taken out again in TearDown or in the test
 * itself.
 */
#include "nfce/forms/TelasNFCe.h"

#include "dfe/printing/ui/tests/FerramentasPDF.h"
#include "email/forms/TF_DI_RelEmail.h"
#include "nfce/forms/TF_NFC110_CancelaNFC.h"
#include "nfce/forms/TF_NFc000_Gerenciador.h"
#include "nfce/forms/TF_NFc999_Inutiliza_Nr_NFC.h"
#include "nfce/tests/SefazNFCe.h"
#include "platform/Caminhos.h"
#include "sales/consultation/AcoesFiscaisConsulta.h"
#include "shared/consultas/Consultas.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/impressao/ui/RelatorioBandas.h"
#include "testsupport/janelas/JanelaAtiva.h"
#include "testsupport/janelas/TelaModalTeste.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// The voiding screen, the cancellation receipt and the manager, driven as windows.
namespace pellurix {
namespace {

using teste::SefazNFCe;
using teste::SefazTeste;

class TelasNFCe : public SefazNFCe {
protected:
    void TearDown() override
    {
        // Drops the recorder that the receipt test installs, so the next test does not print into
        // it.
        definirDestinoImpressao(nullptr);
        SefazNFCe::TearDown();
    }
};

// Voids a single number from the screen as the consultation opens it: the number and the note's
// key are set before showing, and the range starts and ends at that number, 1234 to 1234.
TEST_F(TelasNFCe, InutilizacaoAbertaPelaConsulta)
{
    // Order 9000 with note 5678, number 1234, stored with no status; the voiding must turn that
    // empty status into 102.
    pedidoComNFC(9000, 5678, 1234, QString());
    TF_NFc999_Inutiliza_Nr_NFC tela;
    tela.Nr_NFCe_Atual = QStringLiteral("1234");
    tela.Chave_NFCe_Atual = QStringLiteral("5678");
    ASSERT_TRUE(mostrarAtiva(tela));
    EXPECT_EQ(tela.edtNF_Inicial->text(), QStringLiteral("1234"));
    EXPECT_EQ(tela.edtNF_Final->text(), QStringLiteral("1234"));
    EXPECT_EQ(tela.edtModelo->text(), QStringLiteral("65"));
    EXPECT_TRUE(tela.edtSerie->isReadOnly());
    // A letter typed in a number field is ignored; the justification takes capitals.
    tela.edtNF_Inicial->setFocus();
    // Puts the cursor at the end with nothing selected, so a letter wrongly accepted would show as
    // "1234a" and not replace the number.
    tela.edtNF_Inicial->end(false);
    QTest::keyClicks(tela.edtNF_Inicial, QStringLiteral("a"));
    EXPECT_EQ(tela.edtNF_Inicial->text(), QStringLiteral("1234"));
    tela.edtJustificativa->clear();
    QTest::keyClicks(tela.edtJustificativa, QStringLiteral("numeracao pulada na emissao"));
    EXPECT_EQ(tela.edtJustificativa->text(), QStringLiteral("NUMERACAO PULADA NA EMISSAO"));

    mensagens().responder(RespOK);
    tela.BtnInutilizarNrNFeClick();
    // The handler closes the screen itself when the voiding succeeds, and the result can still be
    // read after that.
    EXPECT_EQ(tela.result(), int(QDialog::Accepted));
    EXPECT_FALSE(tela.isVisible());
    EXPECT_EQ(valor(QStringLiteral("SELECT STATUS_NF FROM VEN_NF WHERE CHAVE_TABELA = 5678")), QStringLiteral("102"));
    EXPECT_TRUE(tela.mmResposta->toPlainText().contains(QStringLiteral("- Status................: 102")));
    // The stored folder uses backslashes, so caminhoLocal turns it into a path of this machine.
    // The start of the log's name varies, hence the wildcard; one voiding must leave exactly one
    // log.
    const QStringList logs = QDir(plataforma::caminhoLocal(sessao().sPastaSistema + QStringLiteral("NFCe\\Log20")))
                                 .entryList({ QStringLiteral("*_log_inutilizar_nfce.txt") }, QDir::Files);
    EXPECT_EQ(logs.size(), 1);
}

// The same receipt takes both ways out, chosen by the answers queued: one recorded print job
// first, then a PDF on disk whose text and page width are read back.
TEST_F(TelasNFCe, ComprovanteImpressoOuEmPDF)
{
    ComprovanteCancelamentoNFCe c;
    c.chave = QStringLiteral("35261211222333000181650010000012341000012345");
    c.status = QStringLiteral("135");
    c.sequencia = QStringLiteral("1");
    c.tipoEvento = QStringLiteral("110111");
    c.ambiente = QStringLiteral("Homologação");
    // Given with a decimal point; the PDF must show it in Brazilian form, so 100.50 is looked for
    // below as "R$ 100,50".
    c.valorTotal = QStringLiteral("100.50");
    c.cpfCnpjCliente = QStringLiteral("123.456.789-09");
    c.nomeCliente = QStringLiteral("MARIA DA SILVA");
    c.numero = QStringLiteral("1234");
    c.cnpjEmpresa = QStringLiteral("11.222.333/0001-81");
    c.nomeEmpresa = QStringLiteral("EMPRESA TESTE LTDA");
    c.motivo = QStringLiteral("Evento registrado e vinculado a NF-e");
    c.dataHora = QStringLiteral("14/12/2026 08:30:00");

    // "Imprimir" without an NFC-e printer: the preview.
    auto gravador = std::make_unique<dfe::printing::teste::DestinoGravador>();
    // Ownership of the recorder moves away in the next line, so a raw pointer is kept to read its
    // jobs. It is good only until TearDown replaces the destination.
    auto* destino = gravador.get();
    definirDestinoImpressao(std::move(gravador));
    mensagens().responder(RespSim);
    // The answer is false on the preview path even though one job was produced, so the job list is
    // what proves the output.
    EXPECT_FALSE(TF_NFC110_CancelaNFC().Imprime_Comprovante_Cancelamento(c));
    ASSERT_EQ(destino->jobs.size(), 1);
    EXPECT_TRUE(destino->opcoes[0].visualizar);
    EXPECT_EQ(destino->opcoes[0].tituloJob, QStringLiteral("Cupom de Cancelamento"));

    // "E-Mail": the PDF in "Enviados", then the e-mail screen with it attached.
    bool chegou = false;
    // Set before the call because the e-mail screen blocks it: the timer fires inside that
    // screen's own event loop, notes that it opened and closes it. With another window on top, or
    // none, chegou stays false and the test fails.
    QTimer::singleShot(50, [&chegou] {
        if (auto* email = qobject_cast<TF_DI_RelEmail*>(QApplication::activeModalWidget())) {
            chegou = true;
            email->reject();
        }
    });
    // This way asks twice and the answers are used in order; the print way above needed one.
    mensagens().responder({ RespNao, RespNao });
    TF_NFC110_CancelaNFC().Imprime_Comprovante_Cancelamento(c);
    EXPECT_TRUE(chegou);
    const QString pdf = plataforma::caminhoLocal(Arquivo_PDF_Comprovante_Cancelamento(QStringLiteral("1234")));
    EXPECT_TRUE(pdf.endsWith(QStringLiteral("Enviados/ComprovanteCancelamento_NFCe_1234.pdf"))) << pdf.toStdString();
    const QString texto = dfe::printing::teste::TextoSimplificado(dfe::printing::teste::TextoPDF(pdf));
    for (const char* trecho :
        { "Comprovante de Cancelamento", "NFC-e Nr: 1234", "35261211222333000181650010000012341000012345",
            "-Status........: 135", "-Tipo Evento...: 110111", "MARIA DA SILVA",
            "CPF/CNPJ Destinatário: 123.456.789-09", "Valor Total da NFC-e: R$ 100,50", "CNPJ: 11.222.333/0001-81" })
        EXPECT_TRUE(texto.contains(QString::fromUtf8(trecho))) << trecho << "\n" << texto.toStdString();
    // The tolerance is 1 mm, so a page from 72.5 to 74.5 mm wide passes.
    EXPECT_NEAR(dfe::printing::teste::TamanhoPaginaMm(pdf).width(), 73.5, 1);
}

// A pending contingency note in the manager: how its row, status text, buttons and folder appear,
// and that refusing the voiding question stops there.
TEST_F(TelasNFCe, GerenciadorListaEDetalha)
{
    pedidoComNFC(9100, 9101, 77, QStringLiteral("-50"), QStringLiteral("35261211222333000181650010000000771000000770"));
    // Emission type 9 is the NFC-e's offline contingency; together with status -50 it makes the
    // note one still to be sent.
    executarSql({ "UPDATE VEN_NF SET TP_EMISS = 9 WHERE CHAVE_TABELA = 9101" });
    const QString pastaXml
        = plataforma::caminhoLocal(sessao().sPastaSistema + QStringLiteral("NFCe\\Log20\\XmlDestinatario_Filial01\\"));
    ASSERT_TRUE(QDir().mkpath(pastaXml));
    // The file is named by the access key plus the contingency suffix. A bare element is enough
    // content, since the checks below look at the folder and not at the note's data.
    QFile xml(pastaXml + QStringLiteral("35261211222333000181650010000000771000000770-nfce-contingencia.xml"));
    ASSERT_TRUE(xml.open(QIODevice::WriteOnly));
    xml.write("<NFe/>");
    xml.close();
    TF_NFc000_Gerenciador tela;
    ASSERT_TRUE(mostrarAtiva(tela));
    // An assertion that stops the test, because the next lines index the first row.
    ASSERT_EQ(tela.linhas().size(), 1u);
    EXPECT_EQ(tela.linhas()[0].statusNome, QStringLiteral("CONTINGÊNCIA"));
    EXPECT_EQ(tela.lblStatus->text(), QStringLiteral("-50 : CONTIGÊNCIA - NECESSÁRIO ENVIAR"));
    // A note still waiting to be sent can be sent but not consulted.
    EXPECT_TRUE(tela.btnEnviar->isEnabled());
    EXPECT_FALSE(tela.btnConsultar->isEnabled());
    // The note's folder as this machine names it, not in the stored form's "\\".
    EXPECT_EQ(tela.lblPasta->text(), QDir::toNativeSeparators(pastaXml));
    // The contingency note's voiding asks first; "Não" opens nothing.
    mensagens().responder(RespNao);
    tela.btnInutilizarClick();
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Se trata de uma contingência")));
    // The search by number moves to the row.
    tela.Pesquisa(QStringLiteral("77"));
    EXPECT_EQ(tela.linhaAtual(), 0);
}

// A number a refused note holds while a later one is in use is listed to be voided: the manager's voiding opens the
// voiding screen with the run of such numbers, voids it and lists the notes voided.
TEST_F(TelasNFCe, GerenciadorInutilizaNumerosPassados)
{
    // Numbers 80 and 81 are refused with 225 and 82 is authorised, so the two refused ones lie
    // below a number in use and can no longer be reused.
    pedidoComNFC(9200, 9201, 80, QStringLiteral("225"));
    pedidoComNFC(9202, 9203, 81, QStringLiteral("225"));
    pedidoComNFC(9204, 9205, 82, QStringLiteral("100"), QStringLiteral("35261211222333000181650010000000821000000820"));
    executarSql({ "UPDATE VEN_NF SET NFE_ENVIADA = NULL WHERE CHAVE_TABELA IN (9201, 9203)" });
    TF_NFc000_Gerenciador tela;
    ASSERT_TRUE(mostrarAtiva(tela));
    ASSERT_EQ(tela.linhas().size(), 3u);
    EXPECT_EQ(tela.linhas()[0].statusNome, QStringLiteral("A INUTILIZAR"));
    EXPECT_EQ(tela.linhas()[1].statusNome, QStringLiteral("A INUTILIZAR"));
    tela.selecionar(1);
    // Registered before the click, which blocks while the voiding screen is open. One row is
    // selected, yet the range must be 80 to 81, the whole run of such numbers. The OK is queued
    // here, right before the voiding that asks for it.
    naTelaModal<TF_NFc999_Inutiliza_Nr_NFC>([this](TF_NFc999_Inutiliza_Nr_NFC& inutilizar) {
        EXPECT_EQ(inutilizar.edtNF_Inicial->text(), QStringLiteral("80"));
        EXPECT_EQ(inutilizar.edtNF_Final->text(), QStringLiteral("81"));
        mensagens().responder(RespOK);
        inutilizar.BtnInutilizarNrNFeClick();
    });
    tela.btnInutilizarClick();
    // Both sides are checked for each number: the authority's double must hold 80 and 81 as voided
    // for model 65, series 1, and the rows of both notes must say 102.
    EXPECT_TRUE(sefaz->inutilizado(QStringLiteral("11222333000181"), 65, 1, 80));
    EXPECT_TRUE(sefaz->inutilizado(QStringLiteral("11222333000181"), 65, 1, 81));
    EXPECT_EQ(valor(QStringLiteral("SELECT STATUS_NF FROM VEN_NF WHERE CHAVE_TABELA = 9201")), QStringLiteral("102"));
    EXPECT_EQ(valor(QStringLiteral("SELECT STATUS_NF FROM VEN_NF WHERE CHAVE_TABELA = 9203")), QStringLiteral("102"));
    // Read from the same open manager, so this also proves that it reloaded its list after the
    // voiding.
    EXPECT_EQ(tela.linhas()[0].statusNome, QStringLiteral("INUTILIZADA"));
}

// A refused note sent again from the manager: the flow issues the sale's order again and, once it ends, the manager
// says what became of each note of the sale (the refused one, left to be voided, and the new one, authorised).
TEST_F(TelasNFCe, GerenciadorDizComoFicouCadaNotaAposOEnvio)
{
    pedidoComNFC(9300, 9301, 90, QStringLiteral("225"));
    executarSql({ "UPDATE VEN_NF SET NFE_ENVIADA = NULL WHERE CHAVE_TABELA = 9301" });
    int emitido = 0;
    EnvioNFCeGerenciador envio;
    // Replaces the emission flow: it records the order asked for and stores a second note for it,
    // number 91 with status 100. The manager then finds two notes for order 9300, 90 refused and
    // 91 authorised, and must report both.
    envio.emitir = [&](int pedido, int, QStringList&) {
        emitido = pedido;
        nfcDoPedido(pedido, 9302, 91, QStringLiteral("100"), QStringLiteral("35261211222333000181650010000000911000000910"));
        return true;
    };
    envio.enviarContingencia = [](int, const QString&, QStringList&) { return true; };
    definirEnvioNFCeGerenciador(envio);
    TF_NFc000_Gerenciador tela;
    ASSERT_TRUE(mostrarAtiva(tela));
    ASSERT_EQ(tela.linhas().size(), 1u);
    tela.selecionar(0);
    mensagens().responder(RespOK);
    tela.btnEnviar->click();
    // Removed as soon as the click returns, because the emitir function holds references to this
    // test's locals and must not outlive them.
    definirEnvioNFCeGerenciador({});
    EXPECT_EQ(emitido, 9300) << "the sale's order is issued again";
    ASSERT_FALSE(mensagens().registros().isEmpty());
    const auto& caixa = mensagens().registros().last();
    EXPECT_EQ(caixa.titulo, QStringLiteral("Enviar NFC-e"));
    EXPECT_TRUE(caixa.texto.contains(QStringLiteral("NFC-e nº 90: 225 - não autorizada"))) << caixa.texto.toStdString();
    EXPECT_TRUE(caixa.texto.contains(QStringLiteral("NFC-e nº 91: 100 - "))) << caixa.texto.toStdString();
    // No box may appear beyond the one answered above.
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
}

// Installed at start: the manager by its form name (the tables screen and the order's functions open it so) and
// the consultation's fiscal pieces.
TEST_F(TelasNFCe, Instalacao)
{
    // A copy and not a reference, since the registration changes the shared actions and the copy
    // is what restores them at the end.
    const AcoesFiscaisConsulta antes = acoesFiscaisConsulta();
    Registra_Telas_NFCe();
    EXPECT_TRUE(Formulario_Consulta_Registrado(QStringLiteral("TF_NFc000_Gerenciador")));
    const AcoesFiscaisConsulta& a = acoesFiscaisConsulta();
    // Tests only that each action has been filled in; none is called, so no screen opens.
    EXPECT_TRUE(a.cancelarNFCePedido && a.cancelarNFe && a.inutilizarNFCe && a.consultarNFCe && a.consultarNFe);
    definirAcoesFiscaisConsulta(antes);
}

} // namespace
} // namespace pellurix
