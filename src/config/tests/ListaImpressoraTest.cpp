/*
 * Tests the window that asks how a sale should be output, the two dialogs that feed it and the
 * shared function that opens it. Most tests work by keyboard: one key picks a layout, another
 * picks the action, and the window then holds both for the caller. Which layouts appear depends on
 * the machine INI, and whether the window is needed at all depends on CONFIG. The fixture stores
 * one sale with three payments, key 900001, which the window tests load.
 */
#include "config/DocumentoImpressao.h"
#include "config/LayoutsImpressao.h"
#include "config/forms/RegistroConfiguracao.h"
#include "config/forms/TF_ListaImpressao_MaisConfig.h"
#include "config/forms/TF_Lista_Impressora.h"
#include "config/forms/TF_LstImpressaoConfig.h"
#include "config/tests/ConfiguracaoTeste.h"
#include "platform/Caminhos.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/impressoras/EscolhaSaidaVenda.h"
#include "shared/impressoras/Impressoras.h"
#include "shared/ini/ArquivoIni.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>

namespace pellurix {
namespace {

// Hands the key straight to the form's preview handler, so the result does not depend on focus or
// on the window being active.
void tecla(FormularioBase& janela, int codigo, Qt::KeyboardModifiers modificadores = Qt::NoModifier)
{
    QKeyEvent evento(QEvent::KeyPress, codigo, modificadores);
    janela.previsualizarTecla(&evento);
}

// Presses a key in the modal dialog that the next step opens.
void teclaNoProximoModal(int codigo)
{
    // The modal dialog blocks its caller in its own event loop, and this timer fires inside that
    // loop. It must therefore be queued before the step that opens the dialog. The ASSERT leaves
    // only the lambda, not the test.
    QTimer::singleShot(0, [codigo] {
        auto* janela = qobject_cast<FormularioBase*>(QApplication::activeModalWidget());
        ASSERT_NE(janela, nullptr);
        tecla(*janela, codigo);
    });
}

// Marks layouts as offered in the machine INI. Names must be the stored ones, with underscores and
// extension, not the displayed ones.
void ofereceLayouts(std::initializer_list<const char*> nomes)
{
    for (const char* nome : nomes)
        Grava_Config_Ini(
            Arquivo_Ini_Maquina_Local(), kSecaoLayoutsPedido, QString::fromLatin1(nome), QStringLiteral("1"));
}

class ListaImpressora : public ConfiguracaoTeste {
protected:
    void SetUp() override
    {
        ConfiguracaoTeste::SetUp();
        // A fatal failure in the base SetUp returns only from that function; without this check
        // the inserts would still run.
        if (HasFatalFailure())
            return;
        // The three payments, 30 + 30 + 35, add up to the net total of 95. Their plan codes 1, 2
        // and 3 are the ones shown as DIN, CHQ and DEB.
        executarSql({ "insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, VR_TOTAL_LIQUIDO, "
                      "DESCONTO_TOTAL_VR, DESCONTO_PERCENT, DESCONTO_VALOR, ACRESC_W15, FRETE, TROCO) "
                      "values (900001, 'PED', 'PED01-900001', 1, 95, 10, 10, 10, 3, 2, 5)",
            "insert into VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VALOR) values (900001, 1, 1, 30)",
            "insert into VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VALOR) values (900001, 2, 2, 30)",
            "insert into VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VALOR) values (900001, 3, 3, 35)" });
    }
    void TearDown() override
    {
        // The flag is global and one test switches it on through the check box, so it would leak
        // into later tests.
        Omitir_Valor_Itens_Orcamento() = false;
        ConfiguracaoTeste::TearDown();
    }
    static QString campo(const QWidget& janela, const char* nome)
    {
        const auto* c = janela.findChild<QLineEdit*>(QString::fromLatin1(nome));
        // A missing field yields a text that no expectation uses, so the comparison fails readably
        // instead of crashing.
        return c ? c->text() : QStringLiteral("<ausente>");
    }
};

TEST_F(ListaImpressora, TotaisEPagamentosDoDocumento)
{
    TF_Lista_Impressora escolha;
    // The second argument says that the fiscal document is already issued, the third that the
    // document is a quote.
    escolha.definirDocumento(900001, false, false);
    escolha.show();
    // Products = net + total discount − surcharge − freight; subtotal = products − discount + surcharge.
    EXPECT_EQ(campo(escolha, "C_TotalProd"), QStringLiteral("100,00"));
    // From the stored row, products are 95 + 10 - 3 - 2 = 100, and the subtotal is 100 - 10 + 3 =
    // 93.
    EXPECT_EQ(campo(escolha, "C_SubTotal"), QStringLiteral("93,00"));
    EXPECT_EQ(campo(escolha, "C_TotalLiq"), QStringLiteral("95,00"));
    EXPECT_EQ(campo(escolha, "C_VrTroco"), QStringLiteral("5,00"));
    const char* const parcelas[][3]
        = { { "C_Parcela1", "01/03", "DIN" }, { "C_Parcela2", "02/03", "CHQ" }, { "C_Parcela3", "03/03", "DEB" } };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(campo(escolha, parcelas[i][0]), QString::fromLatin1(parcelas[i][1]));
        EXPECT_EQ(
            campo(escolha, QStringLiteral("C_FormaPgto%1").arg(i + 1).toLatin1()), QString::fromLatin1(parcelas[i][2]));
    }
    EXPECT_EQ(campo(escolha, "C_VrPgto3"), QStringLiteral("35,00"));
    // No PEDIDO key: no layout offered, "Mais opções" alone, nothing to print yet.
    for (int i = 0; i < Layouts_Impressao().size(); ++i)
        EXPECT_TRUE(escolha.botaoLayout(i)->isHidden());
    EXPECT_FALSE(escolha.PnBotaoEnviarImprimir->isEnabled());
}

TEST_F(ListaImpressora, TeclasDevolvemAcaoELayoutEGuardamOUltimo)
{
    ofereceLayouts({ "6-Meia_Pagina.lay", "8-Comanda.lay", "F-Recibo.lay", "5-Cupom_Eletronico.lay" });
    // The first key chooses the layout and the next one acts on it: F12 or 1 prints, 2 previews, 3
    // sends. In the Comanda row the 3 has no effect, so Esc is what closes the window; the layout
    // stays selected but the stored 7 is not replaced.
    const struct {
        std::initializer_list<int> teclas;
        bool fiscalEmitido;
        const char* acao;
        const char* layout;
        int ultimo; // stored last layout afterwards (7 beforehand)
    } casos[] = {
        { { Qt::Key_6, Qt::Key_F12 }, false, "IMPRIMIR", "6-MEIA_PAGINA.LAY", 1 },
        { { Qt::Key_F, Qt::Key_2 }, false, "VISUALIZAR", "F-RECIBO.LAY", 10 },
        { { Qt::Key_6, Qt::Key_PageDown }, false, "ENVIAR", "6-MEIA_PAGINA.LAY", 1 }, // keypad 3 without Num Lock
        { { Qt::Key_8, Qt::Key_3, Qt::Key_Escape }, false, "CANCELAR", "8-COMANDA.LAY", 7 }, // no e-mail for Comanda
        { { Qt::Key_5, Qt::Key_1 }, true, "IMPRIMIR", "5-CUPOM_ELETRONICO.LAY", 0 }, // NFC-e already issued: prints
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.acao);
        // None of the layouts chosen below is saved as 7, so finding 7 afterwards means that
        // nothing was stored.
        Grava_Ultimo_Layout_Impressao(7);
        TF_Lista_Impressora escolha;
        escolha.definirDocumento(900001, c.fiscalEmitido, false);
        escolha.show();
        // PageDown alone gets the keypad modifier, to stand for the keypad's 3 rather than the
        // ordinary PageDown key.
        for (int t : c.teclas)
            tecla(escolha, t, t == Qt::Key_PageDown ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_EQ(escolha.acao(), QString::fromLatin1(c.acao));
        EXPECT_EQ(escolha.layout(), QString::fromLatin1(c.layout));
        EXPECT_EQ(Le_Ultimo_Layout_Impressao(), c.ultimo);
    }

    // Not yet issued, the NFC-e button sends; the issuer's state registration is required first.
    executarSql({ "delete from CONFIG where upper(SECAO_CAMPO) = 'EMPRESA-INSC_ESTADUAL'" });
    // With the second argument false, the same layout that printed directly in the last row now
    // takes the sending path.
    TF_Lista_Impressora escolha;
    escolha.definirDocumento(900001, false, false);
    escolha.show();
    tecla(escolha, Qt::Key_5);
    EXPECT_EQ(escolha.PnBotaoEnviarImprimir->text(), QStringLiteral("&Enviar NFCe - F12"));
    EXPECT_TRUE(escolha.PnBotaoVisualizar->isHidden());
    mensagens().responder(RespOK);
    tecla(escolha, Qt::Key_F12);
    ASSERT_FALSE(mensagens().registros().isEmpty());
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("Inscrição Estadual do EMITENTE"));
    // The refused send leaves the action at CANCELAR, so a caller reading it now would output
    // nothing.
    EXPECT_EQ(escolha.acao(), QStringLiteral("CANCELAR"));
    EXPECT_TRUE(escolha.isVisible());
    // The F10 box goes to the caller.
    tecla(escolha, Qt::Key_F10);
    EXPECT_TRUE(escolha.enviarNFCeRemotamente());
}

