#include "finance/cash/DiaCaixa.h"
#include "finance/cash/FechamentoCaixa.h"
#include "finance/cash/MovimentoCaixa.h"
#include "finance/receivables_payables/BaixaDuplicata.h"
#include "finance/receivables_payables/BaixaDuplicatasMarcadas.h"
#include "finance/receivables_payables/BaixaPagar.h"
#include "finance/receivables_payables/BaixaPagarMarcadas.h"
#include "finance/receivables_payables/CancelaBaixaDuplicata.h"
#include "finance/receivables_payables/DupPagar.h"
#include "finance/receivables_payables/tests/ReceberTeste.h"
#include "shared/caixa/AberturaCaixa.h"
#include "shared/core/Sessao.h"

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
        executarSql({ "DELETE FROM AB_CAIX",
            "INSERT INTO FORNECE (CODIGO, NOME, FANTASIA, ESTADO) VALUES (2, 'IMOBILIARIA', 'IMOB', 'SP')" });
        for (int ordem = 1; ordem <= 5; ++ordem)
            duplicata(ordem, QStringLiteral("NP%1/01").arg(ordem).toLatin1().constData(), "500.00");
    }
    static DiaDeCaixa caixa(int d, const char* turno = "01", const char* departamento = "LOJA")
    {
        return { dia(d), QString::fromLatin1(turno), QString::fromLatin1(departamento), {} };
    }
    // The receipt of NP1/01 and the payment 10, settled in cash into shift 01 of `data`, now closed: neither settlement
    // is cancelled, and the user is told why (`aviso`) before the cancellation's question.
    void baixasDoTurnoFechadoMantidas(const char* data, const QString& aviso, std::initializer_list<int> respostas = { RespOK })
    {
        const QString texto = QString::fromLatin1(data);
        const struct {
            const char* nome;
            std::function<bool()> cancelar;
            const char* situacao;
        } casos[] = {
            { "recebimento",
                [&] { return BaixarDocumento(QStringLiteral("Q"), texto, QStringLiteral("NP1/01")); },
                "SELECT SITUACAO FROM DUP_REC WHERE ORDEM = 1" },
            { "pagamento", [] { return Cancela_Baixa_Duplicata_Pagar(10); },
                "SELECT SITUACAO FROM DUP_PAG WHERE CHAVE_DUP_PAG = 10" },
        };
        for (const auto& c : casos) {
            SCOPED_TRACE(c.nome);
            mensagens().limpar();
            for (const int resposta : respostas)
                mensagens().responder(resposta);
            EXPECT_FALSE(c.cancelar());
            EXPECT_TRUE(mensagens().exibiu(aviso));
            EXPECT_FALSE(mensagens().exibiu(QStringLiteral("Confirma")));
            EXPECT_EQ(mensagens().inesperadas(), QStringList());
            EXPECT_EQ(valor(QString::fromLatin1(c.situacao)), QStringLiteral("Q"));
        }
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
    // The receivable settled in cash on the date, the boxes answered `respostas`: true when settled.
    bool receber(int ordem, int d, const char* valor, const QList<int>& respostas = { RespSim, RespOK })
    {
        PedidoBaixaDuplicata p;
        p.ordem = ordem;
        p.dataBaixa = dia(d).toString(QStringLiteral("dd/MM/yyyy"));
        p.documento = Decimal(500);
        p.valorRecebido = QString::fromLatin1(valor);
        p.forma = QStringLiteral("01 - Carteira Dinheiro");
        p.vencimentoSaldo = QStringLiteral("30/03/2024");
        for (const int resposta : respostas)
            mensagens().responder(resposta);
        return Baixa_Duplicata_Receber(p).baixada;
    }
    // An open supplier's bill of that amount, of the branch.
    void contaAPagar(int chave, const char* valor, int filial = 1)
    {
        executarSql({ qPrintable(
            QStringLiteral("INSERT INTO DUP_PAG (CHAVE_DUP_PAG, NUMERO_DOC, TIPO_DOC, CODIGO_FORNECEDOR, FILIAL, VALOR, "
                           "CONTA_PLANO, CCUSTO, NUMERO_BANCO, SITUACAO, DATA_EMISSAO, DATA_VENCIMENTO, HISTORICO, "
                           "ACRESCIMOS, DESCONTOS) VALUES (%1, 'NF%1', 'D', 2, %3, %2, -13, 1, '999', 'A', "
                           "'2024-03-01', '2024-03-10', 'ALUGUEL', 0, 0)")
                .arg(chave)
                .arg(QString::fromLatin1(valor))
                .arg(filial)) });
    }
    static FormaPagamentoPagar emDinheiro(const char* valor, const char* forma = "01 - Carteira Dinheiro")
    {
        FormaPagamentoPagar dinheiro;
        dinheiro.forma = QString::fromUtf8(forma);
        dinheiro.valor = Decimal::fromString(QString::fromLatin1(valor));
        return dinheiro;
    }
    // A supplier's bill of that amount paid in cash ("01 - Carteira Dinheiro", or the form given) on the date: true
    // when paid.
    bool pagar(int chave, int d, const char* valor, const QList<int>& respostas = { RespSim, RespOK },
        const char* forma = "01 - Carteira Dinheiro")
    {
        contaAPagar(chave, valor);
        return pagarGuardada(chave, d, valor, respostas, forma);
    }
    // The stored bill paid so.
    bool pagarGuardada(int chave, int d, const char* valor, const QList<int>& respostas = { RespSim, RespOK },
        const char* forma = "01 - Carteira Dinheiro")
    {
        const FormaPagamentoPagar dinheiro = emDinheiro(valor, forma);
        PedidoBaixaPagar p;
        p.chave = chave;
        p.data = dia(d).toString(QStringLiteral("dd/MM/yyyy"));
        p.contaCaixa = QStringLiteral("1");
        p.formas = { dinheiro };
        for (const int resposta : respostas)
            mensagens().responder(resposta);
        return Baixa_Duplicata_Pagar(p).dados.has_value();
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
                ASSERT_TRUE(pagar(1, 5, "30.00"));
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

// LOJA shift 01 supplied 100,00 and closed, shift 02 opened with it; a supplier's bill of 30,00 paid in cash goes
// into the open shift 02 and counts there alone: the closed shift 01 still balances, shift 02 closes with the
// 70,00 the till holds, and the next day carries them.
TEST_F(CadeiaDoCaixa, PagamentoEntraNoTurnoAbertoEContaSoNele)
{
    abrir(caixa(5));
    movimentar(caixa(5), contas_caixa::Suprimento, "100,00");
    fechar(caixa(5));
    abrir(caixa(5, "02"));
    ASSERT_TRUE(pagar(1, 5, "30.00")) << mensagens().inesperadas().join(u'|').toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT TURNO_CAIXA || ':' || DEPARTAMENTO_CAIXA FROM DUP_PAG")),
        QStringLiteral("02:LOJA"));
    EXPECT_EQ(Saldo_Dia_Caixa(caixa(5)).toString(2), QStringLiteral("0.00")) << "the closed shift balances";
    fechar(caixa(5, "02"));
    abrir(caixa(6));
    EXPECT_EQ(dias(), (QStringList { "05/03 01 LOJA 0.00 100.00", "05/03 02 LOJA 100.00 70.00", "06/03 01 LOJA 70.00 " }));
}

// Without register control (a new installation's setting) the till of 05/03 was opened, supplied with 100,00 and
// closed, and shift 02 opened and closed. A receipt or a payment in cash on 05/03 would land in a closed shift: each
// is refused naming it (the reopening declined), nothing is settled and both shifts still balance with their stored
// closings. On 06/03, whose register was never opened, a receipt needs no register, as before.
TEST_F(CadeiaDoCaixa, SemControleDoCaixaNadaEntraNoDiaJaFechado)
{
    configurar("Geral-Data_Caixa", "N");
    abrir(caixa(5));
    movimentar(caixa(5), contas_caixa::Suprimento, "100,00");
    fechar(caixa(5));
    abrir(caixa(5, "02"));
    fechar(caixa(5, "02"));
    const struct {
        const char* caso;
        std::function<bool()> baixar;
    } casos[] = {
        { "recebimento", [this] { return receber(1, 5, "50,00", { RespOK, RespNao }); } },
        { "pagamento", [this] { return pagar(1, 5, "30.00", { RespOK, RespNao }); } },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        mensagens().limpar();
        EXPECT_FALSE(c.baixar());
        EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Caixa para 05/03/2024, turno 02 já foi fechado.")));
        EXPECT_EQ(mensagens().inesperadas(), QStringList());
        EXPECT_EQ(Saldo_Dia_Caixa(caixa(5)).toString(2), QStringLiteral("0.00"));
        EXPECT_EQ(Saldo_Dia_Caixa(caixa(5, "02")).toString(2), QStringLiteral("0.00"));
    }
    EXPECT_EQ(valor(QStringLiteral("SELECT (SELECT COUNT(*) FROM DUP_REC WHERE DATA_PAGAMENTO IS NOT NULL) || ' ' || "
                                   "(SELECT COUNT(*) FROM DUP_PAG WHERE DATA_PAGAMENTO IS NOT NULL) FROM RDB$DATABASE")),
        QStringLiteral("0 0"));
    mensagens().limpar();
    EXPECT_TRUE(receber(2, 6, "50,00")) << mensagens().inesperadas().join(u'|').toStdString();
}

// A payment the cash statement takes out of the drawer, in cash or with a client's cheque at sight: with shift 01 of
// 05/03 closed and no other open it is refused naming the closed shift (the reopening declined) and nothing is paid;
// with shift 02 open it goes into shift 02 and counts there, the closed shift balancing as it closed.
TEST_F(CadeiaDoCaixa, PagamentoComDinheiroDoCaixaSoNoDiaAberto)
{
    abrir(caixa(5));
    movimentar(caixa(5), contas_caixa::Suprimento, "100,00");
    fechar(caixa(5));
    const char* const formas[] = { "01 - Carteira Dinheiro", "03 - Cheque de Cliente a Vista" };
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(formas[i]);
        mensagens().limpar();
        EXPECT_FALSE(pagar(i + 1, 5, "30.00", { RespOK, RespNao }, formas[i]));
        EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Caixa para 05/03/2024, turno 01 já foi fechado.")));
        EXPECT_EQ(mensagens().inesperadas(), QStringList());
        EXPECT_EQ(valor(QStringLiteral("SELECT SITUACAO || ':' || COALESCE(TURNO_CAIXA, '-') FROM DUP_PAG WHERE "
                                       "CHAVE_DUP_PAG = %1")
                            .arg(i + 1)),
            QStringLiteral("A:-"));
        executarSql({ qPrintable(QStringLiteral("DELETE FROM DUP_PAG WHERE CHAVE_DUP_PAG = %1").arg(i + 1)) });
    }
    abrir(caixa(5, "02"));
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(formas[i]);
        mensagens().limpar();
        EXPECT_TRUE(pagar(i + 1, 5, "30.00", { RespSim, RespOK }, formas[i]))
            << mensagens().inesperadas().join(u'|').toStdString();
        EXPECT_EQ(valor(QStringLiteral("SELECT TURNO_CAIXA || ':' || DEPARTAMENTO_CAIXA FROM DUP_PAG WHERE "
                                       "CHAVE_DUP_PAG = %1")
                            .arg(i + 1)),
            QStringLiteral("02:LOJA"));
    }
    EXPECT_EQ(Saldo_Dia_Caixa(caixa(5)).toString(2), QStringLiteral("0.00"));
    EXPECT_EQ(Saldo_Dia_Caixa(caixa(5, "02")).toString(2), QStringLiteral("40.00"));
}

