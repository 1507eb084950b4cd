/*
 * Gives the item entry tests a database with known products and a document ready to take items.
 * SetUp fills the tables and writes the scale label settings before novoDocumento builds the
 * EntradaItens, which then loads its configuration. From there digitaItem drives that object
 * through code, quantity and unit price and reports whether the document gained a line.
 */
#include "PedidoTeste.h"

#include "shared/config/Configuracao.h"

namespace pellurix {

// Builds the value from text, so an expected amount such as 24.68 never passes through a binary
// double.
Decimal dec(const char* texto)
{
    return Decimal::fromString(QString::fromLatin1(texto));
}

void PedidoTeste::SetUp()
{
    BancoTeste::SetUp();
    // The six products share group 1, so client 7's 10 percent row covers that group for each of
    // them. DESAT gets no price row, and TAB2 gets one in each price table, 10 and 8.25. UPDATE OR
    // INSERT with MATCHING overwrites a CFOP row that is already there instead of adding a second
    // one.
    executarSql({
        "INSERT INTO GR_PRECO (CODIGO, NOME) VALUES (2, 'ATACADO')",
        "INSERT INTO PRODUTOS (CODIGO, NOME, MEDIDA, CODIGO_GRUPO, CODIGO_BARRA, CODIGO_FABRICANTE, DESATIVADO, "
        "FRACIONAR_QTDE, MONOFASICO, ENVIAR_COD_BAR_SEFAZ, CST_PARA_DENTRO, CSOSN_PARA_DENTRO, "
        "CFOP_PADRAO_PARA_DENTRO, "
        "CODIGO_MERCOSUL, ENDERECO) VALUES ('P100', 'PRODUTO CEM', 'UN', 1, '7891000100103', 'P100-F', 'N', 'N', 'N', "
        "'S', '000', '102', 5.102, '96081000', 'A1')",
        "INSERT INTO PRODUTOS (CODIGO, NOME, MEDIDA, CODIGO_GRUPO, CODIGO_BARRA, DESATIVADO, FRACIONAR_QTDE, "
        "CST_PARA_DENTRO, CSOSN_PARA_DENTRO, CFOP_PADRAO_PARA_DENTRO) VALUES ('BAL1', 'QUEIJO KG', 'KG', 1, '21234', "
        "'N', 'N', '000', '102', 5.102)",
        "INSERT INTO PRODUTOS (CODIGO, NOME, MEDIDA, CODIGO_GRUPO, CODIGO_BARRA, DESATIVADO) VALUES ('DESAT', "
        "'VELHO', 'UN', 1, '7890000000017', 'S')",
        "INSERT INTO PRODUTOS (CODIGO, NOME, MEDIDA, CODIGO_GRUPO, CODIGO_FABRICANTE, DESATIVADO) VALUES ('FAB1', "
        "'PECA', 'UN', 1, 'XYZ-9', 'N')",
        "INSERT INTO PRODUTOS (CODIGO, NOME, MEDIDA, CODIGO_GRUPO, DESATIVADO) VALUES ('TAB2', 'DUAS TABELAS', 'UN', "
        "1, "
        "'N')",
        "INSERT INTO PRODUTOS (CODIGO, NOME, MEDIDA, CODIGO_GRUPO, DESATIVADO, FRACIONAR_QTDE) VALUES ('PIZ1', "
        "'PIZZA GRANDE', 'UN', 1, 'N', 'S')",
        "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) VALUES (106, 'PIZ1', 1, 60)",
        "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) VALUES (101, 'P100', 1, 50)",
        "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) VALUES (102, 'BAL1', 1, 24.68)",
        "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) VALUES (103, 'FAB1', 1, 7.5)",
        "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) VALUES (104, 'TAB2', 1, 10)",
        "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) VALUES (105, 'TAB2', 2, 8.25)",
        "INSERT INTO PRODUTOS_TRIB (CODIGO_PRODUTO, CODIGO_FILIAL, CODIGO_TRIBUTO, ALIQ_ICMS_INTERNA, "
        "PERCENT_REDUC_BC_ICMS) VALUES ('P100', 1, '01', 18, 0)",
        "INSERT INTO CLIENTES (CODIGO_CLIENTE, FILIAL, CODIGO_GRUPO, PESSOA, NOME, DATA_CADASTRO, DESATIVADO) VALUES "
        "(7, 1, 1, 'F', 'CLIENTE COM DESCONTO', CURRENT_DATE, 'N')",
        "INSERT INTO DESCONTOS_GR_PR (CODIGO_CLIENTE, CODIGO_GRUPO, DESCONTO_PERC) VALUES (7, 1, 10)",
        // The item CFOPs, with empty CST/CSOSN lists: the compatibility question stays out of the line checks.
        "UPDATE OR INSERT INTO NAT_OPER (CODIGO_NATUREZA, NOME, CLASSIFICACAO, FINALIDADE, CST_PIS_COFINS, ALIQ_PIS, "
        "ALIQ_COFINS, CST_ICMS_VALIDACAO, CSOSN_VALIDACAO, CST_ICMS_SUGESTAO, CSOSN_SUGESTAO) VALUES (5.102, "
        "'VENDA', 'VENDA DE MERCADORIA', 'VENDA', '01', 0, 0, NULL, NULL, NULL, NULL) MATCHING (CODIGO_NATUREZA)",
        "UPDATE OR INSERT INTO NAT_OPER (CODIGO_NATUREZA, NOME, CLASSIFICACAO, FINALIDADE, CST_PIS_COFINS, ALIQ_PIS, "
        "ALIQ_COFINS, CST_ICMS_VALIDACAO, CSOSN_VALIDACAO, CST_ICMS_SUGESTAO, CSOSN_SUGESTAO) VALUES (6.102, "
        "'VENDA', 'VENDA DE MERCADORIA', 'VENDA', '01', 0, 0, NULL, NULL, NULL, NULL) MATCHING (CODIGO_NATUREZA)",
    });
    // Scale labels: product in positions 2-5; weight or value in 8-12 (each case chooses one).
    config("Produtos-Pos_CaracCodBarra", "2");
    // Four characters from position 2 end at position 5; in BAL1's barcode 21234 they are 1234.
    config("Produtos-QTDE_CaracCodBarra", "4");
    // Comes last because it loads the settings written above.
    novoDocumento();
}

void PedidoTeste::config(const char* chave, const char* valor)
{
    // A failed ASSERT leaves this helper but not its caller, so the test goes on with the failure
    // recorded.
    ASSERT_TRUE(ConfigGrava(QString::fromLatin1(chave), QString::fromLatin1(valor), QStringLiteral("N")));
}

void PedidoTeste::novoDocumento()
{
    // Replaces the document and its entry object but not ui, so queued answers and counters carry
    // over when a case calls this again.
    doc = DocumentoPedido {};
    doc.iFilialVenda = 1;
    doc.iFilialEstoque = 1;
    entrada = std::make_unique<EntradaItens>(doc, ui);
    entrada->recarregarConfig();
}

bool PedidoTeste::digitaItem(const QString& codigo, const QString& quantidade)
{
    // The line count before typing is the reference for the result: a code that adds no line gives
    // false, whatever the reason.
    const int antes = int(doc.TabItens.size());
    entrada->digitaCodigo(codigo);
    // When the code does not lead to the quantity field, the quantity is left untyped and the line
    // count alone decides the result.
    if (entrada->Resolve_Codigo() == FocoItem::Quantidade) {
        doc.linha.quantidade = quantidade;
        entrada->enterNoValorUnitario();
    }
    return doc.TabItens.size() > antes;
}

} // namespace pellurix
