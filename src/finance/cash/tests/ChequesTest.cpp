/*
 * Runs the cheque functions against a test database and checks the messages they raise and the
 * rows they leave behind. Answers to message boxes are queued with mensagens().responder before
 * the call that shows them, and the recorded messages and tables are read afterwards. The base
 * fixture saves cheques with fixed details, and a derived fixture adds a supplier's payables for
 * the tests that save, cancel and delete a cheque copy. The last test compares the printed page
 * byte for byte with a stored reference file.
 */
#include "finance/cash/ChequesImprimir.h"
#include "finance/cash/CopiaCheque.h"
#include "finance/cash/PaginaCheque.h"
#include "finance/cash/tests/BancoTeste.h"
#include "shared/impressao/EscP.h"
#include "testsupport/OutraConexao.h"

#include <QFile>

namespace pellurix {
namespace {

class ChequesTest : public teste::BancoBase {
protected:
    // With codigo 0 a new cheque is saved; another value edits the cheque of that code. Date,
    // type, amount and payee are fixed, so a refusal can come only from the number, account, code
    // or status given.
    ResultadoCheque gravar(const char* numero, const char* conta, qint64 codigo = 0, const char* situacao = "D")
    {
        ChequeDigitado d;
        d.codigo = codigo;
        d.conta = QString::fromLatin1(conta);
        d.numero = QString::fromLatin1(numero);
        d.situacao = QString::fromLatin1(situacao);
        d.emissao = QStringLiteral("07/03/2024");
        d.tipo = QStringLiteral("I");
        d.valor = QStringLiteral("10,00");
        d.nominal = QStringLiteral("fornecedor");
        return Grava_Cheque_Imprimir(d);
    }
    // The value comes back as text, so counts are compared with strings such as "10" and
    // concatenated columns can be read the same way.
    QString quantos(const char* sql) { return valor(QString::fromLatin1(sql)); }
};

TEST_F(ChequesTest, NumeroDozeDigitosUnicoEmQualquerConta)
{
    const ResultadoCheque r = gravar("123", "100");
    ASSERT_TRUE(r.codigo);
    EXPECT_EQ(Le_Cheque_Imprimir(*r.codigo)->numero, QStringLiteral("000000000123"));
    // "0123" pads to the same twelve digits as "123". Account 200 has no cheque yet, so its
    // refusal shows that the number is unique across accounts and not per account.
    for (const char* conta : { "100", "200" }) {
        mensagens().responder(RespOK);
        EXPECT_FALSE(gravar("0123", conta).codigo) << conta;
        EXPECT_EQ(mensagens().registros().last().texto,
            QStringLiteral("Cheque com esse nr. ja foi cadastrado.|Digite um número."));
    }
    // An edit onto another cheque's number.
    const ResultadoCheque outro = gravar("124", "200");
    ASSERT_TRUE(outro.codigo);
    mensagens().responder(RespOK);
    // Passing the code of cheque 124 makes this an edit, whose duplicate message differs from that
    // of a new cheque and carries the padded number.
    EXPECT_FALSE(gravar("123", "200", *outro.codigo).codigo);
    EXPECT_TRUE(mensagens().registros().last().texto.startsWith(
        QStringLiteral("(000000000123)||O número do cheque foi duplicato,")));
    // A typed number that is no number never reaches the table.
    mensagens().responder(RespOK);
    EXPECT_FALSE(gravar("12A' OR '1'='1", "100").codigo);
    // Only 123 and 124 are stored: none of the refused calls left a row.
    EXPECT_EQ(quantos("SELECT COUNT(*) FROM CH_IMP"), QStringLiteral("2"));
    EXPECT_EQ(quantos("SELECT COUNT(DISTINCT CODIGO_CHEQUE) FROM CH_IMP"), QStringLiteral("2"));
}

TEST_F(ChequesTest, SequenciaInsereTudoOuNada)
{
    mensagens().responder(RespSim);
    // Both ends are included: 101 to 110 gives 10, the number of cheques inserted.
    EXPECT_EQ(Insere_Sequencia_Cheques(QStringLiteral("100"), QStringLiteral("101"), QStringLiteral("110")), 10);
    // Sequence cheques are stored blank, without status or issue date, unlike the typed ones from
    // gravar.
    EXPECT_EQ(quantos("SELECT COUNT(*) FROM CH_IMP WHERE CODIGO_BANCO = '001' AND COALESCE(TRIM(STATUS), '') = '' AND "
                      "EMISSAO IS NULL"),
        QStringLiteral("10"));
    // One past the last number inserted: 110 + 1, padded to twelve digits.
    EXPECT_EQ(Proximo_Numero_Sequencia(), QStringLiteral("000000000111"));
    mensagens().responder(RespOK);
    // The limits must be compared by value. As raw text "000000000101" sorts before "100", which
    // would let this reversed range through. The single answer queued is for the error, so no
    // confirmation comes first.
    EXPECT_EQ(
        Insere_Sequencia_Cheques(QStringLiteral("100"), QStringLiteral("000000000101"), QStringLiteral("100")), 0);
    EXPECT_EQ(mensagens().registros().last().texto,
        QStringLiteral("O valor do campo final deve ser maior que o valor do campo inicial."));
    // 105 exists: the whole sequence goes back.
    mensagens().responder({ RespSim, RespOK });
    // Numbers 95 to 100 are free and 101 to 105 are taken. Keeping the free ones would raise the
    // count from 10 to 16; it must stay at 10.
    EXPECT_EQ(Insere_Sequencia_Cheques(QStringLiteral("200"), QStringLiteral("95"), QStringLiteral("105")), 0);
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("ERRO INCLUINDO CHEQUES A IMPRIMIR"));
    EXPECT_EQ(quantos("SELECT COUNT(*) FROM CH_IMP"), QStringLiteral("10"));
}

TEST_F(ChequesTest, UsadoECanceladoNaoSeAlteramLinhasDeCopiaImpedemExcluir)
{
    // Two answers for three calls: only the U and C refusals show a message, while D passes
    // silently.
    mensagens().responder({ RespOK, RespOK });
    EXPECT_FALSE(Pode_Alterar_Cheque(QStringLiteral("U")));
    EXPECT_FALSE(Pode_Alterar_Cheque(QStringLiteral("C")));
    EXPECT_TRUE(Pode_Alterar_Cheque(QStringLiteral("D")));
    const qint64 usado = *gravar("500", "100", 0, "U").codigo;
    mensagens().responder(RespOK);
    EXPECT_FALSE(Exclui_Cheque_Imprimir(usado));
    const qint64 livre = *gravar("501", "100").codigo;
    // The copy line is tied to cheque 501 by its padded number, not by the cheque's code.
    executarSql({ "INSERT INTO COPIA_CHQ (NUMERO_CHEQUE, ORDEM, NUMERO_CONTA, VALOR_DUPLIC) VALUES ('000000000501', 1, "
                  "'100', 10)" });
    mensagens().responder(RespOK);
    EXPECT_FALSE(Exclui_Cheque_Imprimir(livre));
    EXPECT_TRUE(mensagens().registros().last().texto.contains(QStringLiteral("Existem lançamentos na cópia")));
    executarSql({ "DELETE FROM COPIA_CHQ" });
    // With the copy line gone, the deletion gets as far as its question, so the answer is now yes
    // instead of OK.
    mensagens().responder(RespSim);
    EXPECT_TRUE(Exclui_Cheque_Imprimir(livre));
    EXPECT_EQ(quantos("SELECT COUNT(*) FROM CH_IMP"), QStringLiteral("1"));
}

class CopiaChequeTest : public ChequesTest {
protected:
    void SetUp() override
    {
        ChequesTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function. Without this return the
        // inserts would run on a database that may not be ready.
        if (HasFatalFailure())
            return;
        // Payables 1 and 2 add up to 150, the amount of the cheque built by copia. Payables 3 and
        // 4 are there to prove that they stay untouched.
        executarSql({ "INSERT INTO FORNECE (CODIGO, NOME, FANTASIA, ESTADO) VALUES (2, 'PAPELARIA', 'PAP', 'SP')",
            "INSERT INTO DUP_PAG (CHAVE_DUP_PAG, NUMERO_DOC, CODIGO_FORNECEDOR, VALOR, CONTA_PLANO, SITUACAO) VALUES "
            "(1, "
            "'NF10', 2, 100, 1, 'Q')",
            "INSERT INTO DUP_PAG (CHAVE_DUP_PAG, NUMERO_DOC, CODIGO_FORNECEDOR, VALOR, CONTA_PLANO, SITUACAO) VALUES "
            "(2, "
            "'NF11', 2, 50, 1, 'Q')",
            // The same document of another supplier, and a payable typed after the save.
            "INSERT INTO DUP_PAG (CHAVE_DUP_PAG, NUMERO_DOC, CODIGO_FORNECEDOR, VALOR, CONTA_PLANO, SITUACAO) VALUES "
            "(3, "
            "'NF10', 1, 70, 1, 'Q')",
            "INSERT INTO DUP_PAG (CHAVE_DUP_PAG, NUMERO_DOC, CODIGO_FORNECEDOR, VALOR, CONTA_PLANO, SITUACAO) VALUES "
            "(4, "
            "'NF12', 2, 9, 1, 'Q')" });
    }
    // The amount is fixed at 150,00 and the lines sum to 100 + 50, so total alone decides whether
    // the copy balances.
    static CopiaCheque copia(const char* total)
    {
        CopiaCheque c;
        c.conta = QStringLiteral("100");
        c.numero = QStringLiteral("777");
        c.tipo = QStringLiteral("I");
        c.emissao = QStringLiteral("07/03/2024");
        c.valor = QStringLiteral("150,00");
        c.nominal = QStringLiteral("Papelaria");
        c.totalPagar = QString::fromLatin1(total);
        // The lookup result is dereferenced unchecked, so both documents must already exist. NF10
        // belongs to two suppliers, and the cancellation tests expect its line to stand for
        // payable 1, not 3.
        for (const char* doc : { "NF10", "NF11" })
            c.linhas << *Busca_Duplicata_Copia(QString::fromLatin1(doc));
        return c;
    }
};

TEST_F(CopiaChequeTest, TotalConfereAntesDaPerguntaDeImpressao)
{
    // One cent short, the save stops after two messages: a question answered yes, then the total
    // error. The matching total below needs three answers.
    mensagens().responder({ RespSim, RespOK });
    EXPECT_FALSE(Grava_Copia_Cheque(copia("149,99")).numero);
    ASSERT_EQ(mensagens().registros().size(), 2);
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("ERRO VALOR TOTAL CHEQUE"));
    mensagens().limpar();
    mensagens().responder({ RespSim, RespSim, RespOK });
    const ResultadoCopia r = Grava_Copia_Cheque(copia("150,00"));
    ASSERT_EQ(r.numero, QStringLiteral("000000000777"));
    EXPECT_EQ(quantos("SELECT COUNT(*) FROM COPIA_CHQ WHERE NUMERO_CHEQUE = '000000000777'"), QStringLiteral("2"));
    EXPECT_EQ(quantos("SELECT STATUS || TIPO || NOMINAL FROM CH_IMP"), QStringLiteral("DIPAPELARIA"));
    EXPECT_EQ(quantos("SELECT COUNT(*) FROM DUP_PAG WHERE SITUACAO = 'Q'"), QStringLiteral("4"))
        << "saving leaves the payables";
}

