// The NFS-e screen's model on the demo database: new and stored documents, the taker, the professional, the
// plan frozen by a settled receivable, the configured rate.
#include "nfse/tela/TelaNFSeModelo.h"

#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "shared/consultas/ConsultasRoteirizadas.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/Literais.h"

#include <gtest/gtest.h>

namespace pellurix::nfse {
namespace {

using ::pellurix::teste::d;
using ::pellurix::teste::t;

// Each test runs against the demo database with the same settings, clock and two withholding
// takers. Dialogs are scripted: a test queues the answer with responder before the call that will
// ask, then uses exibiu to check what the user was told, so the queue has to be filled in the
// order the questions come.
class TelaNFSeModeloTest : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // The clock is fixed before a test prepares a document, because the RPS and competence
        // dates of a new one are compared with 10/03/2026.
        plataforma::fixarRelogio(QDateTime(QDate(2026, 3, 10), QTime(10, 0)));
        // The CNAE is configured with punctuation on purpose: documents must carry it as digits,
        // 6201-5/01 becoming 6201501. The rate of 2 is the one a new document starts with, and
        // stored documents use 5 so the two cannot be confused.
        for (const auto& [chave, valor] :
            std::initializer_list<std::pair<const char*, const char*>> { { "NFSE_REGIME", "0" }, { "NFSE_SERIE", "1" },
                { "NFSE_AMBIENTE", "1" }, { "OS-CNAE", "6201-5/01" }, { "OS-RAMO_SERVICO", "01.07" },
                { "NFSE_COD_TRIB_MUN", "10700100" }, { "NFSE_ALIQ", "2" }, { "NFE_JA_CONVERTEU_INF_COMP", "S" } })
            gravar(chave, valor);
        // Both takers are registered as withholding ISS and differ in PESSOA, F or J, so a
        // different outcome for them comes from the kind of person and not from the flag.
        executarSql({
            "INSERT INTO CLIENTES (CODIGO_CLIENTE, FILIAL, PESSOA, NOME, CGC_CPF, CEP, CODIGO_CIDADE, CIDADE, ESTADO, "
            "BAIRRO, ISS_RETIDO) VALUES (901, 1, 'F', 'MARIA PESSOA', '529.982.247-25', '70000000', 5300108, "
            "'BRASILIA', 'DF', 'ASA NORTE', 'S')",
            "INSERT INTO CLIENTES (CODIGO_CLIENTE, FILIAL, PESSOA, NOME, CGC_CPF, CEP, CODIGO_CIDADE, CIDADE, ESTADO, "
            "ISS_RETIDO) VALUES (902, 1, 'J', 'EMPRESA RETEM', '11.222.333/0001-81', '70000000', 5300108, 'BRASILIA', "
            "'DF', 'S')",
        });
    }
    void TearDown() override
    {
        // The fixed time is replaced before the base class tears down, so 10/03/2026 does not
        // carry over to tests that run later in the same process.
        plataforma::fixarRelogio(QDateTime());
        BancoTeste::TearDown();
    }
    void gravar(const char* chave, const char* valor)
    {
        // ASSERT_TRUE returns from this helper alone: a failed write is recorded as a failure, but
        // the calling test still runs on.
        ASSERT_TRUE(ConfigGrava_Filial(QString::fromLatin1(chave), t(valor), QString(), QStringLiteral("1")));
    }
    // A stored NFS-e of the branch: status, value and the stored amounts.
    void nfseGravada(int chave, const char* status, const char* competencia = "'2026-03-01'")
    {
        // The amounts of the three rows agree with one another: 500 of services, less the
        // conditional discount of 10 and the PIS of 3.25, is the net 486.75, which is also the
        // only plan line. ISS is 5% of 500 = 25 and is not deducted, since the row says it is not
        // withheld. Change one amount and the others must follow.
        const QByteArray venda
            = QStringLiteral("INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, CODIGO_CLIENTE, "
                             "DESCONTO_TOTAL_VR) VALUES (%1, 'NFS', 1, 1, 10)")
                  .arg(chave)
                  .toUtf8();
        // The status is quoted inside the SQL but the competence is not, so the caller passes
        // either a quoted date or a bare NULL. The first arg fills %1; the two-string arg then
        // fills %2 and %3 together.
        const QByteArray nfse = QStringLiteral(
            "INSERT INTO VEN_NFS_T1 (CHAVE_TABELA_T1C1, DATA_RPS_T1C2, NR_RPS_T1C3, NR_NF_T1C5, SERIE_T1C6, "
            "PREST_CPF_CNPJ_T1C7, SERV_VALOR_T1C9, SERV_DESCRICAO_T1C10, ISS_ALIQ_T1C11, ISS_VALOR_T1C12, "
            "ISS_RETIDO_T1C13, ISS_RESPONSAVEL_T1C14, SERV_CNAE_T1C15, SERV_ITEM_LC_T1C16, "
            "SERV_ATIVIDADE_MUN_T1C17, SERV_DESC_COND_T1C18, RET_PIS_T1C21, SERV_VALOR_LIQ_T1C29, "
            "TOMAD_CPF_CNPJ_T1C30, TOMAD_RAZAO_T1C32, TOMAD_COD_MUN_T1C37, TOMAD_CEP_T1C38, STATUS_T1C44, "
            "FILIAL_T1C45, AMBIENTE_T1C56, DATA_COMPETENCIA_T1C57) VALUES (%1, '2026-02-20', 7, 70, 1, "
            "'00.000.000/0001-91', 500, 'CONSULTORIA', 5, 25, 'N', 'S', '6201501', '01.07', '10700100', "
            "10, 3.25, 486.75, '11222333000181', 'EMPRESA RETEM', '5300108', '70000000', '%2', 1, 'H', %3)")
                                    .arg(chave)
                                    .arg(QString::fromLatin1(status), QString::fromLatin1(competencia))
                                    .toUtf8();
        const QByteArray plano
            = QStringLiteral("INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VENCIMENTO, VALOR) "
                             "VALUES (%1, 1, 3, '2026-04-01', 486.75)")
                  .arg(chave)
                  .toUtf8();
        // The byte arrays are named locals because executarSql receives raw pointers into them,
        // which must stay valid until it returns.
        executarSql({ venda.constData(), nfse.constData(), plano.constData() });
    }
};

