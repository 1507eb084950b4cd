/*
 * Checks the validation of an NF's recipient, one missing or wrong field at a time. A table pairs
 * a change to a complete header with the title of the message it must raise, and an accepted
 * header is also checked for the values the validation fills in.
 */
#include "nfe/emission/ConferenciaDestinatarioNF.h"
#include "nfe/emission/tests/ApoioGravacaoNF.h"
#include "shared/mensagens/MensagensRoteirizadas.h"

namespace pellurix::nfe {
namespace {

class ConferenciaDestinatario : public BaseGravacaoNF {
protected:
    // Complete enough to pass unchanged, so any refusal comes from the single change a case makes.
    // Client 1 must exist in the database.
    static NotaEntrada completa()
    {
        NotaEntrada nota;
        CabecalhoNF& c = nota.cab;
        c.cnpjCpf = QStringLiteral("11222333000181");
        c.endereco = QStringLiteral("RUA 1");
        c.bairro = QStringLiteral("CENTRO");
        c.cidade = QStringLiteral("BRASILIA");
        c.estado = QStringLiteral("DF");
        c.cep = QStringLiteral("70.040-010");
        c.nomeCliente = QStringLiteral("CONSUMIDOR FINAL");
        c.codigoCliente = QStringLiteral("1");
        return nota;
    }
};

TEST_F(ConferenciaDestinatario, DadosObrigatorios)
{
    // An empty title means the header must be accepted. The refused CNPJ differs from the valid
    // one in its last check digit, 82 instead of 81, and the refused CEP has seven digits instead
    // of eight. State EX is accepted without a CNPJ.
    const struct {
        std::function<void(CabecalhoNF&)> mudar;
        const char* titulo;
    } casos[] = {
        { [](CabecalhoNF&) {}, "" },
        { [](CabecalhoNF& c) { c.cnpjCpf.clear(); }, "CPF/CNPJ Não Informado" },
        { [](CabecalhoNF& c) { c.cnpjCpf = QStringLiteral("11222333000182"); }, "CPF/CNPJ Inválido" },
        { [](CabecalhoNF& c) { c.cnpjCpf.clear(), c.estado = QStringLiteral("EX"); }, "" },
        { [](CabecalhoNF& c) { c.endereco = QStringLiteral("  "); }, "FALTA DE ENDEREÇO DO DESTINATÁRIO" },
        { [](CabecalhoNF& c) { c.bairro.clear(); }, "FALTA DE BAIRRO DO DESTINATÁRIO" },
        { [](CabecalhoNF& c) { c.cidade.clear(); }, "FALTA DE CIDADE DO DESTINATÁRIO" },
        { [](CabecalhoNF& c) { c.cep = QStringLiteral("70040-01"); }, "FALTA DE CEP OU CEP INCOMPLETO" },
        { [](CabecalhoNF& c) { c.nomeCliente.clear(); }, "ERRO CÓD. CLIENTE" },
        { [](CabecalhoNF& c) { c.codigoCliente.clear(); }, "ERRO CÓD. CLIENTE" },
        { [](CabecalhoNF& c) { c.codigoCliente = QStringLiteral("999"); }, "ERRO CÓD. CLIENTE" },
    };
    for (const auto& c : casos) {
        NotaEntrada nota = completa();
        c.mudar(nota.cab);
        const bool passa = *c.titulo == 0;
        if (!passa)
            mensagens().responder(RespOK);
        // Messages pile up over the loop, so comparing sizes tells whether this case added one;
        // otherwise an accepted case would pick up the title of the case before it.
        const qsizetype antes = mensagens().registros().size();
        EXPECT_EQ(Confere_Destinatario_NF(nota), passa) << c.titulo;
        EXPECT_EQ(
            mensagens().registros().size() > antes ? mensagens().registros().last().titulo : QString(), t(c.titulo));
        // The validation also changes the note: number and carrier, which completa leaves unset,
        // receive defaults when it passes.
        if (passa) {
            EXPECT_EQ(nota.cab.numero, QStringLiteral("0"));
            EXPECT_EQ(nota.cab.transportadora, QStringLiteral("1"));
        }
    }
    NotaEntrada nota = completa();
    ASSERT_TRUE(Confere_Destinatario_NF(nota));
    // The 14 bare digits come back in masked form, written into the note itself.
    EXPECT_EQ(nota.cab.cnpjCpf, QStringLiteral("11.222.333/0001-81"));
}

} // namespace
} // namespace pellurix::nfe
