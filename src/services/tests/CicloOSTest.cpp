/*
 * Exercises a service order's life against a test database: saved, closed on the screen or after
 * its NFC-e, reopened, settled, deleted and altered. The tests save orders through gravar, queue
 * the answers to the coming questions, run the action and compare what SQL reads back: status,
 * stock, receivables and register balances. Answers must be queued before the call and in the
 * order of the questions, and inesperadas reports a message nobody prepared for. Register tests
 * also depend on the order in which shifts are opened and closed, because an order's money belongs
 * to the shift open when it is closed.
 */
#include "services/CicloOS.h"

#include "finance/cash/FechamentoCaixa.h"
#include "platform/Relogio.h"
#include "services/CargaOS.h"
#include "services/FechaOS.h"
#include "services/GravacaoOS.h"
#include "services/OSPelaNFCe.h"
#include "services/RestricoesOS.h"
#include "services/SituacaoOS.h"
#include "services/tests/OrdemServicoExemplo.h"
#include "shared/caixa/AberturaCaixa.h"
#include "shared/caixa/EstadoCaixa.h"
#include "shared/config/Configuracao.h"
#include "shared/data/Transacao.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "shared/financeiro/Duplicatas.h"
#include "shared/vendas/DocumentoVenda.h"
#include "stock/Inventario.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/Literais.h"
#include "testsupport/OutraEstacao.h"

#include <QDir>
#include <QFile>
#include <functional>

namespace pellurix {
namespace {

using ::pellurix::teste::t;
using ::pellurix::teste::valorSql;

// Codes as PRODUTOS stores them, filled with zeros to 12 characters; the queries compare the whole
// text.
const QString kCicloCaneta = QStringLiteral("000000002.75");
const QString kCicloCaderno = QStringLiteral("000000003.52");

// Payment lines by plan code (1 DINHEIRO, 4 CARTAO CRE, 5 CHEQ PRE, 8 BOLETO), 10,00 each.
DocumentoOS cicloOrdem(std::initializer_list<int> planos, const QString& tipo = kTipoOS)
{
    // 3 x 2 + 34 makes 40, the total that the default cash line below pays and that VR_NF shows in
    // the receivable test.
    DocumentoOS d
        = teste::ordemServicoExemplo(tipo, kCicloCaneta, QStringLiteral("CANETA"), Decimal(3), Decimal(2), Decimal(34));
    // The place in the list matters: it becomes the number of the instalment, so { 1, 8 } gives a
    // receivable ending in /02. These lines fall due 30 days after the order's date.
    for (int plano : planos)
        d.planos << PlanoOS { plano, {}, d.data.addDays(30), Decimal(10), false };
    // An order without listed plans pays its whole 40 in cash on the day, which is the amount the
    // register tests add to a shift per order.
    if (d.planos.isEmpty())
        d.planos << PlanoOS { 1, {}, d.data, Decimal(40), false };
    return d;
}

class CicloOS : public BancoTeste {
protected:
    // Works on its own copy of the order, as saving fills in the key that is returned. The
    // messages are cleared afterwards so that a test's checks see only those of the action that
    // follows.
    int gravar(DocumentoOS d)
    {
        mensagens().responder(RespOK);
        EXPECT_TRUE(GravarOS(d)) << mensagens().registros().last().texto.toStdString();
        mensagens().limpar();
        return d.chave;
    }
    // Takes the place of the list where the user picks an order: it ignores the status letter it
    // is given and answers with the key it captured.
    static EscolheOS escolhe(int chave)
    {
        return [chave](const QString&) { return chave; };
    }
    // Returns the stock of branch 1 as text; tests that do sums on it convert it to Decimal first.
    static QString estoque(const QString& produto)
    {
        return valorSql(QStringLiteral("select ESTOQUE_ATUAL_FILIAL1 from PRODUTOS where CODIGO = ?"), { produto });
    }
    // Joins status, sale flag and payment form: "A|N|" is an open order and "F|S|CON_REC" a closed
    // one. The coalesce is needed because joining a null would make the whole text null, and an
    // open order has no payment form yet.
    static QString situacao(int chave)
    {
        return valorSql(QStringLiteral("select STATUS || '|' || VENDA || '|' || coalesce(FORMA_PGTO, '') from "
                                       "VEN_BASIC where CHAVE_TABELA = ?"),
            { chave });
    }
    // The inner select sorts the numbers before they are joined, so the text can be compared as a
    // whole. An order without receivables gives an empty string.
    static QString receber(int chave)
    {
        return valorSql(QStringLiteral("select list(NUMERO_DUPLIC, ' ') from (select NUMERO_DUPLIC from DUP_REC "
                                       "where CHAVE_TABELA_VENDA = ? order by NUMERO_DUPLIC)"),
            { chave });
    }
    // The screen's closing of today, answered to the end.
    bool fecharNaTela(int chave)
    {
        // The screen's way asks three things and wants the date typed; the way after the NFC-e,
        // below, asks for no date and needs one answer only.
        mensagens().responder({ RespOK, RespSim, RespOK });
        entradas().digitar(plataforma::hoje().toString(QStringLiteral("dd/MM/yyyy")));
        return Fechar_OS(escolhe(chave));
    }
    bool fecharAposNFCe(int chave)
    {
        mensagens().responder(RespOK);
        return Fecha_OS(Identidade_OS(kTipoOS, {}, chave));
    }
    // The order's printed number, which is also the stem of its receivables' numbers, as in
    // number/02.
    QString numero(int chave) const
    {
        return valorSql(QStringLiteral("select NR_PED_ORC_OS from VEN_BASIC where CHAVE_TABELA = ?"), { chave });
    }
};

// The register checked: another workstation closes today's day while the closing's or the reopening's question is
// on the screen. The order stays as it was (its stock, receivables and status), and the user is told why.
TEST_F(CicloOS, DiaFechadoEmOutraEstacaoNaPerguntaNaoFechaNemReabre)
{
    // Turns the register check on, so that closing and reopening depend on an open shift.
    ASSERT_TRUE(ConfigGrava(QStringLiteral("Geral-Data_Caixa"), QStringLiteral("S"), QStringLiteral("N")));
    const DiaDeCaixa dia { plataforma::hoje(), QStringLiteral("01"), QStringLiteral("LOJA"), {} };
    const QString data = dia.data.toString(QStringLiteral("dd/MM/yyyy"));
    mensagens().responder(RespOK);
    ASSERT_TRUE(Abre_Caixa(dia.turno, dia.departamento, data, {}));
    const int chave = gravar(cicloOrdem({ 1, 8 }));
    // Taken before the refused closing, and used again at the end to show the 3 pens of the
    // accepted one.
    const QString estoqueAntes = estoque(kCicloCaneta);
    ResultadoFechamento outraEstacao = ResultadoFechamento::Falha;
    const auto naPergunta = [&](const char* pergunta) {
        // Set back to a failure each time, so that the later check for Fechado proves the other
        // workstation's closing ran during this very question.
        outraEstacao = ResultadoFechamento::Falha;
        // Replaces the object behind mensagens(), so answers must be queued after this call. The
        // replacement runs the register's closing when a message with the given text comes up.
        trocarMensagens(std::make_unique<teste::MensagensComOutraEstacao>(
            QString::fromUtf8(pergunta), [&] { outraEstacao = Grava_Fechamento_Caixa(dia); }));
    };

    naPergunta("Deseja realmente fechar O.S.");
    // The order's own closing is answered to the end: it must be refused because the register
    // changed meanwhile, not because the user said no.
    mensagens().responder({ RespOK, RespSim, RespOK });
    entradas().digitar(data);
    EXPECT_FALSE(Fechar_OS(escolhe(chave)));
    EXPECT_EQ(outraEstacao, ResultadoFechamento::Fechado);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("O caixa do dia ") + data + QStringLiteral(" não está mais aberto")));
    EXPECT_EQ(situacao(chave), t("A|N|"));
    EXPECT_EQ(estoque(kCicloCaneta), estoqueAntes);
    EXPECT_EQ(receber(chave), QString());

