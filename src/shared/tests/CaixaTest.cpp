/*
 * Exercises the life of a cash register day against a test database: opening it, carrying the
 * balance forward, asking for its state and shift, reopening and deleting it. A test queues the
 * answers to the message boxes first, then calls the function, then checks the result, the last
 * message and the rows left in AB_CAIX and CAIXA. Closing is written straight into those tables by
 * a helper, so the tests control the closing balance that the next opening finds. The clock is
 * fixed, so "today" is the same on each run.
 */
#include "platform/Relogio.h"
#include "shared/caixa/AberturaCaixa.h"
#include "shared/caixa/EstadoCaixa.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"
#include "testsupport/AmbienteTeste.h"

#include <QSqlQuery>

namespace pellurix {
namespace {

// Fixture with a register-oriented layer over BancoTeste: helpers that act (abrir, fecharComSaldo,
// configurar) and helpers that read the outcome back as plain strings.
class Caixa : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // A fatal assertion in the base set-up returns from that function alone, so without this
        // check the insert below would run on a set-up that had failed.
        if (HasFatalFailure())
            return;
        // Today is 07/03/2024 for all the tests; expectations such as the date from Data_Caixa
        // rest on it.
        plataforma::fixarRelogio(QDateTime(QDate(2024, 3, 7), QTime(9, 0)));
        // Branch 3 is the one the shared-register test logs in to.
        executarSql({ "INSERT INTO FILIAIS (CODIGO, NOME) VALUES (3, 'FILIAL 3')" });
    }
    void configurar(const char* chave, const char* valor, int filial = 1)
    {
        // A failed assertion leaves this helper but not the calling test, which goes on with the
        // setting unsaved.
        ASSERT_TRUE(ConfigGrava_Filial(
            QString::fromUtf8(chave), QString::fromUtf8(valor), QStringLiteral("N"), QString::number(filial)));
    }
    // Opens a register answering the success box.
    bool abrir(const char* data, const char* turno = "01", const char* operador = "", const char* departamento = "LOJA")
    {
        // The answer must be queued before the call that shows the box. A refused opening shows a
        // message as well, so the single answer serves both outcomes.
        mensagens().responder(RespOK);
        // No branch is passed here; the opening works for the branch of the session.
        return Abre_Caixa(QString::fromUtf8(turno), QString::fromUtf8(departamento), QString::fromUtf8(data),
            QString::fromUtf8(operador));
    }
    QString ultimaMensagem()
    {
        // An empty log gives an empty string, because last() may not be called on an empty list.
        return mensagens().registros().isEmpty() ? QString() : mensagens().registros().last().texto;
    }
    // "data filial turno situacao" of every register, in order.
    QStringList registros()
    {
        // The operator is the fifth part, and trimming drops the blank left when there is none:
        // "07/03/2024 1 01 A" against "07/03/2024 1 01 A 2". The department is not in the text, so
        // registers of two departments can look alike.
        QSqlQuery q = Executa_Select(QStringLiteral(
            "Select DATA, FILIAL, TURNO, SITUACAO, OPERADOR From AB_CAIX Order by DATA, FILIAL, TURNO, OPERADOR"));
        QStringList linhas;
        while (q.next())
            linhas << QStringList { textoDoCampo(q, 0), textoDoCampo(q, 1), textoDoCampo(q, 2), textoDoCampo(q, 3),
                textoDoCampo(q, 4) }
                          .join(QLatin1Char(' '))
                          .trimmed();
        return linhas;
    }
    // "data conta valor filial" of the balance rows (accounts -16 and -17).
    QStringList saldos()
    {
        // Ascending account order puts -17, the balance brought in, before -16, the closing
        // balance of the same date.
        QSqlQuery q = Executa_Select(QStringLiteral("Select DATA, NUMERO_CONTA, VALOR, FILIAL, HISTORICO From CAIXA "
                                                    "Where NUMERO_CONTA in (-16, -17) Order by DATA, NUMERO_CONTA"));
        QStringList linhas;
        while (q.next())
            linhas << QStringList { textoDoCampo(q, 0), textoDoCampo(q, 1), textoDoCampo(q, 2), textoDoCampo(q, 3),
                textoDoCampo(q, 4) }
                          .join(QLatin1Char(' '));
        return linhas;
    }
    // Stands in for a closing: marks the register "F" and adds its closing balance on account -16,
    // the amount the next opening carries. The update matches date and shift alone, so it closes
    // registers of every branch and department on them; the balance row is always for branch 1 and
    // LOJA. The caller picks the row key, and the amount is written with a decimal point.
    void fecharComSaldo(const char* data, const char* valor, int chave, const char* turno = "01")
    {
        QSqlQuery q(banco());
        q.prepare(QStringLiteral("UPDATE AB_CAIX SET SITUACAO = 'F' WHERE DATA = ? AND TURNO = ?"));
        q.addBindValue(QDate::fromString(QString::fromUtf8(data), QStringLiteral("dd/MM/yyyy")));
        q.addBindValue(QString::fromUtf8(turno));
        ASSERT_TRUE(q.exec());
        q.prepare(QStringLiteral("INSERT INTO CAIXA (CHAVE_CAIXA, DATA, FILIAL, TURNO, DEPARTAMENTO, NUMERO_CONTA, "
                                 "HISTORICO, VALOR) VALUES (?, ?, 1, ?, 'LOJA', -16, 'SALDO DE CAIXA', ?)"));
        q.addBindValue(chave);
        q.addBindValue(QDate::fromString(QString::fromUtf8(data), QStringLiteral("dd/MM/yyyy")));
        q.addBindValue(QString::fromUtf8(turno));
        q.addBindValue(QString::fromUtf8(valor));
        ASSERT_TRUE(q.exec());
    }
};

