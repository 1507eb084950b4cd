/*
 * Checks two groups of routines: the start-of-day reset of the sequence numbers kept in the
 * configuration, and small system helpers for internet state, processes, parameters, rounding and
 * phone numbers. The first group runs on a test database with a fixed clock, so that the stored
 * date is one day behind. The second replaces what the platform layer reports (probe, parameters,
 * executable path) with values of its own and compares results with tables of cases. Those
 * replacements outlive a single call, so the fixture puts them back after each test.
 */
#include "platform/Internet.h"
#include "platform/LinhaComando.h"
#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/sistema/NovoDia.h"
#include "shared/sistema/RotinasSistema.h"
#include "testsupport/AmbienteTeste.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace pellurix {
namespace {

// Starts each test on a morning when the reset is still due: the clock reads 07/03/2024, the
// stored date 06/03/2024, and each sequence holds "07", so a reset to "00" can be told from an
// untouched value.
class NovoDia : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function; without this check the
        // writes below would go on with a half-prepared database.
        if (HasFatalFailure())
            return;
        plataforma::fixarRelogio(QDateTime(QDate(2024, 3, 7), QTime(8, 0)));
        ASSERT_TRUE(
            ConfigGrava(QStringLiteral("Geral-Data_do_Sistema"), QStringLiteral("06/03/2024"), QStringLiteral("N")));
        for (const QString& chave : chaves())
            ASSERT_TRUE(ConfigGrava(chave, QStringLiteral("07"), QStringLiteral("N")));
    }
    // The order matters: valores() returns the values in it, the tests use index 1 for the 422
    // key, and the failure test expects the routine to write in this same order.
    static QStringList chaves()
    {
        return { QStringLiteral("Financeiro-NR_SEQ_MOV_DIARIA"), QStringLiteral("Financeiro-422-NR_SEQ_REMESSA"),
            QStringLiteral("FINANCEIRO-001-NR_SEQ_REMESSA_DIA") };
    }
    QStringList valores()
    {
        QStringList v;
        for (const QString& chave : chaves())
            v << Le_Config(QStringLiteral("TXT"), chave);
        return v;
    }
    QString dataDoSistema() { return Le_Config(QStringLiteral("TXT"), QStringLiteral("Geral-Data_do_Sistema")); }
};

TEST_F(NovoDia, ZeraAsSequenciasUmaVezPorDia)
{
    ASSERT_TRUE(Verifica_Novo_Dia());
    EXPECT_EQ(dataDoSistema(), QStringLiteral("07/03/2024"));
    EXPECT_EQ(valores(), (QStringList { QStringLiteral("00"), QStringLiteral("00"), QStringLiteral("00") }));

    // Stands for numbers used up during the day. The stored date now equals the clock's, so a
    // second call must leave "05" alone.
    ASSERT_TRUE(ConfigGrava(chaves()[1], QStringLiteral("05"), QStringLiteral("N")));
    ASSERT_TRUE(Verifica_Novo_Dia());
    EXPECT_EQ(valores()[1], QStringLiteral("05")) << "the second start of the day resets nothing";
}

