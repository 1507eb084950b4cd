/*
 * Checks the client step of an order: who ends up on the document when a code, a CPF/CNPJ or the
 * look-up identifies the client, and what the step writes to the recovery journal on the way. The
 * tests fill the document's fields as a user would and then call the handler for leaving the
 * field, with the answers to boxes, look-ups and passwords queued beforehand. The fixture's
 * document, journal and step are shared by these calls, so the outcome of one call is the starting
 * point of the next. The CEP search runs against a small stand-alone service defined here.
 */
#include "sales/orders/PassoCliente.h"

#include "registry/people_fiscal_finance/BuscaCep.h"
#include "shared/core/Sessao.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "testsupport/AmbienteTeste.h"

namespace pellurix {
namespace {

// Clients: 10 (CPF 529.982.247-25, delivery address of its own), 11 and 12 sharing a CNPJ, 13 owing an
// overdue receivable, 14 deactivated with the CPF of 10.
class PassoClienteTeste : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        if (HasFatalFailure())
            return;
        // Client 10 has different streets and cities in its main and delivery addresses, so a test
        // can tell which one was loaded. Receivable V1 fell due three days ago, which makes 13 the
        // one client with an overdue debt.
        executarSql({
            "insert into CLIENTES (CODIGO_CLIENTE, FILIAL, CODIGO_GRUPO, PESSOA, NOME, CGC_CPF, ENDERECO, NUMERO, "
            "CIDADE, ESTADO, CODIGO_CIDADE, ENTR_ENDERECO, ENTR_NUMERO, ENTR_CIDADE, ENTR_UF, EMAIL1, DESATIVADO) "
            "values (10, 1, 1, 'F', 'ANA SOUZA', '529.982.247-25', 'RUA A', '1', 'BRASILIA', 'DF', '5300108', "
            "'RUA DA ENTREGA', '99', 'TAGUATINGA', 'DF', 'ana@x.com', 'N')",
            "insert into CLIENTES (CODIGO_CLIENTE, FILIAL, CODIGO_GRUPO, PESSOA, NOME, CGC_CPF, DESATIVADO) "
            "values (11, 1, 1, 'J', 'LOJA UM', '11.222.333/0001-81', 'N')",
            "insert into CLIENTES (CODIGO_CLIENTE, FILIAL, CODIGO_GRUPO, PESSOA, NOME, CGC_CPF, DESATIVADO) "
            "values (12, 1, 1, 'J', 'LOJA UM FILIAL', '11.222.333/0001-81', 'N')",
            "insert into CLIENTES (CODIGO_CLIENTE, FILIAL, CODIGO_GRUPO, PESSOA, NOME, CGC_CPF, DESATIVADO) "
            "values (13, 1, 1, 'F', 'DEVEDOR', '111.444.777-35', 'N')",
            "insert into CLIENTES (CODIGO_CLIENTE, FILIAL, CODIGO_GRUPO, PESSOA, NOME, CGC_CPF, DESATIVADO) "
            "values (14, 1, 1, 'F', 'ANA ANTIGA', '529.982.247-25', 'S')",
            "insert into DUP_REC (NUMERO_DUPLIC, ORDEM, CODIGO_CLIENTE, FILIAL, DATA_VENCIMENTO, VALOR, SITUACAO) "
            "values ('V1', 1, 13, 1, current_date - 3, 120, 'A')",
        });
        // The tests start with the step already entered; the refusal test counts on CONSUMIDOR
        // being on the document by then.
        passo.TabSheet_ClienteEnter();
    }

    // Keeps each value the step records as "FIELD=value", in the order of the calls, so the tests
    // can check the first, the last or the whole list.
    void registrar(const QString& campo, const QString& valor) { journal.append(campo + QLatin1Char('=') + valor); }

    // Declared before `passo`, which works on this same object: members are built in declaration
    // order, so the document has to exist first.
    DocumentoPedido doc;
    QStringList journal;
    // The callback captures the fixture, so the step must not outlive it.
    PassoCliente passo { doc, [this](const QString& c, const QString& v) { registrar(c, v); } };
};