TEST_F(ListaImpressora, MaisOpcoesNumOrcamentoEUltimoLayoutGuardado)
{
    ofereceLayouts({ "6-Meia_Pagina.lay", "A-Pagina_Inteira_A4.lay" });
    // Position 1 is 6-Meia_Pagina, the first of the two layouts offered above.
    Grava_Ultimo_Layout_Impressao(1);
    TF_Lista_Impressora escolha;
    escolha.definirDocumento(900001, false, true);
    escolha.show();
    // The stored last layout wins over the last one placed; a quote may leave item values out.
    EXPECT_EQ(escolha.layout(), QStringLiteral("6-MEIA_PAGINA.LAY"));
    EXPECT_FALSE(escolha.C_OmitirValor->isHidden());
    escolha.C_OmitirValor->setChecked(true);
    EXPECT_TRUE(Omitir_Valor_Itens_Orcamento());

    // A layout not offered comes through "Mais opções" (its key reaches it too); on a quote the booklet
    // leaves every action disabled.
    teclaNoProximoModal(Qt::Key_E);
    // Two E presses take place: this one opens "Mais opções", since the booklet is not offered,
    // and the queued one picks it there. The call returns once that dialog has closed.
    tecla(escolha, Qt::Key_E);
    EXPECT_EQ(escolha.layout(), QStringLiteral("E-CARNE.LAY"));
    // The chosen layout gains a visible button in this window, although the INI still does not
    // offer it.
    EXPECT_FALSE(escolha.botaoLayout(Posicao_Layout(QLatin1Char('E')))->isHidden());
    EXPECT_FALSE(escolha.PnBotaoEnviarImprimir->isEnabled());
    EXPECT_TRUE(escolha.C_OmitirValor->isHidden());
    // The key has to respect the disabled button: F12 must not close the window while no action is
    // available.
    tecla(escolha, Qt::Key_F12);
    EXPECT_TRUE(escolha.isVisible());

    // Esc in "Mais opções" changes nothing; the INI is left as it was.
    teclaNoProximoModal(Qt::Key_Escape);
    // Key 0 opens "Mais opções", where the queued Esc is waiting.
    tecla(escolha, Qt::Key_0);
    EXPECT_EQ(escolha.layout(), QStringLiteral("E-CARNE.LAY"));
    // An empty value means that the key was never written: a choice made through "Mais opções"
    // lasts only for this window.
    EXPECT_EQ(Le_Valor_Ini(Arquivo_Ini_Maquina_Local(), kSecaoLayoutsPedido, QStringLiteral("E-Carne.lay")), QString());
    tecla(escolha, Qt::Key_Escape);
    // Cancelling keeps the stored position at 1, even though the booklet was the layout selected
    // last.
    EXPECT_EQ(Le_Ultimo_Layout_Impressao(), 1);
}