TEST_F(CopiaChequeTest, CancelarReabreSoAsDuplicatasGravadasEExcluirAchaPeloNumero)
{
    mensagens().responder({ RespSim, RespSim, RespOK });
    ASSERT_TRUE(Grava_Copia_Cheque(copia("150,00")).numero);
    // NF12 typed on screen afterwards, never saved: the cancellation reads the stored lines.
    mensagens().responder({ RespSim, RespOK });
    ASSERT_TRUE(Cancela_Copia_Cheque(QStringLiteral("000000000777")));
    // Each item is a payable's key followed by its status. The derived table sorts by key so that
    // the joined text has a fixed order.
    EXPECT_EQ(
        quantos("SELECT LIST(CHAVE_DUP_PAG || SITUACAO, ',') FROM (SELECT * FROM DUP_PAG ORDER BY CHAVE_DUP_PAG)"),
        QStringLiteral("1A,2A,3Q,4Q"));
    // Cancelling keeps the cheque's row but blanks its type and zeroes its amount, hence nothing
    // between the two slashes.
    EXPECT_EQ(quantos("SELECT STATUS || '/' || TRIM(COALESCE(TIPO, '')) || '/' || VALOR FROM CH_IMP"),
        QStringLiteral("C//0.00"));
    mensagens().responder({ RespOK, RespOK });
    EXPECT_FALSE(Cancela_Copia_Cheque(QStringLiteral("000000000777"))) << "twice";
    EXPECT_FALSE(Pode_Editar_Copia(QStringLiteral("C")));
    // The cheque's code differs from its number: it is found by its number.
    mensagens().responder(RespSim);
    // A cancelled copy can't be edited but can still be deleted, which removes its lines and the
    // cheque together.
    EXPECT_TRUE(Exclui_Copia_Cheque(QStringLiteral("000000000777")));
    EXPECT_EQ(quantos("SELECT COUNT(*) FROM COPIA_CHQ"), QStringLiteral("0"));
    EXPECT_EQ(quantos("SELECT COUNT(*) FROM CH_IMP"), QStringLiteral("0"));
}

