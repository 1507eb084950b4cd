/*
 * Checks the NCM and barcode listing from the query to the exported files. The fixture plants
 * products that each break a different condition, and Lista_NCM_CodBarras turns them into rows
 * with a status text in place of a bad barcode or NCM. Those rows then feed the colour function
 * and the CSV and TXT line builders, and Grava_Arquivo_Listagem writes the lines to disk. The
 * expected texts depend on the exact values inserted in SetUp, so a changed insert needs its
 * expectations changed too.
 */
#include "registry/products/ListagemNCM.h"

#include "platform/Caminhos.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/core/Win1252.h"
#include "shared/data/SqlGenerico.h"
#include "testsupport/AmbienteTeste.h"

#include <QFile>

namespace pellurix {
namespace {

// The demo products out of the way (deactivated); L1..L5 of branch 1 with their tax rows and prices.
class ListagemNCM : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        if (HasFatalFailure())
            return;
        // The blanket UPDATE has to come first: run after the inserts, it would deactivate L1, L2,
        // L4 and L5 as well. L4 has a price but no tax row and L5 a tax row but no price, so each
        // tests one of the two conditions alone.
        executarSql({ "UPDATE PRODUTOS SET DESATIVADO = 'S'",
            "INSERT INTO NCM (COD_NCM, SEQUENCIA, DESCRICAO) VALUES ('84713012', 1, 'NOTEBOOKS')",
            "INSERT INTO PRODUTOS (CODIGO, NOME, CODIGO_BARRA, CODIGO_MERCOSUL, CSOSN_PARA_DENTRO, CST_PARA_DENTRO, "
            "PCO_CUSTO, DESATIVADO, ESTOQUE_ATUAL_FILIAL1) VALUES ('L1', 'ALFA', '', '99999999', '102', '00', 10, 'N', "
            "3)",
            "INSERT INTO PRODUTOS (CODIGO, NOME, CODIGO_BARRA, CODIGO_MERCOSUL, CSOSN_PARA_DENTRO, CST_PARA_DENTRO, "
            "PCO_CUSTO, DESATIVADO) VALUES ('L2', 'BETA', '7891234567895', '84713012', '102', '00', 2.5, 'N')",
            "INSERT INTO PRODUTOS (CODIGO, NOME, CODIGO_BARRA, CODIGO_MERCOSUL, DESATIVADO) VALUES ('L3', 'GAMA', "
            "'7891234567890', '84713012', 'S')",
            "INSERT INTO PRODUTOS (CODIGO, NOME, CODIGO_MERCOSUL, DESATIVADO) VALUES ('L4', 'SEM TRIBUTO', '', 'N')",
            "INSERT INTO PRODUTOS (CODIGO, NOME, CODIGO_MERCOSUL, DESATIVADO) VALUES ('L5', 'SEM PRECO', '', 'N')",
            "INSERT INTO PRODUTOS_TRIB (CODIGO_PRODUTO, CODIGO_FILIAL, ALIQ_ICMS_INTERNA, ALIQ_IPI_INTERNA, "
            "PERCENT_REDUC_BC_ICMS) VALUES ('L1', 1, 18, 5, 33.33)",
            "INSERT INTO PRODUTOS_TRIB (CODIGO_PRODUTO, CODIGO_FILIAL, ALIQ_ICMS_INTERNA) VALUES ('L2', 1, 1234.5)",
            "INSERT INTO PRODUTOS_TRIB (CODIGO_PRODUTO, CODIGO_FILIAL) VALUES ('L3', 1)",
            "INSERT INTO PRODUTOS_TRIB (CODIGO_PRODUTO, CODIGO_FILIAL) VALUES ('L5', 1)",
            "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) VALUES (901, 'L1', 1, 19.9)",
            "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) VALUES (902, 'L2', 1, 4)",
            "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) VALUES (903, 'L3', 1, 1)",
            "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) VALUES (904, 'L4', 1, 1)" });
    }
};

// Statuses and colours as a table; no tax row or no price of group 1: absent; the service product skipped.
TEST_F(ListagemNCM, EstadosECores)
{
    struct Caso {
        bool validos;
        bool desativados;
        QStringList esperado; // code:barcode:NCM:colour
    };
    // L1 has no barcode and an NCM that is not in the NCM table, and is listed in all three cases.
    // L2 has nothing wrong and appears only with validos. L3 appears only with desativados; its
    // barcode ends in 0 where the EAN-13 check digit works out as 5 (36 + 3 x 33 = 135), hence "(
    // INVALIDO )" and colour 2.
    const QList<Caso> casos {
        { false, false, { QStringLiteral("L1:( BRANCO ):( NAO_CADASTRADO ):1") } },
        { true, false,
            { QStringLiteral("L1:( BRANCO ):( NAO_CADASTRADO ):1"), QStringLiteral("L2:7891234567895:84713012:0") } },
        { false, true,
            { QStringLiteral("L1:( BRANCO ):( NAO_CADASTRADO ):1"), QStringLiteral("L3:( INVALIDO ):84713012:2") } },
    };
    for (const Caso& c : casos) {
        QStringList obtido;
        for (const LinhaListagemNCM& l : Lista_NCM_CodBarras(c.validos, c.desativados)) {
            // Asking for deactivated products can also bring back the ones SetUp switched off, so
            // only the codes starting with L are compared.
            if (l.codigo.startsWith(QLatin1Char('L')))
                obtido << l.codigo + QLatin1Char(':') + l.codBarra + QLatin1Char(':') + l.ncm + QLatin1Char(':')
                        + QString::number(int(Cor_Linha_Listagem(l)));
            // Checked outside the filter, on each row returned, because the service product's code
            // does not start with L and would otherwise go unnoticed.
            EXPECT_NE(l.codigo, QStringLiteral("000000001.98"));
        }
        EXPECT_EQ(obtido, c.esperado) << c.validos << c.desativados;
    }
}

