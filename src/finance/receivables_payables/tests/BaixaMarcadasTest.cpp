#include "finance/receivables_payables/BaixaDuplicata.h"
#include "finance/receivables_payables/BaixaDuplicatasMarcadas.h"
#include "finance/receivables_payables/CadastroDuplicataReceber.h"
#include "finance/receivables_payables/CancelaBaixaDuplicata.h"
#include "finance/receivables_payables/Rateio.h"
#include "finance/receivables_payables/tests/ReceberTeste.h"
#include "shared/financeiro/ChequesPreDatados.h"

namespace pellurix {
namespace {

class BaixaMarcadasTest : public teste::ReceberBase {
protected:
    void TearDown() override
    {
        registrarRegistroChequePre({});
        ReceberBase::TearDown();
    }
    static PedidoBaixaMarcadas pedido(const QList<qint64>& ordens, const char* recebido = "")
    {
        PedidoBaixaMarcadas p;
        p.ordens = ordens;
        p.valorRecebido = QString::fromLatin1(recebido);
        p.dataPagamento = QStringLiteral("07/03/2024");
        p.forma = QStringLiteral("01 - Carteira Dinheiro");
        p.vencimentoSaldo = QStringLiteral("20/03/2024");
        return p;
    }
    QString lista(const char* colunas)
    {
        return valor(QStringLiteral("SELECT LIST(") + QString::fromLatin1(colunas)
            + QStringLiteral(", ' ') FROM (SELECT * FROM DUP_REC ORDER BY ORDEM)"));
    }
};

// Every share lies between the floor and the ceiling of its exact share and the shares add up to the amount:
// the cents rounding down leaves go to the largest remainders, the earlier share on a tie.
TEST(DivisaoProporcionalTest, PartesSomamOMontante)
{
    const auto d = [](const char* t) { return Decimal::fromString(QString::fromLatin1(t)); };
    struct Caso {
        const char* montante;
        QList<Decimal> valores;
        QStringList partes;
    };
    const QList<Decimal> dezDeDez(10, Decimal(10));
    const QList<Caso> casos {
        { "90", { d("10"), d("20"), d("70") }, { "9.00", "18.00", "63.00" } },
        { "10", { d("10"), d("20"), d("70") }, { "1.00", "2.00", "7.00" } },
        { "89.99", { d("33.33"), d("33.33"), d("33.33") }, { "30.00", "30.00", "29.99" } },
        { "10.00", { d("33.33"), d("33.33"), d("33.33") }, { "3.34", "3.33", "3.33" } },
        { "0.01", { d("1"), d("1") }, { "0.01", "0.00" } },
        // Half a cent each: rounding every share up and putting the rest on the last gave nine of 0,01 and -0,04.
        { "0.05", dezDeDez, { "0.01", "0.01", "0.01", "0.01", "0.01", "0.00", "0.00", "0.00", "0.00", "0.00" } },
        { "0.95", dezDeDez, { "0.10", "0.10", "0.10", "0.10", "0.10", "0.09", "0.09", "0.09", "0.09", "0.09" } },
        // The largest remainders take the cents, wherever they stand.
        { "1.00", { d("1"), d("1"), d("2"), d("2") }, { "0.17", "0.17", "0.33", "0.33" } },
        { "0.07", { d("5"), d("1"), d("1"), d("1") }, { "0.04", "0.01", "0.01", "0.01" } },
    };
    for (const Caso& c : casos) {
        QStringList obtidas;
        Decimal soma;
        Decimal total;
        for (const Decimal& v : c.valores)
            total += v;
        const QList<Decimal> partes = Divide_Proporcional(d(c.montante), c.valores);
        for (qsizetype i = 0; i < partes.size(); ++i) {
            const Decimal exato = (d(c.montante) * c.valores[i]).dividido(total, 10, Arredondamento::MeioParaCima);
            EXPECT_GE(partes[i], exato.arredondado(2, Arredondamento::Piso)) << c.montante << " share " << i;
            EXPECT_LE(partes[i], exato.arredondado(2, Arredondamento::Teto)) << c.montante << " share " << i;
            obtidas << partes[i].toString(2);
            soma += partes[i];
        }
        EXPECT_EQ(obtidas, c.partes) << c.montante;
        EXPECT_EQ(soma, d(c.montante));
    }
    AjusteMarcadas a;
    a.percDesconto = Decimal(10);
    EXPECT_EQ(Total_A_Receber(d("99.99"), a).toString(2), QStringLiteral("89.99"));
    a = {};
    a.valorAcrescimo = d("2.5");
    a.percAcrescimo = Decimal(1);
    EXPECT_EQ(Total_A_Receber(Decimal(100), a).toString(2), QStringLiteral("103.50")) << "both surcharges shown";
}

// 10, 20 and 70 with 10 % off: 9, 18, 63 received and 1, 2, 7 discounted; no balance document.
TEST_F(BaixaMarcadasTest, DescontoProporcional)
{
    duplicata(1, "P000001/01", "10.00");
    duplicata(2, "P000002/01", "20.00");
    duplicata(3, "P000003/01", "70.00");
    PedidoBaixaMarcadas p = pedido({ 1, 2, 3 }, "90,00");
    p.ajuste.percDesconto = Decimal(10);
    mensagens().responder({ RespSim, RespOK });
    ASSERT_TRUE(Baixa_Duplicatas_Marcadas(p));
    EXPECT_EQ(lista("SITUACAO || ':' || VALOR_RECEBIDO || ':' || DESCONTOS || ':' || COALESCE(ACRESCIMOS, '-')"),
        QStringLiteral("Q:9.00:1.00:- Q:18.00:2.00:- Q:63.00:7.00:-"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM DUP_REC")), QStringLiteral("3"));
    ASSERT_EQ(mensagens().registros().size(), 2);
}

// Three of 33,33 with 10 %: the shares add up to what was received, to the cent.
TEST_F(BaixaMarcadasTest, PartesSomamORecebido)
{
    for (int i = 1; i <= 3; ++i)
        duplicata(i, QStringLiteral("P%1/01").arg(i).toLatin1().constData(), "33.33");
    PedidoBaixaMarcadas p = pedido({ 1, 2, 3 });
    p.ajuste.percAcrescimo = Decimal(10);
    mensagens().responder({ RespSim, RespOK });
    ASSERT_TRUE(Baixa_Duplicatas_Marcadas(p));
    EXPECT_EQ(valor(QStringLiteral("SELECT SUM(VALOR_RECEBIDO) || '|' || SUM(ACRESCIMOS) FROM DUP_REC")),
        QStringLiteral("109.99|10.00"));
}

// 50 of 100 received: a balance document "DIF_" + its ORDEM of 40 for the first client, told after the commit.
TEST_F(BaixaMarcadasTest, DocumentoDeDiferenca)
{
    duplicata(1, "P000001/01", "10.00");
    duplicata(2, "P000002/01", "20.00");
    duplicata(3, "P000003/01", "70.00");
    PedidoBaixaMarcadas p = pedido({ 1, 2, 3 }, "50,00");
    p.ajuste.percDesconto = Decimal(10);
    mensagens().responder({ RespSim, RespOK, RespOK });
    ASSERT_TRUE(Baixa_Duplicatas_Marcadas(p));
    const QString ordem = valor(QStringLiteral("SELECT MAX(ORDEM) FROM DUP_REC"));
    const QString numero = QStringLiteral("DIF_") + ordem;
    EXPECT_EQ(
        valor(QStringLiteral("SELECT VALOR || '|' || FORMA_PG || '|' || CODIGO_CLIENTE || '|' || SITUACAO || '|' || "
                             "DATA_VENCIMENTO || '|' || CHAVE_TABELA_VENDA FROM DUP_REC WHERE NUMERO_DUPLIC = ?"),
            { numero }),
        QStringLiteral("40.00|1|10|A|2024-03-20|0"));
    EXPECT_EQ(coluna(1, "DIF_GERADA"), numero.left(10));
    EXPECT_TRUE(coluna(2, "DIF_GERADA").isEmpty());
    EXPECT_EQ(
        valor(QStringLiteral("SELECT SUM(VALOR_RECEBIDO) FROM DUP_REC WHERE SITUACAO = 'Q'")), QStringLiteral("50"));
    EXPECT_EQ(mensagens().registros()[1].titulo, QStringLiteral("DOC. DIFERENÇA GERADA"));
}

TEST_F(BaixaMarcadasTest, RecusasNaoGravamNada)
{
    duplicata(1, "P000001/01", "10.00");
    duplicata(2, "P000002/01", "20.00", 11);
    duplicata(3, "P000003/01", "20.00");
    // Discount and surcharge together.
    PedidoBaixaMarcadas p = pedido({ 1, 3 });
    p.ajuste.valorDesconto = Decimal(1);
    p.ajuste.percAcrescimo = Decimal(2);
    mensagens().responder({ RespOK, RespOK });
    EXPECT_FALSE(Baixa_Duplicatas_Marcadas(p));
    EXPECT_FALSE(Gera_Boleto_Fatura(p, QStringLiteral("30/03/2024")));
    EXPECT_EQ(mensagens().registros().size(), 2);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Erro ! Escolha somente uma opção : Acréscimo ou Desconto!")));
    // A negative discount is a surcharge no one typed as such (30,00 received as 33,00), and the reverse.
    for (const auto& [campo, texto] : { std::pair { &AjusteMarcadas::percDesconto, "Desconto não pode ser negativo" },
             std::pair { &AjusteMarcadas::valorAcrescimo, "Acréscimo não pode ser negativo" } }) {
        SCOPED_TRACE(texto);
        p = pedido({ 1, 3 });
        p.ajuste.*campo = Decimal(-10);
        mensagens().responder({ RespOK, RespOK });
        EXPECT_FALSE(Baixa_Duplicatas_Marcadas(p));
        EXPECT_FALSE(Gera_Boleto_Fatura(p, QStringLiteral("30/03/2024")));
        EXPECT_EQ(mensagens().registros().last().texto, QString::fromUtf8(texto));
        EXPECT_EQ(lista("SITUACAO"), QStringLiteral("A A A"));
    }
    // A post-dated cheque over two clients.
    p = pedido({ 1, 2 });
    p.forma = QStringLiteral("02 - Carteira Cheq Pre");
    mensagens().responder(RespOK);
    EXPECT_FALSE(Baixa_Duplicatas_Marcadas(p));
    EXPECT_TRUE(
        mensagens().exibiu(QStringLiteral("Impossível baixar documentos com forma de pagamento cheque pré-datado.")));
    // One client, the cheque entry declined: nothing written, the balance document neither.
    p = pedido({ 1, 3 }, "10,00");
    p.forma = QStringLiteral("02 - Carteira Cheq Pre");
    JanelasDialogos janelas;
    janelas.dialogoBox = [](const QString&, const QString&, const QString&, int, const QString&, bool, bool,
                             const QString&, QString& resultado) {
        resultado = QStringLiteral("1");
        return true;
    };
    registrarJanelasDialogos(janelas);
    mensagens().responder({ RespSim, RespNao, RespOK });
    EXPECT_FALSE(Baixa_Duplicatas_Marcadas(p));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Lançamento de cheque pre obrigatório!")));
    // A marked row settled meanwhile (here: already): refused, nothing else settled.
    executarSql({ "UPDATE DUP_REC SET SITUACAO = 'Q' WHERE ORDEM = 3" });
    mensagens().responder(RespOK);
    EXPECT_FALSE(Baixa_Duplicatas_Marcadas(pedido({ 1, 3 })));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Documento Nr: (P000003/01)")));
    EXPECT_EQ(lista("SITUACAO"), QStringLiteral("A A Q"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM DUP_REC")), QStringLiteral("3"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM CHEQ_PRE")), QStringLiteral("0"));
}

// The screen loaded 10,00 and 20,00 (30,00 marked); meanwhile a return lowered the second to 15,00, an edit raised it
// to 25,00, or it was deleted. F7 with 20,00 received and F5 are refused naming what changed, nothing written: settled
// on the stored values the batch had left a balance of 5,00 where the screen showed 10,00, or of 15,00.
TEST_F(BaixaMarcadasTest, MarcadaMudadaDesdeATelaRecusada)
{
    struct Caso {
        const char* mudanca;
        const char* recusa;
    };
    const Caso casos[] = {
        { "UPDATE DUP_REC SET VALOR = 15 WHERE ORDEM = 2",
            "O valor do documento P000002/01 mudou de 20,00 para 15,00" },
        { "UPDATE DUP_REC SET VALOR = 25 WHERE ORDEM = 2",
            "O valor do documento P000002/01 mudou de 20,00 para 25,00" },
        { "DELETE FROM DUP_REC WHERE ORDEM = 2",
            "Um dos documentos marcados foi excluído em outra estação depois que a tela o leu." },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mudanca);
        executarSql({ "DELETE FROM DUP_REC" });
        duplicata(1, "P000001/01", "10.00");
        duplicata(2, "P000002/01", "20.00");
        PedidoBaixaMarcadas p = pedido({ 1, 2 }, "20,00");
        p.valoresNaTela = { Decimal(10), Decimal(20) };
        executarSql({ c.mudanca });
        const QString antes = lista("ORDEM || ':' || SITUACAO || ':' || VALOR");
        mensagens().responder({ RespOK, RespOK });
        EXPECT_FALSE(Baixa_Duplicatas_Marcadas(p));
        EXPECT_FALSE(Gera_Boleto_Fatura(p, QStringLiteral("30/03/2024")));
        ASSERT_EQ(mensagens().registros().size(), 2);
        for (const auto& m : mensagens().registros())
            EXPECT_TRUE(m.texto.startsWith(QString::fromUtf8(c.recusa))) << m.texto.toStdString();
        EXPECT_EQ(lista("ORDEM || ':' || SITUACAO || ':' || VALOR"), antes);
        mensagens().limpar();
    }
}

// Several clients: what is marked is received whole, with no adjustment; the merge is not offered.
TEST_F(BaixaMarcadasTest, VariosClientes)
{
    duplicata(1, "P000001/01", "10.00");
    duplicata(2, "P000002/01", "20.00", 11);
    EXPECT_TRUE(Varios_Clientes_Marcados({ 1, 2 }));
    EXPECT_FALSE(Gera_Boleto_Fatura(pedido({ 1, 2 }), QStringLiteral("30/03/2024")));
    EXPECT_TRUE(mensagens().registros().isEmpty());
    PedidoBaixaMarcadas p = pedido({ 1, 2 }, "5,00");
    p.ajuste.valorDesconto = Decimal(3);
    mensagens().responder({ RespSim, RespOK });
    ASSERT_TRUE(Baixa_Duplicatas_Marcadas(p));
    EXPECT_EQ(lista("VALOR_RECEBIDO || ':' || COALESCE(DESCONTOS, '-')"), QStringLiteral("10.00:- 20.00:-"));
}

// The merge: one open bill "TOT_" + ORDEM of the total replacing the marked rows, with the links to them.
TEST_F(BaixaMarcadasTest, BoletoFatura)
{
    executarSql({ "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, STATUS) VALUES (71, 'PED', 1, 'A')",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, STATUS) VALUES (72, 'OS', 1, 'F')" });
    duplicata(1, "P000071/01", "30.00", 10, 71);
    duplicata(2, "OS72/01", "45.50", 10, 72);
    mensagens().responder({ RespSim, RespOK });
    ASSERT_TRUE(Gera_Boleto_Fatura(pedido({ 1, 2 }), QStringLiteral("30/03/2024")));
    const QString ordem = valor(QStringLiteral("SELECT ORDEM FROM DUP_REC"));
    EXPECT_EQ(
        valor(QStringLiteral("SELECT NUMERO_DUPLIC || '|' || VALOR || '|' || SITUACAO || '|' || CODIGO_PORTADOR || "
                             "'|' || FATURADO || '|' || DATA_VENCIMENTO || '|' || HISTORICO FROM DUP_REC")),
        QStringLiteral("TOT_") + ordem + QStringLiteral("|75.50|A|999|S|2024-03-30|BOLETO/FATURA"));
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(NUMERO_TOT || ':' || NUMERO_DUPLIC || ':' || NUMERO_PED, ' ') FROM "
                                   "(SELECT * FROM DUP_REC_PED ORDER BY NUMERO_PED)")),
        QStringLiteral("TOT_%1:P000071/01:71 TOT_%1:OS72/01:72").arg(ordem));
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(STATUS) FROM VEN_BASIC")), QStringLiteral("Q,Q"));
}