// A payable of the cheque settled with payment forms (money booked that only its settlement's cancellation gives back)
// keeps the cheque: the cancellation is refused, naming it, and nothing changes; once that settlement is cancelled the
// cheque is.
TEST_F(CopiaChequeTest, CancelarRecusadoComDuplicataBaixadaComFormas)
{
    mensagens().responder({ RespSim, RespSim, RespOK });
    ASSERT_TRUE(Grava_Copia_Cheque(copia("150,00")).numero);
    executarSql(
        { "INSERT INTO DUP_PAG_TIPO_PGTO (CHAVE_DUP_PAG, ORDEM, TIPO_PAGTO, VALOR_PAGO) VALUES (2, 1, 'D', 50)" });
    // Clears the messages of the save, so that the count of one below covers the cancellation
    // alone.
    mensagens().limpar();
    mensagens().responder(RespOK);
    EXPECT_FALSE(Cancela_Copia_Cheque(QStringLiteral("000000000777")));
    ASSERT_EQ(mensagens().registros().size(), 1) << "refused before the question";
    EXPECT_TRUE(mensagens().registros().first().texto.startsWith(
        QStringLiteral("A duplicata a pagar NF11 deste cheque foi baixada com formas de pagamento.")));
    // Payable 1 has no payment forms, yet it stays Q too: one blocked payable stops the whole
    // cancellation before any is reopened.
    EXPECT_EQ(
        quantos("SELECT LIST(CHAVE_DUP_PAG || SITUACAO, ',') FROM (SELECT * FROM DUP_PAG ORDER BY CHAVE_DUP_PAG)"),
        QStringLiteral("1Q,2Q,3Q,4Q"));
    EXPECT_EQ(quantos("SELECT STATUS FROM CH_IMP"), QStringLiteral("D"));
    // Takes the place of cancelling the settlement: the forms go and payable 2 is open again. The
    // cheque's cancellation must then accept a payable that is already A.
    executarSql({ "DELETE FROM DUP_PAG_TIPO_PGTO", "UPDATE DUP_PAG SET SITUACAO = 'A' WHERE CHAVE_DUP_PAG = 2" });
    mensagens().responder({ RespSim, RespOK });
    EXPECT_TRUE(Cancela_Copia_Cheque(QStringLiteral("000000000777")));
    EXPECT_EQ(
        quantos("SELECT LIST(CHAVE_DUP_PAG || SITUACAO, ',') FROM (SELECT * FROM DUP_PAG ORDER BY CHAVE_DUP_PAG)"),
        QStringLiteral("1A,2A,3Q,4Q"));
}