TEST_F(TelaNFSeModeloTest, NovaNFSeTemOsPadroesDaConfiguracaoEOTomadorNaoInformado)
{
    TelaNFSeModelo m;
    ASSERT_TRUE(m.Verifica_UF_Emitente());
    ASSERT_TRUE(m.Verifica_Configuracao_Abertura());
    ASSERT_TRUE(m.Prepara_Nova_NFSe());
    const DocumentoTelaNFSe& doc = m.documento();
    EXPECT_EQ(m.situacao().textoOperacao(), QStringLiteral("INCLUINDO"));
    EXPECT_EQ(m.situacao().textoStatus(), QStringLiteral("-"));
    EXPECT_TRUE(doc.filial.startsWith(QStringLiteral("001 - ")));
    EXPECT_EQ(doc.dataRps, QStringLiteral("10/03/2026"));
    EXPECT_EQ(doc.dataCompetencia, QStringLiteral("10/03/2026"));
    // Digits only, although the setting was written with punctuation.
    EXPECT_EQ(doc.cnae, QStringLiteral("6201501"));
    EXPECT_EQ(doc.itemLC, QStringLiteral("01.07"));
    EXPECT_EQ(doc.atividadeMunicipal, QStringLiteral("10700100"));
    EXPECT_EQ(doc.serie, QStringLiteral("1"));
    EXPECT_EQ(doc.timeOut, QStringLiteral("30"));
    EXPECT_EQ(doc.codigoTecnico, QStringLiteral("1"));
    EXPECT_EQ(doc.valores.aliquotaISS, d("2"));
    // Customer 1 stands in when no taker is given, with an all-zero CPF, and takes the state of
    // the document itself.
    EXPECT_EQ(doc.tomador.codigo, QStringLiteral("1"));
    EXPECT_EQ(doc.tomador.nome, t("TOMADOR NÃO INFORMADO"));
    EXPECT_EQ(doc.tomador.cpfCnpj, QStringLiteral("000.000.000-00"));
    EXPECT_EQ(doc.tomador.uf, doc.uf);
    EXPECT_TRUE(doc.chave.isEmpty());
    EXPECT_TRUE(m.Pode_Fechar()); // nothing typed: no question

    // Something typed: the question, and "Não" keeps the screen.
    m.documento().valores.valorServicos = d("10");
    // The answer is queued just before the call: the earlier Pode_Fechar, with nothing typed, had
    // to pass without asking.
    mensagens().responder(RespNao);
    EXPECT_FALSE(m.Pode_Fechar());
    EXPECT_TRUE(mensagens().exibiu(t("existem dados não gravados")));
}