// Identification by code, by CPF/CNPJ and by name through the look-up: who ends up on the order.
TEST_F(PassoClienteTeste, IdentificacaoPorCodigoCpfENome)
{
    // How the client is identified; each way has its own handler in the switch below.
    enum Via { Codigo, Documento, Nome };
    struct Caso {
        const char* descricao;
        Via via;
        const char* digitado;
        int resposta; // to the duplicate question, -1 none
        int escolhidoNaConsulta; // 0: the look-up is not expected
        const char* codigo;
        const char* nome;
        const char* cpf;
    };
    // CPFs and CNPJs are typed as bare digits and found in their punctuated form. For the shared
    // CNPJ, Sim takes client 11, the lower code of the two, while Não leaves the consumer and an
    // empty document field. A valid number that belongs to nobody also leaves the consumer, but
    // the number stays, punctuated.
    const Caso casos[] = {
        { "registered code", Codigo, "10", -1, 0, "10", "ANA SOUZA", "529.982.247-25" },
        { "unknown code opens the look-up (by name)", Codigo, "999", -1, 12, "12", "LOJA UM FILIAL",
            "11.222.333/0001-81" },
        { "the look-up itself", Nome, "", -1, 10, "10", "ANA SOUZA", "529.982.247-25" },
        { "CPF of an active client (the deactivated twin does not ask)", Documento, "52998224725", -1, 0, "10",
            "ANA SOUZA", "529.982.247-25" },
        { "CNPJ of two active clients, Sim", Documento, "11222333000181", RespSim, 0, "11", "LOJA UM",
            "11.222.333/0001-81" },
        { "CNPJ of two active clients, Não", Documento, "11222333000181", RespNao, 0, "1", "CONSUMIDOR", "" },
        { "CPF of nobody: consumer, CPF kept", Documento, "12345678909", -1, 0, "1", "CONSUMIDOR", "123.456.789-09" },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.descricao);
        // Assigned into the existing object instead of a new one, because `passo` keeps working on
        // it; entering the step again gives each case the same start.
        doc = DocumentoPedido {};
        passo.TabSheet_ClienteEnter();
        mensagens().limpar();
        // Only the shared CNPJ queues an answer, so a question raised in another case, such as for
        // the deactivated twin, finds none.
        if (c.resposta >= 0)
            mensagens().responder(c.resposta);
        // The look-up is answered with the code of the chosen client, so typing 999 ends with
        // client 12 on the order.
        if (c.escolhidoNaConsulta)
            consultas().escolher({ { QStringLiteral("TabClientesConsCODIGO_CLIENTE"), c.escolhidoNaConsulta } });
        switch (c.via) {
        case Codigo:
            doc.cliente.C_CodigoClienteB = QString::fromUtf8(c.digitado);
            passo.C_CodigoClienteBExit();
            break;
        case Documento:
            doc.cliente.C_CPF_CGC = QString::fromUtf8(c.digitado);
            passo.C_CPF_CGCExit();
            break;
        case Nome:
            passo.BtnClienteClick();
            break;
        }
        EXPECT_EQ(doc.cliente.C_CodigoClienteB, QString::fromUtf8(c.codigo));
        EXPECT_EQ(doc.cliente.C_NomeB, QString::fromUtf8(c.nome));
        EXPECT_EQ(doc.cliente.C_CPF_CGC, QString::fromUtf8(c.cpf));
        // A choice still queued would mean the look-up never opened although the case expected it.
        EXPECT_EQ(consultas().respostasPendentes(), 0);
    }
}

TEST_F(PassoClienteTeste, EnderecoDeEntregaEJornal)
{
    // Set before the code is left, since loading the client is what picks the address.
    doc.cliente.C_SelecionaEnd_Impressao = TipoEnderecoCliente::Entrega;
    doc.cliente.C_CodigoClienteB = QStringLiteral("10");
    passo.C_CodigoClienteBExit();
    EXPECT_EQ(doc.cliente.C_EnderecoB, QStringLiteral("RUA DA ENTREGA"));
    EXPECT_EQ(doc.cliente.C_CidadeB, QStringLiteral("TAGUATINGA"));
    EXPECT_EQ(doc.cliente.C_CodigoCidadeB, QStringLiteral("5300108")) << "the city code of the main address";
    EXPECT_EQ(doc.cliente.C_Email1, QStringLiteral("ANA@X.COM"));
    // Every client value once for the load, then the code itself.
    EXPECT_EQ(journal.size(), 30);
    EXPECT_EQ(journal.first(), QStringLiteral("CLI_COMBO_TIPO_ENDER=Entrega"));
    EXPECT_EQ(journal.last(), QStringLiteral("CLI_EDIT_CODIGO=10"));

    // Leaving the field unchanged records the code alone.
    journal.clear();
    passo.C_CodigoClienteBExit();
    // The whole list is compared: a reload of client 10 would have written the other values again.
    EXPECT_EQ(journal, QStringList { QStringLiteral("CLI_EDIT_CODIGO=10") });

    // The same CPF typed for the client on screen keeps him, even where another shares it.
    doc.cliente.C_CPF_CGC = QStringLiteral("52998224725");
    passo.C_CPF_CGCExit();
    EXPECT_EQ(doc.cliente.C_CodigoClienteB, QStringLiteral("10"));

    // The address panel cuts to the fields' widths; ISENTO is no registration for a person.
    passo.Aplica_Endereco_Pesquisado({ QString(60, QLatin1Char('R')), QStringLiteral("centro"),
        QStringLiteral("brasilia"), QStringLiteral("DF"), QStringLiteral("5300108"), QStringLiteral("70000-000") });
    // 60 letters come in and 50 stay, the width of the street field.
    EXPECT_EQ(doc.cliente.C_EnderecoB, QString(50, QLatin1Char('R')));
    EXPECT_EQ(doc.cliente.C_BairroB, QStringLiteral("CENTRO"));
    // The document still holds a CPF here, and the blanks around the word do not keep it from
    // being recognised.
    doc.cliente.C_InscEst = QStringLiteral(" ISENTO ");
    passo.C_InscEstExit();
    EXPECT_TRUE(doc.cliente.C_InscEst.isEmpty());
    // With a CNPJ in the document field the same word is a valid answer for a company, so it
    // stays.
    doc.cliente.C_CPF_CGC = QStringLiteral("11.222.333/0001-81");
    doc.cliente.C_InscEst = QStringLiteral("ISENTO");
    passo.C_InscEstExit();
    EXPECT_EQ(doc.cliente.C_InscEst, QStringLiteral("ISENTO"));
}