class LstImpressaoConfig : public AmbienteTeste { };

TEST_F(LstImpressaoConfig, GravaAsDuasListasOuMostraOErro)
{
    ofereceLayouts({ "6-Meia_Pagina.lay" });
    TF_LstImpressaoConfig configuracao(kSecaoLayoutsPedido);
    ASSERT_EQ(configuracao.lstVisiveis->count(), 1);
    // After this the visible list holds every layout in list order, which is why row 0 below is
    // 5-Cupom Eletrônico and why the saved flags are all on except position 0.
    configuracao.btnMostrarClick();
    // A double click sends the selected item back to the hidden list.
    configuracao.lstVisiveis->setCurrentRow(0);
    // Emitting the signal by hand does not move the selection as a real double click would, so the
    // row is selected first.
    emit configuracao.lstVisiveis->itemDoubleClicked(configuracao.lstVisiveis->item(0));
    EXPECT_EQ(configuracao.lstOcultos->item(0)->text(), QStringLiteral("5-Cupom Eletrônico"));
    mensagens().responder(RespOK);
    EXPECT_TRUE(configuracao.BtnGravarClick());
    EXPECT_EQ(mensagens().registros().last().texto,
        QStringLiteral("A configuração das impressões de pedido foi realizada com sucesso para este terminal."));
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("Configuração de Impressão de Pedido"));
    QList<bool> esperado(Layouts_Impressao().size(), true);
    esperado[0] = false;
    EXPECT_EQ(Layouts_Oferecidos(), esperado);

    // A machine INI that cannot be written: the error message, and the dialog stays open.
    QFile::remove(plataforma::caminhoLocal(Arquivo_Ini_Maquina_Local()));
    // A directory now stands where the file was, so opening it for writing fails whatever the
    // user's permissions. The file had to be removed first, as the directory could not be created
    // over it.
    QDir().mkpath(plataforma::caminhoLocal(Arquivo_Ini_Maquina_Local()));
    TF_LstImpressaoConfig falha(kSecaoLayoutsPedido);
    falha.show();
    mensagens().responder(RespOK);
    EXPECT_FALSE(falha.BtnGravarClick());
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("Erro na Configuração"));
    // Only the fixed beginning is compared, because the technical description that follows depends
    // on the failure.
    EXPECT_TRUE(mensagens().registros().last().texto.startsWith(QStringLiteral(
        "Houve um erro na configuração das impressões de pedido. Contate o suporte técnico com o código de erro: "
        "MSG: 17071096250215.|Descrição técnica do erro: ")));
    EXPECT_TRUE(falha.isVisible());
}