// Three days of a till whose registers run per operator, each operator with shifts 01 and 02: a second shift waits
// for the first to close, each operator's day carries his own last closing, a payment of payables counts in the
// day it was booked into, a closed day that a later one carried stays closed, and a day reopened before anything
// carried it closes again with its whole balance. Every carry and closing to the cent.
TEST_F(CadeiaDoCaixa, TresDiasComTurnosDoisOperadoresReaberturaEPagamento)
{
    configurar("GERAL-CAIXAPOROPERADOR", "S");
    executarSql({ "INSERT INTO FUNCIONA (CODIGO, NOME, FILIAL, STATUS_USUARIO) VALUES (2, 'MARIA', 1, 'N')" });
    const auto doOperador = [](int d, const char* turno, const char* operador) {
        return DiaDeCaixa { dia(d), QString::fromLatin1(turno), QStringLiteral("LOJA"), QString::fromLatin1(operador) };
    };
    const auto abrirDo = [this](const DiaDeCaixa& c) {
        mensagens().responder(RespOK);
        return Abre_Caixa(c.turno, c.departamento, c.data.toString(QStringLiteral("dd/MM/yyyy")), c.operador);
    };
    // The operator books what he takes in at the till: the routines book into the logged user's own day.
    const auto comoOperador = [](int operador, const std::function<void()>& fazer) {
        const int antes = sessao().iCodigoUsuario;
        sessao().iCodigoUsuario = operador;
        fazer();
        sessao().iCodigoUsuario = antes;
    };
    const auto reabrirDo = [this](const DiaDeCaixa& c) {
        mensagens().responder(RespSim);
        return Reabre_Caixa(c.data, c.turno, c.departamento, c.operador);
    };
    const struct {
        const char* passo;
        std::function<void()> fazer;
    } passos[] = {
        { "04: o operador 1 abre o turno 01 com 100,00, recebe 50,00 e paga 30,00; o turno 02 espera o 01",
            [&] {
                ASSERT_TRUE(abrirDo(doOperador(4, "01", "1")));
                movimentar(doOperador(4, "01", "1"), contas_caixa::Suprimento, "100,00");
                ASSERT_TRUE(receber(1, 4, "50,00"));
                ASSERT_TRUE(pagar(1, 4, "30.00"));
                EXPECT_FALSE(abrirDo(doOperador(4, "02", "1")));
                EXPECT_TRUE(mensagens().exibiu(QStringLiteral("pois o turno 01 já está aberto")));
                fechar(doOperador(4, "01", "1"));
            } },
        { "04: o turno 02 do operador 1 sangra 20,00; o operador 2 abre, recebe 5,00 e fecha",
            [&] {
                ASSERT_TRUE(abrirDo(doOperador(4, "02", "1")));
                movimentar(doOperador(4, "02", "1"), contas_caixa::Sangria, "20,00");
                fechar(doOperador(4, "02", "1"));
                ASSERT_TRUE(abrirDo(doOperador(4, "01", "2")));
                comoOperador(2, [&] { ASSERT_TRUE(receber(2, 4, "5,00")); });
                fechar(doOperador(4, "01", "2"));
            } },
        { "05: cada operador abre com o seu fechamento e fecha; o 04 já levado não se reabre",
            [&] {
                ASSERT_TRUE(abrirDo(doOperador(5, "01", "2")));
                ASSERT_TRUE(abrirDo(doOperador(5, "01", "1")));
                fechar(doOperador(5, "01", "1"));
                fechar(doOperador(5, "01", "2"));
                mensagens().responder(RespOK);
                EXPECT_FALSE(Reabre_Caixa(dia(4), QStringLiteral("02"), QStringLiteral("LOJA"), QStringLiteral("1")));
                EXPECT_TRUE(mensagens().exibiu(QStringLiteral(
                    "Não é possível reabrir o caixa do dia 04/03/2024 (turno 02), pois o caixa do dia 05/03/2024 "
                    "(turno 01) já foi aberto com o saldo dele.")));
            } },
        { "05: o operador 1 reabre o seu dia, recebe 10,00 e fecha de novo",
            [&] {
                ASSERT_TRUE(reabrirDo(doOperador(5, "01", "1")));
                ASSERT_TRUE(receber(3, 5, "10,00"));
                fechar(doOperador(5, "01", "1"));
            } },
        { "06: os dois abrem; o operador 1 paga 40,00 e ambos fecham",
            [&] {
                ASSERT_TRUE(abrirDo(doOperador(6, "01", "1")));
                ASSERT_TRUE(abrirDo(doOperador(6, "01", "2")));
                ASSERT_TRUE(pagar(2, 6, "40.00"));
                fechar(doOperador(6, "01", "1"));
                fechar(doOperador(6, "01", "2"));
            } },
    };
    for (const auto& p : passos) {
        SCOPED_TRACE(p.passo);
        p.fazer();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(mensagens().inesperadas(), QStringList());
    }
    QSqlQuery q = Executa_Select(QStringLiteral(
        "SELECT A.DATA, A.TURNO, A.OPERADOR, (SELECT LIST(C.VALOR) FROM CAIXA C WHERE C.DATA = A.DATA AND C.TURNO = "
        "A.TURNO AND C.OPERADOR = A.OPERADOR AND C.NUMERO_CONTA = -17), (SELECT LIST(C.VALOR) FROM CAIXA C WHERE "
        "C.DATA = A.DATA AND C.TURNO = A.TURNO AND C.OPERADOR = A.OPERADOR AND C.NUMERO_CONTA = -16) FROM AB_CAIX A "
        "ORDER BY A.DATA, A.OPERADOR, A.TURNO"));
    QStringList dias;
    while (q.next())
        dias << QStringList { q.value(0).toDate().toString(QStringLiteral("dd/MM")), textoDoCampo(q, 1).trimmed(),
            textoDoCampo(q, 2), textoDoCampo(q, 3), textoDoCampo(q, 4) }
                    .join(QLatin1Char(' '));
    EXPECT_EQ(dias,
        (QStringList {
            "04/03 01 1 0.00 120.00", // 100 + 50 - 30
            "04/03 02 1 120.00 100.00", // the first shift's closing, less 20,00
            "04/03 01 2 0.00 5.00",
            "05/03 01 1 100.00 110.00", // his own last closing, and 10,00 after the reopening
            "05/03 01 2 5.00 5.00",
            "06/03 01 1 110.00 70.00", // less the payment of 40,00
            "06/03 01 2 5.00 5.00",
        }));
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(CHAVE_DUP_PAG || ':' || DATA_PAGAMENTO || ':' || TURNO_CAIXA || ':' || "
                                   "OPERADOR_CAIXA, ' ') FROM (SELECT * FROM DUP_PAG ORDER BY CHAVE_DUP_PAG)")),
        QStringLiteral("1:2024-03-04:01:1 2:2024-03-06:01:1"));
}

