/*
 * Checks which provider the manager returns for a provider and version pair, how XML entities are
 * decoded and encoded, and what the ISSNet and ABRASF version 2 providers leave in their responses
 * when an operation cannot finish. Requests and errors are read from response objects that live in
 * the component, so a test that reuses one clears it first. No service is contacted: the ISSNet
 * setup has no address, and the ABRASF double throws when asked for a client, after the request
 * text has been stored.
 */
#include "dfe/core/texto/DFeExcecao.h"
#include "dfe/core/texto/TextoXML.h"
#include "dfe/nfse/escrita/NFSeW_ISSNet204.h"
#include "dfe/nfse/leitura/NFSeR_ISSNet204.h"
#include "dfe/nfse/provedor/GerenciadorProvedores.h"
#include "dfe/nfse/tests/ComponenteHttpsTeste.h"
#include "dfe/nfse/webservice/RespostasNFSe.h"

#include <gtest/gtest.h>

namespace pellurix::dfe::nfse {
namespace {

TEST(GerenciadorNFSe, SoISSNet204TemProvedor)
{
    struct Caso {
        TnfseProvedor provedor;
        TVersaoNFSe versao;
        bool temProvedor;
    };
    // Both halves of the pair matter: ISSNet with another version gives no provider, and neither
    // does version 2.04 with another provider.
    for (const Caso& c : { Caso { proISSNet, ve204, true }, Caso { proISSNet, ve100, false },
             Caso { proISSNet, ve203, false }, Caso { proNenhum, ve204, false }, Caso { proBetha, ve204, false } }) {
        teste::ComponenteTeste componente;
        componente.Conf.Geral.Provedor = c.provedor;
        componente.Conf.Geral.Versao = c.versao;
        const std::shared_ptr<IDfxNFSeXProvider> provedor = TDfxNFSeXProviderManager::GetProvider(componente);
        EXPECT_EQ(bool(provedor), c.temProvedor) << int(c.provedor) << '/' << int(c.versao);
        // The check above does not stop the test, so a null pointer has to be kept out of these
        // lines.
        if (provedor) {
            EXPECT_TRUE(dynamic_cast<TDfxNFSeProviderISSNet204*>(provedor.get()));
            EXPECT_EQ(provedor->GetConfigWebServices().VersaoDados, QStringLiteral("2.04"));
            EXPECT_EQ(provedor->NaturezaOperacaoDescricao(no7),
                QStringLiteral("7 - Exigibilidade Suspensa por Processo Administrativo"));
        }
    }
}

TEST(GerenciadorNFSe, EntidadesXmlNosDoisSentidos)
{
    // The doubly escaped "&amp;lt;" ends as "<", so decoding does not stop at "&lt;". Named and
    // numeric entities are both covered: "&#45;" gives "-", while "&#39;" and "&apos;" give the
    // same quote.
    EXPECT_EQ(DecodificarEntidadesXml(QStringLiteral("&lt;a b=&quot;1&quot;&gt;S&atilde;o &amp;lt; &#45;&#39;&apos;"
                                                     "&Ccedil;&uuml;&lt;/a&gt;")),
        QStringLiteral("<a b=\"1\">São < -''Çü</a>"));
    // With false as second argument the function works the other way and escapes the five reserved
    // characters; the apostrophe comes out as "&#39;", not "&apos;".
    EXPECT_EQ(
        DecodificarEntidadesXml(QStringLiteral("a&b<c>\"d'"), false), QStringLiteral("a&amp;b&lt;c&gt;&quot;d&#39;"));
}

TEST(GerenciadorNFSe, SemEnderecoOProvedorDizQualFalta)
{
    for (const int ambiente : { 1, 2 }) {
        // The section for the municipality names its provider but carries no address, so the
        // failure comes when the client is needed, not when the provider is looked up.
        teste::ProvedorISSNetTeste issnet(QStringLiteral("[5300108]\nProvedor=ISSNet\n"), ambiente);
        issnet.NovaNota(QStringLiteral("1"));
        TNFSeEmiteResponse& r = issnet.Respostas().Emite;
        r.NumeroLote = QStringLiteral("1");
        issnet.Provedor->Emite();
        // Must stop the test on a mismatch, since the next check indexes the first error.
        ASSERT_EQ(r.Erros.Count(), 1);
        EXPECT_EQ(r.Erros[0].Descricao,
            QStringLiteral(
                "Erro de Conexão: Não informado a URL de %1, favor entrar em contato com a Prefeitura ou Provedor.")
                .arg(ambiente == 2 ? QStringLiteral("Homologação") : QStringLiteral("Produção")));
        EXPECT_FALSE(r.Sucesso());
    }
}

// The ABRASF version 2 messages in their base form, over the ISSNet writer, without a service.
class MensagensAbrasf : public teste::ComComponenteTeste, public TDfxNFSeProviderABRASFv2 {
public:
    // The component double comes from the first base class, so it is already constructed when its
    // address goes to the provider base. Swapping the two bases would hand over an object not yet
    // built.
    MensagensAbrasf()
        : TDfxNFSeProviderABRASFv2(&ComponenteDuplo)
    {
        ComponenteDuplo.Conf.Geral.CodigoMunicipio = 5300108;
        ComponenteDuplo.Conf.Geral.Emitente.CNPJ = QStringLiteral("11222333000181");
    }

protected:
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& nfse) override
    {
        // The writer only points at the note, which has to outlive it.
        auto escritor = CriarParaProvedor<TNFSeW_ISSNet204>(*this);
        escritor->NFSe = &nfse;
        return escritor;
    }
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe&) override { return nullptr; }
    std::unique_ptr<TDfxNFSeXWebservice> CriarClienteWebService(TMetodo) override
    {
        // Reached once the request is ready, which lets a test read XmlEnvio without any
        // transport.
        throw EDfxDFeException(QStringLiteral("sem serviço"));
    }
};

