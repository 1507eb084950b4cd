/*
 * Settles receivables through Baixa_Duplicata_Receber and checks both its reply and the rows left
 * in the database. Most tests insert their receivables, queue the answers to the message boxes in
 * the order they will appear, send a request built by pedido() and read the result back with SQL.
 * The answers have to be queued before the call, because the settlement asks its questions while
 * it runs. Windows and cheque writing are replaced by registered callbacks. The numbering of
 * balance documents, the subtotal arithmetic and the payment form rules are also called directly,
 * without a settlement.
 */
#include "finance/receivables_payables/BaixaDuplicata.h"

#include "finance/receivables_payables/DuplicataReceber.h"
#include "finance/receivables_payables/FormasPagamentoDupRec.h"
#include "finance/receivables_payables/tests/ReceberTeste.h"
#include "shared/data/EscritaLogada.h"
#include "shared/financeiro/ChequesPreDatados.h"

#include <QSet>

namespace pellurix {
namespace {

class BaixaDuplicataTest : public teste::ReceberBase {
protected:
    // The cheque callbacks are registered through a free function, not held by the fixture, so
    // they would outlive the test that set them. An empty registration is put back before the base
    // class tears down the rest.
    void TearDown() override
    {
        registrarRegistroChequePre({});
        ReceberBase::TearDown();
    }
    // Amounts arrive in two notations: `documento` is a number with a decimal point, parsed here,
    // while `recebido` stays the text typed on the screen, with a decimal comma ("100,00").
    // `forma` is read as UTF-8 because names such as "08 - Cartão de débito" carry accents.
    static PedidoBaixaDuplicata pedido(
        int ordem, const char* documento, const char* recebido, const char* forma = "01 - Carteira Dinheiro")
    {
        PedidoBaixaDuplicata p;
        p.ordem = ordem;
        // The default form is a cash one, so this day must have its register open; the next day,
        // 08/03/2024, is refused for such forms.
        p.dataBaixa = QStringLiteral("07/03/2024");
        p.documento = Decimal::fromString(QString::fromLatin1(documento));
        p.valorRecebido = QString::fromLatin1(recebido);
        p.forma = QString::fromUtf8(forma);
        // Matters only when a balance is left: it becomes the due date of the balance document,
        // read back as 2024-03-15.
        p.vencimentoSaldo = QStringLiteral("15/03/2024");
        return p;
    }
};

// The expected names show the rule. In "P000123/01" the start gives way to DIF and the suffix
// moves to the first free number: /02 is taken, so the result is DIF0123/03. "NP5-01/02" keeps its
// start and just moves to /03. A number without a slash has its ending counted up and gains a
// slash: X1 with X2 taken gives X3/.
TEST(NumeroDiferencaTest, NumeroDoDocumentoDeDiferenca)
{
    struct Caso {
        const char* numero;
        // Numbers already in use, which the result must not repeat.
        QStringList tomados;
        const char* esperado;
    };
    const QList<Caso> casos {
        { "P000123/01", { QStringLiteral("P000123/01"), QStringLiteral("P000123/02") }, "DIF0123/03" },
        { "NP5-01/02", { QStringLiteral("NP5-01/02") }, "NP5-01/03" },
        { "DIF0123/03", { QStringLiteral("DIF0123/03") }, "DIF0123/04" },
        { "OS77/01", {}, "DIF77/02" },
        { "TOT_55", {}, "DIF_556/" }, // the counter takes the place of one character only
        { "", {}, "DIF40/" },
        { "X1", { QStringLiteral("X1"), QStringLiteral("X2") }, "X3/" },
        // Two partial payments of one return file: the second finds the first's balance under its stored name.
        { "AB003", { QStringLiteral("AB001"), QStringLiteral("AB003"), QStringLiteral("AB002/") }, "AB004/" },
    };
    for (const Caso& c : casos) {
        const QSet<QString> tomados(c.tomados.begin(), c.tomados.end());
        // The lambda stands in for the lookup of existing documents, so no database is needed. The
        // 40 shows up only in the row with an empty number, which has no digits of its own and
        // becomes DIF40/.
        EXPECT_EQ(Numero_Documento_Diferenca(
                      QString::fromLatin1(c.numero), 40, [&](const QString& n) { return tomados.contains(n); }),
            QString::fromLatin1(c.esperado))
            << c.numero;
    }
}

// One receivable of 100,00 settled as the table says: what is written on it and the balance document.
TEST_F(BaixaDuplicataTest, BaixaDeUmaDuplicata)
{
    struct Caso {
        const char* acrescimo;
        const char* desconto;
        const char* recebido;
        const char* recebidoGravado;
        const char* saldo; // "" when no balance document
    };
    // The subtotal is 100,00 plus surcharge minus discount, and the balance is the subtotal minus
    // what was received. Second row: 100 + 10 = 110, less 105 received, leaves 5. Third row: 100 -
    // 10 = 90, received in full, so no balance document.
    const QList<Caso> casos {
        { "0", "0", "100,00", "100", "" },
        { "10", "0", "105,00", "105", "5" },
        { "0", "10", "90,00", "90", "" },
        { "0", "0", "0", "100", "" }, // an empty value received is the subtotal
        { "0", "0", "40,00", "40", "60" },
    };
    // Case n settles the receivable with ORDEM n, numbered P000001/01 to P000005/01; those digits
    // return in the number of the balance document.
    for (int ordem = 1; ordem <= casos.size(); ++ordem)
        duplicata(ordem, QStringLiteral("P%1/01").arg(ordem, 6, 10, QLatin1Char('0')).toLatin1().constData(), "100.00");
    int ordem = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.recebido);
        ++ordem;
        PedidoBaixaDuplicata p = pedido(ordem, "100.00", c.recebido);
        p.acrescimos = Decimal::fromString(QString::fromLatin1(c.acrescimo));
        p.descontos = Decimal::fromString(QString::fromLatin1(c.desconto));
        // Sim confirms the settlement and OK closes the success box.
        mensagens().responder({ RespSim, RespOK });
        EXPECT_TRUE(Baixa_Duplicata_Receber(p).baixada);
        EXPECT_TRUE(mensagens().exibiu(QStringLiteral("O documento foi baixado com sucesso.")));
        EXPECT_EQ(coluna(ordem, "SITUACAO"), QStringLiteral("Q"));
        EXPECT_EQ(coluna(ordem, "VALOR_RECEBIDO"), QString::fromLatin1(c.recebidoGravado));
        EXPECT_EQ(coluna(ordem, "ACRESCIMOS"), QString::fromLatin1(c.acrescimo));
        EXPECT_EQ(coluna(ordem, "DESCONTOS"), QString::fromLatin1(c.desconto));
        EXPECT_EQ(coluna(ordem, "FORMA_PG"), QStringLiteral("1"));
        const QString dif = coluna(ordem, "DIF_GERADA");
        if (*c.saldo == 0) {
            EXPECT_TRUE(dif.isEmpty());
            continue;
        }
        // For the second case P000002/01 gives the balance document DIF0002/02, while DIF_GERADA
        // on the settled receivable keeps only the part before the slash, DIF0002.
        const QString numero = QStringLiteral("DIF%1/02").arg(ordem, 4, 10, QLatin1Char('0'));
        EXPECT_EQ(dif, numero.section(QLatin1Char('/'), 0, 0));
        // The values are joined as text inside the SQL, so the amount comes with its two decimals:
        // the second case reads 5.00|A|2024-03-15|10, an open document for the same client.
        EXPECT_EQ(
            valor(QStringLiteral("SELECT VALOR || '|' || SITUACAO || '|' || DATA_VENCIMENTO || '|' || CODIGO_CLIENTE "
                                 "FROM DUP_REC WHERE NUMERO_DUPLIC = ?"),
                { numero }),
            QString::fromLatin1(c.saldo) + QStringLiteral(".00|A|2024-03-15|10"));
    }
    // A second click on a settled receivable settles nothing.
    mensagens().responder(RespOK);
    // Only an OK is queued: the refusal comes as a plain warning, with no confirmation to answer.
    EXPECT_FALSE(Baixa_Duplicata_Receber(pedido(1, "100.00", "100,00")).baixada);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Impossível baixar novamente")));
}

