/*
 * Exercises the exchange of request and answer files with the TEF manager. TEF_InicializaTransacao
 * begins a transaction for a network, the test fills the card, cheque or cancellation part of
 * estadoTef(), and TEF_EnviaSolicitacao writes the request, waits and leaves the answer in
 * estadoTef().reg. roteiro() scripts how the test manager reacts, and pedidos() gives the raw
 * requests for comparison byte by byte. The name and index tables of the networks are checked too,
 * and a fixture with no manager running covers the automatic start.
 */
#include "devices/tef/ArquivosTef.h"
#include "devices/tef/OperacoesTef.h"
#include "devices/tests/GerenciadorTefTeste.h"

#include <gtest/gtest.h>

namespace pellurix {
namespace {

using namespace tef;

class TrocaTef : public ComGerenciadorTef { };

TEST_F(TrocaTef, PedidoCrtSaiComOsBytesDoCabecalhoEARespostaAntigaEApagadaAntes)
{
    // An answer left by an earlier approved sale that was never confirmed.
    ASSERT_TRUE(gravarLinhas(pastaGerenciador() + QStringLiteral("RESP/IntPos.001"),
        { QStringLiteral("000-000 = CRT"), QStringLiteral("001-000 = 1"), QStringLiteral("009-000 = 0"),
            QStringLiteral("012-000 = 777"), QStringLiteral("999-999 = 0") },
        false));
    // The new answer carries 4321 while the old file holds 777, so the value found in reg.nsu
    // later tells which of the two was read.
    roteiro({ QStringLiteral("CRT ok 4321") });
    ASSERT_TRUE(TEF_InicializaTransacao(RedeRedecard));
    estadoTef().cartao.documento = QStringLiteral("000124");
    estadoTef().cartao.valor = Decimal::fromString(u"12.50");
    EXPECT_EQ(TEF_EnviaSolicitacao(QStringLiteral("CRT"), 0), 1);
    ASSERT_EQ(pedidos().size(), 1);
    // The amount is sent without a separator: 12.50 becomes 1250. The request has number 2 because
    // the counter already stood at 1 once the transaction was begun.
    EXPECT_EQ(pedidos().at(0),
        QByteArray("000-000 = CRT\r\n001-000 = 2\r\n002-000 = 000124\r\n003-000 = 1250\r\n004-000 = 0\r\n"
                   "999-999 = 0\r\n"));
    EXPECT_EQ(estadoTef().reg.nsu, QStringLiteral("4321"));
    EXPECT_EQ(estadoTef().reg.valor, Decimal::fromString(u"12.50"));
    // The counter file, and the approved answer kept in the manager's folder until it is confirmed.
    EXPECT_EQ(Le_Valor_Ini(trabalho(QStringLiteral("Tefserial.conf")), QStringLiteral("SERIAL"), QStringLiteral("NSU")),
        QStringLiteral("2"));
    EXPECT_TRUE(existe(arquivoRespostaGerenciador()));
    // 018-000 = 0: an empty installments file.
    EXPECT_TRUE(existe(trabalho(QStringLiteral("TEF001Parc.txt"))));
    EXPECT_EQ(tamanho(trabalho(QStringLiteral("TEF001Parc.txt"))), 0);
    EXPECT_TRUE(mensagens().inesperadas().isEmpty()) << mensagens().inesperadas().join(u'\n').toStdString();
}

TEST_F(TrocaTef, CabecalhosSemRespostaChequeECancelamento)
{
    ASSERT_TRUE(TEF_InicializaTransacao(RedeVisanet));
    // This is a reference into the shared state, so filling it is enough for the next send to use
    // the values; the same holds for the cancellation below.
    PedidoCheque& c = estadoTef().cheque;
    c.documento = QStringLiteral("55");
    c.valor = Decimal::fromString(u"100");
    c.cmc7 = QStringLiteral("123");
    c.tipoPessoa = 0;
    c.dataCheque = QDate(2026, 12, 20);
    c.digitoAgencia = 7;
    EXPECT_EQ(TEF_EnviaSolicitacao(QStringLiteral("ATV"), 1), 1);
    EXPECT_EQ(TEF_EnviaSolicitacao(QStringLiteral("CHQ"), 1), 1);
    PedidoCancelamento& k = estadoTef().cancelamento;
    k.valor = Decimal::fromString(u"9.9");
    k.nsu = QStringLiteral("ABC");
    k.data = QDate(2026, 3, 4);
    k.hora = QTime(5, 6, 7);
    estadoTef().reg.dataTransacao = QDate(2026, 12, 14);
    estadoTef().reg.horaTransacao = QTime(10, 0, 1);
    EXPECT_EQ(TEF_EnviaSolicitacao(QStringLiteral("CNC"), 1), 1);
    const auto p = pedidos();
    ASSERT_EQ(p.size(), 3);
    // ATV takes the number of the last new request; CHQ and CNC draw new ones.
    EXPECT_EQ(p.at(0), QByteArray("000-000 = ATV\r\n001-000 = 1\r\n999-999 = 0\r\n"));
    // 100 becomes 10000, tipoPessoa 0 comes out as J, the date as day, month and year (20122026),
    // and digitoAgencia 7 is padded to 07. Digits that were not set give 00, and texts that were
    // not set still send their field with nothing after the equals sign.
    EXPECT_EQ(p.at(1),
        QByteArray("000-000 = CHQ\r\n001-000 = 2\r\n002-000 = 55\r\n003-000 = 10000\r\n005-000 = 123\r\n"
                   "006-000 = J\r\n007-000 = \r\n008-000 = 20122026\r\n033-000 = \r\n034-000 = \r\n035-000 = 07\r\n"
                   "036-000 = \r\n037-000 = 00\r\n038-000 = \r\n039-000 = 00\r\n999-999 = 0\r\n"));
    // Two moments are sent. Fields 022 and 023 take the date and time of the earlier answer in
    // reg, 14122026 and 100001. Field 026 is built from the cancellation's own data: 4 March at
    // 05:06:07 gives 0403050607, that is day, month, hour, minute and second. The amount 9.9
    // becomes 990.
    EXPECT_EQ(p.at(2),
        QByteArray("000-000 = CNC\r\n001-000 = 3\r\n003-000 = 990\r\n010-000 = VISANET\r\n012-000 = ABC\r\n"
                   "022-000 = 14122026\r\n023-000 = 100001\r\n025-000 = ABC\r\n026-000 = 0403050607\r\n"
                   "999-999 = 0\r\n"));
}

TEST_F(TrocaTef, RespostaDeOutraIdentificacaoEApagadaEAEsperaContinua)
{
    // The manager is scripted to answer under a wrong identification. The send must not accept
    // that answer, nor give up because of it.
    roteiro({ QStringLiteral("CRT iderrado") });
    ASSERT_TRUE(TEF_InicializaTransacao(RedeRedecard));
    estadoTef().cartao.valor = Decimal(5);
    EXPECT_EQ(TEF_EnviaSolicitacao(QStringLiteral("CRT"), 1), 1);
    // The answer finally kept bears the number of the request, which is 2 after the 1 of the
    // transaction's beginning.
    EXPECT_EQ(estadoTef().reg.identificacao, 2);
}

TEST_F(TrocaTef, StatusLentoEGerenciadorQueNaoResponde)
{
    // Without the limit the status must come within the same second.
    ASSERT_TRUE(ConfigGrava(QStringLiteral("TEF-TempoEsperaRespostaGP"), QStringLiteral("0"), QString()));
    // The scripted delay of 2500 outlasts that second, so the send returns 0 even though an answer
    // would still come.
    roteiro({ QStringLiteral("ATV atraso 2500") });
    mensagens().responder(RespOK);
    EXPECT_EQ(TEF_EnviaSolicitacao(QStringLiteral("ATV"), 1), 0);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Não houve resposta do Gerenciador Padrão")));
}

TEST_F(TrocaTef, OperadorParaAEsperaDaResposta)
{
    roteiro({ QStringLiteral("CRT espera") });
    int vezes = 0;
    tef::TelasTef telas;
    // Polled during the wait: the first three calls give false and the fourth gives true, so the
    // wait has to go round several times before the stop ends it.
    telas.parado = [&vezes] { return ++vezes > 3; };
    definirTelasTef(telas);
    mensagens().responder(RespOK);
    ASSERT_TRUE(TEF_InicializaTransacao(RedeRedecard));
    estadoTef().cartao.valor = Decimal(5);
    EXPECT_EQ(TEF_EnviaSolicitacao(QStringLiteral("CRT"), 1), 0);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Transação cancelada pelo operador.")));
}

TEST_F(TrocaTef, RespostaNegadaMostraAMensagemEApagaARespostaEOBackup)
{
    roteiro({ QStringLiteral("CRT nega") });
    // The refusal is shown to the operator in a message, which needs this queued reply.
    mensagens().responder(RespOK);
    ASSERT_TRUE(TEF_InicializaTransacao(RedeRedecard));
    estadoTef().cartao.valor = Decimal(5);
    EXPECT_EQ(TEF_EnviaSolicitacao(QStringLiteral("CRT"), 1), 0);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Status..: TRANSACAO NEGADA")));
    // A refused sale leaves nothing to confirm, so its answer must not stay behind as an approved
    // one does.
    EXPECT_FALSE(existe(arquivoRespostaGerenciador()));
}

TEST(RedesTef, NomesIndicesEGerenciadores)
{
    // Upper and lower case count as equal, and a name that is not a known network, such as ELO,
    // falls back to 1, the index of REDECARD.
    const struct {
        const char* nome;
        int indice;
    } casos[] = { { "AMEX", 0 }, { "redecard", 1 }, { "VISANET", 2 }, { "TecBan", 3 }, { "HCARD", 4 }, { "GETNET", 5 },
        { "ELO", 1 }, { "", 1 } };
    for (const auto& c : casos)
        EXPECT_EQ(TEF_IndiceAdministradora(QString::fromLatin1(c.nome)), c.indice) << c.nome;
    // Index 6 is one past GETNET, the last network; it gives an empty name and not the default
    // network.
    EXPECT_EQ(TEF_NomeAdministradora(6), QString());
    EXPECT_EQ(TEF_NomeAdministradora(3), QStringLiteral("TECBAN"));
    EXPECT_EQ(TEF_TipoGerenciador(QStringLiteral("TECBAN")), 1);
    EXPECT_EQ(TEF_TipoGerenciador(QStringLiteral("HCARD")), 2);
    // Type 0 does not lead back to the name: VISANET gives 0, but 0 gives RedeRedecard. Only
    // TECBAN and HCARD survive the way there and back.
    EXPECT_EQ(TEF_TipoGerenciador(QStringLiteral("VISANET")), 0);
    EXPECT_EQ(TEF_AdministradoraDoGerenciador(1), RedeTecban);
    EXPECT_EQ(TEF_AdministradoraDoGerenciador(2), RedeHcard);
    EXPECT_EQ(TEF_AdministradoraDoGerenciador(0), RedeRedecard);
    // A single decimal is filled up to two before the separator is dropped: 1234.5 becomes 123450.
    EXPECT_EQ(valorSemVirgula(Decimal::fromString(u"1234.5")), QStringLiteral("123450"));
}

// The same fixture with no manager running at first, so that the code under test has to start one.
// The flag must be set before the base SetUp, which would otherwise start it.
class GerenciadorInativo : public ComGerenciadorTef {
protected:
    void SetUp() override
    {
        m_iniciarGerenciador = false;
        ComGerenciadorTef::SetUp();
    }
};

TEST_F(GerenciadorInativo, EIniciadoPeloProgramaDaConfiguracaoEEncerradoSoPeloPrograma)
{
    ArquivoIni ini(Caminho_Ini_Local());
    // The setting holds the program's path and the manager's folder, joined by a bar; here it
    // names the fake manager and the fixture's own folder.
    ini.gravar(QStringLiteral("Imp_Fiscal"), QStringLiteral("TEF_Programa_TEF_DIAL"),
        QStringLiteral(PELLURIX_GERENCIADOR_TEF_FALSO "|") + pastaGerenciador());
    ASSERT_TRUE(ini.salvar());
    ASSERT_TRUE(ConfigGrava(QStringLiteral("TEF-TempoEsperaRespostaGP"), QStringLiteral("0"), QString()));
    mensagens().responder({ RespOK, RespOK });
    ASSERT_TRUE(TEF_InicializaTransacao(RedeRedecard));
    // With a wait of 0 the first check finds nobody answering, announces the automatic start and
    // launches the configured program. The wait is then raised to 5 so that the new process has
    // time to answer the second check.
    EXPECT_TRUE(TEF_VerificaGerenciadorAtivo(1));
    EXPECT_TRUE(
        mensagens().exibiu(QStringLiteral("Gerenciador Padrão não está ativo e será ativado automaticamente.")));
    // The manager started answers the next check.
    ASSERT_TRUE(ConfigGrava(QStringLiteral("TEF-TempoEsperaRespostaGP"), QStringLiteral("5"), QString()));
    EXPECT_TRUE(TEF_VerificaGerenciadorAtivo(1));
    EXPECT_EQ(headers().last(), QStringLiteral("ATV"));
}

} // namespace
} // namespace pellurix
