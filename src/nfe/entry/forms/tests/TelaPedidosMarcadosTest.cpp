/*
 * Checks that two sales orders marked in a selection shared through escolhaDocumento() are loaded
 * together into one entry screen, and that a refusal leaves the loaded note alone. The fixture
 * writes the settings, products and orders 600 and 601 before each test, and the test then sets
 * the marks and queues the answer before calling recuperarPedidosMarcados. Teardown empties the
 * shared marks so they don't reach the next test.
 */
#include "nfe/entry/forms/TF_NF010_Dados_Entra.h"
#include "shared/config/Configuracao.h"
#include "shared/vendas/SelecaoDocumento.h"
#include "testsupport/AmbienteTeste.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>

// The entry screen opened by the order consultation's "&Validar NFe": the marked orders fill it.
namespace pellurix {
namespace {

class TelaPedidosMarcados : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        ConfigGrava(QStringLiteral("Nota_Fiscal-SerieNF"), QStringLiteral("1"), QStringLiteral("N"));
        ConfigGrava(QStringLiteral("EMPRESA-UF"), QStringLiteral("DF"), QStringLiteral("N"));
        executarSql({ "INSERT INTO PRODUTOS (CODIGO, NOME, MEDIDA, CFOP_PADRAO_PARA_DENTRO) VALUES ('P1', 'ARROZ', "
                      "'UN', 5.102)",
            "INSERT INTO PRODUTOS (CODIGO, NOME, MEDIDA, CFOP_PADRAO_PARA_DENTRO) VALUES ('P2', 'FEIJAO', 'UN', "
            "5.102)" });
        // Each order gets one line with its own product, 600 with P1 and 601 with P2, so a merged
        // grid can be told from a single order by its row count. In the first statement arg()
        // replaces both %1 markers, giving key 600 and number PED600. The toUtf8() temporaries
        // live until the whole executarSql call ends, so the constData() pointers stay valid
        // during it.
        for (const int chave : { 600, 601 })
            executarSql({ QStringLiteral("INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, "
                                         "CODIGO_CLIENTE) VALUES (%1, 'PED', 'PED%1', 1, 1)")
                              .arg(chave)
                              .toUtf8()
                              .constData(),
                QStringLiteral("INSERT INTO VEN_ORCA (CHAVE_TABELA, CLIENTE, ESTADO) VALUES (%1, 'CLIENTE DO "
                               "PEDIDO', 'DF')")
                    .arg(chave)
                    .toUtf8()
                    .constData(),
                QStringLiteral("INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, VALOR_UNITARIO, "
                               "VALOR_TOTAL) VALUES (%1, 1, '%2', 2, 10, 20)")
                    .arg(chave)
                    .arg(chave == 600 ? QStringLiteral("P1") : QStringLiteral("P2"))
                    .toUtf8()
                    .constData() });
    }
    void TearDown() override
    {
        // Runs even when an ASSERT ends the test early, so the screen may never have been created.
        if (m_tela) {
            m_tela->nota().itens.clear();
            m_tela->close();
        }
        QApplication::processEvents();
        escolhaDocumento().aChavesMarcadas.clear();
        BancoTeste::TearDown();
    }
    // Doesn't own the screen; it turns null by itself if the widget is destroyed.
    QPointer<TF_NF010_Dados_Entra> m_tela;
};

TEST_F(TelaPedidosMarcados, OsPedidosMarcadosEnchemATela)
{
    m_tela = new TF_NF010_Dados_Entra();
    m_tela->show();
    QApplication::processEvents();
    // The marks include a 0 and list 601 before 600, yet the note must end with exactly 600, 601.
    escolhaDocumento().aChavesMarcadas = { 0, 601, 600 };
    // The answer has to be queued first, because the question comes up inside the call below.
    mensagens().responder(RespSim);
    ASSERT_TRUE(m_tela->recuperarPedidosMarcados(QStringLiteral("600"), QStringLiteral("PED600")));
    EXPECT_EQ(m_tela->nota().iChaveTabelaOrigemNF, 600);
    EXPECT_EQ(m_tela->nota().pedidosSelecionados, (QList<qint64> { 600, 601 }));
    EXPECT_EQ(m_tela->findChild<QTableWidget*>(QStringLiteral("C_Itens"))->rowCount(), 2);
    EXPECT_EQ(m_tela->findChild<QLineEdit*>(QStringLiteral("C_NomeCli"))->text(), QStringLiteral("CLIENTE DO PEDIDO"));
    // "Não" to the question: the screen stays as it was.
    mensagens().responder(RespNao);
    EXPECT_FALSE(m_tela->recuperarPedidosMarcados(QStringLiteral("601"), QStringLiteral("PED601")));
    EXPECT_EQ(m_tela->nota().iChaveTabelaOrigemNF, 600);
}

} // namespace
} // namespace pellurix
