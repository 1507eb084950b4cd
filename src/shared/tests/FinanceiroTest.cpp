/*
 * Runs the financial helpers against a test database and checks both what they return and what
 * they leave in the tables. The tests that need data run on a fixture that opens the database and
 * fixes the clock, then insert their own rows. Dialogs, messages and lookup windows are answered
 * by scripts, and an answer must be queued before the call that asks for it. The last group, on
 * wrapping text, uses no database. Global registrations and the linked-order key outlive a single
 * call, so they are put back to empty or zero afterwards.
 */
#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/financeiro/ChequesPreDatados.h"
#include "shared/financeiro/Comissoes.h"
#include "shared/financeiro/ConsultasFinanceiras.h"
#include "shared/financeiro/Duplicatas.h"
#include "shared/sistema/TituloEmRemessa.h"
#include "shared/financeiro/TextosFinanceiros.h"
#include "shared/mensagens/Dialogos.h"
#include "shared/seguranca/Acesso.h"
#include "testsupport/AmbienteTeste.h"

#include <QDir>
#include <QFile>

namespace pellurix {
namespace {

class FinanceiroTest : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // The dates below hang on this day: the cheques' entry date is 7 March 2024, and the
        // 30-day remittance window reaches back to 6 February.
        plataforma::fixarRelogio(QDateTime(QDate(2024, 3, 7), QTime(9, 0)));
    }
    void TearDown() override
    {
        // Both registrations are global and may hold lambdas pointing at a test's locals, so they
        // are emptied even when an ASSERT ended the test early.
        registrarRegistroChequePre({});
        registrarJanelasDialogos({});
        BancoTeste::TearDown();
    }
    // Trimming drops the blanks that pad CHAR columns, so the expected texts can be written
    // without them.
    QString valor(const char* sql) { return Consulta_Valor_SQL(QString::fromLatin1(sql)).toString().trimmed(); }
};

// A register that takes the prefilled cheque as typed and writes it with keys of its own.
void registroRoteirizado(QList<ChequePreDatado>* vistos)
{
    // Static because the writing lambda runs after this function has returned and uses the counter
    // without capturing it. Each registration starts it again at 500, so the first cheque written
    // gets key 501.
    static qint64 proxima = 0;
    proxima = 500;
    registrarRegistroChequePre({ [vistos](const ChequePreDatado& c) -> std::optional<ChequePreDatado> {
                                    vistos->append(c);
                                    return c;
                                },
        [](const ChequePreDatado& c, TDescTransacao& t) -> qint64 {
            const qint64 chave = ++proxima;
            // The insert goes through the transaction handed in, which is what lets the caller's
            // rollback remove the cheque again.
            InsereRegisto(QStringLiteral("CHEQ_PRE"),
                { QStringLiteral("CHAVE_CHEQ_PRE"), QStringLiteral("VALOR_CHEQ"), QStringLiteral("OBS"),
                    QStringLiteral("DATA_ENTRADA") },
                { chave, QVariant::fromValue(c.valor), c.observacao, c.entrada }, t);
            return chave;
        } });
}

