/*
 * Drives the entry screen with simulated clicks and keys, from the start wizard to the printed
 * DANFE, then checks the database rows, the stored XML and the PDF text. The fixture adds the rows
 * the sale needs and installs the dialog and service callbacks, which TearDown removes again. The
 * helpers work on m_tela, so it must be set before they are called. The steps build on one
 * another, and an ASSERT on the current page stops the run where the screen did not advance.
 */
#include "config/ConfigNFE_DFX.h"
#include "dfe/core/tests/CertificadosTeste.h"
#include "dfe/nfe/componente/DfxNFe.h"
#include "dfe/nfe/notas/NotasFiscais.h"
#include "dfe/printing/ui/DANFeRL.h"
#include "dfe/printing/ui/tests/FerramentasPDF.h"
#include "finance/receivables_payables/DialogoParcelas.h"
#include "nfe/emission/FechamentoGravacaoNF.h"
#include "nfe/emission/ImpressaoDANFE.h"
#include "nfe/emission/PassosNFe.h"
#include "nfe/emission/tests/EmissaoNFeTeste.h"
#include "nfe/emission/forms/TF_NF220_Envia_Ou_Espelho.h"
#include "nfe/entry/forms/TF_NF010_Dados_Entra.h"
#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "shared/data/SqlGenerico.h"
#include "shared/fiscal/ArquivosXmlNFe.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

// The NF-e as its user makes it: the start wizard, a registered client, two items typed, the nature
// confirmed, "Gravar F12", "Enviar" in the send dialog, the tax-authority double authorising it, and the
// DANFE of the authorised file.
namespace pellurix::nfe::teste {
namespace {

// The screen's services with the real save and emission steps, sleeping no time between retries.
class ServicosDaTela : public ServicosEmissaoNF {
public:
    ServicosDaTela()
    {
        m_passos.dormir = [](int) {};
    }
    // The steps live inside this object, so the reference is valid only as long as the service is.
    PassosEmissaoNF& passosEmissao() override { return m_passos; }

private:
    PassosEmissaoNFe m_passos;
};

class EntradaAteDANFE : public EnvioNFeTeste {
protected:
    void SetUp() override
    {
        EnvioNFeTeste::SetUp();
        // A fatal failure or skip in the base SetUp only returns from that function. Without this
        // check the inserts below would still run on an environment that was not prepared.
        if (HasFatalFailure() || IsSkipped())
            return;
        // Client 40 and carrier 2 are the codes typed later in the test; their address, city code,
        // name and plate are what the screen must fill in by itself.
        executarSql({ "INSERT INTO CLIENTES (CODIGO_CLIENTE, NOME, CGC_CPF, ENDERECO, NUMERO, BAIRRO, CIDADE, ESTADO, "
                      "CEP, CODIGO_CIDADE, CODIGO_PAIS) VALUES (40, 'MARIA DE SOUZA', '529.982.247-25', 'RUA AUGUSTA', "
                      "'500', 'CONSOLACAO', 'SAO PAULO', 'SP', '01305-000', 3550308, 1058)",
            "UPDATE PRODUTOS SET CODIGO_MERCOSUL = '61091000', CSOSN_PARA_DENTRO = '102', CSOSN_PARA_FORA = '102', "
            "CFOP_PADRAO_PARA_DENTRO = 5.102, CFOP_PADRAO_PARA_FORA = 6.102",
            "UPDATE NAT_OPERACAO_NOVA SET DISPONIVEL_PARA_CRIAR_NOVO = 'NAO'", // as the register writes it
            "INSERT INTO TRANSP (CODIGO, NOME, CGC_CPF, INSC_ESTADUAL_RG, ENDERECO, MUNICIPIO, ESTADO, PLACA) VALUES "
            "(2, "
            "'RAPIDO CARGAS LTDA', '11.222.333/0001-81', 'ISENTO', 'RUA DO PORTO 10', 'SANTOS', 'SP', 'ABC1D23')" });
        // These callbacks outlive the fixture object, so TearDown must clear them or a following
        // test would inherit this screen's services.
        TF_NF010_Dados_Entra::definirServicos([] { return std::make_unique<ServicosDaTela>(); });
        definirDialogoEnvioNF(&TF_NF220_Envia_Ou_Espelho::perguntar);
    }
    void TearDown() override
    {
        // The QPointer becomes null if the screen has been destroyed, so a deleted window is not
        // closed again. Pending events are then processed while the callbacks are still installed.
        if (m_tela)
            m_tela->close();
        QApplication::processEvents();
        definirDialogoEnvioNF(nullptr);
        registrarDialogoParcelas({});
        TF_NF010_Dados_Entra::definirServicos(nullptr);
        EnvioNFeTeste::TearDown();
    }
    // The visible button of the screen with that caption.
    QPushButton* botao(const QString& texto) const
    {
        // Hidden buttons are passed over, so a caption repeated on another page cannot be hit by
        // mistake. With no match the test is marked as failed and nullptr makes clicar do nothing;
        // the page check that follows then stops the run.
        for (QPushButton* b : m_tela->findChildren<QPushButton*>())
            if (b->text() == texto && b->isVisible())
                return b;
        ADD_FAILURE() << "no button " << texto.toStdString() << " on page " << m_tela->paginas()->currentIndex();
        return nullptr;
    }
    void clicar(const QString& texto)
    {
        if (QPushButton* b = botao(texto))
            QTest::mouseClick(b, Qt::LeftButton);
    }
    // Typed into the field and left with Tab, as the user does.
    void digitar(const char* campo, const QString& texto)
    {
        auto* edicao = m_tela->findChild<QLineEdit*>(QString::fromLatin1(campo));
        // ASSERT leaves this helper only; the calling test goes on to its next line.
        ASSERT_NE(edicao, nullptr) << campo;
        edicao->setFocus();
        // With the old content selected, the typed text replaces it instead of being added to it.
        edicao->selectAll();
        QTest::keyClicks(edicao, texto);
        QTest::keyClick(edicao, Qt::Key_Tab);
    }
    // Joins the message boxes that no answer was prepared for. The assertions print it, since such
    // a box is a likely reason for a page that did not change.
    QString naoEsperadas() { return mensagens().inesperadas().join(QLatin1Char('\n')); }

