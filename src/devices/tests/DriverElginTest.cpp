// The type-10 driver on the fake Elgin library, loaded through the program's loader.
#include "devices/elgin/DriverElgin.h"

#include "devices/tests/BibliotecaFalsa.h"
#include "platform/Caminhos.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "shared/mensagens/MensagensRoteirizadas.h"

#include <QFile>

namespace pellurix {
namespace {

// Drives the driver that EcfElgin selects against a fake library and checks the calls made, the
// texts shown and the library's settings file. SetUp puts that file in place because an opening
// without it stops before the library is called. Tests mix the driver object with the ECF_
// functions, and both end in the same journal, which diario() returns and empties. Scripted return
// values stay in force until changed, so later steps of a test can depend on earlier ones.
class ComElginFalsa : public ComFalsaDoFabricante {
protected:
    ComElginFalsa()
        : ComFalsaDoFabricante(EcfElgin, PELLURIX_ELGIN_FALSO)
    {
    }
    // Writes COM1 so that the driver finds a settings file, which a test can then see rewritten or
    // remove.
    void SetUp() override
    {
        ComFalsaDoFabricante::SetUp();
        if (HasFatalFailure())
            return;
        iniElgin(QStringLiteral("COM1"));
    }
    // ASSERT_TRUE needs a function that returns void; a failed save marks the test as failed but
    // only leaves this helper.
    static void iniElgin(const QString& porta)
    {
        ArquivoIni ini(DriverElgin::CaminhoIni());
        ini.gravar(QStringLiteral("Sistema"), QStringLiteral("Porta"), porta);
        ASSERT_TRUE(ini.salvar());
    }
    // Message texts in the order shown, for tests where the wording matters and not the title.
    QStringList textos()
    {
        QStringList t;
        for (const auto& r : mensagens().registros())
            t << r.texto;
        return t;
    }
};

// The library's settings file follows the operator's port; a copy in the system folder goes. Without the
// file nothing is sent; the codes of a failed opening are told with their meaning and the library's text.
TEST_F(ComElginFalsa, PortaEmDiaComOIni)
{
    // Port 2 differs from the COM1 written by SetUp, so finding COM2 later proves that the opening
    // updated the file.
    sessao().ConfigLocalMaq.iPortaImpressoraFiscal = 2;
    const QString sistema = plataforma::caminhoLocal(DriverElgin::CaminhoIniSistema());
    // QFile does not create missing folders, so the folder has to exist before the copy can be
    // opened for writing.
    ASSERT_TRUE(plataforma::criarPastas(QStringLiteral("C:\\Windows\\System32")));
    QFile copia(sistema);
    ASSERT_TRUE(copia.open(QIODevice::WriteOnly));
    copia.write("[Sistema]\r\nPorta=COM1\r\n");
    // Closing writes out the buffered bytes and releases the file; on Windows an open handle could
    // keep the driver from deleting it.
    copia.close();

    EXPECT_TRUE(ECF_AbrePorta());
    EXPECT_EQ(ArquivoIni(DriverElgin::CaminhoIni()).valor(QStringLiteral("Sistema"), QStringLiteral("Porta"), {}),
        QStringLiteral("COM2"));
    EXPECT_FALSE(QFile::exists(sistema));
    EXPECT_EQ(diario(), QStringList { QStringLiteral("Elgin_AbrePortaSerial()") });
    EXPECT_TRUE(mensagens().registros().isEmpty());

    // The opening now fails with -50. Two boxes follow: the meaning of the code, then the number
    // with the library's own text.
    chamar<void(int)>("FalsoEcf_Porta", -50);
    resposta("Elgin_RetornoImpressora", "Numero de serie nao confere");
    mensagens().responder({ RespOK, RespOK });
    EXPECT_FALSE(ECF_AbrePorta());
    EXPECT_EQ(textos(),
        (QStringList {
            QStringLiteral("Número de série inválido."), QStringLiteral("ERRO Nº:-50|Numero de serie nao confere") }));
    // Drops the call of the failed opening, so the empty journal expected below speaks for the
    // next attempt alone.
    diario();

    // Asserted because a file left in place would let the next opening reach the library.
    ASSERT_TRUE(QFile::remove(plataforma::caminhoLocal(DriverElgin::CaminhoIni())));
    mensagens().limpar();
    mensagens().responder(RespOK);
    EXPECT_FALSE(ECF_AbrePorta());
    ASSERT_EQ(mensagens().registros().size(), 1);
    EXPECT_EQ(mensagens().registros().at(0).titulo, QStringLiteral("ERRO CONFIGURAÇÃO ELGIN"));
    // Only the beginning is compared, since the folder that follows depends on the machine.
    EXPECT_TRUE(mensagens().registros().at(0).texto.startsWith(
        QStringLiteral("Arquivo de configuração \"ELGIN.INI\" não encontrado.|Diretório: ")));
    EXPECT_TRUE(diario().isEmpty());
}

// A coupon with its arguments; the closing message in four lines of 48 even without client data; the
// open-coupon flag; a closing the printer refuses is false.
TEST_F(ComElginFalsa, DiarioDaVenda)
{
    DriverImpressoraFiscal* d = driverImpressoraFiscal(EcfElgin);
    ASSERT_NE(d, nullptr);
    FechamentoCupom fechamento;
    fechamento.rodape1 = QStringLiteral("OBRIGADO");
    ASSERT_TRUE(d->abreCupom(nullptr, QStringLiteral("52998224725")));
    // Fields are cut to size: "01X" to "01", and the 15 digits of the bar code to 14. The quantity
    // gets three decimals and the price two, so 1.2 becomes "1,20".
    ASSERT_TRUE(d->vendeItem(nullptr,
        { QStringLiteral("01X"), QStringLiteral("789100010010399"), QStringLiteral("CANETA"),
            Decimal::fromString(u"2.5"), Decimal::fromString(u"1.2") }));
    ASSERT_TRUE(d->iniciaFechamentoCupom(nullptr, false, Decimal::fromString(u"-2")));
    // The payment name is cut to 16 characters, giving "CARTAO DE CREDIT".
    ASSERT_TRUE(d->efetuaFormaPagamento(
        nullptr, QStringLiteral("01"), QStringLiteral("CARTAO DE CREDITO VISA"), QString(), Decimal::fromString(u"5")));
    ASSERT_TRUE(d->terminaFechamentoCupom(nullptr, fechamento));
    entradas().digitar(QStringLiteral("C"));
    ASSERT_TRUE(ECF_LeituraMemoriaFiscal(QStringLiteral("010226"), QStringLiteral("280226")));
    ASSERT_TRUE(ECF_Suprimento(QStringLiteral("10,5")));
    // The closing text is one argument of 4 x 48 = 192 characters without separators. The client
    // lines keep just their labels, even though abreCupom received a CPF, and the unset last line
    // is 48 spaces. Dates gain slashes and the century: 010226 becomes 01/02/2026.
    EXPECT_EQ(diario(),
        (QStringList { QStringLiteral("Elgin_AbreCupom()"),
            QStringLiteral("Elgin_VendeItem(78910001001039|CANETA|01|F|2,500|2|1,20|$|0,00)"),
            QStringLiteral("Elgin_IniciaFechamentoCupom(A|$|2,00)"),
            QStringLiteral("Elgin_EfetuaFormaPagamento(CARTAO DE CREDIT|5,00)"),
            QStringLiteral("Elgin_TerminaFechamentoCupom(") + QStringLiteral("Cliente    : ").leftJustified(48)
                + QStringLiteral("CPF / CNPJ : ").leftJustified(48) + QStringLiteral("OBRIGADO").leftJustified(48)
                + QString(48, QLatin1Char(' ')) + QLatin1Char(')'),
            QStringLiteral("Elgin_LeituraMemoriaFiscalData(01/02/2026|28/02/2026|c)"),
            QStringLiteral("Elgin_Suprimento(10,50|DINHEIRO)") }));

    // Only the lowest bit decides: 3 and 1 mean an open coupon, 2 and 0 do not.
    const struct {
        int flags;
        bool aberto;
    } casos[] = { { 3, true }, { 2, false }, { 1, true }, { 0, false } };
    for (const auto& c : casos) {
        chamar<void(int)>("FalsoEcf_Flags", c.flags);
        EXPECT_EQ(ECF_CupomAberto(), c.aberto) << c.flags;
    }
    diario();

    // A return of 0 is a refusal here, and it stays in force for the readings at the end of the
    // test.
    chamar<void(int)>("FalsoEcf_Retorno", 0);
    resposta("Elgin_RetornoImpressora", "Cupom nao aberto");
    mensagens().responder(RespOK);
    EXPECT_FALSE(d->terminaFechamentoCupom(nullptr, fechamento));
    EXPECT_EQ(textos(), QStringList { QStringLiteral("ERRO Nº:0|Cupom nao aberto") });
    // Refused readings: −1 for the coupon number, nothing for the counters.
    mensagens().responder({ RespOK, RespOK });
    // Each refused reading shows one box, hence the two answers queued. -1 marks a failed reading
    // of the coupon number.
    EXPECT_EQ(d->numeroCupom(), -1);
    EXPECT_TRUE(d->numeroSerie().isEmpty());
}

// The linked receipt and the report flags; the vale-troco that the printer lacks; the state check.
TEST_F(ComElginFalsa, ComprovantesEstadoEContadores)
{
    EXPECT_FALSE(ECF_ComprovanteVinculadoAberto());
    ASSERT_TRUE(ECF_AbreComprovanteVinculado(
        QStringLiteral("123"), QStringLiteral("CARTAO"), QStringLiteral("02"), Decimal::fromString(u"20.75")));
    EXPECT_TRUE(ECF_ComprovanteVinculadoAberto());
    ASSERT_TRUE(ECF_FechaComprovanteVinculado());
    EXPECT_FALSE(ECF_ComprovanteVinculadoAberto());
    ASSERT_TRUE(ECF_AbreRelatorioGerencial());
    // The same flag covers the management report, so an open report also answers true here.
    EXPECT_TRUE(ECF_ComprovanteVinculadoAberto());
    ASSERT_TRUE(ECF_FechaRelatorioGerencial());
    EXPECT_FALSE(ECF_ComprovanteVinculadoAberto());
    // Five questions about the flag leave no line between these four, so the driver keeps the flag
    // itself and does not ask the printer.
    EXPECT_EQ(diario(),
        (QStringList { QStringLiteral("Elgin_AbreComprovanteNaoFiscalVinculado(CARTAO|20,75|)"),
            QStringLiteral("Elgin_FechaComprovanteNaoFiscalVinculado()"),
            QStringLiteral("Elgin_AbreRelatorioGerencial()"), QStringLiteral("Elgin_FechaRelatorioGerencial()") }));

    mensagens().responder(RespOK);
    EXPECT_FALSE(ECF_ValeTroco(QStringLiteral("5")));
    EXPECT_EQ(mensagens().registros().last().texto, QStringLiteral("OPCAO NAO DISPONIVEL PARA ESTA IMPRESSORA"));

    // State 21 brings up a question: "yes" makes the check run again and "no" ends it with false.
    chamar<void(int, int)>("FalsoEcf_Estado", 1, 21);
    mensagens().responder({ RespSim, RespNao });
    EXPECT_FALSE(ECF_AvaliaRetorno());
    chamar<void(int, int)>("FalsoEcf_Estado", 1, 6);
    EXPECT_TRUE(ECF_AvaliaRetorno());
    // Two checks for state 21 and one for state 6 make three calls; the refused vale-troco adds
    // none.
    EXPECT_EQ(diario().size(), 3);

    resposta("Elgin_NumeroCupom", "001234");
    resposta("Elgin_GrandeTotal", "000000098765432");
    resposta("Elgin_VendaBruta", "00000000123456");
    EXPECT_EQ(ECF_NumeroCupom(), 1234);
    // The last two digits are decimals: 98765432 becomes 987654.32, and 123456 in the next reading
    // becomes 1234.56.
    EXPECT_EQ(TotalVendasGeralECF_GT(), Decimal::fromString(u"987654.32"));
    EXPECT_EQ(TotalVendasBrutaECF_DoDia(), Decimal::fromString(u"1234.56"));
    EXPECT_EQ(diario(),
        (QStringList { QStringLiteral("Elgin_NumeroCupom(6)"), QStringLiteral("Elgin_GrandeTotal(18)"),
            QStringLiteral("Elgin_VendaBruta(14)") }));
}

} // namespace
} // namespace pellurix
