/*
 * Sends key presses to the layout chooser dialog and checks what it leaves in the shared
 * current-print state, namely an action word and a layout file. The fixture resets that state,
 * installs a source with one printer and stores a quote, and the dialogs are built from requests
 * filled by the layout catalogue. Replies to message boxes are queued before the key that raises
 * them. The last test leaves the widget out and goes through the replaceable handler that the
 * choosing function calls.
 */
#include "sales/consultation/forms/TF_ListaImpressorasRDprint.h"
#include "shared/core/Sessao.h"
#include "shared/impressao/EscolhaLayout.h"
#include "shared/impressao/ImpressaoCorrente.h"
#include "shared/impressoras/Impressoras.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "testsupport/AmbienteTeste.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QTimer>
#include <gtest/gtest.h>

namespace pellurix {
namespace {

class ImpressoraMatricial : public FonteImpressoras {
public:
    QStringList nomes() const override { return { QStringLiteral("Matricial") }; }
    QString padrao() const override { return QStringLiteral("Matricial"); }
};

class ListaImpressoras : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the inserts below would still run.
        if (HasFatalFailure())
            return;
        reiniciarImpressaoCorrente();
        definirFonteImpressoras(std::make_unique<ImpressoraMatricial>());
        // MAX(CHAVE_CONFIG) + 1 takes the next free key, whatever rows the test database already
        // holds.
        executarSql({
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL) VALUES (9601, 'ORC', 'ORC01-61', 1)",
            "INSERT INTO CONFIG (CHAVE_CONFIG, SECAO_CAMPO, CONTEUDO, FILIAL) SELECT MAX(CHAVE_CONFIG) + 1, "
            "'PEDIDO-PERMITIR_EMITIR_CUPOM_FISCAL_DE_ORCAMENTO', 'N', 1 FROM CONFIG",
        });
    }
    void TearDown() override
    {
        definirFonteImpressoras(nullptr);
        BancoTeste::TearDown();
    }
    // Only the type and its layouts are filled in; the other fields of the request keep their
    // defaults.
    PedidoEscolhaLayout pedido(const char* tipo)
    {
        PedidoEscolhaLayout p;
        p.tipoDocumento = QString::fromLatin1(tipo);
        p.layouts = Catalogo_Layouts_Impressao(p.tipoDocumento);
        return p;
    }
    // Shows the dialog, presses the key, and answers whether it closed.
    static bool tecla(TF_ListaImpressorasRDprint& d, int tecla)
    {
        bool fechou = true;
        // exec() blocks, so the key is delivered by a zero timer that fires inside its event loop.
        // A dialog still visible afterwards did not accept the key; it is ended with done(), or
        // exec() would never return. The captured locals stay valid because exec() returns before
        // this function does.
        QTimer::singleShot(0, &d, [&d, tecla, &fechou] {
            QKeyEvent e(QEvent::KeyPress, tecla, Qt::NoModifier);
            d.previsualizarTecla(&e);
            if (d.isVisible()) {
                fechou = false;
                d.done(QDialog::Rejected);
            }
        });
        d.exec();
        return fechou;
    }
};

TEST_F(ListaImpressoras, CatalogoVazioFechaSemLayout)
{
    EXPECT_EQ(Catalogo_Layouts_Impressao(QStringLiteral("PEDIDO")).size(), 12);
    EXPECT_EQ(Catalogo_Layouts_Impressao(QStringLiteral("OS")).size(), 7);
    // Here F8 and F12 close the dialog with no layout file chosen, and only the action word
    // differs. Each key gets a dialog of its own.
    TF_ListaImpressorasRDprint d(pedido("Caixa"));
    EXPECT_TRUE(tecla(d, Qt::Key_F8));
    EXPECT_EQ(impressaoCorrente().sAcaoImpressao, QStringLiteral("VISUALIZAR"));
    EXPECT_TRUE(impressaoCorrente().sArquivoLayoutImpressao.isEmpty());
    TF_ListaImpressorasRDprint d2(pedido("Caixa"));
    EXPECT_TRUE(tecla(d2, Qt::Key_F12));
    EXPECT_EQ(impressaoCorrente().sAcaoImpressao, QStringLiteral("IMPRIMIR"));
}

