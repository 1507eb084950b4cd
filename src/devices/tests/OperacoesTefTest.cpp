/*
 * Runs whole TEF operations against the fake manager and checks three traces: the requests it
 * received, the files in the work folder, and the printer's operations. A sale is built by paying
 * with pagarCartao, which leaves a receipt image and an entry in the record of card transactions;
 * confirmation, printing, recovery and cancellation then start from those files. State passes
 * through estadoTef() and the session as well, so tests that skip the coupon set its counters by
 * hand. Most tests end by checking that no box was unexpected and no answer was left over.
 */
#include "devices/tef/OperacoesTef.h"

#include "devices/tef/ArquivosTef.h"
#include "devices/tef/CartoesGravados.h"
#include "devices/tef/ComprovanteTef.h"
#include "devices/tef/RecuperacaoTef.h"
#include "devices/tests/GerenciadorTefTeste.h"
#include "platform/Relogio.h"
#include "testsupport/ImpressoraFiscalSimulada.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace pellurix {
namespace {

using namespace tef;

class OperacoesTef : public ComGerenciadorTef {
protected:
    // An approved card sale as payment line `linha` and transaction `transacao`.
    bool pagarCartao(int linha, int transacao, const Decimal& valor)
    {
        // The instalment is registered and the transaction number set before the payment, in the
        // order a sale does it. The key is read at this moment, so a test with a real sale sets
        // chaveVenda first.
        definirParcelaTef(linha, chaveVenda, QStringLiteral("CARTAO CREDITO"), QStringLiteral("04"), {}, valor, 11);
        TEF_DefineNumeroTransacao(transacao);
        return TEF_PagamentoCartao(
            QStringLiteral("CARTAO CREDITO"), QStringLiteral("000124"), RedeRedecard, transacao, valor);
    }
    // The values of the card transactions a record holds, in its order.
    static QStringList valores(const QString& arquivo)
    {
        QStringList lidos;
        for (const TransacaoGravada& t : Le_Transacoes_Gravadas(arquivo))
            lidos << t.valor.toString(2);
        return lidos;
    }
    // Checks both directions: a box nobody prepared for, and a prepared answer whose box never
    // came.
    void mensagensEsperadas()
    {
        EXPECT_TRUE(mensagens().inesperadas().isEmpty()) << mensagens().inesperadas().join(u'\n').toStdString();
        EXPECT_EQ(mensagens().respostasPendentes(), 0);
    }
    // Stays 0 where the sale need not exist in the database; the cancellation test sets it to the
    // sale it inserts.
    int chaveVenda = 0;
};

TEST_F(OperacoesTef, PagamentoPorLinhaSegundoOPlanoEOEstado)
{
    // TEF off on this machine: nothing is sent.
    sessao().ConfigLocalMaq.bTEFHabilitado = false;
    // Plan 4 is a card, yet the payment counts as done with 1, so a machine without TEF can go on
    // selling.
    EXPECT_EQ(TEF_EfetuaPagamento(4, QStringLiteral("CARTAO"), 1, RedeRedecard, Decimal(10), QStringLiteral("1")), 1);
    EXPECT_TRUE(headers().isEmpty());
    EXPECT_EQ(TEF_ContaFormasPagamento(true, 100), 0);
    sessao().ConfigLocalMaq.bTEFHabilitado = true;
    // A cash plan: the activation check (and the printer's state) only.
    EXPECT_EQ(TEF_EfetuaPagamento(1, QStringLiteral("DINHEIRO"), 1, RedeRedecard, Decimal(10), QStringLiteral("1")), 1);
    EXPECT_EQ(headers(), QStringList { QStringLiteral("ATV") });
    // A card of value 0 is refused before anything is sent.
    estadoTef().iLinhaTEFAtual = 1;
    mensagens().responder(RespOK);
    EXPECT_FALSE(TEF_PagamentoCartao(QString(), QStringLiteral("1"), RedeRedecard, 1, Decimal()));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("O valor documento deve ser informado.")));
    // Still only the ATV of the cash payment: the refused card added no request.
    EXPECT_EQ(headers().size(), 1);
    // Network 5 keeps the folders of the manager chosen before.
    TEF_InicializaTransacao(RedeTecban);
    TEF_InicializaTransacao(RedeGetnet);
    EXPECT_EQ(estadoTef().gerenciador.pasta, tef::pastaGerenciador(1));
    mensagensEsperadas();
}