TEST(GerenciadorNFSe, MensagensELimitesDoAbrasf2)
{
    auto abrasf = CriarProvedorNFSe<MensagensAbrasf>();
    abrasf->GetConfigSchemas().Validar = false;
    TWebServices& ws = abrasf->ComponenteDuplo.Respostas;
    // Flattens the errors to "code description" strings, so one comparison covers their number,
    // order and text.
    const auto codigos = [](const TNFSeWebserviceResponse& r) {
        QStringList lista;
        for (const TNFSeEventoCollectionItem& e : r.Erros)
            lista << e.Codigo + QLatin1Char(' ') + e.Descricao;
        return lista;
    };

    TNFSeConsultaNFSeResponse& consulta = ws.ConsultaNFSe;
    consulta.Clear();
    consulta.Metodo = tmConsultarNFSePorFaixa;
    // With equal ends, 7 to 7, the range carries just NumeroNfseInicial. Pagina comes out as 1
    // although the test sets no page.
    consulta.InfConsultaNFSe.NumeroInicial = QStringLiteral("7");
    consulta.InfConsultaNFSe.NumeroFinal = QStringLiteral("7");
    abrasf->ConsultaNFSe();
    EXPECT_EQ(consulta.XmlEnvio(),
        QStringLiteral(
            "<ConsultarNfseFaixaEnvio xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><Prestador><CpfCnpj><Cnpj>"
            "11222333000181</Cnpj></CpfCnpj></Prestador><Faixa><NumeroNfseInicial>7</NumeroNfseInicial></Faixa>"
            "<Pagina>1</Pagina></ConsultarNfseFaixaEnvio>"));
    EXPECT_EQ(consulta.Metodo, tmConsultarNFSePorFaixa);

    consulta.Clear();
    // Here the kind of query is given and the method follows from it; in the case above the method
    // was given and is kept.
    consulta.InfConsultaNFSe.TipoConsulta = tcPorChave;
    abrasf->ConsultaNFSe();
    EXPECT_EQ(consulta.Metodo, tmConsultarNFSePorChave);
    EXPECT_EQ(codigos(consulta), QStringList { QStringLiteral("X001 Serviço não implementado pelo Provedor.") });

    TNFSeEmiteResponse& emissao = ws.Emite;
    // One note above the limit of 50 for a batch.
    for (int i = 0; i < 51; ++i)
        abrasf->ComponenteDuplo.Notas.Nova();
    emissao.Clear();
    emissao.NumeroLote = QStringLiteral("1");
    abrasf->Emite();
    EXPECT_EQ(codigos(emissao),
        QStringList {
            QStringLiteral("X003 Conjunto de RPS transmitidos (máximo de 50 RPS) excedido. Quantidade atual: 51") });
    // The limit is checked before the message is built, so nothing is left that could be sent.
    EXPECT_TRUE(emissao.XmlEnvio().isEmpty());

    abrasf->ComponenteDuplo.Notas.Clear();
    abrasf->ComponenteDuplo.Notas.Nova();
    abrasf->ComponenteDuplo.Notas.Nova();
    emissao.Clear();
    // Two notes would fit in a batch; the single mode lowers the maximum to 1.
    emissao.ModoEnvio = meUnitario;
    abrasf->Emite();
    EXPECT_EQ(codigos(emissao),
        QStringList {
            QStringLiteral("X003 Conjunto de RPS transmitidos (máximo de 1 RPS) excedido. Quantidade atual: 2") });

    TNFSeSubstituiNFSeResponse& substituicao = ws.SubstituiNFSe;
    // The two notes of the previous case are still in the component, and a substitution accepts
    // only one.
    substituicao.Clear();
    substituicao.InfCancelamento->NumeroNFSe = QStringLiteral("9");
    substituicao.InfCancelamento->CodigoCancelamento = QStringLiteral("2");
    abrasf->SubstituiNFSe();
    EXPECT_EQ(codigos(substituicao),
        QStringList {
            QStringLiteral("X003 Conjunto de RPS transmitidos (máximo de 1 RPS) excedido. Quantidade atual: 2") });

    // Unlike the operations above, this one reports through an exception and not through the
    // response's errors.
    try {
        abrasf->ConsultarDFe();
        ADD_FAILURE() << "operação não oferecida aceita";
    } catch (const EDfxDFeException& e) {
        EXPECT_EQ(e.mensagem(), QStringLiteral("Serviço não implementado para este provedor."));
    }
    // The status has to return to idle even when the operation throws.
    EXPECT_EQ(abrasf->ComponenteDuplo.Status.back(), int(stNFSeIdle));
}

} // namespace
} // namespace pellurix::dfe::nfse