TEST_F(ListaImpressoras, UmSoLayoutMarcadoEOLugarLembrado)
{
    // Positions count from 0, so the remembered 4 is the fifth row of the list.
    Grava_Ultimo_Layout_Impressao(4);
    TF_ListaImpressorasRDprint d(pedido("OS"));
    d.show();
    ASSERT_EQ(d.ArquivosDeLayOut->item(4)->checkState(), Qt::Checked);
    // Marking another leaves only that one marked.
    d.ArquivosDeLayOut->item(1)->setCheckState(Qt::Checked);
    EXPECT_EQ(d.ArquivosDeLayOut->item(4)->checkState(), Qt::Unchecked);
    // Accepting the dialog also stores the marked row, so the remembered position moves from 4 to
    // 1.
    EXPECT_TRUE(tecla(d, Qt::Key_F8));
    EXPECT_EQ(impressaoCorrente().sArquivoLayoutImpressao,
        sessao().sPastaSistema + QStringLiteral("Dados\\B-OS_Meia_Pagina_6LPP.lay"));
    EXPECT_EQ(Le_Ultimo_Layout_Impressao(), 1);

    // Nothing marked (a remembered position beyond the list): warned, and the dialog stays open.
    Grava_Ultimo_Layout_Impressao(40);
    TF_ListaImpressorasRDprint vazio(pedido("OS"));
    // The reply has to be waiting beforehand, because the warning is raised while the key is being
    // handled.
    mensagens().responder(RespOK);
    EXPECT_FALSE(tecla(vazio, Qt::Key_F8));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Você deve marcar um arquivo de lay-out")));
    // The same dialog is run a second time: the helper had ended it with done(), and exec() shows
    // it again.
    EXPECT_TRUE(tecla(vazio, Qt::Key_Escape));
    EXPECT_EQ(impressaoCorrente().sAcaoImpressao, QStringLiteral("CANCELAR"));
}

TEST_F(ListaImpressoras, OrcamentoSoVisualizaENaoEmiteNFCe)
{
    // Must be the key of the quote inserted in SetUp, whose type makes the dialog refuse F12.
    impressaoCorrente().iChaveDocVendaAtual = 9601;
    Grava_Ultimo_Layout_Impressao(3);
    TF_ListaImpressorasRDprint d(pedido("PEDIDO"));
    mensagens().responder(RespOK);
    EXPECT_FALSE(tecla(d, Qt::Key_F12));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("MSG-29082016095249")));
    EXPECT_TRUE(d.C_OmitirValor->isEnabled());
    // The refusal covers printing only: F9 still closes the same dialog and asks for sending.
    EXPECT_TRUE(tecla(d, Qt::Key_F9));
    EXPECT_EQ(impressaoCorrente().sAcaoImpressao, QStringLiteral("ENVIAR"));

    Grava_Ultimo_Layout_Impressao(0); // A-NFC-e.lay
    TF_ListaImpressorasRDprint nfce(pedido("PEDIDO"));
    mensagens().responder(RespOK);
    EXPECT_FALSE(tecla(nfce, Qt::Key_F8));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("NFC DE ORÇAMENTO")));
    // The first dialog left ENVIAR here, so an empty action shows that the refused one does not
    // keep the earlier choice.
    EXPECT_TRUE(impressaoCorrente().sAcaoImpressao.isEmpty());
}

TEST_F(ListaImpressoras, SemDialogoInstaladoCancela)
{
    // With an empty handler nobody can choose, and the action must come out as a cancel.
    definirDialogoEscolhaLayout({});
    Escolhe_Layout_Impressao(QStringLiteral("Caixa"), QStringLiteral("Imprimir"), QStringLiteral("O que deseja fazer?"),
        false, true, QStringLiteral("&Imprimir - F12"), QStringLiteral("&Visualizar - F8"));
    EXPECT_EQ(impressaoCorrente().sAcaoImpressao, QStringLiteral("CANCELAR"));
    PedidoEscolhaLayout recebido;
    definirDialogoEscolhaLayout([&recebido](const PedidoEscolhaLayout& p) {
        recebido = p;
        impressaoCorrente().sAcaoImpressao = QStringLiteral("IMPRIMIR");
    });
    Escolhe_Layout_Impressao(QStringLiteral("OS"), QStringLiteral("Imprimir"), QStringLiteral("O que deseja fazer?"),
        false, true, QStringLiteral("&Imprimir - F12"), QStringLiteral("&Visualizar - F8"));
    // The caller passes only the document type; the 7 layouts of OS were added to the request
    // before the handler saw it.
    EXPECT_EQ(recebido.layouts.size(), 7);
    EXPECT_EQ(recebido.legendaImprimir, QStringLiteral("&Imprimir - F12"));
    // The handler refers to the local request, so it is removed before that variable goes out of
    // scope.
    definirDialogoEscolhaLayout({});
}

} // namespace
} // namespace pellurix
