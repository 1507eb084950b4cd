/*
 * Drives the checks made before a supplier or carrier is saved, and the handlers the two forms run
 * when the document or city field is left. The checks are called directly on records, while the
 * form tests press F4 for a new record, fill a control and call its exit handler by hand. Web
 * requests are answered by a stub that notes each URL, so a test can tell whether a look-up was
 * made as well as what it filled in. Message boxes need their answer queued before the step that
 * opens them.
 */
#include "registry/people_fiscal_finance/Fornecedores.h"

#include "registry/people_fiscal_finance/forms/TF_Fornece.h"
#include "shared/data/SqlGenerico.h"
#include "shared/mensagens/ExibeMsg.h"
#include "testsupport/AmbienteTeste.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace pellurix {
namespace {

class Fornecedores : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // A fatal assertion in the base set-up only leaves that function, so without this check
        // the inserts would still run.
        if (HasFatalFailure())
            return;
        // Both settings at 'N' make a blank document and a blank state registration errors.
        // Supplier 1 gets a CNPJ so that a second record can clash with it.
        executarSql({ "insert into CONFIG (CHAVE_CONFIG, SECAO_CAMPO, CONTEUDO, FILIAL) values (9002, "
                      "'GERAL-ACEITARCADFOR_SEM_CPF_CNPJ', 'N', 1)",
            "insert into CONFIG (CHAVE_CONFIG, SECAO_CAMPO, CONTEUDO, FILIAL) values (9003, "
            "'GERAL-ACEITARCADFOR_SEM_RG_INSC', 'N', 1)",
            "update FORNECE set CGC_CPF = '11.222.333/0001-81' where CODIGO = 1" });
        definirRequisicaoHttp([this](const QString& url) {
            urls << url;
            // The 40-letter street is longer than the address field takes, which lets a test see
            // where it is cut.
            return RespostaHttp { true,
                QStringLiteral(R"({"razao_social":"ACME LTDA","nome_fantasia":"ACME","logradouro":"%1","numero":"12",)"
                               R"("bairro":"CENTRO","municipio":"CAMPINAS","uf":"SP","cep":"13010000",)"
                               R"("codigo_municipio_ibge":"3509502","ddd_telefone_1":"(19) 3333-4444"})")
                    .arg(QString(40, QLatin1Char('R'))) };
        });
    }
    void TearDown() override
    {
        // The stub holds a pointer to this fixture, so it has to go before the fixture does.
        definirRequisicaoHttp({});
        BancoTeste::TearDown();
    }
    static void tecla(FormularioBase& form, int codigo)
    {
        QKeyEvent e(QEvent::KeyPress, codigo, Qt::NoModifier);
        form.previsualizarTecla(&e);
    }
    QStringList urls;
};

TEST_F(Fornecedores, ChecagensDeFornecedorETransportadora)
{
    struct Caso {
        bool transportadora;
        const char* nome;
        const char* documento;
        const char* ie;
        const char* foco; // nullptr: accepted
    };
    // The expected value is the control named by the warning. 529.982.247-26 differs from the
    // valid CPF only in its last check digit. Letters in the registration pass for a supplier with
    // a CPF; a carrier with a CNPJ is refused ABC123 but may write ISENTO, and one with a CPF may
    // write anything tried here.
    const Caso casos[] = {
        { false, "DIVERSOS", "529.982.247-25", "123", "C_Nome" }, // the name of supplier 1
        { false, "NOVO", "", "123", "C_CGC_CPF" },
        { false, "NOVO", "529.982.247-26", "123", "C_CGC_CPF" },
        { false, "NOVO", "11.222.333/0001-81", "123", "C_CGC_CPF" }, // supplier 1's
        { false, "NOVO", "529.982.247-25", " ", "C_Inc_Est" },
        { false, "NOVO", "529.982.247-25", "MG-123", nullptr },
        { true, "TRANSP", "", "", "C_CGC" },
        { true, "TRANSP", "11.444.777/0001-61", "ABC123", "C_Insc_Est" },
        { true, "TRANSP", "11.444.777/0001-61", "ISENTO", nullptr },
        { true, "TRANSP", "529.982.247-25", "QUALQUER", nullptr },
    };
    for (const Caso& c : casos) {
        const DefinicaoCadastro d = c.transportadora ? Cadastro_Transportadora() : Cadastro_Fornece();
        RegistroCadastro r { { "CODIGO", "" }, { "NOME", c.nome }, { "CGC_CPF", c.documento },
            { "INSC_ESTADUAL_RG", c.ie } };
        const auto aviso = Valida_Cadastro(d, r, true);
        // No warning and a null foco both become an empty string, so one comparison covers refusal
        // and acceptance.
        EXPECT_EQ(aviso ? aviso->foco : QString(), c.foco ? QString::fromLatin1(c.foco) : QString())
            << c.nome << c.documento;
    }
}

