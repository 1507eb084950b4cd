/*
 * Checks how a client is found by phone, code or document, loaded into the F12 dialog, confirmed
 * there and carried to the order. The tests call the functions in that order:
 * Carrega_Dados_Cliente_Dialogo fills a ClienteDialogo, Confirma_Cliente_Dialogo judges it with
 * scripted answers, and Aplica_Cliente_Dialogo copies it to a DocumentoPedido through
 * PassoCliente. Refusals matter as much as successes, since each one must leave a known state in
 * the dialog, the confirmed code or the order.
 */
#include "sales/orders/ClienteDocumento.h"

#include "sales/orders/DocumentoPedido.h"
#include "sales/orders/PassoCliente.h"
#include "testsupport/AmbienteTeste.h"

namespace pellurix {
namespace {

// Client 30: a person with his identity card, a phone of digits only and a returned cheque; client 31:
// a company with its state registration and a formatted phone.
class ClienteDocumentoTeste : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        if (HasFatalFailure())
            return;
        // The 'X' and 'Y' are decoys: client 30 has a real RG and a dummy INSC_EST_RG, client 31
        // the reverse, so a value taken from the wrong column shows up at once. The two different
        // addresses of client 30 do the same for the address type.
        executarSql({
            "insert into CLIENTES (CODIGO_CLIENTE, FILIAL, CODIGO_GRUPO, PESSOA, NOME, CGC_CPF, RG, INSC_EST_RG, "
            "FONE1, FONE2, ENDERECO, ENTR_ENDERECO, CIDADE, VR_ULTIMA_COMPRA, DESATIVADO) values (30, 1, 1, 'F', "
            "'ANA SOUZA', '529.982.247-25', '1234567', 'X', '6133334444', '(61)99999-0000', 'RUA A', 'RUA DA ENTREGA', "
            "'BRASILIA', 80.5, 'N')",
            "insert into CLIENTES (CODIGO_CLIENTE, FILIAL, CODIGO_GRUPO, PESSOA, NOME, NOME_FANTASIA, CGC_CPF, RG, "
            "INSC_EST_RG, FONE1, DESATIVADO) values (31, 1, 1, 'J', 'LOJA UM LTDA', 'LOJA UM', '11.222.333/0001-81', "
            "'Y', '0734567890012', '(61)3222-1111', 'N')",
            "insert into CHEQ_DEV (ORDEM, CODIGO_CLIENTE, FILIAL, CPF_CGC, VALOR, SITUACAO) values (1, 30, 1, "
            "'529.982.247-25', 40, 'A')",
        });
    }
};

TEST_F(ClienteDocumentoTeste, ClientePeloFoneCodigoEDocumento)
{
    EXPECT_EQ(Cliente_Pelo_Fone(QStringLiteral("(61)99999-0000")), 30) << "FONE2 as typed";
    // Neither phone is stored in this form; stripped to 6133334444 it equals FONE1 of client 30.
    EXPECT_EQ(Cliente_Pelo_Fone(QStringLiteral("(61) 3333-4444")), 30) << "FONE1 by its digits";
    EXPECT_EQ(Cliente_Pelo_Fone(QStringLiteral("(61)3222-1111")), 31);
    // These are the last digits of client 30's FONE2, so a partial number must not find him.
    EXPECT_EQ(Cliente_Pelo_Fone(QStringLiteral("0000")), std::nullopt);
    EXPECT_EQ(Cliente_Pelo_Codigo(QStringLiteral("31")), 31);
    EXPECT_EQ(Cliente_Pelo_Codigo(QStringLiteral("1")), std::nullopt) << "the consumer is not a registered client";
    EXPECT_EQ(Cliente_Pelo_Codigo(QStringLiteral("99")), std::nullopt);
    EXPECT_EQ(Cliente_Pelo_Documento(QStringLiteral("11.222.333/0001-81")), 31);
    EXPECT_EQ(Cliente_Pelo_Documento(QString()), std::nullopt);

    ClienteDialogo d;
    // Set before loading, because it decides which of the two addresses goes into C_EnderecoA.
    d.sTipoEnderecoDialogo = QStringLiteral("ENTREGA");
    ASSERT_TRUE(Carrega_Dados_Cliente_Dialogo(d, 30));
    EXPECT_EQ(d.C_EnderecoA, QStringLiteral("RUA DA ENTREGA"));
    EXPECT_EQ(d.C_FoneConsultaA, QStringLiteral("6133334444"));
    EXPECT_EQ(d.C_VrUltimaCompraA, Decimal::fromUnidades(805, 1));
    mensagens().responder(RespOK);
    // A failed load must not touch the dialog: the code checked below is still 30 from the load
    // before.
    EXPECT_FALSE(Carrega_Dados_Cliente_Dialogo(d, 99));
    EXPECT_EQ(mensagens().registros().last().texto, QStringLiteral("Cliente não encontrado"));
    EXPECT_EQ(d.C_CodigoClienteA, QStringLiteral("30"));
}