TEST_F(OperacoesTef, AprovacaoGravaImagemERegistrosNoLeiaute)
{
    // With the clock fixed, the date and time in the record can be compared: 10:15:30 is written
    // as 101500, without its seconds.
    plataforma::fixarRelogio(QDateTime(QDate(2026, 12, 14), QTime(10, 15, 30)));
    // The 4321 given here is followed through the receipt, the record, the INI file and the
    // confirmation.
    roteiro({ QStringLiteral("CRT ok 4321") });
    ASSERT_TRUE(pagarCartao(1, 1, Decimal::fromString(u"20.75")));
    EXPECT_EQ(lerLinhas(trabalho(QStringLiteral("TEF001_001.Imp"))),
        (QStringList { QStringLiteral("REDECARD"),
            QStringLiteral("CV:") + QString(18, u' ') + QStringLiteral("4321   "),
            QStringLiteral("VALOR FINAL R$ 20,75") }));
    QFile formas(trabalho(QStringLiteral("FormasPG_TEF.tmp")));
    ASSERT_TRUE(formas.open(QIODevice::ReadOnly));
    // The record is compared byte for byte, with its line ends and padding. The amount has a point
    // here, while the receipt above has a comma.
    EXPECT_EQ(formas.readAll(),
        QByteArray("Arquivo de transacoes confirmadas TEF.\r\nAlocamento de varias formas de pagamento\r\n"
                   "3 TEF-ULTIMO_DOC_VINCULADO      = 000124\r\n3 TEF-ULTIMO_DOC_VALOR          = 20.75\r\n"
                   "3 TEF-ULTIMO_DOC_ADMINISTRADORA = REDECARD\r\n3 TEF-ULTIMO_DOC_DATATRANSACAO  = 14122026\r\n"
                   "3 TEF-ULTIMO_DOC_HORAS          = 101500\r\n3 TEF-ULTIMO_CV                 = 4321\r\n"
                   "9 FIM TRANSACOES CONFIRMADAS\r\n"));
    const QString ini = trabalho(QStringLiteral("TransaTEF.INI"));
    EXPECT_EQ(
        Le_Valor_Ini(ini, QStringLiteral("DadosTransacao"), QStringLiteral("TEF-Ultimo_CV")), QStringLiteral("4321"));
    EXPECT_EQ(Le_Valor_Ini(ini, QStringLiteral("DadosOperacao"), QStringLiteral("TEF-Ultima_AdmOperada")),
        QStringLiteral("REDECARD"));
    // Confirmed from the local copy once the manager's answer is gone.
    apagar(arquivoRespostaGerenciador());
    EXPECT_TRUE(TEF_ConfirmaTransacao(1));
    EXPECT_EQ(pedidos().last(),
        QByteArray("000-000 = CNF\r\n001-000 = 2\r\n010-000 = REDECARD\r\n012-000 = 4321\r\n027-000 = FIN4321\r\n"
                   "999-999 = 0\r\n"));
    mensagensEsperadas();
}

TEST_F(OperacoesTef, SemLinhasDeComprovanteENsuDoComprovante)
{
    // Each payment takes one CRT step, so the order of the two payments below decides which answer
    // each gets.
    roteiro({ QStringLiteral("CRT semcomprovante"), QStringLiteral("CRT semnsu") });
    // Without receipt lines the manager's message comes in a box.
    mensagens().responder(RespOK);
    ASSERT_TRUE(pagarCartao(1, 1, Decimal(10)));
    EXPECT_FALSE(existe(trabalho(QStringLiteral("TEF001_001.Imp"))));
    EXPECT_FALSE(existe(trabalho(QStringLiteral("TEF001.Imp"))));
    // Without 012-000 the CV is read at the "CV:" marker of the line confirmed by the amount's line.
    ASSERT_TRUE(pagarCartao(1, 1, Decimal::fromString(u"20.75")));
    const QString cv = Le_Valor_Ini(
        trabalho(QStringLiteral("TransaTEF.INI")), QStringLiteral("DadosTransacao"), QStringLiteral("TEF-Ultimo_CV"));
    // The last two digits are left open, so the CV is matched by its fixed beginning and its
    // length of 12.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^0000000050\\d\\d$")).match(cv).hasMatch()) << cv.toStdString();
    mensagensEsperadas();
}

