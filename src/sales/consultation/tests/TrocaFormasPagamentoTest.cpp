#include "sales/consultation/TrocaFormasPagamento.h"

#include "sales/consultation/forms/TF_SelFormaPg.h"

#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/mensagens/ExibeMsg.h"
#include "testsupport/AmbienteTeste.h"

#include <QKeyEvent>
#include <QSqlQuery>
#include <QTableWidget>
#include <gtest/gtest.h>
#include "testsupport/Literais.h"

namespace pellurix {
namespace {

using ::pellurix::teste::d;

// A sale of net total 100.00 received as 105.00 (change 5.00), freight 10.00, with three payment rows in
// plan-code order: cash 50, card 30, a promissory note 20.
class TrocaFormas : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        if (HasFatalFailure())
            return;
        executarSql({
            "INSERT INTO PLANOS_PG (CODIGO_PLANO, NOME, NATUREZA) VALUES (901, 'DINHEIRO', 'DINHEIRO')",
            "INSERT INTO PLANOS_PG (CODIGO_PLANO, NOME, NATUREZA) VALUES (902, 'CARTAO CREDITO', 'CARTAO')",
            "INSERT INTO PLANOS_PG (CODIGO_PLANO, NOME, NATUREZA) VALUES (903, 'PROMISSORIA 30', 'PROMISSORIA')",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, VR_TOTAL_LIQUIDO, VR_RECEBIDO, "
            "FRETE) VALUES (500, 'PED', 'PED01-500', 1, 100, 105, 10)",
            "INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VALOR) VALUES (500, 1, 901, 50)",
            "INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VALOR, ADMINISTRADORA_TEF) VALUES "
            "(500, 2, 902, 30, 'REDECARD')",
            "INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VENCIMENTO, VALOR) VALUES "
            "(500, 3, 903, '2027-01-14', 20)",
        });
    }

    // The sale's rows as stored: "plan|value|due date|net goods|network".
    static QStringList gravados()
    {
        QStringList linhas;
        QSqlQuery q = Executa_Select(QStringLiteral("SELECT ORDEM, CODIGO_PLANO, VALOR, VENCIMENTO, VR_LIQ_PECAS, "
                                                    "ADMINISTRADORA_TEF FROM VEN_PLANO WHERE CHAVE_TABELA = 500 "
                                                    "ORDER BY ORDEM"));
        while (q.next())
            linhas << QStringLiteral("%1|%2|%3|%4|%5|%6")
                          .arg(q.value(0).toInt())
                          .arg(q.value(1).toInt())
                          .arg(decimalDoCampo(q, 2).toString(2), q.value(3).toDate().toString(Qt::ISODate),
                              decimalDoCampo(q, 4).toString(2), textoDoCampo(q, 5));
        return linhas;
    }
};

TEST_F(TrocaFormas, LinhasImpressasTravadasEListadas)
{
    mensagens().responder(RespOK);
    TrocaFormasPagamento troca;
    ASSERT_TRUE(troca.carregar(500, 2));
    ASSERT_EQ(troca.planos().size(), 3u);
    EXPECT_TRUE(troca.planos()[0].desabilitado);
    EXPECT_FALSE(troca.planos()[1].desabilitado);
    EXPECT_EQ(troca.planosImpressos(), QStringList { QStringLiteral("901|50|") });
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("ALTERAR FORMA DE PAGAMENTO"));
    const TotaisTrocaFormas t = troca.totais();
    EXPECT_EQ(t.jaImpresso, d("50"));
    EXPECT_EQ(t.aSerImpresso, d("50"));
    EXPECT_EQ(t.totalPlanos, d("100"));

    // A printed row cannot be changed or deleted; an unlocked one asks first.
    EXPECT_FALSE(troca.definirValor(0, d("10")));
    EXPECT_FALSE(troca.definirPlano(0, 903));
    mensagens().responder(RespOK);
    EXPECT_FALSE(troca.Exclui_Plano(0));
    EXPECT_EQ(mensagens().registros().last().texto,
        QStringLiteral("Impossível alterar ou excluir um plano de pagamento que já foi impresso."));
    mensagens().responder(RespNao);
    EXPECT_FALSE(troca.Exclui_Plano(2));
    EXPECT_EQ(
        mensagens().registros().last().texto, QStringLiteral("903 - PROMISSORIA 30.|Confirma a exclusão do plano?"));
    EXPECT_EQ(troca.planos().size(), 3u);

    // Only a term plan takes a due date; a card plan chosen for a row loses it.
    EXPECT_FALSE(troca.vencimentoEditavel(1));
    EXPECT_TRUE(troca.vencimentoEditavel(2));
    EXPECT_TRUE(troca.definirPlano(2, 902));
    EXPECT_FALSE(troca.planos()[2].vencimento.isValid());
    EXPECT_EQ(troca.planos()[2].nome, QStringLiteral("CARTAO CREDITO"));
    EXPECT_FALSE(troca.definirPlano(2, 999)); // no such plan: the row keeps its own
    EXPECT_EQ(troca.planos()[2].codigo, 902);
}