TEST_F(TelaNFSeModeloTest, AberturaRecusadaForaDoDFOuSemSerie)
{
    TelaNFSeModelo m;
    // The model already exists when the settings change, so both checks have to read the
    // configuration when they are called and not when the model is built.
    gravar("EMPRESA-UF", "GO");
    mensagens().responder(RespOK);
    EXPECT_FALSE(m.Verifica_UF_Emitente());
    EXPECT_TRUE(mensagens().exibiu(t("NFS-e não configurada para esta UF. (UF = GO)")));
    gravar("NFSE_SERIE", "");
    mensagens().responder(RespOK);
    EXPECT_FALSE(m.Verifica_Configuracao_Abertura());
    EXPECT_TRUE(mensagens().exibiu(t("Configure o Número de Série")));
}

// The stored status alone decides the mode: P opens for alteration, A and C for consultation. A
// status outside these, such as X, gets no mode or status text, yet still counts as pending.
TEST_F(TelaNFSeModeloTest, DocumentoGravadoCarregaNoModoDoSeuStatus)
{
    struct Caso {
        int chave;
        const char* status;
        const char* operacao;
        const char* textoStatus;
        bool pendente;
    };
    const Caso casos[] = {
        { 801, "P", "ALTERANDO", "PENDENTE", true },
        { 802, "A", "CONSULTANDO", "AUTORIZADA", false },
        { 803, "C", "CONSULTANDO", "CANCELADA", false },
        { 804, "X", "-", "-", true },
    };
    // Document 801 is stored without a competence date, for the fallback to the RPS date checked
    // after the loop.
    for (const Caso& c : casos)
        nfseGravada(c.chave, c.status, c.chave == 801 ? "NULL" : "'2026-03-01'");
    for (const Caso& c : casos) {
        // A new model for each document, so that nothing left by the previous load can make a
        // check pass.
        TelaNFSeModelo m;
        m.Carrega_NFSe(c.chave);
        EXPECT_EQ(m.situacao().textoOperacao(), QString::fromLatin1(c.operacao)) << c.status;
        EXPECT_EQ(m.situacao().textoStatus(), QString::fromLatin1(c.textoStatus));
        EXPECT_EQ(m.situacao().pendente(), c.pendente);
        const DocumentoTelaNFSe& doc = m.documento();
        EXPECT_EQ(doc.chave, QString::number(c.chave));
        EXPECT_EQ(doc.rps, QStringLiteral("7"));
        EXPECT_EQ(doc.numeroNFSe, QStringLiteral("70"));
        // Stored as bare digits and formatted on loading; the CEP below is treated the same way.
        EXPECT_EQ(doc.tomador.cpfCnpj, QStringLiteral("11.222.333/0001-81"));
        EXPECT_EQ(doc.tomador.cep, QStringLiteral("70000-000"));
        EXPECT_EQ(doc.responsavel, 0); // "S" is "Sem Retenção"
        EXPECT_EQ(doc.valores.aliquotaISS, d("5")); // the stored rate, not the configured one
        // The conditional discount of 10 lowers the net value but not the base, which stays at the
        // full 500.
        EXPECT_EQ(doc.valores.baseCalculo, d("500.00"));
        EXPECT_EQ(doc.valores.valorISS, d("25.00"));
        // The stored withholdings are not recomputed from percentages.
        EXPECT_EQ(doc.valores.retencoes[RetPIS], d("3.25"));
        EXPECT_EQ(doc.valores.valorLiquido, d("486.75"));
        ASSERT_EQ(m.plano().linhas().size(), 1);
        EXPECT_EQ(m.plano().linhas().first().codigoPlano, 3);
        // Filling the plan from the database does not count as a change made by the user.
        EXPECT_FALSE(m.planosAlterados());
    }
    TelaNFSeModelo pendente;
    pendente.Carrega_NFSe(801);
    EXPECT_EQ(pendente.documento().dataCompetencia, QStringLiteral("20/02/2026")); // null: the RPS date
    // A stored pending document always asks before closing.
    mensagens().responder(RespSim);
    EXPECT_TRUE(pendente.Pode_Fechar());

    // An unknown key prepares a new document.
    TelaNFSeModelo novo;
    novo.Carrega_NFSe(999);
    EXPECT_TRUE(novo.situacao().incluindo());
}

