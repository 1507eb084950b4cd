/*
 * Tests the smaller pieces around the turnover tables: the texts that describe the filter, the
 * movement line of the generic product, the freight sum and the database step that creates two
 * indexes. The filter texts need no documents, as they are built from the filter and an option
 * letter. The other tests write their own rows or undo part of the structure, then check the
 * result.
 */
#include "reports/turnover/FreteGiro.h"
#include "reports/turnover/tests/GiroTeste.h"
#include "shared/atualizacao/AtualizacaoBanco.h"

#include <algorithm>
#include <iterator>

namespace pellurix::teste {
namespace {

using LinhasGiro = GiroBase;

TEST_F(LinhasGiro, FaixaCortadaNaLarguraComCodigoENome)
{
    FiltroGiroDeVendas f = filtroGiroInicial(TipoGiro::Produto, 1, t("MATRIZ"));
    f.ProdutoIni = t("10");
    f.ProdutoFim = t("20");
    const DadosGiroDeVendas dados(f, TipoGiro::Produto);
    const QString linha = dados.Texto_Filtro(QLatin1Char('A'), 115);
    // 14 characters of label, 5 of " até " and two halves of 47 make 113. Each half is a code
    // right-aligned in 12, a dash and a name filled up to 34.
    EXPECT_EQ(linha.size(), 113);
    EXPECT_EQ(linha,
        t("Produtos ....:") + QString(10, QLatin1Char(' ')) + t("10-Todos") + QString(29, QLatin1Char(' ')) + t(" até ")
            + QString(10, QLatin1Char(' ')) + t("20-Todos") + QString(29, QLatin1Char(' ')));
    EXPECT_EQ(dados.Texto_Filtro(QLatin1Char('a'), 115), linha);
    // A code longer than its 12 places keeps its first 12 characters, so the dash stays in its
    // column.
    f.ProdutoIni = t("123456789012345");
    EXPECT_TRUE(DadosGiroDeVendas(f, TipoGiro::Produto)
                    .Texto_Filtro(QLatin1Char('A'), 115)
                    .startsWith(t("Produtos ....:123456789012-")));
}

TEST_F(LinhasGiro, TiposStatusEFiltrosDaNFSe)
{
    FiltroGiroDeVendas f = filtroGiroInicial(TipoGiro::NFSe, 1, {});
    f.TipoDocNFe = true;
    f.NFSeDataIni = t("01/06/2024");
    f.NFSeDataFim = t("30/06/2024");
    // Blanks alone count as no description, which is why line M below speaks of all services.
    f.NFSeDescServico = t("   ");
    // Builds a new object on each call from the filter captured by reference, so every change to
    // `f` below shows in the next text.
    const auto linha
        = [&](char letra) { return DadosGiroDeVendas(f, TipoGiro::NFSe).Texto_Filtro(QLatin1Char(letra), 200); };
    EXPECT_EQ(linha('J'), t("Tipo Doc. ...:            -Vendas, NF-e"));
    EXPECT_EQ(linha('K'), t("Quitação ....:            -Todas as Vendas (Fechadas e Quitadas)"));
    EXPECT_EQ(linha('M'), t("Serv. Contém.:            -Todos Serviços"));
    EXPECT_EQ(linha('N'), t("Status ......:            -VALIDADAS, PENDENTES"));
    EXPECT_EQ(linha('L'),
        t("Dt Criação ..:            -01/06/2024") + QString(25, QLatin1Char(' ')) + t(" até ")
            + QString(12, QLatin1Char(' ')) + t("30/06/2024"));
    // With neither status ticked the text is the one for closed sales; only the settled tick on
    // its own changes it to settled.
    f.StatusQuitadas = f.StatusFechadas = false;
    EXPECT_EQ(linha('K'), t("Quitação ....:            -Apenas Fechadas"));
    f.StatusQuitadas = true;
    EXPECT_EQ(linha('K'), t("Quitação ....:            -Apenas Quitadas"));
    f.NFSeDescServico = t("LIMPEZA");
    EXPECT_EQ(linha('M'), t("Serv. Contém.:            -\"LIMPEZA\""));
    // An unknown date type gives an empty text rather than an error, and so does an unknown
    // letter.
    f.NFSeTipoData = t("5");
    EXPECT_EQ(linha('L'), QString());
    EXPECT_EQ(linha('Z'), QString());
}

TEST_F(LinhasGiro, ProdutoGenericoContaCadaItemEFreteSemDocumentoEZero)
{
    // The two items matter: the one service line of 1500 is counted once for each of them, hence
    // 2,0 and 3.000,00.
    gravarDocumentos({ { 401, "PED", 1, 101, 5, "2024-03-01", "Q", "2024-03-01", "N", "N", "01", "100", "0", "0" } },
        { { 401, "P1", "1", "50", "50", "5" }, { 401, "P2", "1", "35", "35", "30" } }, {});
    executarSql({ "INSERT INTO VEN_SERV (CHAVE_TABELA, ORDEM, CODIGO_SERVICO, QTDE, VALOR_UNITARIO) VALUES (401, 1, 2, "
                  "1, 1500)" });
    FiltroGiroDeVendas f = filtroDoAno(TipoGiro::Produto);
    f.DataIni = t("01/03/2024");
    f.DataFim = t("31/03/2024");
    // One service line in an order of two items counts twice, as the movement line always did.
    EXPECT_EQ(DadosGiroDeVendas(f, TipoGiro::Produto).Texto_Produto_Generico(),
        t("Movimentação produto: \"PRODUTO GENERICO\"   -   Qtde Vend.: 2,0   -   Total Liq. Vend.: 3.000,00"));
    // A period without documents must give a sum of zero, without the table having been loaded
    // first.
    f.DataIni = f.DataFim = t("01/01/2020");
    EXPECT_EQ(DadosGiroDeVendas(f, TipoGiro::Produto).SomaFrete(), Decimal());
    EXPECT_EQ(componenteFreteDoEvento(t("ppSummaryBand13BeforePrint")), t("VarCalcFrete"));
    EXPECT_EQ(componenteFreteDoEvento(t("ppSummaryBand12BeforePrint")), QString());
}

TEST_F(LinhasGiro, PassoDeAtualizacaoCriaOsIndicesUmaVez)
{
    const auto indices = [] {
        return valorSql(QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME IN "
                                       "('IX_VEN_BASIC_DATA_QUITACAO', 'IX_VEN_NFS_T1_FIL_SERIE_STATUS')"));
    };
    // A new database already has both indexes, so the step can only be tested after they are
    // dropped.
    ASSERT_EQ(indices(), t("2"));
    // Setting the stored version back to 13 makes step 14 pending again; dropping the indexes
    // alone would leave nothing to run.
    executarSql({ "DROP INDEX IX_VEN_BASIC_DATA_QUITACAO", "DROP INDEX IX_VEN_NFS_T1_FIL_SERIE_STATUS",
        "UPDATE CONFIG SET CONTEUDO = '13' WHERE SECAO_CAMPO = 'GERAL-VERSAO_ESTRUTURA_BANCO'" });
    ASSERT_EQ(indices(), t("0"));
    // The steps up to the one under test: a later one may change a structure this new database already has.
    std::vector<PassoAtualizacao> passos;
    // Both calls must return the same container, otherwise the two iterators would not form a
    // range.
    std::copy_if(Passos_Atualizacao().begin(), Passos_Atualizacao().end(), std::back_inserter(passos),
        [](const PassoAtualizacao& passo) { return passo.versao <= 14; });
    const ResultadoAtualizacao r = Atualiza_Estrutura(passos);
    EXPECT_EQ(r.situacao, ResultadoAtualizacao::Atualizada) << r.erro.toStdString();
    EXPECT_EQ(indices(), t("2"));
    // The second run finds the version already raised and reports the structure as up to date,
    // without trying to create the indexes again.
    EXPECT_EQ(Atualiza_Estrutura(passos).situacao, ResultadoAtualizacao::EmDia);
    EXPECT_EQ(indices(), t("2"));
}

} // namespace
} // namespace pellurix::teste
