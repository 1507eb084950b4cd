// The NF-e screen on a new installation, from its toolbar button: a sale of two notebooks to a registered client in
// two bank-slip instalments, saved without sending. The save makes the NF's receivables itself; no window opens
// while it runs but the send dialog.
#include "app/caminhos/tests/CaminhoInstalacaoNova.h"
#include "config/forms/TF_ConfigPrincipal.h"
#include "finance/receivables_payables/DialogoParcelas.h"
#include "nfe/emission/forms/TF_NF220_Envia_Ou_Espelho.h"
#include "nfe/entry/forms/TF_NF010_Dados_Entra.h"
#include "platform/Relogio.h"
#include "shell/menu/forms/ComandosMenu.h"
#include "testsupport/janelas/JanelaAtiva.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace pellurix {
namespace {

class NFeEmBoletos : public CaminhoInstalacaoNova {
protected:
    void desfazer() override
    {
        registrarDialogoParcelas({});
    }
    // The visible button of the screen with that caption, clicked.
    static void clicar(QWidget& tela, const QString& legenda)
    {
        QPushButton* b = botao(tela, legenda);
        ASSERT_NE(b, nullptr) << legenda.toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }
    static void digitarCampo(QWidget& tela, const char* nome, const QString& texto)
    {
        auto* campo = tela.findChild<QLineEdit*>(QLatin1String(nome));
        ASSERT_NE(campo, nullptr) << nome;
        digitar(campo, texto);
        QTest::keyClick(campo, Qt::Key_Tab);
    }
    QString naoEsperadas() { return mensagens().inesperadas().join(QLatin1Char('\n')); }
};

TEST_F(NFeEmBoletos, GravarNaoAbreJanelaDeContasAReceber)
{
    if (HasFatalFailure())
        return;
    const QString cliente = cadastrarCliente();
    if (HasFatalFailure())
        return;
    {
        TF_ConfigPrincipal config;
        ASSERT_TRUE(mostrarAtiva(config));
        definirControle(config, "NfeHabilitada", QStringLiteral("S"));
        definirControle(config, "C_Ambiente", QStringLiteral("Homologação"));
        if (HasFatalFailure())
            return;
        QTest::mouseClick(config.BtnOK, Qt::LeftButton);
        ASSERT_FALSE(config.isVisible()) << naoEsperadas().toStdString();
    }
    ASSERT_TRUE(Executa_Comando_Menu(QStringLiteral("Btn_NFe")));
    TF_NF010_Dados_Entra* tela = janelaAberta<TF_NF010_Dados_Entra>();
    ASSERT_NE(tela, nullptr);
    ASSERT_TRUE(mostrarAtiva(*tela));
    for (const char* passo : { "Saída", "Venda", "Consumidor", "Operação presencial, dentro do estabelecimento" })
        clicar(*tela, QString::fromUtf8(passo));
    ASSERT_EQ(tela->paginas()->currentIndex(), int(nfe::PaginaCabecalho)) << naoEsperadas().toStdString();
    digitarCampo(*tela, "C_CodigoCli", cliente);
    digitarCampo(*tela, "C_CEPcli", QStringLiteral("70000000"));
    clicar(*tela, QStringLiteral("Prosseguir"));
    ASSERT_EQ(tela->paginas()->currentIndex(), int(nfe::PaginaItens)) << naoEsperadas().toStdString();
    digitarCampo(*tela, "C_Codigo_Item", QStringLiteral("000000003.52"));
    digitarCampo(*tela, "C_Quantidade_Item", QStringLiteral("2"));
    clicar(*tela, QString::fromUtf8("Grava Ítem"));
    ASSERT_EQ(tela->nota().itens.size(), 1) << naoEsperadas().toStdString();

    // The nature the screen proposes for the sale, confirmed.
    clicar(*tela, QStringLiteral("Prosseguir F12"));
    auto* naturezas = tela->findChild<QComboBox*>(QStringLiteral("CB_Natureza_Operacao_Confirma"));
    ASSERT_TRUE(naturezas && naturezas->isVisible()) << naoEsperadas().toStdString();
    if (naturezas->currentIndex() < 0) {
        naturezas->setFocus();
        QTest::keyClick(naturezas, Qt::Key_Down);
    }
    clicar(*tela, QStringLiteral("Confirmar"));
    ASSERT_EQ(tela->paginas()->currentIndex(), int(nfe::PaginaFechamento)) << naoEsperadas().toStdString();

    // Two monthly instalments of the bank-slip plan over the net total.
    const QDate primeiro = plataforma::hoje().addDays(30);
    registrarDialogoParcelas([&](bool, const PreenchimentoParcelas&) {
        return QStringLiteral("CN|2|000008+30^000001*") + primeiro.toString(QStringLiteral("dd/MM/yyyy"))
            + QStringLiteral("-0.00");
    });
    mensagens().responder(RespSim); // "Deseja gerar 2 parcelas?"
    clicar(*tela, QStringLiteral("Gerar parcelas F4"));
    ASSERT_EQ(tela->nota().planos.size(), 2) << naoEsperadas().toStdString();

    // "Gravar F12": every modal window the save shows is noted; the send dialog is answered "Nenhum", any other
    // window closed so the road goes on.
    QStringList janelas;
    QTimer vigia;
    vigia.setInterval(20);
    QObject::connect(&vigia, &QTimer::timeout, [&janelas] {
        QWidget* janela = QApplication::activeModalWidget();
        if (!janela)
            return;
        janelas << QString::fromLatin1(janela->metaObject()->className());
        if (auto* envio = qobject_cast<TF_NF220_Envia_Ou_Espelho*>(janela))
            QTest::mouseClick(envio->findChild<QPushButton*>(QStringLiteral("btnNenhum")), Qt::LeftButton);
        else
            janela->close();
    });
    vigia.start();
    mensagens().responder(RespNao); // she is a final consumer on this NF; her register is left as it is
    clicar(*tela, QStringLiteral("Gravar F12"));
    vigia.stop();

    EXPECT_EQ(janelas.join(QLatin1Char(' ')).toStdString(), "pellurix::TF_NF220_Envia_Ou_Espelho");
    EXPECT_EQ(linhas(QStringLiteral("select D.PARCELA, D.SITUACAO, cast(D.VALOR as varchar(18)) from DUP_REC D join VEN_BASIC B on "
                                    "B.CHAVE_TABELA = D.CHAVE_TABELA_VENDA where B.TIPO_DOC = 'NF' order by D.PARCELA")),
        QStringLiteral("01/02;A;21.90|02/02;A;21.90"))
        << naoEsperadas().toStdString();
    EXPECT_TRUE(mensagens().inesperadas().isEmpty()) << naoEsperadas().toStdString();
}

} // namespace
} // namespace pellurix
