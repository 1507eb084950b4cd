// The previous NF-e screen on a new installation, from its menu item: a sale of two notebooks to a registered client,
// the nature the screen proposes, saved and sent to the tax-authority double, authorised with that nature.
#include "app/caminhos/tests/CaminhoInstalacaoNova.h"
#include "config/forms/TF_ConfigPrincipal.h"
#include "dfe/core/tests/CertificadosTeste.h"
#include "dfe/core/tests/EsquemasTeste.h"
#include "nfe/emission/ImpressaoDANFE.h"
#include "nfe/emission/forms/TF_NF220_Envia_Ou_Espelho.h"
#include "nfe/emission/forms/TF_NF999_ModoOperacaoEnvio.h"
#include "nfe/legacy/forms/TF_NFW010_Dados_Entra.h"
#include "shell/menu/forms/ComandosMenu.h"
#include "testsupport/janelas/JanelaAtiva.h"
#include "testsupport/sefaz/SefazTeste.h"

#include <QComboBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace pellurix {
namespace {

class NFeAnterior : public CaminhoInstalacaoNova {
protected:
    void preparar() override
    {
        // Headless: the DANFE is made, no screen shows it.
        nfe::definirTelaDANFE([](nfe::TelaDANFE&) {});
    }
    void desfazer() override
    {
        nfe::definirTelaDANFE({});
    }
    template <class T> static T* controle(QWidget& tela, const char* nome)
    {
        T* c = tela.findChild<T*>(QLatin1String(nome));
        EXPECT_NE(c, nullptr) << nome;
        return c;
    }
};

TEST_F(NFeAnterior, NFeComANaturezaEscolhidaAutorizada)
{
    if (HasFatalFailure())
        return;
    if (dfe::teste::pastaEsquemas().isEmpty())
        GTEST_SKIP() << "pasta dos esquemas oficiais não encontrada";
    const QString cliente = cadastrarCliente();
    if (HasFatalFailure())
        return;
    const auto sefaz = prepararSefaz();
    if (HasFatalFailure())
        return;
    {
        TF_ConfigPrincipal tela;
        ASSERT_TRUE(mostrarAtiva(tela));
        definirControle(tela, "NfeHabilitada", QStringLiteral("S"));
        definirControle(tela, "C_Ambiente", QStringLiteral("Homologação"));
        definirControle(tela, "edtSenhaCertificado", QLatin1String(dfe::teste::CertificadosTeste::kSenha));
        if (HasFatalFailure())
            return;
        QTest::mouseClick(tela.BtnOK, Qt::LeftButton);
        ASSERT_FALSE(tela.isVisible()) << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
    }

    // The previous screen is the support technician's: he says he is one and types his password.
    mensagens().responder(RespSim);
    entradas().digitar(QStringLiteral("1"));
    ASSERT_TRUE(Executa_Comando_Menu(QStringLiteral("MI_NFeAnterior")));
    TF_NFW010_Dados_Entra* tela = janelaAberta<TF_NFW010_Dados_Entra>();
    ASSERT_NE(tela, nullptr);
    ASSERT_TRUE(mostrarAtiva(*tela));
    QTest::mouseClick(controle<QPushButton>(*tela, "BtnComecarNF"), Qt::LeftButton);
    auto* codigo = controle<QLineEdit>(*tela, "C_Codigo_Item");
    digitar(codigo, QStringLiteral("000000003.52"));
    emit codigo->editingFinished(); // the field left
    digitar(controle<QLineEdit>(*tela, "C_Quantidade_Item"), QStringLiteral("2"));
    QTest::mouseClick(controle<QPushButton>(*tela, "BtnGravaItem"), Qt::LeftButton);
    ASSERT_EQ(tela->nota().itens.size(), 1) << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
    QTest::mouseClick(controle<QPushButton>(*tela, "BtnProsseguirParaCli"), Qt::LeftButton);
    ASSERT_TRUE(mensagens().inesperadas().isEmpty()) << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();

    // The recipient: the registered client by her code; the nature the screen proposes.
    auto* codigoCliente = controle<QLineEdit>(*tela, "C_CodigoCli");
    digitar(codigoCliente, cliente);
    emit codigoCliente->editingFinished(); // the field left
    EXPECT_EQ(tela->nota().cab.estado, QStringLiteral("DF")) << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
    // Her CEP, which the register did not ask for and the NF-e requires.
    digitar(controle<QLineEdit>(*tela, "C_CEPcli"), QStringLiteral("70000000"));
    auto* natureza = controle<QComboBox>(*tela, "CB_Natureza_Operacao");
    ASSERT_GT(natureza->count(), 0);
    EXPECT_EQ(natureza->currentText(), QStringLiteral("010 - VENDA DE MERCADORIA"));
    capturar(*tela, QStringLiteral("nfe_anterior_destinatario"));
    // She is a final consumer on this NF; her register is left as it is.
    mensagens().responder(RespNao);
    QTest::mouseClick(controle<QPushButton>(*tela, "ProsseguirParaTotais"), Qt::LeftButton);

    // Saved and sent.
    aoAbrir<TF_NF220_Envia_Ou_Espelho>([](TF_NF220_Envia_Ou_Espelho& escolha) {
        aoAbrir<TF_NF999_ModoOperacaoEnvio>(
            [](TF_NF999_ModoOperacaoEnvio& modo) { QTest::mouseClick(modo.Btn_EnviarModoNormal, Qt::LeftButton); });
        QTest::mouseClick(escolha.findChild<QPushButton*>(QStringLiteral("btnEnviarSefaz")), Qt::LeftButton);
    });
    tela->BtnGravarClick();
    EXPECT_EQ(linhas(QStringLiteral("select N.STATUS_NF, N.NAT_OPERACAO from VEN_NF N join VEN_BASIC B on "
                                    "B.CHAVE_TABELA = N.CHAVE_TABELA where B.TIPO_DOC = 'NF'")),
        QStringLiteral("100;10"))
        << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
    const QString chave = linhas(QStringLiteral("select N.CHAVE_NFE from VEN_NF N join VEN_BASIC B on B.CHAVE_TABELA = "
                                                "N.CHAVE_TABELA where B.TIPO_DOC = 'NF'"));
    EXPECT_EQ(sefaz->situacao(chave), 100);
    QString xml;
    for (QDirIterator it(pasta(), { chave + QStringLiteral("*.xml") }, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();)
        xml = lerArquivo(it.next());
    EXPECT_EQ(tag(xml, QStringLiteral("natOp")), QStringLiteral("VENDA DE MERCADORIA")) << xml.left(400).toStdString();
    EXPECT_TRUE(sefaz->erros().isEmpty()) << sefaz->erros().join(QLatin1Char('\n')).toStdString();
    // The screen keeps the sent NF until it is closed, and asks before letting it go.
    mensagens().responder({ RespSim, RespSim });
    tela->close();
    EXPECT_TRUE(mensagens().inesperadas().isEmpty()) << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace pellurix
