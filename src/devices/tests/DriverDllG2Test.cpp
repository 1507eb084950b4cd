// The type-15 driver on the fake DllG2 library, loaded through the program's loader.
#include "devices/dllg2/DriverDllG2.h"

#include "devices/tests/BibliotecaFalsa.h"
#include "platform/Caminhos.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "shared/mensagens/MensagensRoteirizadas.h"

#include <QFile>

namespace pellurix {
namespace {

// Runs the driver that EcfUrano selects against a fake library whose commands are recorded as
// several Param lines followed by one Comando line. The tests share two kinds of state: the
// connection, which iniciar opens before commands are sent, and the settings file on disk, which
// SetUp deletes and configurar changes. Some settings are changed after the connection is up, so
// the tests also show that the driver looks them up when it needs them. Replies for registers are
// scripted under "reg:" and the register's name.
class ComDllG2Falsa : public ComFalsaDoFabricante {
protected:
    ComDllG2Falsa()
        : ComFalsaDoFabricante(EcfUrano, PELLURIX_DLLG2_FALSO)
    {
    }
    // Starts each test without a settings file, so that the driver has to write its defaults and
    // no value set by an earlier test remains.
    void SetUp() override
    {
        ComFalsaDoFabricante::SetUp();
        // A failed ASSERT in the base SetUp returns from that function only, so the failure has to
        // be checked here before going on.
        if (HasFatalFailure())
            return;
        QFile::remove(plataforma::caminhoLocal(DriverDllG2::CaminhoConfig()));
    }
    // The cast is unchecked and holds only while EcfUrano selects a DriverDllG2. The concrete type
    // is needed for IniciaDriver, VerificaStatus and status.
    DriverDllG2& dllg2() { return *static_cast<DriverDllG2*>(driverImpressoraFiscal(EcfUrano)); }
    // Writes one key to the driver's settings file on disk; the driver sees the change at its next
    // lookup, without a new start.
    void configurar(const char* secao, const char* chave, const char* valor)
    {
        ArquivoIni ini(DriverDllG2::CaminhoConfig());
        ini.gravar(QLatin1String(secao), QLatin1String(chave), QLatin1String(valor));
        ASSERT_TRUE(ini.salvar());
    }
    // The connection started (its journal dropped).
    void iniciar()
    {
        // Starting the driver directly skips the URANO notice that ECF_AbrePorta shows, so no
        // answer has to be queued.
        ASSERT_TRUE(dllg2().IniciaDriver());
        diario();
    }
};

// The first start writes the settings file with its defaults, passes the operator's port, and reads the
// model; a start whose model read fails is told and answers false.
TEST_F(ComDllG2Falsa, InicioComAPortaConfigurada)
{
    // Port 3 must reach the library as COM3, although the settings file written by the same start
    // keeps its default COM1.
    sessao().ConfigLocalMaq.iPortaImpressoraFiscal = 3;
    mensagens().responder(RespOK); // the URANO notice
    ASSERT_TRUE(ECF_AbrePorta());
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("URANO! Após 3 Segundos, clique em OK")));
    // The speed 115200 and the wait of 15 are the defaults just written to the file. The model is
    // read last, once the connection is configured.
    EXPECT_EQ(diario(),
        (QStringList { QStringLiteral("DLLG2_IniciaDriver(COM3)"), QStringLiteral("DLLG2_ConfiguraDriver(7|115200)"),
            QStringLiteral("DLLG2_DefineTimeout(7|15)"), QStringLiteral("DLLG2_SetaArquivoLog(ZPMLog.txt)"),
            QStringLiteral("Registro(Modelo)") }));
    // Opened after the start, so it reads what the driver left on disk.
    const ArquivoIni ini(DriverDllG2::CaminhoConfig());
    const QString s = QStringLiteral("Sistema");
    EXPECT_EQ(ini.valor(s, QStringLiteral("Porta"), {}), QStringLiteral("COM1"));
    EXPECT_EQ(ini.valor(s, QStringLiteral("TempoRespostaMax"), {}), QStringLiteral("15"));
    EXPECT_EQ(ini.valor(s, QStringLiteral("VerificaRetornoCmd"), {}), QStringLiteral("S"));
    EXPECT_EQ(ini.valor(s, QStringLiteral("VelocidadeComunicacao"), {}), QStringLiteral("115200"));
    EXPECT_EQ(
        ini.valor(QStringLiteral("Equipamento"), QStringLiteral("ControleMecanismoPapel"), {}), QStringLiteral("S"));
    // This key has no default; the report test below has to set it itself.
    EXPECT_FALSE(ini.valor(s, QStringLiteral("IndiceGerencialTEF")).has_value());
    EXPECT_TRUE(ECF_FechaPorta());
    EXPECT_EQ(diario(), QStringList { QStringLiteral("DLLG2_EncerraDriver(7)") });