// Registers per operator: a receipt in cash goes only into the logged operator's own day. Operator 2's day is
// open; operator 1, with no day of his own and then with his day closed, is refused each time in words and nothing
// lands in operator 2's register; operator 2 receives into his own.
TEST_F(CadeiaDoCaixa, RecebimentoSoNoCaixaDoProprioOperador)
{
    configurar("GERAL-CAIXAPOROPERADOR", "S");
    executarSql({ "INSERT INTO FUNCIONA (CODIGO, NOME, FILIAL, STATUS_USUARIO) VALUES (2, 'MARIA', 1, 'N')" });
    const auto abrirDo = [this](const char* operador) {
        mensagens().responder(RespOK);
        ASSERT_TRUE(Abre_Caixa(
            QStringLiteral("01"), QStringLiteral("LOJA"), QStringLiteral("07/03/2024"), QString::fromLatin1(operador)))
            << mensagens().inesperadas().join(u'|').toStdString();
    };
    const int antes = sessao().iCodigoUsuario;
    abrirDo("2");
    const struct {
        const char* caso;
        std::function<void()> preparar;
        const char* aviso;
        QList<int> respostas;
    } casos[] = {
        { "sem caixa próprio", [] {}, "Caixa para 07/03/2024, Operador 1", { RespOK } },
        { "com o caixa próprio fechado (não o reabre)",
            [&] {
                abrirDo("1");
                fechar({ dia(7), QStringLiteral("01"), QStringLiteral("LOJA"), QStringLiteral("1") });
            },
            "turno 01 já foi fechado", { RespOK, RespNao } },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        sessao().iCodigoUsuario = 1;
        mensagens().limpar();
        c.preparar();
        mensagens().limpar();
        EXPECT_FALSE(receber(1, 7, "50,00", c.respostas));
        EXPECT_TRUE(mensagens().exibiu(QString::fromUtf8(c.aviso)));
        EXPECT_EQ(mensagens().inesperadas(), QStringList());
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM DUP_REC WHERE ORDEM = 1 AND DATA_PAGAMENTO IS NOT NULL")),
            QStringLiteral("0"));
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM CAIXA WHERE OPERADOR = 2 AND NUMERO_CONTA <> -17")),
            QStringLiteral("0"));
    }
    sessao().iCodigoUsuario = 2;
    mensagens().limpar();
    EXPECT_TRUE(receber(1, 7, "50,00")) << mensagens().inesperadas().join(u'|').toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT TURNO_CAIXA || ':' || OPERADOR_CAIXA FROM DUP_REC WHERE ORDEM = 1")),
        QStringLiteral("01:2"));
    sessao().iCodigoUsuario = antes;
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

