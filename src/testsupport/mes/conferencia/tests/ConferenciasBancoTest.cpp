/*
 * Seeds the test database with a few rows for each check, calls the check and compares the texts
 * it returns. The usual shape is to plant rows that agree, expect an empty list, then alter one or
 * two rows and expect the exact complaints. Rows are written straight into the tables, so stock
 * columns, closings and carried balances are set by hand to what the movements add up to, and
 * whoever changes a movement must change them too. Steps within a test build on the rows left by
 * the steps before.
 */
#include "shared/vendas/Inutilizacao.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/Literais.h"
#include "testsupport/mes/conferencia/ConferenciasMes.h"

#include <gtest/gtest.h>

// The database checks on a few rows each: the rows as the roads leave them pass, and one planted fault is
// named in Portuguese.
namespace pellurix::teste::mes {
namespace {

// Lets a case name only the telling part of a complaint; an empty list contains nothing and gives
// false.
bool algumaContem(const Falhas& falhas, const QString& trecho)
{
    return std::any_of(falhas.begin(), falhas.end(), [&](const QString& f) { return f.contains(trecho); });
}

// Has no setup of its own: each test plants its rows on top of what BancoTeste prepares.
class ConferenciasBanco : public BancoTeste { };

// Starts from a gap, closes it with a voiding record, then gives one number to two documents. The
// order matters: each expected list holds a single text because the step before has been settled.
TEST_F(ConferenciasBanco, NumeracaoSemLacunaSoComInutilizacaoENumeroRepetido)
{
    executarSql({ "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, SERIE_NF, NR_NF) VALUES "
                  "(801, 'NFC', 'NFC01-1', 1, 1, 1)",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, SERIE_NF, NR_NF) VALUES "
        "(802, 'NFC', 'NFC01-2', 1, 1, 2)",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, SERIE_NF, NR_NF) VALUES "
        "(804, 'NFC', 'NFC01-4', 1, 1, 4)",
        // Another series and the NF-e keep numbers of their own.
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, SERIE_NF, NR_NF) VALUES "
        "(805, 'NF', 'NF01-2', 1, 1, 2)" });
    // The NFC-e hold 1, 2 and 4, so 3 is the one number missing between first and last. The NF-e
    // holds only number 2, a range of one without a gap.
    EXPECT_EQ(Falhas { t("NFC-e filial 1 série 1: números 3 sem documento nem inutilização") }, conferirNumeracao());

    // The voiding of 3 to 3 is recorded by the program's own function and not by a planted row, so
    // the check is tried on what the program really writes.
    EXPECT_TRUE(Registra_Inutilizacao_NF(
        QStringLiteral("3"), QStringLiteral("3"), QStringLiteral("NFC"), QStringLiteral("INC"), 1, 1));
    EXPECT_EQ(Falhas(), conferirNumeracao());

    // Number 2 now belongs to keys 802 and 806 of the same branch, type and series; the complaint
    // names both documents.
    executarSql({ "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, SERIE_NF, NR_NF) VALUES "
                  "(806, 'NFC', 'NFC01-2B', 1, 1, 2)" });
    EXPECT_EQ(
        Falhas { t("NFC-e filial 1 série 1: número 2 em 2 documentos (NFC01-2, NFC01-2B)") }, conferirNumeracao());
}

// Both notes point to the order through ORIGEM_DOC, which holds the order's number and not its
// key. One is authorised (100) and one cancelled (135), so the sale has the single authorised note
// the check asks for.
class ConferenciaAutorizacoesBanco : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // Order 700 with its authorised NFC-e 701 and a note 702 cancelled.
        executarSql({ "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL) VALUES (700, 'PED', "
                      "'PED01-700', 1)",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, ORIGEM_DOC) VALUES (701, 'NFC', "
            "'NFC01-1', 1, 'PED01-700')",
            "INSERT INTO VEN_NF (CHAVE_TABELA, CHAVE_NFE, STATUS_NF) VALUES (701, "
            "'35240511222333000181650010000000011123456781', '100')",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, ORIGEM_DOC) VALUES (702, 'NFC', "
            "'NFC01-2', 1, 'PED01-700')",
            "INSERT INTO VEN_NF (CHAVE_TABELA, CHAVE_NFE, STATUS_NF) VALUES (702, "
            "'35240511222333000181650010000000021123456782', '135')" });
    }
    // k1 and k2 repeat the keys of notes 701 and 702 to the digit and must change with them; k3
    // has no row in the database.
    const QString k1 = QStringLiteral("35240511222333000181650010000000011123456781");
    const QString k2 = QStringLiteral("35240511222333000181650010000000021123456782");
    const QString k3 = QStringLiteral("35240511222333000181650010000000031123456783");
};

