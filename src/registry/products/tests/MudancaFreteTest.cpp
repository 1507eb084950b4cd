#include "registry/products/MudancaFrete.h"

#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "testsupport/AmbienteTeste.h"

namespace pellurix {
namespace {

// Products of group 7 and supplier 1: F1 bought at 10 in reais, F2 at 2 dollars, F3 with both, F4 with neither;
// F5 in group 8.
class MudancaFrete : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        if (HasFatalFailure())
            return;
        executarSql({ "DELETE FROM PCO_PROD", "INSERT INTO GR_PROD (CODIGO, NOME) VALUES (7, 'A')",
            "INSERT INTO GR_PROD (CODIGO, NOME) VALUES (8, 'B')",
            "INSERT INTO PRODUTOS (CODIGO, NOME, CODIGO_GRUPO, CODIGO_FORNECEDOR, PCO_COMPRA, PCO_COMPRA_DOLAR) VALUES "
            "('F1', 'UM', 7, 1, 10, 0)",
            "INSERT INTO PRODUTOS (CODIGO, NOME, CODIGO_GRUPO, CODIGO_FORNECEDOR, PCO_COMPRA, PCO_COMPRA_DOLAR) VALUES "
            "('F2', 'DOIS', 7, 1, 0, 2)",
            "INSERT INTO PRODUTOS (CODIGO, NOME, CODIGO_GRUPO, CODIGO_FORNECEDOR, PCO_COMPRA, PCO_COMPRA_DOLAR) VALUES "
            "('F3', 'TRES', 7, 1, 10, 2)",
            "INSERT INTO PRODUTOS (CODIGO, NOME, CODIGO_GRUPO, CODIGO_FORNECEDOR) VALUES ('F4', 'QUATRO', 7, 1)",
            "INSERT INTO PRODUTOS (CODIGO, NOME, CODIGO_GRUPO, CODIGO_FORNECEDOR, PCO_COMPRA) VALUES ('F5', 'CINCO', "
            "8, 1, "
            "10)",
            "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA, PERC_IPI, PERC_A_LUCRAR, "
            "PERC_FRETE) "
            "VALUES (1, 'F1', 1, 1, 10, 50, 3)",
            "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA, PERC_IPI, PERC_A_LUCRAR) VALUES "
            "(2, "
            "'F2', 1, 1, 10, 50)",
            "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA, PERC_IPI, PERC_A_LUCRAR) VALUES "
            "(3, "
            "'F3', 1, 1, 10, 50)",
            "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA, PERC_FRETE) VALUES (4, 'F4', 1, "
            "7, 3)",
            "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) VALUES (5, 'F5', 1, 1)",
            "INSERT INTO DOLAR (CHAVE, DATA, COTACAO) VALUES (1, '2024-05-01', 5.10)",
            "INSERT INTO DOLAR (CHAVE, DATA, COTACAO) VALUES (2, '2024-05-09', 4.90)" });
    }
    static FaixasFrete faixas(const char* grupoFinal, const char* frete)
    {
        return { QStringLiteral("7"), QString::fromLatin1(grupoFinal), QStringLiteral("1"), QStringLiteral("1"),
            QStringLiteral("1"), QStringLiteral("1"), QString::fromLatin1(frete) };
    }
    QString linhas()
    {
        return Consulta_Valor_SQL(
            QStringLiteral("SELECT LIST(CHAVE || ':' || PRECO_VENDA || ':' || COALESCE(PERC_FRETE, '-'), "
                           "' ') FROM (SELECT * FROM PCO_PROD ORDER BY CHAVE)"))
            .toString();
    }
};

TEST(PrecoPelosFatoresTest, CadeiaDeFatores)
{
    FatoresPreco f;
    f.frete = Decimal(5);
    f.ipi = Decimal(10);
    f.margem = Decimal(50);
    EXPECT_EQ(Preco_Pelos_Fatores(Decimal(10), f, std::nullopt).normalizado().toString(), QStringLiteral("17.325"));
    EXPECT_EQ(Preco_Pelos_Fatores(Decimal(10), {}, std::nullopt).normalizado().toString(), QStringLiteral("10"));
    // 15 significant digits: 1.234.567,123456789 keeps 8 places of the column at most, and 15 digits in all.
    EXPECT_EQ(Preco_Pelos_Fatores(Decimal::fromString(u"1234567.123456789"), {}, std::nullopt).toString(),
        QStringLiteral("1234567.12345679"));
}

// F1 from reais, F2 from dollars by the latest quotation (4,90, not the highest 5,10), F3 from reais without the
// rate, F4 untouched; F5 is outside the ranges. The freight written on every row priced.
TEST_F(MudancaFrete, PrecosPelosFatores)
{
    ASSERT_TRUE(Muda_Frete(faixas("7", "5")));
    EXPECT_EQ(linhas(),
        QStringLiteral("1:17.32500000:5.0000 2:16.97850000:5.0000 3:17.32500000:5.0000 4:7.00000000:3.0000 "
                       "5:1.00000000:-"));
    // An empty freight: factor 1 and 0 written. A second Confirm takes only its own ranges' rows.
    ASSERT_TRUE(Muda_Frete(faixas("8", "")));
    EXPECT_EQ(linhas(),
        QStringLiteral("1:16.50000000:0.0000 2:16.17000000:0.0000 3:16.50000000:0.0000 4:7.00000000:3.0000 "
                       "5:10.00000000:0.0000"));
    mensagens().responder(RespOK);
    EXPECT_FALSE(Muda_Frete(faixas("", "1")));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Favor informar o grupo prod. inicial e final .")));
}

// A price changed by another workstation between the reading and the apply: nothing is written.
TEST_F(MudancaFrete, PrecoMudadoNaoGravaNada)
{
    const PlanoReajuste plano = Planeja_Frete(faixas("7", "5"));
    ASSERT_EQ(plano.vendas.size(), 3);
    executarSql({ "UPDATE PCO_PROD SET PRECO_VENDA = 2 WHERE CHAVE = 3" });
    QString alterado;
    {
        UnidadeDeTrabalho unidade;
        alterado = Aplica_Linhas_Reajuste(
            { QStringLiteral("PCO_PROD"), QStringLiteral("PRECO_VENDA"), QStringLiteral("CHAVE"),
                QStringLiteral("INTEGER"), std::pair { QStringLiteral("PERC_FRETE"), Decimal(5) } },
            plano.vendas, unidade);
    }
    EXPECT_EQ(alterado, QStringLiteral("F3"));
    EXPECT_EQ(linhas(),
        QStringLiteral("1:1.00000000:3.0000 2:1.00000000:- 3:2.00000000:- 4:7.00000000:3.0000 5:1.00000000:-"));
}

} // namespace
} // namespace pellurix