TEST_F(NovoDia, FalhaNaSequenciaETentadaDeNovoNoProximoInicio)
{
    // The exception comes first because the trigger body refers to it by name.
    ASSERT_TRUE(Executa_SQL_Transacao(
        QStringLiteral("CREATE EXCEPTION E_TESTE_BLOQUEIO 'bloqueado'"), QStringLiteral("teste")));
    // Blocks the second of the three keys only. The trigger compares with the key in capitals,
    // unlike the spelling in chaves(), so it has to match the way CONFIG holds the key or nothing
    // would be blocked.
    ASSERT_TRUE(Executa_SQL_Transacao(
        QStringLiteral("CREATE TRIGGER T_TESTE_BLOQUEIO FOR CONFIG BEFORE UPDATE AS BEGIN "
                       "IF (NEW.SECAO_CAMPO = 'FINANCEIRO-422-NR_SEQ_REMESSA') THEN EXCEPTION E_TESTE_BLOQUEIO; END"),
        QStringLiteral("teste")));
    mensagens().responder({ RespOK, RespOK });
    EXPECT_FALSE(Verifica_Novo_Dia());
    ASSERT_EQ(mensagens().registros().size(), 2);
    EXPECT_EQ(mensagens().registros()[1].titulo, QStringLiteral("NR. SEQÜENCIAL DIÁRIO FINANCEIRO"));
    EXPECT_EQ(mensagens().registros()[1].texto,
        QStringLiteral(
            "Nao foi possível gravar (seqüencia movimento diário emissao de boleta SAFRA)|Contate o suporte técnico."));
    // The first key was already reset and stays so, the second was blocked and the third was not
    // reached. Since the date is written only after the sequences succeed, the next start runs the
    // whole reset again.
    EXPECT_EQ(valores(), (QStringList { QStringLiteral("00"), QStringLiteral("07"), QStringLiteral("07") }));
    EXPECT_EQ(dataDoSistema(), QStringLiteral("06/03/2024")) << "the day is not marked as done";

    ASSERT_TRUE(Executa_SQL_Transacao(QStringLiteral("DROP TRIGGER T_TESTE_BLOQUEIO"), QStringLiteral("teste")));
    mensagens().limpar();
    ASSERT_TRUE(Verifica_Novo_Dia());
    EXPECT_EQ(valores(), (QStringList { QStringLiteral("00"), QStringLiteral("00"), QStringLiteral("00") }));
    EXPECT_EQ(dataDoSistema(), QStringLiteral("07/03/2024"));
}

class Sistema : public AmbienteTeste {
protected:
    void TearDown() override
    {
        plataforma::definirSondaInternet(nullptr);
        plataforma::limparParametrosPrograma();
        plataforma::definirCaminhoExecutavel({});
        AmbienteTeste::TearDown();
    }
};

TEST_F(Sistema, EstadoDaInternetPelaOrdemDosIndicadores)
{
    struct Caso {
        plataforma::EstadoInternet estado;
        int esperado;
    };
    // The first flag decides whether there is a connection at all: the first row has the third
    // flag set and still gives 4. After that the first set flag wins, from the second to the
    // fifth, giving 0, 1, 2 or 3; with none of them set the result is 4 again.
    const Caso casos[] = {
        { { false, false, true, false, false }, 4 }, // no connection reported
        { { true, true, true, true, false }, 0 },
        { { true, false, true, true, false }, 1 }, // local network wins over the proxy
        { { true, false, false, true, false }, 2 },
        { { true, false, false, false, true }, 3 },
        { { true, false, false, false, false }, 4 },
    };
    for (const Caso& caso : casos) {
        // The probe holds a reference to the row, which stays valid after the loop because the
        // table lives until the end of the test.
        plataforma::definirSondaInternet([&] { return caso.estado; });
        EXPECT_EQ(Estado_Conexao_Internet(), caso.esperado);
    }

    // The probe of the last row is still in place and gives state 4, so both calls report no
    // connection; the argument only decides whether the user is told.
    EXPECT_FALSE(Internet_Conectada(false));
    EXPECT_TRUE(mensagens().registros().isEmpty());
    mensagens().responder(RespOK);
    EXPECT_FALSE(Internet_Conectada(true));
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("CONEXAO COM A INTERNET"));
    EXPECT_EQ(mensagens().registros().last().texto, QStringLiteral("Conexao com a internet está inativa."));
    plataforma::definirSondaInternet([] { return plataforma::EstadoInternet { true, false, true, false, false }; });
    EXPECT_TRUE(Internet_Conectada(true));
}