    // Open again (a principal user), the order closed; then the reopening meets the same.
    mensagens().responder({ RespOK, RespSim });
    // The day closed by the other workstation has to be open again before the order can be closed.
    ASSERT_TRUE(Verifica_Caixa_Aberto(data, {}, true, {}));
    ASSERT_TRUE(fecharNaTela(chave));
    naPergunta("Deseja realmente re-abrir O.S.");
    mensagens().responder({ RespSim, RespOK });
    EXPECT_FALSE(Reabrir_OS(escolhe(chave)));
    EXPECT_EQ(outraEstacao, ResultadoFechamento::Fechado);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("O caixa do dia ") + data + QStringLiteral(" não está mais aberto")));
    EXPECT_EQ(situacao(chave), t("F|S|CON_REC"));
    // Only the boleto left a receivable, and as the second payment line it is /02; the cash line
    // took 01 without leaving one.
    EXPECT_EQ(receber(chave), numero(chave) + QStringLiteral("/02"));
    // The reopening was refused, so the 3 pens are still out of the stock.
    EXPECT_EQ(Decimal::fromString(estoque(kCicloCaneta)), Decimal::fromString(estoqueAntes) - Decimal(3));
}

// Shift 01 closed and shift 02 open: an order closed now, on the screen, after its NFC-e or by the storing of its
// NFC-e's authorisation, counts its money in shift 02, where the drawer receives it; the closed shift keeps the
// balance it closed with.
TEST_F(CicloOS, FechamentoNoTurnoSeguinteContaNele)
{
    ASSERT_TRUE(ConfigGrava(QStringLiteral("Geral-Data_Caixa"), QStringLiteral("S"), QStringLiteral("N")));
    const DiaDeCaixa turno01 { plataforma::hoje(), QStringLiteral("01"), QStringLiteral("LOJA"), {} };
    const DiaDeCaixa turno02 { turno01.data, QStringLiteral("02"), QStringLiteral("LOJA"), {} };
    const QString data = turno01.data.toString(QStringLiteral("dd/MM/yyyy"));
    mensagens().responder(RespOK);
    ASSERT_TRUE(Abre_Caixa(turno01.turno, turno01.departamento, data, {}));
    // The three orders are saved while shift 01 is open, to show that the shift of the closing
    // counts and not that of the saving.
    const int naTela = gravar(cicloOrdem({}));
    const int aposNFCe = gravar(cicloOrdem({}));
    const int naAutorizacao = gravar(cicloOrdem({}));
    Decimal fechamento01;
    // Keeps the balance shift 01 closed with, which must stay the same after each of the three
    // closings.
    ASSERT_EQ(Grava_Fechamento_Caixa(turno01, &fechamento01), ResultadoFechamento::Fechado);
    mensagens().responder(RespOK);
    ASSERT_TRUE(Abre_Caixa(turno02.turno, turno02.departamento, data, {}));
    // The starting point for shift 02, read after its opening and before an order adds to it.
    const Decimal abertura02 = Saldo_Dia_Caixa(turno02);
    mensagens().limpar();
    const struct {
        const char* caso;
        int chave;
        std::function<bool()> fechar;
    } casos[] = {
        { "na tela", naTela, [&] { return fecharNaTela(naTela); } },
        { "após a NFC-e", aposNFCe, [&] { return fecharAposNFCe(aposNFCe); } },
        { "na autorização da NFC-e", naAutorizacao,
            [&] {
                // The order is concluded inside the caller's unit of work, so the test commits it
                // before reading the status. This way the order ends as settled, Q, and not merely
                // as closed.
                UnidadeDeTrabalho unidade;
                const bool daOS = Conclui_OS_Pela_NFCe(unidade, naAutorizacao);
                unidade.commit();
                return daOS && situacao(naAutorizacao).startsWith(QLatin1Char('Q'));
            } },
    };
    // Grows by 40 with each case, because the balance is read after each closing: the third one
    // expects the opening balance plus 120.
    Decimal esperado02 = abertura02;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ASSERT_TRUE(c.fechar());
        esperado02 = esperado02 + Decimal(40);
        EXPECT_EQ(valorSql(QStringLiteral("select TURNO from VEN_BASIC where CHAVE_TABELA = ?"), { c.chave }),
            QStringLiteral("02"));
        EXPECT_EQ(Saldo_Dia_Caixa(turno01), fechamento01);
        EXPECT_EQ(Saldo_Dia_Caixa(turno02), esperado02);
        mensagens().limpar();
    }
}