// A sale of two instalments: settled once neither is open; a partial settlement leaves a balance document
// of the sale open, and the sale with it.
TEST_F(BaixaDuplicataTest, VendaQuitadaSoSemParcelaAberta)
{
    executarSql({ "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, STATUS) VALUES (90, 'PED', 1, 'A')" });
    duplicata(1, "P000090/01", "50.00", 10, 90);
    duplicata(2, "P000090/02", "50.00", 10, 90);
    // After the first step the second instalment is still open. The second step receives 20,00 of
    // 50,00, which closes that instalment but opens a balance of 30,00, so the sale stays at A
    // both times.
    const struct {
        int ordem;
        const char* recebido;
        const char* status;
    } passos[] = { { 1, "50,00", "A" }, { 2, "20,00", "A" } };
    for (const auto& passo : passos) {
        mensagens().responder({ RespSim, RespOK });
        // On failure the message boxes nobody expected are printed, since they usually tell why
        // the settlement stopped.
        ASSERT_TRUE(Baixa_Duplicata_Receber(pedido(passo.ordem, "50.00", passo.recebido)).baixada)
            << mensagens().inesperadas().join(u'|').toStdString();
        EXPECT_EQ(valor(QStringLiteral("SELECT STATUS FROM VEN_BASIC WHERE CHAVE_TABELA = 90")),
            QString::fromLatin1(passo.status))
            << passo.ordem;
    }
    // The settlement chose the ORDEM of the balance document, so it is looked up. Both instalments
    // are settled by now, which leaves the balance as the one open row.
    const int saldo = valor(QStringLiteral("SELECT ORDEM FROM DUP_REC WHERE SITUACAO = 'A'")).toInt();
    mensagens().responder({ RespSim, RespOK });
    ASSERT_TRUE(Baixa_Duplicata_Receber(pedido(saldo, "30.00", "30,00")).baixada);
    EXPECT_EQ(valor(QStringLiteral("SELECT STATUS FROM VEN_BASIC WHERE CHAVE_TABELA = 90")), QStringLiteral("Q"));
}