TEST_F(Sistema, ProcessosParametrosEExecutavel)
{
    // The test's own process is the one sure to be running, whatever the machine. Its name must be
    // found in either letter case and with an added ".EXE".
    const QString proprio = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    EXPECT_TRUE(Processo_Em_Execucao(proprio.toLower()));
    EXPECT_TRUE(Processo_Em_Execucao(proprio.toUpper() + QStringLiteral(".EXE")));
    EXPECT_FALSE(Processo_Em_Execucao(QStringLiteral("GerenciadorContingencia_que_nao_roda.exe")));

    plataforma::definirParametrosPrograma({ QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
        QStringLiteral("d"), QStringLiteral("LINUX") });
    EXPECT_FALSE(Parametro_Linux()) << "the fifth parameter is not looked at";
    plataforma::definirParametrosPrograma({ QStringLiteral("QUOPRINT"), QStringLiteral("linux") });
    EXPECT_TRUE(Parametro_Linux());

    EXPECT_FALSE(E_Gerenciador_Contingencia());
    // The program file here is called pellurix, so the match can only come from the folder in the
    // path.
    plataforma::definirCaminhoExecutavel(QStringLiteral("/opt/Pellurix/GerenciadorContingencia/pellurix"));
    EXPECT_TRUE(E_Gerenciador_Contingencia());
}

TEST_F(Sistema, RotinasDeValor)
{
    // The two lists are paired by position: a name found at index 1, in any letter case, returns
    // the value at index 1, and an unknown name returns an empty string.
    const QStringList nomes = { QStringLiteral("CHAVE_TABELA"), QStringLiteral("VR_TOTAL_LIQUIDO") };
    const QStringList valores = { QStringLiteral("10"), QStringLiteral("99,90") };
    EXPECT_EQ(Valor_Por_Nome(nomes, valores, QStringLiteral("vr_total_liquido")), QStringLiteral("99,90"));
    EXPECT_EQ(Valor_Por_Nome(nomes, valores, QStringLiteral("Chave_Tabela")), QStringLiteral("10"));
    EXPECT_EQ(Valor_Por_Nome(nomes, valores, QStringLiteral("OUTRO")), QString());

    struct Arredondamento {
        int digitos;
        const char* valor;
        const char* esperado;
    };
    // The digit count is the power of ten kept: -2 rounds to hundredths, 0 to units, 1 to tens (15
    // becomes 20). Halves move away from zero, so -2.345 gives -2.35. The value 2.3449 must give
    // 2.34: rounding in two steps, through 2.345, would wrongly end at 2.35.
    const Arredondamento arredondamentos[] = {
        { -2, "2.345", "2.35" },
        { -2, "2.344", "2.34" },
        { -2, "2.3449", "2.34" },
        { -2, "2.3", "2.3" },
        { -2, "-2.346", "-2.35" },
        { -2, "-2.345", "-2.35" },
        { 0, "7.5", "8" },
        { 1, "15", "20" },
    };
    for (const auto& caso : arredondamentos)
        EXPECT_EQ(Arredonda_Metade_Acima(caso.digitos, Decimal::fromString(QString::fromLatin1(caso.valor))),
            Decimal::fromString(QString::fromLatin1(caso.esperado)))
            << caso.valor;

    // Digits of an extension are kept too, so the 12 after "r." ends up joined to the number.
    EXPECT_EQ(Apenas_Digitos(QStringLiteral("(61) 3333-4444 r.12")), QStringLiteral("613333444412"));
    struct Telefone {
        const char* entrada;
        const char* esperado;
    };
    // The number of digits picks the layout, from 8 (local number) to 13 (country code, area code
    // and nine-digit number). Eleven digits are ambiguous: 61933334444 is an area code with a
    // nine-digit number, while a leading 0, as in 06133334444, is set apart before the area code.
    // Seven digits fit no layout and come back as typed.
    const Telefone telefones[] = {
        { "33334444", "3333-4444" },
        { "933334444", "9 3333-4444" },
        { "6133334444", "(61) 3333-4444" },
        { "61933334444", "(61) 9 3333-4444" },
        { "556133334444", "55(61)3333-4444" },
        { "5561933334444", "55(61)9 3333-4444" },
        { "0 61 3333-4444", "0(61) 3333-4444" },
        { "333-4444", "333-4444" },
        { "", "" },
    };
    for (const auto& caso : telefones)
        EXPECT_EQ(Formata_Telefone(QString::fromLatin1(caso.entrada)), QString::fromLatin1(caso.esperado))
            << caso.entrada;
}

} // namespace
} // namespace pellurix
