/*
 * Drives one NF through the real widgets from entry to cancellation and checks each stage on two
 * sides, the database and the tax-authority double. The fixture starts the double, writes the
 * branch's settings and swaps the factories behind the screens, and all of this must be in place
 * before the entry screen is created. The key of the saved VEN_NF row then ties the stages
 * together: it finds the status, the NF-e key known to the double, and the row to select in the
 * manager. Modal windows and questions block the caller, so their answers are queued before the
 * click that raises them.
 */
#include "config/ConfigNFE_DFX.h"
#include "dfe/core/tests/CertificadosTeste.h"
#include "dfe/core/tests/EsquemasTeste.h"
#include "dfe/printing/ui/DANFeRL.h"
#include "nfe/emission/FechamentoGravacaoNF.h"
#include "nfe/emission/GerenciadorNFeAcoes.h"
#include "nfe/emission/ImpressaoDANFE.h"
#include "nfe/emission/tests/ApoioGravacaoNF.h"
#include "nfe/emission/forms/TF_Cons_VenNF.h"
#include "nfe/entry/DestinatarioNF.h"
#include "nfe/entry/forms/TF_NF010_Dados_Entra.h"
#include "platform/Caminhos.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "shared/fiscal/ArquivosXmlNFe.h"
#include "shared/sistema/VariaveisGlobais.h"
#include "testsupport/sefaz/SefazTeste.h"
#include "testsupport/sefaz/InstalacaoSefazTeste.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