TEST_F(ConferenciaAutorizacoesBanco, MemoriaDaSefazIgualAoBancoEUmaNotaPorVenda)
{
    // The authority says 101 for k2 and the database says 135. Both mean cancelled, so differing
    // codes of the same meaning agree.
    EXPECT_EQ(Falhas(), conferirAutorizacoes({ { k1, 100 }, { k2, 101 } }, { 700 }));

    // The rows stay as they are and only the authority's memory changes: a key unknown here, a
    // note cancelled only here, one cancelled only there, and one the authority does not know.
    const struct {
        SituacoesSefaz sefaz;
        const char* falha;
    } casos[] = {
        { { { k1, 100 }, { k2, 101 }, { k3, 100 } }, "autorizada na SEFAZ e ausente do banco" },
        { { { k1, 100 }, { k2, 100 } }, "(NFC01-2) cancelada no banco e autorizada na SEFAZ" },
        { { { k1, 101 }, { k2, 101 } }, "cancelada na SEFAZ e com status \"100\" no banco" },
        { { { k2, 101 } }, "nota NFC01-1 (chave " },
    };
    for (const auto& caso : casos) {
        const Falhas falhas = conferirAutorizacoes(caso.sefaz, { 700 });
        // The check compares in both directions, so one mismatch could be met twice; the count of
        // one asks that it be told once.
        EXPECT_EQ(1, falhas.size()) << caso.falha;
        EXPECT_TRUE(algumaContem(falhas, t(caso.falha))) << falhas.join(u'\n').toStdString();
    }

    // Both sides now say that 702 is authorised, so keys and statuses agree and only the count of
    // notes per sale is wrong.
    executarSql({ "UPDATE VEN_NF SET STATUS_NF = '100' WHERE CHAVE_TABELA = 702" });
    EXPECT_EQ(Falhas { t("venda PED01-700 com 2 notas autorizadas (esperada uma)") },
        conferirAutorizacoes({ { k1, 100 }, { k2, 100 } }, { 700 }));
}