// A receipt and a payment booked in cash into shift 01, the shift closed and shift 02 opened: neither settlement is
// cancelled, and the user is told why before any question, the closed shift named (another workstation is not
// blamed). A receivable whose settlement was cancelled meanwhile is told open before any question too.
TEST_F(CadeiaDoCaixa, BaixaDeTurnoFechadoNaoECanceladaNemPergunta)
{
    const DiaDeCaixa turno01 = caixa(7);
    const DiaDeCaixa turno02 = caixa(7, "02");
    abrir(turno01);
    ASSERT_TRUE(receber(1, 7, "500,00"));
    ASSERT_TRUE(pagar(10, 7, "30.00"));
    fechar(turno01);
    abrir(turno02);
    baixasDoTurnoFechadoMantidas("07/03/2024", QStringLiteral("A baixa foi lançada no turno 01 de 07/03/2024, já fechado."));

    ASSERT_TRUE(receber(2, 7, "500,00"));
    mensagens().responder({ RespSim, RespOK });
    ASSERT_TRUE(BaixarDocumento(QStringLiteral("Q"), QStringLiteral("07/03/2024"), QStringLiteral("NP2/01")));
    mensagens().limpar();
    mensagens().responder(RespOK);
    BaixarDocumento(QStringLiteral("Q"), QStringLiteral("07/03/2024"), QStringLiteral("NP2/01"));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("A duplicata ainda não foi baixada. Impossível cancelar baixa.")));
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
}