// The look-up runs for a new record under a CNPJ, once per CNPJ typed, never for a CPF or a stored record.
TEST_F(Fornecedores, ConsultaCnpjAoSairDoCampo)
{
    TF_Transportadora form;
    tecla(form, Qt::Key_F4);
    auto* cnpj = qobject_cast<QLineEdit*>(form.controle(QStringLiteral("C_CGC")));
    const auto sair = [&](const char* texto) {
        cnpj->setText(QString::fromLatin1(texto));
        // Qt sends textEdited for typing only, not for setText, so the signal is raised by hand.
        emit cnpj->textEdited(cnpj->text());
        form.C_CGCExit();
    };
    sair("52998224725");
    EXPECT_TRUE(urls.isEmpty());
    EXPECT_EQ(cnpj->text(), QStringLiteral("529.982.247-25"));
    sair("11444777000161");
    // Leaving the field again with the same number must not add a second request.
    form.C_CGCExit();
    EXPECT_EQ(urls.size(), 1);
    EXPECT_TRUE(urls[0].endsWith(QStringLiteral("/11444777000161")));
    // The street gives way, not the number or district: 28 letters plus the 10 characters of
    // ",12,CENTRO" make 38.
    EXPECT_EQ(form.texto(QStringLiteral("C_Endereco")), QString(28, QLatin1Char('R')) + QStringLiteral(",12,CENTRO"));
    EXPECT_EQ(form.texto(QStringLiteral("C_Telefone1")), QStringLiteral("(19) 3333-4444"));
    sair("11222333000181");
    EXPECT_EQ(urls.size(), 2);

    // A failure keeps what was typed.
    definirRequisicaoHttp([](const QString&) { return RespostaHttp { false, QStringLiteral("sem rede") }; });
    // The name is replaced after the successful look-ups, so a failed one that still wrote to the
    // form would show.
    form.definirTexto(QStringLiteral("C_Nome"), QStringLiteral("DIGITADO"));
    mensagens().responder(RespOK);
    sair("19131243000197");
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Erro ao consultar CNPJ.")));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("sem rede"))) << "the service's answer";
    EXPECT_FALSE(mensagens().exibiu(QStringLiteral("ConsultaCNPJ")));
    EXPECT_EQ(form.texto(QStringLiteral("C_Nome")), QStringLiteral("DIGITADO"));

    // Without a connection the user is told so, not to check the typing.
    mensagens().limpar();
    definirRequisicaoHttp([](const QString&) {
        // The third member, left out in the previous stub, is what marks the failure as a lack of
        // connection and selects the other message.
        return RespostaHttp { false, QStringLiteral("Host brasilapi.com.br not found"), true };
    });
    mensagens().responder(RespOK);
    sair("06990590000123");
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("sem conexão com o serviço de consulta")));
    EXPECT_FALSE(mensagens().exibiu(QStringLiteral("digitado corretamente")));
    // The network's words, the service's address and the routine's name are for the log, not for the box.
    for (const char* tecnico : { "not found", "brasilapi", "ConsultaCNPJ" })
        EXPECT_FALSE(mensagens().exibiu(QString::fromLatin1(tecnico))) << tecnico;
    EXPECT_EQ(form.texto(QStringLiteral("C_Nome")), QStringLiteral("DIGITADO"));
}

// A new supplier with another's CPF/CNPJ: the field is emptied when left.
TEST_F(Fornecedores, DocumentoRepetidoAoSairDoCampo)
{
    TF_Fornece form;
    tecla(form, Qt::Key_F4);
    auto* documento = qobject_cast<QLineEdit*>(form.controle(QStringLiteral("C_CGC_CPF")));
    // Typed without punctuation while supplier 1's is stored with it: the comparison has to work
    // on the digits.
    documento->setText(QStringLiteral("11222333000181"));
    mensagens().responder(RespOK);
    form.C_CGCExit();
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("CPF/CNPJ já cadastrado.")));
    EXPECT_TRUE(documento->text().isEmpty());
    EXPECT_TRUE(urls.isEmpty());
    form.definirTexto(QStringLiteral("C_CodigoCidade"), QStringLiteral("9999999"));
    // A code that matches no city must leave the city name blank.
    form.C_CodigoCidadeExit();
    EXPECT_TRUE(form.texto(QStringLiteral("C_Cidade")).isEmpty());
}

} // namespace
} // namespace pellurix
