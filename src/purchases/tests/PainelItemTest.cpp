/*
 * Checks the functions that price, normalise and validate a purchase line before it is saved. The
 * plain TEST cases compare exact Decimal or text results. The PainelValida fixture adds the test
 * environment, whose message recorder supplies the user's answers and shows what Valida_Item
 * displayed. Answers have to be queued before the call that asks for them, and the recorder is
 * cleared before each table case so that an earlier message can't satisfy a later one.
 */
#include "purchases/PainelItem.h"

#include "testsupport/AmbienteTeste.h"

namespace pellurix::compras {
namespace {

// Fractions are built from text with a dot, never from a double, so a value such as 99999.991 is
// compared exactly.
Decimal painelDec(const char* texto)
{
    return Decimal::fromString(QString::fromLatin1(texto));
}

TEST(PainelItem, MarkupEPrecoDeVenda)
{
    // 10 plus 30% is 13. A zero cost or a zero markup gives no price at all, not a price of zero.
    EXPECT_EQ(Preco_Pelo_Markup(Decimal(10), Decimal(30)), std::optional<Decimal>(Decimal(13)));
    EXPECT_EQ(Preco_Pelo_Markup(Decimal(), Decimal(30)), std::nullopt);
    EXPECT_EQ(Preco_Pelo_Markup(Decimal(10), Decimal()), std::nullopt);
    // A price below the cost: the markup is shown without its sign.
    EXPECT_EQ(Markup_Pelo_Preco(Decimal(8), Decimal(10)), std::optional<Decimal>(Decimal(20)));
    // (50 - 40) / 40 is 25%: the markup is taken over the cost, not over the price, so a zero cost
    // has no result.
    EXPECT_EQ(Markup_Pelo_Preco(Decimal(50), Decimal(40)), std::optional<Decimal>(Decimal(25)));
    EXPECT_EQ(Markup_Pelo_Preco(Decimal(50), Decimal()), std::nullopt);
    EXPECT_EQ(Markup_Sem_Sinal(QStringLiteral("-20,5")), QStringLiteral("20,5"));
}

TEST(PainelItem, CustoFinalSomaOsValoresDoItemSemDividir)
{
    ComponentesCusto c;
    c.pcoCompra = Decimal(10);
    c.icmsSubst = Decimal(4);
    EXPECT_EQ(Calcula_Custo_Final(c), Decimal(14));
    c.ipi = painelDec("1.5");
    c.frete = Decimal(1);
    c.outrasDesp = painelDec("0.25");
    c.icmsDif = painelDec("0.75");
    c.seguro = Decimal(2);
    // 10 + 4 + 1.5 + 1 + 0.25 + 0.75 + 2 = 19.5. The parts are added whole, with no division by a
    // quantity, and icmsDif counts here although Calcula_Total_NF leaves it out.
    EXPECT_EQ(Calcula_Custo_Final(c), painelDec("19.5"));
    // A line of 10 with 10,00 off: each unit cost 1,00 less.
    c.desconto = Desconto_Por_Unidade(Decimal(10), Decimal(10));
    EXPECT_EQ(Calcula_Custo_Final(c), painelDec("18.5"));
}

TEST(PainelItem, QuantidadeComNoMaximoQuatroCasas)
{
    struct Caso {
        const char* digitado;
        const char* fica;
        bool avisa;
    };
    // The fifth decimal place is rounded, so 1,23456 becomes 1,2346 and 0,00005 becomes 0,0001.
    // 12345 has no decimals and stays as typed, yet it still raises the warning, so the flag can't
    // be deduced from a changed text.
    for (const Caso& c : { Caso { "1,23456", "1,2346", true }, Caso { "12345", "12345", true },
             Caso { "1,2345", "1,2345", false }, Caso { "2", "2", false }, Caso { "0,00005", "0,0001", true } }) {
        bool avisou = false;
        EXPECT_EQ(Limita_Quantidade(QString::fromLatin1(c.digitado), &avisou), QString::fromLatin1(c.fica))
            << c.digitado;
        EXPECT_EQ(avisou, c.avisa) << c.digitado;
    }
    EXPECT_TRUE(Mensagem_Limite_Quantidade().contains(QStringLiteral("4 casas")));
}

TEST(PainelItem, CfopDeEntradaComVirgulaEPercentuais)
{
    EXPECT_EQ(Normaliza_CFOP(QStringLiteral("1102")), QStringLiteral("1,102"));
    EXPECT_EQ(Normaliza_CFOP(QStringLiteral(" 2,102 ")), QStringLiteral("2,102"));
    EXPECT_EQ(Normaliza_CFOP(QString()), QString());
    // 25 over 200 is 12.5%, shown with two places and a comma. A zero base gives zero instead of a
    // division.
    EXPECT_EQ(Rotulo_Percentual(Percentual_Sobre(Decimal(25), Decimal(200))), QStringLiteral("(12,50%)"));
    EXPECT_EQ(Percentual_Sobre(Decimal(25), Decimal()), Decimal());
}

TEST(PainelItem, CodigoDeBarrasNumCampoDeValor)
{
    const QString barras = QStringLiteral("7891234567895");
    EXPECT_EQ(Mensagem_Barras_Campo(barras, CampoItem::Qtde),
        QStringLiteral("Você informou um Código de Barras no campo Quantidade.|Por favor, informe o Grupo novamente."));
    EXPECT_EQ(Guarda_Barras(CampoItem::Qtde).reposicao, QStringLiteral("1"));
    EXPECT_EQ(Guarda_Barras(CampoItem::CustoMedio).titulo, QStringLiteral("Valor Inválido"));
    EXPECT_TRUE(Guarda_Barras(CampoItem::PrecoVenda).reposicao.isEmpty());
    // What must not be taken for a barcode: nine digits alone, and amounts with separators. The
    // last one holds 13 digits, as many as the barcode above, so counting digits without looking
    // at the comma would refuse a valid amount.
    EXPECT_TRUE(Mensagem_Barras_Campo(QStringLiteral("789123456"), CampoItem::Qtde).isEmpty());
    EXPECT_TRUE(Mensagem_Barras_Campo(QStringLiteral("789.123.456,00"), CampoItem::Qtde).isEmpty());
    EXPECT_TRUE(Mensagem_Barras_Campo(QStringLiteral("789123456,0000"), CampoItem::Qtde).isEmpty());
}

// Supplies a line that passes as a purchase (2 x 10 = 20, with a code and an eight-digit NCM), so
// a test that spoils one field knows which check refused it.
class PainelValida : public AmbienteTeste {
protected:
    static ItemCompra item()
    {
        ItemCompra i;
        i.codigo = QStringLiteral("CAF");
        i.qtde = Decimal(2);
        i.valorUnitario = Decimal(10);
        i.valorTotal = Decimal(20);
        i.ncm = QStringLiteral("09012100");
        return i;
    }
};

// Each check of the line, its message and the field it points at; an order passes once the limits do.
TEST_F(PainelValida, ChecagensDoItemEmOrdem)
{
    struct Caso {
        const char* nome;
        std::function<void(ItemCompra&)> muda;
        const char* mensagem; // empty: refused silently
        CampoItem foco;
        // When false the line is simply not tried as an order; the table asserts nothing about
        // that case.
        bool passaNaOrdem;
    };
    const Caso casos[] = {
        { "sem codigo", [](ItemCompra& i) { i.codigo = QStringLiteral(" "); }, "", CampoItem::Codigo, false },
        { "qtde zero", [](ItemCompra& i) { i.qtde = Decimal(); }, "A quantidade não foi informada.", CampoItem::Qtde,
            false },
        { "preco alto", [](ItemCompra& i) { i.valorUnitario = painelDec("100000"); }, "Preço de Compra informado",
            CampoItem::Unitario, false },
        { "total alto", [](ItemCompra& i) { i.valorTotal = painelDec("1000000"); }, "Valor Total informado",
            CampoItem::ValorTotal, false },
        { "custo medio alto", [](ItemCompra& i) { i.custoMedio = painelDec("99999.991"); }, "Custo Médio informado",
            CampoItem::CustoMedio, false },
        { "unitario zero", [](ItemCompra& i) { i.valorUnitario = Decimal(); }, "O valor unitário não foi informado.",
            CampoItem::Unitario, true },
        { "total zero", [](ItemCompra& i) { i.valorTotal = Decimal(); }, "", CampoItem::ValorTotal, true },
        { "ncm curto", [](ItemCompra& i) { i.ncm = QStringLiteral("0901"); }, "O NCM informado não é um NCM válido",
            CampoItem::Ncm, true },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ItemCompra i = item();
        c.muda(i);
        mensagens().limpar();
        // A silent refusal gets no queued answer and must leave the recorder empty; the others
        // need one OK for the message they show.
        const bool silenciosa = QString::fromUtf8(c.mensagem).isEmpty();
        if (!silenciosa)
            mensagens().responder(RespOK);
        // Starts on a field that none of the cases expects, so a match proves that Valida_Item set
        // the focus itself.
        CampoItem foco = CampoItem::Cfop;
        EXPECT_FALSE(Valida_Item(i, kTipoCompra, &foco));
        EXPECT_EQ(foco, c.foco);
        if (silenciosa)
            EXPECT_TRUE(mensagens().registros().isEmpty());
        else
            EXPECT_TRUE(mensagens().exibiu(QString::fromUtf8(c.mensagem)));
        if (c.passaNaOrdem) {
            // The purchase run left its message behind; it is cleared before the same line is
            // tried as an order.
            mensagens().limpar();
            EXPECT_TRUE(Valida_Item(i, kTipoOrdemCompra, &foco));
        }
    }
    // The untouched line passes, and the focus pointer may be null.
    EXPECT_TRUE(Valida_Item(item(), kTipoCompra, nullptr));
}

// A barcode that is no GTIN is kept only when the user says so.
TEST_F(PainelValida, CodigoDeBarrasInvalidoPerguntado)
{
    ItemCompra i = item();
    // The check digit is wrong: for 789100010010 the weights 1 and 3 give 17 + 30 = 47, so the
    // last digit must be 3, not 4. The code ending in 103 below is the valid one.
    i.codigoBarra = QStringLiteral("7891000100104");
    mensagens().responder(RespNao);
    CampoItem foco = CampoItem::Codigo;
    EXPECT_FALSE(Valida_Item(i, kTipoCompra, &foco));
    EXPECT_EQ(foco, CampoItem::CodigoBarra);
    mensagens().responder(RespSim);
    EXPECT_TRUE(Valida_Item(i, kTipoCompra, &foco));
    i.codigoBarra = QStringLiteral("7891000100103");
    EXPECT_TRUE(Valida_Item(i, kTipoCompra, &foco));
    // This literal text stands for a product without a barcode and passes without having to be a
    // number.
    i.codigoBarra = QStringLiteral("SEM GTIN");
    EXPECT_TRUE(Valida_Item(i, kTipoCompra, &foco));
}

TEST(PainelItem, GravacaoEAlteracaoDoItem)
{
    ItemCompra i;
    i.codigo = QStringLiteral("CAF");
    i.cfop = QStringLiteral("1102");
    i.custoUnitario = Decimal(14);
    // Preparing fills what the line left open: the CFOP gets its comma, the tax situation becomes
    // 000 and the average cost takes the unit cost of 14.
    const ItemCompra gravado = Prepara_Item_Gravacao(i);
    EXPECT_EQ(gravado.cfop, QStringLiteral("1,102"));
    EXPECT_EQ(gravado.situacaoTrib, QStringLiteral("000"));
    EXPECT_EQ(gravado.custoMedio, Decimal(14));
    // The raw line still has 1102 and no average cost, yet it is not a change: differences made by
    // the preparation itself don't count, while a new quantity does.
    EXPECT_FALSE(Item_Alterado(i, gravado));
    i.qtde = Decimal(3);
    EXPECT_TRUE(Item_Alterado(i, gravado));
    // An empty line against a saved one is not reported as an alteration either.
    EXPECT_FALSE(Item_Alterado(ItemCompra {}, gravado));
}

} // namespace
} // namespace pellurix::compras
