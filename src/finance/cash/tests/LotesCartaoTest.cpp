/*
 * Exercises the saving of card sales split into instalments, from reading an administrator and
 * generating the rows to storing, changing, settling and cancelling them. The header from
 * cabecalho supplies the sale data, while Gera_Parcelas_Lote turns a total count, a value per
 * instalment and the administrator's fee and days into rows that Grava_Lote_Cartao writes. That
 * function answers the key of the last row written, or 0 on a refusal. Message boxes are answered
 * from a queue, so the replies have to be queued before the call that shows them. Results are read
 * back with SQL from LOTE_CART, which shows what was stored and not just what was returned.
 */
#include "finance/cash/LotesCartao.h"

#include "finance/cash/tests/CaixaTeste.h"

namespace pellurix {
namespace {

// Administrators 1 (2,5 %, 30 days), 2 (fee 0) and 3 (no days); the register day of 07/03/2024 open.
class LotesCartaoTest : public teste::CaixaBase {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, as the inserts below run on the database it prepares.
        // A fatal assertion in it only leaves that function, hence the explicit check before going
        // on.
        CaixaBase::SetUp();
        if (HasFatalFailure())
            return;
        // Administrator 3 omits DIAS_PARA_REPASSE, so the column stays null there, whereas
        // administrator 2 stores a fee of 0. These are the two different ways an administrator can
        // be incomplete.
        executarSql({ "INSERT INTO AD_CART (CODIGO, NOME, ABREVIATURA, TAXA_ADM, DIAS_PARA_REPASSE) VALUES (1, 'VISA', "
                      "'VISA', 2.5, 30)",
            "INSERT INTO AD_CART (CODIGO, NOME, ABREVIATURA, TAXA_ADM, DIAS_PARA_REPASSE) VALUES (2, 'SEM TAXA', 'ST', "
            "0, "
            "30)",
            "INSERT INTO AD_CART (CODIGO, NOME, ABREVIATURA, TAXA_ADM) VALUES (3, 'SEM DIAS', 'SD', 3)",
            "INSERT INTO AB_CAIX (FILIAL, DATA, TURNO, DEPARTAMENTO, SITUACAO) VALUES (1, '2024-03-07', '01', 'LOJA', "
            "'A')" });
    }
    // Builds a new row's header: ordem is left unset, and the tests that change a stored row fill
    // it in afterwards. The value is text with a decimal comma, as typed. It does not reach the
    // rows when instalments are passed, since each of those brings its own value. The client name
    // is longer than 40 letters on purpose, to show the cut on saving.
    static LoteCartao cabecalho(const QDate& venda)
    {
        LoteCartao c;
        c.administradora = QStringLiteral("1");
        c.venda = venda;
        c.valor = QStringLiteral("100,00");
        c.cliente = QStringLiteral("cliente de nome muito comprido que passa de quarenta letras");
        c.cartao = QStringLiteral("1234xxxx");
        return c;
    }
};

// Three instalments of 100,00 at 2,5 % and 30 days from 10/01/2025: 97,50 each on 09/02, 11/03 and 10/04.
TEST_F(LotesCartaoTest, ParcelasGeradasEGravadasInteiras)
{
    const AdministradoraCartao visa = *Le_Administradora_Cartao(1);
    // The third argument is the value of one instalment, not the total to divide. Deposits fall
    // 30, 60 and 90 days after the sale, counted in days and not in months, which is why 10/01
    // gives 11/03 for the second one.
    const QList<ParcelaLote> parcelas = Gera_Parcelas_Lote(visa, 3, Decimal(100), QDate(2025, 1, 10));
    ASSERT_EQ(parcelas.size(), 3);
    QStringList linhas;
    for (const ParcelaLote& p : parcelas)
        linhas << p.numeroLote + QLatin1Char(' ') + p.valor.toString(2) + QLatin1Char(' ') + p.liquido.toString(2)
                + QLatin1Char(' ') + p.deposito.toString(QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(linhas,
        QStringList({ QStringLiteral("1_PARC1 100.00 97.50 09/02/2025"),
            QStringLiteral("2_PARC2 100.00 97.50 11/03/2025"), QStringLiteral("3_PARC3 100.00 97.50 10/04/2025") }));
    EXPECT_EQ(Calcula_VrLiquido(Decimal::fromString(u"2.5"), Decimal::fromString(u"33.33")).toString(2),
        QStringLiteral("32.50"))
        << "32,49675 rounded half up";
    const qint64 ultima = Grava_Lote_Cartao(cabecalho(QDate(2025, 1, 10)), parcelas);
    ASSERT_GT(ultima, 0);
    // The inner query orders the rows before LIST joins them, so the text compares in key order.
    // TAXA is stored in the row itself, so a later change of the administrator's fee does not
    // alter rows already saved.
    EXPECT_EQ(
        valor(QStringLiteral("SELECT LIST(ORDEM || ':' || NUMERO_LOTE || ':' || VALOR_LIQUIDO || ':' || DATA_DEPOSITO "
                             "|| ':' || SITUACAO_LOTE || ':' || TAXA, ' ') FROM (SELECT * FROM LOTE_CART ORDER BY "
                             "ORDEM)")),
        QStringLiteral("1:1_PARC1:97.50:2025-02-09:A:2.50000000 2:2_PARC2:97.50:2025-03-11:A:2.50000000 "
                       "3:3_PARC3:97.50:2025-04-10:A:2.50000000"));
    // With three rows numbered from 1, the answer 3 is the key of the last one.
    EXPECT_EQ(ultima, 3);
    EXPECT_EQ(valor(QStringLiteral("SELECT MAX(CHAR_LENGTH(NOME_CLIENTE)) FROM LOTE_CART")), QStringLiteral("40"));
}

// A net value above the value is refused naming the row; equal passes; nothing written on a refusal.
TEST_F(LotesCartaoTest, LiquidoMaiorQueOValor)
{
    // The fields are label, value, deposit date and net value, in that order. A1 sits exactly on
    // the limit (50 against 50) and A2 passes it by one cent.
    QList<ParcelaLote> parcelas { { QStringLiteral("A1"), Decimal(50), QDate(2024, 4, 1), Decimal(50) },
        { QStringLiteral("A2"), Decimal(50), QDate(2024, 5, 1), Decimal::fromString(u"50.01") } };
    mensagens().responder(RespOK);
    EXPECT_EQ(Grava_Lote_Cartao(cabecalho(dia(7)), parcelas), 0);
    EXPECT_TRUE(mensagens().exibiu(
        QStringLiteral("O Valor Líquido não pode ser mairo que o valor do Lote/Parcela.(LOTE: A2)")));
    // A1 is valid and comes before A2, so a count of 0 shows that a bad row stops the whole batch
    // and not just itself.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM LOTE_CART")), QStringLiteral("0"));
    parcelas.removeLast();
    EXPECT_GT(Grava_Lote_Cartao(cabecalho(dia(7)), parcelas), 0);
}

// A failure on the third instalment leaves none of them.
TEST_F(LotesCartaoTest, FalhaNaTerceiraParcelaNaoDeixaNenhuma)
{
    // The pattern ends in PARC3 because the label starts with the row's key, which the trigger
    // need not know. With four instalments, two rows precede the failing one, so there is
    // something to undo.
    executarSql({ "CREATE EXCEPTION E_LOTE 'terceira parcela recusada'",
        "CREATE TRIGGER T_LOTE FOR LOTE_CART BEFORE INSERT AS BEGIN IF (NEW.NUMERO_LOTE LIKE '%PARC3') THEN EXCEPTION "
        "E_LOTE; END" });
    const QList<ParcelaLote> parcelas = Gera_Parcelas_Lote(*Le_Administradora_Cartao(1), 4, Decimal(10), dia(7));
    mensagens().responder(RespOK);
    EXPECT_EQ(Grava_Lote_Cartao(cabecalho(dia(7)), parcelas), 0);
    // The text of the database exception has to reach the user's box, not a generic failure.
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("terceira parcela recusada")));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM LOTE_CART")), QStringLiteral("0"));
    // Saved again, nothing is duplicated.
    executarSql({ "DROP TRIGGER T_LOTE" });
    // The same list is saved again after the rollback. Four rows with four distinct labels show
    // that the first attempt left nothing behind and that no label is used twice.
    EXPECT_GT(Grava_Lote_Cartao(cabecalho(dia(7)), parcelas), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) || '|' || COUNT(DISTINCT NUMERO_LOTE) FROM LOTE_CART")),
        QStringLiteral("4|4"));
}

