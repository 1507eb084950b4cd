#include "finance/receivables_payables/BaixaPagarMarcadas.h"

#include "finance/cash/BaixaChequesPre.h"
#include "finance/receivables_payables/DupPagar.h"
#include "finance/receivables_payables/tests/PagarTeste.h"
#include "shared/core/Sessao.h"
#include "shared/data/DadosCad.h"
#include "shared/data/Transacao.h"
#include "shared/mensagens/Dialogos.h"

namespace pellurix {
namespace {

QList<Decimal> decimaisMarcadas(std::initializer_list<const char*> textos)
{
    QList<Decimal> v;
    for (const char* t : textos)
        v << Decimal::fromString(QString::fromLatin1(t));
    return v;
}

QString textosMarcadas(const QList<Decimal>& valores)
{
    QStringList t;
    for (const Decimal& v : valores)
        t << v.toString(2);
    return t.join(QLatin1Char(' '));
}

// The batch apportioned to the cent: the payables' amounts add up to the total paid and each payable's form rows
// to its amount, the cents left by rounding down on the largest remainders.
TEST(RateioPagarMarcadasTest, PartesSomamExatamente)
{
    struct Caso {
        QList<Decimal> valores;
        AjustePagarMarcadas ajuste;
        QList<Decimal> formas;
        const char* pagos;
        const char* formasDaPrimeira;
        const char* formasDaUltima;
    };
    const QList<Caso> casos {
        { decimaisMarcadas({ "100", "200", "700" }), { {}, Decimal(10), {}, {} }, decimaisMarcadas({ "1100" }),
            "110.00 220.00 770.00", "110.00", "770.00" },
        { decimaisMarcadas({ "100", "200", "700" }), { {}, {}, Decimal(30), {} }, decimaisMarcadas({ "600", "370" }),
            "97.00 194.00 679.00", "60.00 37.00", "420.00 259.00" },
        { decimaisMarcadas({ "33.33", "33.33", "33.33" }), { {}, {}, {}, Decimal(10) },
            decimaisMarcadas({ "50", "39.99" }), "29.99 30.00 30.00", "16.66 13.33", "16.67 13.33" },
        // Each payable alone would give 16,67 + 16,66: the forms' rows would add up to 50,01 and 49,98.
        { decimaisMarcadas({ "33.33", "33.33", "33.33" }), {}, decimaisMarcadas({ "50", "49.99" }), "33.33 33.33 33.33",
            "16.67 16.66", "16.66 16.67" },
    };
    for (const Caso& c : casos) {
        Decimal marcado;
        for (const Decimal& v : c.valores)
            marcado += v;
        const QList<ParteBaixaPagar> partes = Rateia_Baixa_Marcadas(
            c.valores, Total_Acrescimos(marcado, c.ajuste), Total_Descontos(marcado, c.ajuste), c.formas);
        QList<Decimal> pagos;
        Decimal soma;
        QList<Decimal> somaPorForma(c.formas.size());
        for (const ParteBaixaPagar& p : partes) {
            for (qsizetype j = 0; j < p.formas.size(); ++j)
                somaPorForma[j] += p.formas[j];
            pagos << p.pago;
            soma += p.pago;
            Decimal somaFormas;
            for (const Decimal& f : p.formas)
                somaFormas += f;
            EXPECT_EQ(somaFormas, p.pago) << c.pagos;
        }
        EXPECT_EQ(textosMarcadas(somaPorForma), textosMarcadas(c.formas)) << c.pagos;
        EXPECT_EQ(textosMarcadas(pagos), QString::fromLatin1(c.pagos));
        EXPECT_EQ(soma, Total_A_Pagar(marcado, c.ajuste)) << c.pagos;
        EXPECT_EQ(textosMarcadas(partes.first().formas), QString::fromLatin1(c.formasDaPrimeira));
        EXPECT_EQ(textosMarcadas(partes.last().formas), QString::fromLatin1(c.formasDaUltima));
    }
}

class BaixaPagarMarcadasTest : public teste::PagarBase {
protected:
    void SetUp() override
    {
        PagarBase::SetUp();
        if (HasFatalFailure())
            return;
        duplicataPagar(1, "NF1", "100.00");
        duplicataPagar(2, "NF2", "200.00");
        duplicataPagar(3, "NF3", "700.00");
    }
    void TearDown() override
    {
        registrarJanelasDialogos({});
        PagarBase::TearDown();
    }
    static FormaPagamentoPagar formaMarcadas(const char* forma, const char* valor)
    {
        FormaPagamentoPagar f;
        f.forma = QString::fromUtf8(forma);
        f.valor = Decimal::fromString(QString::fromLatin1(valor));
        return f;
    }
    static PedidoBaixaPagarMarcadas pedidoMarcadas(QList<FormaPagamentoPagar> formas)
    {
        PedidoBaixaPagarMarcadas p;
        p.chaves = { 1, 2, 3 };
        p.data = QStringLiteral("07/03/2024");
        p.contaCaixa = QStringLiteral("1");
        p.filialBancaria = QStringLiteral("001 - MATRIZ");
        p.formas = std::move(formas);
        return p;
    }
    // The settlement of `chave` cancelled, the question having named the other payables paid with it.
    void cancelarJuntas(qint64 chave, const QString& numero, const QString& outras, int quantas)
    {
        mensagens().responder({ RespSim, RespOK });
        EXPECT_TRUE(Cancela_Baixa_Duplicata_Pagar(chave)) << mensagens().inesperadas().join(u'|').toStdString();
        ASSERT_GE(mensagens().registros().size(), 2);
        EXPECT_EQ(mensagens().registros().at(mensagens().registros().size() - 2).texto,
            QStringLiteral("A duplicata %1 foi paga junto com outras duplicatas (o mesmo cheque ou movimento "
                           "bancário), e a baixa é cancelada para todas elas:|%2||Confirma o cancelamento da baixa "
                           "das %3 duplicatas?")
                .arg(numero, outras)
                .arg(quantas));
    }
    QString formasGravadas()
    {
        return valor(QStringLiteral("SELECT LIST(CHAVE_DUP_PAG || ':' || ORDEM || TIPO_PAGTO || VALOR_PAGO, ' ') FROM "
                                    "(SELECT * FROM DUP_PAG_TIPO_PGTO ORDER BY CHAVE_DUP_PAG, ORDEM)"));
    }
};

// The cases of the batch as stored: amounts, surcharges, discounts and form rows of each payable.
TEST_F(BaixaPagarMarcadasTest, AcrescimoEDescontoRateados)
{
    PedidoBaixaPagarMarcadas comAcrescimo = pedidoMarcadas({ formaMarcadas("01 - Carteira Dinheiro", "1100") });
    comAcrescimo.ajuste.acrescimoPercentual = Decimal(10);
    mensagens().responder({ RespSim, RespOK });
    ASSERT_TRUE(Baixa_Duplicatas_Pagar_Marcadas(comAcrescimo).baixadas);
    EXPECT_EQ(
        valor(QStringLiteral("SELECT LIST(VALOR_PAGO || '/' || ACRESCIMOS || '/' || DESCONTOS || '/' || "
                             "CONTA_PLANO || SITUACAO, ' ') FROM (SELECT * FROM DUP_PAG ORDER BY CHAVE_DUP_PAG)")),
        QStringLiteral("110.00/10.00/0.00/1Q 220.00/20.00/0.00/1Q 770.00/70.00/0.00/1Q"));
    EXPECT_EQ(formasGravadas(), QStringLiteral("1:1D110.00 2:1D220.00 3:1D770.00"));

    executarSql({ "UPDATE DUP_PAG SET SITUACAO = 'A', VALOR_PAGO = NULL", "DELETE FROM DUP_PAG_TIPO_PGTO" });
    PedidoBaixaPagarMarcadas comDesconto = pedidoMarcadas(
        { formaMarcadas("01 - Carteira Dinheiro", "600"), formaMarcadas("03 - Cheque de Cliente a Vista", "370") });
    comDesconto.ajuste.descontoValor = Decimal(30);
    mensagens().responder({ RespSim, RespOK });
    ASSERT_TRUE(Baixa_Duplicatas_Pagar_Marcadas(comDesconto).baixadas);
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(VALOR_PAGO || '/' || DESCONTOS, ' ') FROM (SELECT * FROM DUP_PAG ORDER "
                                   "BY CHAVE_DUP_PAG)")),
        QStringLiteral("97.00/3.00 194.00/6.00 679.00/21.00"));
    EXPECT_EQ(formasGravadas(), QStringLiteral("1:1D60.00 1:2V37.00 2:1D120.00 2:2V74.00 3:1D420.00 3:2V259.00"));
}