// Follows one document through both ways of obtaining a withholding. While locked, PIS is
// recomputed from its percentage at each Calcula_Totais; once unlocked, the typed amount survives
// the same call.
TEST_F(TelaNFSeModeloTest, TaxaDigitadaFicaEPisSegueOPercentualAteSerDesbloqueado)
{
    gravar("NFSE_PIS", "0,65");
    TelaNFSeModelo m;
    ASSERT_TRUE(m.Prepara_Nova_NFSe());
    // Fields are written straight into the document, so the derived amounts and the plan are read
    // only after Calcula_Totais has run.
    m.documento().valores.valorServicos = d("1000");
    m.documento().valores.aliquotaISS = d("3.5");
    m.Calcula_Totais();
    EXPECT_EQ(m.documento().valores.aliquotaISS, d("3.5"));
    // 0.65% of 1000 is 6.50, ISS is 3.5% of 1000 = 35.00, and the net value is 1000 - 6.50 =
    // 993.50.
    EXPECT_EQ(m.documento().valores.retencoes[RetPIS], d("6.50"));
    EXPECT_EQ(m.documento().valores.valorISS, d("35.00"));
    ASSERT_EQ(m.plano().linhas().size(), 1);
    EXPECT_EQ(m.plano().linhas().first().valor, d("993.50")); // ISS not withheld stays in the net value

    mensagens().responder(RespSim); // typed values instead of the percentages
    ASSERT_TRUE(m.Desbloqueia_Retencao(RetPIS));
    // Unlocking one withholding unlocks the others' typing too, as COFINS shows here after a
    // request for PIS.
    EXPECT_TRUE(m.retencaoDesbloqueada(RetCOFINS));
    m.documento().valores.retencoes[RetPIS] = d("1.00");
    m.Calcula_Totais();
    // Still locked, the recalculation would have put 6.50 back.
    EXPECT_EQ(m.documento().valores.retencoes[RetPIS], d("1.00"));

    // A second service of another CNAE: the warning, the first codes stay, a second line.
    ServicoRegistrado primeiro { 5, t("INSTALAÇÃO"), QStringLiteral("6201-5/01"), QStringLiteral("01.07"), {}, {}, {} };
    m.Adiciona_Servico(primeiro);
    ServicoRegistrado outro { 6, t("LIMPEZA"), QStringLiteral("8121-4/00"), QStringLiteral("07.10"), {}, {}, {} };
    // The second service differs from the first in both CNAE and LC item, and two answers are
    // queued for the call.
    mensagens().responder({ RespOK, RespOK });
    m.Adiciona_Servico(outro);
    EXPECT_TRUE(mensagens().exibiu(t("CNAE diferente do primeiro item")));
    EXPECT_EQ(m.documento().cnae, QStringLiteral("6201501"));
    EXPECT_EQ(m.documento().itemLC, QStringLiteral("01.07"));
    // The description gains one line per service, while the CNAE, LC item and service code remain
    // those of the first.
    EXPECT_EQ(m.documento().descricao.split(QLatin1Char('\n')).size(), 2);
    EXPECT_EQ(m.documento().codigoServico, QStringLiteral("5"));
}