TEST_F(OperacoesTef, NaoConfirmacaoSemCamposContaComoFeita)
{
    // An answer with only its header and number holds no network or CV to name in a request.
    // Undoing it returns 1 and no NCN goes out.
    ASSERT_TRUE(gravarLinhas(
        arquivoRespostaGerenciador(), { QStringLiteral("000-000 = CRT"), QStringLiteral("001-000 = 9") }, false));
    EXPECT_EQ(TEF_NaoConfirmaTransacao(1), 1);
    EXPECT_FALSE(headers().contains(QStringLiteral("NCN")));
    mensagensEsperadas();
}

TEST_F(OperacoesTef, RecuperacaoNaPartidaNaoConfirmaARespostaDeixada)
{
    // Paid and not confirmed, so the manager's answer stays behind as it would if the program
    // stopped here.
    ASSERT_TRUE(pagarCartao(1, 1, Decimal(10)));
    // Stands for a new start of the program. The session loses its settings, so TEF is enabled
    // again before the recovery.
    reiniciarSessao();
    sessao().ConfigLocalMaq.bTEFHabilitado = true;
    mensagens().responder(RespOK);
    EXPECT_EQ(TEF_Inicializa(false, RedeRedecard), 1);
    EXPECT_TRUE(headers().contains(QStringLiteral("NCN")));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("TEF - NCN TRANSAÇÃO")));
    EXPECT_FALSE(existe(arquivoRespostaGerenciador()));
    mensagensEsperadas();
}

class ComprovantesTef : public OperacoesTef {
protected:
    // Two approved card transactions of the sale, as the coupon leaves them.
    void duasTransacoes()
    {
        // A failed ASSERT leaves only this helper; the test that called it goes on.
        ASSERT_TRUE(pagarCartao(1, 1, Decimal(10)));
        ASSERT_TRUE(pagarCartao(2, 2, Decimal(20)));
        // No coupon is run here, so the number of card payments it would have counted is set by
        // hand.
        estadoTef().iQtdeFormasTEF = 2;
        TEF_DefineNumeroTransacao(2);
    }
    // Registers a simulated printer as the workstation's and returns a reference to it. The
    // registry owns the object, so the reference lasts until TearDown, or another call for the
    // same type, replaces it. A null argument gives a plain simulated printer.
    ImpressoraFiscalSimulada& simulada(int tipo, std::unique_ptr<ImpressoraFiscalSimulada> impressora = {})
    {
        if (!impressora)
            impressora = std::make_unique<ImpressoraFiscalSimulada>();
        ImpressoraFiscalSimulada& i = *impressora;
        definirDriverImpressoraFiscal(tipo, std::move(impressora));
        sessao().ConfigLocalMaq.iTipoImpressoraFiscal = tipo;
        m_tipo = tipo;
        return i;
    }
    void TearDown() override
    {
        // Only the last type registered is undone, so a test should keep to one type. The driver
        // goes before the base fixture is taken down.
        definirDriverImpressoraFiscal(m_tipo, nullptr);
        OperacoesTef::TearDown();
    }
    // The default lets TearDown run unchanged in tests that register no printer.
    int m_tipo = EcfBematech;
};

// Fails the second opening of a linked receipt only.
class FalhaSegundoVinculado : public ImpressoraFiscalSimulada {
public:
    // The refused opening never reaches the base class, so it leaves no ABRE_VINCULADO among the
    // operations. The counter goes on, and a third opening would succeed.
    bool abreComprovanteVinculado(
        const QString& numero, const QString& nome, const QString& indice, const Decimal& valor) override
    {
        if (++aberturas == 2)
            return false;
        return ImpressoraFiscalSimulada::abreComprovanteVinculado(numero, nome, indice, valor);
    }
    QString erro() const override { return {}; }
    int aberturas = 0;
};