// Receiving more than is owed settles nothing: the reply names the field to return to and carries
// the subtotal as the corrected text, 120,00 going back to 100,00.
TEST_F(BaixaDuplicataTest, ValorAcimaDoSubTotalVoltaAoSubTotal)
{
    duplicata(1, "P000001/01", "100.00");
    mensagens().responder(RespOK);
    const RespostaBaixaDuplicata r = Baixa_Duplicata_Receber(pedido(1, "100.00", "120,00"));
    EXPECT_FALSE(r.baixada);
    EXPECT_EQ(r.foco, QStringLiteral("VALOR"));
    EXPECT_EQ(r.valorRecebido, QStringLiteral("100,00"));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("O valor da baixa não pode ser maior que o SubTotal.")));
    EXPECT_EQ(coluna(1, "SITUACAO"), QStringLiteral("A"));
    // The arguments are document, surcharge, discount and received, so the subtotal is 110. The
    // 105.005 lies exactly between two cents and goes to 105.00, leaving 5.00; rounding half up
    // would give 105.01 and 4.99.
    ValoresBaixa v = Calcula_SubTotal(Decimal(100), Decimal(10), Decimal(), Decimal::fromString(u"105.005"));
    EXPECT_TRUE(Confere_Valor_Recebido(v));
    EXPECT_EQ(v.recebido.toString(2), QStringLiteral("105.00")) << "half to the even cent";
    EXPECT_EQ(v.saldo.toString(2), QStringLiteral("5.00"));
}