TEST_F(TelaNFSeModeloTest, TomadorPorCpfOuCnpjEARetencaoAutomaticaDoIss)
{
    TelaNFSeModelo m;
    ASSERT_TRUE(m.Prepara_Nova_NFSe());
    m.documento().valores.valorServicos = d("100");

    // A person registered as withholding: loaded, told, then the CPF rule takes the withholding back.
    mensagens().responder(RespOK);
    // The typed digits find a customer stored with a punctuated CPF. The registration asks for
    // withholding, but a taker identified by CPF ends without it and with responsible 0.
    ASSERT_TRUE(m.Sai_CPF_CNPJ_Tomador(QStringLiteral("52998224725")));
    EXPECT_EQ(m.documento().tomador.nome, QStringLiteral("MARIA PESSOA"));
    EXPECT_EQ(m.documento().tomador.bairro, QStringLiteral("ASA NORTE"));
    EXPECT_FALSE(m.documento().valores.issRetido);
    EXPECT_EQ(m.documento().responsavel, 0);

    // A registered company withholding: stays withheld by the taker.
    mensagens().responder(RespOK);
    ASSERT_TRUE(m.Sai_CPF_CNPJ_Tomador(QStringLiteral("11222333000181")));
    EXPECT_EQ(m.documento().tomador.codigo, QStringLiteral("902"));
    EXPECT_TRUE(m.documento().valores.issRetido);
    EXPECT_EQ(m.documento().responsavel, 1);
    // 2% of the 100 typed above: the amount is already recalculated when the taker field is left,
    // with no Calcula_Totais call here.
    EXPECT_EQ(m.documento().valores.issRetidoValor, d("2.00"));

    // Cleared: no taker, no withholding.
    ASSERT_TRUE(m.Sai_CPF_CNPJ_Tomador(QString()));
    EXPECT_EQ(m.documento().tomador.cpfCnpj, QStringLiteral("000.000.000-00"));
    EXPECT_FALSE(m.documento().valores.issRetido);

    // An unregistered company that withheld on an authorised NFS-e.
    nfseGravada(810, "A");
    // nfseGravada writes a document without withholding and for another CNPJ, so both are changed
    // afterwards. The CNPJ is stored with punctuation and typed below as digits, and the two must
    // still match.
    executarSql({ "UPDATE VEN_NFS_T1 SET ISS_RETIDO_T1C13 = 'S', TOMAD_CPF_CNPJ_T1C30 = '34.028.316/0001-03' "
                  "WHERE CHAVE_TABELA_T1C1 = 810" });
    m.documento().tomador.nome = QStringLiteral("OUTRA");
    mensagens().responder(RespOK);
    ASSERT_TRUE(m.Sai_CPF_CNPJ_Tomador(QStringLiteral("34028316000103")));
    EXPECT_TRUE(m.documento().valores.issRetido);
    // Only the withholding is taken from the earlier NFS-e; the name already typed is not replaced
    // by the one stored there.
    EXPECT_EQ(m.documento().tomador.nome, QStringLiteral("OUTRA"));

    // A wrong CPF is refused; an unknown state too.
    mensagens().responder(RespOK);
    // The check digits are wrong: 123456789 calls for 09, not 00.
    EXPECT_FALSE(m.Sai_CPF_CNPJ_Tomador(QStringLiteral("12345678900")));
    mensagens().responder(RespOK);
    EXPECT_FALSE(m.Sai_UF_Tomador(QStringLiteral("XX")));
    EXPECT_TRUE(mensagens().exibiu(t("A UF informada é inválida.")));
    // Lower case is accepted, and no answer is queued because no message is expected.
    EXPECT_TRUE(m.Sai_UF_Tomador(QStringLiteral("df")));
}

