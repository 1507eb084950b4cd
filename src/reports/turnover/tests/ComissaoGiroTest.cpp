#include "reports/turnover/tests/GiroTeste.h"

namespace pellurix::teste {
namespace {

// Seller 5 earns 2 % on A VISTA (1), 1 % on BOLETO (8), 3 % on the credit card (4); P1 is of the 5 %
// commission group, P2 of none. Every sale of 2024, branch 1.
const std::vector<GiroDoc> kComissaoDocs {
    { 201, "PED", 1, 101, 5, "2024-02-01", "Q", "2024-02-01", "N", "N", "01", "100", "0", "0" },
    { 202, "PED", 1, 101, 5, "2024-02-02", "Q", "2024-02-02", "N", "N", "01", "100", "0", "0" },
    { 203, "PED", 1, 101, 5, "2024-02-03", "Q", "2024-02-03", "N", "N", "01", "100", "0", "0" },
    { 204, "PED", 1, 101, 5, "2024-02-04", "Q", "2024-02-04", "N", "N", "01", "0", "0", "0" },
    { 205, "PED", 1, 101, 5, "2024-02-05", "Q", "2024-02-05", "N", "N", "01", "80", "0", "0" },
    { 206, "PED", 1, 101, 5, "2024-02-06", "Q", "2024-02-06", "N", "N", "01", "90", "0", "0", "10", "0" },
    { 207, "PED", 1, 101, 5, "2024-02-07", "Q", "2024-02-07", "N", "N", "01", "90", "0", "0", "0", "10" },
    { 208, "PED", 1, 101, 5, "2024-02-08", "Q", "2024-02-08", "N", "N", "01", "45", "0", "0" },
};
const std::vector<GiroItem> kComissaoItens {
    { 201, "P1", "10", "100", "100", "5" },
    { 202, "P1", "6", "60", "60", "5" },
    { 202, "P2", "1", "40", "40", "30" },
    { 203, "P2", "2", "100", "100", "30" },
    { 204, "P1", "1", "0", "0", "5" },
    { 205, "P2", "1", "80", "80", "30" },
    { 206, "P2", "1", "100", "90", "30" },
    { 207, "P2", "1", "100", "90", "30" },
    { 208, "P2", "1", "45", "45", "30" },
};
const std::vector<GiroPlano> kComissaoPlanos {
    { 201, 1, "100" },
    { 202, 1, "100" },
    { 203, 8, "50" },
    { 203, 4, "50" },
    { 204, 1, "0" },
    { 206, 1, "90" },
    { 207, 1, "90" },
    { 208, 8, "33.5" },
    { 208, 4, "11.5" },
};

class ComissaoGiro : public GiroBase {
protected:
    DadosGiroDeVendas documentos(const QString& planoIni = {}, const QString& planoFim = {})
    {
        gravarDocumentos(kComissaoDocs, kComissaoItens, kComissaoPlanos);
        FiltroGiroDeVendas f = filtroDoAno(TipoGiro::Documento);
        f.DataIni = QStringLiteral("01/02/2024");
        f.DataFim = QStringLiteral("29/02/2024");
        f.PlanoPgtoIni = planoIni;
        f.PlanoPgtoFim = planoFim;
        DadosGiroDeVendas dados(f, TipoGiro::Documento);
        EXPECT_TRUE(dados.AtualizaGiroVenda());
        return dados;
    }
};

TEST_F(ComissaoGiro, PorGrupoDoProdutoTaxaDoVendedorPorPlanoEDescontos)
{
    const DadosGiroDeVendas dados = documentos();
    struct Caso {
        const char* chave;
        const char* comissao;
        const char* aliquota;
    };
    const Caso casos[] = {
        { "201", "5", "5" }, // all items of the 5 % group
        { "202", "3.8", "3.8" }, // 60 at 5 % + 40 at the seller's 2 %
        { "203", "2", "2" }, // no group: 50 at 1 % + 50 at 3 %
        { "204", "0", "0" }, // net total 0
        { "205", "0", "0" }, // no plan rows
    };
    const TabelaGiro& tab = dados.tabela();
    for (const Caso& c : casos) {
        const int linha = linhaCom(tab, QStringLiteral("CHAVE_TABELA"), t(c.chave));
        ASSERT_GE(linha, 0) << c.chave;
        EXPECT_EQ(tab.decimal(linha, QStringLiteral("VALOR_COMISSAO")), d(c.comissao)) << c.chave;
        EXPECT_EQ(tab.decimal(linha, QStringLiteral("ALIQ_COMISSAO")), d(c.aliquota)) << c.chave;
    }
    // 10 % off and 10,00 off a sale of 90,00 are the same discount, seen both ways.
    for (const char* chave : { "206", "207" }) {
        const int linha = linhaCom(tab, QStringLiteral("CHAVE_TABELA"), t(chave));
        EXPECT_EQ(tab.decimal(linha, QStringLiteral("DESC_PERC_TOTAL")), d("10")) << chave;
        EXPECT_EQ(tab.decimal(linha, QStringLiteral("DESC_VALOR_TOTAL")), d("10")) << chave;
    }
}

TEST_F(ComissaoGiro, FaixaDePlanosTiraQuemPagouForaDelaESoComAsDuasPontas)
{
    const auto chaves = [](const DadosGiroDeVendas& dados) {
        QStringList lista;
        for (int i = 0; i < dados.tabela().linhas(); ++i)
            lista << dados.tabela().texto(i, QStringLiteral("CHAVE_TABELA"));
        lista.sort();
        return lista;
    };
    // Plans 1 to 3: the sale paid by slip (8) and card (4) goes; the one without plan rows stays.
    EXPECT_EQ(chaves(documentos(t("1"), t("3"))),
        QStringList({ t("201"), t("202"), t("204"), t("205"), t("206"), t("207") }));
}

// Sale 206 (90,00 cash, 10 % of discount) earns its seller's 2 % on A VISTA by the band the rate was registered with:
// a rate without a band (both limits empty or 0, as the employee screen stores them) holds for every discount, a band
// only within it; by document and by salesperson alike.
TEST_F(ComissaoGiro, FaixaDeDescontoIgualPorDocumentoEPorVendedor)
{
    gravarDocumentos(kComissaoDocs, kComissaoItens, kComissaoPlanos);
    struct Caso {
        const char* de;
        const char* ate;
        const char* comissao;
    };
    const Caso casos[] = {
        { "NULL", "NULL", "1.8" },
        { "0", "0", "1.8" },
        { "0", "10", "1.8" },
        { "0", "5", "0" },
        { "11", "20", "0" },
    };
    for (const Caso& c : casos) {
        gravar(QStringLiteral("UPDATE FUNCIONA_COMISSAO SET DESCONTO_MAXIMO_DE = %1, DESCONTO_MAXIMO_ATE = %2 WHERE "
                              "CODIGO_FUNCIONA = 5 AND CODIGO_PLANO_PG = 1")
                   .arg(QLatin1String(c.de), QLatin1String(c.ate)),
            {});
        const QString faixa = QStringLiteral("%1 a %2").arg(QLatin1String(c.de), QLatin1String(c.ate));
        const auto doDia = [](TipoGiro tipo) {
            FiltroGiroDeVendas f = filtroDoAno(tipo);
            f.DataIni = f.DataFim = QStringLiteral("06/02/2024");
            return f;
        };
        DadosGiroDeVendas porDocumento(doDia(TipoGiro::Documento), TipoGiro::Documento);
        ASSERT_TRUE(porDocumento.AtualizaGiroVenda()) << faixa.toStdString();
        const int linha = linhaCom(porDocumento.tabela(), QStringLiteral("CHAVE_TABELA"), t("206"));
        ASSERT_GE(linha, 0);
        EXPECT_EQ(porDocumento.tabela().decimal(linha, QStringLiteral("VALOR_COMISSAO")), d(c.comissao))
            << faixa.toStdString();

        DadosGiroDeVendas porVendedor(doDia(TipoGiro::Vendedor), TipoGiro::Vendedor);
        ASSERT_TRUE(porVendedor.AtualizaGiroVenda()) << faixa.toStdString();
        EXPECT_EQ(porVendedor.tabela().soma(QStringLiteral("COMISSAO")), d(c.comissao)) << faixa.toStdString();
    }
}

// Sale 208 pays 33,50 by slip (1 %: 0,335) and 11,50 by card (3 %: 0,345): 0,68 once rounded, by document and by
// salesperson alike (each plan to the cent would make 0,69).
TEST_F(ComissaoGiro, ComissaoDaVendaArredondadaUmaVezEmCadaTipo)
{
    gravarDocumentos(kComissaoDocs, kComissaoItens, kComissaoPlanos);
    const auto doDia = [](TipoGiro tipo) {
        FiltroGiroDeVendas f = filtroDoAno(tipo);
        f.DataIni = f.DataFim = QStringLiteral("08/02/2024");
        return f;
    };
    DadosGiroDeVendas porDocumento(doDia(TipoGiro::Documento), TipoGiro::Documento);
    ASSERT_TRUE(porDocumento.AtualizaGiroVenda());
    EXPECT_EQ(porDocumento.tabela().soma(QStringLiteral("VALOR_COMISSAO")), d("0.68"));
    DadosGiroDeVendas porVendedor(doDia(TipoGiro::Vendedor), TipoGiro::Vendedor);
    ASSERT_TRUE(porVendedor.AtualizaGiroVenda());
    EXPECT_EQ(porVendedor.tabela().soma(QStringLiteral("COMISSAO")), d("0.68"));
}

TEST_F(ComissaoGiro, SoUmaPontaDaFaixaNaoTiraNada)
{
    EXPECT_EQ(documentos(t("1"), {}).tabela().linhas(), int(kComissaoDocs.size()));
}

} // namespace
} // namespace pellurix::teste
