/*
 * Puts the database into the state the entry tests start from and builds the item lines they hand
 * to the code under test. SetUp runs before every test: the base fixture comes first, then the
 * settings and rows are written to the connected database. Later fixtures and tests add their own
 * rows on top, so changing a product or a nature here changes the expected values of tests
 * elsewhere.
 */
#include "nfe/entry/tests/ApoioEntradaNF.h"

#include "nfe/entry/ItensNF.h"
#include "shared/config/Configuracao.h"

namespace pellurix::nfe {

void BaseEntradaNF::SetUp()
{
    // Has to come first, since the next step already writes to the database.
    BancoTeste::SetUp();
    prepararDadosEntrada();
}

void BaseEntradaNF::prepararDadosEntrada()
{
    // A test that needs another state or CRT overwrites the setting in its own body, after SetUp
    // has run.
    ConfigGrava(QStringLiteral("Nota_Fiscal-SerieNF"), QStringLiteral("1"), QStringLiteral("N"));
    ConfigGrava(QStringLiteral("EMPRESA-UF"), QStringLiteral("DF"), QStringLiteral("N"));
    // P1 and P2 carry different CSTs for sales inside the state (000 and 020), which lets a test
    // tell whose code an item received.
    executarSql({
        // The natures each test needs are its own (the installation's sale nature included); its purchase natures
        // give way to the tests' own.
        "DELETE FROM NAT_OPERACAO_NOVA",
        "DELETE FROM NAT_OPER WHERE CODIGO_NATUREZA IN (1.102, 2.102)",
        "INSERT INTO NAT_OPER (CODIGO_NATUREZA, FINALIDADE, CST_PIS_COFINS, ALIQ_PIS, ALIQ_COFINS) VALUES (1.102, "
        "'COMPRA', '50', 1.65, 7.6)",
        "INSERT INTO NAT_OPER (CODIGO_NATUREZA, FINALIDADE, CST_PIS_COFINS, ALIQ_PIS, ALIQ_COFINS) VALUES (2.102, "
        "'COMPRA', '50', 1.65, 7.6)",
        "INSERT INTO NAT_OPER (CODIGO_NATUREZA, FINALIDADE) VALUES (5.202, 'DEVOLUCAO_DE_COMPRA')",
        "INSERT INTO NAT_OPER (CODIGO_NATUREZA, FINALIDADE) VALUES (5.949, 'OUTRAS')",
        "INSERT INTO NAT_OPER (CODIGO_NATUREZA, FINALIDADE) VALUES (5.405, 'VENDA')",
        "UPDATE OR INSERT INTO CSOSN_CST (CODIGO, TIPO_CTB, EQUIVALEN_NAO_CONTRIB) VALUES ('10', 'CTB', '60') MATCHING "
        "(CODIGO)",
        "INSERT INTO PRODUTOS (CODIGO, NOME, MEDIDA, PCO_VENDA, CODIGO_BARRA, CST_PARA_DENTRO, CST_PARA_FORA, "
        "CSOSN_PARA_DENTRO, CSOSN_PARA_FORA, CFOP_PADRAO_PARA_DENTRO, CFOP_PADRAO_PARA_FORA, CODIGO_MERCOSUL) VALUES "
        "('P1', 'ARROZ', 'UN', 5, '7891000100103', '000', '010', '101', '101', 5.102, 6.102, '10063021')",
        "INSERT INTO PRODUTOS (CODIGO, NOME, MEDIDA, PCO_VENDA, CODIGO_BARRA, CST_PARA_DENTRO, CST_PARA_FORA, "
        "CSOSN_PARA_DENTRO, CSOSN_PARA_FORA, CFOP_PADRAO_PARA_DENTRO, CFOP_PADRAO_PARA_FORA) VALUES "
        "('P2', 'FEIJAO', 'UN', 8, '7891000200100', '020', '020', '102', '102', 5.102, 6.102)",
        "INSERT INTO PRODUTOS (CODIGO, NOME, MEDIDA, PCO_VENDA, CODIGO_BARRA) VALUES ('PB', 'QUEIJO', 'UN', 40, "
        "'2000101020000')",
        "INSERT INTO PRODUTOS (CODIGO, NOME, MEDIDA, PCO_VENDA, CODIGO_BARRA) VALUES ('PZ', 'BRINDE', 'UN', 0, "
        "'2000202010000')",
    });
}

// The CFOP takes a comma, while quantity and price take a point: item("P2", "5,102", "3", "2.5")
// totals 7.50. Order number and tax codes keep their defaults.
ItemNF BaseEntradaNF::item(const char* codigo, const char* cfop, const char* qtde, const char* unitario) const
{
    ItemNF i;
    i.CODIGO = QString::fromLatin1(codigo);
    i.NOME = i.CODIGO;
    i.CFOP_ITENS = QString::fromLatin1(cfop);
    i.QTDE = d(qtde);
    i.VALOR_UNITARIO = d(unitario);
    i.VALOR_TOTAL = Valor_Total_Item(i.QTDE, i.VALOR_UNITARIO);
    return i;
}

} // namespace pellurix::nfe