// Another workstation deletes a payable of the cheque while it is cancelled: the cancellation runs again once that one
// committed, reopens what is left and cancels the cheque, with no database text shown.
TEST_F(CopiaChequeTest, CancelarComDuplicataExcluidaEmOutraEstacaoRepete)
{
    mensagens().responder({ RespSim, RespSim, RespOK });
    ASSERT_TRUE(Grava_Copia_Cheque(copia("150,00")).numero);
    mensagens().limpar();
    // One yes and one OK are queued for the whole call, so the repeated run is not expected to ask
    // again.
    mensagens().responder({ RespSim, RespOK });
    {
        const teste::OutraConexaoSegura outra(caminhoBanco(),
            QStringLiteral("DELETE FROM DUP_PAG WHERE CHAVE_DUP_PAG = 1"), std::chrono::milliseconds(500));
        EXPECT_TRUE(Cancela_Copia_Cheque(QStringLiteral("000000000777")))
            << mensagens().registros().last().texto.toStdString();
        // Tells a failed delete on the other connection apart from a fault in the cancellation.
        EXPECT_TRUE(outra.erro().isEmpty()) << outra.erro().toStdString();
    }
    EXPECT_EQ(
        quantos("SELECT LIST(CHAVE_DUP_PAG || SITUACAO, ',') FROM (SELECT * FROM DUP_PAG ORDER BY CHAVE_DUP_PAG)"),
        QStringLiteral("2A,3Q,4Q"));
    EXPECT_EQ(quantos("SELECT STATUS FROM CH_IMP"), QStringLiteral("C"));
}