    // Indicators of 0 count as nothing read, so the next start fails with the physical
    // communication error, the same text TabelaDeStatus expects for 0.
    resposta("reg:Indicadores", "0");
    mensagens().limpar();
    // The first answer is for the URANO notice, the second for the status box.
    mensagens().responder({ RespOK, RespOK });
    EXPECT_FALSE(ECF_AbrePorta());
    ASSERT_EQ(mensagens().registros().size(), 2);
    EXPECT_EQ(mensagens().registros().at(1).titulo, QStringLiteral("Status Impressora Fiscal"));
    EXPECT_EQ(
        mensagens().registros().at(1).texto, QStringLiteral("Erro de Comunicação Física com a Impressora Fiscal."));
    // A failed start must still close the driver it had opened.
    EXPECT_EQ(diario().last(), QStringLiteral("DLLG2_EncerraDriver(7)"));
}

// The aliquot of an item as its two parameters.
TEST_F(ComDllG2Falsa, AliquotasDoItem)
{
    iniciar();
    // A code with a comma is sent as a percentage and "01" as a code unchanged. II, IS, NN and FS
    // turn into negative codes, and T3 is reduced to "T". The flag AliquotaICMS goes first: true
    // for II and NN, false for IS, FS and T3.
    const struct {
        const char* codigo;
        const char* icms;
        const char* parametro;
    } casos[] = {
        { "18,00", "true", "PercentualAliquota|18,00|6" },
        { "01", "true", "CodAliquota|01|4" },
        { "II", "true", "CodAliquota|-3|4" },
        { "IS", "false", "CodAliquota|-12|4" },
        { "NN", "true", "CodAliquota|-4|4" },
        { "FS", "false", "CodAliquota|-11|4" },
        { "T3", "false", "CodAliquota|T|4" },
    };
    for (const auto& c : casos) {
        EXPECT_TRUE(dllg2().vendeItem(nullptr,
            { QLatin1String(c.codigo), QStringLiteral("789"), QStringLiteral("CAFE"), Decimal::fromString(u"2.5"),
                Decimal::fromString(u"12.30") }));
        const QStringList d = diario();
        // Guards the indexing below. The eight lines are the flag, the rate, five item parameters
        // and the command.
        ASSERT_EQ(d.size(), 8) << c.codigo;
        EXPECT_EQ(d[0], QStringLiteral("Param(AliquotaICMS|%1|0)").arg(QLatin1String(c.icms))) << c.codigo;
        EXPECT_EQ(d[1], QStringLiteral("Param(%1)").arg(QLatin1String(c.parametro))) << c.codigo;
        // The rest is the same for each code. Prices and quantities go without trailing zeros, so
        // 12.30 is sent as "12,3".
        EXPECT_EQ(d.mid(2),
            (QStringList { QStringLiteral("Param(CodProduto|789|7)"), QStringLiteral("Param(NomeProduto|CAFE|7)"),
                QStringLiteral("Param(PrecoUnitario|12,3|6)"), QStringLiteral("Param(Quantidade|2,5|6)"),
                QStringLiteral("Param(Unidade|UN|7)"), QStringLiteral("Comando(VendeItem)") }));
    }
}

// The status check: the library's error code and the indicator flags in words.
TEST_F(ComDllG2Falsa, TabelaDeStatus)
{
    iniciar();
    // The indicators are a sum of bits. 14336 is 8192 + 4096 + 2048, the healthy state; 47104 adds
    // 32768, the blocked paper mechanism. 8448 is 8192 + 256: it lacks 4096 and 2048, hence the
    // messages about the cliche and the registrations, and 256 reports the missing paper.
    const struct {
        const char* caso;
        const char* indicadores;
        int erro;
        const char* controlePapel;
        bool bom;
        // Lines are joined by "|", the text of the error code before those of the flags. Two codes
        // are special: 11010 alone is no failure, and a code outside the table gets a generic text
        // with its number.
        const char16_t* mensagem;
    } casos[] = {
        { "on line, cliche, registrations", "14336", 0, "S", true, u"" },
        { "nothing read", "0", 8000, "S", false, u"Erro de Comunicação Física com a Impressora Fiscal." },
        { "time-out alone", "14336", 11010, "S", true, u"" },
        { "error code", "14336", 8001, "S", false, u"Código mercadoria não válido." },
        { "code outside the table", "14336", 123, "S", false, u"Erro 123 da impressora fiscal." },
        { "paper control off", "47104", 0, "N", true, u"" },
        { "paper control on", "47104", 0, "S", false,
            u"Mecanismo de bobina encontra-se bloqueado por problema no mecanismo." },
        { "without paper, cliche nor registrations", "8448", 8003, "S", false,
            u"Quantidade inválida.|Sem papel na estação de cupom fiscal.|Clichê não foi carregado.|Inscrições não "
            u"foi carregadas." },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        resposta("reg:Indicadores", c.indicadores);
        chamar<void(int)>("FalsoEcf_CodErro", c.erro);
        // The connection is already open, so the driver has to read this setting during the check
        // itself. With "N" the bit 32768 is ignored and the status is good.
        configurar("Equipamento", "ControleMecanismoPapel", c.controlePapel);
        EXPECT_EQ(dllg2().VerificaStatus(false), c.bom);
        // status() returns the text left by the check just made, so it must be read after
        // VerificaStatus.
        EXPECT_EQ(dllg2().status(), QString::fromUtf16(c.mensagem));
    }
    // VerificaStatus(false) reports only through its result and status(); no box may appear, not
    // even in the failing cases.
    EXPECT_TRUE(mensagens().registros().isEmpty());
}