// A bill names the receivables it gathered, which keep it: gathered into another bill or deleted, it is refused in
// words (not the database's foreign-key text), and nothing changes.
TEST_F(BaixaMarcadasTest, BoletoFaturaNaoEJuntadoNemExcluido)
{
    duplicata(1, "P000091/01", "30.00");
    duplicata(2, "P000092/01", "45.50");
    duplicata(3, "P000093/01", "12.00");
    mensagens().responder({ RespSim, RespOK });
    ASSERT_TRUE(Gera_Boleto_Fatura(pedido({ 1, 2 }), QStringLiteral("30/03/2024")));
    const qint64 fatura
        = valor(QStringLiteral("SELECT ORDEM FROM DUP_REC WHERE NUMERO_DUPLIC STARTING WITH 'TOT_'")).toLongLong();
    const QString antes = lista("NUMERO_DUPLIC || ':' || VALOR || ':' || SITUACAO");
    const QString recusa = QStringLiteral("é um Boleto/Fatura que junta outros documentos");
    mensagens().limpar();
    mensagens().responder({ RespSim, RespOK });
    EXPECT_FALSE(Gera_Boleto_Fatura(pedido({ 3, fatura }), QStringLiteral("30/04/2024")));
    EXPECT_TRUE(mensagens().exibiu(recusa));
    EXPECT_FALSE(mensagens().exibiu(QStringLiteral("FOREIGN KEY")));
    mensagens().limpar();
    mensagens().responder({ RespSim, RespOK });
    EXPECT_FALSE(Exclui_Duplicata_Receber(fatura));
    EXPECT_TRUE(mensagens().exibiu(recusa));
    EXPECT_FALSE(mensagens().exibiu(QStringLiteral("FOREIGN KEY")));
    EXPECT_EQ(lista("NUMERO_DUPLIC || ':' || VALOR || ':' || SITUACAO"), antes);
}