// A receipt and a payment of another branch (the workshop's documents, settled there into its register): they belong
// to that branch's register day, closed now, even while the logged branch's day of the date stays open. Neither
// settlement is cancelled from here, the closed shift named before any question.
TEST_F(CadeiaDoCaixa, BaixaDeOutraFilialFicaNoCaixaDela)
{
    const DiaDeCaixa turno01 = caixa(7);
    abrir(turno01);
    ASSERT_TRUE(receber(1, 7, "500,00"));
    ASSERT_TRUE(pagar(10, 7, "30.00"));
    executarSql({ "UPDATE OR INSERT INTO FILIAIS (CODIGO, NOME) VALUES (2, 'FILIAL 2') MATCHING (CODIGO)",
        "UPDATE DUP_REC SET FILIAL = 2 WHERE ORDEM = 1", "UPDATE DUP_PAG SET FILIAL = 2 WHERE CHAVE_DUP_PAG = 10",
        "INSERT INTO AB_CAIX (FILIAL, DATA, TURNO, DEPARTAMENTO, SITUACAO) VALUES (2, '2024-03-07', '01', 'LOJA', "
        "'F')" });
    baixasDoTurnoFechadoMantidas("07/03/2024", QStringLiteral("A baixa foi lançada no turno 01 de 07/03/2024, já fechado."));
}