TEST_F(PassoClienteTeste, ClienteComVencidasPrecisaDeConfirmacaoEDireito)
{
    // User 2 gets no access rights, so confirming the overdue warning is not enough: a password is
    // asked for as well.
    executarSql({ "insert into FUNCIONA (CODIGO, NOME, FILIAL, STATUS_USUARIO) values (2, 'BETO', 1, 'N')" });
    sessao().iCodigoUsuario = 2;
    mensagens().responder(RespSim);
    // The warning is answered Sim but the password is cancelled, and that alone has to refuse the
    // client.
    entradas().cancelar();
    doc.cliente.C_CodigoClienteB = QStringLiteral("13");
    passo.C_CodigoClienteBExit();
    EXPECT_EQ(mensagens().registros().first().titulo, QStringLiteral("Duplicatas a Receber - Vencida(s)"));
    EXPECT_TRUE(mensagens().registros().first().texto.contains(QStringLiteral("Total de duplicata vencida.: 120,00")));
    EXPECT_EQ(doc.cliente.C_NomeB, QStringLiteral("CONSUMIDOR")) << "refused: the previous client stays";
    EXPECT_TRUE(journal.isEmpty()) << "a refusal records nothing";
    // The code of the client on screen changes only once a client is accepted; 0 means none was.
    EXPECT_EQ(doc.iCodigoClienteTela, 0);

    // A quote is not examined.
    doc.TipoDoc = TipoDocumento::Orcamento;
    // The code is not typed again: the refusal left 13 in the field, and leaving it once more as a
    // quote loads the client with no question.
    passo.C_CodigoClienteBExit();
    EXPECT_EQ(doc.cliente.C_NomeB, QStringLiteral("DEVEDOR"));
    EXPECT_EQ(doc.iCodigoClienteTela, 13);
}

// Answers the CEP search without a network: it knows one CEP and reports every other as not found.
class CepDeTeste : public ServicoCep {
public:
    ResultadoBuscaCep buscar(const QString& cep) override
    {
        ResultadoBuscaCep r;
        r.situacao
            = cep == QLatin1String("70338-040") ? ResultadoBuscaCep::Encontrado : ResultadoBuscaCep::NaoEncontrado;
        // The address is filled in either way, so a caller has to go by `situacao` and not by
        // whether there is an address.
        r.endereco = { QStringLiteral("SQS 302"), QStringLiteral("Asa Sul"), QStringLiteral("Brasília"),
            QStringLiteral("DF"), QStringLiteral("5300108"), cep };
        return r;
    }
};

// The search by CEP hands its first address to the panel; a CEP nobody knows is told when the local table
// does not know its city either.
TEST_F(PassoClienteTeste, BuscaPeloCep)
{
    // The service is installed for the whole program, not for this fixture, hence the reset at the
    // end of the test.
    definirServicoCep(std::make_unique<CepDeTeste>());
    doc.cliente.C_CepB = QStringLiteral("70338-040");
    const std::optional<EnderecoPesquisado> achado = passo.btnConsCEPClick();
    // The result is dereferenced below, so the test stops here when there is none.
    ASSERT_TRUE(achado);
    EXPECT_EQ(achado->endereco, QStringLiteral("SQS 302"));
    EXPECT_EQ(achado->codigoCidade, QStringLiteral("5300108"));

    doc.cliente.C_CepB = QStringLiteral("00000-001");
    // Queued before the click, because the not-found box opens during the call.
    mensagens().responder(RespOK);
    EXPECT_FALSE(passo.btnConsCEPClick());
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("O Cep: 00000-001 não foi encontrado.")));
    definirServicoCep(nullptr);
}

} // namespace
} // namespace pellurix