// Covers the refusals of an opening in turn: duplicate, too old, invalid date, behind a later day,
// unconfirmed, and without an operator. The steps build on each other's registers, so their order
// matters.
TEST_F(Caixa, AberturaRecusaCaixaExistenteEDataAntiga)
{
    // The shift is given as "1" but stored as "01", which is why both spellings are refused as
    // duplicates below.
    EXPECT_TRUE(abrir("07/03/2024", "1"));
    EXPECT_EQ(ultimaMensagem(), QStringLiteral("Caixa aberto com sucesso."));
    // Shift 01 is closed here so that shift 02 of the same date can be opened further down.
    fecharComSaldo("07/03/2024", "0", 1000);

    // The limit itself is refused: 31/12/1999 is too old, while 01/01/2000 passes this check and
    // is opened later in the test for another department.
    const struct {
        const char* data;
        const char* turno;
        const char* mensagem;
    } recusados[] = {
        { "07/03/2024", "01", "Já existe caixa 07/03/2024 para a filial logada. (chame o operador do caixa)." },
        { "07/03/2024", "1", "Já existe caixa 07/03/2024 para a filial logada. (chame o operador do caixa)." },
        { "31/12/1999", "01", "Data que voce informou é muito antiga, informe data posterior a 31/12/1999" },
        { "32/01/2024", "01", "Operaçao cancelada (Data Inválida)! O Caixa nao foi aberto" },
    };
    for (const auto& c : recusados) {
        EXPECT_FALSE(abrir(c.data, c.turno)) << c.data;
        EXPECT_EQ(ultimaMensagem(), QString::fromUtf8(c.mensagem));
    }
    EXPECT_TRUE(abrir("07/03/2024", "02")) << "another shift of the same date";

    // Behind a later day of its register a day is refused before any question: that day carried the balance before
    // it already.
    EXPECT_FALSE(abrir("01/01/2000"));
    EXPECT_EQ(ultimaMensagem(),
        QStringLiteral("Não é possível abrir o caixa do dia 01/01/2000 (turno 01), pois o caixa do dia 07/03/2024 "
                       "(turno 01) já foi aberto."));
    // Another department's first day may go before the branch's first register, once confirmed.
    mensagens().responder(RespNao);
    // Answering "Não" gives up the opening, so the same call can be repeated below with "Sim".
    EXPECT_FALSE(Abre_Caixa(QStringLiteral("01"), QStringLiteral("TESOURARIA"), QStringLiteral("01/01/2000"), {}));
    EXPECT_TRUE(
        ultimaMensagem().startsWith(QStringLiteral("Data que voce informou é menor que data do primeiro caixa")));
    // Two boxes appear in this order: the confirmation of the early date, then the success
    // message.
    mensagens().responder(RespSim);
    mensagens().responder(RespOK);
    EXPECT_TRUE(Abre_Caixa(QStringLiteral("01"), QStringLiteral("TESOURARIA"), QStringLiteral("01/01/2000"), {}));
    // The first line is the TESOURARIA register; the other two are the LOJA shifts, one closed and
    // one open.
    EXPECT_EQ(registros(), (QStringList { "01/01/2000 1 01 A", "07/03/2024 1 01 F", "07/03/2024 1 02 A" }));

    configurar("GERAL-CAIXAPOROPERADOR", "S");
    mensagens().responder(RespOK);
    // With registers kept per operator, a missing operator ends in an exception after the message,
    // not in a false result.
    EXPECT_THROW(
        Abre_Caixa(QStringLiteral("01"), QStringLiteral("LOJA"), QStringLiteral("08/03/2024"), {}), AbortoSilencioso);
    EXPECT_EQ(ultimaMensagem(), QStringLiteral("Operador do Caixa não informado. Caixa não aberto."));
    // Date and shift equal those of the closed LOJA register; the operator alone makes this a
    // different one.
    EXPECT_TRUE(abrir("07/03/2024", "01", "1")) << "per operator, the register of another operator is another one";
}