// Documents of branch 2 (the workshop's) settled from a workstation of branch 1, whose own shift 01 stays open: their
// money counts in branch 2's register, where the cash statement counts it. While branch 2's day has no register open
// (closed, or never opened), every road refuses before any question, naming that branch's register; once its shift 02
// is open each settles into that shift, which then counts all of it, and branch 1's day keeps only its own money. A
// batch of documents of both branches is refused, naming them: one settlement goes into one register day.
TEST_F(CadeiaDoCaixa, BaixaDeDocumentoDeOutraFilialEntraNoCaixaDela)
{
    abrir(caixa(7));
    movimentar(caixa(7), contas_caixa::Suprimento, "20,00");
    executarSql({ "UPDATE OR INSERT INTO FILIAIS (CODIGO, NOME) VALUES (2, 'FILIAL 2') MATCHING (CODIGO)",
        "UPDATE DUP_REC SET FILIAL = 2 WHERE ORDEM <> 4" });
    for (const int chave : { 10, 11, 12, 14 })
        contaAPagar(chave, "30.00", 2);
    contaAPagar(13, "30.00");
    const auto aReceberMarcadas = [this](QList<qint64> ordens) {
        return [this, ordens](const QList<int>& respostas) {
            PedidoBaixaMarcadas p;
            p.ordens = ordens;
            p.dataPagamento = QStringLiteral("07/03/2024");
            p.forma = QStringLiteral("01 - Carteira Dinheiro");
            for (const int resposta : respostas)
                mensagens().responder(resposta);
            return Baixa_Duplicatas_Marcadas(p);
        };
    };
    const auto aPagarMarcadas = [this](QList<qint64> chaves) {
        return [this, chaves](const QList<int>& respostas) {
            PedidoBaixaPagarMarcadas p;
            p.chaves = chaves;
            p.data = QStringLiteral("07/03/2024");
            p.contaCaixa = QStringLiteral("1");
            p.formas = { emDinheiro("60.00") };
            for (const int resposta : respostas)
                mensagens().responder(resposta);
            return Baixa_Duplicatas_Pagar_Marcadas(p).baixadas;
        };
    };
    const struct {
        const char* road;
        std::function<bool(const QList<int>&)> baixar;
    } roads[] = {
        { "uma a receber", [this](const QList<int>& r) { return receber(1, 7, "500,00", r); } },
        { "marcadas a receber", aReceberMarcadas({ 2, 3 }) },
        { "uma a pagar", [this](const QList<int>& r) { return pagarGuardada(10, 7, "30.00", r); } },
        { "marcadas a pagar", aPagarMarcadas({ 11, 12 }) },
    };
    const auto recusadas = [&](const char* fase, const QString& aviso) {
        for (const auto& r : roads) {
            SCOPED_TRACE(std::string(fase) + ": " + r.road);
            mensagens().limpar();
            EXPECT_FALSE(r.baixar({ RespOK }));
            EXPECT_TRUE(mensagens().exibiu(aviso));
            EXPECT_FALSE(mensagens().exibiu(QStringLiteral("Confirma")));
            EXPECT_EQ(mensagens().inesperadas(), QStringList());
        }
        EXPECT_EQ(valor(QStringLiteral("SELECT (SELECT COUNT(*) FROM DUP_REC WHERE SITUACAO = 'Q') || ' ' || (SELECT "
                                       "COUNT(*) FROM DUP_PAG WHERE SITUACAO = 'Q') FROM RDB$DATABASE")),
            QStringLiteral("0 0"))
            << fase;
    };
    recusadas("nunca aberto", QStringLiteral("Caixa da filial 2 para 07/03/2024 não está aberto."));
    executarSql({ "INSERT INTO AB_CAIX (FILIAL, DATA, TURNO, DEPARTAMENTO, SITUACAO) VALUES (2, '2024-03-07', '01', "
                  "'LOJA', 'F')" });
    recusadas("fechado", QStringLiteral("Caixa da filial 2 para 07/03/2024, turno 01 já foi fechado."));

    executarSql({ "INSERT INTO AB_CAIX (FILIAL, DATA, TURNO, DEPARTAMENTO, SITUACAO) VALUES (2, '2024-03-07', '02', "
                  "'LOJA', 'A')" });
    for (const auto& r : roads) {
        SCOPED_TRACE(r.road);
        mensagens().limpar();
        EXPECT_TRUE(r.baixar({ RespSim, RespOK })) << mensagens().inesperadas().join(u'|').toStdString();
    }
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(DISTINCT TURNO_CAIXA || ':' || DEPARTAMENTO_CAIXA) FROM (SELECT "
                                   "TURNO_CAIXA, DEPARTAMENTO_CAIXA FROM DUP_REC WHERE SITUACAO = 'Q' UNION ALL SELECT "
                                   "TURNO_CAIXA, DEPARTAMENTO_CAIXA FROM DUP_PAG WHERE SITUACAO = 'Q')")),
        QStringLiteral("02:LOJA"));
    EXPECT_EQ(Saldo_Dia_Caixa(caixa(7)).toString(2), QStringLiteral("20.00")) << "branch 1's day";
    const int logada = sessao().iCodigoFilial;
    sessao().iCodigoFilial = 2;
    EXPECT_EQ(Saldo_Dia_Caixa(caixa(7, "02")).toString(2), QStringLiteral("1410.00")) << "branch 2's day";
    sessao().iCodigoFilial = logada;

    const struct {
        const char* road;
        std::function<bool(const QList<int>&)> baixar;
    } misturadas[] = {
        { "marcadas a receber", aReceberMarcadas({ 4, 5 }) },
        { "marcadas a pagar", aPagarMarcadas({ 13, 14 }) },
    };
    for (const auto& m : misturadas) {
        SCOPED_TRACE(m.road);
        mensagens().limpar();
        EXPECT_FALSE(m.baixar({ RespOK }));
        EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Os documentos marcados são das filiais 1, 2")));
        EXPECT_FALSE(mensagens().exibiu(QStringLiteral("Confirma")));
        EXPECT_EQ(mensagens().inesperadas(), QStringList());
    }
    EXPECT_EQ(valor(QStringLiteral("SELECT (SELECT COUNT(*) FROM DUP_REC WHERE SITUACAO = 'Q') || ' ' || (SELECT "
                                   "COUNT(*) FROM DUP_PAG WHERE SITUACAO = 'Q') FROM RDB$DATABASE")),
        QStringLiteral("3 3"));
}