    QPointer<TF_NF010_Dados_Entra> m_tela;
};

TEST_F(EntradaAteDANFE, VendaDigitadaGravadaEnviadaEImpressa)
{
    m_tela = new TF_NF010_Dados_Entra();
    m_tela->show();
    QApplication::processEvents();
    // The order matters: botao finds visible buttons only, so each click has to bring up the
    // caption of the next one.
    for (const char* passo : { "Saída", "Venda", "Consumidor", "Operação presencial, dentro do estabelecimento" })
        clicar(QString::fromUtf8(passo));
    ASSERT_EQ(m_tela->paginas()->currentIndex(), int(PaginaCabecalho)) << naoEsperadas().toStdString();

    // The registered client by code; its address comes with it.
    digitar("C_CodigoCli", QStringLiteral("40"));
    EXPECT_EQ(m_tela->findChild<QLineEdit*>(QStringLiteral("C_EnderecoCli"))->text(), QStringLiteral("RUA AUGUSTA"));
    EXPECT_EQ(m_tela->findChild<QLineEdit*>(QStringLiteral("C_Cod_Cidade"))->text(), QStringLiteral("3550308"));
    clicar(QStringLiteral("Prosseguir"));
    ASSERT_EQ(m_tela->paginas()->currentIndex(), int(PaginaItens)) << naoEsperadas().toStdString();

    // The two items give the total used in the rest of the test: 3 x 25,00 = 75,00, plus 1 x
    // 40,50, makes 115,50.
    for (const auto& [codigo, qtde, unitario] :
        { std::tuple { "P1", "3", "25,00" }, std::tuple { "P2", "1", "40,50" } }) {
        digitar("C_Codigo_Item", QString::fromLatin1(codigo));
        digitar("C_Quantidade_Item", QString::fromLatin1(qtde));
        digitar("C_Valor_Unitario_Item", QString::fromLatin1(unitario));
        clicar(QString::fromUtf8("Grava Ítem"));
        // The emptied code field shows that the item was taken and that the next one can be typed.
        EXPECT_TRUE(m_tela->findChild<QLineEdit*>(QStringLiteral("C_Codigo_Item"))->text().isEmpty());
    }
    ASSERT_EQ(m_tela->nota().itens.size(), 2) << naoEsperadas().toStdString();

    // "Prosseguir F12" asks for the nature of operation, then shows the closing page.
    clicar(QStringLiteral("Prosseguir F12"));
    auto* naturezas = m_tela->findChild<QComboBox*>(QStringLiteral("CB_Natureza_Operacao_Confirma"));
    ASSERT_TRUE(naturezas && naturezas->isVisible()) << naoEsperadas().toStdString();
    // findText answers -1 when the text is missing, so 0 or more means the nature is in the list.
    ASSERT_GE(naturezas->findText(QStringLiteral("003 - VENDA DE MERCADORIA")), 0)
        << naturezas->count() << " " << naturezas->itemText(0).toStdString();
    // Down is pressed only when nothing is selected, to land on the first entry; with a nature
    // already selected it would move away from it.
    if (naturezas->currentIndex() < 0) {
        naturezas->setFocus();
        QTest::keyClick(naturezas, Qt::Key_Down);
    }
    clicar(QStringLiteral("Confirmar"));
    ASSERT_EQ(m_tela->paginas()->currentIndex(), int(PaginaFechamento)) << naoEsperadas().toStdString();

    // The closing page (the form active again after the nature panel): the carrier by its code, the freight payer, the
    // volumes, and two monthly instalments of the receivable plan generated over the net total.
    m_tela->activateWindow();
    // Focus changes and the leaving of a field need an active window, so the typing below waits
    // for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_tela));
    digitar("C_Transportadora", QStringLiteral("2"));
    EXPECT_EQ(m_tela->findChild<QLineEdit*>(QStringLiteral("C_TransportadoraNome"))->text(),
        QStringLiteral("RAPIDO CARGAS LTDA"));
    EXPECT_EQ(m_tela->findChild<QLineEdit*>(QStringLiteral("C_Placa"))->text(), QStringLiteral("ABC1D23"));
    auto* frete = m_tela->findChild<QComboBox*>(QStringLiteral("C_FretePorConta"));
    frete->setFocus();
    frete->showPopup();
    // The open list has its own view, and the keys must go there. One step down and Return give
    // payer 1, which the XML repeats in modFrete.
    QTest::keyClick(frete->view(), Qt::Key_Down);
    QTest::keyClick(frete->view(), Qt::Key_Return);
    EXPECT_EQ(m_tela->nota().totais.indicePagadorFrete, 1);
    digitar("C_Qtde", QStringLiteral("3"));
    digitar("C_EspecieVolumes", QStringLiteral("CAIXA"));
    digitar("C_PesoBruto", QStringLiteral("4,8"));
    // Taken once from the program's clock, so the due date given to the plan and the one expected
    // in the XML start from the same day.
    const QDate hoje = plataforma::hoje();
    // Replaces the instalment dialog: it checks the total it is offered and answers at once with a
    // ready plan text, whose date, 30 days ahead, must come back in dVenc.
    registrarDialogoParcelas([&](bool, const PreenchimentoParcelas& p) {
        EXPECT_EQ(p.total, QStringLiteral("115,50"));
        return QStringLiteral("CN|2|000007+30^000001*") + hoje.addDays(30).toString(QStringLiteral("dd/MM/yyyy"))
            + QStringLiteral("-0.00");
    });
    // The answer is queued before the click because the box opens while the click is still being
    // handled.
    mensagens().responder(RespSim); // "Deseja gerar 2 parcelas?"
    clicar(QStringLiteral("Gerar parcelas F4"));
    auto* grade = m_tela->findChild<QTableWidget*>(QStringLiteral("C_Planos"));
    // 115,50 splits evenly into two instalments of 57,75, so no odd cent has to be placed in
    // either.
    ASSERT_EQ(m_tela->nota().planos.size(), 2) << naoEsperadas().toStdString();
    EXPECT_EQ(grade->item(0, 1)->text(), QString::fromUtf8("CREDIÁRIO"));
    EXPECT_EQ(grade->item(1, 3)->text(), QStringLiteral("57,75"));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Deseja gerar 2 parcelas?")));

    // "Gravar F12": saved, the send dialog answered with its key 1, the NF-e sent.
    QTimer::singleShot(0, [] {
        // This runs from the event loop of the send dialog, because the click below does not
        // return while that dialog is open. The timer must therefore be started before the click.
        if (QWidget* dialogo = QApplication::activeModalWidget())
            QTest::keyClick(dialogo, Qt::Key_1);
    });
    clicar(QStringLiteral("Gravar F12"));
    ASSERT_EQ(m_tela->paginas()->currentIndex(), int(PaginaEnvio)) << naoEsperadas().toStdString();

    const qint64 chaveTabela = m_tela->nota().chaveVendaNFe;
    const QString chave
        = Consulta_Valor_SQL(QStringLiteral("select CHAVE_NFE from VEN_NF where CHAVE_TABELA = ?"), { chaveTabela })
              .toString()
              .trimmed();
    // An NF-e access key has 44 digits; a shorter text means that none was stored for this sale.
    ASSERT_EQ(chave.size(), 44) << naoEsperadas().toStdString();
    EXPECT_EQ(sefaz->situacao(chave), 100);
    // Read back from branch 1's stored file, so the checks below cover what was saved and not what
    // the screen still holds.
    const QString xml = lerArquivo(Arquivo_XML_NFe_Filial(1, chave));
    ASSERT_FALSE(xml.isEmpty());
    // The XML writes the decimal point where the screen and the DANFE show a comma.
    EXPECT_EQ(tag(xml, QStringLiteral("vNF")), QStringLiteral("115.50"));
    // The client's document and address (its name is the homologation notice in this environment).
    EXPECT_EQ(tag(xml, QStringLiteral("CPF")), QStringLiteral("52998224725"));
    // The index counts from 0: the first xLgr is the issuer's address, the second the client's.
    EXPECT_EQ(tag(xml, QStringLiteral("xLgr"), 1), QStringLiteral("RUA AUGUSTA"));

    // The plans, their receivables, the billing and payment groups, and the carrier.
    EXPECT_EQ(
        Consulta_Valor_SQL(
            QStringLiteral("select LIST(CODIGO_PLANO || ':' || CAST(VALOR AS NUMERIC(15, 2)), ' ') from (select * from "
                           "VEN_PLANO where CHAVE_TABELA = ? order by VENCIMENTO)"),
            { chaveTabela })
            .toString(),
        QStringLiteral("7:57.75 7:57.75"));
    // One receivable per instalment, tied to the sale by its key.
    EXPECT_EQ(
        Consulta_Valor_SQL(QStringLiteral("select COUNT(*) from DUP_REC where CHAVE_TABELA_VENDA = ?"), { chaveTabela })
            .toInt(),
        2);
    EXPECT_EQ(tag(xml, QStringLiteral("nDup"), 1), QStringLiteral("002"));
    EXPECT_EQ(tag(xml, QStringLiteral("vDup")), QStringLiteral("57.75"));
    EXPECT_EQ(tag(xml, QStringLiteral("dVenc")), hoje.addDays(30).toString(Qt::ISODate));
    EXPECT_EQ(tag(xml, QStringLiteral("vOrig")), QStringLiteral("115.50"));
    EXPECT_EQ(tag(xml, QStringLiteral("tPag")), QStringLiteral("05"));
    EXPECT_EQ(tag(xml, QStringLiteral("modFrete")), QStringLiteral("1"));
    // CNPJ and xNome also appear in other groups, so the search is narrowed to the text between
    // the transp tags.
    const int inicioTransp = xml.indexOf(QStringLiteral("<transp>"));
    const QString transp = xml.mid(inicioTransp, xml.indexOf(QStringLiteral("</transp>")) - inicioTransp);
    EXPECT_EQ(tag(transp, QStringLiteral("CNPJ")), QStringLiteral("11222333000181"));
    EXPECT_EQ(tag(transp, QStringLiteral("xNome")), QStringLiteral("RAPIDO CARGAS LTDA"));
    EXPECT_EQ(tag(xml, QStringLiteral("qVol")), QStringLiteral("3"));
    EXPECT_EQ(tag(xml, QStringLiteral("esp")), QStringLiteral("CAIXA"));

    // The DANFE drawn from the authorised file.
    const auto componente = TConfigNFE_DFX::CarregarXMLNFe(xml, QLatin1String(dfe::teste::CertificadosTeste::kCnpj));
    ASSERT_TRUE(componente);
    // The cast gives access to the PDF path, and a null result means the component made a report
    // of another type.
    auto* danfe = dynamic_cast<dfe::printing::TDfxDFeDANFeReport*>(componente->DANFE());
    ASSERT_NE(danfe, nullptr);
    // The folder must be set before ImprimirPDF, which writes the file that is read next.
    danfe->setPathPDF(Pasta_PDF_Sistema());
    componente->NotasFiscais()[0].ImprimirPDF();
    // The printed document shows the CPF with its punctuation, 529.982.247-25, while the XML above
    // carries the bare digits.
    const QString texto = dfe::printing::teste::TextoSimplificado(dfe::printing::teste::TextoPDF(danfe->ArquivoPDF()));
    for (const QString& esperado : { QStringLiteral("529.982.247-25"), QStringLiteral("CAMISETA ALGODAO"),
             QStringLiteral("BERMUDA JEANS"), QStringLiteral("115,50"), QStringLiteral("RUA AUGUSTA") })
        EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString() << "\n" << texto.toStdString();
    // Covers the whole run so far: a box that nobody expected fails the test even when the values
    // are right.
    EXPECT_TRUE(mensagens().inesperadas().isEmpty()) << naoEsperadas().toStdString();

    // After the save a tab click does not take the screen off the send page.
    QTabBar* abas = m_tela->paginas()->tabBar();
    QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(PaginaFechamento).center());
    EXPECT_EQ(m_tela->paginas()->currentIndex(), int(PaginaEnvio));
    // The note keeps its own page number, which must stay in step with the tab widget after the
    // refused click.
    EXPECT_EQ(m_tela->nota().pagina, int(PaginaEnvio));

    // "OK" on the send page: a blank NF for the next sale.
    clicar(QStringLiteral("&OK - F12/ESC"));
    EXPECT_TRUE(m_tela->nota().itens.isEmpty());
}

} // namespace
} // namespace pellurix::nfe::teste