// Follows the balance over three days: 0 for the first register, 150,5 carried from the first
// closing to the second day, and nothing after a closing of -20.
TEST_F(Caixa, SaldoAnteriorVemDoFechamentoDoCaixaAnterior)
{
    EXPECT_TRUE(abrir("05/03/2024"));
    EXPECT_EQ(saldos(), QStringList { "05/03/2024 -17 0 1 SALDO ANTERIOR" }) << "the first register ever carries 0";
    fecharComSaldo("05/03/2024", "150.50", 1000);
    EXPECT_TRUE(abrir("06/03/2024"));
    fecharComSaldo("06/03/2024", "-20", 2000);
    EXPECT_TRUE(abrir("07/03/2024"));
    // The third opening adds no -17 row at all, whereas the first one writes a row of 0. So "no
    // predecessor" and "negative predecessor" leave different traces.
    EXPECT_EQ(saldos(),
        (QStringList { "05/03/2024 -17 0 1 SALDO ANTERIOR", "05/03/2024 -16 150,5 1 SALDO DE CAIXA",
            "06/03/2024 -17 150,5 1 SALDO ANTERIOR", "06/03/2024 -16 -20 1 SALDO DE CAIXA" }))
        << "a negative balance is not carried";
    QSqlQuery auditoria = Executa_Select(QStringLiteral("Select HISTORICO From AUDITOR Order by CODIGO"));
    QStringList historicos;
    while (auditoria.next())
        historicos << textoDoCampo(auditoria, 0);
    // An opening that carries a balance leaves two audit lines, the register and the entry; the
    // last one has its register line alone because -20 was not carried. The gap after "OP." is the
    // empty operator.
    EXPECT_EQ(historicos,
        (QStringList { "ABERTURA DE CAIXA DT 05/03/2024 OP.  TURNO 01 DEP LOJA (AUTORIZADOR=0)",
            "INCLUIU LANÇAMENTO CAIXA / SALDO ANTERIOR - VALOR : 0 (AUTORIZADOR=0)",
            "ABERTURA DE CAIXA DT 06/03/2024 OP.  TURNO 01 DEP LOJA (AUTORIZADOR=0)",
            "INCLUIU LANÇAMENTO CAIXA / SALDO ANTERIOR - VALOR : 150,5 (AUTORIZADOR=0)",
            "ABERTURA DE CAIXA DT 07/03/2024 OP.  TURNO 01 DEP LOJA (AUTORIZADOR=0)" }));
}

