#include "dfe/nfse/conversao/Auxiliares.h"
#include "dfe/nfse/conversao/Conversao.h"
#include "testsupport/Literais.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pellurix::dfe::nfse {
namespace {

using ::pellurix::teste::t;

// Every value with a code reads back from it; the n-th value has the n-th code unless the table skips.
template <typename E>
void codigosIdaEVolta(const char* nome, QString (*paraTexto)(E), E (*deTexto)(bool&, const QString&), int quantos)
{
    SCOPED_TRACE(nome);
    for (int i = 0; i < quantos; ++i) {
        const QString codigo = paraTexto(E(i));
        bool ok = false;
        EXPECT_EQ(int(deTexto(ok, codigo)), i) << codigo.toStdString();
        EXPECT_TRUE(ok) << codigo.toStdString();
    }
}

TEST(CodigosNFSe, CadaValorVoltaDoSeuCodigo)
{
    codigosIdaEVolta("natureza", NaturezaOperacaoToStr, StrToNaturezaOperacao, noNenhum);
    codigosIdaEVolta("RegRec", RegRecToStr, StrToRegRec, regMEI + 1);
    codigosIdaEVolta("FrmRec", FrmRecToStr, StrToFrmRec, frmFixoMensal + 1);
    codigosIdaEVolta("tpEmit", tpEmitToStr, StrTotpEmit, 3);
    codigosIdaEVolta("OptanteSN", OptanteSNToStr, StrToOptanteSN, 3);
    codigosIdaEVolta("RegimeApuracaoSN", RegimeApuracaoSNToStr, StrToRegimeApuracaoSN, 3);
    codigosIdaEVolta("cMotivo", cMotivoToStr, StrTocMotivo, 6);
    codigosIdaEVolta("NaoNIF", NaoNIFToStr, StrToNaoNIF, 3);
    codigosIdaEVolta("mdPrestacao", mdPrestacaoToStr, StrTomdPrestacao, 5);
    codigosIdaEVolta("vincPrest", vincPrestToStr, StrTovincPrest, 7);
    codigosIdaEVolta("MecAFComexP", MecAFComexPToStr, StrToMecAFComexP, 9);
    codigosIdaEVolta("MecAFComexT", MecAFComexTToStr, StrToMecAFComexT, 27);
    codigosIdaEVolta("MovTempBens", MovTempBensToStr, StrToMovTempBens, 4);
    codigosIdaEVolta("categ", categToStr, StrTocateg, 5);
    codigosIdaEVolta("objeto", objetoToStr, StrToobjeto, 6);
    codigosIdaEVolta("categVeic", categVeicToStr, StrTocategVeic, 11);
    codigosIdaEVolta("tpDedRed", tpDedRedToStr, StrTotpDedRed, 9);
    codigosIdaEVolta("tribISSQN", tribISSQNToStr, StrTotribISSQN, 4);
    codigosIdaEVolta("tpImunidade", tpImunidadeToStr, StrTotpImunidade, 7);
    codigosIdaEVolta("tpRetISSQN", tpRetISSQNToStr, StrTotpRetISSQN, 3);
    codigosIdaEVolta("tpBM", tpBMToStr, StrTotpBM, 3);
    codigosIdaEVolta("tpSusp", tpSuspToStr, StrTotpSusp, 3);
    codigosIdaEVolta("CSTPisCofins", CSTPisCofinsToStr, StrToCSTPisCofins, 10);
    codigosIdaEVolta("tpRetPisCofins", tpRetPisCofinsToStr, StrTotpRetPisCofins, 3);
    codigosIdaEVolta("indTotTrib", indTotTribToStr, StrToindTotTrib, 2);
    codigosIdaEVolta("TipoFrete", TipoFreteToStr, StrToTipoFrete, 2);
    codigosIdaEVolta("Operacao", OperacaoToStr, StrToOperacao, 5);
    codigosIdaEVolta("Unidade", UnidadeToStr, StrToUnidade, 7);
    codigosIdaEVolta("TipoLancamento", TipoLancamentoToStr, StrToTipoLancamento, 5);
    codigosIdaEVolta("tpEvento", tpEventoToStr, StrTotpEvento, 16);
    codigosIdaEVolta("VersaoNFSe", VersaoNFSeToStr, StrToVersaoNFSe, 9);
}

TEST(CodigosNFSe, CasosDeBorda)
{
    struct Caso {
        const char* nome;
        int valor;
        bool ok;
        int esperado;
        bool okEsperado;
    };
    bool ok = false;
    const auto caso = [&](const char* nome, int valor, int esperado, bool okEsperado) {
        SCOPED_TRACE(nome);
        EXPECT_EQ(valor, esperado);
        EXPECT_EQ(ok, okEsperado);
    };
    caso("natureza vazia", StrToNaturezaOperacao(ok, {}), no0, false);
    caso("natureza 16", StrToNaturezaOperacao(ok, QStringLiteral("16")), no0, false);
    caso("natureza 017", StrToNaturezaOperacao(ok, QStringLiteral("017")), no0, false);
    caso("natureza 51", StrToNaturezaOperacao(ok, QStringLiteral("51")), no51, true);
    caso("RegRec vazio", StrToRegRec(ok, {}), regNenhum, true);
    caso("RegRec 01", StrToRegRec(ok, QStringLiteral("01")), regNenhum, false);
    caso("FrmRec 02", StrToFrmRec(ok, QStringLiteral("02")), frmNenhum, false);
    caso("lançamento c", StrToTipoLancamento(ok, QStringLiteral("c")), tlCancelado, true);
    caso("versão 2.04", StrToVersaoNFSe(ok, QStringLiteral("2.04")), ve204, true);
    caso("versão 2,04", StrToVersaoNFSe(ok, QStringLiteral("2,04")), ve100, false);
    caso("versão com branco", StrToVersaoNFSe(ok, QStringLiteral(" 2.04")), ve100, false);
    caso("imunidade vazia", StrTotpImunidade(ok, {}), timNenhum, true);
    caso("retenção PIS/COFINS vazia", StrTotpRetPisCofins(ok, {}), trpcNenhum, true);
    caso("evento e305103", StrTotpEvento(ok, QStringLiteral("e305103")), teDesbloqueioPorOficio, true);
    caso("evento sem e", StrTotpEvento(ok, QStringLiteral("305103")), teCancelamento, false);

    EXPECT_EQ(NaturezaOperacaoToStr(noNenhum), QString());
    EXPECT_EQ(NaturezaOperacaoToStr(no17), QStringLiteral("17"));
    EXPECT_EQ(tpRetPisCofinsToStr(trpcNenhum), QString());
    EXPECT_EQ(OptanteSNToDesc(osnOptanteMEEPP), QStringLiteral("ME/EPP"));
    EXPECT_EQ(OptanteSNToStr(osnOptanteMEEPP), QStringLiteral("3"));
    EXPECT_EQ(MetodoToStr(tmConsultarParam), t("Consultar Parâmetros"));
    EXPECT_EQ(MetodoNFSeToStr(3), QStringLiteral("Consultar NFSe Por Rps"));
    EXPECT_EQ(MetodoNFSeToStr(8), QStringLiteral("Cancelar NFSe"));
    EXPECT_EQ(MetodoNFSeToStr(25), QString());
    EXPECT_EQ(ModoEnvioToStr(meUnitario), QStringLiteral("Gerar NFSe"));
    EXPECT_EQ(tpEventoToDesc(teDesbloqueioPorOficio), t("Desbloqueio de NFS-e por Ofício"));
    EXPECT_EQ(tpConsultaToStr(tcPorChave), QStringLiteral("7"));
    EXPECT_EQ(ParamMunicToStr(pmBeneficios), QStringLiteral("Beneficios"));
}

TEST(CodigosNFSe, ProvedorPeloNome)
{
    EXPECT_EQ(StrToProvedor(QStringLiteral("ISSNet")), proISSNet);
    EXPECT_EQ(StrToProvedor(QStringLiteral("issnet")), proISSNet);
    EXPECT_EQ(StrToProvedor(QStringLiteral("ISSNet ")), proNenhum);
    EXPECT_EQ(StrToProvedor(QString()), proNenhum);
    EXPECT_EQ(StrToProvedor(QStringLiteral("WebISS")), proWebISS);
    EXPECT_EQ(StrToProvedor(QStringLiteral("PadraoNacional")), proPadraoNacional);
    EXPECT_EQ(StrToProvedor(QStringLiteral("geNFe")), progeNFe);
}

TEST(CodigosNFSe, Paises)
{
    EXPECT_EQ(CodigoPaisToSiglaISO2(1058), QStringLiteral("BR"));
    EXPECT_EQ(CodigoPaisToSiglaISO2(0), QStringLiteral("ZZ"));
    EXPECT_EQ(CodigoPaisToSiglaISO2(8907), QStringLiteral("ZM"));
    EXPECT_EQ(SiglaISO2ToCodigoPais(QStringLiteral("BR")), 1058);
    EXPECT_EQ(SiglaISO2ToCodigoPais(QStringLiteral("br")), 0);
    EXPECT_EQ(SiglaISO2ToCodigoPais(QStringLiteral("AF")), 132);
}

TEST(CodigosNFSe, NomeLongoDaNFSe)
{
    const QString nome
        = GerarNomeNFSe(53, QStringLiteral("12345678000195"), 56, QDateTime(QDate(2024, 3, 5), QTime(10, 0)), 123);
    EXPECT_EQ(nome, QStringLiteral("532403123456780001955600000000000012") + QStringLiteral("3"));
    EXPECT_EQ(nome.size(), 37);
    // A number wider than its room keeps its first digits.
    EXPECT_TRUE(GerarNomeNFSe(530, QString(), 56, QDateTime(QDate(2024, 3, 5), QTime()), 1)
                    .startsWith(QStringLiteral("532403")));
}

TEST(CodigosNFSe, ConteudoDeUmElemento)
{
    const QString simples = QStringLiteral("<a><CancelarNfseEnvio><Pedido>1</Pedido></CancelarNfseEnvio></a>");
    EXPECT_EQ(ExtrairConteudoTag(simples, QStringLiteral("CancelarNfseEnvio"), false, false),
        QStringLiteral("<Pedido>1</Pedido>"));
    EXPECT_EQ(ExtrairConteudoTag(simples, QStringLiteral("CancelarNfseEnvio"), true, false),
        QStringLiteral("<CancelarNfseEnvio><Pedido>1</Pedido></CancelarNfseEnvio>"));

    const QString prefixado
        = QStringLiteral("<ns2:CancelarNfseEnvio xmlns:ns2=\"x\"><ns2:Pedido>1 </ns2:Pedido></ns2:CancelarNfseEnvio>");
    EXPECT_EQ(ExtrairConteudoTag(prefixado, QStringLiteral("CancelarNfseEnvio"), false, true),
        QStringLiteral("<ns2:Pedido>1 </ns2:Pedido>"));
    EXPECT_EQ(ExtrairConteudoTag(prefixado, QStringLiteral("CancelarNfseEnvio"), false, false), QString());
    EXPECT_EQ(ExtrairConteudoTag(prefixado, QStringLiteral("CancelarNfseEnvio"), true, true), prefixado);
    EXPECT_EQ(ExtrairConteudoTag(simples, QStringLiteral("Outro"), false, true), QString());
}

TEST(CodigosNFSe, DescricaoDoArquivoAoLadoDoPrograma)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("TabServicos.txt"));
    EXPECT_EQ(ObterDescricaoServico(QStringLiteral("0105"), arquivo), QString());

    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Windows-1252: "Análise" and "serviço" with their accents as single bytes.
    f.write("0105\r\n"
            "01051 Licenciamento 0105\r\n"
            "0107 Suporte t\xe9"
            "cnico\r\n"
            "1401 Lubrifica\xe7\xe3o e limpeza\r\n");
    f.close();
    // The line with the code alone gives nothing; the next line holding it wins, losing only the first occurrence.
    EXPECT_EQ(ObterDescricaoServico(QStringLiteral("0105"), arquivo), QStringLiteral("1 Licenciamento 0105"));
    EXPECT_EQ(ObterDescricaoServico(QStringLiteral("0107"), arquivo), t("Suporte técnico"));
    EXPECT_EQ(ObterDescricaoServico(QStringLiteral("1401"), arquivo), t("Lubrificação e limpeza"));
    EXPECT_EQ(ObterDescricaoServico(QString(), arquivo), QString());
}

} // namespace
} // namespace pellurix::dfe::nfse