// 0,05 off ten payables of 10,00: half a cent each, so five shares of 0,01 and five of 0,00; no payable is paid
// above its value (rounding each share up and the rest on the last gave 10,04 for the last one).
TEST_F(BaixaPagarMarcadasTest, DescontoPequenoNuncaAcimaDoValor)
{
    QList<qint64> chaves;
    for (int chave = 11; chave <= 20; ++chave) {
        duplicataPagar(chave, QStringLiteral("NF%1").arg(chave).toLatin1().constData(), "10.00");
        chaves << chave;
    }
    PedidoBaixaPagarMarcadas p = pedidoMarcadas({ formaMarcadas("01 - Carteira Dinheiro", "99.95") });
    p.chaves = chaves;
    p.ajuste.descontoValor = Decimal::fromString(u"0.05");
    mensagens().responder({ RespSim, RespOK });
    ASSERT_TRUE(Baixa_Duplicatas_Pagar_Marcadas(p).baixadas);
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(VALOR_PAGO || '/' || DESCONTOS, ' ') FROM (SELECT * FROM DUP_PAG "
                                   "WHERE CHAVE_DUP_PAG > 10 ORDER BY CHAVE_DUP_PAG)")),
        QStringLiteral("9.99/0.01 9.99/0.01 9.99/0.01 9.99/0.01 9.99/0.01 10.00/0.00 10.00/0.00 10.00/0.00 "
                       "10.00/0.00 10.00/0.00"));
    EXPECT_EQ(
        valor(QStringLiteral("SELECT SUM(D.VALOR_PAGO) || '/' || SUM(F.VALOR_PAGO) FROM DUP_PAG D JOIN "
                             "DUP_PAG_TIPO_PGTO F ON F.CHAVE_DUP_PAG = D.CHAVE_DUP_PAG WHERE D.CHAVE_DUP_PAG > 10")),
        QStringLiteral("99.95/99.95"));
}

