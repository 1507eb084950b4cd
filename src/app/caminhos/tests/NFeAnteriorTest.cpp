// The previous NF-e screen on a new installation, from its menu item: a sale of two notebooks to a registered client,
// the nature the screen proposes, saved and sent to the tax-authority double, authorised with that nature.
#include "app/caminhos/tests/CaminhoInstalacaoNova.h"
#include "config/forms/TF_ConfigPrincipal.h"
#include "config/forms/TF_Lista_Impressora.h"
#include "dfe/core/tests/CertificadosTeste.h"
#include "dfe/core/tests/EsquemasTeste.h"
#include "nfe/emission/ImpressaoDANFE.h"
#include "nfe/emission/forms/TF_NF220_Envia_Ou_Espelho.h"
#include "nfe/emission/forms/TF_NF999_ModoOperacaoEnvio.h"
#include "nfe/entry/DestinatarioNF.h"
#include "nfe/legacy/forms/TF_NFW010_Dados_Entra.h"
#include "sales/consultation/forms/TF_Cons_VenOrca.h"
#include "sales/orders/forms/TF_Ped010_Dados_Entra.h"
#include "shared/data/SqlGenerico.h"
#include "shared/forms/Componentes.h"
#include "shell/forms/TF_Menu_Pellurix.h"
#include "shell/menu/forms/ComandosMenu.h"
#include "testsupport/janelas/DigitacaoTeste.h"
#include "testsupport/janelas/JanelaAtiva.h"
#include "testsupport/sefaz/SefazTeste.h"

#include <QComboBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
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
    void desfazer() override { nfe::definirTelaDANFE({}); }
    // The tax-authority double started and NF-e on, in homologation, with the double's certificate.
    std::unique_ptr<teste::SefazTeste> habilitarNFe()
    {
        auto sefaz = prepararSefaz();
        if (HasFatalFailure())
            return sefaz;
        configurar([](TF_ConfigPrincipal& tela) {
            definirControle(tela, "NfeHabilitada", QStringLiteral("S"));
            definirControle(tela, "C_Ambiente", QStringLiteral("Homologação"));
            definirControle(tela, "edtSenhaCertificado", QLatin1String(dfe::teste::CertificadosTeste::kSenha));
        });
        return sefaz;
    }
    // The previous screen from its menu item, a new NF begun: the technician says he is one and types his password.
    TF_NFW010_Dados_Entra* abrirTelaAnterior()
    {
        mensagens().responder(RespSim);
        entradas().digitar(QLatin1String(kSenhaDoTecnico));
        EXPECT_TRUE(Executa_Comando_Menu(QStringLiteral("MI_NFeAnterior")));
        TF_NFW010_Dados_Entra* tela = janelaAberta<TF_NFW010_Dados_Entra>();
        if (!tela || !mostrarAtiva(*tela))
            return nullptr;
        QTest::mouseClick(controle<QPushButton>(*tela, "BtnComecarNF"), Qt::LeftButton);
        return tela;
    }
    // Saved and sent to the double; the access key of the NF.
    static QString gravarEEnviar(TF_NFW010_Dados_Entra& tela)
    {
        aoAbrir<TF_NF220_Envia_Ou_Espelho>([](TF_NF220_Envia_Ou_Espelho& escolha) {
            aoAbrir<TF_NF999_ModoOperacaoEnvio>(
                [](TF_NF999_ModoOperacaoEnvio& modo) { QTest::mouseClick(modo.Btn_EnviarModoNormal, Qt::LeftButton); });
            QTest::mouseClick(escolha.findChild<QPushButton*>(QStringLiteral("btnEnviarSefaz")), Qt::LeftButton);
        });
        tela.BtnGravarClick();
        return linhas(QStringLiteral("select N.CHAVE_NFE from VEN_NF N join VEN_BASIC B on B.CHAVE_TABELA = "
                                     "N.CHAVE_TABELA where B.TIPO_DOC = 'NF'"));
    }
    // The stored XML of the key.
    QString xmlDaNota(const QString& chave)
    {
        QString xml;
        for (QDirIterator it(pasta(), { chave + QStringLiteral("*.xml") }, QDir::Files, QDirIterator::Subdirectories);
             it.hasNext();)
            xml = lerArquivo(it.next());
        return xml;
    }
    template <class T> static T* controle(QWidget& tela, const char* nome)
    {
        T* c = tela.findChild<T*>(QLatin1String(nome));
        EXPECT_NE(c, nullptr) << nome;
        return c;
    }
};