// An order closed in shift 01, which is closed since, and shift 02 open: reopening the order would take its money out
// of the closed shift. It is refused before its question, naming that shift, with the register checked or not; the
// order stays closed and shift 01 keeps the balance it closed with.
TEST_F(CicloOS, ReaberturaNaoTiraDoTurnoFechado)
{
    // Each case has a day of its own, so the second finds no shifts left by the first.
    const struct {
        const char* controle;
        QDate dia;
    } casos[] = { { "S", QDate(2026, 3, 5) }, { "N", QDate(2026, 3, 6) } };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.controle);
        ASSERT_TRUE(
            ConfigGrava(QStringLiteral("Geral-Data_Caixa"), QString::fromLatin1(c.controle), QStringLiteral("N")));
        const QDate hoje = c.dia;
        // The clock is set before the register is opened, as the closing works with today's date
        // and must meet the shifts of that day.
        plataforma::fixarRelogio(QDateTime(hoje, QTime(9, 0)));
        const DiaDeCaixa turno01 { hoje, QStringLiteral("01"), QStringLiteral("LOJA"), {} };
        const DiaDeCaixa turno02 { hoje, QStringLiteral("02"), QStringLiteral("LOJA"), {} };
        const QString data = hoje.toString(QStringLiteral("dd/MM/yyyy"));
        mensagens().responder(RespOK);
        ASSERT_TRUE(Abre_Caixa(turno01.turno, turno01.departamento, data, {}));
        const int chave = gravar(cicloOrdem({}));
        ASSERT_TRUE(fecharNaTela(chave));
        Decimal fechamento01;
        ASSERT_EQ(Grava_Fechamento_Caixa(turno01, &fechamento01), ResultadoFechamento::Fechado);
        // Makes sure the order's money is really in shift 01; with a zero balance the test would
        // prove nothing about taking it out.
        ASSERT_GT(fechamento01, Decimal());
        mensagens().responder(RespOK);
        ASSERT_TRUE(Abre_Caixa(turno02.turno, turno02.departamento, data, {}));
        mensagens().limpar();

        // One answer only, for the notice. If the reopening asked its question, that message would
        // be left without an answer and show up in inesperadas.
        mensagens().responder(RespOK);
        EXPECT_FALSE(Reabrir_OS(escolhe(chave)));
        EXPECT_TRUE(
            mensagens().exibiu(QStringLiteral("Caixa para ") + data + QStringLiteral(", turno 01 já foi fechado.")));
        EXPECT_EQ(mensagens().inesperadas(), QStringList());
        EXPECT_EQ(situacao(chave), t("F|S|CON_REC"));
        // A closed day's statement balances with its closing.
        EXPECT_EQ(Saldo_Dia_Caixa(turno01), Decimal());
        mensagens().limpar();
        // Leaves no open shift behind for the next case.
        ASSERT_EQ(Grava_Fechamento_Caixa(turno02), ResultadoFechamento::Fechado);
    }
}

// Without register control (a new installation's setting): today's shifts 01 and 02 opened and closed. An order
// saved before them but closed now would count its money in a closed shift: on the screen or after its NFC-e it waits
// for a register to be opened (the reopening declined), the order stays open and both shifts keep balancing with their
// closings.
TEST_F(CicloOS, SemControleDoCaixaFechamentoNaoEntraNoTurnoFechado)
{
    // With the check off a closing does not demand an open register, but it still must not put
    // money in a closed shift.
    ASSERT_TRUE(ConfigGrava(QStringLiteral("Geral-Data_Caixa"), QStringLiteral("N"), QStringLiteral("N")));
    const DiaDeCaixa turno01 { plataforma::hoje(), QStringLiteral("01"), QStringLiteral("LOJA"), {} };
    const DiaDeCaixa turno02 { turno01.data, QStringLiteral("02"), QStringLiteral("LOJA"), {} };
    const QString data = turno01.data.toString(QStringLiteral("dd/MM/yyyy"));
    // Both orders are saved before the shifts exist, so nothing but the closing can tie them to
    // one.
    const int naTela = gravar(cicloOrdem({}));
    const int aposNFCe = gravar(cicloOrdem({}));
    for (const DiaDeCaixa& turno : { turno01, turno02 }) {
        mensagens().responder(RespOK);
        // Each shift is opened and closed before the next, so both are closed when the orders are
        // tried.
        ASSERT_TRUE(Abre_Caixa(turno.turno, turno.departamento, data, {}));
        ASSERT_EQ(Grava_Fechamento_Caixa(turno), ResultadoFechamento::Fechado);
    }
    mensagens().limpar();
    const struct {
        const char* caso;
        int chave;
        std::function<bool()> fechar;
    } casos[] = {
        { "na tela", naTela,
            [&] {
                // The last answer declines the offer to reopen the register; without it the
                // closing would have a shift to count its money in. The date is typed because this
                // is the screen's way.
                mensagens().responder({ RespOK, RespOK, RespNao });
                entradas().digitar(data);
                return Fechar_OS(escolhe(naTela));
            } },
        { "após a NFC-e", aposNFCe,
            [&] {
                mensagens().responder({ RespOK, RespOK, RespNao });
                return Fecha_OS(Identidade_OS(kTipoOS, {}, aposNFCe));
            } },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_FALSE(c.fechar());
        // The notice names shift 02, the later of the two closed ones.
        EXPECT_TRUE(
            mensagens().exibiu(QStringLiteral("Caixa para ") + data + QStringLiteral(", turno 02 já foi fechado.")));
        EXPECT_EQ(mensagens().inesperadas(), QStringList());
        EXPECT_EQ(situacao(c.chave), t("A|N|"));
        EXPECT_EQ(Saldo_Dia_Caixa(turno01), Decimal());
        EXPECT_EQ(Saldo_Dia_Caixa(turno02), Decimal());
        mensagens().limpar();
    }
}

