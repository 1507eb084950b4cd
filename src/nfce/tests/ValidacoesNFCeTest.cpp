/*
 * Checks the questions and refusals that come before an NFC-e is issued: interstate sale,
 * consumer, address, freight, issuer, bar codes and NCM. A test sets the operator's answer with
 * mensagens().responder, calls the validation, then looks at the returned bool, at the text shown
 * and at the recipient. The answer has to be set before the call that asks. Several validations
 * take the TDest by reference and may empty its address, so cases that need a whole address build
 * a new one.
 */
#include "nfce/ValidacoesNFCe.h"

#include "shared/config/Configuracao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/mensagens/ExibeMsg.h"
#include "testsupport/AmbienteTeste.h"

namespace pellurix {
namespace {

// A complete address in Brasília whose municipality code agrees with its UF. Tests break one field
// at a time from here. CPF and name are not set, since the validations receive them as separate
// arguments.
TDest destinatario()
{
    TDest d;
    TEndereco& e = d.EnderDest;
    e.xLgr = QStringLiteral("QUADRA 10 CONJUNTO B");
    e.nro = QStringLiteral("12");
    e.xBairro = QStringLiteral("ASA SUL");
    e.xMun = QStringLiteral("BRASILIA");
    e.UF = QStringLiteral("DF");
    e.cMun = 5300108;
    e.CEP = 70000000;
    return d;
}

// The country counts as well: an address with just cPais filled is not empty by this measure,
// though the validations treat it as having nothing to ask about.
bool vazio(const TEndereco& e)
{
    return e.xLgr.isEmpty() && e.nro.isEmpty() && e.UF.isEmpty() && e.cMun == 0 && e.CEP == 0 && e.cPais == 0
        && e.xPais.isEmpty();
}

// Adds nothing to BancoTeste; TEST_F needs a class bearing the suite's name.
class ValidacoesNFCe : public BancoTeste { };

TEST_F(ValidacoesNFCe, Interestadual)
{
    // The issuer's state is the side the client's state is compared with, so it has to be stored
    // before the orders are validated.
    ASSERT_TRUE(ConfigGrava_Filial(
        QStringLiteral("EMPRESA-UF"), QStringLiteral("DF"), QStringLiteral("N"), QStringLiteral("1")));
    // One order for each case: a client in another state, one with no state, and one in the
    // issuer's own.
    executarSql({ "INSERT INTO CLIENTES (CODIGO_CLIENTE, FILIAL, CODIGO_GRUPO, PESSOA, NOME, ESTADO) VALUES (71, 1, 1, "
                  "'F', 'GOIANO', 'GO')",
        "INSERT INTO CLIENTES (CODIGO_CLIENTE, FILIAL, CODIGO_GRUPO, PESSOA, NOME, ESTADO) VALUES (72, 1, 1, 'F', "
        "'SEM UF', '')",
        "INSERT INTO CLIENTES (CODIGO_CLIENTE, FILIAL, CODIGO_GRUPO, PESSOA, NOME, ESTADO) VALUES (73, 1, 1, 'F', "
        "'BRASILIENSE', 'DF')",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, CODIGO_CLIENTE) VALUES (801, 'PED', 1, 71)",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, CODIGO_CLIENTE) VALUES (802, 'PED', 1, 72)",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, CODIGO_CLIENTE) VALUES (803, 'PED', 1, 73)" });
    // "Não" to the interstate question refuses the order. The message gives the state's full name,
    // not the GO stored in the client.
    mensagens().responder(RespNao);
    EXPECT_FALSE(Valida_Dados_Iniciais(801));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("para o estado de Goiás")));
    // The same order passes on "Sim", so a sale to another state is a matter of confirmation and
    // not a bar.
    mensagens().responder(RespSim);
    EXPECT_TRUE(Valida_Dados_Iniciais(801));
    EXPECT_TRUE(Valida_Dados_Iniciais(802)); // no state: no question
    EXPECT_TRUE(Valida_Dados_Iniciais(803));
    EXPECT_TRUE(Valida_Dados_Iniciais(999)); // no such order
}