TEST_F(TelaNFSeModeloTest, ParceiroSemInscricaoOuCnpjMeiERecusado)
{
    // Written before the document is prepared, since the professional field is expected to be
    // editable right after that.
    gravar("PEDIDO-RAMO_SALAO_BELEZA", "S");
    executarSql({ "INSERT INTO FUNCIONA (CODIGO, NOME, FILIAL, TECNICO, PARCEIRO, IM, CNPJ_MEI) VALUES "
                  "(71, 'SEM IM', 1, 'S', 'S', NULL, '11222333000181')",
        "INSERT INTO FUNCIONA (CODIGO, NOME, FILIAL, TECNICO, PARCEIRO, IM, CNPJ_MEI) VALUES "
        "(72, 'SEM MEI', 1, 'S', 'S', '123', '')",
        "INSERT INTO FUNCIONA (CODIGO, NOME, FILIAL, TECNICO, PARCEIRO, IM, CNPJ_MEI) VALUES "
        "(73, 'COMPLETO', 1, 'S', 'S', '123', '11.222.333/0001-81')" });
    TelaNFSeModelo m;
    ASSERT_TRUE(m.Prepara_Nova_NFSe());
    EXPECT_TRUE(m.profissionalEditavel());
    struct Caso {
        const char* codigo;
        const char* mensagem;
    };
    // Partner 71 is refused over IM and 72 over CNPJ_MEI. A refusal must clear both code and name,
    // or the document would keep a professional who was turned down.
    for (const Caso& c : { Caso { "71", "sem a Inscrição Municipal" }, Caso { "72", "sem o CNPJ MEI" } }) {
        mensagens().responder(RespOK);
        m.Sai_Codigo_Tecnico(QString::fromLatin1(c.codigo));
        EXPECT_TRUE(mensagens().exibiu(t(c.mensagem))) << c.codigo;
        EXPECT_TRUE(m.documento().codigoTecnico.isEmpty());
        EXPECT_TRUE(m.documento().nomeTecnico.isEmpty());
    }
    m.Sai_Codigo_Tecnico(QStringLiteral("73"));
    EXPECT_EQ(m.documento().nomeTecnico, QStringLiteral("COMPLETO"));
    mensagens().responder(RespOK);
    m.Sai_Codigo_Tecnico(QStringLiteral("999"));
    EXPECT_TRUE(mensagens().exibiu(t("Técnico/Profissional não encontrado.")));
}

TEST_F(TelaNFSeModeloTest, PlanoCongeladoComContaQuitada)
{
    // The document is pending, a status that otherwise allows alteration, so the freeze tested
    // here can only come from the receivable inserted next, tied to the sale by
    // CHAVE_TABELA_VENDA.
    nfseGravada(820, "P");
    executarSql(
        { "INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, SITUACAO) VALUES ('820-1', 1, 820, 'Q')" });
    TelaNFSeModelo m;
    m.Carrega_NFSe(820);
    EXPECT_TRUE(m.contasQuitadas());
    // One answer for each of the three attempts below: deleting a line, searching for a plan and
    // generating instalments are each refused with a message.
    mensagens().responder({ RespOK, RespOK, RespOK });
    m.Exclui_Plano(0);
    m.Pesquisa_Plano();
    m.Gera_Parcelas();
    EXPECT_EQ(m.plano().linhas().size(), 1);
    EXPECT_FALSE(m.planosAlterados());
    EXPECT_TRUE(mensagens().exibiu(t("Já existe Contas a Receber QUITADO")));
}