// A receivable takes its number from the place of its line among all the payment lines, and cash
// lines use up a number without leaving a receivable. So { 1, 8, 8 } gives /02 and /03, and { 1,
// 4, 8, 8 } gives /02, /03 and /04.
TEST_F(CicloOS, FechamentoGeraAsContasAReceberDasLinhasPelaOrdem)
{
    struct Caso {
        std::initializer_list<int> planos;
        bool daTela;
        QStringList parcelas;
    };
    const Caso casos[] = {
        { { 1 }, true, {} },
        { { 1, 8, 8 }, true, { "/02", "/03" } },
        { { 1, 4, 8, 8 }, false, { "/02", "/03", "/04" } },
    };
    for (const Caso& c : casos) {
        const int chave = gravar(cicloOrdem(c.planos));
        const QString antes = estoque(kCicloCaneta);
        // The third case goes the way after the NFC-e, so both ways are held to the same
        // numbering, stock and status.
        ASSERT_TRUE(c.daTela ? fecharNaTela(chave) : fecharAposNFCe(chave));
        const QString nr = numero(chave);
        QStringList esperadas;
        // The table lists only endings, since the order's number is known only once it is saved.
        for (const QString& p : c.parcelas)
            esperadas << nr + p;
        EXPECT_EQ(receber(chave), esperadas.join(QLatin1Char(' ')));
        EXPECT_EQ(situacao(chave), t("F|S|CON_REC"));
        EXPECT_EQ(valorSql(QStringLiteral("select DATA_FECHAMENTO from VEN_BASIC where CHAVE_TABELA = ?"), { chave }),
            plataforma::hoje().toString(Qt::ISODate));
        EXPECT_EQ(Decimal::fromString(estoque(kCicloCaneta)), Decimal::fromString(antes) - Decimal(3));
        // The text depends on the result: the line about receivables is there only when at least
        // one was written.
        if (c.daTela) {
            EXPECT_EQ(mensagens().registros().last().texto,
                c.parcelas.isEmpty() ? t("O.S. Fechada com sucesso")
                                     : t("O.S. Fechada com sucesso|Contas a receber gravado com sucesso"));
        }
        EXPECT_EQ(mensagens().inesperadas(), QStringList());
        mensagens().limpar();
    }
    // One receivable whole: every column the closing writes.
    const int chave = gravar(cicloOrdem({ 8 }));
    ASSERT_TRUE(fecharAposNFCe(chave));
    const QString nr = numero(chave);
    // Reads the row as one text, with nulls shown as "-". In the expected value %1 is today, %2
    // the due date 30 days later and %3 the order's number, used twice. The instalment is worth
    // 10.00 while VR_NF holds the order's whole 40.00.
    EXPECT_EQ(
        valorSql(
            QStringLiteral(
                "select VALOR || '|' || DATA_EMISSAO || '|' || DATA_VENCIMENTO || '|' || "
                "NR_NF_OU_PEDIDO || '|' || coalesce(PARCELA, '-') || '|' || coalesce(DATA_PAGAMENTO, "
                "'-') || '|' || VALOR_RECEBIDO || '|' || HISTORICO || '|' || FORMA_PG || '|' || "
                "FILIAL || '|' || CODIGO_PORTADOR || '|' || SITUACAO || '|' || IMPRESSO || '|' || "
                "VR_NF || '|' || FATURADO || '|' || CODIGO_CLIENTE || '|' || coalesce(MEIO_PGTO, '-') from DUP_REC "
                "where CHAVE_TABELA_VENDA = ?"),
            { chave }),
        QStringLiteral("10.00|%1|%2|%3||-|0.00|O.S. %3 CONSUMIDOR Parc 01|1|1|999|A|N|40.00|N|1|8")
            .arg(plataforma::hoje().toString(Qt::ISODate), plataforma::hoje().addDays(30).toString(Qt::ISODate), nr));
}

// Three refusals at different moments: a quote by its type, a receivable number already in use,
// and the register. In the last two the order must still read as open.
TEST_F(CicloOS, FechamentoRecusadoNaoMudaNada)
{
    // A quote is never closed.
    const int orcamento = gravar(cicloOrdem({ 8 }, kTipoOrcamentoOS));
    mensagens().responder(RespOK);
    ASSERT_FALSE(fecharAposNFCe(orcamento));
    EXPECT_EQ(mensagens().registros().last().texto, t("Escolha uma OS e nao um Orçamento para ser fechado"));
    mensagens().limpar();

    // An instalment number another receivable holds stops the closing whole.
    const int chave = gravar(cicloOrdem({ 1, 8 }));
    const QString estoqueAntes = estoque(kCicloCaneta);
    // The boleto is the second line, so /02 is the number this closing will want. It is taken
    // beforehand by a row of another sale, 999.
    const QString tomada = numero(chave) + QStringLiteral("/02");
    const QByteArray ocupa
        = QStringLiteral("INSERT INTO DUP_REC (ORDEM, NUMERO_DUPLIC, CHAVE_TABELA_VENDA) VALUES (-5, '%1', 999)")
              .arg(tomada)
              .toUtf8();
    // The text lives in a named byte array because the statement is passed as a bare pointer and
    // must outlast the call.
    executarSql({ ocupa.constData() });
    // The number clash appears only while the receivables are being written, so the stock and
    // status checks below prove that the rest of the closing is undone with them.
    mensagens().responder({ RespOK, RespOK });
    ASSERT_FALSE(Fecha_OS(Identidade_OS(kTipoOS, {}, chave)));
    EXPECT_EQ(mensagens().registros().last().texto,
        QStringLiteral("Conta a receber de Nr %1 não foi gravado pois já existe").arg(tomada));
    EXPECT_EQ(mensagens().registros().last().titulo, t("ERRO GRAVAR CONTAS A RECEBER"));
    EXPECT_EQ(situacao(chave), t("A|N|"));
    EXPECT_EQ(estoque(kCicloCaneta), estoqueAntes);
    EXPECT_EQ(receber(chave), QString());
    mensagens().limpar();

    // A closed register of the day stops before anything is written.
    const int semCaixa = gravar(cicloOrdem({ 1 }));
    // Switched on only after the order is saved, and this test opens no register for the day.
    executarSql({ "UPDATE CONFIG SET CONTEUDO = 'S' WHERE SECAO_CAMPO = 'GERAL-DATA_CAIXA'" });
    mensagens().responder(RespOK);
    EXPECT_FALSE(fecharAposNFCe(semCaixa));
    EXPECT_EQ(situacao(semCaixa), t("A|N|"));
    mensagens().limpar();
}