// Each day must close at carried balance plus entries less exits: 0 + 100 - 30 = 70, then 70 + 50
// - 0 = 120. The carry and the closing are rows of the same CAIXA table, with accounts -17 and
// -16, and are not counted among entries and exits.
TEST_F(ConferenciasBanco, CaixaFechaComSaldoAnteriorEntradasESaidasELevaOFechamento)
{
    // Two register days as the opening and closing leave them: 100 in, 30 out, 70 closed and carried.
    executarSql({ "INSERT INTO AB_CAIX (FILIAL, DATA, TURNO, DEPARTAMENTO, SITUACAO) VALUES (1, '2031-03-02', '01', "
                  "'LOJA', 'F')",
        "INSERT INTO AB_CAIX (FILIAL, DATA, TURNO, DEPARTAMENTO, SITUACAO) VALUES (1, '2031-03-03', '01', 'LOJA', 'F')",
        "INSERT INTO CAIXA (CHAVE_CAIXA, DATA, FILIAL, TURNO, DEPARTAMENTO, NUMERO_CONTA, HISTORICO, VALOR, "
        "EXTRA_CAIXA) VALUES (9001, '2031-03-02', 1, '01', 'LOJA', -10, 'SUPRIMENTO', 100, 'N')",
        "INSERT INTO CAIXA (CHAVE_CAIXA, DATA, FILIAL, TURNO, DEPARTAMENTO, NUMERO_CONTA, HISTORICO, VALOR, "
        "EXTRA_CAIXA) VALUES (9002, '2031-03-02', 1, '01', 'LOJA', -13, 'SAIDA', 30, 'N')",
        "INSERT INTO CAIXA (CHAVE_CAIXA, DATA, FILIAL, TURNO, DEPARTAMENTO, NUMERO_CONTA, HISTORICO, VALOR, "
        "EXTRA_CAIXA) VALUES (9003, '2031-03-02', 1, '01', 'LOJA', -16, 'SALDO DE CAIXA', 70, 'N')",
        "INSERT INTO CAIXA (CHAVE_CAIXA, DATA, FILIAL, TURNO, DEPARTAMENTO, NUMERO_CONTA, HISTORICO, VALOR, "
        "EXTRA_CAIXA) VALUES (9004, '2031-03-03', 1, '01', 'LOJA', -17, 'SALDO ANTERIOR', 70, 'N')",
        "INSERT INTO CAIXA (CHAVE_CAIXA, DATA, FILIAL, TURNO, DEPARTAMENTO, NUMERO_CONTA, HISTORICO, VALOR, "
        "EXTRA_CAIXA) VALUES (9005, '2031-03-03', 1, '01', 'LOJA', -15, 'ENTRADA', 50, 'N')",
        "INSERT INTO CAIXA (CHAVE_CAIXA, DATA, FILIAL, TURNO, DEPARTAMENTO, NUMERO_CONTA, HISTORICO, VALOR, "
        "EXTRA_CAIXA) VALUES (9006, '2031-03-03', 1, '01', 'LOJA', -16, 'SALDO DE CAIXA', 120, 'N')" });
    const QDate inicio(2031, 3, 1), fim(2031, 3, 31);
    EXPECT_EQ(Falhas(), conferirDiasDeCaixa(inicio, fim));

    // A movement booked into the first day after its closing, and a carry that is not the closing.
    executarSql({ "INSERT INTO CAIXA (CHAVE_CAIXA, DATA, FILIAL, TURNO, DEPARTAMENTO, NUMERO_CONTA, HISTORICO, VALOR, "
                  "EXTRA_CAIXA) VALUES (9007, '2031-03-02', 1, '01', 'LOJA', -15, 'ENTRADA TARDIA', 10, 'N')",
        "UPDATE CAIXA SET VALOR = 60 WHERE CHAVE_CAIXA = 9004" });
    // Two changed rows give three texts. The late entry makes day one 0 + 110 - 30 = 80 against a
    // closing of 70. The carry of 60 no longer equals that closing, and it also lowers day two to
    // 60 + 50 = 110 against 120. The list is compared in order, day by day, the carry before the
    // closing. The outer parentheses keep the macro from splitting its argument at the commas
    // inside the braces.
    EXPECT_EQ((Falhas { t("caixa de 02/03/2031 turno 01 (LOJA): fechamento 70.00 difere do saldo anterior 0.00 + "
                          "entradas 110.00 - saídas 30.00 = 80.00"),
                  t("caixa de 03/03/2031 turno 01 (LOJA): saldo anterior 60.00 difere do fechamento 70.00 do caixa de "
                    "02/03/2031 turno 01 (LOJA)"),
                  t("caixa de 03/03/2031 turno 01 (LOJA): fechamento 120.00 difere do saldo anterior 60.00 + entradas "
                    "50.00 - saídas 0.00 = 110.00") }),
        conferirDiasDeCaixa(inicio, fim));
}