// The carry follows the register days in date and shift order: the second shift of a date starts with the
// first shift's closing, not with the day before's; each day finds its own predecessor.
TEST_F(Caixa, TurnoSeguinteCarregaOFechamentoDoTurnoAnterior)
{
    EXPECT_TRUE(abrir("05/03/2024"));
    fecharComSaldo("05/03/2024", "150.00", 1000);
    EXPECT_TRUE(abrir("06/03/2024"));
    // Key 1003 is higher than the 1001 and 1002 used for the following day. A carry that took the
    // highest key would give shift 02 the 200 of 06/03 instead of the 350 of shift 01.
    fecharComSaldo("06/03/2024", "200.00", 1003);
    EXPECT_TRUE(abrir("07/03/2024"));
    fecharComSaldo("07/03/2024", "350.00", 1001);
    EXPECT_TRUE(abrir("07/03/2024", "02"));
    fecharComSaldo("07/03/2024", "420.10", 1002, "02");
    EXPECT_TRUE(abrir("07/03/2024", "03"));
    QSqlQuery q = Executa_Select(
        QStringLiteral("Select DATA, TURNO, VALOR From CAIXA Where NUMERO_CONTA = -17 Order by DATA, TURNO"));
    QStringList carregados;
    while (q.next())
        carregados << textoDoCampo(q, 0) + QLatin1Char(' ') + textoDoCampo(q, 1) + QLatin1Char(' ')
                + textoDoCampo(q, 2);
    // Each opening shows the closing just before it: 150 and 200 cross a date, 350 and 420,1 pass
    // between shifts of the same date.
    EXPECT_EQ(carregados,
        (QStringList {
            "05/03/2024 01 0", "06/03/2024 01 150", "07/03/2024 01 200", "07/03/2024 02 350", "07/03/2024 03 420,1" }));

    // The predecessor is sought by date and shift together: shift 01 of 07/03 goes back to 06/03,
    // but shift 02 finds shift 01 of the same date. Shift 03 of 07/03 is still open and is found
    // for 08/03 all the same, so the state of the register does not matter. The first day has no
    // predecessor and gives two empty strings.
    const struct {
        QDate antesDe;
        const char* turno;
        const char* data;
        const char* turnoAnterior;
    } casos[] = {
        { QDate(2024, 3, 7), "01", "06/03/2024", "01" },
        { QDate(2024, 3, 7), "02", "07/03/2024", "01" },
        { QDate(2024, 3, 7), "03", "07/03/2024", "02" },
        { QDate(2024, 3, 8), "01", "07/03/2024", "03" },
        { QDate(2024, 3, 5), "01", "", "" },
    };
    for (const auto& c : casos) {
        QString data, turno;
        Data_Caixa_Anterior(1, QString::fromUtf8(c.turno), QStringLiteral("LOJA"), c.antesDe, data, &turno);
        EXPECT_EQ(data + QLatin1Char(' ') + turno,
            QString::fromUtf8(c.data) + QLatin1Char(' ') + QString::fromUtf8(c.turnoAnterior))
            << c.antesDe.toString().toStdString() << " " << c.turno;
    }
}