TEST_F(ValidacoesNFCe, ConsumidorEEndereco)
{
    const QString cpf = QStringLiteral("52998224725");
    const QString nome = QStringLiteral("MARIA");

    TDest completo = destinatario();
    EXPECT_TRUE(Valida_Identificacao_Consumidor(cpf, completo, nome));
    EXPECT_TRUE(Valida_Endereco_Consumidor(cpf, completo, nome));
    EXPECT_TRUE(Valida_Municipio_UF(completo));
    // A complete address must come through the three checks unchanged, because they are able to
    // empty it.
    EXPECT_EQ(completo.EnderDest.xLgr, QStringLiteral("QUADRA 10 CONJUNTO B"));

    // A street without a number counts as number 0: complete.
    TDest semNumero = destinatario();
    semNumero.EnderDest.nro.clear();
    EXPECT_TRUE(Valida_Endereco_Consumidor(cpf, semNumero, nome));

    // Only a name, no address: nothing to ask.
    TDest soNome;
    // A country code alone does not make an address, so the missing CPF raises no objection.
    soNome.EnderDest.cPais = 1058;
    EXPECT_TRUE(Valida_Identificacao_Consumidor(QString(), soNome, nome));

    // CPF and name with half an address: identified, but the address is asked about; "Sim" empties it.
    TDest metade = destinatario();
    // One missing field, the district, is enough for the address to count as incomplete.
    metade.EnderDest.xBairro.clear();
    EXPECT_TRUE(Valida_Identificacao_Consumidor(cpf, metade, nome));
    mensagens().responder(RespSim);
    EXPECT_TRUE(Valida_Endereco_Consumidor(cpf, metade, nome));
    EXPECT_TRUE(vazio(metade.EnderDest));

    // "Não" shows what is missing and stops.
    TDest metade2 = destinatario();
    metade2.EnderDest.xBairro.clear();
    // Two answers are queued because two messages come up: the question, then the notice listing
    // the data, which is closed with OK.
    mensagens().responder({ RespNao, RespOK });
    EXPECT_FALSE(Valida_Endereco_Consumidor(cpf, metade2, nome));
    // The street is cut to its first 15 characters followed by three dots.
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("-Endereço ..: [QUADRA 10 CONJU...]|")));

    // No CPF with an address: "Sim" keeps the CPF given and drops the address.
    TDest semCpf = destinatario();
    mensagens().responder(RespSim);
    EXPECT_TRUE(Valida_Identificacao_Consumidor(QString(), semCpf, nome));
    EXPECT_TRUE(vazio(semCpf.EnderDest));
    TDest semCpf2 = destinatario();
    mensagens().responder({ RespNao, RespOK });
    EXPECT_FALSE(Valida_Identificacao_Consumidor(QString(), semCpf2, nome));
    // The CEP, held as the number 70000000, is shown with its hyphen.
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("CEP : [70000-000]|")));

    // The municipality of Brasília belongs to DF, not GO.
    TDest goias = destinatario();
    // cMun stays 5300108, so the code and the UF now contradict each other while both fields are
    // filled.
    goias.EnderDest.UF = QStringLiteral("GO");
    mensagens().responder(RespNao);
    EXPECT_FALSE(Valida_Municipio_UF(goias));
    mensagens().responder(RespSim);
    EXPECT_TRUE(Valida_Municipio_UF(goias));
    EXPECT_TRUE(vazio(goias.EnderDest));
}

