/*
 * Prepares the data that purchase tests start from, in two halves that have to agree. Before each
 * test the fixture writes supplier, product, price group, CFOP and NCM rows to the database;
 * static builders then make in-memory purchases that refer to those rows by code. The builders
 * never touch the database, so a code changed on one side must be changed on the other.
 */
#pragma once

#include "purchases/DocumentoCompra.h"
#include "testsupport/AmbienteTeste.h"

#include <QString>

// The registers a purchase is typed against: a supplier, products with prices in some groups, the entry
// CFOPs and an NCM.
namespace pellurix::compras {

class ComprasBanco : public BancoTeste {
protected:
    void SetUp() override
    {
        // The base set-up comes first, so the inserts follow whatever it prepares.
        BancoTeste::SetUp();
        gravarCadastros();
    }

    // Also run again on a server's copy of the template database.
    void gravarCadastros()
    {
        // CAF is priced in groups 1 and 2 but not 3, and ACU has no price, barcode or average
        // cost. Group 1 is used here without being inserted. Only the CFOP row tolerates an
        // existing match.
        executarSql({
            "INSERT INTO FORNECE (CODIGO, NOME, FANTASIA, ESTADO) VALUES (7, 'ATACADO BOM PRECO', 'BOM', 'SP')",
            "INSERT INTO GR_PRECO (CODIGO, NOME) VALUES (2, 'ATACADO')",
            "INSERT INTO GR_PRECO (CODIGO, NOME) VALUES (3, 'PRAZO')",
            "INSERT INTO PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, MEDIDA, CODIGO_MERCOSUL, CODIGO_BARRA, PCO_CUSTO, "
            "CUSTO_MEDIO) VALUES ('CAF', 'CAF', 'CAFE 500G', 'UN', '09012100', '7891000100103', 40, 38.5)",
            "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) VALUES (900, 'CAF', 1, 50)",
            "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) VALUES (901, 'CAF', 2, 45)",
            "INSERT INTO PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, MEDIDA, CODIGO_MERCOSUL, PCO_CUSTO) "
            "VALUES ('ACU', 'ACU', 'ACUCAR 1KG', 'UN', '17019900', 3)",
            "UPDATE OR INSERT INTO NAT_OPER (CODIGO_NATUREZA, TIPO, NOME) VALUES (1.102, 'ENTRADA', 'COMPRA PARA "
            "COMERCIALIZACAO') MATCHING (CODIGO_NATUREZA)",
            "INSERT INTO NCM (COD_NCM, SEQUENCIA, DESCRICAO) VALUES ('09012100', 1, 'CAFE TORRADO')",
            "INSERT INTO NCM (COD_NCM, SEQUENCIA, DESCRICAO) VALUES ('17019900', 2, 'ACUCAR')",
        });
    }

    // A purchase of supplier 7 with invoice 1234 and one line of coffee that passes every check.
    static DocumentoCompra compraValida()
    {
        DocumentoCompra d;
        // A reference, so the assignments below fill the header inside d.
        CabecalhoCompra& c = d.cabecalho;
        c.tipoRegistro = kTipoCompra;
        c.codigoFornecedor = QStringLiteral("7");
        c.nomeFornecedor = QStringLiteral("ATACADO BOM PRECO");
        c.tipoDoc = QStringLiteral("NF");
        c.tipoPgto = QStringLiteral("P");
        c.numeroDoc = QStringLiteral("1234");
        c.chaveNFe = QStringLiteral("53240311222333000181550010000012341000000010");
        c.data = QDate(2024, 3, 10);
        d.itens.append(linha(QStringLiteral("CAF"), Decimal(10), Decimal(100)));
        // Set by hand to match the single line, 10 x 100 = 1000; a test that adds or alters lines
        // must update both totals itself.
        c.totais.produtos = Decimal(1000);
        c.totais.totalNF = Decimal(1000);
        return d;
    }

    // Derives the amounts from quantity and unit price: 10 at 100 gives a total of 1000, a unit
    // cost of 100 and a first sale price of 200.
    static ItemCompra linha(const QString& codigo, const Decimal& qtde, const Decimal& unitario)
    {
        ItemCompra i;
        i.codigo = codigo;
        i.nome = codigo;
        i.qtde = qtde;
        i.valorUnitario = unitario;
        i.valorTotal = qtde * unitario;
        i.custoUnitario = unitario;
        i.precoVenda[0] = unitario * Decimal(2);
        i.cfop = QStringLiteral("1,102");
        i.situacaoTrib = QStringLiteral("000");
        // Any code other than ACU gets the coffee NCM, including codes that were never registered.
        i.ncm = codigo == QLatin1String("ACU") ? QStringLiteral("17019900") : QStringLiteral("09012100");
        return i;
    }
};

} // namespace pellurix::compras