// The expected stock is worked out from the starting quantity and the movements, then compared
// with the product's column, which the test sets by hand.
TEST_F(ConferenciasBanco, EstoqueIgualAoInicialMaisComprasMenosVendasEAjustes)
{
    executarSql({ "INSERT INTO PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, TIPO, ESTOQUE_ATUAL_FILIAL1) VALUES ('MP1', "
                  "'MP1', 'PARAFUSO', 'P', 10)" });
    // Read before any movement is planted, since this is the starting point of the sum.
    const EstoquePorProduto inicial = lerEstoque(1);
    // Fatal on purpose: with another starting quantity the numbers below would mean nothing.
    ASSERT_EQ(d("10"), inicial.value(QStringLiteral("MP1")));
    // In March: 5 bought, 3 sold, 1 adjusted out, 2 sold on a cancelled order (given back); the column follows.
    executarSql({ "INSERT INTO COM_BASIC (CHAVE_COMPRA, DATA, FILIAL) VALUES (900, '2031-03-05', 1)",
        "INSERT INTO COM_ITENS (CHAVE_COMPRA, ORDEM, CODIGO_PRODUTO, QTDE) VALUES (900, 1, 'MP1', 5)",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, DATA_EMISSAO, CANCELADO) VALUES (901, "
        "'PED', 'PED01-901', 1, '2031-03-06', 'N')",
        "INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE) VALUES (901, 1, 'MP1', 3)",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, DATA_EMISSAO, CANCELADO) VALUES (902, "
        "'PED', 'PED01-902', 1, '2031-03-06', 'S')",
        "INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE) VALUES (902, 1, 'MP1', 2)",
        "INSERT INTO AJUST_EST (ORDEM, NUMERO_AJUSTE, DATA_AJUSTE, CODIGO_PRODUTO, TIPO_AJUSTE, QTDE, FILIAL) VALUES "
        "(1, 1, '2031-03-07', 'MP1', 'S', 1, 1)",
        "UPDATE PRODUTOS SET ESTOQUE_ATUAL_FILIAL1 = 11 WHERE CODIGO = 'MP1'" });
    const QDate inicio(2031, 3, 1), fim(2031, 3, 31);
    // 10 + 5 bought - 3 sold - 1 adjusted out = 11. The 2 of the cancelled order stay out of the
    // sum; counted, they would give 9.
    EXPECT_EQ(Falhas(), conferirEstoque(inicial, inicio, fim, 1));

    // The movements still lead to 11, so a column of 13 is named with every part of the sum. The
    // exit adjustment shows there as -1.000.
    executarSql({ "UPDATE PRODUTOS SET ESTOQUE_ATUAL_FILIAL1 = 13 WHERE CODIGO = 'MP1'" });
    EXPECT_EQ(Falhas { t("estoque do produto MP1 é 13.000; inicial 10.000 + compras 5.000 - vendas 3.000 + ajustes "
                         "-1.000 = 11.000") },
        conferirEstoque(inicial, inicio, fim, 1));
}