TEST_F(FinanceiroTest, ChequesPreDatadosNaTransacaoDoChamador)
{
    QList<ChequePreDatado> vistos;
    registroRoteirizado(&vistos);
    JanelasDialogos janelas;
    janelas.dialogoBox = [](const QString&, const QString&, const QString&, int, const QString&, bool, bool,
                             const QString&, QString& resultado) {
        // The box's answer is the number of cheques: 100.00 in 3 gives 33.33 each with 0.01 left
        // over, so the values are 33.34, 33.33 and 33.33.
        resultado = QStringLiteral("3");
        return true;
    };
    registrarJanelasDialogos(janelas);
    mensagens().responder(RespSim);
    // An absent result becomes an empty list here, so it fails the size check below instead of
    // throwing.
    const QList<ChequePreDatado> cheques = Recebe_Cheques_PreDatados(QStringLiteral("1"),
        QStringLiteral("123.456.789-09"), true, Decimal::fromString(u"100.00"), QStringLiteral("4321-A"))
                                               .value_or(QList<ChequePreDatado> {});
    ASSERT_EQ(cheques.size(), 3);
    // The program's one instalment rule: the cents the division leaves go from the first cheque on.
    EXPECT_EQ(cheques[0].valor.toString(2), QStringLiteral("33.34"));
    EXPECT_EQ(cheques[2].valor.toString(2), QStringLiteral("33.33"));
    EXPECT_EQ(cheques[0].observacao, QStringLiteral("CTA A REC DOC NR.:4321-A"));
    EXPECT_EQ(cheques[0].entrada, QDate(2024, 3, 7));
    {
        UnidadeDeTrabalho unidade;
        // The keys handed out are 501, 502 and 503; the function answers with the first of them.
        EXPECT_EQ(Grava_Cheques_PreDatados(cheques, unidade), 501);
        // Makes the query below read inside the open unit, where the three uncommitted cheques add
        // up to 100. Declared after the unit, it is also destroyed before it.
        const TransacaoEmUso emUso(unidade);
        EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("SELECT SUM(VALOR_CHEQ) FROM CHEQ_PRE")).toString(),
            QStringLiteral("100"));
        // The caller gives up: its unit rolls back, the cheques with it.
    }
    EXPECT_EQ(valor("SELECT COUNT(*) FROM CHEQ_PRE"), QStringLiteral("0"));

    // Answering no gives a list that is present but empty; value() would throw on an absent one.
    mensagens().responder(RespNao);
    EXPECT_TRUE(
        Recebe_Cheques_PreDatados(QStringLiteral("1"), {}, false, Decimal(10), QStringLiteral("1")).value().isEmpty());
    // Without the register the function is said to be unavailable.
    registrarRegistroChequePre({});
    // Two answers are queued because two messages come up: the question, then the notice that the
    // function is unavailable.
    mensagens().responder({ RespSim, RespOK });
    EXPECT_TRUE(
        Recebe_Cheques_PreDatados(QStringLiteral("1"), {}, false, Decimal(10), QStringLiteral("1")).value().isEmpty());
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("não está disponível")));
}

