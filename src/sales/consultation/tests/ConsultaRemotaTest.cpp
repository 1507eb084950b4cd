/*
 * Exercises the remote sales query, first on rows inserted into a test database and then through
 * fake bases that either refuse to connect or answer fixed rows. The fakes are installed with
 * remoto::definirBaseRemota, so the query and the window get their rows from them without a
 * server. The fixture for the fakes also fixes the clock and replaces the wait between attempts
 * with a recorder. The wait and the base are set through free functions and outlive a test, so its
 * TearDown has to clear both.
 */
#include "platform/Relogio.h"
#include "sales/consultation/ConsultaRemotaVendas.h"
#include "sales/consultation/forms/ModeloConsultaVendas.h"
#include "sales/consultation/forms/TF_Cons_VenOrca.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/remoto/BaseRemota.h"
#include "shared/remoto/Remoto.h"
#include "shared/remoto/RepeticaoMySQL.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/BancoBaseWebTeste.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace pellurix {
namespace {

// The filter of semana() counts back from this day, so it covers 2026-12-06 to 2026-12-13. The
// dates inside the INSERT are literals and must be moved together with it.
const QDate kHojeRemota(2026, 12, 13);

// Keeps the rows in the order received, so a comparison checks the sorting as well as the
// selection.
QStringList numeros(const std::vector<LinhaConsultaVenda>& linhas)
{
    QStringList n;
    for (const LinhaConsultaVenda& l : linhas)
        n << l.numero;
    return n;
}

// The web base of the firms: firm 123 has, on branch 1, two orders and a quote this week, one order of
// last year and a service order; on branch 2 an order; firm 456 an order on branch 1.
class ConsultaRemotaMariaDb : public BancoBaseWebTeste {
protected:
    void SetUp() override
    {
        BancoBaseWebTeste::SetUp();
        // The base may not be available; the rows are then not inserted and the function just
        // returns.
        if (!pronto())
            return;
        // Rows 1 to 3 match the filter, and the other four miss it by one condition: row 4 by
        // date, row 5 by type, row 6 by branch and row 7 by firm. The matching rows carry DF 'S',
        // 'N' and NULL, so a condition on that column would show up as a lost row.
        ASSERT_TRUE(servidor.executar(QStringLiteral(
            "INSERT INTO VEN_BASIC (COD_NORVADESK, CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, DATA_EMISSAO, HORA, "
            "VR_TOTAL_LIQUIDO, CLIENTE_NOME, DF) VALUES "
            "(123, 1, 'PED', 'PED01-120', 1, '2026-12-12', '10:00:00', 10, 'MARIA', 'S'),"
            "(123, 2, 'ORC', 'ORC01-7', 1, '2026-12-13', '09:00:00', 20, 'JOSE', 'N'),"
            "(123, 3, 'PED', 'PED01-121', 1, '2026-12-13', '11:00:00', 30, 'ANA', NULL),"
            "(123, 4, 'PED', 'PED01-5', 1, '2025-01-10', '08:00:00', 40, 'ANTIGO', NULL),"
            "(123, 5, 'OS', 'OS01-9', 1, '2026-12-13', '12:00:00', 50, 'OFICINA', NULL),"
            "(123, 6, 'PED', 'PED02-1', 2, '2026-12-13', '12:00:00', 60, 'FILIAL DOIS', NULL),"
            "(456, 7, 'PED', 'PED01-999', 1, '2026-12-13', '12:00:00', 70, 'OUTRA FIRMA', NULL)")))
            << servidor.erro().toStdString();
    }