// An empty answer means the administrator can be used; otherwise the notice's title tells which
// setting is lacking. An unknown code such as 99 gets the same title as a missing fee.
TEST_F(LotesCartaoTest, AdministradoraSemTaxaOuSemDias)
{
    EXPECT_FALSE(Valida_Administradora_Lote(QStringLiteral("1")));
    const std::optional<Aviso> semTaxa = Valida_Administradora_Lote(QStringLiteral("2"));
    ASSERT_TRUE(semTaxa);
    EXPECT_EQ(semTaxa->titulo, QStringLiteral("ERRO TAXA"));
    ASSERT_TRUE(Valida_Administradora_Lote(QStringLiteral("3")));
    EXPECT_EQ(
        Valida_Administradora_Lote(QStringLiteral("3"))->titulo, QStringLiteral("ERRO [Nr de dias para Repasse]"));
    EXPECT_EQ(Valida_Administradora_Lote(QStringLiteral("99"))->titulo, QStringLiteral("ERRO TAXA"));
    // Every character that is not a digit is dropped, sign and comma included, so "-3,5" becomes
    // "35" and not 3 or 4. Text with no digits at all gives "0", never an empty string.
    EXPECT_EQ(Somente_Digitos_Dias(QStringLiteral("-3,5")), QStringLiteral("35"));
    EXPECT_EQ(Somente_Digitos_Dias(QStringLiteral("x")), QStringLiteral("0"));
}

