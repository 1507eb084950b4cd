#include "nfe/entry/forms/TF_NF010_Dados_Entra.h"
#include "nfe/entry/forms/TelasEntradaNF.h"
#include "shared/config/Configuracao.h"
#include "shared/produtos/LeituraCodigoBarras.h"
#include "testsupport/AmbienteTeste.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

namespace pellurix {
namespace {

class TelaEntradaNF : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        ConfigGrava(QStringLiteral("Nota_Fiscal-SerieNF"), QStringLiteral("1"), QStringLiteral("N"));
    }
    void TearDown() override
    {
        if (m_tela) {
            m_tela->nota().itens.clear();
            m_tela->close();
        }
        QApplication::processEvents();
        BancoTeste::TearDown();
    }
    TF_NF010_Dados_Entra* abrir()
    {
        m_tela = new TF_NF010_Dados_Entra();
        m_tela->show();
        QApplication::processEvents();
        return m_tela;
    }
    QPointer<TF_NF010_Dados_Entra> m_tela;
};

TEST_F(TelaEntradaNF, SemUFDoEmitenteNenhumaTelaFica)
{
    ConfigGrava(QStringLiteral("EMPRESA-UF"), QString(), QStringLiteral("N"));
    mensagens().responder(RespOK);
    abrir();
    QTest::qWait(50);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("UF EMITENTE")));
    EXPECT_TRUE(m_tela.isNull() || !m_tela->isVisible());
}

TEST_F(TelaEntradaNF, AbreNoPassoUmEOsCliquesNasAbasNaoMudamAPagina)
{
    TF_NF010_Dados_Entra* tela = abrir();
    EXPECT_EQ(tela->paginas()->currentIndex(), 0);
    EXPECT_EQ(tela->nota().cab.modoEdicao, QStringLiteral("INCLUINDO"));
    nfe::Muda_Pagina(tela->nota(), nfe::PaginaCabecalho);
    tela->atualizarTela();
    QTabBar* abas = tela->paginas()->tabBar();
    for (int pagina : { 6, 7 }) {
        QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(pagina).center());
        EXPECT_EQ(tela->paginas()->currentIndex(), 5) << pagina;
    }
    EXPECT_FALSE(tela->paginas()->isTabVisible(0));
    EXPECT_TRUE(tela->paginas()->isTabVisible(6));
}

TEST_F(TelaEntradaNF, FecharComItensENaoMantemATela)
{
    TF_NF010_Dados_Entra* tela = abrir();
    nfe::ItemNF item;
    item.CODIGO = QStringLiteral("000000002.75");
    tela->nota().itens << item;
    mensagens().responder(RespNao);
    tela->close();
    QApplication::processEvents();
    ASSERT_FALSE(m_tela.isNull());
    EXPECT_TRUE(tela->isVisible());
    EXPECT_EQ(tela->nota().itens.size(), 1);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("FECHAR TELA DE NF")));
}

TEST_F(TelaEntradaNF, AoFecharVoltaParaQuemAbriu)
{
    QStringList retornos;
    TF_NF010_Dados_Entra::definirRetornoAoFechar([&](const QString& origem) { retornos << origem; });
    TF_NF010_Dados_Entra* tela = abrir();
    tela->definirOrigemChamada(QStringLiteral("TelaConsultaVendaFromCaixa"));
    tela->close();
    QApplication::processEvents();
    TF_NF010_Dados_Entra::definirRetornoAoFechar({});
    EXPECT_EQ(retornos, QStringList { QStringLiteral("TelaConsultaVendaFromCaixa") });
}

TEST_F(TelaEntradaNF, LeitorDeCodigoDeBarrasPoeOCodigoDoProdutoNaGrade)
{
    executarSql(
        { "INSERT INTO PRODUTOS (CODIGO, NOME, MEDIDA, PCO_VENDA, CODIGO_BARRA) VALUES ('P1', 'ARROZ', 'UN', 5, "
          "'7891000100103')" });
    QStringList leituras { QStringLiteral("7891000100103") };
    definirDialogoLeitor([&](bool, int, int) -> std::optional<LeituraDoLeitor> {
        if (leituras.isEmpty())
            return std::nullopt;
        return LeituraDoLeitor { QStringLiteral("3"), leituras.takeFirst() };
    });
    TF_NF010_Dados_Entra* tela = abrir();
    nfe::Muda_Pagina(tela->nota(), nfe::PaginaItens);
    tela->atualizarTela();
    tela->findChild<QPushButton*>(QStringLiteral("BtnCodigoBarras"))->click();
    definirDialogoLeitor({});
    auto* grade = tela->findChild<QTableWidget*>(QStringLiteral("C_Itens"));
    ASSERT_EQ(grade->rowCount(), 1);
    EXPECT_EQ(grade->item(0, 1)->text(), QStringLiteral("P1"));
    EXPECT_EQ(grade->item(0, 6)->text(), QStringLiteral("15,00"));
}

TEST_F(TelaEntradaNF, ProsseguirValidaODestinatarioEAbreOsItens)
{
    executarSql({ "INSERT INTO CLIENTES (CODIGO_CLIENTE, NOME, CGC_CPF) VALUES (40, 'COMERCIAL ALFA', "
                  "'11.222.333/0001-81')" });
    TF_NF010_Dados_Entra* tela = abrir();
    nfe::Muda_Pagina(tela->nota(), nfe::PaginaCabecalho);
    tela->atualizarTela();
    auto* prosseguir = tela->findChild<QPushButton*>(QStringLiteral("ProsseguirParaItens"));
    // The recipient check refuses the anonymous consumer without a document.
    mensagens().responder(RespOK);
    prosseguir->click();
    EXPECT_TRUE(mensagens().exibiu(QString::fromUtf8("CPF/CNPJ Não Informado")));
    EXPECT_EQ(tela->paginas()->currentIndex(), 5);
    // A complete recipient reaches the items page.
    nfe::CabecalhoNF& c = tela->nota().cab;
    c.codigoCliente = QStringLiteral("40");
    c.nomeCliente = QStringLiteral("COMERCIAL ALFA");
    c.cnpjCpf = QStringLiteral("11222333000181");
    c.endereco = QStringLiteral("RUA A");
    c.bairro = QStringLiteral("CENTRO");
    c.cidade = QStringLiteral("BRASILIA");
    c.codigoCidade = QStringLiteral("5300108");
    c.estado = QStringLiteral("DF");
    c.cep = QStringLiteral("70000-000");
    c.indicePresenca = 1;
    c.crt = QStringLiteral("3");
    tela->atualizarTela();
    mensagens().limpar();
    prosseguir->click();
    EXPECT_TRUE(mensagens().inesperadas().isEmpty()) << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(tela->paginas()->currentIndex(), 6);
}

TEST_F(TelaEntradaNF, RegistradaParaOBotaoNFe)
{
    QStringList alvos;
    registrarTelasEntradaNF([&](const QString& alvo, std::function<void()>) { alvos << alvo; });
    EXPECT_EQ(alvos, QStringList { QStringLiteral("TF_NF010_Dados_Entra") });
}

} // namespace
} // namespace pellurix