// Covers the two indirect ways stock moves. The pen is set to draw 2 notebooks per unit, so
// closing 3 pens takes 6 notebooks and no pen, while the sub-product TAMPA goes from 50 to 47, one
// per pen.
TEST_F(CicloOS, EstoqueDoFechamentoEDaReabertura)
{
    executarSql({
        "INSERT INTO SUB_PRODUTO (CODIGO, NOME, ESTOQUE_ATUAL_FILIAL1) VALUES ('TAMPA', 'TAMPA', 50)",
        "INSERT INTO SUB_PRODUTO_ITENS (CODIGO_PRODUTO, CODIGO_SUB_PRODUTO, QTDE_UTILIZADA) VALUES ('000000002.75', "
        "'TAMPA', 1)",
        "UPDATE PRODUTOS SET PRODUTO_BAIXA = '000000003.52', QTDE_BAIXA_PROD = 2 WHERE CODIGO = '000000002.75'",
    });
    // Both products are read before the order exists: the pen must not move at all and the
    // notebook must come back to this figure.
    const QString caneta = estoque(kCicloCaneta);
    const QString caderno = estoque(kCicloCaderno);
    const auto tampa = [] {
        return valorSql(QStringLiteral("select ESTOQUE_ATUAL_FILIAL1 from SUB_PRODUTO where CODIGO = 'TAMPA'"));
    };
    const int chave = gravar(cicloOrdem({ 1 }));
    ASSERT_TRUE(fecharNaTela(chave));
    EXPECT_EQ(estoque(kCicloCaneta), caneta) << "the product draws on another one";
    EXPECT_EQ(Decimal::fromString(estoque(kCicloCaderno)), Decimal::fromString(caderno) - Decimal(6)) << "2 x 3";
    EXPECT_EQ(tampa(), t("47")) << "the sub-products move by the plain quantity";

    mensagens().responder({ RespSim, RespOK });
    ASSERT_TRUE(Reabrir_OS(escolhe(chave)));
    EXPECT_EQ(mensagens().registros().last().texto, t("O.S. Re-aberta com sucesso"));
    EXPECT_EQ(situacao(chave), t("A|N|"));
    // Reopening gives back the same 6 notebooks and 3 caps that the closing took.
    EXPECT_EQ(estoque(kCicloCaderno), caderno);
    EXPECT_EQ(tampa(), t("50"));

    // With the setting "N" neither closing nor reopening touches the stock.
    executarSql({ "INSERT INTO CONFIG (CHAVE_CONFIG, SECAO_CAMPO, CONTEUDO, FILIAL) SELECT MAX(CHAVE_CONFIG) + 1, "
                  "'OS-ATUALIZAR_ESTOQUE_FECHAMENTO', 'N', 1 FROM CONFIG" });
    // The same order goes round again, this time with the setting off, so the stock must already
    // be unchanged after the closing and not only at the end.
    ASSERT_TRUE(fecharNaTela(chave));
    EXPECT_EQ(estoque(kCicloCaderno), caderno);
    mensagens().responder({ RespSim, RespOK });
    ASSERT_TRUE(Reabrir_OS(escolhe(chave)));
    EXPECT_EQ(estoque(kCicloCaderno), caderno);
    EXPECT_EQ(tampa(), t("50"));
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
}

