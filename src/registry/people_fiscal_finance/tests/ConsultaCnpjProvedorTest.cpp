/*
 * Checks that three CNPJ providers with differently shaped answers end up in the same customer
 * fields, and that their failures surface in a uniform way. The fixture replaces the HTTP request
 * with a canned answer, so no network is used, and records the address asked. A query object
 * parses the answer and Campos_Cliente turns it into the fields compared. The last test needs no
 * database: it covers which documents are refused before a query and which message a failure
 * produces at each stage.
 */
#include "registry/people_fiscal_finance/ConsultaCnpjProvedor.h"

#include "registry/people_fiscal_finance/ConsultaCnpj.h"
#include "registry/people_fiscal_finance/ConsultaCnpjCliente.h"
#include "shared/core/Erros.h"
#include "testsupport/AmbienteTeste.h"

namespace pellurix {
namespace {

// The providers' answers come from a recorded request: the address asked and the answer given.
class ConsultaCnpjProvedor : public BancoTeste {
protected:
    // The installed request function captures this fixture, so it has to be removed before the
    // fixture is destroyed; otherwise a later request would use a dead object.
    void TearDown() override
    {
        definirRequisicaoHttp({});
        BancoTeste::TearDown();
    }
    // Installs the answer for the requests that follow, until the next call. The function keeps
    // the pointer to the body and converts it only when asked, so the text must outlive the query;
    // the string literals used here do.
    void responder(bool ok, const char* corpo)
    {
        definirRequisicaoHttp([this, ok, corpo](const QString& url) {
            urlPedida = url;
            return RespostaHttp { ok, QString::fromUtf8(corpo) };
        });
    }
    // Address of the latest request, written by the installed function.
    QString urlPedida;
};

TEST_F(ConsultaCnpjProvedor, CadaProvedorPreencheOsMesmosCampos)
{
    // ReceitaWS sends only the city name and state, so its IBGE code has to come from this row.
    // The delete avoids a second city with the same code if one is already registered.
    executarSql({ "delete from CIDADE where CODIGO_MUNICIPIO_NFE = 3550308",
        "insert into CIDADE (CODIGO_MUNICIPIO_NFE, NOME_MUNICIPIO, UF, UF_SIGLA) values (3550308, 'SAO PAULO', 35, "
        "'SP')" });
    // The same company in three shapes. BrasilAPI separates the street type from the street and
    // joins area code and phone. ReceitaWS joins the street, punctuates the CEP and puts two
    // phones in one text. CNPJWS nests the establishment, city and state, separates the area code
    // and sends null for an empty complement.
    const struct {
        int provedor;
        const char* url;
        const char* corpo;
    } casos[] = {
        { TDfxConsultaCNPJ::BrasilAPI, "https://brasilapi.com.br/api/cnpj/v1/11222333000181",
            R"({"cnpj":"11222333000181","razao_social":"ACME, COMERCIO LTDA","nome_fantasia":"ACME",)"
            R"("descricao_tipo_de_logradouro":"AVENIDA","logradouro":"PAULISTA","numero":"100","complemento":"",)"
            R"("bairro":"BELA VISTA","municipio":"SAO PAULO","uf":"SP","cep":"01310100",)"
            R"("codigo_municipio_ibge":3550308,"ddd_telefone_1":"1133334444","email":"acme@acme.com.br"})" },
        { TDfxConsultaCNPJ::ReceitaWS, "https://receitaws.com.br/v1/cnpj/11222333000181",
            R"({"status":"OK","nome":"ACME, COMERCIO LTDA","fantasia":"ACME","logradouro":"AVENIDA PAULISTA",)"
            R"("numero":"100","complemento":"","bairro":"BELA VISTA","municipio":"SAO PAULO","uf":"SP",)"
            R"("cep":"01.310-100","telefone":"(11) 3333-4444 / (11) 5555-6666","email":"acme@acme.com.br"})" },
        { TDfxConsultaCNPJ::CNPJWS, "https://publica.cnpj.ws/cnpj/11222333000181",
            R"({"razao_social":"ACME, COMERCIO LTDA","estabelecimento":{"nome_fantasia":"ACME",)"
            R"("tipo_logradouro":"AVENIDA","logradouro":"PAULISTA","numero":"100","complemento":null,)"
            R"("bairro":"BELA VISTA","cep":"01310100","ddd1":"11","telefone1":"33334444",)"
            R"("email":"acme@acme.com.br","cidade":{"nome":"São Paulo","ibge_id":3550308},)"
            R"("estado":{"sigla":"SP"}}})" },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.provedor);
        responder(true, c.corpo);
        TDfxConsultaCNPJ consulta;
        consulta.Provedor = c.provedor;
        consulta.PesquisarIBGE = true; // ReceitaWS gives no IBGE code: the city table does
        // The document goes in with punctuation, while the expected address carries only its 14
        // digits.
        ASSERT_TRUE(consulta.Consulta(QStringLiteral("11.222.333/0001-81")));
        EXPECT_EQ(urlPedida, QString::fromLatin1(c.url));
        const CamposCnpjCliente campos = Campos_Cliente(consulta);
        EXPECT_EQ(campos.nome, QStringLiteral("ACME, COMERCIO LTDA"));
        EXPECT_EQ(campos.endereco, QStringLiteral("AVENIDA PAULISTA"));
        // Three fields checked in one text: 100, SP and 01310-100. The CEP ends in the same format
        // whether it arrived as 01310100 or as 01.310-100.
        EXPECT_EQ(campos.numero + campos.uf + campos.cep, QStringLiteral("100SP01310-100"));
        // From "(11) 3333-4444 / (11) 5555-6666" only the first phone may reach this field,
        // reduced to its digits.
        EXPECT_EQ(campos.fone1, QStringLiteral("1133334444"));
        EXPECT_EQ(campos.codigoCidade, QStringLiteral("3550308"));
        EXPECT_EQ(campos.email1, QStringLiteral("acme@acme.com.br"));
    }

