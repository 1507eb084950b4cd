/*
 * Checks the two steps a service document goes through before it is sent: the screen check, which
 * turns a record into a list of messages, and the filling of the sending component from a stored
 * document. The check needs no database, so it runs as a plain table of cases over
 * registroNFSeExemplo. The filling tests save a document first and pass its key, because
 * AlimentarNFSe works from the key and writes into the component it is given. Taking the RPS
 * number is part of that filling, so the generator, the stored record and the screen's record are
 * compared after it.
 */
#include "dfe/nfse/componente/DfxNFSeX.h"
#include "nfse/tests/NFSeTeste.h"
#include "shared/data/SqlGenerico.h"

#include <functional>

namespace pellurix::nfse::teste {
namespace {

using dfe::nfse::TDfxNFSeX;
using dfe::nfse::TNFSe;
using ::pellurix::teste::d;
using ::pellurix::teste::t;
using ::pellurix::teste::valorSql;

// Each case changes the valid document and names the lines the check must give, in order.
TEST(ValidacaoNFSe, UmaLinhaPorFalhaNaOrdem)
{
    // mudar is applied to a fresh valid record, and linhas holds the full expected text in order;
    // an empty list means the record must pass.
    struct Caso {
        const char* nome;
        std::function<void(RegistroNFSe&)> mudar;
        QStringList linhas;
    };
    // The number may be empty, but once typed it needs its area code: (61) 3333-4444 has 10 digits
    // and passes, 3333-4444 has 8 and does not.
    const QString telefone = t("- Informe o telefone completo (com DDD) ou então deixe em branco.");
    // The code needs two digits, a dot and two digits: 01.05 passes, while 1.05 lacks the leading
    // zero and 01-05 has the wrong separator.
    const QString item = t("- Informe um Cod Serviço válido. (XX.YY)");
    const QString competencia = t("- Data de Competência/Emissão não pode ser maior que Data de Emissão do RPS.");
    const Caso casos[] = {
        { "valido", [](RegistroNFSe&) {}, {} },
        { "fone 10 digitos", [](RegistroNFSe& r) { r.tomadorTelefone = QStringLiteral("(61) 3333-4444"); }, {} },
        { "fone 8 digitos", [](RegistroNFSe& r) { r.tomadorTelefone = QStringLiteral("3333-4444"); }, { telefone } },
        { "fone vazio", [](RegistroNFSe& r) { r.tomadorTelefone.clear(); }, {} },
        { "item 1.05", [](RegistroNFSe& r) { r.itemListaServico = QStringLiteral("1.05"); }, { item } },
        { "item 01.05", [](RegistroNFSe& r) { r.itemListaServico = QStringLiteral("01.05"); }, {} },
        { "item 01-05", [](RegistroNFSe& r) { r.itemListaServico = QStringLiteral("01-05"); }, { item } },
        { "planos 100,004",
            [](RegistroNFSe& r) {
                // The plans add up to 50.00 + 50.004 = 100.004 against 100.00. An excess below one
                // cent is let through; the next case, a whole cent over, is refused.
                r.valorServicos = r.valorLiquido = d("100.00");
                r.planos = { { QStringLiteral("1"), r.dataRps, d("50.00") },
                    { QStringLiteral("8"), r.dataRps, d("50.004") } };
            },
            {} },
        { "planos 100,01",
            [](RegistroNFSe& r) {
                r.valorServicos = r.valorLiquido = d("100.00");
                r.planos = { { QStringLiteral("1"), r.dataRps, d("100.01") } };
            },
            { t("- Valor dos Planos de Pagamento não pode ser maior que Valor Total da NFS-e.") } },
        { "competencia depois do RPS", [](RegistroNFSe& r) { r.dataCompetencia = r.dataRps.addDays(1); },
            { competencia } },
        { "competencia depois e sem nome",
            [](RegistroNFSe& r) {
                // Alone, this date gives the competence line, as in the case before. With the name
                // missing too, only the name line is expected, so the competence line is not
                // simply added to the others. The two spaces show that a blank name counts as
                // none.
                r.dataCompetencia = r.dataRps.addDays(1);
                r.tomadorRazaoSocial = QStringLiteral("  ");
            },
            { t("- Informe o Nome/Razão Social do Tomador.") } },
        { "data do RPS invalida", [](RegistroNFSe& r) { r.dataRps = QDate(); },
            { t("- Data de Emissão do RPS inválida.") } },
        { "ISS retido com CPF", [](RegistroNFSe& r) { r.issRetido = true; },
            { t("- Informe um Tomador Pessoa Jurídica para que o ISSQN seja Retido na Fonte."),
                t("- Informe o Responsável pela Retenção do ISSQN.") } },
        { "descontos iguais ao valor",
            [](RegistroNFSe& r) {
                // 150.00 + 50.00 equals the 200.00 of the services exactly, the boundary of the
                // rule: a sum equal to the value is already refused.
                r.descontoIncondicionado = d("150.00");
                r.deducoes = d("50.00");
            },
            { t("- Valor dos Descontos + Valor das Deduções não pode ser maior ou igual ao Valor dos Serviços.") } },
    };
    for (const Caso& c : casos) {
        RegistroNFSe r = registroNFSeExemplo();
        c.mudar(r);
        // Starts with leftover text so that the comparison below proves the check replaces the
        // string, leaving it empty for a valid record, and does not append to it.
        QString mensagens = QStringLiteral("lixo");
        EXPECT_EQ(NFSe::Valida_NFSe(r, mensagens), c.linhas.isEmpty()) << c.nome;
        EXPECT_EQ(mensagens, c.linhas.join(QStringLiteral("\r\n"))) << c.nome;
    }
}

class PreenchimentoNFSe : public NFSeBancoTeste {
protected:
    // Google Test builds a new fixture object for each test, so the component starts with no notes
    // every time.
    TDfxNFSeX componente;
};

// Values as the platform expects them, the homologation warning, the taker and the Brasília area code.
TEST_F(PreenchimentoNFSe, ValoresTomadorEHomologacao)
{
    RegistroNFSe r = registroNFSeExemplo();
    // 2% of 333.33 is 6.6666, which must come out rounded to 6.67; a round base would not show the
    // rounding.
    r.valorServicos = r.valorLiquido = r.baseCalculo = d("333.33");
    r.aliquotaIss = d("2");
    r.valorIss = d("0"); // the stored value is not used
    r.informacoesComplementares = QStringLiteral("Contrato 12");
    const int chave = gravarNFSe(r);
    NFSe::AlimentarNFSe(&componente, chave);
    ASSERT_EQ(componente.Notas().Count(), 1);
    const TNFSe& n = componente.Notas().Item(0).NFSe();
    EXPECT_EQ(n.Servico.Valores.BaseCalculo, d("333.33"));
    EXPECT_EQ(n.Servico.Valores.ValorIss, d("6.67"));
    EXPECT_EQ(n.Servico.Valores.ValorLiquidoNfse, d("333.33"));
    EXPECT_EQ(n.Servico.Valores.IssRetido, dfe::nfse::stNormal);
    // The document was saved without a number, so the filling took the first one of a generator
    // not used before.
    EXPECT_EQ(n.IdentificacaoRps.Numero, QStringLiteral("1"));
    EXPECT_EQ(n.IdentificacaoRps.Serie, QStringLiteral("8"));
    EXPECT_EQ(n.Producao, dfe::nfse::snNao);
    EXPECT_EQ(n.Servico.Discriminacao,
        t("NFS-E EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL.\r\nManutencao mensal"));
    EXPECT_EQ(n.Tomador.Identificacao.Tipo, dfe::nfse::tpPF);
    // Documents and phones go out as digits only, though the record holds them with punctuation.
    EXPECT_EQ(n.Tomador.Identificacao.CpfCnpj, QStringLiteral("12345678909"));
    EXPECT_EQ(n.Tomador.Contato.Telefone, QStringLiteral("6133334444"));
    EXPECT_EQ(n.Tomador.Contato.DDD, QStringLiteral("61"));
    EXPECT_EQ(n.Prestador.Contato.DDD, QStringLiteral("61"));
    EXPECT_EQ(n.Prestador.Identificacao.CpfCnpj, QStringLiteral("11222333000181"));
    EXPECT_EQ(n.Servico.MunicipioIncidencia, 5300108);
    EXPECT_EQ(n.InformacoesComplementares(), QStringLiteral("Contrato 12"));
    EXPECT_EQ(n.DataEmissao.date(), QDate(2026, 12, 10));
    EXPECT_EQ(n.Competencia.date(), QDate(2026, 12, 1));
}

// Generator at 41, RPS 42 authorised on another document, 43 held by a pending one that was sent with it (its
// outcome may be a note at the municipality): the peek gives 42 (used), the takes 42 and 43 (held), then 44, which
// goes on the document before it is sent, the generator past it.
TEST_F(PreenchimentoNFSe, NumeroUsadoPulaPeloGenerator)
{
    const int outra = gravarNFSe(registroNFSeExemplo());
    const int pendente = gravarNFSe(registroNFSeExemplo());
    const int chave = gravarNFSe(registroNFSeExemplo());
    // Still 1 after three saves: saving a document takes no RPS number, and asking with false does
    // not use one up. The ALTER SEQUENCE below needs this generator to exist already.
    ASSERT_EQ(NFSe::getNrRPS(QStringLiteral("1"), false), 1);
    executarSql({ "ALTER SEQUENCE GEN_NFSE_RPS_HOM_F1_S8 RESTART WITH 41" });
    ASSERT_TRUE(Executa_SQL_Transacao(QStringLiteral("UPDATE VEN_NFS_T1 SET NR_RPS_T1C3 = 42, NR_NF_T1C5 = 7, "
                                                     "STATUS_T1C44 = 'A' WHERE CHAVE_TABELA_T1C1 = %1")
                                          .arg(outra),
        QStringLiteral("teste")));
    // Only the number is set; the status stays pending and there is no NFS-e number, unlike the
    // document above. A number held this way must be skipped as well.
    ASSERT_TRUE(Executa_SQL_Transacao(
        QStringLiteral("UPDATE VEN_NFS_T1 SET NR_RPS_T1C3 = 43 WHERE CHAVE_TABELA_T1C1 = %1").arg(pendente),
        QStringLiteral("teste")));
    // An empty numeroRps asks for a number to be taken, and the one chosen is written back into
    // this record for the screen.
    RegistroNFSe tela;
    NFSe::AlimentarNFSe(&componente, chave, &tela);
    EXPECT_EQ(tela.numeroRps, QStringLiteral("44"));
    EXPECT_EQ(componente.Notas().Item(0).NFSe().IdentificacaoRps.Numero, QStringLiteral("44"));
    EXPECT_EQ(NFSe::getNrRPS(QStringLiteral("1"), false), 45);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT NR_RPS_T1C3 FROM VEN_NFS_T1 WHERE CHAVE_TABELA_T1C1 = ?"), { chave }),
        QStringLiteral("44"));
    // Filled again (the screen's field empty), it keeps the number it holds.
    RegistroNFSe outraVez;
    NFSe::AlimentarNFSe(&componente, chave, &outraVez);
    EXPECT_EQ(outraVez.numeroRps, QStringLiteral("44"));
    EXPECT_EQ(NFSe::getNrRPS(QStringLiteral("1"), false), 45);

