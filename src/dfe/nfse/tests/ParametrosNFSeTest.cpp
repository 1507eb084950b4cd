#include "dfe/core/componente/IniMemoria.h"
#include "dfe/nfse/configuracao/ConfigProvedor.h"
#include "dfe/nfse/configuracao/ServicosNFSe.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pellurix::dfe::nfse {
namespace {

TEST(ParametrosNFSe, LinhaDeParametros)
{
    TDfxNFSeXConfigParams params;
    params.SetAsString(QStringLiteral("NaoFormatarItemServico:|Dividir100:"));
    EXPECT_TRUE(params.TemParametro(QStringLiteral("NaoFormatarItemServico")));
    EXPECT_TRUE(params.TemParametro(QStringLiteral(" dividir100 ")));
    EXPECT_FALSE(params.TemParametro(QStringLiteral("Aliquota2Casas")));
    EXPECT_EQ(params.ValorParametro(QStringLiteral("Dividir100")), QString());

    params.SetAsString(QStringLiteral("Assinar:AssRpsGerarNFSe,AssCancelarNFSe"));
    EXPECT_TRUE(params.ParamTemValor(QStringLiteral("Assinar"), QStringLiteral("AssCancelarNFSe")));
    EXPECT_TRUE(params.ParamTemValor(QStringLiteral("Assinar"), QStringLiteral("AssRps")));
    EXPECT_FALSE(params.ParamTemValor(QStringLiteral("Assinar"), QStringLiteral("AssLoteRps")));
    // A second line replaces the first.
    EXPECT_FALSE(params.TemParametro(QStringLiteral("Dividir100")));

    params.SetAsString(QStringLiteral("  ParametroExtra:eletron=1  "));
    EXPECT_EQ(params.ValorParametro(QStringLiteral("ParametroExtra")), QStringLiteral("eletron=1"));

    params.SetAsString(QString());
    EXPECT_TRUE(params.Parametros().isEmpty());
    EXPECT_FALSE(params.TemParametro(QStringLiteral("ParametroExtra")));
    EXPECT_FALSE(params.ParamTemValor(QStringLiteral("ParametroExtra"), QString()));
}

const char* const kIniParametrosTeste = R"([5300108]
Nome=Brasília
UF=DF
Provedor=ISSNet
Versao=2.04
ProRecepcionar=https://municipio/producao
HomRecepcionar=https://municipio/homologacao

[5300109]
ProRecepcionar=https://outro/producao
ProCancelarNFSe=https://outro/cancelar
Params=Aliquota2Casas:

[ISSNet]
ProRecepcionar=https://provedor/producao
HomRecepcionar=https://provedor/homologacao
HomCancelarNFSe=https://provedor/cancelar
HomLinkURL=https://provedor/link?n=%NumeroNFSe%
ProXMLNameSpace=http://www.abrasf.org.br/nfse.xsd
Params=Dividir100:
)";

TEST(ParametrosNFSe, SoARecepcaoServeTodasAsOperacoes)
{
    const TIniMemoria ini(QString::fromUtf8(kIniParametrosTeste));
    TConfigWebServices ws;
    TConfigGeral geral;
    CarregarURL(ini, QStringLiteral("5300108"), QStringLiteral("ISSNet"), false, ws, geral);
    for (const QString* endereco : { &ws.Producao.Recepcionar, &ws.Producao.CancelarNFSe, &ws.Producao.ConsultarSeqRps,
             &ws.Producao.ConsultarNFSePorFaixa, &ws.Producao.TesteEnvio })
        EXPECT_EQ(*endereco, QStringLiteral("https://municipio/producao"));
    EXPECT_EQ(ws.Homologacao.CancelarNFSe, QStringLiteral("https://municipio/homologacao"));
    // What the municipality leaves out comes from the provider.
    EXPECT_EQ(ws.Homologacao.LinkURL, QStringLiteral("https://provedor/link?n=%NumeroNFSe%"));
    EXPECT_EQ(ws.Producao.XMLNameSpace, QStringLiteral("http://www.abrasf.org.br/nfse.xsd"));
    EXPECT_TRUE(geral.Params.TemParametro(QStringLiteral("Dividir100")));
    EXPECT_EQ(ini.ReadString(QStringLiteral("5300108"), QStringLiteral("nome")), QStringLiteral("Brasília"));
}

TEST(ParametrosNFSe, GrupoSemRecepcaoVemInteiroDoProvedor)
{
    const TIniMemoria ini(QString::fromUtf8(kIniParametrosTeste));
    TConfigWebServices ws;
    TConfigGeral geral;
    CarregarURL(ini, QStringLiteral("5300109"), QStringLiteral("ISSNet"), false, ws, geral);
    EXPECT_EQ(ws.Producao.CancelarNFSe, QStringLiteral("https://outro/cancelar"));
    EXPECT_EQ(ws.Producao.GerarNFSe, QStringLiteral("https://outro/producao"));
    EXPECT_EQ(ws.Homologacao.Recepcionar, QStringLiteral("https://provedor/homologacao"));
    EXPECT_EQ(ws.Homologacao.CancelarNFSe, QStringLiteral("https://provedor/cancelar"));
    EXPECT_EQ(ws.Homologacao.GerarNFSe, QStringLiteral("https://provedor/homologacao"));
    EXPECT_TRUE(geral.Params.TemParametro(QStringLiteral("Aliquota2Casas")));
    EXPECT_FALSE(geral.Params.TemParametro(QStringLiteral("Dividir100")));

    // The national standard always reads its addresses from the provider's section.
    CarregarURL(ini, QStringLiteral("5300109"), QStringLiteral("ISSNet"), true, ws, geral);
    EXPECT_EQ(ws.Producao.CancelarNFSe, QStringLiteral("https://provedor/producao"));
}

TEST(ParametrosNFSe, TabelaQueOProgramaLevaOuArquivoQueASubstitui)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(kArquivoServicosNFSe);
    const TIniMemoria ini(TextoServicosNFSe(arquivo));
    EXPECT_EQ(ini.ReadString(QStringLiteral("5300108"), QStringLiteral("Nome")), QStringLiteral("Brasilia"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("5300108"), QStringLiteral("UF")), QStringLiteral("DF"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("5300108"), QStringLiteral("Provedor")), QStringLiteral("ISSNet"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("5300108"), QStringLiteral("Versao")), QStringLiteral("2.04"));
    EXPECT_TRUE(ini.SectionExists(QStringLiteral("ISSNet")));
    TConfigWebServices ws;
    TConfigGeral geral;
    CarregarURL(ini, QStringLiteral("5300108"), QStringLiteral("ISSNet"), false, ws, geral);
    EXPECT_EQ(ws.Producao.XMLNameSpace, QStringLiteral("http://www.abrasf.org.br/nfse.xsd"));
    EXPECT_TRUE(geral.Params.Parametros().isEmpty());

    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[5300108]\r\nNome=Bras\xedlia\r\nProRecepcionar=https://instalacao/producao\r\n");
    f.close();
    const TIniMemoria substituto(TextoServicosNFSe(arquivo));
    EXPECT_EQ(substituto.ReadString(QStringLiteral("5300108"), QStringLiteral("Nome")), QStringLiteral("Brasília"));
    EXPECT_EQ(substituto.ReadString(QStringLiteral("5300108"), QStringLiteral("ProRecepcionar")),
        QStringLiteral("https://instalacao/producao"));
    EXPECT_FALSE(substituto.SectionExists(QStringLiteral("ISSNet")));
}

} // namespace
} // namespace pellurix::dfe::nfse