// What a branch held on a day does not change with what happened after it: an order closed on the 5th with 3 pens
// and reopened on the 10th leaves the 7th 3 short, and the 10th with what the branch holds.
TEST_F(CicloOS, InventarioDeUmDiaNaoMudaComAReaberturaDepois)
{
    // The closing and the later reopening need known dates, so the clock is fixed for each of
    // them.
    plataforma::fixarRelogio(QDateTime(QDate(2026, 3, 5), QTime(9, 0)));
    const Decimal inicial = Decimal::fromString(estoque(kCicloCaneta));
    const auto noDia = [](int dia) {
        estoque::FiltroInventario filtro;
        filtro.data = QDate(2026, 3, dia);
        // Zero and negative balances are listed too; otherwise the pen could drop out of the list
        // just because of its stock.
        filtro.listarZero = true;
        filtro.listarNegativo = true;
        for (const estoque::LinhaInventario& l : estoque::Seleciona_Inventario(filtro))
            if (l.codigo == kCicloCaneta)
                return l.saldoNaData;
        // A value no balance here can have, so a product missing from the list fails the
        // comparison instead of passing for zero.
        return Decimal(-999);
    };
    const int chave = gravar(cicloOrdem({ 1 }));
    ASSERT_TRUE(fecharNaTela(chave));
    EXPECT_EQ(noDia(7), inicial - Decimal(3));
    // Moved forward before the reopening, so that the return of the 3 pens is dated the 10th.
    plataforma::fixarRelogio(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
    mensagens().responder({ RespSim, RespOK });
    ASSERT_TRUE(Reabrir_OS(escolhe(chave)));
    EXPECT_EQ(Decimal::fromString(estoque(kCicloCaneta)), inicial);
    // Asked again after the reopening: the 7th lies between the two events and must still be 3
    // short.
    EXPECT_EQ(noDia(7), inicial - Decimal(3));
    EXPECT_EQ(noDia(10), inicial);
    // A day before the closing shows the full stock, as neither event had happened.
    EXPECT_EQ(noDia(4), inicial);
}

// The stock follows what the closing did, not the setting of the moment: a reopening gives back what its closing
// took, and only that. A closed order whose parts are altered (where the shop lets closed orders be altered) is
// refused: its parts change only through its reopening.
TEST_F(CicloOS, AlteracaoEReaberturaDevolvemOQueOFechamentoTirou)
{
    const Decimal inicial = Decimal::fromString(estoque(kCicloCaderno));
    // Gives the change since the start of the test, so a closing that takes 3 notebooks reads as
    // -3.
    const auto caderno = [&] { return Decimal::fromString(estoque(kCicloCaderno)) - inicial; };
    // Deletes the stored setting first, so that only one value is in force; an empty text leaves
    // it absent and the default applies.
    const auto configuracao = [this](const char* valor) {
        executarSql({ "DELETE FROM CONFIG WHERE SECAO_CAMPO = 'OS-ATUALIZAR_ESTOQUE_FECHAMENTO'" });
        if (*valor) {
            ASSERT_TRUE(ConfigGrava(QStringLiteral("OS-ATUALIZAR_ESTOQUE_FECHAMENTO"), QString::fromLatin1(valor), {}));
        }
    };
    // Turns the first item of the usual order into notebooks, keeping its quantity of 3.
    const auto ordemDeCadernos = [] {
        DocumentoOS d = cicloOrdem({ 1 });
        d.itens[0].codigo = kCicloCaderno;
        return d;
    };
    const struct {
        const char* caso;
        const char* aoFechar;
        const char* aoReabrir;
        // Both figures are relative to the stock just before the order, such as -3 after the
        // closing and 0 after the reopening.
        int depoisDeFechar, depoisDeReabrir;
    } casos[] = {
        { "fechada tirando, reaberta com a configuração N", "S", "N", -3, 0 },
        { "fechada sem tirar, reaberta com a configuração S", "N", "S", 0, 0 },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        configuracao(c.aoFechar);
        const Decimal antes = caderno();
        const int chave = gravar(ordemDeCadernos());
        ASSERT_TRUE(fecharNaTela(chave));
        EXPECT_EQ(caderno() - antes, Decimal(c.depoisDeFechar));
        // Changed between the two actions. In the first case a reopening that followed the present
        // setting would not return the 3 notebooks; in the second it would add 3 that were never
        // taken.
        configuracao(c.aoReabrir);
        mensagens().responder({ RespSim, RespOK });
        ASSERT_TRUE(Reabrir_OS(escolhe(chave)));
        EXPECT_EQ(caderno() - antes, Decimal(c.depoisDeReabrir));
    }

    // Closed taking 3, altered to 5: refused, nothing moves; reopened, the 3 come back.
    configuracao("");
    const Decimal antes = caderno();
    const int chave = gravar(ordemDeCadernos());
    ASSERT_TRUE(fecharNaTela(chave));
    // Loaded back from the database, so the only difference from the closed order is the quantity
    // changed next.
    std::optional<DocumentoOS> fechada = Carrega_Documento_OS(chave);
    ASSERT_TRUE(fechada);
    for (ItemOS& item : fechada->itens)
        if (item.codigo == kCicloCaderno)
            item.qtde = Decimal(5);
    mensagens().responder(RespOK);
    EXPECT_FALSE(GravarOS(*fechada));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Reabra a O.S. para alterá-los. Nada foi gravado.")));
    // Still -3 and not -5: the refused alteration moved nothing.
    EXPECT_EQ(caderno() - antes, Decimal(-3));
    EXPECT_EQ(situacao(chave).left(1), t("F"));
    mensagens().responder({ RespSim, RespOK });
    ASSERT_TRUE(Reabrir_OS(escolhe(chave)));
    // The return is the 3 of the closing, not the 5 that were asked for in the refused alteration.
    EXPECT_EQ(caderno(), antes);
}

// A failure at the last write of each action leaves the order, its stock and its receivables as they were.
TEST_F(CicloOS, FalhaNoFimDeCadaAcaoDesfazTudo)
{
    // Three orders stand ready for the four actions: one closed with a receivable, one open, and
    // one closed and paid in cash that can be settled.
    const int fechada = gravar(cicloOrdem({ 8 }));
    ASSERT_TRUE(fecharAposNFCe(fechada));
    const int aberta = gravar(cicloOrdem({ 8 }));
    const int quitavel = gravar(cicloOrdem({ 1 }));
    ASSERT_TRUE(fecharAposNFCe(quitavel));
    // The exception is created once; each case then adds a trigger that raises it at a chosen
    // write.
    executarSql({ "CREATE EXCEPTION E_CICLO_OS 'falha simulada'" });
    // One text with the status and receivables of the orders and the pen's stock, so a single
    // comparison finds a partial change in what it covers.
    const auto estado = [&] {
        return situacao(fechada) + receber(fechada) + situacao(aberta) + receber(aberta) + situacao(quitavel)
            + estoque(kCicloCaneta);
    };
    struct Caso {
        const char* gatilho;
        std::function<bool()> acao;
        std::initializer_list<int> respostas;
    };
    // Each trigger strikes a different write: the new receivable, the receivable's deletion, the
    // order's deletion, and the update that sets status Q. The first case lists no answers because
    // fecharNaTela queues its own.
    const Caso casos[] = {
        { "CREATE TRIGGER T_CICLO_OS FOR DUP_REC BEFORE INSERT AS BEGIN EXCEPTION E_CICLO_OS; END",
            [&] { return fecharNaTela(aberta); }, {} },
        { "CREATE TRIGGER T_CICLO_OS FOR DUP_REC BEFORE DELETE AS BEGIN EXCEPTION E_CICLO_OS; END",
            [&] { return Reabrir_OS(escolhe(fechada)); }, { RespSim, RespOK } },
        { "CREATE TRIGGER T_CICLO_OS FOR VEN_BASIC BEFORE DELETE AS BEGIN EXCEPTION E_CICLO_OS; END",
            [&] { return Excluir_OS(escolhe(aberta)); }, { RespSim, RespOK } },
        { "CREATE TRIGGER T_CICLO_OS FOR VEN_BASIC BEFORE UPDATE AS BEGIN IF (NEW.STATUS = 'Q') THEN EXCEPTION "
          "E_CICLO_OS; END",
            [&] {
                entradas().digitar(plataforma::hoje().toString(QStringLiteral("dd/MM/yyyy")));
                return Quitar_OS(escolhe(quitavel));
            },
            { RespSim, RespOK } },
    };
    for (const Caso& c : casos) {
        // Read before the trigger is created and compared after the failure, afresh for each case.
        const QString antes = estado();
        executarSql({ c.gatilho });
        mensagens().responder(c.respostas);
        EXPECT_FALSE(c.acao()) << c.gatilho;
        // Proves that the action stopped at the simulated failure and not at some earlier refusal,
        // which would also have left the data alone.
        EXPECT_TRUE(mensagens().exibiu(t("falha simulada"))) << c.gatilho;
        EXPECT_EQ(estado(), antes) << c.gatilho;
        // The four triggers share one name, so each has to go before the next case can create its
        // own.
        executarSql({ "DROP TRIGGER T_CICLO_OS" });
        mensagens().limpar();
    }
}

// Goes through the refusals by an order's condition: paid receivables, card receivables, the wrong
// status, and a company barred from deleting.
TEST_F(CicloOS, ReaberturaQuitacaoEExclusaoRecusadas)
{
    // A paid receivable keeps the order closed.
    const int paga = gravar(cicloOrdem({ 8 }));
    ASSERT_TRUE(fecharAposNFCe(paga));
    // The payment is written straight into the table, with its date and the full 10 received.
    const QByteArray pagar = QStringLiteral("UPDATE DUP_REC SET DATA_PAGAMENTO = CURRENT_DATE, VALOR_RECEBIDO = 10 "
                                            "WHERE CHAVE_TABELA_VENDA = %1")
                                 .arg(paga)
                                 .toUtf8();
    executarSql({ pagar.constData() });
    mensagens().responder({ RespSim, RespOK });
    EXPECT_FALSE(Reabrir_OS(escolhe(paga)));
    EXPECT_TRUE(mensagens().registros().last().texto.startsWith(
        QStringLiteral("A conta a receber de Nr %1/01 desta O.S. já foi paga.").arg(numero(paga))));
    EXPECT_EQ(situacao(paga), t("F|S|CON_REC"));
    EXPECT_EQ(receber(paga), numero(paga) + QStringLiteral("/01"));

    // A card line is settled through its receivable, not here.
    const int cartao = gravar(cicloOrdem({ 4 }));
    // Plan 4 leaves a receivable at the closing, and that open document is what blocks the
    // settlement.
    ASSERT_TRUE(fecharAposNFCe(cartao));
    mensagens().responder({ RespSim, RespOK });
    EXPECT_FALSE(Quitar_OS(escolhe(cartao)));
    EXPECT_TRUE(mensagens().registros().last().texto.contains(t("existem documentos a receber")));

    // An open order is not settled, nor is a closed order reopened twice.
    const int aberta = gravar(cicloOrdem({ 1 }));
    mensagens().responder({ RespSim, RespOK });
    EXPECT_FALSE(Quitar_OS(escolhe(aberta)));
    EXPECT_EQ(mensagens().registros().last().texto, t("Esta OS não pode ser quitada pois ainda não foi fechada."));
    // Only one answer is queued, for the notice: the wrong status is told without asking for
    // confirmation.
    mensagens().responder(RespOK);
    EXPECT_FALSE(Reabrir_OS(escolhe(aberta)));
    EXPECT_EQ(mensagens().registros().last().texto,
        t("Status da O.S. \"A\" inválido para Reabrir.|Status permitido para Reabrir é \"F\" (Fechada)."));

    // A listed company refuses the deletion before the right is asked.
    QDir().mkpath(QFileInfo(Arquivo_Restricoes_OS()).absolutePath());
    QFile restricoes(Arquivo_Restricoes_OS());
    ASSERT_TRUE(restricoes.open(QIODevice::WriteOnly));
    restricoes.write("[Excluir]\nCNPJs=\"99.999.999/0001-99,11.222.333/0001-81\"\n");
    // Closed so that the text is on disk before the deletion reads the list.
    restricoes.close();
    bool escolhida = false;
    mensagens().limpar();
    mensagens().responder(RespOK);
    // The chooser notes whether it was asked for open orders. That shows the refusal comes after
    // an order is chosen, not before.
    EXPECT_FALSE(Excluir_OS([&](const QString& letra) {
        escolhida = letra == kStatusAbertaOS;
        return aberta;
    }));
    EXPECT_TRUE(escolhida);
    // A single message, the refusal itself: no confirmation came before it.
    ASSERT_EQ(mensagens().registros().size(), 1);
    EXPECT_EQ(mensagens().registros().last().titulo, t("Excluir OS"));
    EXPECT_EQ(situacao(aberta), t("A|N|"));
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
}

// The settlement's money comes into the register of its date: with that date's only shift closed since (the register
// checked), the settlement is refused naming it and the order stays closed. (It was settled into the closed shift,
// stamped "01" for want of an open one.)
TEST_F(CicloOS, QuitacaoNaoEntraEmTurnoFechado)
{
    ASSERT_TRUE(ConfigGrava(QStringLiteral("Geral-Data_Caixa"), QStringLiteral("S"), QStringLiteral("N")));
    const DiaDeCaixa turno01 { plataforma::hoje(), QStringLiteral("01"), QStringLiteral("LOJA"), {} };
    const QString data = turno01.data.toString(QStringLiteral("dd/MM/yyyy"));
    mensagens().responder(RespOK);
    ASSERT_TRUE(Abre_Caixa(turno01.turno, turno01.departamento, data, {}));
    const int chave = gravar(cicloOrdem({ 1 }));
    // Closed while the shift is still open, so only the settlement meets the closed one.
    ASSERT_TRUE(fecharAposNFCe(chave));
    ASSERT_EQ(Grava_Fechamento_Caixa(turno01), ResultadoFechamento::Fechado);
    const QString antes = situacao(chave);
    mensagens().limpar();
    // The settlement is confirmed and dated, so the refusal can only come from the register.
    mensagens().responder({ RespSim, RespOK });
    entradas().digitar(data);
    EXPECT_FALSE(Quitar_OS(escolhe(chave)));
    EXPECT_EQ(
        mensagens().registros().last().texto, QStringLiteral("Caixa para ") + data + t(", turno 01 já foi fechado."));
    EXPECT_EQ(situacao(chave), antes);
    // Also looks at the settlement date, which situacao does not show: "F-" means still closed and
    // no date written.
    EXPECT_EQ(valorSql(QStringLiteral("select STATUS || coalesce(DATA_QUITACAO, '-') from VEN_BASIC where "
                                      "CHAVE_TABELA = ?"),
                  { chave }),
        QStringLiteral("F-"));
}

// Settles an order on another day than today, cancels the settlement and deletes an open order.
// With shifts 01 and 02 both open on that day, the settlement is counted in 02.
TEST_F(CicloOS, QuitacaoCancelamentoEExclusao)
{
    executarSql({
        "INSERT INTO AB_CAIX (FILIAL, DATA, TURNO, DEPARTAMENTO, OPERADOR, SITUACAO) VALUES (1, '2026-03-10', '01', "
        "'LOJA', 0, 'A')",
        "INSERT INTO AB_CAIX (FILIAL, DATA, TURNO, DEPARTAMENTO, OPERADOR, SITUACAO) VALUES (1, '2026-03-10', '02', "
        "'LOJA', 0, 'A')",
    });
    // Paid in cash, so no receivable stands in the way of the settlement.
    const int chave = gravar(cicloOrdem({ 1 }));
    ASSERT_TRUE(fecharAposNFCe(chave));
    mensagens().responder({ RespSim, RespOK });
    // The date of the two shifts inserted above, typed over the one the prompt proposes.
    entradas().digitar(QStringLiteral("10/03/2026"));
    ASSERT_TRUE(Quitar_OS(escolhe(chave)));
    EXPECT_EQ(mensagens().registros().last().texto, t("Ordem de Serviço quitada com sucesso!"));
    // The date proposed is today's, as the closing proposes it.
    EXPECT_EQ(entradas().registros().last().pedido.inicial, plataforma::hoje().toString(QStringLiteral("dd/MM/yyyy")));
    // Shows status, settlement date and shift together, with "-" for a null, since the cancelling
    // clears the date but keeps the shift.
    const auto quitacao = [chave] {
        return valorSql(QStringLiteral("select STATUS || '|' || coalesce(DATA_QUITACAO, '-') || '|' || "
                                       "coalesce(TURNO, '-') from VEN_BASIC where CHAVE_TABELA = ?"),
            { chave });
    };
    EXPECT_EQ(quitacao(), t("Q|2026-03-10|02")) << "the shift of the settlement's date";

    // A second settlement is refused even though it is answered with yes.
    mensagens().responder({ RespSim, RespOK });
    EXPECT_FALSE(Quitar_OS(escolhe(chave)));
    EXPECT_EQ(mensagens().registros().last().texto, t("Esta O.S. já está quitada."));

    mensagens().responder({ RespOK, RespSim, RespOK });
    ASSERT_TRUE(Cancelar_Quitacao_OS(escolhe(chave)));
    EXPECT_EQ(mensagens().registros().last().texto,
        QStringLiteral("Cancelado quitação com sucesso da O.S. Nr ") + numero(chave));
    EXPECT_EQ(quitacao(), t("F|-|02")) << "the shift stays";

    // An open order goes with every row it has.
    const int aberta = gravar(cicloOrdem({ 8 }));
    // One answer is enough: a successful deletion shows no closing message, and inesperadas at the
    // end would tell of one.
    mensagens().responder({ RespSim });
    ASSERT_TRUE(Excluir_OS(escolhe(aberta)));
    // The table names are constants of the test, placed in the text because SQL takes no parameter
    // for a table; the key is bound.
    for (const char* tabela : { "VEN_BASIC", "VEN_ORCA", "VEN_ITENS", "VEN_SERV", "VEN_PLANO" })
        EXPECT_EQ(valorSql(QStringLiteral("select count(*) from %1 where CHAVE_TABELA = ?").arg(QLatin1String(tabela)),
                      { aberta }),
            t("0"))
            << tabela;
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
}

// Alterar_OS returns the order's key when editing may start and 0 when it may not. The first call
// marks the order as being edited, and the mark makes the second call ask; answering no gives 0.
TEST_F(CicloOS, AlteracaoMarcaEmEdicaoEPerguntaNaSegunda)
{
    const int chave = gravar(cicloOrdem({ 1 }));
    EXPECT_EQ(Alterar_OS(escolhe(chave)), chave);
    EXPECT_TRUE(mensagens().registros().isEmpty()) << "nothing is asked the first time";
    const auto emEdicao = [chave] {
        return valorSql(QStringLiteral("select EM_EDICAO from VEN_BASIC where CHAVE_TABELA = ?"), { chave });
    };
    EXPECT_EQ(emEdicao(), t("S"));
    mensagens().responder(RespNao);
    EXPECT_EQ(Alterar_OS(escolhe(chave)), 0);
    EXPECT_TRUE(mensagens().exibiu(t("Esta Ordem de Serviço já esta em Edição!")));
    // Loads the order although it is still marked as being edited, and leaves a line in the audit
    // table.
    const std::optional<DocumentoOS> documento = Recupera_OS_Para_Edicao(chave);
    ASSERT_TRUE(documento.has_value());
    EXPECT_EQ(documento->itens.size(), 2);
    // The prefix in the search leaves out the other audit lines, and only the start is compared
    // because more text may follow the name.
    EXPECT_TRUE(valorSql(QStringLiteral("select max(HISTORICO) from AUDITOR where HISTORICO starting with "
                                        "'RECUPEROU O.S. / '"))
                    .startsWith(QStringLiteral("RECUPEROU O.S. / %1 - NOME : CONSUMIDOR").arg(numero(chave))));

    // A closed order is altered only where the installation allows any status.
    ASSERT_TRUE(fecharAposNFCe(chave));
    mensagens().responder(RespOK);
    EXPECT_EQ(Alterar_OS(escolhe(chave)), 0);
    EXPECT_EQ(mensagens().registros().last().texto,
        t("Status da O.S. \"F\" inválido para Edição.|Status permitido para edição é \"A\" (em aberto)."));
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
}

// The shared closing marks the receivables of the order it closes, never those of the order an NF-e
// being issued is linked to.
TEST_F(CicloOS, FechamentoAposNFCeFaturaSoAsDuplicatasDaOrdem)
{
    // A receivable of an unrelated sale, 424242, not yet marked as invoiced.
    executarSql({ "INSERT INTO DUP_REC (ORDEM, NUMERO_DUPLIC, CHAVE_TABELA_VENDA, FATURADO) VALUES (-7, 'OUTRA/01', "
                  "424242, 'N')" });
    const int chave = gravar(cicloOrdem({ 8 }));
    // The function gives access to shared state, here set as if an NF-e linked to sale 424242 were
    // being issued.
    iChavePedidoVinculadoNF() = 424242;
    mensagens().responder(RespOK); // "faturado com sucesso"
    const bool fechou = fecharAposNFCe(chave);
    // Put back before the assertion, as a failing ASSERT_TRUE leaves the test at once and the link
    // would stay set for those that follow.
    iChavePedidoVinculadoNF() = 0;
    ASSERT_TRUE(fechou);
    // Both sides are needed: the other sale's receivable stays N while the closed order's own one
    // turns to S.
    EXPECT_EQ(valorSql(QStringLiteral("select FATURADO from DUP_REC where NUMERO_DUPLIC = 'OUTRA/01'")), t("N"));
    EXPECT_EQ(valorSql(QStringLiteral("select FATURADO from DUP_REC where CHAVE_TABELA_VENDA = ?"), { chave }), t("S"));
}

} // namespace
} // namespace pellurix