// Takes one register through open, closed, reopened and closed again, and asks the state functions
// at each stage. The setting Geral-Data_Caixa changes along the way from empty to "S" to "N", and
// with it what counts as open.
TEST_F(Caixa, CaixaAbertoNaDataEFechado)
{
    configurar("Geral-Data_Caixa", ""); // the register is checked (the demo needs none)
    mensagens().responder(RespOK);
    // Month 13 is rejected as a date before any register is looked for.
    EXPECT_FALSE(Verifica_Caixa_Aberto(QStringLiteral("07/13/2024"), QStringLiteral("LOJA"), false, {}));
    EXPECT_EQ(ultimaMensagem(), QStringLiteral("(07/13/2024)||Data incorreta"));
    mensagens().responder(RespOK);
    EXPECT_FALSE(Verifica_Caixa_Aberto(QStringLiteral("07/03/2024"), QStringLiteral("LOJA"), false, {}));
    EXPECT_EQ(ultimaMensagem(),
        QStringLiteral("Caixa para 07/03/2024 não está aberto.|"
                       "Abra o caixa do dia em \"Gerenc. Caixa\" (Ctrl+F3), botão \"Abrir Caixa\"."));
    EXPECT_FALSE(Caixa_Aberto_Na_Data(QStringLiteral("07/03/2024")));
    // With the setting empty, the date is that of the fixed clock, although no register is open.
    EXPECT_EQ(Data_Caixa(), QStringLiteral("07/03/2024"));

    EXPECT_TRUE(abrir("06/03/2024"));
    // No answer is queued, as an open register passes without a message.
    EXPECT_TRUE(Verifica_Caixa_Aberto(QStringLiteral("06/03/2024"), QStringLiteral("LOJA"), false, {}));
    EXPECT_TRUE(Caixa_Aberto_Na_Data(QStringLiteral("06/03/2024")));
    EXPECT_FALSE(Verifica_Caixa_Fechado(QStringLiteral("06/03/2024")));
    mensagens().responder(RespOK);
    // The register was opened without an operator, so it does not count as the one of operator 1,
    // whose name is added to the message.
    EXPECT_FALSE(
        Verifica_Caixa_Aberto(QStringLiteral("06/03/2024"), QStringLiteral("LOJA"), false, QStringLiteral("1")));
    EXPECT_EQ(ultimaMensagem(),
        QStringLiteral("Caixa para 06/03/2024, Operador 1 - TÉCNICO não está aberto.|"
                       "Abra o caixa do dia em \"Gerenc. Caixa\" (Ctrl+F3), botão \"Abrir Caixa\"."));
    configurar("Geral-Data_Caixa", "S");
    // With "S" the date comes from the open register, 06/03, and no longer from the clock.
    EXPECT_EQ(Data_Caixa(), QStringLiteral("06/03/2024"));

    fecharComSaldo("06/03/2024", "0", 1000);
    mensagens().responder(RespOK);
    EXPECT_FALSE(Verifica_Caixa_Aberto(QStringLiteral("06/03/2024"), QStringLiteral("LOJA"), false, {}));
    EXPECT_EQ(ultimaMensagem(), QStringLiteral("Caixa para 06/03/2024, turno 01 já foi fechado."));
    // Where the caller allows it, the principal user may reopen the day there; "Não" leaves it closed.
    mensagens().responder({ RespOK, RespNao });
    // Two boxes need two answers: OK for the notice that the day is closed, then the reply to the
    // reopening question.
    EXPECT_FALSE(Verifica_Caixa_Aberto(QStringLiteral("06/03/2024"), QStringLiteral("LOJA"), true, {}));
    EXPECT_EQ(ultimaMensagem(), QStringLiteral("Deseja reabrir o caixa do dia 06/03/2024?"));
    mensagens().responder({ RespOK, RespSim });
    EXPECT_TRUE(Verifica_Caixa_Aberto(QStringLiteral("06/03/2024"), QStringLiteral("LOJA"), true, {}));
    // Checks that the reopening was stored, not merely reported by the return value.
    EXPECT_TRUE(Caixa_Aberto_Na_Data(QStringLiteral("06/03/2024")));
    fecharComSaldo("06/03/2024", "0", 1001);
    EXPECT_FALSE(Caixa_Aberto_Na_Data(QStringLiteral("06/03/2024")));
    mensagens().responder(RespOK);
    // This check shows its own message when the day is closed, unlike the earlier call on the open
    // day, so it needs an answer queued.
    EXPECT_TRUE(Verifica_Caixa_Fechado(QStringLiteral("06/03/2024")));
    EXPECT_EQ(ultimaMensagem(), QStringLiteral("Caixa fechado para data \"06/03/2024\"."));
    EXPECT_EQ(Data_Caixa(), QString()) << "no register is open";
    // The "?" is a marker: a date mask with no digits leaves the variable untouched, while the
    // real date below overwrites it with "F".
    QString situacao = QStringLiteral("?");
    Situacao_Caixa_Data(QStringLiteral("  /  /    "), 1, QStringLiteral("01"), situacao, {}, QStringLiteral("LOJA"));
    EXPECT_EQ(situacao, QStringLiteral("?"));
    Situacao_Caixa_Data(QStringLiteral("06/03/2024"), 1, QStringLiteral("01"), situacao, {}, QStringLiteral("LOJA"));
    EXPECT_EQ(situacao, QStringLiteral("F"));

    // With "N" no register is required, but the date must still be valid: 01/01/1990 passes and
    // xx/01/1990 is refused.
    configurar("Geral-Data_Caixa", "N");
    EXPECT_TRUE(Verifica_Caixa_Aberto(QStringLiteral("01/01/1990"), QStringLiteral("LOJA"), false, {}))
        << "any valid date, even with no register";
    EXPECT_TRUE(Caixa_Aberto_Na_Data(QStringLiteral("01/01/1990")));
    mensagens().responder(RespOK);
    EXPECT_FALSE(Verifica_Caixa_Aberto(QStringLiteral("xx/01/1990"), QStringLiteral("LOJA"), false, {}));
}