// A bill merged with a discount typed holds the marked total; its audit line shows that value.
TEST_F(BaixaMarcadasTest, BoletoFaturaAuditaOValorQueGuarda)
{
    duplicata(1, "P000081/01", "30.00");
    duplicata(2, "P000082/01", "45.50");
    PedidoBaixaMarcadas p = pedido({ 1, 2 });
    p.ajuste.percDesconto = Decimal(10);
    mensagens().responder({ RespSim, RespOK });
    ASSERT_TRUE(Gera_Boleto_Fatura(p, QStringLiteral("30/03/2024")));
    EXPECT_EQ(valor(QStringLiteral("SELECT VALOR FROM DUP_REC WHERE NUMERO_DUPLIC STARTING WITH 'TOT_'")),
        QStringLiteral("75.5"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM AUDITOR WHERE HISTORICO STARTING WITH ?"),
                  { QStringLiteral("GEROU BOLETO/FATURA A RECEBER / 'BOLETO/FATURA' - VALOR : '75,50'") }),
        QStringLiteral("1"));
}

// The sale of three instalments is settled only once none of them is open.
TEST_F(BaixaMarcadasTest, VendaQuitadaSoSemParcelaAberta)
{
    executarSql({ "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, STATUS) VALUES (90, 'PED', 1, 'A')" });
    duplicata(1, "P000090/01", "30.00", 10, 90);
    duplicata(2, "P000090/02", "30.00", 10, 90);
    duplicata(3, "P000090/03", "30.00", 10, 90);
    const struct {
        QList<qint64> marcadas;
        const char* status;
    } passos[] = { { { 1 }, "A" }, { { 2, 3 }, "Q" } };
    for (const auto& passo : passos) {
        mensagens().responder({ RespSim, RespOK });
        ASSERT_TRUE(Baixa_Duplicatas_Marcadas(pedido(passo.marcadas)))
            << mensagens().inesperadas().join(u'|').toStdString();
        EXPECT_EQ(valor(QStringLiteral("SELECT STATUS FROM VEN_BASIC WHERE CHAVE_TABELA = 90")),
            QString::fromLatin1(passo.status));
    }
}

