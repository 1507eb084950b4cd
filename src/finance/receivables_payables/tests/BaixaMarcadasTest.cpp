#include "finance/receivables_payables/BaixaDuplicatasMarcadas.h"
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

} // namespace
} // namespace pellurix