// An automatic debit of 50,00 and cash of 49,99 over three payables of 33,33: the debit's rows add up to the debit
// and the cash rows to the cash (each payable apart linked 50,01 to a debit of 50,00), so cancelling the three
// settlements gives the debit back to the cent.
TEST_F(BaixaPagarMarcadasTest, FormasSomamNasDuasDirecoes)
{
    for (int chave = 11; chave <= 13; ++chave)
        duplicataPagar(chave, QStringLiteral("NF%1").arg(chave).toLatin1().constData(), "33.33");
    const QString antes = retrato();
    FormaPagamentoPagar debito = formaMarcadas("05 - Débito Automático", "50.00");
    debito.contaBancaria = QStringLiteral("200");
    debito.documentoBancario = QStringLiteral("DEB1");
    debito.historico = QStringLiteral("FORNECEDORES");
    PedidoBaixaPagarMarcadas p = pedidoMarcadas({ debito, formaMarcadas("01 - Carteira Dinheiro", "49.99") });
    p.chaves = { 11, 12, 13 };
    mensagens().responder({ RespSim, RespOK });
    ASSERT_TRUE(Baixa_Duplicatas_Pagar_Marcadas(p).baixadas);
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(ORDEM || ':' || SOMA, ' ') FROM (SELECT ORDEM, SUM(VALOR_PAGO) SOMA "
                                   "FROM DUP_PAG_TIPO_PGTO GROUP BY ORDEM ORDER BY ORDEM)")),
        QStringLiteral("1:50.00 2:49.99"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM DUP_PAG D WHERE D.VALOR_PAGO <> (SELECT SUM(F.VALOR_PAGO) "
                                   "FROM DUP_PAG_TIPO_PGTO F WHERE F.CHAVE_DUP_PAG = D.CHAVE_DUP_PAG) AND "
                                   "D.CHAVE_DUP_PAG > 10")),
        QStringLiteral("0"));
    EXPECT_EQ(
        valor(QStringLiteral("SELECT VALOR || '' FROM MOV_BANC WHERE CHAVE_MOV_BANC > 1")), QStringLiteral("50.00"));
    cancelarJuntas(12, QStringLiteral("NF12"), QStringLiteral("NF11|NF13"), 3);
    EXPECT_EQ(retrato(), antes);
}