// Looks up the shift of a date or of the latest open register, with and without falling back to
// "01". Only 07/03 shift 02 is open when the lookups start.
TEST_F(Caixa, TurnoMaisAltoOuPadrao)
{
    EXPECT_TRUE(abrir("06/03/2024", "03"));
    fecharComSaldo("06/03/2024", "0", 999, "03"); // a later day opens once the one before is closed
    EXPECT_TRUE(abrir("07/03/2024", "01"));
    fecharComSaldo("07/03/2024", "0", 1000); // and a later shift
    EXPECT_TRUE(abrir("07/03/2024", "02"));
    const QDate dia(2024, 3, 7);
    const struct {
        QDate data;
        bool padrao;
        const char* turno;
    } casos[] = {
        { dia, false, "02" },
        { QDate(2024, 3, 8), true, "01" },
        { QDate(2024, 3, 8), false, "" },
    };
    // The marker "?" shows that the result is always written: 08/03 has no register and gives "01"
    // when the default is asked for, an empty string otherwise.
    for (const auto& c : casos) {
        QString turno = QStringLiteral("?");
        Turno_Caixa_Data(c.data, 1, QStringLiteral("A"), turno, {}, c.padrao, QStringLiteral("LOJA"));
        EXPECT_EQ(turno, QString::fromUtf8(c.turno)) << c.data.toString().toStdString();
    }
    QString turno;
    Turno_Caixa_Aberto(1, QStringLiteral("LOJA"), false, turno, {});
    EXPECT_EQ(turno, QStringLiteral("02")) << "the most recent open register";
    // TESOURARIA has no register here, so the "01" comes from the default flag.
    Turno_Caixa_Aberto(1, QStringLiteral("TESOURARIA"), true, turno, {});
    EXPECT_EQ(turno, QStringLiteral("01"));
    // An empty department matches a register of any department, and naming TESOURARIA finds none.
    EXPECT_TRUE(Existe_Caixa_Aberto_Data(dia, 1, {}));
    EXPECT_FALSE(Existe_Caixa_Aberto_Data(dia, 1, QStringLiteral("TESOURARIA")));
    QString anterior;
    Data_Caixa_Anterior(1, QStringLiteral("01"), QStringLiteral("LOJA"), dia, anterior);
    EXPECT_EQ(anterior, QStringLiteral("06/03/2024")) << "the greatest date before, not today's other shift";
    // The variable still holds 06/03/2024 from the call above, so the empty result proves that it
    // is cleared when there is no earlier day.
    Data_Caixa_Anterior(1, QStringLiteral("01"), QStringLiteral("LOJA"), QDate(2024, 3, 6), anterior);
    EXPECT_EQ(anterior, QString());
}

