/*
 * Prints one saved order through the sale document dispatcher on four layouts and checks where
 * each result lands. The layout is chosen by a CONFIG row rewritten before each print. The two
 * graphic layouts end in a sink that records titles, while the two text layouts go as raw bytes to
 * a queue command that writes them to a file. After the last print the order's own row is read to
 * see that it was marked as printed.
 */
#include "sales/consultation/forms/TF_DI_VenOrca.h"
#include "shared/data/SqlGenerico.h"
#include "shared/impressao/DespachoDocumentoVenda.h"
#include "shared/impressao/EscP.h"
#include "shared/impressao/ImpressaoCorrente.h"
#include "shared/impressao/RotinasRelatorioTexto.h"
#include "shared/impressao/SaidaTexto.h"
#include "shared/impressao/ui/DocumentosCredito.h"
#include "shared/impressoras/Impressoras.h"
#include "shared/vendas/DocumentoVenda.h"
#include "testsupport/AmbienteTeste.h"

#include <QFile>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace pellurix {
namespace {

class UmaImpressora : public FonteImpressoras {
public:
    QStringList nomes() const override { return { QStringLiteral("Balcao") }; }
    QString padrao() const override { return QStringLiteral("Balcao"); }
};

// Keeps the graphic documents sent to the screen or the printer.
class GraficoGravado : public SaidaRelatorioGrafico {
public:
    // The sink is handed over to the printing code, so it writes into a list owned by the fixture,
    // which the test can still read and which must outlive the sink.
    explicit GraficoGravado(QStringList& titulos)
        : m_titulos(titulos)
    {
    }
    // The prefix records the route taken, so a preview cannot pass for a printed page.
    void visualizar(const RelatorioBandas& r) override { m_titulos << QStringLiteral("tela ") + r.titulo; }
    bool imprimir(const RelatorioBandas& r) override
    {
        m_titulos << QStringLiteral("impressora ") + r.titulo;
        return true;
    }

private:
    QStringList& m_titulos;
};

// An order saved as the order screen leaves it, printed through the dispatcher on each of its layouts.
class PedidoSalvoImpresso : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        if (HasFatalFailure())
            return;
        reiniciarImpressaoCorrente();
        registrarImpressaoPedidos();
        definirFonteImpressoras(std::make_unique<UmaImpressora>());
        definirSaidaRelatorioGrafico(std::make_unique<GraficoGravado>(graficos));
        // One line of 2 units totals 25.8, the same as the net total of the order, and this is the
        // figure the text layouts must show as 25,80.
        executarSql({
            // The half page's own texts are not configured: it falls back on the company's.
            "DELETE FROM CONFIG WHERE SECAO_CAMPO IN ('PEDIDO-NOMEEMPRESA', 'PEDIDO-ENDERECO')",
            "INSERT INTO FUNCIONA (CODIGO, NOME, FILIAL) VALUES (7, 'MARIA APARECIDA', 1)",
            "INSERT INTO CLIENTES (CODIGO_CLIENTE, NOME) VALUES (9801, 'JOSE DA SILVA')",
            "INSERT INTO PRODUTOS (CODIGO, NOME, MEDIDA) VALUES ('SP1', 'CAFE TORRADO 500G', 'UN')",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, FILIAL_ESTOQUE, CODIGO_CLIENTE, "
            "CODIGO_VENDEDOR, DATA_EMISSAO, HORA, FRETE, VR_TOTAL_LIQUIDO, TROCO) VALUES (9801, 'PED', 'PED01-81', 1, "
            "1, "
            "9801, 7, '2026-03-05', '09:15:00', 0, 25.8, 0)",
            "INSERT INTO VEN_ORCA (CHAVE_TABELA, CLIENTE) VALUES (9801, 'JOSE DA SILVA')",
            "INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, VALOR_TOTAL) VALUES (9801, 1, 'SP1', 2, "
            "25.8)",
            "UPDATE CONFIG SET CONTEUDO = 'N' WHERE SECAO_CAMPO = 'PEDIDO-EXIGIRLAYOUTIMPRESSAO'",
        });
    }
    // Clears the replaceable hooks while the fixture still exists; the graphic sink in particular
    // refers to its list of titles.
    void TearDown() override
    {
        definirFormularioImpressaoPedido(nullptr);
        definirSaidaRelatorioGrafico(nullptr);
        definirSaidaRelatorioTexto(nullptr);
        definirComandoFilaImpressao({});
        definirFonteImpressoras(nullptr);
        BancoTeste::TearDown();
    }
    // Stores the layout name in CONFIG and then prints, so the dispatcher finds its layout the way
    // it would in use. The UPDATE needs the row to exist already, since it adds none. The order is
    // identified by type, number and key, with the key passed as text.
    void imprimirCom(const char* layout)
    {
        const std::string sql = std::string("UPDATE CONFIG SET CONTEUDO = '") + layout
            + "' WHERE SECAO_CAMPO = 'PEDIDO-LAYOUTIMPRESSAOSERIMPRESSO'";
        executarSql({ sql.c_str() });
        TIDDocVenda pedido;
        pedido.TIPO_DOC = QStringLiteral("PED");
        pedido.NR_PED_ORC_OS = QStringLiteral("PED01-81");
        pedido.CHAVE_TABELA = QStringLiteral("9801");
        Imprime_Documento_Venda(pedido);
    }
    QStringList graficos;
};