// Every row adds up by itself: received + discount - surcharge + its share of the balance = value. Its discount and
// surcharge are its shares by value, its share of the balance by what it owes after them, what it received the rest
// (two of 10,00 with a discount of 0,01 showed 10,00 received + 0,01 discount on the first, 10,01 for 10,00). No
// share is negative, and the shares of the balance are the balance documents.
TEST_F(BaixaMarcadasTest, CadaLinhaSomaSozinha)
{
    const auto d = [](const char* t) { return Decimal::fromString(QString::fromLatin1(t)); };
    struct Caso {
        const char* nome;
        QList<const char*> valores;
        AjusteMarcadas ajuste;
        const char* recebido;
        const char* linhas; // received:discount:surcharge, by row
    };
    AjusteMarcadas umCentavo;
    umCentavo.valorDesconto = d("0.01");
    AjusteMarcadas dezPorCento;
    dezPorCento.percDesconto = Decimal(10);
    AjusteMarcadas acrescimo;
    acrescimo.valorAcrescimo = d("0.05");
    AjusteMarcadas cincoReais;
    cincoReais.valorDesconto = Decimal(5);
    AjusteMarcadas umPorCento;
    umPorCento.percAcrescimo = Decimal(1);
    const Caso casos[] = {
        { "one cent off", { "10.00", "10.00" }, umCentavo, "", "9.99:0.01:- 10.00:0.00:-" },
        { "one cent off, half received", { "10.00", "10.00" }, umCentavo, "10,00", "5.00:0.01:- 5.00:0.00:-" },
        { "10 % off, 50 received", { "10.00", "20.00", "70.00" }, dezPorCento, "50,00",
            "5.00:1.00:- 10.00:2.00:- 35.00:7.00:-" },
        { "surcharge over three", { "0.01", "0.01", "33.33" }, acrescimo, "", "0.01:-:0.00 0.01:-:0.00 33.38:-:0.05" },
        { "surcharge, part received", { "1.00", "1.00", "1.00" }, acrescimo, "1,00",
            "0.33:-:0.02 0.34:-:0.02 0.33:-:0.01" },
        // A client's credit is used whole: it owes nothing, so it keeps no share of what is still owed.
        { "a credit marked, part received", { "-40.00", "100.00" }, {}, "30,00", "-40.00:-:- 70.00:-:-" },
        // Nor a share of the discount or the surcharge: its negative share swelled the others' (the 100,00 row
        // received 50,00 with a discount of 50,00, the credit -45,00 with -45,00; a credit took -0,10 of 1 %).
        { "a credit beside a discount", { "-90.00", "100.00" }, cincoReais, "", "-90.00:0.00:- 95.00:5.00:-" },
        { "a credit beside 1 % of interest", { "100.00", "100.00", "100.00", "-10.00" }, umPorCento, "",
            "100.97:-:0.97 100.97:-:0.97 100.96:-:0.96 -10.00:-:0.00" },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        executarSql({ "DELETE FROM DUP_REC" });
        QList<qint64> ordens;
        for (int i = 0; i < c.valores.size(); ++i) {
            duplicata(i + 1, QStringLiteral("P%1/01").arg(i + 1).toLatin1().constData(), c.valores[i]);
            ordens << i + 1;
        }
        PedidoBaixaMarcadas p = pedido(ordens, c.recebido);
        p.ajuste = c.ajuste;
        // The balance documents' box, when something is still owed.
        if (*c.recebido == '\0')
            mensagens().responder({ RespSim, RespOK });
        else
            mensagens().responder({ RespSim, RespOK, RespOK });
        ASSERT_TRUE(Baixa_Duplicatas_Marcadas(p)) << mensagens().inesperadas().join(u'|').toStdString();
        EXPECT_EQ(valor(QStringLiteral("SELECT LIST(VALOR_RECEBIDO || ':' || COALESCE(DESCONTOS, '-') || ':' || "
                                       "COALESCE(ACRESCIMOS, '-'), ' ') FROM (SELECT * FROM DUP_REC WHERE SITUACAO = "
                                       "'Q' ORDER BY ORDEM)")),
            QString::fromLatin1(c.linhas));
        // What each row leaves owed is never negative, and the rows' rests are the balance documents.
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM DUP_REC WHERE SITUACAO = 'Q' AND VALOR + "
                                       "COALESCE(ACRESCIMOS, 0) - COALESCE(DESCONTOS, 0) - VALOR_RECEBIDO < 0")),
            QStringLiteral("0"));
        EXPECT_EQ(valor(QStringLiteral("SELECT COALESCE(SUM(VALOR + COALESCE(ACRESCIMOS, 0) - COALESCE(DESCONTOS, 0) - "
                                       "VALOR_RECEBIDO), 0) FROM DUP_REC WHERE SITUACAO = 'Q'")),
            valor(QStringLiteral("SELECT COALESCE(SUM(VALOR), 0) FROM DUP_REC WHERE SITUACAO = 'A'")));
    }
}

