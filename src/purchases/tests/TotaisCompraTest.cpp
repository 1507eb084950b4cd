#include "purchases/TotaisCompra.h"

#include "purchases/ControleBotoes.h"

#include <gtest/gtest.h>

namespace pellurix::compras {
namespace {

Decimal totaisDec(const char* texto)
{
    return Decimal::fromString(QString::fromLatin1(texto));
}

// CIF and ICMS DIF are shown and stored, never added.
TEST(TotaisCompra, TotalNFSomaOsEncargosMenosODescontoSemCIFNemDIF)
{
    TotaisCabecalho t;
    t.produtos = Decimal(1000);
    t.icmsSubst = Decimal(50);
    t.freteFob = Decimal(30);
    t.seguro = Decimal(10);
    t.despesas = Decimal(5);
    t.ipi = Decimal(20);
    t.desconto = Decimal(15);
    t.freteCif = Decimal(40);
    t.icmsDif = Decimal(7);
    EXPECT_EQ(Calcula_Total_NF(t), Decimal(1100));
    EXPECT_EQ(Converte_Em_String(totaisDec("1000.004")), QStringLiteral("1.000,00"));
    EXPECT_EQ(Converte_Em_String(totaisDec("1234567.005")), QStringLiteral("1.234.567,01"));
}

// 100,00 of freight over lines worth 1/3 and 2/3 of the base: every charge sums back to the header's exactly.
TEST(TotaisCompra, RateioSomaExatamenteOValorDoCabecalho)
{
    QList<ItemCompra> itens(2);
    itens[0].qtde = Decimal(1);
    itens[0].valorUnitario = Decimal(10);
    itens[1].qtde = Decimal(2);
    itens[1].valorUnitario = Decimal(10);
    TotaisCabecalho cab;
    cab.freteFob = Decimal(100);
    cab.seguro = totaisDec("0.01");
    cab.despesas = Decimal(7);
    cab.desconto = totaisDec("33.33");
    ASSERT_TRUE(Rateia_Valores_Itens(itens, cab));
    EXPECT_EQ(itens[0].frete, totaisDec("33.33333333"));
    EXPECT_EQ(itens[0].frete + itens[1].frete, Decimal(100));
    EXPECT_EQ(itens[0].seguro + itens[1].seguro, totaisDec("0.01"));
    EXPECT_EQ(itens[0].despesas + itens[1].despesas, Decimal(7));
    EXPECT_EQ(itens[0].percOutrasDesp + itens[1].percOutrasDesp, Decimal(7));
    EXPECT_EQ(itens[0].desconto + itens[1].desconto, totaisDec("33.33"));

    // Lines without price or quantity leave nothing to share by: nothing changes.
    QList<ItemCompra> zeradas(2);
    zeradas[0].frete = Decimal(5);
    EXPECT_FALSE(Rateia_Valores_Itens(zeradas, cab));
    EXPECT_EQ(zeradas[0].frete, Decimal(5));
    EXPECT_EQ(zeradas[1].frete, Decimal());
}

// The panel adds the line's values as they stand; " Custo" divides them by the quantity.
TEST(TotaisCompra, CustoDoBotaoDivideAsParcelasPelaQuantidade)
{
    ItemCompra i;
    i.qtde = Decimal(2);
    i.valorUnitario = Decimal(10);
    i.vrIcmsSubst = Decimal(4);
    EXPECT_EQ(Custo_Unitario_Pelo_Item(i), Decimal(12));
    i.desconto = Decimal(1);
    i.ipi = totaisDec("-3"); // a negative part is not counted
    EXPECT_EQ(Custo_Unitario_Pelo_Item(i), totaisDec("11.5"));
    i.qtde = Decimal();
    EXPECT_EQ(Custo_Unitario_Pelo_Item(i), Decimal(10));
}

// Header totals from the lines, unless the lines sum below what the header was typed with.
TEST(TotaisCompra, TotalizaItensRespeitaOTotalDigitado)
{
    QList<ItemCompra> itens(2);
    itens[0].valorTotal = Decimal(100);
    itens[0].aliquotaIcms = Decimal(18);
    itens[0].vrIcmsSubst = Decimal(4);
    itens[1].valorTotal = Decimal(50);
    itens[1].frete = Decimal(3);
    TotaisCabecalho atuais;
    atuais.freteCif = Decimal(9);
    const std::optional<TotaisCabecalho> t = Totaliza_Itens(itens, atuais, Decimal(150));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->produtos, Decimal(150));
    EXPECT_EQ(t->icms, Decimal(18));
    EXPECT_EQ(t->icmsSubst, Decimal(4));
    EXPECT_EQ(t->freteFob, Decimal(3));
    EXPECT_EQ(t->freteCif, Decimal());
    EXPECT_FALSE(Totaliza_Itens(itens, atuais, totaisDec("150.01")));
}

// The enabling of the screen's controls by state, as the table of the screen.
TEST(TotaisCompra, ControleBotoesPorEstado)
{
    struct Linha {
        EstadoTela estado;
        bool prosseguir, cancelar, novo, alterar, excluir, gravar, itens, grades, limpa, campos;
        std::optional<bool> importar;
    };
    const Linha tabela[] = {
        { EstadoTela::Insercao, true, true, false, false, false, true, true, true, true, true, true },
        { EstadoTela::Edicao, true, true, false, false, false, true, true, true, false, true, false },
        { EstadoTela::Browser, true, false, true, true, true, false, false, false, true, false, true },
        { EstadoTela::Inativo, false, false, true, false, false, false, false, false, true, false, std::nullopt },
    };
    for (const Linha& l : tabela) {
        SCOPED_TRACE(Texto_Estado_Tela(l.estado).toStdString());
        const ControlesTela c = ControleBotoes(l.estado);
        EXPECT_EQ(c.prosseguir, l.prosseguir);
        EXPECT_EQ(c.cancelar, l.cancelar);
        EXPECT_EQ(c.novoConsultar, l.novo);
        EXPECT_EQ(c.alterar, l.alterar);
        EXPECT_EQ(c.excluirEspelho, l.excluir);
        EXPECT_EQ(c.gravar, l.gravar);
        EXPECT_EQ(c.botoesItens, l.itens);
        EXPECT_EQ(c.botoesPagamentos, l.itens);
        EXPECT_EQ(c.gradesGravaveis, l.grades);
        EXPECT_EQ(c.limparCampos, l.limpa);
        EXPECT_EQ(c.camposHabilitados, l.campos);
        EXPECT_EQ(c.importar, l.importar);
    }
}

} // namespace
} // namespace pellurix::compras