TEST_F(PedidoSalvoImpresso, PaginaMeiaPaginaTextoEBobina)
{
    // Checked before anything is printed, because the second half of the test cannot run without
    // this program.
    if (QStandardPaths::findExecutable(QStringLiteral("tee")).isEmpty())
        GTEST_SKIP() << "tee is missing";
    imprimirCom("A-PAGINA_INTEIRA_A4.LAY");
    // The half page falls back on the company's formal name and address, and says so.
    mensagens().responder({ RespOK, RespOK });
    // The name and the address are two separate settings, both deleted in SetUp, and two replies
    // are waiting for the warnings.
    imprimirCom("6-MEIA_PAGINA.LAY");
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("será assumido o nome FORMAL da empresa")));
    // Comparing the whole list also proves that each layout printed exactly one document and that
    // none went to the screen.
    EXPECT_EQ(graficos,
        (QStringList {
            QStringLiteral("impressora PEDIDO : PED01-81"), QStringLiteral("impressora PEDIDO : PED01-81") }));

    // The text page and the roll go raw to the printer queue; a queue client that copies its input to a file
    // stands in for lp.
    const QString fila = pasta(QStringLiteral("fila.prn"));
    // The command is a program with its arguments. Without an append option tee replaces the file
    // on each run, so a later read sees only the latest print.
    definirComandoFilaImpressao({ QStringLiteral("tee"), { fila } });
    imprimirCom("B-PAGINA_INTEIRA_MATRIC.LAY");
    QFile pagina(fila);
    ASSERT_TRUE(pagina.open(QIODevice::ReadOnly));
    // The bytes are kept in a variable because a second readAll() would start at the end of the
    // file and return nothing.
    const QByteArray bytes = pagina.readAll();
    EXPECT_TRUE(bytes.startsWith("\x1b@")); // printer reset
    EXPECT_TRUE(bytes.contains("CAFE TORRADO 500G"));
    EXPECT_TRUE(bytes.contains("|A Pagar ..(=):     25,80"));
    // Closed so that the same QFile can be opened again after the next print.
    pagina.close();

    // Switches the roll to text mode, which sends it to the queue command instead of the graphic
    // sink.
    executarSql({ "UPDATE CONFIG SET CONTEUDO = 'S' WHERE SECAO_CAMPO = 'PEDIDO-COMANDA_MODO_TEXTO'" });
    imprimirCom("8-COMANDA.LAY");
    ASSERT_TRUE(pagina.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pagina.readAll().contains("Total....:    25,80"));
    // Read once after all four prints, so it shows that the order ends up marked, not which layout
    // marked it.
    EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("SELECT IMPRESSO FROM VEN_BASIC WHERE CHAVE_TABELA = 9801")).toString(),
        QStringLiteral("S"));
}

} // namespace
} // namespace pellurix