// With Geral-CaixaUnico on, a session of branch 3 opens, checks and deletes registers kept under
// branch 1. The setting is then turned off to delete by the branch that is passed.
TEST_F(Caixa, CaixaUnicoUsaOsCaixasDaFilialUmEExclusaoLevaOsMovimentosDeTodas)
{
    // Saved for branch 1, the helper's default, while the session below works as branch 3.
    configurar("Geral-CaixaUnico", "S");
    configurar("Geral-Registrar_Auditoria", "S", 3);
    sessao().iCodigoFilial = 3;
    EXPECT_TRUE(abrir("07/03/2024"));
    EXPECT_TRUE(abrir("08/03/2024", "01", "", "TESOURARIA")); // the shop floor's 07/03 still open
    // Both registers carry branch 1 although they were opened from branch 3.
    EXPECT_EQ(registros(), (QStringList { "07/03/2024 1 01 A", "08/03/2024 1 01 A" }));
    EXPECT_TRUE(Verifica_Caixa_Aberto(QStringLiteral("07/03/2024"), QStringLiteral("LOJA"), false, {}));
    // Row 50 is a movement of branch 3 in the shift to be deleted; row 51 belongs to branch 1 but
    // to shift 02. They tell deletion by shift from deletion by branch.
    executarSql({
        "INSERT INTO CAIXA (CHAVE_CAIXA, DATA, FILIAL, TURNO, DEPARTAMENTO, NUMERO_CONTA, VALOR) VALUES (50, "
        "'2024-03-07', 3, '01', 'LOJA', -15, 10)",
        "INSERT INTO CAIXA (CHAVE_CAIXA, DATA, FILIAL, TURNO, DEPARTAMENTO, NUMERO_CONTA, VALOR) VALUES (51, "
        "'2024-03-07', 1, '02', 'LOJA', -15, 10)",
    });
    // Branch 3 is passed, yet the register that goes is the one stored under branch 1.
    EXPECT_TRUE(Exclui_Caixa(QDate(2024, 3, 7), 3, QStringLiteral("01"), QStringLiteral("LOJA")));
    EXPECT_EQ(registros(), QStringList { "08/03/2024 1 01 A" });
    QSqlQuery restantes = Executa_Select(QStringLiteral("Select CHAVE_CAIXA From CAIXA Where DATA = '2024-03-07'"));
    QList<int> chaves;
    while (restantes.next())
        chaves << restantes.value(0).toInt();
    // Any other row of shift 01 on that date would show up here too, so the opening's own entries
    // must be gone as well.
    EXPECT_EQ(chaves, QList<int> { 51 }) << "every branch's movements of that shift go, other shifts stay";

    configurar("Geral-CaixaUnico", "N");
    // The remaining register is stored under branch 1, so that number is passed now that registers
    // are no longer shared.
    EXPECT_TRUE(Exclui_Caixa(QDate(2024, 3, 8), 1, QStringLiteral("01"), QStringLiteral("TESOURARIA")));
    EXPECT_EQ(registros(), QStringList {});
}

// Per operator each cashier's day of a date, shift and department is a register of its own: deleting one operator's
// day takes his movements alone, the other cashier's day and money stay.
TEST_F(Caixa, ExclusaoPorOperadorLevaSoODiaDoOperador)
{
    configurar("GERAL-CAIXAPOROPERADOR", "S");
    EXPECT_TRUE(abrir("07/03/2024", "01", "1"));
    // The second cashier opens the same date, shift and department while the first one's register
    // is still open.
    EXPECT_TRUE(abrir("07/03/2024", "01", "2"));
    // The two movements agree in date, branch, shift, department and account, so the operator
    // decides which one is deleted.
    executarSql({
        "INSERT INTO CAIXA (CHAVE_CAIXA, DATA, FILIAL, TURNO, DEPARTAMENTO, OPERADOR, NUMERO_CONTA, VALOR) VALUES (60, "
        "'2024-03-07', 1, '01', 'LOJA', 1, -10, 10)",
        "INSERT INTO CAIXA (CHAVE_CAIXA, DATA, FILIAL, TURNO, DEPARTAMENTO, OPERADOR, NUMERO_CONTA, VALOR) VALUES (61, "
        "'2024-03-07', 1, '01', 'LOJA', 2, -10, 20)",
    });
    EXPECT_TRUE(Exclui_Caixa(QDate(2024, 3, 7), 1, QStringLiteral("01"), QStringLiteral("LOJA"), QStringLiteral("1")));
    // The trailing 2 is the operator whose register remains.
    EXPECT_EQ(registros(), QStringList { "07/03/2024 1 01 A 2" });
    // Filtering on account -10 keeps balance rows written by the openings out of the list. LIST
    // joins the keys with commas, so a surviving row 60 would appear beside 61.
    EXPECT_EQ(
        Consulta_Valor_SQL(QStringLiteral("SELECT LIST(CHAVE_CAIXA) FROM CAIXA WHERE NUMERO_CONTA = -10")).toString(),
        QStringLiteral("61"));
}

} // namespace
} // namespace pellurix