// Without register control (a new installation's setting) the same: the receipt and the payment of 05/03, whose day
// then closed, keep their settlements, told before the question (the reopening of the day declined). A receipt of
// 06/03, whose register was never opened, is cancelled as before.
TEST_F(CadeiaDoCaixa, SemControleDoCaixaBaixaDeDiaFechadoNaoECancelada)
{
    configurar("Geral-Data_Caixa", "N");
    abrir(caixa(5));
    ASSERT_TRUE(receber(1, 5, "500,00"));
    ASSERT_TRUE(pagar(10, 5, "30.00"));
    fechar(caixa(5));
    baixasDoTurnoFechadoMantidas(
        "05/03/2024", QStringLiteral("Caixa para 05/03/2024, turno 01 já foi fechado."), { RespOK, RespNao });
    EXPECT_EQ(Saldo_Dia_Caixa(caixa(5)).toString(2), QStringLiteral("0.00"));

    mensagens().limpar();
    ASSERT_TRUE(receber(2, 6, "500,00")) << mensagens().inesperadas().join(u'|').toStdString();
    mensagens().responder({ RespSim, RespOK });
    EXPECT_TRUE(BaixarDocumento(QStringLiteral("Q"), QStringLiteral("06/03/2024"), QStringLiteral("NP2/01")));
    EXPECT_EQ(valor(QStringLiteral("SELECT SITUACAO FROM DUP_REC WHERE ORDEM = 2")), QStringLiteral("A"));
}

} // namespace
} // namespace pellurix