TEST_F(ValidacoesNFCe, NomeFreteEmitente)
{
    // The generic name "CONSUMIDOR" needs no CPF, and a real name that comes with a CPF is fine
    // too. The question is for a real name without one.
    EXPECT_TRUE(Confirma_Nome_Sem_CPF(QStringLiteral("CONSUMIDOR"), QString()));
    EXPECT_TRUE(Confirma_Nome_Sem_CPF(QStringLiteral("JOAO"), QStringLiteral("52998224725")));
    mensagens().responder(RespNao);
    EXPECT_FALSE(Confirma_Nome_Sem_CPF(QStringLiteral("JOAO"), QString()));
    mensagens().responder(RespSim);
    EXPECT_TRUE(Confirma_Nome_Sem_CPF(QStringLiteral("JOAO"), QString()));

    // Freight without the client's CPF: warned, and the emission goes on.
    mensagens().responder(RespOK);
    EXPECT_TRUE(Valida_Frete_Consumidor(Decimal(5), QString(), destinatario(), QStringLiteral("JOAO")));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("MSG-18072017171517")));
    // The warning needs both conditions, freight above zero and no CPF; this call and the next
    // take away one of them in turn.
    EXPECT_TRUE(Valida_Frete_Consumidor(Decimal(0), QString(), destinatario(), QStringLiteral("JOAO")));
    EXPECT_TRUE(
        Valida_Frete_Consumidor(Decimal(5), QStringLiteral("52998224725"), destinatario(), QStringLiteral("JOAO")));

    TEmit emitente;
    emitente.CNPJCPF = QStringLiteral("11222333000181");
    emitente.xNome = QStringLiteral("LOJA LTDA");
    emitente.xFant = QStringLiteral("LOJA");
    emitente.IE = QStringLiteral("0712345600122");
    emitente.EnderEmit = destinatario().EnderDest;
    EXPECT_TRUE(Valida_Dados_Emitente(emitente));
    // A missing trade name is enough to refuse the issuer, even with everything else still in
    // place.
    emitente.xFant.clear();
    mensagens().responder(RespOK);
    EXPECT_FALSE(Valida_Dados_Emitente(emitente));
}

TEST_F(ValidacoesNFCe, CodigosDeBarrasENcm)
{
    // Accepted are an empty code and digits in lengths of 8, 12, 13 and 14. The check digit is not
    // verified: 7891234567890 and 7891234567891 differ in that digit alone and both pass. Lengths
    // 6 and 9 and a letter among the digits are refused.
    const struct {
        const char* codigo;
        bool valido;
    } casos[] = { { "", true }, { "7891234567890", true }, { "7891234567891", true }, { "12345678", true },
        { "123456789012", true }, { "12345678901234", true }, { "123456", false }, { "78912345678X0", false },
        { "123456789", false } };
    for (const auto& c : casos)
        EXPECT_EQ(EanValidoNFCe(QString::fromLatin1(c.codigo)), c.valido) << c.codigo;

    // Without a WHERE this marks every product, so whichever one the next query returns has its
    // bar code set to be sent.
    executarSql({ "UPDATE PRODUTOS SET ENVIAR_COD_BAR_SEFAZ = 'S'" });
    const QString produto
        = Consulta_Valor_SQL(QStringLiteral("SELECT FIRST 1 CODIGO FROM PRODUTOS")).toString().trimmed();
    // The fields are product code, EAN and NCM. An item without an EAN is acceptable, and so is a
    // 13-digit code beginning with 2.
    QList<ItemValidadoNFCe> itens { { produto, QStringLiteral("7891234567891"), QStringLiteral("21069090") },
        { produto, QStringLiteral("2123456789012"), QStringLiteral("21069090") },
        { produto, QString(), QStringLiteral("21069090") } };
    EXPECT_TRUE(Valida_Codigos_Barras(itens));
    EXPECT_TRUE(Valida_NCM_Itens(itens));
    // This fourth item fails both checks, by its six-digit EAN and its empty NCM. The message
    // counts items from one and pads to three digits, hence "Item 004".
    itens << ItemValidadoNFCe { produto, QStringLiteral("123456"), QString() };
    mensagens().responder(RespOK);
    EXPECT_FALSE(Valida_Codigos_Barras(itens));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("> Item 004 Produto %1 EAN 123456 {Inválido}").arg(produto)));
    mensagens().responder(RespOK);
    EXPECT_FALSE(Valida_NCM_Itens(itens));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Produtos sem o código NCM:|") + produto + QLatin1Char(' ')));
}

} // namespace
} // namespace pellurix