    // Errors the providers report, failed requests and unreadable answers.
    const struct {
        int provedor;
        bool ok;
        const char* corpo;
        const char* erro; // nullptr: answers false
    } falhas[] = {
        { TDfxConsultaCNPJ::ReceitaWS, true, R"({"status":"ERROR","message":"CNPJ inválido"})", "CNPJ inválido" },
        { TDfxConsultaCNPJ::CNPJWS, true, R"({"status":404,"titulo":"Não Encontrado","detalhes":"CNPJ não existe"})",
            "Não Encontrado" },
        { TDfxConsultaCNPJ::BrasilAPI, true, R"({"message":"CNPJ 1 inválido.","type":"bad_request"})", "inválido" },
        { TDfxConsultaCNPJ::BrasilAPI, false, "Erro ao fazer requisição GET em x: HTTP 404 Not Found", "HTTP 404" },
        { TDfxConsultaCNPJ::ReceitaWS, true, "<html>limite de consultas</html>", nullptr },
    };
    for (const auto& f : falhas) {
        responder(f.ok, f.corpo);
        TDfxConsultaCNPJ consulta;
        consulta.Provedor = f.provedor;
        // Both outcomes are checked in both directions: a plain return is accepted only where no
        // error text is expected, and an exception only where one is.
        try {
            EXPECT_EQ(consulta.Consulta(QStringLiteral("11222333000181")), false) << f.corpo;
            EXPECT_EQ(f.erro, nullptr) << f.corpo;
        } catch (const Erro& erro) {
            ASSERT_NE(f.erro, nullptr) << erro.mensagem().toStdString();
            EXPECT_TRUE(erro.mensagem().contains(QString::fromUtf8(f.erro))) << erro.mensagem().toStdString();
        }
    }
    // A CPF has 11 digits and is refused with an exception here, before any provider was chosen.
    EXPECT_THROW(TDfxConsultaCNPJ().Consulta(QStringLiteral("529.982.247-25")), Erro);
}

TEST(ConsultaCnpjCliente, DocumentosEMensagens)
{
    // An empty document and a CPF share one title, while a CNPJ with a digit missing gets another.
    // A complete CNPJ gives no refusal, which the comparison below treats as an empty title.
    const struct {
        const char* documento;
        const char* titulo; // nullptr: looked up
    } documentos[] = { { "", "Informe um CNPJ." }, { "529.982.247-25", "Informe um CNPJ." },
        { "11.222.333/0001-8", "Informe um CNPJ válido." }, { "11.222.333/0001-81", nullptr } };
    for (const auto& d : documentos) {
        const auto recusa = Recusa_Documento_Consulta(QString::fromUtf8(d.documento));
        EXPECT_EQ(recusa ? recusa->titulo : QString(), d.titulo ? QString::fromUtf8(d.titulo) : QString())
            << d.documento;
    }
    EXPECT_TRUE(Recusa_Documento_Consulta(QStringLiteral("52998224725"))->texto.contains(QStringLiteral("um CPF")));

    // The stage decides as much as the error text. HTTP 404 means a service temporarily out in a
    // direct query but gives the general message at the captcha stage. A timeout is recognised in
    // "Connection timed out" as well as in lower case.
    const struct {
        EtapaCnpj etapa;
        const char* erro;
        const char* titulo;
        const char* inicio;
    } mensagens[] = {
        { EtapaCnpj::Direta, "GET: HTTP 404 Not Found", "Consulta CNPJ",
            "Este serviço de consulta de terceiros está "
            "temporariamente" },
        { EtapaCnpj::Direta, "GET: Connection timed out", "Consulta CNPJ",
            "Este serviço de consulta de terceiros está "
            "demorando" },
        { EtapaCnpj::Direta, "CNPJ inválido", "Erro Consulta CNPJ", "Erro ao consultar CNPJ." },
        { EtapaCnpj::Provedor, "captcha errado", "ERRO CAPTCHA", "Captcha Incorreto." },
        { EtapaCnpj::Provedor, "falhou", "ERRO SERVIDOR SEFAZ", "Ocorreu um erro ao tentar consultar os dados." },
        { EtapaCnpj::Captcha, "connection timed out", "ERRO SERVIDOR SEFAZ", "O servidor da SEFAZ" },
        { EtapaCnpj::Captcha, "HTTP 404", "ERRO SERVIDOR SEFAZ", "Ocorreu um erro ao tentar consultar os dados." },
        { EtapaCnpj::ImagemCaptcha, "não usa captcha", "ERRO SERVIDOR SEFAZ",
            "Ocorreu um erro ao tentar consultar a "
            "imagem" },
    };
    for (const auto& m : mensagens) {
        const MensagemCnpj msg = Mensagem_Falha_Cnpj(m.etapa, QString::fromUtf8(m.erro));
        EXPECT_EQ(msg.titulo, QString::fromUtf8(m.titulo)) << m.erro;
        // Only the beginning is compared, so the rest of the message may vary.
        EXPECT_TRUE(msg.texto.startsWith(QString::fromUtf8(m.inicio))) << msg.texto.toStdString();
    }
}

} // namespace
} // namespace pellurix