// Two orders' receivables of 100,00 settled together receiving 150,00: each order keeps a balance of its own, in
// proportion to what its receivables owe and tied to it, so both stay open while 50,00 is owed (one balance of
// 50,00 with no sale had both marked settled). Paid, an order's balance settles it. A receivable of no sale keeps
// its share on a balance of no sale; a sale that owes more keeps more, never above what it owes.
TEST_F(BaixaMarcadasTest, SaldoPorVenda)
{
    executarSql({ "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, STATUS) VALUES (71, 'PED', 1, 'A')",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, STATUS) VALUES (72, 'PED', 1, 'A')" });
    duplicata(1, "P000071/01", "100.00", 10, 71);
    duplicata(2, "P000072/01", "100.00", 10, 72);
    mensagens().responder({ RespSim, RespOK, RespOK });
    ASSERT_TRUE(Baixa_Duplicatas_Marcadas(pedido({ 1, 2 }, "150,00")));
    const auto saldos = [&] {
        return valor(QStringLiteral(
            "SELECT LIST(X, ' ') FROM (SELECT S.CHAVE_TABELA_VENDA || ':' || S.VALOR || ':' || S.SITUACAO || ':' || "
            "D.NUMERO_DUPLIC AS X FROM DUP_REC S JOIN DUP_REC D ON D.ORDEM_DIF_GERADA = S.ORDEM ORDER BY D.ORDEM)"));
    };
    EXPECT_EQ(saldos(), QStringLiteral("71:25.00:A:P000071/01 72:25.00:A:P000072/01"));
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(VALOR_RECEBIDO, ' ') FROM (SELECT * FROM DUP_REC WHERE ORDEM <= 2 "
                                   "ORDER BY ORDEM)")),
        QStringLiteral("75.00 75.00"));
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(STATUS, ' ') FROM (SELECT * FROM VEN_BASIC ORDER BY CHAVE_TABELA)")),
        QStringLiteral("A A"));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Documento Nr.: DIF_")));

    PedidoBaixaDuplicata saldo;
    saldo.ordem = valor(QStringLiteral("SELECT ORDEM FROM DUP_REC WHERE CHAVE_TABELA_VENDA = 71 AND SITUACAO = 'A'"))
                      .toLongLong();
    saldo.dataBaixa = QStringLiteral("07/03/2024");
    saldo.documento = Decimal(25);
    saldo.valorRecebido = QStringLiteral("25,00");
    saldo.forma = QStringLiteral("01 - Carteira Dinheiro");
    mensagens().responder({ RespSim, RespOK });
    ASSERT_TRUE(Baixa_Duplicata_Receber(saldo).baixada);
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(STATUS, ' ') FROM (SELECT * FROM VEN_BASIC ORDER BY CHAVE_TABELA)")),
        QStringLiteral("Q A"));

    executarSql({ "DELETE FROM DUP_REC", "UPDATE VEN_BASIC SET STATUS = 'A', DATA_QUITACAO = NULL" });
    duplicata(1, "P000001/01", "30.00");
    duplicata(2, "P000071/01", "100.00", 10, 71);
    duplicata(3, "P000072/01", "50.00", 10, 72);
    mensagens().responder({ RespSim, RespOK, RespOK });
    ASSERT_TRUE(Baixa_Duplicatas_Marcadas(pedido({ 1, 2, 3 }, "120,00")));
    EXPECT_EQ(saldos(), QStringLiteral("0:10.00:A:P000001/01 71:33.33:A:P000071/01 72:16.67:A:P000072/01"));

    // A client's credit of no sale marked with an order's receivable: 60,00 owed, 30,00 received, so the order keeps
    // 30,00 (the credit's negative share of the balance was dropped, and the order kept 50,00).
    executarSql({ "DELETE FROM DUP_REC", "UPDATE VEN_BASIC SET STATUS = 'A', DATA_QUITACAO = NULL" });
    duplicata(1, "HAV1", "-40.00");
    duplicata(2, "P000071/01", "100.00", 10, 71);
    mensagens().responder({ RespSim, RespOK, RespOK });
    ASSERT_TRUE(Baixa_Duplicatas_Marcadas(pedido({ 1, 2 }, "30,00")));
    EXPECT_EQ(saldos(), QStringLiteral("71:30.00:A:P000071/01"));
}