TEST_F(ComprovantesTef, SemCupomUmRelatorioGerencialParaTodos)
{
    duasTransacoes();
    ImpressoraFiscalSimulada& ecf = simulada(EcfBematech);
    // The empty coupon number is what leads to the management report: there is no coupon to link a
    // receipt to.
    EXPECT_EQ(TEF_ImprimeComprovante(0, QString(), true), 1);
    EXPECT_EQ(ecf.operacoes().filter(QStringLiteral("ABRE_GERENCIAL")).size(), 1);
    EXPECT_EQ(ecf.operacoes().filter(QStringLiteral("FECHA_GERENCIAL")).size(), 1);
    EXPECT_TRUE(ecf.operacoes().filter(QStringLiteral("VINCULADO")).isEmpty());
    // Two copies of each of the two receipts of three lines.
    EXPECT_EQ(ecf.operacoes().filter(QStringLiteral("TEXTO_GERENCIAL")).size(), 12);
    EXPECT_EQ(headers().filter(QStringLiteral("CNF")).size(), 2);
    // Each confirmation names its own card, not the last one the manager answered.
    QSet<QByteArray> confirmados;
    // Takes the text after the 10 characters of "012-000 = " up to the line end. A set drops
    // repeats, so two entries prove that the confirmations name different cards.
    for (const QByteArray& p : pedidos())
        if (p.startsWith("000-000 = CNF"))
            confirmados << p.mid(p.indexOf("012-000 = ") + 10).split('\r').value(0);
    EXPECT_EQ(confirmados.size(), 2);
    EXPECT_FALSE(existe(trabalho(QStringLiteral("TEF001.txt"))));
    // An administrative print is no coupon's: the sale's record is left to the sale.
    EXPECT_TRUE(existe(trabalho(QStringLiteral("FormasPG_TEF.tmp"))));
    mensagensEsperadas();
}

TEST_F(ComprovantesTef, FalhaNoSegundoComprovanteReimprimeTudoNoGerencialEReconfirma)
{
    duasTransacoes();
    ImpressoraFiscalSimulada& ecf = simulada(EcfBematech, std::make_unique<FalhaSegundoVinculado>());
    // Yes to trying again does not repeat the linked receipt: the printing moves to the management
    // report.
    mensagens().responder(RespSim);
    EXPECT_EQ(TEF_ImprimeComprovante(0, QStringLiteral("000124"), true), 1);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Impressão não responde. Deseja tentar novamente ?")));
    const QStringList ops = ecf.operacoes();
    // One opening and not two, because the refused one is not recorded.
    EXPECT_EQ(ops.filter(QStringLiteral("ABRE_VINCULADO")).size(), 1);
    EXPECT_EQ(ops.filter(QStringLiteral("ABRE_GERENCIAL")).size(), 1);
    // Both receipts are printed again, the one already out included: 2 receipts of 3 lines in 2
    // copies.
    EXPECT_EQ(ops.filter(QStringLiteral("TEXTO_GERENCIAL")).size(), 12);
    // The first confirmed on the receipt, then both again on the report.
    EXPECT_EQ(headers().filter(QStringLiteral("CNF")).size(), 3);
    mensagensEsperadas();
}

TEST_F(ComprovantesTef, DarumaRecebeLinhasComNegrito)
{
    ASSERT_TRUE(pagarCartao(1, 1, Decimal(10)));
    estadoTef().iQtdeFormasTEF = 1;
    ImpressoraFiscalSimulada& ecf = simulada(EcfDaruma);
    EXPECT_EQ(TEF_ImprimeComprovante(0, QStringLiteral("000124"), true), 1);
    const QStringList textos = ecf.operacoes().filter(QStringLiteral("TEXTO_VINCULADO"));
    // One receipt of 3 lines in 2 copies; each line carries its own bold mark.
    ASSERT_EQ(textos.size(), 6);
    for (const QString& t : textos)
        EXPECT_TRUE(t.startsWith(QStringLiteral("TEXTO_VINCULADO <b>"))) << t.toStdString();
    mensagensEsperadas();
}

TEST_F(ComprovantesTef, ApresentacaoEscreveNaPortaDeTexto)
{
    // In this mode the receipt goes to the text port, so no simulated printer is registered. With
    // one copy set, each line is written once.
    ASSERT_TRUE(ConfigGrava(QStringLiteral("AA_DEMO-APRESENTACAO"), QStringLiteral("S"), QString()));
    ASSERT_TRUE(ConfigGrava(QStringLiteral("TEF-QTDE_Vias_Comprovante"), QStringLiteral("1"), QString()));
    ASSERT_TRUE(pagarCartao(1, 1, Decimal(10)));
    estadoTef().iQtdeFormasTEF = 1;
    EXPECT_EQ(TEF_ImprimeComprovante(0, QStringLiteral("000124"), true), 1);
    const QStringList porta = lerLinhas(portaComprovanteLpt());
    EXPECT_TRUE(porta.contains(QString(48, u'-')));
    // Centred in 48 columns.
    EXPECT_TRUE(porta.contains(QString(16, u' ') + QStringLiteral("COMPROVANTE TEF")));
    EXPECT_TRUE(porta.contains(QString(14, u' ') + QStringLiteral("Docto Vincu: 000124")));
    EXPECT_TRUE(porta.contains(QString(20, u' ') + QStringLiteral("REDECARD")));
    EXPECT_TRUE(existe(trabalho(QStringLiteral("FormasPG_TEF.tmp"))));
    mensagensEsperadas();
}