TEST_F(FinanceiroTest, TituloEmRemessaPelosArquivosDoBradesco)
{
    // These two banks answer true with no file on disk, and 341 answers false. The files written
    // below matter to bank 237 alone.
    EXPECT_TRUE(Titulo_Em_Remessa(QStringLiteral("001"), 1, 30));
    EXPECT_TRUE(Titulo_Em_Remessa(QStringLiteral("422"), 1, 30));
    EXPECT_FALSE(Titulo_Em_Remessa(QStringLiteral("341"), 123, 30));
    ASSERT_TRUE(QDir().mkpath(pasta(QStringLiteral("Remessa/Bradesco"))));
    // An ASSERT in here leaves only the lambda, not the test, so a file that fails to open is
    // reported and the test goes on.
    const auto escrever = [&](const char* nome, const char* data, const char* ordem) {
        QFile f(pasta(QStringLiteral("Remessa/Bradesco/")) + QString::fromLatin1(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Fixed-column header: the record type and its blanks fill 94 characters, so the ddMMyy
        // date starts at offset 94.
        f.write(QByteArray("0").leftJustified(94, ' ') + data + QByteArray(300, ' ').left(300) + "\r\n");
        // In the detail record the title number, 11 digits with leading zeros, starts at offset
        // 70.
        f.write(QByteArray("1").leftJustified(70, ' ') + ordem + QByteArray(300, ' ') + "\r\n");
        f.write("9\r\n");
    };
    escrever("CB060201.REM", "060224", "00000000123"); // 30 days before the clock
    escrever("CB010101.REM", "010124", "00000000456"); // older
    escrever("CB070302.TST", "070324", "00000000789");
    // From 7 March back to 6 February 2024 is exactly 30 days, since that February has 29. The
    // limit is inclusive: 30 days find the title and 29 do not.
    EXPECT_TRUE(Titulo_Em_Remessa(QStringLiteral("237"), 123, 30));
    EXPECT_FALSE(Titulo_Em_Remessa(QStringLiteral("237"), 124, 30));
    EXPECT_FALSE(Titulo_Em_Remessa(QStringLiteral("237"), 123, 29)) << "header date beyond the days";
    EXPECT_FALSE(Titulo_Em_Remessa(QStringLiteral("237"), 456, 30));
    EXPECT_FALSE(Titulo_Em_Remessa(QStringLiteral("237"), 789, 30)) << "test files only when simulating";
    // The setting swaps one kind of file for the other rather than adding to it: title 789 in the
    // .TST file is now found, and 123 in the .REM file no longer is.
    ASSERT_TRUE(ConfigGrava(QStringLiteral("Financeiro-SimularTeste_Remessa"), QStringLiteral("S"), QStringLiteral("N")));
    EXPECT_TRUE(Titulo_Em_Remessa(QStringLiteral("237"), 789, 30));
    EXPECT_FALSE(Titulo_Em_Remessa(QStringLiteral("237"), 123, 30));
}

TEST_F(FinanceiroTest, ComissaoPorTaxaPorGrupoEMista)
{
    // Seller 5 has two bands on plan 1: a discount from 0 to 5 % earns 3 %, one from 5.01 to 20 %
    // earns 1.5 %.
    executarSql({ "INSERT INTO FUNCIONA (CODIGO, NOME, FILIAL, VENDEDOR) VALUES (5, 'VENDEDOR', 1, 'S')",
        "INSERT INTO FUNCIONA_COMISSAO (CODIGO_FUNCIONA, CODIGO_PLANO_PG, ORDEM, DESCONTO_MAXIMO_DE, "
        "DESCONTO_MAXIMO_ATE, COMISSAO) VALUES (5, 1, 1, 0, 5, 3)",
        "INSERT INTO FUNCIONA_COMISSAO (CODIGO_FUNCIONA, CODIGO_PLANO_PG, ORDEM, DESCONTO_MAXIMO_DE, "
        "DESCONTO_MAXIMO_ATE, COMISSAO) VALUES (5, 1, 2, 5.01, 20, 1.5)" });
    // One sale with its expected commission. An empty item list leaves the whole sale to the
    // seller's own rate; listed items carry an amount and their group's percentage.
    struct Caso {
        const char* descricao;
        VendaComissao venda;
        QList<ItemGrupoComissao> itens;
        const char* esperado;
    };
    const Decimal cem(100);
    const Caso casos[] = {
        // 3 % of the plan's 100,00.
        { "plain rate", { cem, cem, Decimal(), Decimal() }, {}, "3.00" },
        // 10 % discount: the second band, 1,5 % of 90,00.
        { "discount band", { Decimal(90), Decimal(90), Decimal(), Decimal(10) }, {}, "1.35" },
        // The groups cover the sale: 5 % of 60 + 10 % of 40, no seller-rate part.
        { "groups only",
            { cem, cem, Decimal(), Decimal() },
            { { Decimal(60), Decimal(5) }, { Decimal(40), Decimal(10) } }, "7.00" },
        // Half of the sale in a 10 % group on a plan paying 50,00 of it: (4,00 × 50 %) + 3 % of (60 × 50 %).
        { "mixed",
            { cem, Decimal(50), Decimal(), Decimal() },
            { { Decimal(40), Decimal(10) } }, "2.90" },
        // A discount of 100 %: nothing left, no division by zero.
        { "whole discount", { Decimal(), Decimal(), Decimal(), cem }, {}, "0.00" },
    };
    // In the mixed case the group part is 4.00 × 50 % = 2.00 and the seller part is 3 % of 30.00 =
    // 0.90, together 2.90.
    for (const Caso& c : casos)
        EXPECT_EQ(Comissao_Venda(5, 1, c.venda, c.itens).toString(2), QString::fromLatin1(c.esperado)) << c.descricao;
    // At a discount of 100 % no fraction of the price is left to work back from, yet the answer
    // must still be 100.00.
    EXPECT_EQ(Desconto_Total_Venda(Decimal(50), Decimal(), cem).toString(2), QStringLiteral("100.00"));
    EXPECT_EQ(Desconto_Total_Venda(Decimal(90), Decimal(), Decimal(10)).toString(2), QStringLiteral("10.00"));
    // No band is inserted for employee 1, and the expected limit is 100. Employee 5 gets the upper
    // end of the highest band, 20.
    EXPECT_EQ(Desconto_Maximo_Funcionario(1, 1).toString(0), QStringLiteral("100"));
    EXPECT_EQ(Desconto_Maximo_Funcionario(5, 1).toString(2), QStringLiteral("20.00"));
    // The code comes back padded to three digits and already in quotes, so a caller must not quote
    // it again. A seller that is not found becomes '000'.
    EXPECT_EQ(Valida_Codigo_Vendedor(5), QStringLiteral("'005'"));
    EXPECT_EQ(Valida_Codigo_Vendedor(77), QStringLiteral("'000'"));
    EXPECT_EQ(Filtro_Vendedor(QStringLiteral("VB"), 1, 9), QStringLiteral(" And VB.CODIGO_VENDEDOR between 1 and 9"));
}

TEST_F(FinanceiroTest, DestinoEChequesDaVenda)
{
    // The rows form two chains. Document 000123 leads to account 100, whose code 2 is the
    // supplier's; receivable D-1 of sale 55 points at cheque 7, while cheque 8 of sale 56 has no
    // receivable.
    executarSql({ "INSERT INTO FORNECE (CODIGO, NOME, FANTASIA, ESTADO) VALUES (2, 'PAPELARIA', 'PAP', 'SP')",
        "UPDATE OR INSERT INTO BANCOS (CODIGO, ORDEM, NOME) VALUES ('001', 2, 'BANCO DO BRASIL') MATCHING (CODIGO)",
        "INSERT INTO CTA_BAN (NUMERO_CONTA, CODIGO, CODIGO_BANCO) VALUES ('100', 2, '001')",
        "INSERT INTO MOV_BANC (CHAVE_MOV_BANC, NUMERO_CONTA, NUMERO_DOC, VALOR, DEBITO_CREDITO, CONTA_PLANO) VALUES (1, "
        "'100', '000123', 10, 'C', 1)",
        "INSERT INTO CHEQ_PRE (CHAVE_CHEQ_PRE, VALOR_CHEQ, CHAVE_TABELA_VENDA) VALUES (7, 10, 55)",
        "INSERT INTO CHEQ_PRE (CHAVE_CHEQ_PRE, VALOR_CHEQ, CHAVE_TABELA_VENDA) VALUES (8, 10, 56)",
        "INSERT INTO DUP_REC (ORDEM, NUMERO_DUPLIC, CHAVE_TABELA_VENDA, NUMERO_LCTO_CHEQ_PRE) VALUES (900, 'D-1', 55, "
        "'7')" });
    EXPECT_EQ(Descreve_Destino_Cheque(QStringLiteral("000123"), QStringLiteral("B"), QStringLiteral("1")),
        QStringLiteral("Conta bancária: 100"));
    EXPECT_EQ(Descreve_Destino_Cheque(QStringLiteral("000123"), QStringLiteral("B"), QStringLiteral("2")),
        QStringLiteral("Fornec.: PAPELARIA"));
    // The same document gives an empty text once the second argument is A instead of B.
    EXPECT_EQ(Descreve_Destino_Cheque(QStringLiteral("000123"), QStringLiteral("A"), QStringLiteral("2")), QString());
    mensagens().responder(RespOK);
    EXPECT_TRUE(CheqPre_Vinculado_Duplicata(7, true));
    EXPECT_EQ(mensagens().registros().last().texto, QStringLiteral("Cheque pré-datado vinculado ao documento a receber Nr.:D-1."));
    EXPECT_FALSE(CheqPre_Vinculado_Duplicata(8, true));
    // Cheque 8 belongs to sale 56 but stays, because no receivable of that sale names a cheque.
    // The list read below confirms it.
    EXPECT_TRUE(Exclui_CheqPre_DaVenda(56)) << "no receivable paid with a cheque: nothing to do";
    EXPECT_TRUE(Exclui_CheqPre_DaVenda(55));
    EXPECT_EQ(valor("SELECT LIST(CHAVE_CHEQ_PRE) FROM CHEQ_PRE"), QStringLiteral("8"));
    // A failure is told and answered, never a silent true.
    executarSql({ "CREATE EXCEPTION E_TESTE 'exclusao recusada'",
        "CREATE TRIGGER T_TESTE FOR CHEQ_PRE BEFORE DELETE AS BEGIN EXCEPTION E_TESTE; END",
        "UPDATE DUP_REC SET CHAVE_TABELA_VENDA = 56" });
    mensagens().responder(RespOK);
    // The trigger fires for a row being deleted, and cheque 8 is the only one left. Moving the
    // receivable to sale 56 is what makes this call reach a delete at all.
    EXPECT_FALSE(Exclui_CheqPre_DaVenda(56));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("exclusao recusada")));
}