// The two files byte for byte, for the regimes 1 (CSOSN) and 3 (CST); a second export replaces the first.
TEST_F(ListagemNCM, ArquivosByteAByte)
{
    QList<LinhaListagemNCM> linhas;
    for (const LinhaListagemNCM& l : Lista_NCM_CodBarras(true, false)) {
        if (l.codigo.startsWith(QLatin1Char('L')))
            linhas << l;
    }
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_TRUE(Listagem_Usa_CSOSN());
    const QStringList csv = Linhas_CSV_Listagem(linhas, true, 1);
    // The ICMS rate and the reduction carry two decimals and a thousands point (1234.5 gives
    // "1.234,50"), while IPI, cost and price keep only the decimals they have (2.5 gives "2,5").
    // What SetUp left out for L2 comes out as "0,00" or "0".
    EXPECT_EQ(csv,
        QStringList({ QStringLiteral("\"Código\";\"Descrição Produto\";\"Código Barras\";\"NCM\";\"Aliq ICMS "
                                     "Interna\";\"% Reduc. B.C. ICMS\";\"CSOSN\";\"ALIQ_IPI_INTERNA\";\"Pço "
                                     "Custo\";\"Pço Venda\";\"Estoq Filial_1\";\"Filial\""),
            QStringLiteral("\"L1\";\"ALFA\";\"( BRANCO )\";\"( NAO_CADASTRADO )\";\"18,00\";\"33,33\";\"102\";"
                           "\"5\";\"10\";\"19,9\";\"3\";\"1\""),
            QStringLiteral("\"L2\";\"BETA\";\"7891234567895\";\"84713012\";\"1.234,50\";\"0,00\";\"102\";\"0\";"
                           "\"2,5\";\"4\";\"0\";\"1\""),
            QStringLiteral("\"Número de Registros: 2\";") }));
    // With false the column takes the CST, so L1 shows 00 here where the CSV shows 102.
    const QStringList txt = Linhas_TXT_Listagem(linhas, false, 1);
    ASSERT_EQ(txt.size(), 4);
    // The two rates are right-aligned in 17 places and then padded: "18,00" gets 12 blanks before
    // it and 4 after, 21 in all.
    EXPECT_EQ(txt[1],
        QStringLiteral("L1           ") + QStringLiteral("ALFA").leftJustified(61)
            + QStringLiteral("( BRANCO )").leftJustified(21) + QStringLiteral("( NAO_CADASTRADO )").leftJustified(21)
            + QStringLiteral("18,00").rightJustified(17).leftJustified(21)
            + QStringLiteral("33,33").rightJustified(17).leftJustified(22) + QStringLiteral("00    ")
            + QStringLiteral("5").leftJustified(17) + QStringLiteral("10         ") + QStringLiteral("19,9       ")
            + QStringLiteral("3").leftJustified(16) + QStringLiteral("1     "));
    EXPECT_TRUE(txt[0].startsWith(QStringLiteral("Código       Descrição Produto")));
    EXPECT_TRUE(txt[0].contains(QStringLiteral("CST   ALIQ_IPI_INTERNA")));
    EXPECT_TRUE(txt[0].endsWith(QStringLiteral("Filial ")));
    EXPECT_EQ(txt[3], QStringLiteral("\"Número de Registros: 2\";"));

    sessao().sPastaSistema = pasta() + QLatin1Char('/');
    const QString caminho = Grava_Arquivo_Listagem(kArquivoCsvListagem, csv);
    ASSERT_FALSE(caminho.isEmpty());
    // Only the header goes in this time. Being shorter than the first export, it would leave old
    // rows behind if the file were not emptied.
    ASSERT_EQ(Grava_Arquivo_Listagem(kArquivoCsvListagem, csv.mid(0, 1)), caminho);
    QFile arquivo(caminho);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    // The file holds Windows-1252 bytes, with CR LF after the last line too.
    EXPECT_EQ(arquivo.readAll(), paraWin1252(csv[0]) + "\r\n") << "replaced, not appended to";
    EXPECT_TRUE(caminho.contains(QStringLiteral("Enviados")));
}

} // namespace
} // namespace pellurix