// Forms that bind the batch to one supplier refuse payables of two; in cash the same set is paid. A form row without
// a form is refused with nothing between the parentheses; without the settle right nothing is written.
TEST_F(BaixaPagarMarcadasTest, RecusasDoLote)
{
    executarSql({ "UPDATE DUP_PAG SET CODIGO_FORNECEDOR = 3 WHERE CHAVE_DUP_PAG = 3" });
    const QString antes = retrato();
    FormaPagamentoPagar emitido = formaMarcadas("02 - Cheque Emitido", "1000");
    emitido.contaBancaria = QStringLiteral("100");
    emitido.documentoBancario = QStringLiteral("CH9");
    emitido.historico = QStringLiteral("FORNECEDORES");
    mensagens().responder(RespOK);
    EXPECT_FALSE(Baixa_Duplicatas_Pagar_Marcadas(pedidoMarcadas({ emitido })).baixadas);
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("ERRO FORNECEDOR"));
    EXPECT_EQ(mensagens().registros().last().texto,
        QStringLiteral("Foi marcado documentos de fornecedores diferentes.|Por este motivo não será possível baixar "
                       "documentos|com forma de pagamento [Cheque Emitido]"));
    mensagens().responder(RespOK);
    EXPECT_FALSE(Baixa_Duplicatas_Pagar_Marcadas(
        pedidoMarcadas({ formaMarcadas("", "0"), formaMarcadas("01 - Carteira Dinheiro", "1000") }))
                     .baixadas);
    EXPECT_EQ(mensagens().registros().last().texto, QStringLiteral("Forma de pagamento () inválida."));
    EXPECT_EQ(retrato(), antes);
    // A bank row of nothing paid is no debit of the account.
    FormaPagamentoPagar debitoDeZero = formaMarcadas("05 - Débito Automático", "0");
    debitoDeZero.contaBancaria = QStringLiteral("200");
    debitoDeZero.documentoBancario = QStringLiteral("DEB0");
    debitoDeZero.historico = QStringLiteral("FORNECEDORES");
    mensagens().responder(RespOK);
    EXPECT_FALSE(Baixa_Duplicatas_Pagar_Marcadas(
        pedidoMarcadas({ formaMarcadas("01 - Carteira Dinheiro", "1000"), debitoDeZero }))
                     .baixadas);
    EXPECT_TRUE(mensagens().registros().last().texto.startsWith(
        QStringLiteral("O valor da forma de pagamento (05 - Débito Automático) é 0,00: nada sai do banco por ela.")));
    EXPECT_EQ(retrato(), antes);

    executarSql(
        { "INSERT INTO FUNCIONA (CODIGO, NOME, SENHA, FILIAL, STATUS_USUARIO) VALUES (5, 'CAIXA', 'X', 1, 'N')" });
    const int usuario = sessao().iCodigoUsuario;
    sessao().iCodigoUsuario = 5;
    JanelasDialogos janelas;
    janelas.autorizacao
        = [](const QString&, const QString&, const QString&, bool, const Decimal*, int) { return false; };
    registrarJanelasDialogos(janelas);
    EXPECT_FALSE(
        Baixa_Duplicatas_Pagar_Marcadas(pedidoMarcadas({ formaMarcadas("01 - Carteira Dinheiro", "1000") })).baixadas);
    EXPECT_EQ(retrato(), antes);
    sessao().iCodigoUsuario = usuario;
    registrarJanelasDialogos({});

    mensagens().responder({ RespSim, RespOK });
    EXPECT_TRUE(
        Baixa_Duplicatas_Pagar_Marcadas(pedidoMarcadas({ formaMarcadas("01 - Carteira Dinheiro", "1000") })).baixadas);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM DUP_PAG WHERE SITUACAO = 'Q'")), QStringLiteral("3"));
}