    static FiltroConsultaRemota semana(const QString& firma = QStringLiteral("123"))
    {
        return FiltroConsultaRemota { firma, 1, false, kHojeRemota.addDays(-7), kHojeRemota };
    }
};

TEST_F(ConsultaRemotaMariaDb, SoAFirmaAFilialEOsPedidosEOrcamentos)
{
    std::vector<LinhaConsultaVenda> linhas;
    ASSERT_TRUE(Consulta_Remota(semana(), linhas));
    EXPECT_EQ(numeros(linhas), (QStringList { "PED01-120", "ORC01-7", "PED01-121" }));
    EXPECT_EQ(linhas.front().clienteOrca, QStringLiteral("MARIA"));
    EXPECT_EQ(linhas.front().vrTotalLiquido, Decimal(10));
    EXPECT_EQ(linhas.front().hora, QTime(10, 0));

    // All periods drops the date only.
    FiltroConsultaRemota todos = semana();
    todos.todosPeriodos = true;
    ASSERT_TRUE(Consulta_Remota(todos, linhas));
    // PED01-5 has key 4 but comes first, being dated 2025-01-10: the order follows the date, not
    // the key.
    EXPECT_EQ(numeros(linhas), (QStringList { "PED01-5", "PED01-120", "ORC01-7", "PED01-121" }));

    // A quote in the firm's code reads as a code, not as SQL.
    ASSERT_TRUE(Consulta_Remota(semana(QStringLiteral("0' OR '1'='1")), linhas));
    // The vector still held the four rows of the call before, so this also shows that a call
    // replaces its content instead of adding to it.
    EXPECT_TRUE(linhas.empty());
    // The call returned true without a message: a firm with no rows is an empty result, not an
    // error.
    EXPECT_TRUE(mensagens().registros().empty());
}

// A base whose connection never opens: every attempt counted.
class BaseSemConexao final : public remoto::BaseRemota {
public:
    // The counter belongs to the test, because the object itself is handed over to
    // definirBaseRemota and can't be asked afterwards. It must outlive the installed base.
    explicit BaseSemConexao(int& tentativas)
        : m_tentativas(tentativas)
    {
    }
    bool conectar(QString& erro) override
    {
        ++m_tentativas;
        // This text ends up in the question shown to the user: the test looks for its beginning
        // after the "||".
        erro = QStringLiteral("Can't connect to MySQL server");
        return false;
    }
    bool conectado() const override { return false; }
    bool desconectar(QString&) override { return true; }
    bool iniciarTransacao(QString&) override { return false; }
    bool confirmarTransacao(QString&) override { return false; }
    void desfazerTransacao() override { }
    bool executar(const QString&, const QVariantList&, QString&) override { return false; }
    bool consultar(const QString&, const QVariantList&, remoto::LinhasRemotas&, QString&) override { return false; }

private:
    int& m_tentativas;
};

// A base that answers the rows it was given to any query.
class BaseComLinhas final : public remoto::BaseRemota {
public:
    explicit BaseComLinhas(remoto::LinhasRemotas linhas)
        : m_linhas(std::move(linhas))
    {
    }
    bool conectar(QString&) override { return true; }
    bool conectado() const override { return true; }
    bool desconectar(QString&) override { return true; }
    bool iniciarTransacao(QString&) override { return true; }
    bool confirmarTransacao(QString&) override { return true; }
    void desfazerTransacao() override { }
    bool executar(const QString&, const QVariantList&, QString&) override { return true; }
    // The SQL and its parameters are ignored, so nothing is filtered or sorted here; a test must
    // supply the rows in the order it wants them.
    bool consultar(const QString&, const QVariantList&, remoto::LinhasRemotas& linhas, QString&) override
    {
        // Copied rather than moved, so that a second query gets the same rows.
        linhas = m_linhas;
        return true;
    }

private:
    remoto::LinhasRemotas m_linhas;
};

class ConsultaRemota : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so the failure has
        // to be tested here to stop this one as well.
        if (HasFatalFailure())
            return;
        plataforma::fixarRelogio(QDateTime(kHojeRemota, QTime(10, 0)));
        // The waits are noted instead of slept, which keeps eight waits of 1000 ms from taking
        // eight seconds. The lambda holds this fixture, so it must be removed before the fixture
        // is destroyed.
        remoto::definirEsperaRemota([this](int ms) { esperas << ms; });
        ASSERT_TRUE(ConfigGrava(QStringLiteral("FTP-CodigoClienteNorvadesk"), QStringLiteral("123"), QString()));
    }
    void TearDown() override
    {
        remoto::definirEsperaRemota({});
        // Drops the fake, which may still refer to a counter local to the finished test body.
        remoto::definirBaseRemota(nullptr);
        BancoTeste::TearDown();
    }
    QList<int> esperas;
};