// With EXIBIR_FORMA_PAGTO_CARTEIRA "N" a batch settled by a bank form books its money as the single settlement does:
// the account asked for, one credit of everything received, named by every row; cancelling the batch takes it out
// of the ledger (150,00 received by "04 - Crédito on line" was in no ledger at all).
TEST_F(BaixaMarcadasTest, CreditoBancarioDoLote)
{
    duplicata(1, "P000001/01", "100.00");
    duplicata(2, "P000002/01", "50.00");
    for (const char* forma : { "04 - Crédito  on line", "05 - Crédito  por Doc", "06 - Crédito  por depósito" }) {
        SCOPED_TRACE(forma);
        PedidoBaixaMarcadas p = pedido({ 1, 2 }, "120,00");
        p.forma = QString::fromUtf8(forma);
        mensagens().responder(RespOK);
        EXPECT_FALSE(Baixa_Duplicatas_Marcadas(p));
        EXPECT_EQ(
            mensagens().registros().last().texto, QStringLiteral("Dados do lançamento bancário deve ser informado!"));
        EXPECT_EQ(lista("SITUACAO"), QStringLiteral("A A"));

        p.lancamentoBancario = { QStringLiteral("100"), QStringLiteral("001 - MATRIZ"), QStringLiteral("lote7"),
            QStringLiteral("1"), QStringLiteral("recebimento em lote") };
        mensagens().responder({ RespSim, RespOK, RespOK });
        ASSERT_TRUE(Baixa_Duplicatas_Marcadas(p)) << mensagens().inesperadas().join(u'|').toStdString();
        EXPECT_EQ(valor(QStringLiteral("SELECT LIST(NUMERO_CONTA || ':' || DEBITO_CREDITO || ':' || VALOR || ':' || "
                                       "SALDO || ':' || NUMERO_DOC || ':' || HISTORICO || ':' || DATA_LCTO || ':' || "
                                       "FILIAL, ' ') FROM MOV_BANC")),
            QStringLiteral("100:C:120.00:120.00:LOTE7:RECEBIMENTO EM LOTE:2024-03-07:1"));
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(DISTINCT D.NUMERO_LCTO_BANC) || ':' || COUNT(*) || ':' || "
                                       "SUM(D.VALOR_RECEBIDO) FROM DUP_REC D JOIN MOV_BANC M ON M.CHAVE_MOV_BANC = "
                                       "D.NUMERO_LCTO_BANC WHERE D.SITUACAO = 'Q'")),
            QStringLiteral("1:2:120.00"));

        mensagens().responder({ RespSim, RespOK });
        EXPECT_TRUE(
            BaixarDocumento(QStringLiteral("Quitada"), QStringLiteral("07/03/2024"), QStringLiteral("P000002/01")));
        EXPECT_EQ(mensagens().registros().last().texto,
            QStringLiteral("O cancelamento da baixa do documento foi efetuado com sucesso."));
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM MOV_BANC")), QStringLiteral("0"));
        EXPECT_EQ(lista("SITUACAO || ':' || COALESCE(NUMERO_LCTO_BANC, '-')"), QStringLiteral("A:- A:-"));
        mensagens().limpar();
    }
}