TEST_F(TelaNFSeModeloTest, CnaeEstreitaOsItensLCEComUmSoItemPreencheOCodigoMunicipal)
{
    // One CNAE with a single LC item and one with two, for the automatic choice and for the
    // question to the user.
    executarSql({ "INSERT INTO CNAE (CNAE, ITEM_SERV, ITEM_SERV_DESC, COD_TRIB_MUN) VALUES "
                  "(9602501, '06.01', 'Barbearia, cabeleireiros', '060100188')",
        "INSERT INTO CNAE (CNAE, ITEM_SERV, ITEM_SERV_DESC, COD_TRIB_MUN) VALUES "
        "(4520001, '14.01', 'Lubrificação, limpeza', '140100111')",
        "INSERT INTO CNAE (CNAE, ITEM_SERV, ITEM_SERV_DESC, COD_TRIB_MUN) VALUES "
        "(4520001, '14.02', 'Assistência técnica', '140200111')" });
    TelaNFSeModelo m;
    ASSERT_TRUE(m.Prepara_Nova_NFSe());
    m.Seleciona_CNAE(QStringLiteral("9602-5/01 - Cabeleireiros"));
    EXPECT_EQ(m.documento().cnae, QStringLiteral("9602501"));
    // The list holds one entry more than the CNAE has items: 2 for one item here, 3 for two items
    // below. Index 0 is therefore not an item, and at(2) picks the second one, 14.02.
    EXPECT_EQ(m.itensLC().size(), 2);
    EXPECT_EQ(m.documento().itemLC, QStringLiteral("06.01"));
    EXPECT_EQ(m.documento().atividadeMunicipal, QStringLiteral("060100188"));

    // Two items, none of them the configured one: the user is asked to choose.
    mensagens().responder(RespOK);
    m.Seleciona_CNAE(QStringLiteral("4520-0/01 - Serviços de manutenção"));
    EXPECT_EQ(m.itensLC().size(), 3);
    // The item 06.01 left by the previous CNAE must not survive, as it does not belong to the new
    // one.
    EXPECT_TRUE(m.documento().itemLC.isEmpty());
    EXPECT_TRUE(mensagens().exibiu(t("Selecione o Código do Serviço ao lado.")));
    m.Seleciona_LC(m.itensLC().at(2));
    EXPECT_EQ(m.documento().itemLC, QStringLiteral("14.02"));
    EXPECT_EQ(m.documento().atividadeMunicipal, QStringLiteral("140200111"));

    // Typed LC codes.
    EXPECT_TRUE(m.Sai_Codigo_LC(QStringLiteral("602")));
    EXPECT_EQ(m.documento().itemLC, QStringLiteral("06.02"));
    mensagens().responder(RespOK);
    EXPECT_FALSE(m.Sai_Codigo_LC(QStringLiteral("6")));
}

TEST_F(TelaNFSeModeloTest, RegistroLevaOQueATelaMostra)
{
    TelaNFSeModelo m;
    ASSERT_TRUE(m.Prepara_Nova_NFSe());
    m.documento().valores.valorServicos = d("1000");
    m.documento().valores.descontoIncondicionado = d("100");
    m.Calcula_Totais();
    const RegistroNFSe r = m.Registro();
    EXPECT_EQ(r.filial, 1);
    EXPECT_FALSE(r.alterando);
    EXPECT_EQ(r.valorServicos, d("1000"));
    // The unconditional discount lowers the base: 1000 - 100 = 900, and ISS is 2% of 900 = 18.00.
    // The net value is also 900 because ISS that is not withheld is not deducted.
    EXPECT_EQ(r.baseCalculo, d("900.00"));
    EXPECT_EQ(r.valorIss, d("18.00"));
    EXPECT_EQ(r.valorLiquido, d("900.00"));
    EXPECT_EQ(r.responsavelRetencao, QStringLiteral("S"));
    ASSERT_EQ(r.planos.size(), 1u);
    EXPECT_EQ(r.planos.front().codigoPlano, QStringLiteral("1"));
    // The plan lines must add up to the net value, here with a single line of 900 under plan 1.
    EXPECT_EQ(r.totalPlanos(), r.valorLiquido);
    EXPECT_EQ(r.dataRps, QDate(2026, 3, 10));
}

} // namespace
} // namespace pellurix::nfse