TEST_F(ComprovantesTef, SegundoDeTresCancelamentosRecusadoMantemORegistro)
{
    executarSql({ "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL) VALUES (300, 'ECF', 'X', 1)",
        "INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VALOR) VALUES (300, 1, 4, 10)",
        "INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VALOR) VALUES (300, 2, 3, 20)" });
    chaveVenda = 300;
    ASSERT_TRUE(pagarCartao(1, 1, Decimal(10)));
    ASSERT_TRUE(pagarCartao(2, 2, Decimal(20)));
    ASSERT_TRUE(pagarCartao(2, 3, Decimal(30)));
    // The cancellation goes from the first card on: 10 is accepted, 20 refused, and 30 is never
    // asked for, hence two CNC requests.
    roteiro({ QStringLiteral("CNC ok"), QStringLiteral("CNC nega") });
    mensagens().responder({ RespOK, RespOK, RespOK });
    EXPECT_FALSE(TEF_CancelaTransacoesPendentes(false));
    EXPECT_EQ(headers().filter(QStringLiteral("CNC")).size(), 2);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("não foi cancelada.")));
    // The first, cancelled, leaves the record: another try cancels only what is left.
    EXPECT_EQ(valores(trabalho(kArquivoFormas)), (QStringList { QStringLiteral("20.00"), QStringLiteral("30.00") }));
    mensagensEsperadas();
}

// Three cards of a sale that did not stand, all confirmed: undone last first, each by its cancellation (whose receipt
// is none of the sale's). The second refused stops there, the record keeping it and the first, the third cancelled.
TEST_F(ComprovantesTef, CartoesConfirmadosCanceladosDoUltimoAoPrimeiro)
{
    // Cards of 10, 20 and 30, each confirmed before the next is paid, so none can be undone by a
    // mere NCN.
    for (int n = 1; n <= 3; ++n) {
        ASSERT_TRUE(pagarCartao(n, n, Decimal(10 * n)));
        ASSERT_TRUE(TEF_ConfirmaTransacao(n));
    }
    roteiro({ QStringLiteral("CNC ok"), QStringLiteral("CNC nega") });
    mensagens().responder({ RespOK, RespOK, RespOK });
    EXPECT_FALSE(TEF_AcertaTransacoesDaVenda(false));
    const QStringList cnc = headers().filter(QStringLiteral("CNC"));
    EXPECT_EQ(cnc.size(), 2);
    // Both lists come from the same log in the same order, so a position in one serves for the
    // other. The first CNC carries 3000, the 30.00 of the last card without its point.
    EXPECT_TRUE(pedidos().at(headers().indexOf(QStringLiteral("CNC"))).contains("003-000 = 3000\r\n"));
    EXPECT_EQ(valores(trabalho(kArquivoFormas)), (QStringList { QStringLiteral("10.00"), QStringLiteral("20.00") }));

    // Another try cancels the two left.
    mensagens().responder({ RespOK, RespOK });
    // The script is used up, so the manager answers these by its default. The result is empty when
    // a cancellation is refused, as above, and otherwise lists what was undone.
    const std::optional<QStringList> feitas = TEF_AcertaTransacoesDaVenda(false);
    ASSERT_TRUE(feitas);
    EXPECT_EQ(feitas->size(), 2);
    // The log keeps the requests of the first try, so this is 2 plus 2.
    EXPECT_EQ(headers().filter(QStringLiteral("CNC")).size(), 4);
    // The record is removed once no card is left in it.
    EXPECT_FALSE(existe(trabalho(kArquivoFormas)));
}

} // namespace
} // namespace pellurix