// A negative discount or surcharge is refused in its field, nothing written (a discount of -10,00 on 100,00 was
// settled as 110,00 received, a surcharge no one typed).
TEST_F(BaixaDuplicataTest, DescontoOuAcrescimoNegativoRecusado)
{
    // One receivable serves both cases, which works because the first refusal must leave it open
    // and unpaid.
    duplicata(1, "P000001/01", "100.00");
    const struct {
        const char* campo;
        const char* texto;
        const char* foco;
    } casos[] = { { "desconto", "Desconto não pode ser negativo", "DESCONTO" },
        { "acréscimo", "Acréscimo não pode ser negativo", "ACRESCIMO" } };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.campo);
        // With a discount of -10,00 the subtotal would come to 110,00, exactly the amount typed,
        // so the upper limit on the received value would not stop it and the sign has to be
        // checked on its own. The conditional below selects which of the two fields gets the -10.
        PedidoBaixaDuplicata p = pedido(1, "100.00", "110,00");
        (QLatin1String(c.foco) == QLatin1String("DESCONTO") ? p.descontos : p.acrescimos) = Decimal(-10);
        mensagens().responder(RespOK);
        const RespostaBaixaDuplicata r = Baixa_Duplicata_Receber(p);
        EXPECT_FALSE(r.baixada);
        EXPECT_EQ(r.foco, QString::fromLatin1(c.foco));
        EXPECT_EQ(mensagens().registros().last().texto, QString::fromUtf8(c.texto));
        EXPECT_EQ(coluna(1, "SITUACAO || ':' || COALESCE(VALOR_RECEBIDO, 0)"), QStringLiteral("A:0.00"));
    }
}

// The key EXIBIR_FORMA_PAGTO_CARTEIRA is tried in three states. As the fixture starts, nine forms
// are offered, form 7 needs the register and form 4 books a bank credit. Under S only the three
// Carteira forms remain and neither rule applies to 7 or 4. An empty key offers the nine forms
// again but books no credit.
TEST_F(BaixaDuplicataTest, FormasPelaConfiguracao)
{
    EXPECT_EQ(Formas_Pagamento_DupRec().size(), 9);
    EXPECT_EQ(Formas_Pagamento_DupRec().last(), QStringLiteral("09 - PIX"));
    EXPECT_TRUE(Forma_Exige_Caixa(7));
    EXPECT_TRUE(Forma_Lanca_Credito_Bancario(4));
    configurar("EXIBIR_FORMA_PAGTO_CARTEIRA", "S");
    EXPECT_EQ(Formas_Pagamento_DupRec(),
        QStringList({ QStringLiteral("01 - Carteira Dinheiro"), QStringLiteral("02 - Carteira Cheq Pre"),
            QStringLiteral("03 - Carteira Cheq a vista") }));
    EXPECT_FALSE(Forma_Exige_Caixa(7));
    EXPECT_FALSE(Forma_Lanca_Credito_Bancario(4));
    configurar("EXIBIR_FORMA_PAGTO_CARTEIRA", "");
    EXPECT_EQ(Formas_Pagamento_DupRec().size(), 9);
    EXPECT_FALSE(Forma_Lanca_Credito_Bancario(5)) << "only an exact N books a bank credit";
    EXPECT_TRUE(Forma_Exige_Caixa(9));
}