// A product whose stock another holds and one made of a sub-product are checked too: 2 pairs sold take 4 of the box
// that holds them (the pair's own column stays), a kit sold takes its own unit.
TEST_F(ConferenciasBanco, EstoqueDosProdutosGuardadosPorOutroEFeitosDeComponentes)
{
    // MH keeps no stock of its own: PRODUTO_BAIXA sends its sales to MB, 2 units for each one
    // sold. MC has a column of its own and uses one MS per kit.
    executarSql({ "INSERT INTO PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, TIPO, ESTOQUE_ATUAL_FILIAL1) VALUES ('MB', "
                  "'MB', 'CAIXA', 'P', 20)",
        "INSERT INTO PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, TIPO, ESTOQUE_ATUAL_FILIAL1, PRODUTO_BAIXA, "
        "QTDE_BAIXA_PROD) VALUES ('MH', 'MH', 'PAR', 'P', 0, 'MB', 2)",
        "INSERT INTO PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, TIPO, ESTOQUE_ATUAL_FILIAL1) VALUES ('MC', 'MC', 'KIT', "
        "'P', 5)",
        "INSERT INTO SUB_PRODUTO (CODIGO, NOME, ESTOQUE_ATUAL_FILIAL1) VALUES ('MS', 'ESTOJO', 9)",
        "INSERT INTO SUB_PRODUTO_ITENS (CODIGO_PRODUTO, CODIGO_SUB_PRODUTO, QTDE_UTILIZADA) VALUES ('MC', 'MS', 1)" });
    // Taken before the sale, with MB at 20, MH at 0 and MC at 5.
    const EstoquePorProduto inicial = lerEstoque(1);
    // The columns are set to what the sale should leave: MB 20 - 2 x 2 = 16, MC 5 - 1 = 4 and MS 9
    // - 1 = 8. MH is not touched and stays at 0.
    executarSql({ "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, DATA_EMISSAO, CANCELADO) VALUES "
                  "(911, 'PED', 'PED01-911', 1, '2031-03-06', 'N')",
        "INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE) VALUES (911, 1, 'MH', 2)",
        "INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE) VALUES (911, 2, 'MC', 1)",
        "UPDATE PRODUTOS SET ESTOQUE_ATUAL_FILIAL1 = 16 WHERE CODIGO = 'MB'",
        "UPDATE PRODUTOS SET ESTOQUE_ATUAL_FILIAL1 = 4 WHERE CODIGO = 'MC'",
        "UPDATE SUB_PRODUTO SET ESTOQUE_ATUAL_FILIAL1 = 8 WHERE CODIGO = 'MS'" });
    const QDate inicio(2031, 3, 1), fim(2031, 3, 31);
    EXPECT_EQ(Falhas(), conferirEstoque(inicial, inicio, fim, 1));
    // The sale that took the pairs' own stock instead of the box's.
    executarSql({ "UPDATE PRODUTOS SET ESTOQUE_ATUAL_FILIAL1 = 20 WHERE CODIGO = 'MB'",
        "UPDATE PRODUTOS SET ESTOQUE_ATUAL_FILIAL1 = -2 WHERE CODIGO = 'MH'" });
    // The sale of 2 MH is counted as 4 under MB, so MB is expected at 16 and MH at 0 with no sales
    // of its own. That gives one text for each product, while MC, still at 4, is not mentioned.
    EXPECT_EQ((Falhas { t("estoque do produto MB é 20.000; inicial 20.000 + compras 0.000 - vendas 4.000 + ajustes "
                          "0.000 = 16.000"),
                  t("estoque do produto MH é -2.000; inicial 0.000 + compras 0.000 - vendas 0.000 + ajustes 0.000 = "
                    "0.000") }),
        conferirEstoque(inicial, inicio, fim, 1));
}

// Order 611 has two items (100 + 20.5) and two plan lines (60.5 + 60), both adding up to its
// 120.5. A report that joined the two tables and summed the order's total on each row would count
// it four times. The item rows borrow the code of whatever product comes first in PRODUTOS, so
// that table must not be empty.
TEST_F(ConferenciasBanco, GiroDeVendasSomaOsPedidosDoPeriodo)
{
    // An order of two items paid in two plan lines, a cancelled one, its NFC-e, and one of the month before.
    executarSql({ "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, CODIGO_CLIENTE, "
                  "CODIGO_VENDEDOR, DATA_EMISSAO, STATUS, CANCELADO, VR_TOTAL_LIQUIDO, VENDA) VALUES (611, 'PED', "
                  "'PED01-611', 1, 1, 1, '2031-03-04', 'Q', 'N', 120.5, 'S')",
        "INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, VALOR_TOTAL, VALOR_TOTAL_COM_DESCONTO) "
        "SELECT 611, 1, CODIGO, 1, 100, 100 FROM PRODUTOS ROWS 1",
        "INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, VALOR_TOTAL, VALOR_TOTAL_COM_DESCONTO) "
        "SELECT 611, 2, CODIGO, 1, 20.5, 20.5 FROM PRODUTOS ROWS 1",
        "INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VR_LIQ_PECAS, VR_LIQ_SERV) VALUES (611, 1, 1, "
        "60.5, 0)",
        "INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VR_LIQ_PECAS, VR_LIQ_SERV) VALUES (611, 2, 1, 60, "
        "0)",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, CODIGO_CLIENTE, CODIGO_VENDEDOR, "
        "DATA_EMISSAO, STATUS, CANCELADO, VR_TOTAL_LIQUIDO, VENDA) VALUES (612, 'PED', 'PED01-612', 1, 1, 1, "
        "'2031-03-05', 'Q', 'S', 50, 'S')",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, CODIGO_CLIENTE, CODIGO_VENDEDOR, "
        "DATA_EMISSAO, STATUS, CANCELADO, VR_TOTAL_LIQUIDO, VENDA, ORIGEM_DOC) VALUES (613, 'NFC', 'NFC01-613', 1, "
        "1, 1, '2031-03-04', 'Q', 'N', 120.5, 'S', 'PED01-611')",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, CODIGO_CLIENTE, CODIGO_VENDEDOR, "
        "DATA_EMISSAO, STATUS, CANCELADO, VR_TOTAL_LIQUIDO, VENDA) VALUES (614, 'PED', 'PED01-614', 1, 1, 1, "
        "'2031-02-28', 'Q', 'N', 9, 'S')" });
    // Only order 611 belongs to the sum: 612 is cancelled, 613 is the NFC-e of the same sale, and
    // 614 is dated 28 February, the day before the period starts.
    EXPECT_EQ(Falhas(), conferirGiroDeVendas(QDate(2031, 3, 1), QDate(2031, 3, 31), 1));
}