// Whoever outputs a sale asks through the shared seam: the window when the branch requires a choice, the
// configured layout printed directly otherwise.
TEST_F(ListaImpressora, DespachoPerguntaPelaJanelaInstalada)
{
    ofereceLayouts({ "6-Meia_Pagina.lay" });
    ASSERT_TRUE(ConfigGrava(QStringLiteral("Pedido-LayoutImpressaoSerImpresso"), QStringLiteral("PEDIDO_X.lay"), {}));
    ASSERT_TRUE(ConfigGrava(QStringLiteral("Pedido-ExigirLayoutImpressao"), QStringLiteral("N"), {}));
    // No window is installed, so a direct answer here shows that the configured layout is used
    // without asking.
    definirJanelaEscolhaSaida(nullptr);
    EscolhaSaida direta = Escolhe_Saida_Documento_Venda(900001);
    EXPECT_EQ(direta.acao + QLatin1Char('|') + direta.layout, QStringLiteral("IMPRIMIR|PEDIDO_X.lay"));

    ASSERT_TRUE(ConfigGrava(QStringLiteral("Pedido-ExigirLayoutImpressao"), QStringLiteral("S"), {}));
    EXPECT_EQ(Escolhe_Saida_Documento_Venda(900001).acao, QStringLiteral("CANCELAR")) << "no window, no output";

    // Installs the real window behind the shared function, so the same call that cancelled above
    // can now ask.
    registrarTelasConfiguracao();
    // Queued before the call below, which does not return until the window closes; 6 and then F12
    // are what close it.
    QTimer::singleShot(0, [] {
        auto* janela = qobject_cast<FormularioBase*>(QApplication::activeModalWidget());
        ASSERT_NE(janela, nullptr);
        tecla(*janela, Qt::Key_6);
        tecla(*janela, Qt::Key_F12);
    });
    const EscolhaSaida escolhida = Escolhe_Saida_Documento_Venda(900001);
    // The installed window is global, so it is removed before the checks to keep later tests from
    // opening it.
    definirJanelaEscolhaSaida(nullptr);
    EXPECT_EQ(escolhida.acao + QLatin1Char('|') + escolhida.layout, QStringLiteral("IMPRIMIR|6-MEIA_PAGINA.LAY"));
}