    // A number typed on the screen is used as it is.
    tela.numeroRps = QStringLiteral("50");
    // The same component is filled for the third time, and its first note must be the new one, not
    // one left from the earlier calls.
    NFSe::AlimentarNFSe(&componente, chave, &tela);
    EXPECT_EQ(componente.Notas().Item(0).NFSe().IdentificacaoRps.Numero, QStringLiteral("50"));
    // The last character is the letter O, not a zero: text that is not a number is refused with an
    // exception.
    tela.numeroRps = QStringLiteral("5O");
    EXPECT_THROW(NFSe::AlimentarNFSe(&componente, chave, &tela), Erro);
}

// With rule "1" the partner's share is taken off while filling. The share is 40% of 200.00, or
// 80.00, so the base is 120.00 and the ISS at 5% is 6.00, although the document was saved with a
// base of 200.00 and an ISS of 10.00.
TEST_F(PreenchimentoNFSe, ParceiroComDeducaoNoEnvio)
{
    executarSql(
        { "INSERT INTO FUNCIONA (CODIGO, NOME, FILIAL, PARCEIRO, CNPJ_MEI, IM) VALUES (2, 'ANA PARCEIRA', 1, 'S', "
          "'12.345.678/0001-90', '0745566')",
            "INSERT INTO FUNCIONA_COMISSAO (CODIGO_FUNCIONA, CODIGO_PLANO_PG, ORDEM, COMISSAO) VALUES (2, 1, 1, 40)" });
    configurarNFSe("PEDIDO-RAMO_SALAO_BELEZA", QStringLiteral("S"));
    configurarNFSe("NFSE_DEDUZIR_COTA_PARCEIRO", QStringLiteral("1"));
    RegistroNFSe r = registroNFSeExemplo();
    r.tecnico = QStringLiteral("2");
    r.informacoesComplementares = QStringLiteral("Contrato 12");
    NFSe::AlimentarNFSe(&componente, gravarNFSe(r));
    const TNFSe& n = componente.Notas().Item(0).NFSe();
    EXPECT_EQ(n.Servico.Valores.BaseCalculo, d("120.00"));
    EXPECT_EQ(n.Servico.Valores.ValorIss, d("6.00"));
    // The partner's text comes before the typed one, with a single line break between them and
    // none at the start.
    EXPECT_EQ(n.InformacoesComplementares(),
        t("ANA PARCEIRA - CNPJ: 12.345.678/0001-90, CF/DF: 0745566, Cota-parte: 40,00% (R$ 80,00);\r\nContrato 12"));
}

TEST_F(PreenchimentoNFSe, SemComponenteOuSemChave)
{
    // One answer is queued for each call below, as both report by message and not by exception.
    mensagens().responder({ RespOK, RespOK });
    NFSe::AlimentarNFSe(nullptr, 1);
    NFSe::AlimentarNFSe(&componente, 0);
    ASSERT_EQ(mensagens().registros().size(), 2);
    EXPECT_EQ(mensagens().registros().at(0).texto, t("Componente não configurado."));
    EXPECT_EQ(mensagens().registros().at(1).texto, t("Chave Tabela não informada."));
    EXPECT_EQ(mensagens().registros().at(1).titulo, t("Erro Envio NFS-e"));
    // The second call had a valid component, so this shows that a zero key stops the filling
    // before a note is added.
    EXPECT_EQ(componente.Notas().Count(), 0);
}

} // namespace
} // namespace pellurix::nfse::teste