TEST_F(ConsultaRemota, QuatroFalhasPerguntamSimDaMaisQuatroNaoDesiste)
{
    int tentativas = 0;
    remoto::definirBaseRemota(std::make_unique<BaseSemConexao>(tentativas));
    // Yes grants a second round of four attempts and No ends the query: 4 + 4 = 8 attempts and two
    // questions.
    mensagens().responder({ RespSim, RespNao });
    // Starts with one row, so that the empty list below proves that a failed query clears it too.
    std::vector<LinhaConsultaVenda> linhas { LinhaConsultaVenda {} };
    EXPECT_FALSE(Consulta_Remota(FiltroConsultaRemota { QStringLiteral("123"), 1, true, {}, {} }, linhas));
    EXPECT_TRUE(linhas.empty());
    EXPECT_EQ(tentativas, 8);
    // With parentheses this is eight entries of 1000, not a list of the two numbers. Eight waits
    // for eight attempts means that the last attempt of a round is followed by a wait as well.
    EXPECT_EQ(esperas, QList<int>(8, 1000));
    ASSERT_EQ(mensagens().registros().size(), 2);
    EXPECT_TRUE(mensagens().registros().first().texto.startsWith(
        QStringLiteral("Deseja continuar a processar o MySql por mais 5 segundos ? (MSG-13052015203752x||Can't")));
    EXPECT_EQ(mensagens().registros().first().titulo, QStringLiteral("MYSQL"));
}

// Builds a row under the column names of the query. The type is the first three letters of the
// number, so "ORC01-7" gives ORC; this suits three-letter types and not an OS number. The date is
// the same for these rows and the total is given as text, "12.5".
remoto::LinhaRemota linha(int chave, const char* numero, const char* cliente, const char* hora)
{
    return remoto::LinhaRemota { { { QStringLiteral("CHAVE_TABELA"), chave },
        { QStringLiteral("TIPO_DOC"), QString::fromLatin1(numero).left(3) },
        { QStringLiteral("NR_PED_ORC_OS"), QString::fromLatin1(numero) }, { QStringLiteral("DATA_EMISSAO"), kHojeRemota },
        { QStringLiteral("HORA"), QTime::fromString(QString::fromLatin1(hora)) },
        { QStringLiteral("VR_TOTAL_LIQUIDO"), QStringLiteral("12.5") },
        { QStringLiteral("CLIENTEORCA"), QString::fromLatin1(cliente) } } };
}

// The window in remote mode: the last row current, the search moves within the rows read, and the
// opener reads the chosen row's type, number and key.
TEST_F(ConsultaRemota, JanelaLocalizaSemNovaConsulta)
{
    remoto::definirBaseRemota(
        std::make_unique<BaseComLinhas>(remoto::LinhasRemotas { linha(31, "PED01-120", "MARIA", "08:00:00"),
            linha(32, "ORC01-7", "JOSE", "09:00:00"), linha(33, "PED01-121", "ANA", "10:00:00") }));
    TF_Cons_VenOrca janela;
    // Remote mode is set before the window is shown, so its three rows come from the fake base.
    janela.ajustar({ { QStringLiteral("Remoto"), true }, { QStringLiteral("SomenteLeitura"), true } });
    janela.show();
    ASSERT_EQ(janela.lista().quantidade(), 3);
    EXPECT_EQ(janela.campo(QStringLiteral("TabVen_BasicConsCHAVE_TABELA")).toInt(), 33);

    // The base is gone: a search that re-queried would empty the list.
    remoto::definirBaseRemota(std::make_unique<BaseComLinhas>(remoto::LinhasRemotas {}));
    // Setting the text is enough to start the search. The digits are completed to an order number
    // of the branch: "120" finds PED01-120.
    janela.Edit_Consultar_Grid->setText(QStringLiteral("120"));
    EXPECT_EQ(janela.campo(QStringLiteral("TabVen_BasicConsNR_PED_ORC_OS")).toString(), QStringLiteral("PED01-120"));
    janela.Edit_Consultar_Grid->setText(QStringLiteral("JO"));
    // Letters search by client: "JO" moves to JOSE, key 32, and the fields then follow that row.
    EXPECT_EQ(janela.campo(QStringLiteral("TabVen_BasicConsCHAVE_TABELA")).toInt(), 32);
    EXPECT_EQ(janela.campo(QStringLiteral("TabVen_BasicConsTIPO_DOC")).toString(), QStringLiteral("ORC"));
    EXPECT_EQ(janela.lista().quantidade(), 3);
    janela.close();
}

} // namespace
} // namespace pellurix