// Instalment 3 of a sale on 10/01/2025 (deposit 10/04/2025) changed: its card number alone leaves the deposit;
// a new sale date, or another administrator, puts it k = 3 periods after the sale. The labels name the keys the
// rows took, though another workstation drew the expected ones first.
TEST_F(LotesCartaoTest, ParcelaAlteradaGuardaOSeuDeposito)
{
    // Deposits alone: no register is checked (a change is otherwise made inside its sale date's open day).
    configurar("Geral-Data_Caixa", "N");
    // Different days (20) from administrator 1 (30) make a recalculated deposit tell the two
    // apart.
    executarSql({ "INSERT INTO AD_CART (CODIGO, NOME, ABREVIATURA, TAXA_ADM, DIAS_PARA_REPASSE) VALUES (4, 'MASTER', "
                  "'MASTER', 2, 20)" });
    const QList<ParcelaLote> parcelas
        = Gera_Parcelas_Lote(*Le_Administradora_Cartao(1), 3, Decimal(100), QDate(2025, 1, 10));
    // The list above was generated while the sequence stood at its start, so its labels begin with
    // 1, 2 and 3. Moving the sequence afterwards forces the saving to replace those numbers with
    // the keys really drawn, 42 to 44.
    executarSql({ "ALTER SEQUENCE GEN_LOTE_CART_ORDEM RESTART WITH 41" }); // another workstation's rows
    ASSERT_GT(Grava_Lote_Cartao(cabecalho(QDate(2025, 1, 10)), parcelas), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(ORDEM || ':' || NUMERO_LOTE, ' ') FROM (SELECT * FROM LOTE_CART ORDER "
                                   "BY ORDEM)")),
        QStringLiteral("42:42_PARC1 43:43_PARC2 44:44_PARC3"));
    const qint64 terceira = 44;
    // The cases run in order on the same row, each starting from what the previous one stored.
    // From 20/01, three periods of 30 days give 20/04; the last case keeps that date and changes
    // only the administrator, so three periods of 20 days give 21/03.
    const struct {
        const char* mudanca;
        QDate venda;
        const char* administradora;
        const char* deposito;
    } casos[] = {
        { "número do cartão", QDate(2025, 1, 10), "1", "2025-04-10" },
        { "data da venda", QDate(2025, 1, 20), "1", "2025-04-20" },
        { "administradora", QDate(2025, 1, 20), "4", "2025-03-21" },
    };
    for (const auto& c : casos) {
        LoteCartao alterado = cabecalho(c.venda);
        // A header with its key filled in, passed with an empty list, changes the stored row
        // instead of inserting new ones. The answer is then that same key.
        alterado.ordem = terceira;
        alterado.numeroLote = QStringLiteral("44_PARC3");
        alterado.administradora = QString::fromLatin1(c.administradora);
        alterado.cartao = QStringLiteral("9999xxxx");
        ASSERT_EQ(Grava_Lote_Cartao(alterado, {}), terceira) << c.mudanca;
        EXPECT_EQ(valor(QStringLiteral("SELECT DATA_DEPOSITO FROM LOTE_CART WHERE ORDEM = ?"), { terceira }),
            QString::fromLatin1(c.deposito))
            << c.mudanca;
    }
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(DATA_DEPOSITO, ' ') FROM (SELECT * FROM LOTE_CART WHERE ORDEM < 44 "
                                   "ORDER BY ORDEM)")),
        QStringLiteral("2025-02-09 2025-03-11"))
        << "the other instalments untouched";
}