// F12: the consumer and unknown codes are refused; returned cheques are asked, and refused cheques keep or
// empty the dialog; a confirmed client travels to the client tab with what the register adds.
TEST_F(ClienteDocumentoTeste, ConfirmacaoEAplicacaoNoPedido)
{
    // Starts filled so that the isEmpty check further down proves that a refusal cleared it.
    QString confirmado = QStringLiteral("velho");
    ClienteDialogo d;
    mensagens().responder(RespOK);
    // The dialog is still blank here, which stands for the consumer.
    EXPECT_EQ(Confirma_Cliente_Dialogo(d, confirmado), ConfirmacaoCliente::Mantido);
    EXPECT_TRUE(mensagens().registros().last().texto.endsWith(QStringLiteral("na NOTA")));
    d.C_CodigoClienteA = QStringLiteral("99");
    mensagens().responder(RespOK);
    EXPECT_EQ(Confirma_Cliente_Dialogo(d, confirmado), ConfirmacaoCliente::Mantido);
    EXPECT_EQ(mensagens().registros().last().texto, QStringLiteral("Cliente 99 não encontrado "));

    ASSERT_TRUE(Carrega_Dados_Cliente_Dialogo(d, 30));
    d.C_CPF_CGC_A.clear(); // the registered document is taken
    // The replies are consumed in the order queued. Refusing the cheques but accepting new data
    // keeps the dialog filled, with no client confirmed.
    mensagens().responder({ RespNao, RespSim }); // cheques: no; new data: yes
    EXPECT_EQ(Confirma_Cliente_Dialogo(d, confirmado), ConfirmacaoCliente::Mantido);
    EXPECT_TRUE(confirmado.isEmpty());
    EXPECT_EQ(d.C_CPF_CGC_A, QStringLiteral("529.982.247-25"));
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("INFORMAR CLIENTE"));
    // A second "no" empties the dialog, which is why client 30 is loaded again before the next
    // confirmation.
    mensagens().responder({ RespNao, RespNao });
    EXPECT_EQ(Confirma_Cliente_Dialogo(d, confirmado), ConfirmacaoCliente::Limpo);
    EXPECT_TRUE(d.C_CodigoClienteA.isEmpty());
    EXPECT_TRUE(d.C_NomeA.isEmpty());

    ASSERT_TRUE(Carrega_Dados_Cliente_Dialogo(d, 30));
    mensagens().responder(RespSim);
    EXPECT_EQ(Confirma_Cliente_Dialogo(d, confirmado), ConfirmacaoCliente::Confirmado);
    EXPECT_EQ(confirmado, QStringLiteral("30"));

    DocumentoPedido doc;
    PassoCliente passo(doc);
    ASSERT_TRUE(Aplica_Cliente_Dialogo(doc, passo, d));
    EXPECT_EQ(doc.cliente.C_CodigoClienteB, QStringLiteral("30"));
    EXPECT_EQ(doc.cliente.C_InscEst, QStringLiteral("1234567")) << "a person's identity card";
    EXPECT_EQ(doc.cliente.C_Fone2, QStringLiteral("(61)99999-0000"));
    EXPECT_EQ(doc.iCodigoClienteTela, 30);

    ClienteDialogo empresa;
    ASSERT_TRUE(Carrega_Dados_Cliente_Dialogo(empresa, 31));
    // The same order is reused, so the company's data has to replace what client 30 left in it.
    ASSERT_TRUE(Aplica_Cliente_Dialogo(doc, passo, empresa));
    EXPECT_EQ(doc.cliente.C_InscEst, QStringLiteral("0734567890012")) << "a company's state registration";
    EXPECT_EQ(doc.cliente.C_NomeFantasiaB, QStringLiteral("LOJA UM"));

    ClienteDialogo consumidor;
    // A dialog without a client is turned down and the order keeps client 31.
    EXPECT_FALSE(Aplica_Cliente_Dialogo(doc, passo, consumidor));
    EXPECT_EQ(doc.cliente.C_CodigoClienteB, QStringLiteral("31"));
}

} // namespace
} // namespace pellurix
