/*
 * Drives the checks that stand between the pages of the NF assistant: recipient to items, items to
 * totals, and the items' taxation. The fixture builds a recipient and an item that pass, and each
 * case spoils one detail and expects a refusal with a given message title. Message boxes are
 * answered by replies queued before the call, and what was shown is read back from a log. The note
 * is shared by all steps of a test, so page, items and confirmation flags carry over unless a step
 * resets them.
 */
#include "nfe/entry/ValidacaoDestinatarioNF.h"
#include "nfe/entry/ValidacaoItensNF.h"
#include "nfe/entry/tests/ApoioAssistenteNF.h"
#include "shared/config/Configuracao.h"

#include <functional>

namespace pellurix::nfe {
namespace {

// Base for the page checks. It relies on customer 40 and product P1 being in the database, because
// the checks look both up.
class ValidacoesPaginas : public BaseAssistenteNF {
protected:
    void SetUp() override
    {
        BaseAssistenteNF::SetUp();
        // Customer 40 must exist, since a code without a record is refused, as the case with 999
        // shows. P1 also gets its out-of-state CST and CSOSN, for the tests that sell to GO.
        executarSql({ "INSERT INTO CLIENTES (CODIGO_CLIENTE, NOME, CGC_CPF) VALUES (40, 'COMERCIAL ALFA', "
                      "'11.222.333/0001-81')",
            "UPDATE PRODUTOS SET CST_PARA_FORA = '000', CSOSN_PARA_FORA = '500' WHERE CODIGO = 'P1'" });
        destinatario();
    }
    // A recipient every check accepts.
    void destinatario()
    {
        // Resets only the fields listed here. The items, the referenced key and the weights keep
        // their values, so a test that changes those must restore them itself.
        CabecalhoNF& c = nota.cab;
        c.codigoCliente = QStringLiteral("40");
        c.nomeCliente = QStringLiteral("COMERCIAL ALFA");
        // Digits only, so that the first test can see the check write the number back with its
        // punctuation.
        c.cnpjCpf = QStringLiteral("11222333000181");
        c.inscEstRg.clear();
        c.endereco = QStringLiteral("RUA A");
        c.numero = QStringLiteral("10");
        c.bairro = QStringLiteral("CENTRO");
        c.cidade = QStringLiteral("BRASILIA");
        c.codigoCidade = QStringLiteral("5300108");
        c.estado = QStringLiteral("DF");
        c.ufDestinatario = QStringLiteral("DF");
        c.cep = QStringLiteral("70.000-000");
        c.codigoPais = QStringLiteral("1058");
        c.operacaoIndice = 1;
        c.indiceIndicadorIE = 2;
        c.indicePresenca = 1;
        c.crt = QStringLiteral("3");
        c.finalidadeIndice = 0;
        // Goes back to the recipient page, so that a later move to the items page can only come
        // from the check under test.
        nota.pagina = PaginaCabecalho;
    }
    // An item that passes the item checks: quantity 1 at 10, an NCM of eight digits and a CST of
    // three. The default CFOP is an in-state sale, and the order number matters only when a test
    // holds several items.
    ItemNF bom(const char* cfop = "5,102", int ordem = 1)
    {
        ItemNF i = item("P1", cfop, "1", "10");
        i.SITUACAO_TRIB = QStringLiteral("000");
        i.CSOSN = QStringLiteral("102");
        i.NCM = QStringLiteral("10063021");
        i.ALIQUOTA_ICMS = d("20");
        i.ORDEM = ordem;
        return i;
    }
};

TEST_F(ValidacoesPaginas, DestinatarioAntesDosItens)
{
    // S/N stands for an address without a number, and the check turns it into 0.
    nota.cab.numero = QStringLiteral("S/N");
    ASSERT_TRUE(Valida_Cliente(nota));
    EXPECT_EQ(nota.pagina, PaginaItens);
    EXPECT_EQ(nota.cab.cnpjCpf, QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(nota.cab.numero, QStringLiteral("0"));
    // The fixture never sets a carrier, so this value is filled in by the check.
    EXPECT_EQ(nota.cab.transportadora, QStringLiteral("1"));

    // One way to spoil the header: the description is printed when an expectation fails, the
    // function edits the valid recipient, and the title is the message expected.
    struct Caso {
        const char* descricao;
        std::function<void(CabecalhoNF&)> muda;
        const char* titulo;
    };
    // Each entry changes a single field, so the title shows which rule refused it. The document
    // with final digit 2 fails on its check digits, a district of two blanks counts as empty, and
    // presence 5 is list index 4 because the index starts at zero.
    for (const Caso& c : {
             Caso { "sem documento", [](CabecalhoNF& c) { c.cnpjCpf.clear(); }, "CPF/CNPJ Não Informado" },
             Caso { "documento inválido", [](CabecalhoNF& c) { c.cnpjCpf = QStringLiteral("11222333000182"); },
                 "CPF/CNPJ Inválido" },
             Caso { "devolução sem chave", [](CabecalhoNF& c) { c.finalidadeIndice = 3; }, "Chave NF referenciada" },
             Caso { "CEP de sete dígitos", [](CabecalhoNF& c) { c.cep = QStringLiteral("7000-000"); },
                 "FALTA DE CEP OU CEP INCOMPLETO" },
             Caso { "sem endereço", [](CabecalhoNF& c) { c.endereco.clear(); }, "FALTA DE ENDEREÇO DO DESTINATÁRIO" },
             Caso { "sem bairro", [](CabecalhoNF& c) { c.bairro = QStringLiteral("  "); },
                 "FALTA DE BAIRRO DO DESTINATÁRIO" },
             Caso { "sem cidade", [](CabecalhoNF& c) { c.cidade.clear(); }, "FALTA DE CIDADE DO DESTINATÁRIO" },
             Caso { "sem nome", [](CabecalhoNF& c) { c.nomeCliente.clear(); }, "ERRO CÓD. CLIENTE" },
             Caso { "sem código de cliente", [](CabecalhoNF& c) { c.codigoCliente = QStringLiteral(" "); },
                 "ERRO CÓD. CLIENTE" },
             Caso { "país desconhecido", [](CabecalhoNF& c) { c.codigoPais = QStringLiteral("9998"); },
                 "ERRO CÓDIGO PAÍS" },
             Caso { "cliente inexistente", [](CabecalhoNF& c) { c.codigoCliente = QStringLiteral("999"); },
                 "ERRO CÓD. CLIENTE" },
             Caso { "CRT inválido", [](CabecalhoNF& c) { c.crt = QStringLiteral("4"); }, "ERRO CRT" },
             Caso { "presença 5 sem chave", [](CabecalhoNF& c) { c.indicePresenca = 4; }, "ERRO CAMPO PRESENÇA" },
         }) {
        // Must come before the change: it removes the previous case's damage and leaves the items
        // page reached by the first successful check, without which the page expectation below
        // would fail.
        destinatario();
        c.muda(nota.cab);
        // The reply has to be queued first, because the box is answered while the check is still
        // running.
        mensagens().responder(RespOK);
        EXPECT_FALSE(Valida_Cliente(nota)) << c.descricao;
        EXPECT_EQ(mensagens().registros().last().titulo, t(c.titulo)) << c.descricao;
        EXPECT_NE(nota.pagina, PaginaItens) << c.descricao;
    }
    // An item with CFOP 5929 also needs the referenced key; with it the check passes.
    destinatario();
    // The recipient itself is valid again, so the refusal can only come from the item's CFOP.
    nota.itens << bom("5,929");
    mensagens().responder(RespOK);
    EXPECT_FALSE(Valida_Cliente(nota));
    nota.cab.chaveReferenciada = QStringLiteral("53240111222333000181650010000001231000001234");
    EXPECT_TRUE(Valida_Cliente(nota));
}

TEST_F(ValidacoesPaginas, DestinatarioNoExteriorECidadeDeOutraUF)
{
    // Abroad: no document and no city-state check, but country and state must agree.
    nota.cab.cnpjCpf.clear();
    // State EX with country 1058, which is Brazil, contradicts itself. The title expected below
    // also shows that the missing document was not what stopped the check.
    nota.cab.estado = QStringLiteral("EX");
    nota.cab.codigoCidade = QStringLiteral("9999999");
    nota.cab.codigoPais = QStringLiteral("1058");
    mensagens().responder(RespOK);
    EXPECT_FALSE(Valida_Cliente(nota));
    EXPECT_EQ(mensagens().registros().last().titulo, t("ERRO UF DESTINATÁRIO/CÓDIGO PAÍS"));
    nota.cab.codigoPais = QStringLiteral("0132"); // Afghanistan
    mensagens().responder(RespOK);
    // The result is left aside: only the absence of a document message matters, and the log covers
    // both calls.
    Valida_Cliente(nota);
    EXPECT_FALSE(mensagens().exibiu(QStringLiteral("CPF/CNPJ")));

    // A city of another state: "Corrigir" takes the city's state.
    destinatario();
    // The first two digits of a municipality code give its state: 52 is GO, while the recipient
    // says DF, which is 53.
    nota.cab.codigoCidade = QStringLiteral("5208707"); // Goiânia
    mensagens().responder(RespNao);
    EXPECT_TRUE(Valida_Cliente(nota));
    EXPECT_EQ(nota.cab.estado, QStringLiteral("GO"));
    EXPECT_EQ(nota.cab.ufDestinatario, QStringLiteral("GO"));
    // "Trocar Cidade" goes back to the recipient page.
    destinatario();
    nota.cab.codigoCidade = QStringLiteral("5208707");
    mensagens().responder(RespSim);
    EXPECT_FALSE(Valida_Cliente(nota));
    // Besides staying on the recipient page, the note names the field that should receive the
    // focus, here the city code.
    EXPECT_EQ(nota.pagina, PaginaCabecalho);
    EXPECT_EQ(nota.paineis.campoFoco, QStringLiteral("C_Cod_Cidade"));

    // Missing weights with the automatic weight only warn.
    destinatario();
    ConfigGrava(QStringLiteral("Nota_Fiscal-PesoAutomatico"), QStringLiteral("S"), QStringLiteral("N"));
    mensagens().responder(RespOK);
    // One OK is enough to go on: the warning is logged, yet the check returns true.
    EXPECT_TRUE(Valida_Cliente(nota));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("ERRO PESO PROD.")));
}

TEST_F(ValidacoesPaginas, ItensAntesDosTotais)
{
    // The branch number is read from the start of the text, so 002 becomes 2. The note has no
    // items yet, which is what the check refuses.
    nota.cab.textoFilialEmitente = QStringLiteral("002 - FILIAL 2");
    mensagens().responder(RespOK);
    EXPECT_EQ(Valida_Itens(nota), ResultadoValidaItens::Recusado);
    EXPECT_TRUE(mensagens().exibiu(t("ERRO ÍTENS")));
    EXPECT_EQ(nota.cab.filialEmitente, 2); // taken even though the check failed

    // Same idea as the recipient cases, but the function spoils the only item of the note.
    struct Caso {
        const char* descricao;
        std::function<void(ItemNF&)> muda;
        const char* titulo;
    };
    for (const Caso& c : {
             Caso { "NCM de 7", [](ItemNF& i) { i.NCM = QStringLiteral("1006302"); }, "PROBLEMA NO NCM DO PRODUTO" },
             Caso { "NCM de 9", [](ItemNF& i) { i.NCM = QStringLiteral("100630211"); }, "PROBLEMA NO NCM DO PRODUTO" },
             Caso {
                 "NCM com letra", [](ItemNF& i) { i.NCM = QStringLiteral("X0063021"); }, "PROBLEMA NO NCM DO PRODUTO" },
             Caso { "CST de dois", [](ItemNF& i) { i.SITUACAO_TRIB = QStringLiteral("00"); }, "ERRO CST" },
         }) {
        nota.pagina = PaginaItens;
        // Replaces the list rather than adding to it, so an item spoiled by an earlier case cannot
        // cause the refusal.
        nota.itens = { bom() };
        c.muda(nota.itens.first());
        mensagens().responder(RespOK);
        EXPECT_EQ(Valida_Itens(nota), ResultadoValidaItens::Recusado) << c.descricao;
        EXPECT_EQ(mensagens().registros().last().titulo, t(c.titulo)) << c.descricao;
    }

    // Items of removed products go first, named to the user; an in-state CFOP for another state becomes
    // interstate silently; the nature is confirmed before the totals.
    nota.cab.estado = QStringLiteral("GO");
    nota.cab.ufDestinatario = QStringLiteral("GO");
    nota.pagina = PaginaItens;
    ItemNF removido = bom("5,102", 1);
    removido.CODIGO = QStringLiteral("SUMIU");
    // An empty NCM would be refused on its own. As only the message about unregistered items
    // appears, the removal must happen before the NCM check.
    removido.NCM.clear();
    nota.itens = { removido, bom("5,102", 2) };
    // Empties the log so that the count of one below is exact, which also proves that the CFOP was
    // changed without a message.
    mensagens().limpar();
    mensagens().responder(RespOK);
    EXPECT_EQ(Valida_Itens(nota), ResultadoValidaItens::ConfirmarNatureza);
    ASSERT_EQ(nota.itens.size(), 1);
    // The recipient is now in GO, so the leading 5 of the CFOP becomes 6 and the rest stays.
    EXPECT_EQ(nota.itens.first().CFOP_ITENS, QStringLiteral("6,102"));
    ASSERT_EQ(mensagens().registros().size(), 1);
    EXPECT_EQ(mensagens().registros().first().titulo, t("ITENS SEM CADASTRO"));
    EXPECT_TRUE(mensagens().registros().first().texto.contains(QStringLiteral("SUMIU")));
    // Stands for the user's confirmation of the nature. The check uses it up when it moves to the
    // totals, so a later pass asks again.
    nota.paineis.naturezaConfirmada = true;
    EXPECT_EQ(Valida_Itens(nota), ResultadoValidaItens::Totais);
    EXPECT_EQ(nota.pagina, PaginaFechamento);
    EXPECT_FALSE(nota.paineis.naturezaConfirmada);
    // The city code still belongs to DF although the state is GO: this check leaves it alone for a
    // recipient within the country.
    EXPECT_EQ(nota.cab.codigoCidade, QStringLiteral("5300108"));

    // Abroad the city code becomes 0000000.
    nota.pagina = PaginaItens;
    nota.cab.estado = QStringLiteral("EX");
    nota.cab.ufDestinatario = QStringLiteral("EX");
    nota.itens = { bom("7,102") };
    // Has to be set again, because the previous successful pass cleared it.
    nota.paineis.naturezaConfirmada = true;
    mensagens().responder(RespOK);
    EXPECT_EQ(Valida_Itens(nota), ResultadoValidaItens::Totais);
    EXPECT_EQ(nota.cab.codigoCidade, QStringLiteral("0000000"));
    EXPECT_TRUE(mensagens().exibiu(t("CÓDIGO MUNICÍPIO EXTERIOR")));
}

TEST_F(ValidacoesPaginas, SubstituicaoNoSimplesETributacaoDosItens)
{
    // CRT 1 is the Simples Nacional regime, where the CSOSN takes the place of the CST.
    nota.cab.crt = QStringLiteral("1");
    nota.cab.estado = QStringLiteral("GO");
    nota.cab.ufDestinatario = QStringLiteral("GO");
    nota.pagina = PaginaItens;
    // CSOSN 500 marks ICMS already collected by substitution. Sold to another state it is refused
    // outright until the setting below allows it, and from then on the user decides.
    ItemNF st = bom("6,102");
    st.CSOSN = QStringLiteral("500");
    st.ALIQUOTA_ICMS = {};
    nota.itens = { st };
    mensagens().responder(RespOK);
    EXPECT_EQ(Valida_Itens(nota), ResultadoValidaItens::Recusado);
    EXPECT_TRUE(mensagens().exibiu(t("CFOP / CSOSN incompatível")));
    ConfigGrava(QStringLiteral("NFE_SIMPLES_PERMITIR_VENDA_ST_FORA"), QStringLiteral("S"), QStringLiteral("N"));
    mensagens().responder(RespSim); // Voltar
    EXPECT_EQ(Valida_Itens(nota), ResultadoValidaItens::Recusado);
    mensagens().responder(RespNao); // Prosseguir
    // Going on past the warning does not skip the next step: the nature still has to be confirmed.
    EXPECT_EQ(Valida_Itens(nota), ResultadoValidaItens::ConfirmarNatureza);

    // The items' taxation: with CRT 1 a base reduction needs CSOSN 900.
    nota.itens.first().REDUCAO_BASE_CALC_ICMS = d("10");
    // The item still carries CSOSN 500, so the reduction of 10 is refused. Changing only the CSOSN
    // to 900 makes the same item pass.
    mensagens().responder(RespOK);
    EXPECT_FALSE(Valida_Tributacao_Itens(nota));
    nota.itens.first().CSOSN = QStringLiteral("900");
    EXPECT_TRUE(Valida_Tributacao_Itens(nota));
    // An NF taken from an order has every item checked against its nature; "Voltar" stops.
    nota.pedidoRecuperadoVisivel = true;
    nota.itens.first().CSOSN = QStringLiteral("103");
    // Clears the reduction so that the earlier rule cannot be the reason for the refusal expected
    // here.
    nota.itens.first().REDUCAO_BASE_CALC_ICMS = {};
    mensagens().responder(RespSim);
    EXPECT_FALSE(Valida_Tributacao_Itens(nota));
}

} // namespace
} // namespace pellurix::nfe