// The totals agree in cents; the rows' running sums may pass the limit only on the last one.
TEST_F(TrocaFormas, VerificacoesDosTotais)
{
    struct Caso {
        const char* nome;
        int primeiroNaoImpresso;
        std::vector<const char*> valores; // of the rows 901, 902, 903
        bool totalOk;
        bool excedenteOk;
    };
    const Caso casos[] = {
        { "meio centavo a mais ainda fecha", 1, { "50", "30", "20.004" }, true, true },
        { "um centavo a mais nao fecha", 1, { "50", "30", "20.01" }, false, true },
        { "com impresso, so o ultimo passa de 95", 2, { "50", "30", "20" }, true, true },
        { "com impresso, dois passam de 95", 2, { "50", "46", "4" }, true, false },
        { "sem impresso, limite e o liquido mais o troco", 1, { "50", "46", "4" }, true, true },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const int caixas = (c.primeiroNaoImpresso > 1 ? 1 : 0) + (c.totalOk ? 0 : 1) + (c.excedenteOk ? 0 : 1);
        for (int i = 0; i < caixas; ++i)
            mensagens().responder(RespOK);
        TrocaFormasPagamento troca;
        ASSERT_TRUE(troca.carregar(500, c.primeiroNaoImpresso));
        // Every case begins with the 50.00 the locked row already has.
        for (int i = 1; i < 3; ++i)
            ASSERT_TRUE(troca.definirValor(i, d(c.valores[static_cast<size_t>(i)])));
        EXPECT_EQ(troca.Atualiza_Totais(), c.totalOk);
        EXPECT_EQ(troca.Valida_Ultimo_Plano_Excedente(), c.excedenteOk);
    }
}

TEST_F(TrocaFormas, ConfirmacaoRegravaTudoOuNada)
{
    mensagens().responder(RespOK);
    TrocaFormasPagamento troca;
    ASSERT_TRUE(troca.carregar(500, 2));
    // The card row becomes two: 25 on card, 5 in cash; a zero row is dropped.
    ASSERT_TRUE(troca.definirValor(1, d("25")));
    const int novo = troca.Inclui_Plano();
    ASSERT_TRUE(troca.definirPlano(novo, 901));
    ASSERT_TRUE(troca.definirValor(novo, d("5")));
    const int zerado = troca.Inclui_Plano();
    ASSERT_TRUE(troca.definirPlano(zerado, 903));
    ASSERT_TRUE(troca.confirmar(QStringLiteral("TECBAN")));
    EXPECT_EQ(gravados(),
        (QStringList { QStringLiteral("1|901|50.00||45.00|TECBAN"), QStringLiteral("2|902|25.00||22.50|TECBAN"),
            QStringLiteral("3|903|20.00|2027-01-14|18.00|TECBAN"), QStringLiteral("4|901|5.00||4.50|TECBAN") }));

    // A failing insert (a plan the database refuses) rolls every row back: the sale keeps what it had.
    const QStringList antes = gravados();
    TrocaFormasPagamento falha;
    mensagens().responder(RespOK);
    ASSERT_TRUE(falha.carregar(500, 1));
    executarSql({ "INSERT INTO PLANOS_PG (CODIGO_PLANO, NOME, NATUREZA) VALUES (904, 'SUMIRA', 'PROMISSORIA')" });
    ASSERT_TRUE(falha.definirPlano(3, 904));
    executarSql({ "DELETE FROM PLANOS_PG WHERE CODIGO_PLANO = 904" });
    mensagens().responder(RespOK);
    EXPECT_FALSE(falha.confirmar(QStringLiteral("REDECARD")));
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("ERRO GRAVAR PLANOS DE PAGAMENTO DA VENDA"));
    EXPECT_EQ(gravados(), antes);
}

TEST_F(TrocaFormas, ParteDasMercadoriasSemFrete)
{
    EXPECT_EQ(TrocaFormasPagamento::Valor_Liquido_Sem_Frete(d("50"), d("10"), d("100")), d("45"));
    EXPECT_EQ(TrocaFormasPagamento::Valor_Liquido_Sem_Frete(d("50"), d("10"), d("0")), d("0"));
}

// The window: the card row typed down, a cash row added with F5 and its code and value typed, F12 saves
// with the network the opener names for the manager kind chosen.
TEST_F(TrocaFormas, JanelaDigitaEConfirma)
{
    mensagens().responder(RespOK);
    TF_SelFormaPg janela;
    janela.nomeRedeDoGerenciador = [](int tipo) { return tipo == 2 ? QStringLiteral("HCARD") : QStringLiteral("X"); };
    ASSERT_TRUE(janela.abrir(500, 2, 2));
    QTableWidget* grade = janela.DBGridFormasPagto;
    EXPECT_FALSE(grade->item(0, 3)->flags() & Qt::ItemIsEditable);
    grade->item(1, 3)->setText(QStringLiteral("25,00"));
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    ASSERT_TRUE(janela.previsualizarTecla(&f5));
    ASSERT_EQ(grade->rowCount(), 4);
    grade->item(3, 0)->setText(QStringLiteral("901"));
    EXPECT_EQ(grade->item(3, 1)->text(), QStringLiteral("DINHEIRO"));
    grade->item(3, 3)->setText(QStringLiteral("5"));
    QKeyEvent f12(QEvent::KeyPress, Qt::Key_F12, Qt::NoModifier);
    ASSERT_TRUE(janela.previsualizarTecla(&f12));
    EXPECT_EQ(janela.result(), QDialog::Accepted);
    EXPECT_EQ(gravados().size(), 4);
    EXPECT_TRUE(gravados().last().endsWith(QStringLiteral("|HCARD")));
}

} // namespace
} // namespace pellurix