// PIX is added when its row is missing; any other missing code stops the settlement.
TEST_F(BaixaDuplicataTest, FormaPixCriadaQuandoFalta)
{
    // Both rows are removed so that the two outcomes can be compared: form 8 is refused and its
    // receivable is not settled, while form 9 gets its row back during the settlement.
    executarSql({ "DELETE FROM FORMA_PG_DUPREC WHERE CODIGO IN (8, 9)" });
    duplicata(1, "P000001/01", "50.00");
    duplicata(2, "P000002/01", "50.00");
    mensagens().responder(RespOK);
    EXPECT_FALSE(Baixa_Duplicata_Receber(pedido(1, "50.00", "50,00", "08 - Cartão de débito")).baixada);
    EXPECT_TRUE(
        mensagens().exibiu(QStringLiteral("Forma de pagamento nao cadastrada na tabela interna FORMA_PG_DUPREC")));
    mensagens().responder({ RespSim, RespOK });
    EXPECT_TRUE(Baixa_Duplicata_Receber(pedido(2, "50.00", "50,00", "09 - PIX")).baixada);
    EXPECT_EQ(valor(QStringLiteral("SELECT NOME FROM FORMA_PG_DUPREC WHERE CODIGO = 9")), QStringLiteral("PIX"));
    EXPECT_EQ(coluna(2, "FORMA_PG"), QStringLiteral("9"));
}

// A cash form on a day whose register is not open stops before any question; a bank form does not look.
TEST_F(BaixaDuplicataTest, CaixaDoDiaSoParaFormasDeCaixa)
{
    duplicata(1, "P000001/01", "80.00");
    PedidoBaixaDuplicata p = pedido(1, "80.00", "80,00");
    // One day after the date pedido() fills in, with the cash form kept.
    p.dataBaixa = QStringLiteral("08/03/2024");
    mensagens().responder(RespOK);
    const RespostaBaixaDuplicata r = Baixa_Duplicata_Receber(p);
    EXPECT_EQ(r.foco, QStringLiteral("DATA"));
    ASSERT_EQ(mensagens().registros().size(), 1) << "the register's warning only, no question";
    // Under S form 04 books no bank credit, so the request passes without any bank data, on the
    // same day that stopped the cash form.
    configurar("EXIBIR_FORMA_PAGTO_CARTEIRA", "S");
    p.forma = QStringLiteral("04 - Crédito  on line");
    // Drops the register's warning recorded above before the second attempt queues its answers.
    mensagens().limpar();
    mensagens().responder({ RespSim, RespOK });
    EXPECT_TRUE(Baixa_Duplicata_Receber(p).baixada);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM MOV_BANC")), QStringLiteral("0"))
        << "no credit under the key S";
}

// Forms 04-06 under the key N: one "OU" credit into the account, its key on the receivable, balances right.
TEST_F(BaixaDuplicataTest, CreditoBancario)
{
    duplicata(1, "P000001/01", "100.00");
    duplicata(2, "P000002/01", "30.00");
    // Form 05 with no bank data is refused with a single box, and the focus goes to the bank
    // group.
    PedidoBaixaDuplicata p = pedido(1, "100.00", "100,00", "05 - Crédito  por Doc");
    mensagens().responder(RespOK);
    EXPECT_EQ(Baixa_Duplicata_Receber(p).foco, QStringLiteral("BANCO"));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Dados do lançamento bancário deve ser informado!")));
    p.contaBancaria = QStringLiteral("100");
    p.filialBancaria = QStringLiteral("001 - MATRIZ");
    p.documentoBancario = QStringLiteral("doc1");
    p.contaCaixa = QStringLiteral("1");
    p.historicoBancario = QStringLiteral("recebimento");
    mensagens().responder({ RespSim, RespOK });
    ASSERT_TRUE(Baixa_Duplicata_Receber(p).baixada);
    // The copy keeps the account, branch and document of the first request, so both credits carry
    // the same document number; lower case "doc1" is stored as DOC1.
    PedidoBaixaDuplicata segundo = p;
    segundo.ordem = 2;
    segundo.documento = Decimal(30);
    segundo.valorRecebido = QStringLiteral("30,00");
    // Entering a credit dated before an existing one must also correct the later balance: 30.00
    // comes first with balance 30.00, and the 100.00 already booked moves from 100.00 to 130.00.
    segundo.dataBaixa = QStringLiteral("01/03/2024"); // before the first credit in the ledger
    mensagens().responder({ RespSim, RespOK });
    ASSERT_TRUE(Baixa_Duplicata_Receber(segundo).baixada);
    // The inner query sorts by date so that LIST joins the entries in ledger order, not in the
    // order they were booked.
    EXPECT_EQ(
        valor(QStringLiteral("SELECT LIST(TIPO_LANCAMENTO || ':' || DEBITO_CREDITO || ':' || VALOR || ':' || SALDO "
                             "|| ':' || NUMERO_DOC || ':' || FILIAL, ' ') FROM (SELECT * FROM MOV_BANC ORDER BY "
                             "DATA_LCTO)")),
        QStringLiteral("OU:C:30.00:30.00:DOC1:1 OU:C:100.00:130.00:DOC1:1"));
    EXPECT_EQ(
        coluna(1, "NUMERO_LCTO_BANC"), valor(QStringLiteral("SELECT CHAVE_MOV_BANC FROM MOV_BANC WHERE VALOR = 100")));
    // Without this, the comparison above would also pass if both sides came back empty.
    EXPECT_FALSE(coluna(1, "NUMERO_LCTO_BANC").isEmpty());
}

