#include "finance/cash/DiaCaixa.h"
#include "finance/cash/FechamentoCaixa.h"
#include "finance/cash/MovimentoCaixa.h"
#include "finance/receivables_payables/BaixaDuplicata.h"
#include "finance/receivables_payables/BaixaDuplicatasMarcadas.h"
#include "finance/receivables_payables/tests/ReceberTeste.h"
#include "shared/caixa/AberturaCaixa.h"

#include <functional>

namespace pellurix {
namespace {

// The money of the till followed through register days: opened with the carry of the day before, given
// movements and receipts, closed, reopened and closed again, with another workstation closing a day while a
// receipt waits on its question. Every amount goes through the program's own routines.
class CadeiaDoCaixa : public teste::ReceberBase {
protected:
    void SetUp() override
    {
        ReceberBase::SetUp();
        if (HasFatalFailure())
            return;
        executarSql({ "DELETE FROM AB_CAIX" });
        for (int ordem = 1; ordem <= 5; ++ordem)
            duplicata(ordem, QStringLiteral("NP%1/01").arg(ordem).toLatin1().constData(), "500.00");
    }
    static DiaDeCaixa caixa(int d, const char* turno = "01", const char* departamento = "LOJA")
    {
        return { dia(d), QString::fromLatin1(turno), QString::fromLatin1(departamento), {} };
    }
    void abrir(const DiaDeCaixa& c)
    {
        mensagens().responder(RespOK);
        ASSERT_TRUE(Abre_Caixa(c.turno, c.departamento, c.data.toString(QStringLiteral("dd/MM/yyyy")), {}))
            << mensagens().inesperadas().join(u'|').toStdString();
    }
    void movimentar(const DiaDeCaixa& c, int conta, const char* valor)
    {
        ASSERT_TRUE(Grava_Lancamento_Caixa(c, lancamento(valor, conta)).chave)
            << mensagens().inesperadas().join(u'|').toStdString();
    }
    // The receivable settled in cash on the date: true when settled.
    bool receber(int ordem, int d, const char* valor)
    {
        PedidoBaixaDuplicata p;
        p.ordem = ordem;
        p.dataBaixa = dia(d).toString(QStringLiteral("dd/MM/yyyy"));
        p.documento = Decimal(500);
        p.valorRecebido = QString::fromLatin1(valor);
        p.forma = QStringLiteral("01 - Carteira Dinheiro");
        p.vencimentoSaldo = QStringLiteral("30/03/2024");
        mensagens().responder({ RespSim, RespOK });
        return Baixa_Duplicata_Receber(p).baixada;
    }
    // A payable paid in cash: this program has no payment of payables yet, so it is written as another
    // program would.
    void pagar(int chave, int d, const char* valor)
    {
        executarSql({ qPrintable(
                          QStringLiteral("INSERT INTO DUP_PAG (CHAVE_DUP_PAG, NUMERO_DOC, FILIAL, HISTORICO, "
                                         "DATA_PAGAMENTO, VALOR_PAGO) VALUES (%1, 'NF%1', 1, 'ALUGUEL', '%2', %3)")
                              .arg(chave)
                              .arg(dia(d).toString(Qt::ISODate), QString::fromLatin1(valor))),
            qPrintable(QStringLiteral("INSERT INTO DUP_PAG_TIPO_PGTO (CHAVE_DUP_PAG, ORDEM, TIPO_PAGTO, VALOR_PAGO) "
                                      "VALUES (%1, 1, 'D', %2)")
                           .arg(chave)
                           .arg(QString::fromLatin1(valor))) });
    }
    void fechar(const DiaDeCaixa& c)
    {
        mensagens().responder({ RespSim, RespOK });
        ASSERT_EQ(Fecha_Caixa(c), ResultadoFechamento::Fechado) << mensagens().inesperadas().join(u'|').toStdString();
    }
    void reabrir(const DiaDeCaixa& c)
    {
        mensagens().responder(RespSim);
        ASSERT_TRUE(Reabre_Caixa(c.data, c.turno, c.departamento, {}))
            << mensagens().inesperadas().join(u'|').toStdString();
    }
    // "dd/mm turno departamento carried closed" of every register day.
    QStringList dias()
    {
        QSqlQuery q = Executa_Select(QStringLiteral(
            "SELECT A.DATA, A.TURNO, A.DEPARTAMENTO, (SELECT LIST(C.VALOR) FROM CAIXA C WHERE C.DATA = A.DATA AND "
            "C.TURNO = A.TURNO AND C.DEPARTAMENTO = A.DEPARTAMENTO AND C.NUMERO_CONTA = -17), (SELECT LIST(C.VALOR) "
            "FROM CAIXA C WHERE C.DATA = A.DATA AND C.TURNO = A.TURNO AND C.DEPARTAMENTO = A.DEPARTAMENTO AND "
            "C.NUMERO_CONTA = -16) FROM AB_CAIX A ORDER BY A.DATA, A.TURNO, A.DEPARTAMENTO"));
        QStringList linhas;
        while (q.next())
            linhas << QStringList { q.value(0).toDate().toString(QStringLiteral("dd/MM")), textoDoCampo(q, 1),
                textoDoCampo(q, 2), textoDoCampo(q, 3), textoDoCampo(q, 4) }
                          .join(QLatin1Char(' '));
        return linhas;
    }
};

TEST_F(CadeiaDoCaixa, TresDiasDeTurnosDepartamentosEFechamentos)
{
    DiaDeCaixa fechadoPelaOutra;
    ResultadoFechamento outraEstacao = ResultadoFechamento::Falha;
    const struct {
        const char* passo;
        std::function<void()> fazer;
    } passos[] = {
        { "05: LOJA e TESOURARIA abertos",
            [&] {
                abrir(caixa(5));
                abrir(caixa(5, "01", "TESOURARIA"));
            } },
        { "05: LOJA 01 recebe 100,00 de suprimento e 50,00 de uma duplicata; paga 30,00",
            [&] {
                movimentar(caixa(5), contas_caixa::Suprimento, "100,00");
                ASSERT_TRUE(receber(1, 5, "50,00"));
                pagar(1, 5, "30.00");
            } },
        { "05: TESOURARIA recebe 200,00 de suprimento",
            [&] { movimentar(caixa(5, "01", "TESOURARIA"), contas_caixa::Suprimento, "200,00"); } },
        { "05: LOJA 01 fechado; o turno 02 abre com o que ele deixou",
            [&] {
                fechar(caixa(5));
                abrir(caixa(5, "02"));
            } },
        { "05: LOJA 02 recebe 25,50 e sangra 10,00; fecham LOJA 02 e TESOURARIA",
            [&] {
                ASSERT_TRUE(receber(2, 5, "25,50"));
                movimentar(caixa(5, "02"), contas_caixa::Sangria, "10,00");
                fechar(caixa(5, "02"));
                fechar(caixa(5, "01", "TESOURARIA"));
            } },
        { "06: LOJA 01 fecha com 150,00, é reaberto, recebe 10,00 e fecha de novo",
            [&] {
                abrir(caixa(6));
                movimentar(caixa(6), contas_caixa::Suprimento, "14,50");
                fechar(caixa(6));
                reabrir(caixa(6));
                ASSERT_TRUE(receber(3, 6, "10,00"));
                fechar(caixa(6));
            } },
        { "06: TESOURARIA abre e fecha",
            [&] {
                abrir(caixa(6, "01", "TESOURARIA"));
                fechar(caixa(6, "01", "TESOURARIA"));
            } },
        { "07: outra estação fecha LOJA 01 enquanto a baixa de 80,00 espera a confirmação",
            [&] {
                abrir(caixa(7));
                fechadoPelaOutra = caixa(7);
                trocarMensagens(
                    std::make_unique<teste::MensagensComOutraEstacao>(QStringLiteral("Confirma a baixa do documento ?"),
                        [&] { outraEstacao = Grava_Fechamento_Caixa(fechadoPelaOutra); }));
                EXPECT_FALSE(receber(4, 7, "80,00"));
                EXPECT_EQ(outraEstacao, ResultadoFechamento::Fechado);
                EXPECT_TRUE(mensagens().exibiu(QStringLiteral("O caixa do dia 07/03/2024 não está mais aberto")));
                EXPECT_FALSE(mensagens().exibiu(QStringLiteral("O documento foi baixado com sucesso.")));
            } },
        { "07: a baixa de 80,00 feita de novo entra no turno 02; TESOURARIA abre e fecha",
            [&] {
                abrir(caixa(7, "02"));
                ASSERT_TRUE(receber(4, 7, "80,00"));
                fechar(caixa(7, "02"));
                abrir(caixa(7, "01", "TESOURARIA"));
                fechar(caixa(7, "01", "TESOURARIA"));
            } },
    };
    for (const auto& p : passos) {
        SCOPED_TRACE(p.passo);
        p.fazer();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(mensagens().inesperadas(), QStringList());
    }
    EXPECT_EQ(dias(),
        (QStringList {
            "05/03 01 LOJA 0.00 120.00", // 100 + 50 - 30 (the payment, here alone)
            "05/03 01 TESOURARIA 0.00 200.00",
            "05/03 02 LOJA 120.00 135.50", // the first shift's closing, plus its own 25,50, less 10,00
            "06/03 01 LOJA 135.50 160.00", // closed once with the whole balance
            "06/03 01 TESOURARIA 200.00 200.00",
            "07/03 01 LOJA 160.00 160.00", // closed by the other workstation: the refused receipt is not here
            "07/03 01 TESOURARIA 200.00 200.00",
            "07/03 02 LOJA 160.00 240.00",
        }));
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(ORDEM || ':' || DATA_PAGAMENTO || ':' || TURNO_CAIXA || ':' || "
                                   "DEPARTAMENTO_CAIXA || ':' || VALOR_RECEBIDO, ' ') FROM (SELECT * FROM DUP_REC "
                                   "WHERE SITUACAO = 'Q' ORDER BY ORDEM)")),
        QStringLiteral("1:2024-03-05:01:LOJA:50.00 2:2024-03-05:02:LOJA:25.50 3:2024-03-06:01:LOJA:10.00 "
                       "4:2024-03-07:02:LOJA:80.00"));
}

