/*
 * Checks stock adjustments by both routes: the list that Verifica_Ajuste screens and Grava_Ajuste
 * records, and the quick adjustment of one product, which also carries its price, NCM, name and
 * barcode. The tests start from the rows BaseEstoque inserts, call the stock functions and compare
 * what they return with what the database then holds. The list route moves the branch in
 * sessao().iCodigoFilial, while a quick order names its own branch. Steps within a test build on
 * each other, so their order matters.
 */
#include "stock/AjusteEstoque.h"

#include "shared/core/Sessao.h"
#include "stock/AjusteRapido.h"
#include "stock/tests/ApoioEstoque.h"

namespace pellurix::estoque::teste {
namespace {

class AjusteEstoqueTeste : public BaseEstoque {
protected:
    static LinhaAjuste linha(const char* codigo, const char* qtde, const char* valor = "0")
    {
        return { QString::fromLatin1(codigo), {}, {}, D(qtde), D(valor), QStringLiteral("QUEBRA") };
    }
    static QString subProduto(const char* codigo, int filial)
    {
        return valor(QStringLiteral("select ESTOQUE_ATUAL_FILIAL%1 from SUB_PRODUTO where CODIGO = ?").arg(filial),
            { QString::fromLatin1(codigo) });
    }
};

TEST_F(AjusteEstoqueTeste, SaidaDeColunaVaziaComComponentesEProdutoNaoCadastradoIgnorado)
{
    QList<LinhaAjuste> linhas { linha("P3", "5", "1.25"), linha("NAOEXISTE", "2"), linha("0", "1") };
    // The check works on the list itself: it finds no failure and takes out the line with code 0.
    // NAOEXISTE passes here and is left out only when saving, which is why AJUST_EST ends with one
    // row.
    ASSERT_FALSE(Verifica_Ajuste(linhas, QStringLiteral("S")));
    EXPECT_EQ(linhas.size(), 2) << "the line whose code reads 0 is removed";
    const qint64 numero = Grava_Ajuste(linhas, QStringLiteral("S"));
    EXPECT_EQ(numero, 1);
    // P3 has no stock filled in, which counts as 0, so 0 - 5 = -5: an exit by this route may go
    // negative, which the quick adjustment refuses.
    EXPECT_EQ(estoque("P3", 1), QStringLiteral("-5"));
    // Had the components moved, 5 of P3 at 0.5 each would have left S1 at 97.5.
    EXPECT_EQ(subProduto("S1", 1), QStringLiteral("100")); // goods adjusted as goods: their components stay
    EXPECT_EQ(valor(QStringLiteral("select count(*) from AJUST_EST")), QStringLiteral("1"));
    // Joined with ||, the numbers become text in the database, with a point and the column's
    // places (5.0000); a number read alone through valor comes with a comma, as 102,125 below.
    EXPECT_EQ(valor(QStringLiteral("select NUMERO_AJUSTE || ' ' || TIPO_AJUSTE || ' ' || QTDE || ' ' || VALOR_UNITARIO "
                                   "|| ' ' || FILIAL || ' ' || MOTIVO_AJUSTE from AJUST_EST")),
        QStringLiteral("1 S 5.0000 1.25 1 QUEBRA"));
    EXPECT_EQ(auditoria(QStringLiteral("INC AJUS")).value(0),
        QStringLiteral("INC AJUS, PROD=P3 ANT=0 AJUST=-5 ATU=-5 (AUTORIZADOR=0)"));
    // A second adjustment takes the next number; a weighed quantity keeps the places the stock keeps (it used to be
    // stored and moved as 2,13).
    QList<LinhaAjuste> entrada { linha("P1", "2.125") };
    EXPECT_EQ(Grava_Ajuste(entrada, QStringLiteral("E")), 2);
    EXPECT_EQ(estoque("P1", 1), QStringLiteral("102,125"));
    EXPECT_EQ(valor(QStringLiteral("select QTDE from AJUST_EST where NUMERO_AJUSTE = 2")), QStringLiteral("2,125"));
}

TEST_F(AjusteEstoqueTeste, LinhaSemQuantidadeRecusaOAjusteInteiro)
{
    QList<LinhaAjuste> linhas { linha("P1", "2"), linha("P2", "0"), linha("P3", "1") };
    const auto falha = Verifica_Ajuste(linhas, QStringLiteral("E"));
    ASSERT_TRUE(falha);
    EXPECT_EQ(falha->texto, QStringLiteral("A quantidade do produto não pode ser em branco. Tente novamente."));
    // Lines are counted from 0: P2 is the second of the three, so 1.
    EXPECT_EQ(falha->linha, 1);
    QList<LinhaAjuste> so0 { linha("0", "1") };
    EXPECT_EQ(Verifica_Ajuste(so0, QStringLiteral("E"))->texto, QStringLiteral("Nenhum produto foi informado."));
    // A blank code is not treated like code 0: the line is refused, not removed, so the failure is
    // about the code and not about an empty list.
    QList<LinhaAjuste> semCodigo { linha("", "1") };
    EXPECT_EQ(Verifica_Ajuste(semCodigo, QStringLiteral("E"))->titulo, QStringLiteral("ERRO CÓD. DO PRODUTO"));
}

// An adjustment recorded on branch 2 and deleted while logged on branch 1 is undone in branch 2.
TEST_F(AjusteEstoqueTeste, ExclusaoDesfazNaFilialDoAjuste)
{
    // Grava_Ajuste receives no branch and takes the session's, so this must be set before saving.
    // P1 starts at 0 in branch 2 and goes to -4.
    sessao().iCodigoFilial = 2;
    QList<LinhaAjuste> linhas { linha("P1", "4"), linha("P3", "2") };
    const qint64 numero = Grava_Ajuste(linhas, QStringLiteral("S"));
    EXPECT_EQ(estoque("P1", 2), QStringLiteral("-4"));
    sessao().iCodigoFilial = 1;
    // Branch 0 and null dates set no limit. The list has one entry for each product line, so the
    // single adjustment gives 2.
    const auto lista = Filtra_Ajustes(QStringLiteral("S"), 0, QDate(), QDate());
    ASSERT_EQ(lista.size(), 2);
    EXPECT_EQ(lista[0].filial, 2);
    EXPECT_TRUE(Filtra_Ajustes(QStringLiteral("S"), 1, QDate(), QDate()).isEmpty());
    EXPECT_TRUE(Filtra_Ajustes(QStringLiteral("E"), 0, QDate(), QDate()).isEmpty());
    // Only the number is passed: the branch to undo has to come from the recorded rows, as the
    // session now says 1. Branch 2 returns from -4 to 0 and branch 1 keeps its 100.
    Exclui_Ajuste(numero);
    EXPECT_EQ(estoque("P1", 2), QStringLiteral("0"));
    EXPECT_EQ(estoque("P1", 1), QStringLiteral("100"));
    EXPECT_EQ(valor(QStringLiteral("select ESTOQUE_ATUAL_FILIAL2 from SUB_PRODUTO where CODIGO = 'S1'")), QString());
    EXPECT_EQ(valor(QStringLiteral("select count(*) from AJUST_EST")), QStringLiteral("0"));
    EXPECT_EQ(auditoria(QStringLiteral("EXCLUIU AJUSTE")).value(0),
        QStringLiteral("EXCLUIU AJUSTE DE ESTOQUE NÚMERO.: %1 (AUTORIZADOR=0)").arg(numero));
}

// Goods adjusted as goods: a product whose stock another product holds (2 of P1 per unit) moves the holder and keeps
// its own column, whether by the adjustment or by the quick adjustment; a product made of a component (P3, 0,5 of S1)
// moves itself and never the component.
TEST_F(AjusteEstoqueTeste, AjustesMovemQuemGuardaOEstoqueENuncaOsComponentes)
{
    executarSql({ "insert into PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, TIPO, PRODUTO_BAIXA, QTDE_BAIXA_PROD) values "
                  "('PH', 'PH', 'CAIXA DE PARAFUSOS', 'P', 'P1', 2)" });
    QList<LinhaAjuste> entrada { linha("PH", "3"), linha("P3", "4") };
    Grava_Ajuste(entrada, QStringLiteral("E"));
    // Four stocks in one text, in the order PH, P1, P3, S1. PH needs the coalesce because its
    // column is null, and a null joined with || would make the whole text null; P3 is read only
    // after an entry has filled it.
    const QString estoques = QStringLiteral("select (select coalesce(ESTOQUE_ATUAL_FILIAL1, 0) from PRODUTOS where "
                                            "CODIGO = 'PH') || '|' || (select ESTOQUE_ATUAL_FILIAL1 from PRODUTOS where CODIGO = "
                                            "'P1') || '|' || (select ESTOQUE_ATUAL_FILIAL1 from PRODUTOS where CODIGO "
                                            "= 'P3') || '|' || ESTOQUE_ATUAL_FILIAL1 from SUB_PRODUTO where CODIGO = "
                                            "'S1'");
    // 3 of PH move 3 x 2 = 6 of P1, from 100 to 106; P3 gains its own 4 and S1 stays at 100.
    EXPECT_EQ(valor(estoques), QStringLiteral("0.0000|106.0000|4.0000|100.00"));
    QList<LinhaAjuste> saida { linha("PH", "1") };
    Grava_Ajuste(saida, QStringLiteral("S"));
    EXPECT_EQ(valor(estoques), QStringLiteral("0.0000|104.0000|4.0000|100.00"));
    const ProdutoAjusteRapido p = Le_Produto_Ajuste_Rapido(QStringLiteral("PH"), 1);
    // Price, NCM, name and barcode go back as they were read, so only the stock changes: 5 x 2
    // brings P1 from 104 to 114.
    ASSERT_TRUE(std::holds_alternative<ResultadoAjusteRapido>(Grava_Ajuste_Rapido(
        { QStringLiteral("PH"), 1, true, QStringLiteral("5"), textoCurto(p.preco), p.ncm, p.nome, p.codigoBarras })));
    EXPECT_EQ(valor(estoques), QStringLiteral("0.0000|114.0000|4.0000|100.00"));
}

class AjusteRapidoTeste : public BaseEstoque {
protected:
    void SetUp() override
    {
        BaseEstoque::SetUp();
        if (HasFatalFailure())
            return;
        // The quick check refuses a blank NCM and one that is not in this table, so P1 and P2 need
        // a registered one before their orders can pass.
        executarSql({ "insert into NCM (COD_NCM, DESCRICAO) values ('73181500', 'PARAFUSOS')",
            "update PRODUTOS set CODIGO_MERCOSUL = '73181500' where CODIGO in ('P1', 'P2')" });
    }
    static PedidoAjusteRapido pedido(const char* codigo, int filial, bool entrada, const char* qtde)
    {
        // Filled from the product as it stands at the call, so an order differs from the register
        // only in what a test changes afterwards. Updates to the product must come before it.
        const ProdutoAjusteRapido p = Le_Produto_Ajuste_Rapido(QString::fromLatin1(codigo), filial);
        return { QString::fromLatin1(codigo), filial, entrada, QString::fromLatin1(qtde), textoCurto(p.preco), p.ncm,
            p.nome, p.codigoBarras };
    }
};

TEST_F(AjusteRapidoTeste, EstoqueNaoFicaNegativoENadaSeGrava)
{
    executarSql({ "update PRODUTOS set ESTOQUE_ATUAL_FILIAL1 = 3 where CODIGO = 'P2'" });
    const PedidoAjusteRapido saida = pedido("P2", 1, false, "5");
    // The check passes although 3 - 5 would be -2: the stock is tested only when saving, so a
    // caller must look at the result of Grava_Ajuste_Rapido too.
    ASSERT_FALSE(Verifica_Ajuste_Rapido(saida));
    const auto r = Grava_Ajuste_Rapido(saida);
    ASSERT_TRUE(std::holds_alternative<FalhaAjusteRapido>(r));
    EXPECT_EQ(std::get<FalhaAjusteRapido>(r).texto, QStringLiteral("Estoque não pode ficar negativo."));
    EXPECT_EQ(estoque("P2", 1), QStringLiteral("3"));
    EXPECT_EQ(valor(QStringLiteral("select count(*) from AJUST_EST")), QStringLiteral("0"));
    EXPECT_TRUE(auditoria(QStringLiteral("FEZ QUICK")).isEmpty());

    // Below zero already, an exit of 0 is saved and leaves it there.
    executarSql({ "update PRODUTOS set ESTOQUE_ATUAL_FILIAL1 = -2 where CODIGO = 'P2'" });
    const auto zero = Grava_Ajuste_Rapido(pedido("P2", 1, false, "0"));
    ASSERT_TRUE(std::holds_alternative<ResultadoAjusteRapido>(zero));
    EXPECT_EQ(std::get<ResultadoAjusteRapido>(zero).estoque, D("-2"));
    EXPECT_EQ(estoque("P2", 1), QStringLiteral("-2"));
}

// Branch 3 adjusted while logged on branch 1: the row names branch 3, whose column moved.
TEST_F(AjusteRapidoTeste, OutraFilialRegistradaComAFilialQueMoveu)
{
    PedidoAjusteRapido p = pedido("P1", 3, true, "4");
    // The whole list is compared, order included: the direction gives AJU_ENTRADA, and further
    // down a new price adds PRO_REAJ and a new name PRO_EDIT.
    EXPECT_EQ(Direitos_Ajuste_Rapido(p), QStringList { QStringLiteral("AJU_ENTRADA") })
        << "unchanged price and name need no other right";
    const auto r = Grava_Ajuste_Rapido(p);
    ASSERT_TRUE(std::holds_alternative<ResultadoAjusteRapido>(r));
    const ResultadoAjusteRapido& resultado = std::get<ResultadoAjusteRapido>(r);
    EXPECT_EQ(resultado.filial, 3);
    EXPECT_EQ(resultado.estoque, D("4"));
    EXPECT_EQ(resultado.preco, D("4"));
    EXPECT_EQ(estoque("P1", 3), QStringLiteral("4"));
    EXPECT_EQ(estoque("P1", 1), QStringLiteral("100"));
    EXPECT_EQ(valor(QStringLiteral("select FILIAL || ' ' || TIPO_AJUSTE || ' ' || QTDE || ' ' || MOTIVO_AJUSTE from "
                                   "AJUST_EST")),
        QStringLiteral("3 E 4.0000 AJUSTE"));

    // A changed price and name need their rights and are written with their audit lines.
    p.preco = QStringLiteral("4,50");
    p.nome = QStringLiteral("parafuso sextavado");
    p.quantidade = QStringLiteral("1");
    EXPECT_EQ(Direitos_Ajuste_Rapido(p),
        (QStringList { QStringLiteral("AJU_ENTRADA"), QStringLiteral("PRO_REAJ"), QStringLiteral("PRO_EDIT") }));
    ASSERT_TRUE(std::holds_alternative<ResultadoAjusteRapido>(Grava_Ajuste_Rapido(p)));
    EXPECT_EQ(
        valor(QStringLiteral("select NOME from PRODUTOS where CODIGO = 'P1'")), QStringLiteral("PARAFUSO SEXTAVADO"));
    EXPECT_EQ(
        valor(QStringLiteral("select PRECO_VENDA from PCO_PROD where CODIGO_PRODUTO = 'P1'")), QStringLiteral("4,5"));
    // The audit keeps the new price as typed, 4,50, while the price column reads back as 4,5.
    EXPECT_EQ(auditoria(QStringLiteral("REAJUSTOU")).value(0),
        QStringLiteral("REAJUSTOU PCO 1 DE VENDA PROD, PROD P1, PRECO1_ANT=4 NOVO PRECO1=4,50 (AUTORIZADOR=0)"));
}

TEST_F(AjusteRapidoTeste, VerificacoesDosCampos)
{
    executarSql({ "update PRODUTOS set CODIGO_BARRA = '7891000100103', DESATIVADO = 'N' where CODIGO = 'P1'" });
    struct Caso {
        const char *qtde, *preco, *ncm, *barras, *titulo;
    };
    // Each case spoils one field of a good order, so the title tells which check refused it.
    // 7891000100104 differs from P1's barcode only in the check digit: the EAN-13 sum for
    // 789100010010 is 17 + 3 x 10 = 47, which needs 3, not 4. The last case is a well-formed
    // barcode that P1 already has.
    for (const Caso& c :
        { Caso { "123456789012", "1", "73181500", "", "ERRO QTD" }, Caso { "1", "abc", "73181500", "", "ERRO PREÇO" },
            Caso { "1", "1", "", "", "ERRO NCM" }, Caso { "1", "1", "99999999", "", "ERRO NCM" },
            Caso { "1", "1", "73181500", "7891000100104", "CÓDIGO DE BARRAS" },
            Caso { "1", "1", "73181500", "7891000100103", "CÓDIGO DE BARRAS EXISTENTE" } }) {
        PedidoAjusteRapido p = pedido("P2", 1, true, c.qtde);
        p.preco = QString::fromLatin1(c.preco);
        p.ncm = QString::fromLatin1(c.ncm);
        p.codigoBarras = QString::fromLatin1(c.barras);
        const auto falha = Verifica_Ajuste_Rapido(p);
        ASSERT_TRUE(falha) << c.titulo;
        EXPECT_EQ(falha->titulo, QString::fromUtf8(c.titulo));
    }
    // Its own barcode is no duplicate.
    EXPECT_FALSE(Verifica_Ajuste_Rapido(pedido("P1", 1, true, "1")));
    // A product registered without a barcode ("SEM GTIN", as another product is too) has its stock adjusted.
    executarSql({ "update PRODUTOS set CODIGO_BARRA = 'SEM GTIN' where CODIGO in ('P1', 'P2')" });
    PedidoAjusteRapido semGtin = pedido("P2", 1, true, "1");
    semGtin.codigoBarras = QStringLiteral("SEM GTIN");
    EXPECT_FALSE(Verifica_Ajuste_Rapido(semGtin));
    // As the window hands it, its blanks taken out: still no barcode, kept as the register spells it.
    semGtin.codigoBarras = QStringLiteral("SEMGTIN");
    EXPECT_FALSE(Verifica_Ajuste_Rapido(semGtin));
    ASSERT_TRUE(std::holds_alternative<ResultadoAjusteRapido>(Grava_Ajuste_Rapido(semGtin)));
    EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("select CODIGO_BARRA from PRODUTOS where CODIGO = 'P2'")).toString(),
        QStringLiteral("SEM GTIN"));
}

} // namespace
} // namespace pellurix::estoque::teste