// An unreadable file gives a marker text instead of empty bytes, so a missing reference fails the
// comparison visibly and can't match an empty page.
QByteArray gabarito(const char* nome)
{
    QFile arquivo(QStringLiteral(PELLURIX_GABARITOS "/") + QString::fromLatin1(nome));
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray("(sem gabarito)");
}

TEST_F(ChequesTest, PaginaDoChequeComoNoGabarito)
{
    const auto [linha1, linha2] = Linhas_Extenso_Cheque(Decimal::fromString(u"987654.32"));
    EXPECT_EQ(linha1.size(), 71) << "70 characters and the blank";
    EXPECT_TRUE(linha2.endsWith(QLatin1Char('#')));
    const auto [curta1, curta2] = Linhas_Extenso_Cheque(Decimal::fromString(u"10"));
    // Both lines fill 71 positions with #: "Dez reais " is 10 characters plus 61, and "# " is 2
    // plus 69.
    EXPECT_EQ(curta1, QStringLiteral("Dez reais ") + QString(61, QLatin1Char('#')));
    EXPECT_EQ(curta2, QStringLiteral("# ") + QString(69, QLatin1Char('#')));

    const DadosChequeTexto cheque { Decimal::fromString(u"987654.32"), QStringLiteral("JOÃO CONCEIÇÃO"),
        QStringLiteral("07/03/2024") };
    const std::optional<RelatorioTexto> pagina = Compoe_Cheque_Texto(cheque);
    ASSERT_TRUE(pagina);
    const QByteArray bytes = Gera_EscP(*pagina);
    // With this variable set, the current output replaces the reference and the comparison below
    // proves nothing. The inner scope closes the file, flushing it, before gabarito reads it back.
    if (qEnvironmentVariableIsSet("PELLURIX_GRAVAR_GABARITO")) {
        QFile f(QStringLiteral(PELLURIX_GABARITOS "/cheque.escp"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    EXPECT_EQ(bytes, gabarito("cheque.escp"));
    // The accents of the payee and of the month name are dropped in the printed bytes.
    EXPECT_TRUE(bytes.contains("JOAO CONCEICAO"));
    EXPECT_TRUE(bytes.contains("Marco"));
    EXPECT_FALSE(bytes.contains("\n24")) << "the two-digit year is off in the layout";

    // A layout position that is not a number must yield no page and an error, not a page printed
    // at some default position.
    configurar("Cheque-L_Nominal", "dez");
    mensagens().responder(RespOK);
    EXPECT_FALSE(Compoe_Cheque_Texto(cheque));
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("ERRO IMPRIMIR CHEQUE"));
}

} // namespace
} // namespace pellurix