// A person registered as exempt from the state registration ("ISENTO"): her order taken over on the previous screen of
// a Simples Nacional company shows no ICMS rate on its items, and the note goes out as the current screen sends it, a
// non-contributor (indIEDest 9) buying as final consumer, also when "ISENTO" is typed in her registration.
TEST_F(NFeAnterior, PessoaIsentaComoNaTelaAtual)
{
    if (HasFatalFailure())
        return;
    if (dfe::teste::pastaEsquemas().isEmpty())
        GTEST_SKIP() << "pasta dos esquemas oficiais não encontrada";
    // The main window shown, as after every logon: its housekeeping gives the products the state's ICMS rate.
    const std::unique_ptr<TF_Menu_Pellurix> menu = abrirJanelaPrincipal();
    const QString cliente = cadastrarCliente();
    if (HasFatalFailure())
        return;
    // Her register's box "Isento" (and her CEP, which the NF-e requires).
    ASSERT_TRUE(Executa_SQL_Transacao(
        QStringLiteral("UPDATE CLIENTES SET INSC_EST_RG = 'ISENTO', CEP = '70000000' WHERE CODIGO_CLIENTE = %1")
            .arg(cliente),
        QStringLiteral("cliente isento")));
    // Her order of two notebooks, saved on the order screen.
    {
        auto pedido = std::make_unique<TF_Ped010_Dados_Entra>();
        ASSERT_TRUE(mostrarAtiva(*pedido));
        item(*pedido, QStringLiteral("000000003.52"), QStringLiteral("2"));
        fechamento(*pedido, QStringLiteral("52998224725"));
        if (HasFatalFailure())
            return;
        aoAbrir<TF_Lista_Impressora>(
            [](TF_Lista_Impressora& escolha) { QTest::mouseClick(escolha.PnBotaoCancelar, Qt::LeftButton); });
        tecla(pedido->focusWidget(), Qt::Key_F12);
        ASSERT_EQ(linhas(QStringLiteral("select CODIGO_CLIENTE from VEN_BASIC where TIPO_DOC = 'PED'")), cliente)
            << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
        mensagens().responder(RespSim);
        pedido.reset();
    }
    const auto sefaz = habilitarNFe();
    if (HasFatalFailure())
        return;
    TF_NFW010_Dados_Entra* tela = abrirTelaAnterior();
    ASSERT_NE(tela, nullptr);
    // Her order, taken over with "Recup. Ped.": an order (not a service order), picked in the consultation.
    entradas().escolher(0);
    aoAbrir<TF_Cons_VenOrca>([](TF_Cons_VenOrca& consulta) {
        consulta.DBGridConsultar->selectRow(0);
        QTest::mouseClick(consulta.B_Ok, Qt::LeftButton);
    });
    auto livres = std::make_unique<MensagensLivres>(); // the question and the notices of the taking over
    livres->respostaPergunta = RespSim;
    trocarMensagens(std::move(livres));
    QTest::mouseClick(controle<QPushButton>(*tela, "BtnRecuperarPed"), Qt::LeftButton);
    trocarMensagens(std::make_unique<MensagensRoteirizadas>());
    ASSERT_EQ(tela->nota().itens.size(), 1);
    // The items' grid, by its "%ICMS" column: a Simples Nacional company's sale carries no ICMS rate.
    QTableWidget* grade = nullptr;
    int colunaICMS = -1;
    for (QTableWidget* g : tela->findChildren<QTableWidget*>())
        for (int i = 0; i < g->columnCount(); ++i)
            if (g->horizontalHeaderItem(i) && g->horizontalHeaderItem(i)->text() == QStringLiteral("%ICMS")) {
                grade = g;
                colunaICMS = i;
            }
    ASSERT_NE(grade, nullptr);
    EXPECT_EQ(grade->item(0, colunaICMS)->text(), QStringLiteral("0,00"));
    EXPECT_TRUE(tela->nota().itens.first().ALIQUOTA_ICMS.isZero());
    capturar(*tela, QStringLiteral("nfe_anterior_itens_simples"));
    // Her registration shows empty and she buys as a non-contributor, as she would on the current screen.
    EXPECT_EQ(tela->nota().cab.inscEstRg, QString());
    EXPECT_EQ(tela->nota().cab.indiceIndicadorIE, nfe::IndicadorNaoContribuinte);
    QTest::mouseClick(controle<QPushButton>(*tela, "BtnProsseguirParaCli"), Qt::LeftButton);
    ASSERT_EQ(tela->nota().cab.codigoCliente, cliente);
    // The clerk types "ISENTO" in her registration, as her register shows it: still a non-contributor.
    auto* inscricao = controle<QLineEdit>(*tela, "C_InscEstRg");
    EXPECT_EQ(inscricao->text(), QString());
    digitar(inscricao, QStringLiteral("isento"));
    emit inscricao->editingFinished();
    EXPECT_EQ(tela->nota().cab.indiceIndicadorIE, nfe::IndicadorNaoContribuinte);
    capturar(*tela, QStringLiteral("nfe_anterior_destinatario_isento"));
    // A final consumer on this NF; her register is left as it is.
    mensagens().responder(RespNao);
    QTest::mouseClick(controle<QPushButton>(*tela, "ProsseguirParaTotais"), Qt::LeftButton);
    const QString chave = gravarEEnviar(*tela);
    ASSERT_EQ(sefaz->situacao(chave), 100) << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString()
                                           << sefaz->erros().join(QLatin1Char('\n')).toStdString();
    const QString xml = xmlDaNota(chave);
    EXPECT_EQ(tag(xml, QStringLiteral("indIEDest")), QStringLiteral("9")) << xml.left(2000).toStdString();
    EXPECT_EQ(tag(xml, QStringLiteral("indFinal")), QStringLiteral("1"));
    EXPECT_FALSE(xml.contains(QStringLiteral("<IE>ISENTO")));
    mensagens().responder({ RespSim, RespSim });
    tela->close();
}

