/*
 * Checks that a sale partly returned after payment counts at what is left of it in the product,
 * document, plan and seller tables. Each case writes a sale with its payment lines, gives one can
 * back through the returns code and reads the remaining total straight from the database. Only
 * then are the tables loaded for that one day and compared with this total, while the split by
 * plan and the commission are compared with figures written in the case. The day of the month is
 * both date and key of a sale, which keeps the cases apart in one database.
 */
#include "reports/turnover/tests/GiroTeste.h"
#include "sales/returns/Troca.h"

#include <QHash>

// A sale of 114,50 (2 cans of paint at 21,90 and nails at 70,70) of which one can comes back after the sale was paid:
// every kind of the turnover counts what the sale keeps, 92,60, and the seller earns on that.
namespace pellurix::teste {
namespace {

class DevolucaoGiro : public GiroBase {
protected:
    // The lines of one sale must add up to 114.50 plus the change, as 120.00 does with 5.50 handed
    // back.
    struct Linha {
        int plano;
        const char* valor;
        bool quitada; // its receivable settled before the return
    };
    // The sale of the day `dia` (its key the day), paid by `linhas`, and the return of one can.
    void venderEDevolver(int dia, const QList<Linha>& linhas, const char* troco)
    {
        const QByteArray data = QStringLiteral("2024-06-%1").arg(dia, 2, 10, QLatin1Char('0')).toLatin1();
        // P2 and P3 belong to no commission group, so the seller's rate per plan decides the
        // commission; P1 would bring in its group's 5 %. The plan list stays empty because the
        // loop below writes those lines itself, with the due date and gross value that
        // gravarDocumentos does not set.
        gravarDocumentos({ { dia, "PED", 1, 101, 5, data.constData(), "Q", data.constData(), "N", "N", "01", "114.50",
                             "0", troco } },
            { { dia, "P2", "2", "43.80", "43.80", "50" }, { dia, "P3", "1", "70.70", "70.70", "1" } }, {});
        int ordem = 0;
        for (const Linha& l : linhas) {
            ++ordem;
            gravar(QStringLiteral("INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VENCIMENTO, VALOR, "
                                  "VALOR_BRUTO, VR_LIQ_PECAS, VR_LIQ_SERV) VALUES (?, ?, ?, ?, ?, ?, ?, 0)"),
                { dia, ordem, l.plano, QDate(2024, 6, dia), QVariant::fromValue(d(l.valor)),
                    QVariant::fromValue(d(l.valor)), QVariant::fromValue(d(l.valor)) });
            // Only plan 8 gets a receivable, so `quitada` has no effect on a line of another plan.
            if (l.plano != 8)
                continue;
            gravar(QStringLiteral("INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, CODIGO_CLIENTE, "
                                  "FILIAL, VALOR, SITUACAO, CODIGO_PORTADOR, PARCELA) VALUES (?, ?, ?, 101, 1, ?, ?, "
                                  "'999', ?)"),
                { QStringLiteral("PED-%1/%2").arg(dia).arg(ordem), 9000 + dia * 10 + ordem, dia,
                    QVariant::fromValue(d(l.valor)), l.quitada ? QStringLiteral("Q") : QStringLiteral("A"),
                    QStringLiteral("%1/%2")
                        .arg(ordem, 2, 10, QLatin1Char('0'))
                        .arg(linhas.size(), 2, 10, QLatin1Char('0')) });
        }
        trocas::Devolucao devolucao;
        devolucao.codigoCliente = 101;
        devolucao.textoFilial = QStringLiteral("001 - MATRIZ");
        devolucao.vendidos = trocas::Itens_Da_Venda(dia);
        // A failed ASSERT leaves only this helper, not the test that called it; the caller's own
        // check of 92.60 then stops the case.
        ASSERT_EQ(devolucao.vendidos.size(), 2);
        // Item 0 is the paint, the first line written: one of its two cans takes 21.90 off, and
        // 114.50 becomes 92.60. An empty result means the quantity was accepted.
        ASSERT_FALSE(trocas::Devolve_Item(devolucao, 0, d("1")).has_value());
        // The answer has to be queued before the return is written, since a message shown on the
        // way looks for it then.
        mensagens().responder(RespOK);
        trocas::Grava_Troca(devolucao);
    }
    static FiltroGiroDeVendas doDia(TipoGiro tipo, int dia)
    {
        FiltroGiroDeVendas f = filtroGiroInicial(tipo, 1, t("MATRIZ"));
        f.DataIni = f.DataFim = QStringLiteral("%1/06/2024").arg(dia, 2, 10, QLatin1Char('0'));
        return f;
    }
    // Amounts are compared as text with two places, so a difference of scale alone, such as 50
    // against 50.00, does not fail.
    static std::string reais(const Decimal& v) { return v.toString(2).toStdString(); }
    // Returns the table by value because `dados` ends with the call. The check is an EXPECT since
    // an ASSERT cannot be used in a function that returns a value.
    static TabelaGiro carregar(TipoGiro tipo, int dia)
    {
        DadosGiroDeVendas dados(doDia(tipo, dia), tipo);
        EXPECT_TRUE(dados.AtualizaGiroVenda()) << textoDoTipoGiro(tipo).toStdString();
        return dados.tabela();
    }
};

TEST_F(DevolucaoGiro, CadaTipoContaAVendaSemODevolvido)
{
    // Worked figures: 1 % of 92.60 is 0.926, so 0.93; 2 % is 1.852, so 1.85. With cash and card,
    // 64.50 less 21.90 leaves 42.60 on the card, whose 3 % is 1.278, so 1.28, and with the 1.00 of
    // the cash makes 2.28.
    const struct {
        const char* nome;
        QList<Linha> linhas;
        const char* troco;
        QHash<int, Decimal> porPlano; // what each plan counts of the 92,60 kept
        // The seller's per plan (plans 1: 2 %, 4: 3 %, 8: 1 %), each sale's rounded once: a plan's adds up to what
        // the document earns.
        QHash<int, Decimal> comissaoPorPlano;
        Decimal comissaoDocumento; // on the document as a whole
    } kCasos[] = {
        { "boleto em três parcelas, todas quitadas",
            { { 8, "38.17", true }, { 8, "38.17", true }, { 8, "38.16", true } }, "0", { { 8, d("92.60") } },
            { { 8, d("0.93") } }, d("0.93") },
        { "dinheiro com troco", { { 1, "120.00", false } }, "5.50", { { 1, d("92.60") } }, { { 1, d("1.85") } },
            d("1.85") },
        { "dinheiro e cartão: o cartão, a última linha, perde o devolvido",
            { { 1, "50.00", false }, { 4, "64.50", false } }, "0", { { 1, d("50") }, { 4, d("42.60") } },
            { { 1, d("1.00") }, { 4, d("1.28") } }, d("2.28") },
        { "parcela aberta absorve o devolvido", { { 8, "57.25", true }, { 8, "57.25", false } }, "0",
            { { 8, d("92.60") } }, { { 8, d("0.93") } }, d("0.93") },
    };
    int dia = 0;
    for (const auto& c : kCasos) {
        SCOPED_TRACE(c.nome);
        ++dia;
        venderEDevolver(dia, c.linhas, c.troco);
        ASSERT_TRUE(mensagens().inesperadas().isEmpty()) << mensagens().inesperadas().join(u'|').toStdString();
        // What the sale keeps, read apart from every report: its item lines and its net total.
        const Decimal mantido = decimalDoValor(valorSql(
            QStringLiteral("SELECT SUM(VALOR_TOTAL_COM_DESCONTO) FROM VEN_ITENS WHERE CHAVE_TABELA = %1").arg(dia)));
        ASSERT_EQ(reais(mantido), "92.60");
        // Item lines and header must agree before the tables are judged, or they would be measured
        // against a doubtful total.
        ASSERT_EQ(decimalDoValor(valorSql(
                      QStringLiteral("SELECT VR_TOTAL_LIQUIDO FROM VEN_BASIC WHERE CHAVE_TABELA = %1").arg(dia))),
            mantido);

        EXPECT_EQ(reais(carregar(TipoGiro::Produto, dia).soma(QStringLiteral("TOTAL_VENDA"))), reais(mantido));
        const TabelaGiro documentos = carregar(TipoGiro::Documento, dia);
        EXPECT_EQ(reais(documentos.soma(QStringLiteral("VR_TOTAL_LIQUIDO"))), reais(mantido));
        EXPECT_EQ(reais(documentos.soma(QStringLiteral("VALOR_COMISSAO"))), reais(c.comissaoDocumento));

        const TabelaGiro planos = carregar(TipoGiro::Plano, dia);
        EXPECT_EQ(reais(planos.soma(QStringLiteral("VALOR_VENDA"))), reais(mantido));
        // One row per plan, not per payment line: the three slips of the first case give a single
        // row. The count also catches a missing plan, which the loop over the rows found would not
        // notice.
        EXPECT_EQ(planos.linhas(), c.porPlano.size());
        for (int i = 0; i < planos.linhas(); ++i)
            EXPECT_EQ(reais(planos.decimal(i, QStringLiteral("VALOR_VENDA"))),
                reais(c.porPlano.value(planos.texto(i, QStringLiteral("CODIGO_PLANO")).toInt())))
                << "plano " << planos.texto(i, QStringLiteral("CODIGO_PLANO")).toStdString();

        const TabelaGiro vendedores = carregar(TipoGiro::Vendedor, dia);
        EXPECT_EQ(reais(vendedores.soma(QStringLiteral("VALORLIQUIDO"))), reais(mantido));
        // Seller 5 makes every sale here, so the rows per seller and plan are as many as the
        // plans.
        EXPECT_EQ(vendedores.linhas(), c.porPlano.size());
        for (int i = 0; i < vendedores.linhas(); ++i) {
            const int plano = vendedores.texto(i, QStringLiteral("CODPLANO")).toInt();
            EXPECT_EQ(reais(vendedores.decimal(i, QStringLiteral("VALORLIQUIDO"))), reais(c.porPlano.value(plano)))
                << "plano " << plano;
            EXPECT_EQ(reais(vendedores.decimal(i, QStringLiteral("COMISSAO"))), reais(c.comissaoPorPlano.value(plano)))
                << "plano " << plano;
        }
    }
}

} // namespace
} // namespace pellurix::teste