// Fiscal-memory readings wait by the period asked; a report without a code takes the settings' index; a
// supply is a non-fiscal item paid in cash.
TEST_F(ComDllG2Falsa, LeiturasRelatorioESuprimento)
{
    iniciar();
    ASSERT_TRUE(
        dllg2().LeituraMemoriaFiscal(QStringLiteral("01/03/2020"), QStringLiteral("31/03/2020"), QStringLiteral("C")));
    // The wait is raised to 195 before the reading and put back to the configured 15 after the
    // paper is fed and cut. "C" gives LeituraSimplificada false.
    EXPECT_EQ(diario(),
        (QStringList { QStringLiteral("DLLG2_DefineTimeout(0|195)"), QStringLiteral("Param(DataFinal|31/03/2020|2)"),
            QStringLiteral("Param(DataInicial|01/03/2020|2)"), QStringLiteral("Param(Destino|I|7)"),
            QStringLiteral("Param(LeituraSimplificada|false|0)"), QStringLiteral("Comando(EmiteLeituraMF)"),
            QStringLiteral("Param(Avanco|180|5)"), QStringLiteral("Comando(AvancaPapel)"),
            QStringLiteral("Param(TipoCorte|0|4)"), QStringLiteral("Comando(CortaPapel)"),
            QStringLiteral("DLLG2_DefineTimeout(7|15)") }));
    // Limits that are not dates are taken as reduction numbers and get a wait of 145. A lower-case
    // "s" is accepted and makes the reading simplified.
    ASSERT_TRUE(dllg2().LeituraMemoriaFiscal(QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("s")));
    const QStringList reducoes = diario();
    EXPECT_EQ(reducoes.value(0), QStringLiteral("DLLG2_DefineTimeout(0|145)"));
    // Position 4 is the same as in the list for dates; value() gives an empty string instead of
    // failing when the list is shorter.
    EXPECT_EQ(reducoes.value(4), QStringLiteral("Param(LeituraSimplificada|true|0)"));

    // The index is sent with two digits, 7 becoming "07".
    configurar("Sistema", "IndiceGerencialTEF", "7");
    ASSERT_TRUE(ECF_AbreRelatorioGerencial());
    EXPECT_EQ(diario(),
        (QStringList { QStringLiteral("Param(CodGerencial|07|5)"), QStringLiteral("Comando(AbreGerencial)") }));

    ASSERT_TRUE(ECF_Suprimento(QStringLiteral("50")));
    // The item is defined before it is issued, then paid with the same value 50 and closed. The
    // paper feed and cut at the end match those of the fiscal-memory reading.
    EXPECT_EQ(diario(),
        (QStringList { QStringLiteral("Param(NomeNaoFiscal|SUPRIMENTO|7)"),
            QStringLiteral("Param(TipoNaoFiscal|true|0)"), QStringLiteral("Comando(DefineNaoFiscal)"),
            QStringLiteral("Param(NomeNaoFiscal|SUPRIMENTO|7)"), QStringLiteral("Param(Valor|50|6)"),
            QStringLiteral("Comando(EmiteItemNaoFiscal)"), QStringLiteral("Param(NomeMeioPagamento|DINHEIRO|7)"),
            QStringLiteral("Param(Valor|50|6)"), QStringLiteral("Comando(PagaCupom)"),
            QStringLiteral("Comando(EncerraDocumento)"), QStringLiteral("Param(Avanco|180|5)"),
            QStringLiteral("Comando(AvancaPapel)"), QStringLiteral("Param(TipoCorte|0|4)"),
            QStringLiteral("Comando(CortaPapel)") }));

    // The rate goes as a decimal number, whatever its digits.
    ASSERT_TRUE(ECF_ProgramaAliquota(QStringLiteral("T01700")));
    EXPECT_EQ(diario(),
        (QStringList { QStringLiteral("Param(AliquotaICMS|true|0)"), QStringLiteral("Param(PercentualAliquota|7,00|6)"),
            QStringLiteral("Comando(DefineAliquota)") }));

    resposta("reg:COO", "000321");
    // One register answers both questions: document type 3 is an open coupon and not a linked
    // receipt.
    resposta("reg:TipoDocEmEmissao", "3");
    EXPECT_EQ(ECF_NumeroCupom(), 321);
    EXPECT_TRUE(ECF_CupomAberto());
    EXPECT_FALSE(ECF_ComprovanteVinculadoAberto());
}

} // namespace
} // namespace pellurix
