/*
 * Exercises saving, numbering and deleting a payable against a test database. A form filled with
 * screen text goes to the save, which returns either the key of the stored row or the field to
 * focus; deletion and the permission check answer with a plain yes or no. Answers to message boxes
 * are queued before the call that shows them, and the recorded boxes are read afterwards. The
 * tests then query the tables themselves, so a refusal is also checked by what stayed unchanged.
 */
#include "finance/receivables_payables/DupPagar.h"

#include "finance/receivables_payables/tests/PagarTeste.h"

#include <functional>

namespace pellurix {
namespace {

class DupPagarTest : public teste::PagarBase {
protected:
    // Builds a form that saves as it stands, so a test changes just the field it is about. Values
    // are text as typed on screen: day/month/year dates, a comma for decimals. The supplier, cost
    // centre and bank codes must exist in the base data, or the save would stop at them. No key is
    // set, which makes it a new payable.
    static DupPagarDigitada novaDuplicata()
    {
        DupPagarDigitada d;
        d.tipoDoc = QStringLiteral("Duplicata");
        d.numero = QStringLiteral("NF900/01");
        d.emissao = QStringLiteral("07/03/2024");
        d.vencimento = QStringLiteral("06/04/2024");
        d.valor = QStringLiteral("1.234,56");
        d.fornecedor = QStringLiteral("2");
        d.historico = QStringLiteral("PAPELARIA");
        d.ccusto = QStringLiteral("2");
        d.filial = QStringLiteral("1");
        d.banco = QStringLiteral("999");
        d.despesa = true;
        return d;
    }
};

// Each refused save: its box word for word, the field to focus, nothing written.
TEST_F(DupPagarTest, GravacaoRecusadaDizOMotivo)
{
    // Holds the number that the duplicate case collides with, and is the single row the final
    // count expects.
    duplicataPagar(5, "NF10", "10.00");
    struct Caso {
        std::function<void(DupPagarDigitada&)> muda;
        const char* titulo;
        const char* texto;
        const char* campo;
    };
    // Each case spoils one field of an otherwise good form, so the box shown can only come from
    // that field. Blanks alone count as an empty number, 0,00 as a missing value, and 31/02/2024,
    // a day that does not exist, gets the same text as a missing due date. Codes have two
    // refusals: empty, and not found.
    const QList<Caso> casos {
        { [](DupPagarDigitada& d) { d.numero = QStringLiteral("  "); }, "ERRO NR. DOCUMENTO",
            "O Número do documento deve ser preenchido.", "NUMERO" },
        { [](DupPagarDigitada& d) { d.numero = QStringLiteral("NF10"); }, "ERRO NR. DOCUMENTO",
            "(NF10)||O Número da duplicata foi duplicado, |já existe uma duplicata com este número.", "NUMERO" },
        { [](DupPagarDigitada& d) { d.valor = QStringLiteral("0,00"); }, "ERRO VALOR DUP.",
            "O valor da duplicata deve ser preenchido.", "VALOR" },
        { [](DupPagarDigitada& d) { d.valor.clear(); }, "ERRO VALOR DUP.", "O valor da duplicata deve ser preenchido.",
            "VALOR" },
        { [](DupPagarDigitada& d) { d.emissao = QStringLiteral("  /  /    "); }, "ERRO DATA EMISSÃO",
            "A data emissão deve ser preenchida", "EMISSAO" },
        { [](DupPagarDigitada& d) { d.vencimento = QStringLiteral("31/02/2024"); }, "ERRO DATA VENCIMENTO",
            "A data vencimento deve ser preenchida", "VENCIMENTO" },
        { [](DupPagarDigitada& d) { d.fornecedor.clear(); }, "ERRO CÓD. FORNECEDOR",
            "O código do fornecedor deve ser preenchido.", "FORNECEDOR" },
        { [](DupPagarDigitada& d) { d.fornecedor = QStringLiteral("99"); }, "ERRO CÓD. FORNECEDOR",
            "O código do fornecedor não foi encontrado.", "FORNECEDOR" },
        { [](DupPagarDigitada& d) { d.ccusto = QStringLiteral("77"); }, "ERRO CÓD. CENTRO DE CUSTOS",
            "O código do centro de custos não foi encontrado.", "CCUSTO" },
        { [](DupPagarDigitada& d) { d.filial.clear(); }, "ERRO CÓD. FILIAL", "O código da filial deve ser preenchido.",
            "FILIAL" },
        { [](DupPagarDigitada& d) { d.banco = QStringLiteral("777"); }, "ERRO CÓD. BANCO",
            "O código do banco não foi encontrado.", "BANCO" },
    };
    for (const Caso& c : casos) {
        DupPagarDigitada d = novaDuplicata();
        c.muda(d);
        mensagens().responder(RespOK);
        const ResultadoDupPagar r = Grava_Duplicata_Pagar(d);
        EXPECT_FALSE(r.chave) << c.texto;
        EXPECT_EQ(r.campo, QString::fromLatin1(c.campo)) << c.texto;
        // Stops the test here when no box was recorded, since last() must not be called on an
        // empty list.
        ASSERT_FALSE(mensagens().registros().isEmpty());
        EXPECT_EQ(mensagens().registros().last().titulo, QString::fromUtf8(c.titulo));
        EXPECT_EQ(mensagens().registros().last().texto, QString::fromUtf8(c.texto));
    }
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM DUP_PAG")), QStringLiteral("1"));
}

// A new payable takes its key past every stored one, opens with the account -13; an edit keeps its own number.
TEST_F(DupPagarTest, NovaDuplicataEEdicao)
{
    duplicataPagar(50, "NF10", "10.00");
    const ResultadoDupPagar nova = Grava_Duplicata_Pagar(novaDuplicata());
    ASSERT_TRUE(nova.chave);
    EXPECT_EQ(*nova.chave, 51);
    // Shows how the screen text is stored: 1.234,56 becomes 1234.56, Duplicata becomes D, the
    // expense flag S, and 06/04/2024 an ISO date. In SQL, joining with a NULL gives NULL, so a
    // column left unfilled would also fail this comparison.
    EXPECT_EQ(
        valor(QStringLiteral("SELECT NUMERO_DOC || '|' || VALOR || '|' || CONTA_PLANO || '|' || SITUACAO || '|' || "
                             "IMPRESSO_AP || '|' || ACRESCIMOS || '|' || DESCONTOS || '|' || DESPESA || '|' || "
                             "TIPO_DOC || '|' || DATA_VENCIMENTO FROM DUP_PAG WHERE CHAVE_DUP_PAG = 51")),
        QStringLiteral("NF900/01|1234.56|-13|A|S|0.00|0.00|S|D|2024-04-06"));
    DupPagarDigitada edicao = novaDuplicata();
    // Setting the key turns the save into an edit of row 51. The number is still NF900/01, already
    // stored in that same row, so the duplicate check has to leave out the payable being edited.
    edicao.chave = 51;
    edicao.valor = QStringLiteral("99,90");
    edicao.tipoDoc = QStringLiteral("Cheque");
    ASSERT_TRUE(Grava_Duplicata_Pagar(edicao).chave);
    EXPECT_EQ(colunaPagar(51, "VALOR || TIPO_DOC || CONTA_PLANO"), QStringLiteral("99.90C-13"));
    // One audit entry for the insert and one for the edit.
    EXPECT_EQ(
        valor(QStringLiteral("SELECT COUNT(*) FROM AUDITOR WHERE HISTORICO LIKE '%DUPLICATA A PAGAR / NF900/01%'")),
        QStringLiteral("2"));
}

// The proposed number is past the highest key and skips the numbers other payables hold; the payable on screen
// keeps its own.
TEST_F(DupPagarTest, NumeroPropostoPulaOsUsados)
{
    duplicataPagar(1233, "1234", "10.00");
    duplicataPagar(7, "1235", "10.00");
    duplicataPagar(8, "1234/01", "10.00");
    // Zero means no payable on screen. The highest key is 1233, so the search starts at 1234; keys
    // 1233 and 7 hold 1234 and 1235, which leaves 1236.
    EXPECT_EQ(Propoe_Numero_Duplicata_Pagar(0), QStringLiteral("1236"));
    // For its own holder 1234 stays valid, and the 1234/01 of key 8 does not block it.
    EXPECT_EQ(Propoe_Numero_Duplicata_Pagar(1233), QStringLiteral("1234"));
}

// A settled payable is neither changed nor deleted, also from a screen that still shows it open.
TEST_F(DupPagarTest, BaixadaNaoSeAlteraNemSeExclui)
{
    duplicataPagar(1, "NF1", "100.00", 2, "Q");
    executarSql({ "INSERT INTO DUP_PAG_TIPO_PGTO (CHAVE_DUP_PAG, ORDEM, TIPO_PAGTO, VALOR_PAGO, CHAVE_CHEQ_PRE, "
                  "CHAVE_MOV_BANC) VALUES (1, 1, 'D', 100, 0, 0)" });
    // Two answers, one for each of the two refusals that follow.
    mensagens().responder({ RespOK, RespOK });
    EXPECT_FALSE(Pode_Alterar_Duplicata_Pagar(1));
    EXPECT_FALSE(Exclui_Duplicata_Pagar(1));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Duplicata baixada não pode ser alterada.")));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Duplicata baixada não pode ser excluida.")));
    // The form carries other values and no sign that row 1 is settled, so the save has to look at
    // the stored status. Had it written anything, the number NF1 and the value 100.00 checked
    // below would have changed.
    DupPagarDigitada telaAntiga = novaDuplicata();
    telaAntiga.chave = 1;
    mensagens().responder(RespOK);
    EXPECT_FALSE(Grava_Duplicata_Pagar(telaAntiga).chave);
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("ERRO GRAVAR CONTA A PAGAR"));
    EXPECT_EQ(colunaPagar(1, "NUMERO_DOC || VALOR || SITUACAO"), QStringLiteral("NF1100.00Q"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM DUP_PAG_TIPO_PGTO")), QStringLiteral("1"));
}

// A purchase's payable goes with its purchase, on the purchase screen: the payables form refuses it, naming the
// purchase. One whose purchase is gone is any payable.
TEST_F(DupPagarTest, DuplicataDeCompraNaoSeExcluiSozinha)
{
    executarSql({ "INSERT INTO COM_BASIC (CHAVE_COMPRA, DATA, FILIAL, CODIGO_FORNECEDOR, NUMERO_DOC, TIPO, TIPO_PGTO) "
                  "VALUES (600, '2024-03-01', 1, 2, '123', 'NF', 'P')" });
    duplicataPagar(1, "123/1", "100.00");
    duplicataPagar(2, "124/1", "50.00");
    // Both payables point to a purchase, but only 600 exists; 601 has no row in COM_BASIC, so the
    // link alone must not block the deletion.
    executarSql({ "UPDATE DUP_PAG SET NUMERO_COMPRA = 600 WHERE CHAVE_DUP_PAG = 1",
        "UPDATE DUP_PAG SET NUMERO_COMPRA = 601 WHERE CHAVE_DUP_PAG = 2" });
    mensagens().responder(RespOK);
    EXPECT_FALSE(Exclui_Duplicata_Pagar(1));
    EXPECT_EQ(mensagens().registros().last().texto,
        QStringLiteral("A duplicata 123/1 é da compra Nr 600 (NF 123).|Altere ou exclua a compra na tela de compras: "
                       "suas duplicatas vão com ela.|Nada foi excluído."));
    EXPECT_EQ(colunaPagar(1, "NUMERO_DOC"), QStringLiteral("123/1"));
    // This time the box is a question, and the deletion goes ahead on a yes.
    mensagens().responder(RespSim);
    EXPECT_TRUE(Exclui_Duplicata_Pagar(2));
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(CHAVE_DUP_PAG) FROM DUP_PAG")), QStringLiteral("1"));
}

// Deleting an open payable takes its payment-form rows and the movements they point to, the account's later
// balances following.
TEST_F(DupPagarTest, ExclusaoLevaFormasEMovimentos)
{
    duplicataPagar(1, "NF1", "100.00");
    // Movement 2 takes 50 from account 200, leaving 450, and movement 3 adds 10, giving 460. The
    // payment-form row ties the payable to movement 2 through CHAVE_MOV_BANC; movement 3 belongs
    // to nothing here and must survive.
    executarSql({ "INSERT INTO MOV_BANC (CHAVE_MOV_BANC, NUMERO_CONTA, DATA_LCTO, NUMERO_DOC, DEBITO_CREDITO, VALOR, "
                  "SALDO, SITUACAO, TIPO_LANCAMENTO) VALUES (2, '200', '2024-03-02', 'X', 'D', 50, 450, 'AB', 'OU')",
        "INSERT INTO MOV_BANC (CHAVE_MOV_BANC, NUMERO_CONTA, DATA_LCTO, NUMERO_DOC, DEBITO_CREDITO, VALOR, SALDO, "
        "SITUACAO, TIPO_LANCAMENTO) VALUES (3, '200', '2024-03-03', 'Y', 'C', 10, 460, 'AB', 'OU')",
        "INSERT INTO DUP_PAG_TIPO_PGTO (CHAVE_DUP_PAG, ORDEM, TIPO_PAGTO, VALOR_PAGO, CHAVE_CHEQ_PRE, CHAVE_MOV_BANC) "
        "VALUES (1, 1, 'A', 0, 0, 2)" });
    mensagens().responder(RespSim);
    ASSERT_TRUE(Exclui_Duplicata_Pagar(1));
    EXPECT_EQ(mensagens().registros().last().texto,
        QStringLiteral("Deseja realmente excluir a duplicata|no valor de R$100,00?"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM DUP_PAG")), QStringLiteral("0"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM DUP_PAG_TIPO_PGTO")), QStringLiteral("0"));
    // With the debit of 50 gone, the later balance rises from 460 to 510, while movement 1, which
    // was there before this test's inserts, stays at 500. The inner SELECT sorts the rows because
    // LIST by itself promises no order.
    EXPECT_EQ(
        valor(QStringLiteral("SELECT LIST(CHAVE_MOV_BANC || ':' || SALDO, ',') FROM (SELECT * FROM MOV_BANC ORDER "
                             "BY CHAVE_MOV_BANC)")),
        QStringLiteral("1:500.00,3:510.00"));
}

} // namespace
} // namespace pellurix