// Without MBC_CONS (and nobody authorising) the settlement writes nothing and offers the bank group again.
TEST_F(BaixaDuplicataTest, CreditoSemDireitoNaoGravaNada)
{
    executarSql(
        { "INSERT INTO FUNCIONA (CODIGO, NOME, SENHA, FILIAL, STATUS_USUARIO) VALUES (5, 'CAIXA', 'X', 1, 'N')" });
    // The settlement runs as this user from here on, and the authorisation window below answers
    // false, as if nobody granted the right.
    sessao().iCodigoUsuario = 5;
    JanelasDialogos janelas;
    janelas.autorizacao
        = [](const QString&, const QString&, const QString&, bool, const Decimal*, int) { return false; };
    registrarJanelasDialogos(janelas);
    duplicata(1, "P000001/01", "100.00");
    // Only 60,00 of 100,00 is received, so a completed settlement would also create a balance of
    // 40,00. That makes the row count below prove that the balance document was not left behind
    // either.
    PedidoBaixaDuplicata p = pedido(1, "100.00", "60,00", "06 - Crédito  por depósito");
    p.contaBancaria = QStringLiteral("100");
    p.documentoBancario = QStringLiteral("D");
    p.contaCaixa = QStringLiteral("1");
    mensagens().responder(RespSim);
    EXPECT_EQ(Baixa_Duplicata_Receber(p).foco, QStringLiteral("BANCO"));
    EXPECT_EQ(coluna(1, "SITUACAO"), QStringLiteral("A"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM DUP_REC")), QStringLiteral("1")) << "no balance document";
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM MOV_BANC")), QStringLiteral("0"));
}

// A cheque handed to a supplier is the chosen cheque alone, not every cheque with its number; the sale is
// marked settled; the cheques received are written in the settlement's unit.
TEST_F(BaixaDuplicataTest, ChequePreFavorecidoEChequesRecebidos)
{
    // The two cheques share bank 001 and number 000123 and both start with supplier 1; only their
    // keys, clients and amounts differ, so an update by number would change both.
    executarSql({ "INSERT INTO FORNECE (CODIGO, NOME, FANTASIA, ESTADO) VALUES (2, 'PAPELARIA', 'PAP', 'SP')",
        "INSERT INTO CHEQ_PRE (CHAVE_CHEQ_PRE, CODIGO_CLIENTE, NUMERO_BANCO, NUMERO_CHEQ, VALOR_CHEQ, SITUACAO, "
        "CODIGO_FORNEC) VALUES (1, 10, '001', '000123', 50, 'A', 1)",
        "INSERT INTO CHEQ_PRE (CHAVE_CHEQ_PRE, CODIGO_CLIENTE, NUMERO_BANCO, NUMERO_CHEQ, VALOR_CHEQ, SITUACAO, "
        "CODIGO_FORNEC) VALUES (2, 11, '001', '000123', 70, 'A', 1)",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, STATUS) VALUES (77, 'OS', 1, 'F')" });
    duplicata(1, "OS77/01", "100.00", 10, 77);
    // The first callback hands the cheque back unchanged, as if the user accepted it on the
    // screen. The second writes it and returns its key, which the settlement stores on the
    // receivable.
    registrarRegistroChequePre({ [](const ChequePreDatado& c) -> std::optional<ChequePreDatado> { return c; },
        [](const ChequePreDatado& c, TDescTransacao& t) -> qint64 {
            // The insert goes through the transaction received from the settlement, so the cheque
            // is kept or undone together with it.
            InsereRegisto(QStringLiteral("CHEQ_PRE"),
                { QStringLiteral("CHAVE_CHEQ_PRE"), QStringLiteral("VALOR_CHEQ"), QStringLiteral("OBS"),
                    QStringLiteral("CODIGO_CLIENTE") },
                { 900, QVariant::fromValue(c.valor), c.observacao, c.codigoCliente.toInt() }, t);
            return 900;
        } });
    JanelasDialogos janelas;
    // Answers the input dialog with "1" and accepts it, without showing a window.
    janelas.dialogoBox = [](const QString&, const QString&, const QString&, int, const QString&, bool, bool,
                             const QString&, QString& resultado) {
        resultado = QStringLiteral("1");
        return true;
    };
    registrarJanelasDialogos(janelas);
    PedidoBaixaDuplicata p = pedido(1, "100.00", "100,00", "02 - Carteira Cheq Pre");
    // Sim to the supplier question with no cheque chosen yet: the group is shown, nothing is written.
    mensagens().responder(RespSim);
    RespostaBaixaDuplicata r = Baixa_Duplicata_Receber(p);
    EXPECT_EQ(r.foco, QStringLiteral("FORNECEDOR"));
    // The flag is optional in the reply; a missing one counts as false and fails the test.
    ASSERT_TRUE(r.favorecerFornecedor.value_or(false));
    // The second request carries the choice back together with the cheque and the supplier, as the
    // screen would after showing the group.
    p.favorecerFornecedor = true;
    // This is the key CHAVE_CHEQ_PRE, not the cheque number, which would fit both cheques.
    p.chequeFavorecido = 2;
    p.fornecedor = QStringLiteral("2");
    mensagens().responder({ RespSim, RespSim, RespOK });
    r = Baixa_Duplicata_Receber(p);
    ASSERT_TRUE(r.baixada);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("OS 77 Baixada com sucesso ")));
    // The filter leaves out cheque 900, written by the callback. Cheque 1 stays with supplier 1
    // and cheque 2 passes to supplier 2.
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(CHAVE_CHEQ_PRE || ':' || CODIGO_FORNEC) FROM (SELECT * FROM CHEQ_PRE "
                                   "WHERE CHAVE_CHEQ_PRE < 3 ORDER BY 1)")),
        QStringLiteral("1:1,2:2"));
    EXPECT_EQ(coluna(1, "NUMERO_LCTO_CHEQ_PRE"), QStringLiteral("900"));
    EXPECT_EQ(valor(QStringLiteral("SELECT VALOR_CHEQ || '|' || OBS FROM CHEQ_PRE WHERE CHAVE_CHEQ_PRE = 900")),
        QStringLiteral("100.00|CTA A REC DOC NR.:OS77/01"));
    // The sale had this one receivable, now fully received, so it is settled with the settlement's
    // own date, 07/03/2024.
    EXPECT_EQ(valor(QStringLiteral("SELECT STATUS || '|' || DATA_QUITACAO FROM VEN_BASIC WHERE CHAVE_TABELA = 77")),
        QStringLiteral("Q|2024-03-07"));
}

} // namespace
} // namespace pellurix