TEST_F(FinanceiroTest, ConsultasFinanceiras)
{
    executarSql({ "INSERT INTO CCUSTOS (CODIGO, NOME) VALUES (3, 'LOJA')" });
    // Code 3 exists and comes straight back. Code 9 is not inserted here, so the answer below
    // comes from the choice scripted for the lookup window.
    EXPECT_EQ(Consulta_CentroDeCusto(QStringLiteral("3")), QStringLiteral("3"));
    consultas().escolher({ { QStringLiteral("TabCCustosConsCODIGO"), 3 } });
    EXPECT_EQ(Consulta_CentroDeCusto(QStringLiteral("9")), QStringLiteral("3"));
    consultas().escolher({ { QStringLiteral("TabBancosConsCODIGO"), QStringLiteral("001") },
        { QStringLiteral("TabBancosConsNOME"), QStringLiteral("BANCO DO BRASIL") } });
    EXPECT_EQ(Consulta_Banco(), std::make_pair(QStringLiteral("001"), QStringLiteral("BANCO DO BRASIL")));
    // A cancelled lookup answers 0, so callers can take 0 as no employee chosen.
    consultas().cancelar();
    EXPECT_EQ(Consulta_Codigo_Funcionario(), 0);
}

TEST_F(FinanceiroTest, FaturamentoDasDuplicatasDoPedidoVinculado)
{
    executarSql({ "INSERT INTO DUP_REC (ORDEM, NUMERO_DUPLIC, CHAVE_TABELA_VENDA, FATURADO) VALUES (901, 'P-1', 42, 'N')",
        "INSERT INTO DUP_REC (ORDEM, NUMERO_DUPLIC, CHAVE_TABELA_VENDA, FATURADO) VALUES (902, 'P-2', 42, 'N')" });
    {
        UnidadeDeTrabalho unidade;
        // The function reads this global key to learn which order the invoice belongs to; at 0
        // there is none, and the call still succeeds.
        iChavePedidoVinculadoNF() = 0;
        EXPECT_TRUE(Fatura_Duplicatas_Venda(unidade, 42, QStringLiteral("1234"))) << "no NF being issued";
        iChavePedidoVinculadoNF() = 42;
        EXPECT_TRUE(Fatura_Duplicatas_Venda(unidade, 42, QStringLiteral("1234")));
        EXPECT_TRUE(mensagens().registros().isEmpty()) << "nothing is asked while the unit is open";
        // The success message appears only on commit, so its answer has to be queued before that
        // and not before the call.
        mensagens().responder(RespOK);
        unidade.commit();
    }
    // The key is global to the process and would otherwise carry order 42 into whatever runs next.
    iChavePedidoVinculadoNF() = 0;
    EXPECT_EQ(mensagens().registros().last().texto, QStringLiteral("Documento \"1234\" faturado com sucesso!"));
    EXPECT_EQ(valor("SELECT LIST(FATURADO || NR_NF_OU_PEDIDO) FROM DUP_REC WHERE CHAVE_TABELA_VENDA = 42"),
        QStringLiteral("S1234,S1234"));
    EXPECT_EQ(Descricao_Tipo_Pagamento(QStringLiteral("X")), QStringLiteral("06 - PIX"));
    EXPECT_EQ(Descricao_Tipo_Pagamento(QStringLiteral("?")), QStringLiteral("00 - Outros"));
}

TEST(TextosFinanceiros, QuebraDeLinhas)
{
    // The second argument is the line width and the third the most lines to return, 0 meaning no
    // limit. The last argument fills a short line with blanks up to the width.
    EXPECT_EQ(Quebra_Texto_Linhas(QStringLiteral("ABCDEFGH"), 5, 0, false), QStringLiteral("ABCDE\nFGH\n"));
    EXPECT_EQ(Quebra_Texto_Linhas(QStringLiteral("ABCDEFGH"), 5, 0, true), QStringLiteral("ABCDE\nFGH  \n"));
    // The break in the text ends the first line early, the next takes five characters, and HIJKLM
    // is dropped because two lines are full.
    EXPECT_EQ(Quebra_Texto_Linhas(QStringLiteral("AB\r\nCDEFGHIJKLM"), 5, 2, false), QStringLiteral("AB\nCDEFG\n"));
    // Even an empty text gives one line, so the result still ends in a line break.
    EXPECT_EQ(Quebra_Texto_Linhas(QString(), 5, 0, false), QStringLiteral("\n"));
    EXPECT_EQ(IIf_Texto(false, QStringLiteral("a"), QStringLiteral("b")), QStringLiteral("b"));
}

} // namespace
} // namespace pellurix