// A settlement of one receivable, or of the marked ones, waiting on its question while another workstation
// closes the day: refused, nothing settled, and the closing holds only what was booked before it.
TEST_F(CadeiaDoCaixa, BaixaRecusadaQuandoODiaFechaNaPergunta)
{
    const struct {
        const char* nome;
        const char* pergunta;
        std::function<bool()> baixar;
    } casos[] = {
        { "uma duplicata", "Confirma a baixa do documento ?", [this] { return receber(1, 7, "80,00"); } },
        { "marcadas", "Confirma a baixa do(s) documento(s) ?",
            [this] {
                PedidoBaixaMarcadas p;
                p.ordens = { 2, 3 };
                p.dataPagamento = QStringLiteral("07/03/2024");
                p.forma = QStringLiteral("01 - Carteira Dinheiro");
                mensagens().responder({ RespSim, RespOK });
                return Baixa_Duplicatas_Marcadas(p);
            } },
    };
    int turno = 0;
    for (const auto& c : casos) {
        const QByteArray nomeTurno = QStringLiteral("%1").arg(++turno, 2, 10, QLatin1Char('0')).toLatin1();
        const DiaDeCaixa dia7 = caixa(7, nomeTurno.constData());
        abrir(dia7);
        movimentar(dia7, contas_caixa::Suprimento, "20,00");
        Decimal fechado;
        trocarMensagens(std::make_unique<teste::MensagensComOutraEstacao>(
            QString::fromUtf8(c.pergunta), [&] { Grava_Fechamento_Caixa(dia7, &fechado); }));
        EXPECT_FALSE(c.baixar()) << c.nome;
        EXPECT_TRUE(mensagens().exibiu(QStringLiteral("não está mais aberto"))) << c.nome;
        EXPECT_EQ(fechado.toString(2), turno == 1 ? QStringLiteral("20.00") : QStringLiteral("40.00")) << c.nome;
    }
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM DUP_REC WHERE SITUACAO = 'Q' OR DATA_PAGAMENTO IS NOT NULL")),
        QStringLiteral("0"));
}

} // namespace
} // namespace pellurix