// The remote cashier's box: only on a remote installation, and handed to whoever asked for the choice.
TEST_F(ListaImpressora, EnviarVendaAoCaixaRemotoF7)
{
    ofereceLayouts({ "6-Meia_Pagina.lay" });
    {
        TF_Lista_Impressora local;
        local.definirDocumento(900001, false, false);
        local.show();
        EXPECT_TRUE(local.C_EnviarCaixa->isHidden());
        // The key must do nothing while its box is hidden, or a local installation could flag the
        // sale for a remote cashier.
        tecla(local, Qt::Key_F7);
        EXPECT_FALSE(local.enviarVendaCaixaRemotamente());
    }
    sessao().sInstalacaoRemota = QStringLiteral("OK");
    // Restores the session even when an ASSERT below ends the test early, so later tests do not
    // run as remote.
    const auto restaura = qScopeGuard([] { sessao().sInstalacaoRemota.clear(); });
    ofereceLayouts({ "6-Meia_Pagina.lay" }); // a remote installation keeps its own workstation file
    ASSERT_TRUE(ConfigGrava(QStringLiteral("FTP-CodigoClienteNorvadesk"), QStringLiteral("4321"), {}));
    ASSERT_TRUE(ConfigGrava(QStringLiteral("Pedido-ExigirLayoutImpressao"), QStringLiteral("S"), {}));
    registrarTelasConfiguracao();
    QTimer::singleShot(0, [] {
        auto* janela = qobject_cast<FormularioBase*>(QApplication::activeModalWidget());
        ASSERT_NE(janela, nullptr);
        tecla(*janela, Qt::Key_6);
        // F7 has to come before F12, which closes the window and fixes the answer.
        tecla(*janela, Qt::Key_F7);
        tecla(*janela, Qt::Key_F12);
    });
    const EscolhaSaida escolhida = Escolhe_Saida_Documento_Venda(900001);
    definirJanelaEscolhaSaida(nullptr);
    EXPECT_EQ(escolhida.acao, QStringLiteral("IMPRIMIR"));
    // The ticked box travels in the returned choice, since the window itself is out of the
    // caller's reach by now.
    EXPECT_TRUE(escolhida.enviarVendaCaixaRemoto);
}

} // namespace
} // namespace pellurix