// A-1 is settled without a bank entry and is held only to its own sum: 95 received = 100 - 5 of
// discount. B-1 names ledger entry 77 in NUMERO_LCTO_BANC, so its 50 must also be the value of
// that credit. The bank is written with UPDATE OR INSERT, which works whether or not code 001 is
// already there.
TEST_F(ConferenciasBanco, BaixasFechamComODocumentoEComOCreditoNoBanco)
{
    // One receivable settled by hand with a discount, one paid at the bank with its credit in the ledger.
    executarSql({ "UPDATE OR INSERT INTO BANCOS (CODIGO, ORDEM, NOME) VALUES ('001', 2, 'BANCO DO BRASIL') MATCHING (CODIGO)",
        "INSERT INTO CTA_BAN (NUMERO_CONTA, CODIGO, CODIGO_BANCO, LIMITE, SALDO) VALUES ('100', 2, '001', 0, 0)",
        "INSERT INTO MOV_BANC (CHAVE_MOV_BANC, NUMERO_CONTA, FILIAL, DATA_LCTO, NUMERO_DOC, HISTORICO, "
        "DEBITO_CREDITO, VALOR) VALUES (77, '100', 1, '2031-03-10', 'B-1', 'BOLETA COMPENSADA. NOSSO NR: 1', 'C', 50)",
        "INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, FILIAL, VALOR, SITUACAO, DATA_PAGAMENTO, VALOR_RECEBIDO, "
        "DESCONTOS) VALUES ('A-1', 9101, 1, 100, 'Q', '2031-03-09', 95, 5)",
        "INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, FILIAL, VALOR, SITUACAO, DATA_PAGAMENTO, VALOR_RECEBIDO, "
        "NUMERO_LCTO_BANC) VALUES ('B-1', 9102, 1, 50, 'Q', '2031-03-10', 50, 77)" });
    const QDate inicio(2031, 3, 1), fim(2031, 3, 31);
    EXPECT_EQ(Falhas(), conferirRecebiveisEBanco(inicio, fim));

    // Two unrelated changes at once: the bank credit falls to 40, and A-1 loses the discount that
    // explained its missing 5.
    executarSql({ "UPDATE MOV_BANC SET VALOR = 40 WHERE CHAVE_MOV_BANC = 77",
        "UPDATE DUP_REC SET DESCONTOS = 0 WHERE ORDEM = 9101" });
    // One text for each document: 95 + 0 against 100 + 0 - 0 for A-1, and 50 received against a
    // credit of 40 for B-1. The sum of B-1 itself still closes, so it is named only for the bank.
    EXPECT_EQ((Falhas { t("documento A-1: recebido 95.00 + saldo 0.00 difere de valor 100.00 + acréscimos 0.00 - "
                          "descontos 0.00"),
                  t("documento B-1: recebido 50.00, lançado no banco C 40.00") }),
        conferirRecebiveisEBanco(inicio, fim));
}

} // namespace
} // namespace pellurix::teste::mes