// Nothing is paid negative in a batch either: a discount above the marked total (two payables paid -30,00 and
// -20,00 were stored) and a form of a negative amount are refused; nothing is written.
TEST_F(BaixaPagarMarcadasTest, NenhumPagamentoNegativo)
{
    const QString antes = retrato();
    struct Caso {
        AjustePagarMarcadas ajuste;
        QList<FormaPagamentoPagar> formas;
        const char* texto;
    };
    AjustePagarMarcadas descontoAcima;
    descontoAcima.descontoValor = Decimal(1050);
    AjustePagarMarcadas percentualAcima;
    percentualAcima.descontoPercentual = Decimal(110);
    AjustePagarMarcadas descontoNegativo;
    descontoNegativo.descontoValor = Decimal(-10);
    AjustePagarMarcadas acrescimoNegativo;
    acrescimoNegativo.acrescimoPercentual = Decimal(-1);
    const QList<Caso> casos {
        { descontoAcima, { formaMarcadas("01 - Carteira Dinheiro", "-50") },
            "O desconto (1.050,00) é maior que o valor a pagar do documento (1.000,00).|Nenhum pagamento pode ser "
            "negativo." },
        { percentualAcima, { formaMarcadas("01 - Carteira Dinheiro", "-100") },
            "O desconto (1.100,00) é maior que o valor a pagar do documento (1.000,00).|Nenhum pagamento pode ser "
            "negativo." },
        { {},
            { formaMarcadas("01 - Carteira Dinheiro", "1100"),
                formaMarcadas("03 - Cheque de Cliente a Vista", "-100") },
            "O valor da forma de pagamento (03 - Cheque de Cliente a Vista) não pode ser negativo: -100,00." },
        // A negative discount is a surcharge no one typed (1.000,00 paid as 1.010,00), and the reverse.
        { descontoNegativo, { formaMarcadas("01 - Carteira Dinheiro", "1010") }, "Desconto não pode ser negativo" },
        { acrescimoNegativo, { formaMarcadas("01 - Carteira Dinheiro", "990") }, "Acréscimo não pode ser negativo" },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        PedidoBaixaPagarMarcadas p = pedidoMarcadas(c.formas);
        p.ajuste = c.ajuste;
        mensagens().responder(RespOK);
        EXPECT_FALSE(Baixa_Duplicatas_Pagar_Marcadas(p).baixadas);
        EXPECT_EQ(mensagens().registros().last().texto, QString::fromUtf8(c.texto));
        EXPECT_EQ(retrato(), antes);
    }
}

// One issued cheque of 1.000,00 paying three payables is one debit, linked from each payable's form row; cancelling
// one payable leaves the others' share of it, cancelling them all removes it.
// The second of the three is edited to 150,00 on another workstation while the question is on the screen: the batch
// worked out for 1.000,00 is refused naming the change, none settled.
TEST_F(BaixaPagarMarcadasTest, ValorMudadoEmOutraEstacaoNaPerguntaRecusado)
{
    const QString antes = retrato();
    std::optional<UnidadeDeTrabalho> outra;
    trocarMensagens(std::make_unique<teste::MensagensComOutraEstacao>(
        QStringLiteral("Confirma a baixa das duplicatas marcadas ?"), [&] {
            outra.emplace();
            Executa_SQL_Comando(QStringLiteral("UPDATE DUP_PAG SET VALOR = 150 WHERE CHAVE_DUP_PAG = 2"), *outra);
            outra->commit();
        }));
    mensagens().responder({ RespSim, RespOK });
    EXPECT_FALSE(
        Baixa_Duplicatas_Pagar_Marcadas(pedidoMarcadas({ formaMarcadas("01 - Carteira Dinheiro", "1000") })).baixadas);
    EXPECT_TRUE(mensagens().registros().last().texto.contains(
        QStringLiteral("O valor da duplicata NF2 mudou de 200,00 para 150,00 em outra estação.")))
        << mensagens().registros().last().texto.toStdString();
    executarSql({ "UPDATE DUP_PAG SET VALOR = 200 WHERE CHAVE_DUP_PAG = 2" });
    EXPECT_EQ(retrato(), antes);
}