// Settled: neither changed nor deleted, settled once; its settlement is cancelled only with the register of its
// settlement date open.
TEST_F(LotesCartaoTest, BaixaECancelamento)
{
    // The instalment's 80 is what gets stored, not the header's 100,00; the check on VALOR_LOTE
    // further down relies on it.
    const qint64 ordem = Grava_Lote_Cartao(
        cabecalho(dia(7)), Gera_Parcelas_Lote(*Le_Administradora_Cartao(1), 1, Decimal(80), dia(7)));
    ASSERT_GT(ordem, 0);
    // The replies are used in order: Yes to the question, then OK to the notice that follows.
    mensagens().responder({ RespSim, RespOK });
    ASSERT_TRUE(Baixa_Lote_Cartao(ordem, QStringLiteral("07/03/2024")));
    EXPECT_EQ(
        valor(QStringLiteral("SELECT SITUACAO_LOTE || DATA_BAIXA FROM LOTE_CART")), QStringLiteral("Q2024-03-07"));
    mensagens().responder(RespOK);
    EXPECT_FALSE(Baixa_Lote_Cartao(ordem, QStringLiteral("07/03/2024")));
    mensagens().responder(RespOK);
    EXPECT_FALSE(Exclui_Lote_Cartao(ordem));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Lote baixado não pode ser alterado.")));
    LoteCartao alterado = cabecalho(dia(7));
    alterado.ordem = ordem;
    alterado.valor = QStringLiteral("70,00");
    mensagens().responder(RespOK);
    EXPECT_EQ(Grava_Lote_Cartao(alterado, {}), 0) << "a settled row is not changed";
    EXPECT_EQ(valor(QStringLiteral("SELECT VALOR_LOTE FROM LOTE_CART")), QStringLiteral("80"));
    // The register of the settlement date closed: the cancellation is refused.
    executarSql({ "UPDATE AB_CAIX SET SITUACAO = 'F'" });
    mensagens().responder({ RespOK, RespNao });
    EXPECT_FALSE(Cancela_Baixa_Lote_Cartao(ordem));
    EXPECT_EQ(valor(QStringLiteral("SELECT SITUACAO_LOTE FROM LOTE_CART")), QStringLiteral("Q"));
    executarSql({ "UPDATE AB_CAIX SET SITUACAO = 'A'" });
    mensagens().limpar();
    mensagens().responder({ RespSim, RespOK });
    ASSERT_TRUE(Cancela_Baixa_Lote_Cartao(ordem));
    // COALESCE is needed because joining text with a null gives null in SQL. The "-" therefore
    // proves that the settlement date was cleared along with the status.
    EXPECT_EQ(valor(QStringLiteral("SELECT SITUACAO_LOTE || COALESCE(DATA_BAIXA, '-') FROM LOTE_CART")),
        QStringLiteral("A-"));
    // Open again: changed with the administrator's fee as it stands now; its deposit date moves only with the
    // sale date, then by the administrator's days as they stand.
    executarSql({ "UPDATE AD_CART SET TAXA_ADM = 10, DIAS_PARA_REPASSE = 15 WHERE CODIGO = 1" });
    EXPECT_EQ(Grava_Lote_Cartao(alterado, {}), ordem);
    // A fee of 10 % on 70,00 leaves 63,00. The deposit stays at 06/04, 30 days after 07/03,
    // although the administrator now has 15 days, because the sale date did not change.
    EXPECT_EQ(
        valor(QStringLiteral("SELECT VALOR_LOTE || '|' || VALOR_LIQUIDO || '|' || DATA_DEPOSITO || '|' || TAXA FROM "
                             "LOTE_CART")),
        QStringLiteral("70.00|63.00|2024-04-06|10.00000000"));
    alterado.venda = dia(8);
    EXPECT_EQ(Grava_Lote_Cartao(alterado, {}), ordem);
    // Now the sale date moves, so the current 15 days apply: 08/03 plus 15 gives 23/03.
    EXPECT_EQ(valor(QStringLiteral("SELECT DATA_VENDA || '|' || DATA_DEPOSITO FROM LOTE_CART")),
        QStringLiteral("2024-03-08|2024-03-23"));
}

} // namespace
} // namespace pellurix
