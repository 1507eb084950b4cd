/*
 * Drives the saving, deleting, numbering and print-marking routines for receivables against a
 * database, then reads the DUP_REC and AUDITOR rows back with SQL instead of relying on return
 * values alone. The fixture's SetUp adds the rows the tests share, and cadastroValido supplies a
 * record that each test spoils or changes. Replies to message boxes are queued before the call
 * that shows them, so the queueing order must follow the order of the boxes. A save reports the
 * key of the stored row, or 0 with the control at fault when a field is refused.
 */
#include "finance/receivables_payables/CadastroDuplicataReceber.h"

#include "finance/receivables_payables/tests/ReceberTeste.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "testsupport/OutraEstacao.h"

#include <optional>

namespace pellurix {
namespace {

// A second branch holding receivable "P9" of client 11, and an order (sale 70) tied to receivable 7.
class CadastroDuplicataReceber : public teste::ReceberBase {
protected:
    void SetUp() override
    {
        ReceberBase::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // inserts below would still run on a half-prepared fixture.
        if (HasFatalFailure())
            return;
        // The order has two identifiers: key 70 is what a receivable stores in CHAVE_TABELA_VENDA,
        // while 'PED01-5' is the number shown to the user when a deletion is refused.
        executarSql({ "INSERT INTO FILIAIS (CODIGO, NOME, APELIDO, ATIVA) VALUES (2, 'LOJA DOIS', 'LOJA 2', 'S')",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, STATUS, NR_PED_ORC_OS) VALUES (70, 'PED', 1, 'A', "
            "'PED01-5')" });
        duplicata(9, "P9", "90.00", 11);
        // The helper call above names no branch, so the row is moved to branch 2 afterwards.
        // Branch 2 is inserted first, above.
        executarSql({ "UPDATE DUP_REC SET FILIAL = 2 WHERE ORDEM = 9" });
        duplicata(7, "PED5/01", "70.00", 10, 70);
    }
    // Passes every check when saved as a new record, so a test that alters one field knows which
    // one caused the refusal. Amounts and dates are in the form the user types them. The issue
    // date matters: 07/03/2024 is accepted for a new receivable, while 06/03/2024 is refused with
    // "ERRO CAIXA".
    static RegistroDuplicataReceber cadastroValido()
    {
        RegistroDuplicataReceber r;
        r.numero = QStringLiteral("NF100/01");
        r.valor = QStringLiteral("1.234,56");
        r.cliente = QStringLiteral("10");
        r.valorNf = QStringLiteral("2.000,00");
        r.emissao = QStringLiteral("07/03/2024");
        r.vencimento = QStringLiteral("06/04/2024");
        r.nfOuPedido = QStringLiteral("100");
        r.parcela = QStringLiteral("01/02");
        r.historico = QStringLiteral("JOAO");
        r.meioPgto = 7;
        r.faturado = true;
        r.portador = QStringLiteral("999");
        r.filial = QStringLiteral("1");
        return r;
    }
    // Joins the columns into one string so that a single comparison covers the whole row. In SQL a
    // NULL operand makes the whole concatenation NULL, hence the COALESCE on MEIO_PGTO, which is
    // empty on receivable 7. A deleted row gives an empty string, which the deletion test relies
    // on.
    QString linha(qint64 ordem)
    {
        return valor(
            QStringLiteral(
                "SELECT NUMERO_DUPLIC || '|' || VALOR || '|' || CODIGO_CLIENTE || '|' || VR_NF || "
                "'|' || DATA_EMISSAO || '|' || DATA_VENCIMENTO || '|' || NR_NF_OU_PEDIDO || '|' "
                "|| PARCELA || '|' || HISTORICO || '|' || COALESCE(MEIO_PGTO, '') || '|' || IMPRESSO || '|' || "
                "FATURADO || '|' || CODIGO_PORTADOR || '|' || FILIAL || '|' || SITUACAO || '|' "
                "|| FORMA_PG || '|' || CHAVE_TABELA_VENDA FROM DUP_REC WHERE ORDEM = ?"),
            { ordem });
    }
};

// Gravar's checks in their order: one failing field per row, its message, title and control.
TEST_F(CadastroDuplicataReceber, ChecagensDoGravarEmOrdem)
{
    using Muda = void (*)(RegistroDuplicataReceber&);
    struct Caso {
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        Muda muda;
        // 0 saves a new receivable; any other value changes the stored one with that key.
        qint64 ordem;
        // Null when the text is not compared; the title and the control are still checked.
        const char* mensagem;
        const char* titulo;
        const char* campo;
    };
    // Each row spoils one field of a valid record. "P9" belongs to a receivable of branch 2 while
    // the record is for branch 1, so those rows show the number check crossing branches, both on
    // insertion and on a change to receivable 7. 31/02/2024 is no real date and gets the same
    // message as an unfilled one.
    const Caso casos[] = {
        { [](RegistroDuplicataReceber& r) { r.filial.clear(); }, 0, "O código da filial deve ser preenchido.",
            "ERRO CÓD. FILIAL", "C_CodFilial" },
        { [](RegistroDuplicataReceber& r) { r.filial = QStringLiteral("9"); }, 0,
            "O código da filial não foi encontrado.", "ERRO CÓD. FILIAL", "C_CodFilial" },
        { [](RegistroDuplicataReceber& r) { r.numero = QStringLiteral("  "); }, 0,
            "O Número do documento deve ser preenchido.", "ERRO NR. DOCUMENTO", "C_NrDoc" },
        // Numbers are unique over every branch.
        { [](RegistroDuplicataReceber& r) { r.numero = QStringLiteral("P9"); }, 0,
            "(P9)||O Número da duplicata foi duplicado, |já existe uma duplicata com este número.", "ERRO NA INSERCAO",
            "C_NrDoc" },
        { [](RegistroDuplicataReceber& r) { r.numero = QStringLiteral("P9"); }, 7,
            "(P9)||O Número da duplicata foi duplicado, |já existe uma duplicata com este número.", "ERRO NA EDICAO",
            "C_NrDoc" },
        { [](RegistroDuplicataReceber& r) { r.emissao = QStringLiteral("06/03/2024"); }, 0, nullptr, "ERRO CAIXA",
            "C_DtEmissao" },
        { [](RegistroDuplicataReceber& r) { r.valor = QStringLiteral("0,00"); }, 0,
            "O valor da duplicata deve ser preenchido.", "ERRO VALOR DUPLIC.", "C_Valor" },
        { [](RegistroDuplicataReceber& r) { r.cliente.clear(); }, 0, "O código do cliente deve ser preenchido.",
            "ERRO CÓD. CLIENTE", "C_CodCliente" },
        { [](RegistroDuplicataReceber& r) { r.cliente = QStringLiteral("99"); }, 0,
            "O código do cliente não foi encontrado.", "ERRO CÓD. CLIENTE", "C_CodCliente" },
        { [](RegistroDuplicataReceber& r) { r.meioPgto = -1; }, 0, "O Meio de Pagamento deve ser preenchido.",
            "ERRO CÓD. PORTADOR", "cbMeioPgto" },
        { [](RegistroDuplicataReceber& r) { r.portador.clear(); }, 0, "O código do portador deve ser preenchido.",
            "ERRO CÓD. PORTADOR", "C_CodPort" },
        { [](RegistroDuplicataReceber& r) { r.portador = QStringLiteral("777"); }, 0,
            "O código do portador não foi encontrado.", "ERRO CÓD. PORTADOR", "C_CodPort" },
        // A change is not tied to the register day, so the dates reach their own checks.
        { [](RegistroDuplicataReceber& r) { r.emissao = QStringLiteral("  /  /    "); }, 7,
            "A data de emissão deve ser preenchida.", "ERRO DATA EMISSÃO", "C_DtEmissao" },
        { [](RegistroDuplicataReceber& r) { r.vencimento = QStringLiteral("31/02/2024"); }, 0,
            "A data de vencimento da duplicata deve ser preenchida.", "ERRO DATA VENCIMENTO", "C_Vencimento" },
    };
    // Taken before the loop and compared after it, so a refused save that still inserted a row or
    // altered a number or value would show up.
    const QString antes = valor(QStringLiteral("SELECT LIST(NUMERO_DUPLIC || VALOR) FROM DUP_REC"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.titulo);
        RegistroDuplicataReceber r = cadastroValido();
        c.muda(r);
        mensagens().limpar();
        mensagens().responder(RespOK);
        const GravacaoDuplicata g = Grava_Duplicata_Receber(r, c.ordem);
        EXPECT_EQ(g.ordem, 0);
        EXPECT_EQ(g.campo, QString::fromLatin1(c.campo));
        // Exactly one box may appear: checking stops at the first failing field. Being fatal, the
        // assertion also protects the calls to first() below from an empty list.
        ASSERT_EQ(mensagens().registros().size(), 1);
        EXPECT_EQ(mensagens().registros().first().titulo, QString::fromUtf8(c.titulo));
        if (c.mensagem) {
            EXPECT_EQ(mensagens().registros().first().texto, QString::fromUtf8(c.mensagem));
        }
    }
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(NUMERO_DUPLIC || VALOR) FROM DUP_REC")), antes);
}

// A new receivable as typed, with its audit line; changed under its own number; deleted once asked.
TEST_F(CadastroDuplicataReceber, IncluiAlteraEExclui)
{
    const GravacaoDuplicata g = Grava_Duplicata_Receber(cadastroValido(), 0);
    // The fixture's highest key is 9, so a larger one means a new row and not an overwritten one.
    // It is fatal because the rest of the test works on this key.
    ASSERT_GT(g.ordem, 9);
    // Typed text is stored normalised: "1.234,56" becomes 1234.56 and 07/03/2024 becomes
    // 2024-03-07. The closing A, 1 and 0 are the situation, FORMA_PG and sale key, which the
    // record does not set here.
    EXPECT_EQ(linha(g.ordem),
        QStringLiteral("NF100/01|1234.56|10|2000.00|2024-03-07|2024-04-06|100|01/02|JOAO|7|N|S|999|1|A|1|0"));
    // Three amounts of 0.00 joined without a separator.
    EXPECT_EQ(valor(QStringLiteral("SELECT VALOR_RECEBIDO || ACRESCIMOS || DESCONTOS FROM DUP_REC WHERE ORDEM = ?"),
                  { g.ordem }),
        QStringLiteral("0.000.000.00"));
    // The action code "I" runs straight into the history text, hence the doubled I. The highest
    // CODIGO is taken as the latest audit line.
    EXPECT_TRUE(valor(QStringLiteral("SELECT FIRST 1 ACAO || HISTORICO FROM AUDITOR ORDER BY CODIGO DESC"))
                    .startsWith(QStringLiteral("IINCLUIU DUPLICATA A RECEBER / NF100/01 - VALOR : 1.234,56")));

    RegistroDuplicataReceber r = cadastroValido();
    r.valor = QStringLiteral("99,5");
    r.impresso = true;
    r.emissao = QStringLiteral("01/03/2024"); // a change needs no open register
    // The record keeps its number NF100/01, so this also shows that a row does not count as a
    // duplicate of itself.
    EXPECT_EQ(Grava_Duplicata_Receber(r, g.ordem).ordem, g.ordem);
    EXPECT_EQ(linha(g.ordem),
        QStringLiteral("NF100/01|99.50|10|2000.00|2024-03-01|2024-04-06|100|01/02|JOAO|7|S|S|999|1|A|1|0"));

    mensagens().responder(RespNao);
    EXPECT_FALSE(Exclui_Duplicata_Receber(g.ordem));
    // The question quotes the stored value after the change, 99,50, not the original 1.234,56.
    EXPECT_EQ(mensagens().registros().last().texto,
        QStringLiteral("Deseja realmente excluir a duplicata|no valor de 99,50?"));
    mensagens().responder(RespSim);
    EXPECT_TRUE(Exclui_Duplicata_Receber(g.ordem));
    EXPECT_TRUE(linha(g.ordem).isEmpty());
    EXPECT_TRUE(valor(QStringLiteral("SELECT FIRST 1 ACAO || HISTORICO FROM AUDITOR ORDER BY CODIGO DESC"))
                    .startsWith(QStringLiteral("EEXCLUIU DUPLICATA A RECEBER / NF100/01 - VALOR : 99,50")));
}

// The number proposed for a new receivable is free: the first one on a new installation, the next after each one
// saved with it, past one typed by hand.
TEST_F(CadastroDuplicataReceber, NumeroPropostoLivre)
{
    // Empties the table and resets the sequence so that the fixture's keys 7 and 9 cannot
    // influence the proposals.
    executarSql({ "DELETE FROM DUP_REC", "ALTER SEQUENCE GEN_DUP_REC_ORDEM RESTART WITH 0" });
    RegistroDuplicataReceber r = cadastroValido();
    QStringList propostos;
    for (int i = 0; i < 3; ++i) {
        r.numero = Proximo_Numero_Duplicata();
        propostos << r.numero;
        ASSERT_GT(Grava_Duplicata_Receber(r, 0).ordem, 0) << r.numero.toStdString();
        // Once "1" is saved, "3" is stored by hand. The next proposal is 4 although 2 is still
        // free, and after 4 is saved it is 5.
        if (i == 0) {
            r.numero = QStringLiteral("3"); // typed by hand
            ASSERT_GT(Grava_Duplicata_Receber(r, 0).ordem, 0);
        }
    }
    EXPECT_EQ(propostos.join(QLatin1Char(' ')), QStringLiteral("1 4 5"));
}

// A receivable of an order: only Nr NF / Pedido, history, printed, invoiced and bearer change; never deleted.
// A settled one is neither changed nor deleted.
TEST_F(CadastroDuplicataReceber, VinculadaAoPedidoEQuitada)
{
    // Apart from the fields set below, the record still carries values that differ from receivable
    // 7, such as the amount 1.234,56 and the due date 06/04/2024. The save succeeds, yet the row
    // keeps 70.00, its own dates, instalment 01/03 and branch 1: locked fields are ignored, not
    // refused.
    RegistroDuplicataReceber r = cadastroValido();
    r.numero = QStringLiteral("PED5/01");
    r.nfOuPedido = QStringLiteral("NF77");
    r.historico = QStringLiteral("OUTRO");
    r.impresso = true;
    r.portador = QStringLiteral("001");
    r.filial = QStringLiteral("2");
    EXPECT_EQ(Grava_Duplicata_Receber(r, 7).ordem, 7);
    EXPECT_EQ(
        linha(7), QStringLiteral("PED5/01|70.00|10|70.00|2024-02-01|2024-03-01|NF77|01/03|OUTRO||S|S|001|1|A|1|70"));
    EXPECT_EQ(Pedido_Vinculado_Duplicata(70), QStringLiteral("PED01-5"));
    // Only an OK is queued: the refusal is a notice, with no yes/no question before it.
    mensagens().responder(RespOK);
    EXPECT_FALSE(Exclui_Duplicata_Receber(7));
    EXPECT_EQ(mensagens().registros().last().texto,
        QStringLiteral("Documento não pode ser excluido. |Devido ao vínculo com pedido Nr.:PED01-5 ."));

    executarSql({ "UPDATE DUP_REC SET SITUACAO = 'Q' WHERE ORDEM = 9" });
    mensagens().responder(RespOK);
    EXPECT_FALSE(Exclui_Duplicata_Receber(9));
    EXPECT_EQ(mensagens().registros().last().texto,
        QStringLiteral("Documento não pode ser excluido. |Documento já se encontra quitado."));
    r = cadastroValido();
    // Keeps the receivable's own number so that the duplicate check is not what stops the save;
    // the title asserted below belongs to the refusal of a settled document.
    r.numero = QStringLiteral("P9");
    mensagens().responder(RespOK);
    EXPECT_EQ(Grava_Duplicata_Receber(r, 9).ordem, 0);
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("ERRO GRAVAR CONTA A RECEBER"));
    // Selected as a bare number the amount reads 90, whereas the text concatenation in linha would
    // show two decimals.
    EXPECT_EQ(valor(QStringLiteral("SELECT VALOR FROM DUP_REC WHERE ORDEM = 9")), QStringLiteral("90"));
}

// Marcar: every receivable of every branch marked printed.
TEST_F(CadastroDuplicataReceber, MarcaTodasComoImpressas)
{
    mensagens().responder(RespSim);
    EXPECT_TRUE(Marca_Duplicatas_Impressas());
    // IS DISTINCT FROM also counts rows where IMPRESSO is NULL, which a plain <> would skip.
    EXPECT_EQ(
        valor(QStringLiteral("SELECT COUNT(*) FROM DUP_REC WHERE IMPRESSO IS DISTINCT FROM 'S'")), QStringLiteral("0"));
}

// A receivable already marked that another workstation is writing (a settlement under way when the user answers)
// is not waited for: the marking waited for its lock and showed the database's conflict text.
TEST_F(CadastroDuplicataReceber, MarcarImpressasNaoEsperaPorUmaJaMarcadaEmUso)
{
    // Receivable 7 needs marking and 9 does not, so the routine has real work to do while the row
    // it can leave alone is locked.
    executarSql(
        { "UPDATE DUP_REC SET IMPRESSO = 'S' WHERE ORDEM = 9", "UPDATE DUP_REC SET IMPRESSO = 'N' WHERE ORDEM = 7" });
    // Empty until the question appears, so the other workstation's transaction begins in the
    // middle of the marking. It lives outside the callback to keep its lock after the callback
    // returns.
    std::optional<UnidadeDeTrabalho> outra;
    trocarMensagens(std::make_unique<teste::MensagensComOutraEstacao>(QStringLiteral("Deseja desmarcar"), [&] {
        outra.emplace();
        Executa_SQL_Comando(QStringLiteral("UPDATE DUP_REC SET HISTORICO = 'BAIXANDO' WHERE ORDEM = 9"), *outra);
    }));
    // Queued after trocarMensagens, since the reply has to reach the message object now in place.
    mensagens().responder(RespSim);
    EXPECT_TRUE(Marca_Duplicatas_Impressas()) << mensagens().inesperadas().join(u'|').toStdString();
    // Proves the callback ran; otherwise there was no lock to meet and the commit below would use
    // an empty optional.
    ASSERT_TRUE(outra);
    // Committed only after the marking has returned, so the row stayed locked throughout; the
    // queries below can then see the other workstation's change.
    outra->commit();
    EXPECT_EQ(valor(QStringLiteral("SELECT IMPRESSO FROM DUP_REC WHERE ORDEM = 7")), QStringLiteral("S"));
    // "S" followed by "BAIXANDO": the mark and the other workstation's text both survive.
    EXPECT_EQ(valor(QStringLiteral("SELECT IMPRESSO || HISTORICO FROM DUP_REC WHERE ORDEM = 9")),
        QStringLiteral("SBAIXANDO"));
}

} // namespace
} // namespace pellurix
