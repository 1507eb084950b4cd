#include "config/ConfigNFE_DFX.h"
#include "dfe/core/tests/CertificadosTeste.h"
#include "platform/Relogio.h"
#include "purchases/forms/TFDistribuicaoDFe.h"
#include "purchases/forms/TF_Compras_novo.h"
#include "purchases/forms/TF_ConciliaProduto.h"
#include "purchases/forms/TF_ImportXml_Edit.h"
#include "purchases/forms/TF_ImportacaoNFE.h"
#include "purchases/tests/NotaFornecedorTeste.h"
#include "registry/products/forms/TF_Produtos.h"
#include "shared/config/Configuracao.h"
#include "shared/consultas/ConsultasRoteirizadas.h"
#include "shared/data/DadosCad.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "shared/forms/TRealEdit.h"
#include "shared/ini/ArquivoIni.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/Literais.h"
#include "testsupport/janelas/JanelaAtiva.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <memory>

namespace pellurix::compras {
namespace {

using ::pellurix::teste::d;
using ::pellurix::teste::t;
using ::pellurix::teste::valorSql;

// The download screen as the buyer leaves it: the file chosen, branch 1.
class DownloadEscolhidoImportacao : public FormularioConsulta {
public:
    explicit DownloadEscolhidoImportacao(QString arquivo)
        : m_arquivo(std::move(arquivo))
    {
    }
    void ajustar(const QVariantMap&) override { }
    // Answers OK at once without showing a window, so the caller goes straight on to read the
    // fields.
    int executar() override { return ResultadoOK; }
    // The caller reads the form's result by component name. A name outside this map gives an
    // invalid QVariant, so a field newly read by the purchase screen has to be added here. The
    // typed key is empty on purpose: the invoice comes from the chosen file.
    QVariant campo(const QString& nome) const override
    {
        const QVariantMap campos { { t("XMLSelecionado"), true }, { t("ArquivoXML"), m_arquivo }, { t("Filial"), 1 },
            { t("cbbC_Filial.ItemIndex"), 0 }, { t("edtChave"), QString() } };
        return campos.value(nome);
    }

private:
    QString m_arquivo;
};

// Runs `acao` on the modal screen once it is the one in front: wait windows run event loops before it and
// other screens open over it, so it is looked for until then.
template <class Tela> void quandoAbrirImportacao(std::function<void(Tela&)> acao)
{
    // Must be set up before the click that opens the screen, because that click returns only after
    // the modal screen has closed. The timer fires inside the screen's own event loop.
    auto* relogio = new QTimer(qApp);
    // The counter is shared through a pointer because the lambda is not mutable: it may change
    // what the pointer refers to, but not its own captures.
    auto tentativas = std::make_shared<int>(0);
    QObject::connect(relogio, &QTimer::timeout, relogio, [relogio, acao = std::move(acao), tentativas] {
        for (QWidget* janela : QApplication::topLevelWidgets()) {
            auto* tela = qobject_cast<Tela*>(janela);
            // Being visible is not enough, as another modal screen may lie on top. With two waits
            // pending, each one acts when its own class of screen comes to the front.
            if (tela && tela->isVisible() && QApplication::activeModalWidget() == tela) {
                // Stopped before the action runs, since the action may open further modal screens
                // whose event loops would let this timer fire again and repeat it.
                relogio->stop();
                // Deletion is deferred because this code is still running inside the timer's own
                // signal, and the lambda with its captures belongs to that connection.
                relogio->deleteLater();
                acao(*tela);
                // An action that leaves its screen open, for example after a failed ASSERT that
                // returned from the lambda early, would block the test forever. The failure is
                // recorded and the screen rejected so that the opening click can return.
                if (tela->isVisible()) {
                    ADD_FAILURE() << tela->metaObject()->className() << " stayed open";
                    tela->reject();
                }
                return;
            }
        }
        // With a tick every 10 ms, 500 fruitless looks amount to about five seconds. A wait
        // scheduled early also spends this time while other screens are in front.
        if (++*tentativas > 500) {
            relogio->stop();
            relogio->deleteLater();
            ADD_FAILURE() << "the screen was not shown";
        }
    });
    relogio->start(10);
}

// The purchase screen's "Importar XML" with a signed supplier invoice: the import screen matches and hands
// over, and the purchase saves.
class TelaImportacaoNFe : public BancoTeste {
protected:
    // Prepares the register, the invoice file and the form registrations, but not the purchase
    // screen, so that a test can still change products or the file before opening it.
    void SetUp() override
    {
        BancoTeste::SetUp();
        // The invoice's due dates below are counted from this month, so the clock is held still to
        // keep the results independent of the day the tests run.
        plataforma::fixarRelogio(QDateTime(QDate(2024, 5, 10), QTime(10, 0)));
        // The installation trusts the authorities that issued the suppliers' test certificates.
        ASSERT_TRUE(Grava_Valor_Ini(arquivoConfigIB(), QStringLiteral("DIVERSOS"), kChaveArquivoCAsFiscal,
            dfe::teste::CertificadosTeste::instancia().arquivo(QStringLiteral("ca.pem"))));
        // CAF carries the barcode of the invoice's first item but another name, while ACU has no
        // barcode and carries the second item's exact name. Thus one item is matched by barcode
        // and the other by name.
        executarSql({
            "INSERT INTO PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, MEDIDA, CODIGO_MERCOSUL, CODIGO_BARRA, PCO_CUSTO, "
            "ESTOQUE_ATUAL_FILIAL1) VALUES ('CAF', 'CAF', 'CAFE 500G', 'UN', '09012100', '7891000100103', 8, 0)",
            "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) VALUES (900, 'CAF', 1, 16)",
            "INSERT INTO PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, MEDIDA, CODIGO_MERCOSUL, PCO_CUSTO, "
            "ESTOQUE_ATUAL_FILIAL1) VALUES ('ACU', 'ACU', 'ACUCAR CRISTAL 1KG', 'KG', '17019900', 3, 0)",
            "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) VALUES (901, 'ACU', 1, 6)",
            "UPDATE OR INSERT INTO NAT_OPER (CODIGO_NATUREZA, TIPO, NOME) VALUES (1.102, 'ENTRADA', 'COMPRA') "
            "MATCHING (CODIGO_NATUREZA)",
            "UPDATE OR INSERT INTO CCUSTOS (CODIGO, NOME) VALUES (2, 'COMPRAS') MATCHING (CODIGO)",
        });
        // The values are chosen to exercise decimals: 1.2345 x 10.1234567891 is 12.4974..., which
        // gives the item total of 12.50. The three instalments fall on 10 June, 10 July and 10
        // August and add up to 11.00 + 11.00 + 11.50 = 33.50.
        m_nota = teste::notaAjustada([](dfe::nfe::TNFe& nfe) {
            auto& cafe = nfe.Det[0].Prod;
            cafe.cEAN = t("7891000100103");
            cafe.qCom = d("1.2345");
            cafe.vUnCom = d("10.1234567891");
            cafe.vProd = d("12.50");
            nfe.Det[1].Prod.cEAN = t("7891000200100");
            for (int p = 1; p <= 3; ++p)
                nfe.Cobr.Dup.New()
                    = { QStringLiteral("00%1").arg(p), QDate(2024, 5 + p, 10), p < 3 ? d("11.00") : d("11.50") };
        });
        ASSERT_TRUE(m_pasta.isValid());
        m_arquivo = m_pasta.filePath(m_nota.chave + t("-nfe.xml"));
        QFile f(m_arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(m_nota.xml);
        f.close();
        // The factory registered below captures this local copy rather than the fixture, so it
        // does not depend on a fixture object that is destroyed after its test.
        const QString arquivo = m_arquivo;
        registrarFormularioConsulta(
            t("TFDistribuicaoDFe"), [arquivo] { return std::make_unique<DownloadEscolhidoImportacao>(arquivo); });
        registrarTelaImportacaoNFe();
        consultas().abrirFormulariosRegistrados();
    }
    void TearDown() override
    {
        // The pointer is null when the test never opened the purchase screen, or when the screen
        // has already been destroyed.
        if (m_tela) {
            m_tela->definirEstado(EstadoTela::Inativo);
            m_tela->close();
        }
        // No event loop runs at this point, so objects waiting on deleteLater are destroyed
        // explicitly, before the clock and the database environment are taken down beneath them.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The registration is global, so an opener that does nothing replaces the one made in
        // SetUp and the next test does not inherit it.
        registrarTelaDistribuicaoDFe([](const QString&, std::function<void()>) {});
        plataforma::fixarRelogio({});
        BancoTeste::TearDown();
    }
    // Creates the purchase screen on first use and returns the same one afterwards. Changes to the
    // register that must precede the import belong before the first call.
    TF_Compras_novo* tela()
    {
        if (!m_tela) {
            m_tela = new TF_Compras_novo();
            EXPECT_TRUE(mostrarAtiva(*m_tela));
        }
        return m_tela;
    }

    teste::NotaFornecedor m_nota;
    QTemporaryDir m_pasta;
    QString m_arquivo;
    // A guarded pointer, because the window can be destroyed by Qt outside the fixture's control;
    // it then reads as null instead of dangling.
    QPointer<TF_Compras_novo> m_tela;
};

// Follows the whole successful path: both items match by themselves, F12 finishes the import, the
// purchase receives the data, and the save is checked in the tables.
TEST_F(TelaImportacaoNFe, ImportadaConcluidaEGravada)
{
    TF_Compras_novo* compra = tela();
    quandoAbrirImportacao<TF_ImportacaoNFE>([this](TF_ImportacaoNFE& importacao) {
        EXPECT_EQ(importacao.dbgrd->rowCount(), 2);
        EXPECT_EQ(importacao.dbgrdC_Itens->rowCount(), 2) << "barcode and name";
        EXPECT_TRUE(importacao.LBItensNaoConciliados1->text().isEmpty());
        // Quantity and unit price are shown with the invoice's full precision, four and ten
        // decimals, using the decimal comma.
        EXPECT_EQ(importacao.dbgrd->item(0, 5)->text(), t("1,2345"));
        EXPECT_EQ(importacao.dbgrd->item(0, 6)->text(), t("10,1234567891"));
        // The answer is queued first because the confirmation is asked and answered inside the key
        // press itself.
        mensagens().responder(RespSim);
        QTest::keyClick(&importacao, Qt::Key_F12);
    });
    compra->BtnImportar->click();
    EXPECT_TRUE(mensagens().exibiu(t("Confirma a importação dos itens?")));
    EXPECT_FALSE(mensagens().exibiu(t("Existe Itens Não Conciliados")));

    EXPECT_EQ(compra->C_Chave_NF_e->text(), m_nota.chave);
    EXPECT_EQ(compra->C_NumeroDoc->text(), t("4512"));
    EXPECT_EQ(compra->C_NomeForn->text(), t("EMPRESA DE TESTE LTDA"));
    EXPECT_EQ(compra->C_TipoPag->currentIndex(), 2);
    ASSERT_EQ(compra->documento().itens.size(), 2);
    ASSERT_EQ(compra->documento().duplicatas.size(), 3);
    // A duplicate's number is the invoice number followed by its two-digit position: 4512 and the
    // third instalment give 4512/03.
    EXPECT_EQ(compra->documento().duplicatas[2].numeroDoc, t("4512/03"));

    compra->BtnProsseguirClick();
    // Answers are given in the order the save asks its questions, so a new question in that path
    // shifts them.
    mensagens().responder({ RespSim, RespNao });
    entradas().escolher(3);
    compra->Btn_Gravar->click();
    EXPECT_TRUE(mensagens().inesperadas().isEmpty()) << mensagens().inesperadas().join(t("\n")).toStdString();

    // The highest key is taken as the purchase just saved. If nothing was saved the text is empty,
    // and the assertion below prints the messages seen so the refusal can be read.
    const QString chave = valorSql(t("SELECT MAX(CHAVE_COMPRA) FROM COM_BASIC"));
    QStringList vistas;
    for (const auto& r : mensagens().registros())
        vistas << r.titulo + t(": ") + r.texto;
    ASSERT_FALSE(chave.isEmpty()) << vistas.join(t("\n")).toStdString();
    EXPECT_EQ(valorSql(t("SELECT CHAVE_NF_E FROM COM_BASIC WHERE CHAVE_COMPRA = ?"), { chave }), m_nota.chave);
    EXPECT_EQ(valorSql(t("SELECT F.CGC_CPF FROM COM_BASIC C JOIN FORNECE F ON F.CODIGO = C.CODIGO_FORNECEDOR "
                         "WHERE C.CHAVE_COMPRA = ?"),
                  { chave }),
        t("11.222.333/0001-81"));
    // The stored unit price is rounded to eight decimals, so 10.1234567891 becomes 10.12345679,
    // while the quantity 1.2345 is kept whole. SQL gives a decimal point where the screen showed a
    // comma.
    EXPECT_EQ(valorSql(t("SELECT QTDE || '|' || VR_UNITARIO_NF || '|' || CFOP_ITEM || '|' || SITUACAO_TRIB FROM "
                         "COM_ITENS WHERE CHAVE_COMPRA = ? AND CODIGO_PRODUTO = 'CAF'"),
                  { chave }),
        t("1.2345|10.12345679|2.102|000"))
        << "a supplier of another state than the installation's (DF): an interstate entry";
    // The inner query sorts because LIST joins the values in the order in which it receives the
    // rows.
    EXPECT_EQ(valorSql(t("SELECT LIST(NUMERO_DOC, ',') FROM (SELECT NUMERO_DOC FROM DUP_PAG WHERE NUMERO_COMPRA = ? "
                         "ORDER BY NUMERO_DOC)"),
                  { chave }),
        t("4512/01,4512/02,4512/03"));
    // What the products learned from the invoice, for the next one of this supplier.
    EXPECT_EQ(valorSql(t("SELECT COD_OUTROS_DISTRIBUIDORES FROM PRODUTOS WHERE CODIGO = 'CAF'")), t("|001|"));
    // This item was matched by name and not by code, yet its product also keeps the supplier's
    // code, 002, between bars.
    EXPECT_EQ(valorSql(t("SELECT COD_OUTROS_DISTRIBUIDORES FROM PRODUTOS WHERE CODIGO = 'ACU'")), t("|002|"));
}

// "&Igualar Produto": the register takes the invoice's name, barcode and NCM with an audit line; when the
// register refuses the write, the matched item is as it was.
TEST_F(TelaImportacaoNFe, IgualarReescreveOCadastroOuNada)
{
    TF_Compras_novo* compra = tela();
    quandoAbrirImportacao<TF_ImportacaoNFE>([this](TF_ImportacaoNFE& importacao) {
        importacao.selecionaItem(0);
        // Scheduled inside the outer action: the editor opens over the import screen, and this
        // wait must exist before the click that opens it.
        quandoAbrirImportacao<TF_ImportXml_Edit>([](TF_ImportXml_Edit& editor) { editor.btnConcluir->click(); });
        importacao.btnIgualar->click();
        EXPECT_EQ(valorSql(t("SELECT NOME || '|' || CODIGO_MERCOSUL FROM PRODUTOS WHERE CODIGO = 'CAF'")),
            t("CAFE TORRADO 500G|22030000"));
        EXPECT_EQ(valorSql(t("SELECT COUNT(*) FROM AUDITOR WHERE HISTORICO STARTING WITH ?"),
                      { t("ALTEROU PRODUTO / CAFE TORRADO 500G - 'CAF'") }),
            t("1"));

        // The division by zero makes any later update of PRODUTOS fail. It is created only after
        // the first item was rewritten, so the same button is seen once succeeding and once
        // refused.
        executarSql({ "CREATE TRIGGER T_FALHA_PRODUTO FOR PRODUTOS BEFORE UPDATE AS DECLARE I INTEGER; BEGIN I = 1 / "
                      "0; END" });
        importacao.selecionaItem(1);
        mensagens().responder(RespOK);
        quandoAbrirImportacao<TF_ImportXml_Edit>([](TF_ImportXml_Edit& editor) { editor.btnConcluir->click(); });
        importacao.btnIgualar->click();
        EXPECT_TRUE(mensagens().exibiu(t("O cadastro do produto não foi alterado")));
        EXPECT_EQ(valorSql(t("SELECT NOME FROM PRODUTOS WHERE CODIGO = 'ACU'")), t("ACUCAR CRISTAL 1KG"));
        // The refused write must not drop the match either, so the matched grid is searched for
        // the product's code wherever its row stands.
        bool achou = false;
        for (int linha = 0; linha < importacao.dbgrdC_Itens->rowCount(); ++linha)
            achou = achou || importacao.dbgrdC_Itens->item(linha, 1)->text() == QLatin1String("ACU");
        EXPECT_TRUE(achou);
        importacao.selecionaItem(0);
        mensagens().responder(RespSim);
        importacao.btnCancelar->click();
    });
    compra->BtnImportar->click();
    EXPECT_TRUE(mensagens().inesperadas().isEmpty()) << mensagens().inesperadas().join(t("\n")).toStdString();
}

// An item the register does not know by barcode, learned code or name goes to the assistant when the screen
// opens: its related product confirmed, the item editor, and the supplier's code travels to the purchase.
TEST_F(TelaImportacaoNFe, AssistenteConfirmaProdutoRelacionado)
{
    // The shorter name no longer equals the invoice's, so item 2 is not matched by itself and the
    // assistant opens with ACU as its single candidate.
    executarSql(
        { "UPDATE PRODUTOS SET NOME = 'ACUCAR 1KG', COD_OUTROS_DISTRIBUIDORES = '|002|' WHERE CODIGO = 'ACU'" });
    TF_Compras_novo* compra = tela();
    quandoAbrirImportacao<TF_ConciliaProduto>([this](TF_ConciliaProduto& escolha) {
        EXPECT_EQ(escolha.lbContador->text(), t("1/1"));
        EXPECT_EQ(escolha.lbItem->text(), t("Item 02"));
        EXPECT_FALSE(escolha.btnPular->isEnabled());
        // A failed ASSERT inside a lambda leaves that lambda and not the test; the helper then
        // closes the screen that stayed open.
        ASSERT_EQ(escolha.DBGrid1->rowCount(), 1);
        EXPECT_EQ(escolha.DBGrid1->item(0, 1)->text(), t("ACU"));
        quandoAbrirImportacao<TF_ImportXml_Edit>([](TF_ImportXml_Edit& editor) { editor.btnConcluir->click(); });
        // Both waits are scheduled before F12, since confirming the product opens the editor and
        // then leads back to the import screen without returning here in between.
        quandoAbrirImportacao<TF_ImportacaoNFE>([this](TF_ImportacaoNFE& importacao) {
            EXPECT_EQ(importacao.dbgrdC_Itens->rowCount(), 2);
            EXPECT_TRUE(importacao.LBItensNaoConciliados1->text().isEmpty());
            mensagens().responder(RespSim);
            importacao.btnFinalizar->click();
        });
        QTest::keyClick(&escolha, Qt::Key_F12);
    });
    compra->BtnImportar->click();
    QStringList vistas;
    for (const auto& r : mensagens().registros())
        vistas << r.titulo + t(": ") + r.texto;
    ASSERT_EQ(compra->documento().itens.size(), 2) << vistas.join(t("\n")).toStdString();
    const auto& acucar = compra->documento().itens.at(1);
    EXPECT_EQ(acucar.codigo, t("ACU"));
    // The supplier's code goes to the purchase item bare, as 002, while the list of learned codes
    // holds it between bars, as |002|.
    EXPECT_EQ(acucar.pesquisa1, t("002"));
    EXPECT_EQ(acucar.codOutrosDistribuidores, t("|002|"));
    EXPECT_TRUE(mensagens().inesperadas().isEmpty()) << mensagens().inesperadas().join(t("\n")).toStdString();
}

// A click on an unmatched item whose barcode the register has by now offers the match; Sim matches it.
TEST_F(TelaImportacaoNFe, CliqueConciliaPeloCodigoDeBarras)
{
    executarSql({ "UPDATE PRODUTOS SET NOME = 'ACUCAR 1KG' WHERE CODIGO = 'ACU'" });
    TF_Compras_novo* compra = tela();
    quandoAbrirImportacao<TF_ConciliaProduto>([this](TF_ConciliaProduto& escolha) {
        // Cancelling the assistant brings the import screen forward with item 2 still unmatched,
        // so its wait has to be in place before that cancel.
        quandoAbrirImportacao<TF_ImportacaoNFE>([this](TF_ImportacaoNFE& importacao) {
            EXPECT_EQ(importacao.LBItensNaoConciliados1->text(), t("2"));
            // The barcode enters the register while the import screen is already open, so the
            // match offered next comes from a fresh lookup at the click and not from the automatic
            // pass.
            executarSql({ "UPDATE PRODUTOS SET CODIGO_BARRA = '7891000200100' WHERE CODIGO = 'ACU'" });
            importacao.selecionaItem(1);
            mensagens().responder(RespSim);
            // The signal is emitted directly because selecting the row from code is not a click
            // and raises no cellClicked.
            emit importacao.dbgrd->cellClicked(importacao.dbgrd->currentRow(), 1);
            EXPECT_TRUE(mensagens().exibiu(t("[ITEM]2 [CODIGO DE BARRAS] 7891000200100 [NOME] ACUCAR CRISTAL 1KG")));
            EXPECT_TRUE(importacao.LBItensNaoConciliados1->text().isEmpty());
            EXPECT_EQ(importacao.dbgrdC_Itens->rowCount(), 2);
            mensagens().responder(RespSim);
            importacao.btnCancelar->click();
        });
        escolha.btnCancelar->click();
    });
    compra->BtnImportar->click();
    EXPECT_TRUE(mensagens().inesperadas().isEmpty()) << mensagens().inesperadas().join(t("\n")).toStdString();
}

// Abandoned: the question first (Não keeps the screen), then nothing of the invoice reaches the purchase.
TEST_F(TelaImportacaoNFe, CanceladaPerguntaEAbandonaACompra)
{
    TF_Compras_novo* compra = tela();
    quandoAbrirImportacao<TF_ImportacaoNFE>([this](TF_ImportacaoNFE& importacao) {
        // The same question is asked twice, by Escape and by the button, and each needs its own
        // queued answer.
        mensagens().responder(RespNao);
        QTest::keyClick(&importacao, Qt::Key_Escape);
        EXPECT_TRUE(importacao.isVisible());
        mensagens().responder(RespSim);
        importacao.btnCancelar->click();
    });
    compra->BtnImportar->click();
    EXPECT_TRUE(mensagens().exibiu(t("Os dados não serão salvos, deseja sair mesmo assim?")));
    EXPECT_TRUE(compra->documento().itens.isEmpty());
    EXPECT_TRUE(compra->C_Chave_NF_e->text().isEmpty());
    EXPECT_EQ(compra->estado(), EstadoTela::Inativo);
}

// A forged file never opens the import screen and leaves the purchase abandoned.
TEST_F(TelaImportacaoNFe, ArquivoAlteradoRecusado)
{
    QFile f(m_arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // One letter of a product name changes, so the file stays well-formed with the same key and
    // name but no longer agrees with its signature. The copy keeps the fixture's invoice
    // unaltered.
    f.write(QByteArray(m_nota.xml).replace("CAFE TORRADO", "CAFE TORRADA"));
    f.close();
    mensagens().responder(RespOK);
    tela()->BtnImportar->click();
    EXPECT_TRUE(mensagens().exibiu(t("assinatura digital da NF-e não foi confirmada")));
    // A complete import records this supplier; the refusal must come before that, leaving no row
    // behind.
    EXPECT_EQ(valorSql(t("SELECT COUNT(*) FROM FORNECE WHERE CGC_CPF = '11.222.333/0001-81'")), t("0"));
    EXPECT_TRUE(tela()->documento().itens.isEmpty());
}

// The import screen over a signed invoice, without the purchase screen around it (no matching assistant).
std::unique_ptr<ImportacaoNFe> importacaoDaNota(const teste::NotaFornecedor& nota)
{
    const LeituraNFeFornecedor leitura = Le_NFe_Fornecedor(nota.xml);
    // EXPECT is used because a fatal ASSERT cannot stand in a function that returns a value. The
    // null result passes the failure on, and callers assert on it.
    EXPECT_TRUE(leitura.nfe) << leitura.erro.toStdString();
    if (!leitura.nfe)
        return nullptr;
    auto importacao = std::make_unique<ImportacaoNFe>(*leitura.nfe);
    importacao->Concilia_Itens_Automaticamente();
    return importacao;
}

// "&Cad Produto" clones a base product with the item's name and barcode; its save matches the item and, by the
// repeated pass, the other item of that barcode. Registering that barcode again finds the product and writes no
// second one. "&Alterar Cadastro" edits the matched product and its save reaches the matched row.
TEST_F(TelaImportacaoNFe, CadastroPelaImportacaoUmProdutoPorCodigoDeBarras)
{
    // Item 1 is the demo product; items 2 and 3 share a barcode no product has.
    executarSql({ "UPDATE OR INSERT INTO NCM (COD_NCM, SEQUENCIA, DESCRICAO) VALUES ('96081000', 1, 'CANETAS') "
                  "MATCHING (COD_NCM)",
        "UPDATE OR INSERT INTO ALIQ_ICMS_INTERESTADUAIS (UF_ORIGEM, UF_DESTINO, ALIQ_INTERESTADUAL) VALUES ('DF', "
        "'DF', 18) "
        "MATCHING (UF_ORIGEM, UF_DESTINO)",
        "UPDATE PRODUTOS_TRIB SET ALIQ_ICMS_INTERNA = 18",
        "UPDATE PRODUTOS SET CODIGO_BARRA = NULL WHERE CODIGO = 'CAF'",
        "UPDATE PRODUTOS SET CODIGO_BARRA = '7891000100103' WHERE CODIGO = '000000002.75'",
        "UPDATE PRODUTOS SET NOME = 'ACUCAR 1KG' WHERE CODIGO = 'ACU'" });
    ConfigGrava(t("Nota_Fiscal_Eletronica_CRT"), t("3"), t("N"));
    const auto importacao = importacaoDaNota(teste::notaAjustada([](dfe::nfe::TNFe& nfe) {
        // This barcode was moved from CAF to the demo product above, so item 1 matches that
        // product alone.
        nfe.Det[0].Prod.cEAN = t("7891000100103");
        dfe::nfe::teste::novoItem(nfe, t("ACUCAR CRISTAL CAIXA"));
        nfe.Det[1].Prod.cEAN = t("7891000200100");
        nfe.Det[2].Prod.cEAN = t("7891000200100");
    }));
    ASSERT_TRUE(importacao);
    // The screen is used without being run modally, so a button click returns at once and the test
    // can go on working with the product register it opened.
    TF_ImportacaoNFE tela(*importacao, 1);
    consultas().abrirFormulariosRegistrados(false); // the base product is chosen by the script
    // Codes are joined with commas, so a comma in the result would reveal a second product with
    // the same barcode.
    const QString barras = t("SELECT LIST(CODIGO) FROM PRODUTOS WHERE CODIGO_BARRA = '7891000200100'");

    mensagens().responder(RespOK);
    tela.btnCadastrarItem->click();
    EXPECT_TRUE(mensagens().exibiu(t("Por favor selecione um item ainda não conciliado para efetuar o cadastro.")));

    // Queues the message and the base product, then presses the button, as both are consumed
    // during the click. The guarded pointer returned is null if no register opened, and becomes
    // null once the register is destroyed.
    const auto cadastrar = [&](int indice) -> QPointer<TF_Produtos> {
        tela.selecionaItem(indice);
        mensagens().responder(RespOK);
        consultas().escolher({ { t("TabProdutosConsCODIGO"), t("000000002.75") } });
        tela.btnCadastrarItem->click();
        return tela.cadastroProdutos();
    };
    QPointer<TF_Produtos> cadastro = cadastrar(1);
    ASSERT_TRUE(cadastro);
    EXPECT_EQ(cadastro->sModoEdicao(), kModoInsercao);
    // Name and barcode come from the invoice item although the rest is cloned from the base
    // product.
    EXPECT_EQ(cadastro->registro().nome, t("ACUCAR CRISTAL 1KG"));
    EXPECT_EQ(cadastro->registro().codigoBarra, t("7891000200100"));
    // A product being typed keeps the import open.
    mensagens().responder(RespOK);
    tela.btnCancelar->click();
    EXPECT_TRUE(mensagens().exibiu(t("antes de sair da importação")));
    EXPECT_FALSE(mensagens().exibiu(t("deseja sair mesmo assim")));

    cadastro->BtnGravarClick();
    // The register deletes itself through a deferred event, and without an event loop the pointer
    // would still look alive in the next check.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(cadastro) << "the register closes after the save";
    const QString novo = valorSql(barras);
    ASSERT_FALSE(novo.isEmpty());
    EXPECT_FALSE(novo.contains(QLatin1Char(',')));
    EXPECT_EQ(importacao->itens().at(1).codigoProduto, novo);
    EXPECT_EQ(importacao->itens().at(2).codigoProduto, novo) << "matched by the repeated pass";
    EXPECT_TRUE(tela.LBItensNaoConciliados1->text().isEmpty());

    // The third item unmatched and registered again: the product found is matched, none written.
    tela.selecionaItem(2);
    mensagens().responder(RespSim);
    tela.btnExcluir->click();
    ASSERT_FALSE(importacao->itens().at(2).conciliado());
    cadastro = cadastrar(2);
    ASSERT_TRUE(cadastro);
    mensagens().responder(RespOK);
    cadastro->BtnGravarClick();
    EXPECT_TRUE(mensagens().exibiu(t("já está cadastrado com o código de barras ou o código do fornecedor")));
    EXPECT_EQ(valorSql(barras), novo);
    EXPECT_EQ(importacao->itens().at(2).codigoProduto, novo);

    // "&Alterar Cadastro": the register edits the matched product.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    tela.selecionaItem(0);
    tela.btnVisualizarItem->click();
    cadastro = tela.cadastroProdutos();
    ASSERT_TRUE(cadastro);
    EXPECT_EQ(cadastro->sModoEdicao(), kModoEdicao);
    EXPECT_EQ(cadastro->C_Cod->text().trimmed(), t("000000002.75"));
    cadastro->findChild<QLineEdit*>(t("C_Nome"))->setText(t("CANETA AZUL ESPECIAL"));
    cadastro->BtnGravarClick();
    // Here items are addressed by their invoice number, starting at 1, whereas selecionaItem and
    // itens() count from 0; both refer to the demo product's item.
    EXPECT_EQ(importacao->conciliadoDoItem(1)->dados.nomeProduto, t("CANETA AZUL ESPECIAL"));
    EXPECT_EQ(importacao->conciliadoDoItem(1)->dados.codigoBarra, t("7891000100103"));
    EXPECT_TRUE(mensagens().inesperadas().isEmpty()) << mensagens().inesperadas().join(t("\n")).toStdString();
}

// The search over a grid filters by name on the first press and walks the rows shown after; the grids follow
// each other (an unmatched item highlights no matched row); the wheel moves one row.
TEST_F(TelaImportacaoNFe, PesquisaGradesLigadasERoda)
{
    const auto importacao = importacaoDaNota(m_nota);
    ASSERT_TRUE(importacao);
    TF_ImportacaoNFE tela(*importacao, 1);
    ASSERT_EQ(tela.dbgrdC_Itens->rowCount(), 2);
    tela.pesquisaNFe.texto->setText(t("acuc"));
    EXPECT_EQ(tela.pesquisaNFe.texto->text(), t("ACUC"));
    auto* proximo = tela.findChild<QToolButton*>(t("btnProximoItemNFE"));
    ASSERT_TRUE(proximo);
    proximo->click();
    // The first press hides the rows whose name lacks ACUC, so the coffee in row 0 disappears and
    // the sugar in row 1 becomes current.
    EXPECT_TRUE(tela.dbgrd->isRowHidden(0));
    EXPECT_EQ(tela.itemAtual(), 1);
    tela.findChild<QToolButton*>(t("btnItemAnteriorNFE"))->click();
    EXPECT_EQ(tela.itemAtual(), 1) << "no row shown before it";
    tela.pesquisaNFe.texto->setText(t("CAFE%"));
    EXPECT_FALSE(tela.dbgrd->isRowHidden(0)) << "another text lifts the filter";
    proximo->click();
    EXPECT_TRUE(tela.dbgrd->isRowHidden(0) && tela.dbgrd->isRowHidden(1)) << "'%' is a character, not a pattern";
    tela.pesquisaNFe.texto->clear();

    // Simulates the mouse entering a grid, which decides the one that leads: moving in the entered
    // grid moves the selection in the other.
    const auto entrar = [](QTableWidget* grade) {
        QEvent entrada(QEvent::Enter);
        QApplication::sendEvent(grade->viewport(), &entrada);
    };
    // Gives the item number highlighted in the matched grid, or 0 for none. Numbers start at 1, so
    // 0 cannot be mistaken for an item.
    const auto itemConciliadoAtual = [&] {
        const QList<QTableWidgetItem*> marcados = tela.dbgrdC_Itens->selectedItems();
        return marcados.isEmpty() ? 0 : tela.dbgrdC_Itens->item(marcados.first()->row(), 0)->text().toInt();
    };
    entrar(tela.dbgrd);
    tela.selecionaItem(0);
    EXPECT_EQ(itemConciliadoAtual(), 1);
    tela.selecionaItem(1);
    EXPECT_EQ(itemConciliadoAtual(), 2);
    entrar(tela.dbgrdC_Itens);
    // With the matched grid leading, the invoice grid has to follow back from row 1 to row 0.
    tela.dbgrdC_Itens->setCurrentCell(0, 0);
    EXPECT_EQ(tela.itemAtual(), 0);

    // A vertical delta of -120 is one notch of a common wheel turned towards the user.
    QWheelEvent paraBaixo(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    tela.dbgrd->setCurrentCell(0, 0);
    QApplication::sendEvent(tela.dbgrd->viewport(), &paraBaixo);
    EXPECT_EQ(tela.dbgrd->currentRow(), 1);

    mensagens().responder(RespSim);
    tela.btnExcluir->click();
    entrar(tela.dbgrd);
    // Item 1 is visited first so that a highlight exists; the empty selection after moving to item
    // 2 then shows that it was cleared.
    tela.selecionaItem(0);
    tela.selecionaItem(1);
    EXPECT_EQ(itemConciliadoAtual(), 0) << "an unmatched item highlights no matched row";
    EXPECT_TRUE(mensagens().inesperadas().isEmpty()) << mensagens().inesperadas().join(t("\n")).toStdString();
}

} // namespace
} // namespace pellurix::compras