TEST_F(NFeAnterior, NFeComANaturezaEscolhidaAutorizada)
{
    if (HasFatalFailure())
        return;
    if (dfe::teste::pastaEsquemas().isEmpty())
        GTEST_SKIP() << "pasta dos esquemas oficiais não encontrada";
    const QString cliente = cadastrarCliente();
    if (HasFatalFailure())
        return;
    const auto sefaz = habilitarNFe();
    if (HasFatalFailure())
        return;

    // The previous screen is the support technician's: he says he is one and types his password.
    TF_NFW010_Dados_Entra* tela = abrirTelaAnterior();
    ASSERT_NE(tela, nullptr);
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
    EXPECT_EQ(tela->nota().cab.estado, QStringLiteral("DF"))
        << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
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
    const QString chave = gravarEEnviar(*tela);
    EXPECT_EQ(linhas(QStringLiteral("select N.STATUS_NF, N.NAT_OPERACAO from VEN_NF N join VEN_BASIC B on "
                                    "B.CHAVE_TABELA = N.CHAVE_TABELA where B.TIPO_DOC = 'NF'")),
        QStringLiteral("100;10"))
        << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(sefaz->situacao(chave), 100);
    const QString xml = xmlDaNota(chave);
    EXPECT_EQ(tag(xml, QStringLiteral("natOp")), QStringLiteral("VENDA DE MERCADORIA")) << xml.left(400).toStdString();
    EXPECT_TRUE(sefaz->erros().isEmpty()) << sefaz->erros().join(QLatin1Char('\n')).toStdString();
    // The screen keeps the sent NF until it is closed, and asks before letting it go.
    mensagens().responder({ RespSim, RespSim });
    tela->close();
    EXPECT_TRUE(mensagens().inesperadas().isEmpty()) << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace pellurix