// The road through the program's own screens: an NF on the entry screen saved with F12 and sent by the
// emission steps to the tax-authority double, then cancelled from the NF manager's screen opened by the entry
// screen's manager button.
namespace pellurix::nfe {
namespace {

using dfe::teste::CertificadosTeste;

// Turns the wait function of the emission steps into a no-op, so pauses taken through it cost no
// test time. The other steps stay as the base class supplies them, which is what lets the NF
// really reach the double.
class ServicosRoteiro : public ServicosEmissaoNF {
public:
    ServicosRoteiro() { passosNFe().dormir = [](int) {}; }
};

class RoteiroTelaNFe : public BaseGravacaoNF {
protected:
    void SetUp() override
    {
        BaseGravacaoNF::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // setup would go on over a half-prepared base.
        if (HasFatalFailure())
            return;
        // A skip leaves SetUp at once and the test body does not run, but TearDown still does,
        // with sefaz null.
        if (dfe::teste::pastaEsquemas().isEmpty())
            GTEST_SKIP() << "pasta dos esquemas oficiais não encontrada";
        pastasFiscais().sPastaNFeLog20 = sessao().sPastaSistema + QStringLiteral("NFe\\Log20");
        // Derived from the log folder set just above, so the two assignments cannot change places.
        pastasFiscais().sPastaXmlNFe = Pasta_XML_Filial(pastasFiscais().sPastaNFeLog20, 1);
        QString erro;
        // The double is started for DF, the same state as EMPRESA-UF below and as the customer's
        // address in the test.
        sefaz = ::pellurix::teste::iniciarSefazTeste(pasta(QStringLiteral("servicos.ini")), erro, QStringLiteral("DF"));
        ASSERT_TRUE(sefaz) << erro.toStdString();
        ASSERT_EQ(::pellurix::teste::instalarEsquemasECertificado().toStdString(), "");
        // Each pair is written for branch "1", the branch whose XML folder was chosen above. The
        // password comes from the test certificate's own class, so it follows the certificate if
        // that changes. The status list holds 100, the status the test expects after sending, when
        // it also expects the DANFE screen to open.
        const char* const valores[][2] = { { "Nota_Fiscal_Eletronica_Senha_Certificado", CertificadosTeste::kSenha },
            { "EMPRESA-CGC", "11.222.333/0001-81" }, { "EMPRESA-UF", "DF" }, { "EMPRESA-NOME_FANTASIA", "PELLURIX DEMO" },
            { "EMPRESA-ENDERECO", "SCS QUADRA 2" }, { "EMPRESA-NUMERO", "10" }, { "EMPRESA-BAIRRO", "ASA SUL" },
            { "EMPRESA-CIDADE", "BRASILIA" }, { "EMPRESA-CIDADE-CODIGO", "5300108" }, { "EMPRESA-CEP", "70000-000" },
            { "EMPRESA-TELEFONE1", "(61) 3333-4444" }, { "NOTA_FISCAL_ELETRONICA_AMBIENTE", "1" },
            { "Nota_Fiscal_Eletronica_FormaEmissao", "NORMAL ON-LINE" },
            { "NOTA_FISCAL_ELETRONICA_TIPO_SINCRONIA", "SINCRONO" }, { "Nota_Fiscal_Eletronica_Fuso", "-03:00" },
            { "NFE_STATUS_VALIDO_PARA_IMPRESSAO_DANFE", "|100|150|" }, { "NOTA_FISCAL_CONSUMIDOR_ELETRONICA_CONTINGENCIA", "" },
            { "GERAL-ALIQ_APROX_TRIB_FEDERAIS", "4,2" }, { "GERAL-ALIQ_APROX_TRIB_ESTADUAIS", "12" },
            { "GERAL-ALIQ_APROX_TRIB_MUNICIPAIS", "0" } };
        for (const auto& kv : valores)
            ASSERT_TRUE(ConfigGrava_Filial(QString::fromUtf8(kv[0]), QString::fromUtf8(kv[1]), QString(), QStringLiteral("1")));
        // UPDATE OR INSERT with MATCHING leaves exactly this operation whether or not the database
        // already had code 003.
        executarSql({ "UPDATE OR INSERT INTO NAT_OPERACAO_NOVA (CODIGO, DESCRICAO, FINALIDADE) VALUES ('003', "
                      "'VENDA DE MERCADORIA', 'VENDA') MATCHING (CODIGO)" });
        // The layout asked for is ignored: each request gets the same report class.
        definirFabricaDANFE([](LayoutDANFE) -> std::unique_ptr<dfe::printing::TDfxDFeDANFeReport> {
            return std::make_unique<dfe::printing::TDfxNFeDANFeRL>();
        });
        // Records the XML path instead of showing the print screen. The lambda holds the fixture's
        // address, so it has to be removed before the fixture goes away.
        definirTelaDANFE([this](TelaDANFE& tela) { telasDANFE << tela.sArquivoXML; });
        TF_NF010_Dados_Entra::definirServicos([] { return std::make_unique<ServicosRoteiro>(); });
        // Opens the real manager screen over the active window, so the answer given there travels
        // back to the entry screen through the normal return value.
        definirAberturaGerenciadorNF([](const OrigemGerenciadorNF& origem) {
            return TF_Cons_VenNF::Abre_Gerenciador_NF(QApplication::activeWindow(), origem);
        });
    }
    // Closes the screen first, then reads the double's errors, and only then removes the hooks, so
    // whatever the close sets off still finds the services it was opened with.
    void TearDown() override
    {
        // Null when the test never created the screen or it has already been destroyed. The items
        // are dropped first so that the close acts on an NF without items.
        if (m_tela) {
            m_tela->nota().itens.clear();
            m_tela->close();
        }
        QApplication::processEvents();
        // The double is missing when SetUp skipped or failed early. Joining its errors makes a
        // failure print all of them.
        if (sefaz) {
            EXPECT_EQ(sefaz->erros().join(QLatin1Char('\n')).toStdString(), "");
        }
        // These hooks live outside the fixture and would otherwise carry over into the next test,
        // one of them with a dangling fixture pointer.
        definirAberturaGerenciadorNF({});
        TF_NF010_Dados_Entra::definirServicos(nullptr);
        definirTelaDANFE({});
        definirFabricaDANFE({});
        definirAmbienteWebServicesNFe({});
        BaseGravacaoNF::TearDown();
    }
    std::unique_ptr<::pellurix::teste::SefazTeste> sefaz;
    QStringList telasDANFE;
    // Becomes null by itself when the widget is destroyed, which is what TearDown relies on.
    QPointer<TF_NF010_Dados_Entra> m_tela;
};

TEST_F(RoteiroTelaNFe, GravadaComF12EnviadaECanceladaPeloGerenciador)
{
    escolha = EscolhaEnvioNF::Enviar;
    m_tela = new TF_NF010_Dados_Entra();
    m_tela->show();
    QApplication::processEvents();
    m_tela->nota() = notaExemplo();
    // A reference into the screen's own NF, taken after the example was assigned, so the lines
    // below edit what F12 will save.
    CabecalhoNF& c = m_tela->nota().cab;
    c.dataEmissao = QDate::currentDate();
    c.nomeCliente = QStringLiteral("JOSE DA SILVA");
    c.cnpjCpf = QStringLiteral("12345678909");
    c.indiceIndicadorIE = IndicadorNaoContribuinte; // as typing the CPF sets it
    c.endereco = QStringLiteral("RUA A");
    c.numero = QStringLiteral("10");
    c.bairro = QStringLiteral("CENTRO");
    c.cidade = QStringLiteral("BRASILIA");
    c.codigoCidade = QStringLiteral("5300108");
    c.estado = QStringLiteral("DF");
    c.cep = QStringLiteral("70000-000");
    for (ItemNF& item : m_tela->nota().itens)
        item.NCM = QStringLiteral("61091000");
    // The page is changed on the NF itself, behind the widgets, so the screen has to be refreshed
    // before the key is handled.
    Muda_Pagina(m_tela->nota(), PaginaFechamento);
    m_tela->atualizarTela();
    QKeyEvent f12(QEvent::KeyPress, Qt::Key_F12, Qt::NoModifier);
    // The key goes straight to the screen's key preview, so the test does not depend on which
    // widget has the focus.
    m_tela->previsualizarTecla(&f12);
    QApplication::processEvents();
    const qint64 chave = m_tela->nota().chaveVendaNFe;
    // Zero or less would mean that no sale was saved, and every query below searches by this key.
    ASSERT_GT(chave, 0);
    const QString status = Consulta_Valor_SQL(QStringLiteral("SELECT STATUS_NF FROM VEN_NF WHERE CHAVE_TABELA = ?"), { chave })
                               .toString()
                               .trimmed();
    // On failure the unexpected messages are printed, since they tell why the NF stopped before
    // status 100.
    ASSERT_EQ(status, QStringLiteral("100")) << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
    // Read from the saved row and then looked up in the double, which proves that both hold the
    // same NF-e key.
    const QString chaveNFe = Consulta_Valor_SQL(QStringLiteral("SELECT CHAVE_NFE FROM VEN_NF WHERE CHAVE_TABELA = ?"), { chave })
                                 .toString()
                                 .trimmed();
    EXPECT_EQ(sefaz->situacao(chaveNFe), 100);
    EXPECT_EQ(telasDANFE.size(), 1); // the DANFE print screen was opened for its XML
    // Two units of PR leave the stock with the sale: 98 here, and 100 again once the cancellation
    // has returned them.
    EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("SELECT ESTOQUE_ATUAL_FILIAL1 FROM PRODUTOS WHERE CODIGO = 'PR'")).toInt(), 98);