TEST_F(BaixaPagarMarcadasTest, UmChequeParaTresDuplicatas)
{
    const QString antes = retrato();
    FormaPagamentoPagar emitido = formaMarcadas("02 - Cheque Emitido", "1000");
    emitido.contaBancaria = QStringLiteral("200");
    emitido.documentoBancario = QStringLiteral("CH9");
    emitido.historico = QStringLiteral("FORNECEDORES");
    mensagens().responder({ RespSim, RespOK });
    ASSERT_TRUE(Baixa_Duplicatas_Pagar_Marcadas(pedidoMarcadas({ emitido })).baixadas);
    EXPECT_EQ(
        valor(QStringLiteral("SELECT COUNT(*) || ':' || MAX(TIPO_LANCAMENTO) || ':' || MAX(DEBITO_CREDITO) || ':' "
                             "|| SUM(VALOR) || ':' || MIN(SALDO) || ':' || MAX(CONTA_PLANO) FROM MOV_BANC WHERE "
                             "CHAVE_MOV_BANC > 1")),
        QStringLiteral("1:PE:D:1000.00:-500.00:1"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(DISTINCT F.CHAVE_DUP_PAG) || ':' || COUNT(DISTINCT F.CHAVE_MOV_BANC) "
                                   "FROM DUP_PAG_TIPO_PGTO F JOIN MOV_BANC M ON M.CHAVE_MOV_BANC = F.CHAVE_MOV_BANC")),
        QStringLiteral("3:1"));
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(CONTA_PLANO, ' ') FROM DUP_PAG")), QStringLiteral("-13 -13 -13"))
        << "a batch paid from the bank leaves the payables' accounts";

    // The cheque paid the three: cancelled as one (the second alone left the cheque of 1.000,00 debited as 800,00).
    cancelarJuntas(2, QStringLiteral("NF2"), QStringLiteral("NF1|NF3"), 3);
    EXPECT_EQ(retrato(), antes);
}

// NF31 300,00, NF32 500,00 and NF33 250,00 paid together by the client's cheque of 1.000,00 and 50,00 in cash:
// cancelling NF32 cancels the three and the cheque comes back whole (NF32 alone was owed again in full while the
// supplier kept the cheque, its settled payables naming 523,81 of it). The same for a batch's bank debit.
TEST_F(BaixaPagarMarcadasTest, PagasJuntasCanceladasJuntas)
{
    duplicataPagar(31, "NF31", "300.00");
    duplicataPagar(32, "NF32", "500.00");
    duplicataPagar(33, "NF33", "250.00");
    const QString antes = retrato();
    FormaPagamentoPagar chequeCliente = formaMarcadas("04 - Cheque de Cliente pre-datado", "1000");
    chequeCliente.chequeCliente = 2;
    FormaPagamentoPagar debito = formaMarcadas("05 - Débito Automático", "1000");
    debito.contaBancaria = QStringLiteral("200");
    debito.documentoBancario = QStringLiteral("DEB31");
    debito.historico = QStringLiteral("FORNECEDORES");
    for (const FormaPagamentoPagar& forma : { chequeCliente, debito }) {
        SCOPED_TRACE(forma.forma.toStdString());
        PedidoBaixaPagarMarcadas p = pedidoMarcadas({ forma, formaMarcadas("01 - Carteira Dinheiro", "50") });
        p.chaves = { 31, 32, 33 };
        mensagens().responder({ RespSim, RespOK });
        ASSERT_TRUE(Baixa_Duplicatas_Pagar_Marcadas(p).baixadas) << mensagens().inesperadas().join(u'|').toStdString();
        if (forma.chequeCliente > 0) {
            // Nor is the cheque taken back alone from the cheques' register while the payables stand paid by it.
            const QString pago = retrato();
            mensagens().responder(RespOK);
            EXPECT_FALSE(Cancela_Baixa_Cheque_Pre(forma.chequeCliente));
            EXPECT_EQ(mensagens().registros().last().texto,
                QStringLiteral("O cheque pré-datado Nr. 000222 pagou as duplicatas a pagar NF31, NF32, NF33.|Cancele a "
                               "baixa delas em Contas a Pagar: o cheque volta com ela.||Impossível cancelar baixa."));
            EXPECT_EQ(retrato(), pago);
        }
        cancelarJuntas(32, QStringLiteral("NF32"), QStringLiteral("NF31|NF33"), 3);
        EXPECT_EQ(retrato(), antes);
    }
}

} // namespace
} // namespace pellurix