// A bank form credits the account with what is received: nothing received is no credit. A batch of 0,00 received by
// one (the whole left as a balance, or a client's credit covering what he owes) is refused before its question, as a
// single settlement fully discounted is; nothing is written (each booked a bank credit of 0,00).
TEST_F(BaixaMarcadasTest, FormaBancariaSemValorRecebidoRecusada)
{
    duplicata(1, "P000001/01", "100.00");
    duplicata(2, "P000002/01", "50.00");
    duplicata(3, "HAV3", "-50.00");
    const LancamentoBancarioBaixa banco { QStringLiteral("100"), QStringLiteral("001 - MATRIZ"), QStringLiteral("L1"),
        QStringLiteral("1"), QStringLiteral("recebimento") };
    const QString recusa = QStringLiteral("Nada foi recebido (R$ 0,00): a forma de pagamento 04 - Crédito  on line "
                                          "lança no banco o valor recebido.|Para baixar sem receber valor, escolha "
                                          "uma forma de pagamento que não lance crédito bancário.");
    const struct {
        QList<qint64> ordens;
        const char* recebido;
    } lotes[] = { { { 1, 2 }, "0,00" }, { { 2, 3 }, "" } };
    for (const auto& l : lotes) {
        SCOPED_TRACE(l.recebido);
        PedidoBaixaMarcadas p = pedido(l.ordens, l.recebido);
        p.forma = QStringLiteral("04 - Crédito  on line");
        p.lancamentoBancario = banco;
        mensagens().responder(RespOK);
        EXPECT_FALSE(Baixa_Duplicatas_Marcadas(p));
        EXPECT_EQ(mensagens().registros().last().texto, recusa);
        EXPECT_EQ(lista("SITUACAO"), QStringLiteral("A A A"));
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM DUP_REC")), QStringLiteral("3"));
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM MOV_BANC")), QStringLiteral("0"));
        mensagens().limpar();
    }
    PedidoBaixaDuplicata descontada;
    descontada.ordem = 1;
    descontada.dataBaixa = QStringLiteral("07/03/2024");
    descontada.documento = Decimal(100);
    descontada.descontos = Decimal(100);
    descontada.valorRecebido = QStringLiteral("0,00");
    descontada.forma = QStringLiteral("04 - Crédito  on line");
    descontada.contaBancaria = banco.conta;
    descontada.filialBancaria = banco.filial;
    descontada.documentoBancario = banco.documento;
    descontada.contaCaixa = banco.contaCaixa;
    mensagens().responder(RespOK);
    EXPECT_FALSE(Baixa_Duplicata_Receber(descontada).baixada);
    EXPECT_EQ(mensagens().registros().last().texto, recusa);
    EXPECT_EQ(lista("SITUACAO"), QStringLiteral("A A A"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM MOV_BANC")), QStringLiteral("0"));
}

// A value received that is no amount is refused, as the single settlement refuses it ("abc" closed every receivable
// with 0,00 and left one balance of the whole); nothing is written. Left empty, the total is received.
TEST_F(BaixaMarcadasTest, ValorRecebidoQueNaoEValorRecusado)
{
    duplicata(1, "P000001/01", "10.00");
    duplicata(2, "P000002/01", "20.00");
    const struct {
        const char* digitado;
        const char* mensagem;
    } casos[] = { { "abc", "Valor não pode ser branco" }, { "12abc", "Valor recebido inválido: 12abc" },
        { "1,2,3", "Valor recebido inválido: 1,2,3" } };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        mensagens().responder(RespOK);
        EXPECT_FALSE(Baixa_Duplicatas_Marcadas(pedido({ 1, 2 }, c.digitado)));
        EXPECT_EQ(mensagens().registros().last().texto, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("ERRO VALOR PAGO"));
        EXPECT_EQ(lista("SITUACAO"), QStringLiteral("A A"));
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM DUP_REC")), QStringLiteral("2"));
    }
    mensagens().responder({ RespSim, RespOK });
    ASSERT_TRUE(Baixa_Duplicatas_Marcadas(pedido({ 1, 2 }, "  ")));
    EXPECT_EQ(lista("SITUACAO || ':' || VALOR_RECEBIDO"), QStringLiteral("Q:10.00 Q:20.00"));
}

} // namespace
} // namespace pellurix