    // The manager's button: the manager's screen lists the NF; "Cancelar NF" answers the cancellation, which the
    // entry screen carries out against the double.
    bool gerenciadorAberto = false;
    // Queued before the button is clicked, because the manager runs modally and the click does not
    // return until it closes. The timer fires inside that modal loop; with no manager on top it
    // returns and the flag stays false, which the test reports afterwards.
    QTimer::singleShot(0, [&gerenciadorAberto, chave] {
        auto* g = qobject_cast<TF_Cons_VenNF*>(QApplication::activeModalWidget());
        if (!g)
            return;
        gerenciadorAberto = true;
        // The list and the grid share their row order, so the index found in one selects the NF in
        // the other.
        for (int i = 0; i < g->lista().linhas.size(); ++i)
            if (g->lista().linhas[i].chaveTabela == chave)
                g->grade()->setCurrentCell(i, 0);
        g->botao(QStringLiteral("BtnCancelarNFe"))->click();
        // Should the button leave the manager open, this closes it, so the test fails on its
        // checks instead of hanging.
        if (g->isVisible())
            g->reject();
    });
    // Inside the deadline no question of it is asked.
    mensagens().responder({ RespSim, RespSim, RespSim, RespOK });
    // The reason for cancelling, queued like the replies above because it is asked for while the
    // click is still running.
    entradas().digitar(QStringLiteral("CLIENTE DESISTIU DA COMPRA"));
    m_tela->findChild<QPushButton*>(QStringLiteral("BtnGerenciadorNFs"))->click();
    QApplication::processEvents();
    EXPECT_TRUE(gerenciadorAberto);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Cancelamento efetuado com SUCESSO dentro do prazo!")))
        << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
    // The two sides note the cancellation differently: the double answers 101 for the key, while
    // the program's row keeps 135.
    EXPECT_EQ(sefaz->situacao(chaveNFe), 101);
    EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("SELECT STATUS_NF FROM VEN_NF WHERE CHAVE_TABELA = ?"), { chave }).toString().trimmed(),
        QStringLiteral("135"));
    EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("SELECT CANCELADO FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { chave }).toString().trimmed(),
        QStringLiteral("S"));
    // No receivable of the cancelled sale may remain.
    EXPECT_EQ(contar("DUP_REC", chave, "CHAVE_TABELA_VENDA"), 0);
    // 98 plus the two returned units gives 100.
    EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("SELECT ESTOQUE_ATUAL_FILIAL1 FROM PRODUTOS WHERE CODIGO = 'PR'")).toInt(), 100);
    EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("SELECT ESTOQUE_ATUAL_FILIAL1 FROM PRODUTOS WHERE CODIGO = 'P2'")).toInt(), 50);
}

} // namespace
} // namespace pellurix::nfe
