#include "finance/cash/BaixaChequesPre.h"
#include "finance/cash/ChequePre.h"
#include "finance/cash/FechamentoCaixa.h"
#include "finance/cash/LotesCartao.h"
#include "finance/cash/MovimentoCaixa.h"
#include "finance/cash/tests/CaixaTeste.h"
#include "shared/caixa/AberturaCaixa.h"

#include <functional>

namespace pellurix {
namespace {

// While a routine that books into the register day waits on its question, another workstation closes the
// day: the booking is refused with nothing written, and the closing stands as it was made.
class DiaFechadoNoMeio : public teste::CaixaBase {
protected:
    void SetUp() override
    {
        CaixaBase::SetUp();
        if (HasFatalFailure())
            return;
        executarSql({ "INSERT INTO AD_CART (CODIGO, NOME, ABREVIATURA, TAXA_ADM, DIAS_PARA_REPASSE) VALUES (1, "
                      "'VISA', 'VISA', 2.5, 30)",
            "INSERT INTO CLIENTES (CODIGO_CLIENTE, NOME) VALUES (10, 'JOAO')",
            "UPDATE OR INSERT INTO BANCOS (CODIGO, ORDEM, NOME) VALUES ('001', 2, 'BANCO DO BRASIL') MATCHING (CODIGO)" });
    }
};

TEST_F(DiaFechadoNoMeio, LancamentoRecusadoSemGravarNada)
{
    struct Caso {
        const char* nome;
        std::function<qint64(int d)> preparar; // the row the booking will touch
        const char* pergunta;
        std::function<bool(int d, qint64 chave)> lancar;
        const char* situacao; // SQL of the row's state afterwards, `?` its key
        const char* esperado;
        const char* saldo; // the closing of the day
    };
    const Caso casos[] = {
        { "baixa do lote de cartão",
            [](int d) {
                LoteCartao c;
                c.administradora = QStringLiteral("1");
                c.venda = dia(d);
                c.valor = QStringLiteral("80,00");
                return Grava_Lote_Cartao(c, Gera_Parcelas_Lote(*Le_Administradora_Cartao(1), 1, Decimal(80), dia(d)));
            },
            "Confirma a baixa do Lote?",
            [](int d, qint64 ordem) { return Baixa_Lote_Cartao(ordem, dia(d).toString(QStringLiteral("dd/MM/yyyy"))); },
            "SELECT SITUACAO_LOTE || COALESCE(DATA_BAIXA, '-') FROM LOTE_CART WHERE ORDEM = ?", "A-", "0.00" },
        { "baixa de cheques por vencimento",
            [](int d) {
                ChequePre c;
                c.banco = QStringLiteral("001");
                c.agencia = QStringLiteral("1234");
                c.conta = QStringLiteral("55555");
                c.numero = QStringLiteral("000123");
                c.codigoCliente = QStringLiteral("10");
                c.emitente = QStringLiteral("JOAO");
                c.fone1 = QStringLiteral("1133334444");
                c.valor = Decimal(50);
                c.entrada = dia(d);
                c.deposito = dia(d).addDays(20);
                return Grava_Cheque_Pre(c).chave;
            },
            "Confirma a baixa de cheque por Vcto ?",
            [](int d, qint64) { return Baixa_Cheques_Por_Vencimento(dia(d), dia(d).addDays(20)) > 0; },
            "SELECT SITUACAO || COALESCE(BAIXA, '-') FROM CHEQ_PRE WHERE CHAVE_CHEQ_PRE = ?", "A-", "0.00" },
        { "exclusão de movimento do caixa",
            [](int d) { return Grava_Lancamento_Caixa(diaLoja(d), lancamento("35,50")).chave.value_or(0); },
            "Deseja realmente excluir o movimento de caixa",
            [](int d, qint64 chave) { return Exclui_Lancamento_Caixa(diaLoja(d), chave); },
            "SELECT LIST(VALOR) FROM CAIXA WHERE CHAVE_CAIXA = ?", "35.50", "35.50" },
    };
    int d = 1;
    for (const Caso& c : casos) {
        ++d;
        mensagens().responder(RespOK);
        ASSERT_TRUE(
            Abre_Caixa(QStringLiteral("01"), QStringLiteral("LOJA"), dia(d).toString(QStringLiteral("dd/MM/yyyy")), {}))
            << c.nome;
        const qint64 chave = c.preparar(d);
        ASSERT_GT(chave, 0) << c.nome << mensagens().inesperadas().join(u'|').toStdString();
        Decimal fechado;
        ResultadoFechamento outraEstacao = ResultadoFechamento::Falha;
        trocarMensagens(std::make_unique<teste::MensagensComOutraEstacao>(
            QString::fromUtf8(c.pergunta), [&] { outraEstacao = Grava_Fechamento_Caixa(diaLoja(d), &fechado); }));
        mensagens().responder({ RespSim, RespOK });
        EXPECT_FALSE(c.lancar(d, chave)) << c.nome;
        EXPECT_EQ(outraEstacao, ResultadoFechamento::Fechado) << c.nome;
        EXPECT_TRUE(mensagens().exibiu(QStringLiteral("O caixa do dia ") + dia(d).toString(QStringLiteral("dd/MM/yyyy"))
            + QStringLiteral(" não está mais aberto")))
            << c.nome;
        EXPECT_EQ(valor(QString::fromUtf8(c.situacao), { chave }), QString::fromUtf8(c.esperado)) << c.nome;
        EXPECT_EQ(fechado.toString(2), QString::fromUtf8(c.saldo)) << c.nome;
        EXPECT_EQ(
            valor(QStringLiteral("SELECT LIST(VALOR) FROM CAIXA WHERE NUMERO_CONTA = -16 AND DATA = ?"), { dia(d) }),
            QString::fromUtf8(c.saldo))
            << c.nome;
    }
}

} // namespace
} // namespace pellurix
