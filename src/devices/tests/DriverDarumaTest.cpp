// The type-11 driver on the fake Daruma library, loaded through the program's loader.
#include "devices/daruma/DriverDaruma.h"

#include "devices/tests/BibliotecaFalsa.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "shared/mensagens/MensagensRoteirizadas.h"

#include <functional>

namespace pellurix {
namespace {

// Drives the driver that EcfDaruma selects against a fake library and compares the calls that
// library recorded with literal lists. A test scripts the library's replies with resposta and
// erro, queues the user's answers to message boxes with responder, calls the driver object or the
// ECF_ functions, and then compares diario() and the recorded boxes with what it expects. A
// recorded call reads as the function name with its arguments joined by "|", so number formats,
// cut texts and argument order are checked together. Reading diario() also empties it, so a later
// comparison covers just the calls made since the previous one.
class ComDarumaFalsa : public ComFalsaDoFabricante {
protected:
    ComDarumaFalsa()
        : ComFalsaDoFabricante(EcfDaruma, PELLURIX_DARUMA_FALSO)
    {
    }
    // The error number of the next command the script has not covered ("000" afterwards).
    void erro(const char* numero) { chamar<void(const char*)>("FalsoEcf_Erro", numero); }
    // Titles in the order the boxes were shown, so one list comparison checks which boxes
    // appeared, how many and in what sequence.
    QStringList titulos()
    {
        QStringList t;
        for (const auto& r : mensagens().registros())
            t << r.titulo;
        return t;
    }
};

// A coupon from the opening (with its check of a pending Z) to the closing, a linked receipt, a report
// and the counters, with the arguments each library function receives.
TEST_F(ComDarumaFalsa, DiarioDaVenda)
{
    // The sale takes the unit "UN" from this row, found by the bar code. Without the row the
    // driver shows a box about the missing unit, as AliquotasEUnidade does on purpose, and the
    // check below for no boxes would fail.
    executarSql({ "INSERT INTO PRODUTOS (CODIGO, NOME, MEDIDA, CODIGO_GRUPO, CODIGO_BARRA, DESATIVADO, FRACIONAR_QTDE, "
                  "CST_PARA_DENTRO, CSOSN_PARA_DENTRO, CFOP_PADRAO_PARA_DENTRO) VALUES ('P100', 'PRODUTO CEM', "
                  "'UN', 1, '7891000100103', 'N', 'N', '000', '102', 5.102)" });
    DriverImpressoraFiscal* d = driverImpressoraFiscal(EcfDaruma);
    ASSERT_NE(d, nullptr);
    FechamentoCupom fechamento;
    fechamento.mensagem = QStringLiteral("Cliente.: JOAO");
    ASSERT_TRUE(d->abrirPorta());
    ASSERT_TRUE(d->abreCupom(nullptr, QStringLiteral("52998224725")));
    // The journal shows how the item is reshaped: "t1" becomes "T1", 2.5 becomes "2,500", 12.3
    // becomes "12,30", and the description is cut to 29 characters, ending in "96 FOLH".
    ASSERT_TRUE(d->vendeItem(nullptr,
        { QStringLiteral("t1"), QStringLiteral("7891000100103"), QStringLiteral("CADERNO UNIVERSITARIO 96 FOLHAS CAPA"),
            Decimal::fromString(u"2.5"), Decimal::fromString(u"12.3") }));
    // A negative value goes out without its sign: -1.5 is sent as "A$" with "1,50".
    ASSERT_TRUE(d->iniciaFechamentoCupom(nullptr, false, Decimal::fromString(u"-1.5")));
    // The library gets the name DINHEIRO and "40,00"; the code "01" is not passed on.
    ASSERT_TRUE(d->efetuaFormaPagamento(
        nullptr, QStringLiteral("01"), QStringLiteral("DINHEIRO"), QString(), Decimal::fromString(u"40")));
    ASSERT_TRUE(d->terminaFechamentoCupom(nullptr, fechamento));
    // The arguments are reordered for the library: payment name first, then the coupon number and
    // the value. The code "02" does not appear in the call.
    ASSERT_TRUE(d->abreComprovanteVinculado(
        QStringLiteral("000123"), QStringLiteral("CARTAO"), QStringLiteral("02"), Decimal::fromString(u"20.75")));
    ASSERT_TRUE(d->textoComprovanteVinculado(QStringLiteral("VIA DO CLIENTE")));
    ASSERT_TRUE(d->fechaComprovanteVinculado());
    ASSERT_TRUE(d->abreRelatorioGerencial());
    ASSERT_TRUE(d->textoRelatorioGerencial(QStringLiteral("SEGUNDA VIA")));
    ASSERT_TRUE(d->fechaRelatorioGerencial());
    // Opening the port leaves no line here. The first entry comes from abreCupom, which asks about
    // a pending Z before opening. The title "Gerencial X" is supplied by the driver, and the
    // report is closed by iTEF_Fechar_ECF_Daruma, not by a function of the iRG group.
    EXPECT_EQ(diario(),
        (QStringList { QStringLiteral("rVerificarReducaoZ_ECF_Daruma()"),
            QStringLiteral("iCFAbrir_ECF_Daruma(52998224725||)"),
            QStringLiteral("iCFVender_ECF_Daruma(T1|2,500|12,30|D$|0,00|7891000100103|UN|CADERNO UNIVERSITARIO "
                           "96 FOLH)"),
            QStringLiteral("iCFTotalizarCupom_ECF_Daruma(A$|1,50)"),
            QStringLiteral("iCFEfetuarPagamento_ECF_Daruma(DINHEIRO|40,00|)"),
            QStringLiteral("iCFEncerrarConfigMsg_ECF_Daruma(Cliente.: JOAO)"),
            QStringLiteral("iCCDAbrir_ECF_Daruma(CARTAO|0|000123|20,75|||)"),
            QStringLiteral("iCCDImprimirTexto_ECF_Daruma(VIA DO CLIENTE)"), QStringLiteral("iCCDFechar_ECF_Daruma()"),
            QStringLiteral("iRGAbrir_ECF_Daruma(Gerencial X)"),
            QStringLiteral("iRGImprimirTexto_ECF_Daruma(SEGUNDA VIA)"), QStringLiteral("iTEF_Fechar_ECF_Daruma()") }));
    EXPECT_TRUE(mensagens().registros().isEmpty());

    // Counters: the day's gross sales are register 1 less register 2, both with two implied decimals.
    resposta("info1", "000000000123456");
    resposta("info2", "000000000100000");
    resposta("info26", "001234");
    resposta("info56", "3");
    resposta("info78", "DR0911BR000000012345");
    EXPECT_EQ(d->grandeTotal(), Decimal::fromString(u"1234.56"));
    // 1234.56 less 1000.00 gives 234.56, while grandeTotal above uses register 1 alone.
    EXPECT_EQ(d->vendaBrutaDia(), Decimal::fromString(u"234.56"));
    EXPECT_EQ(d->numeroCupom(), 1234);
    // The reply "3" to info56 is what makes the linked receipt count as open.
    EXPECT_TRUE(d->comprovanteVinculadoAberto());
    EXPECT_EQ(d->numeroSerie(), QStringLiteral("DR0911BR000000012345"));
    diario();
    // A reading the printer refuses leaves nothing.
    erro("142");
    // One answer is enough because 142 is outside the table of known errors, so just the technical
    // box appears. The result is 0 even though info26 still holds 001234.
    mensagens().responder(RespOK);
    EXPECT_EQ(d->numeroCupom(), 0);
}

// How a command's reply is judged: the technical box for any error, the plain box and the question only
// for a known one, the command repeated while the user asks.
TEST_F(ComDarumaFalsa, TabelaDeRetornos)
{
    // The drawer command has no arguments, so its journal line is the same in each case and only
    // the number of repetitions matters.
    const QString gaveta = QStringLiteral("eAbrirGaveta_ECF_Daruma()");
    // One row is one drawer command. The numbers in erros are used up one per command and "000"
    // follows, which is why a repeated command succeeds. The answers in respostas serve the boxes
    // in the order shown, and comandos counts how often the command must reach the library.
    const struct {
        const char* caso;
        QStringList erros;
        int retorno;
        QList<int> respostas;
        bool resultado;
        QStringList titulos;
        int comandos;
    } casos[] = {
        { "000 with a bad method return", {}, -1, {}, true, {}, 1 },
        { "142 outside the table", { QStringLiteral("142") }, 1, { RespOK }, false,
            { QStringLiteral("Erro ECF Daruma") }, 1 },
        { "known error, user stops", { QStringLiteral("088") }, 1, { RespOK, RespOK, RespNao }, false,
            { QStringLiteral("Erro ECF Daruma"), QStringLiteral("ERRO ECF DARUMA"),
                QStringLiteral("REPETIR A OPERAÇÃO") },
            1 },
        { "known error, repeated and done", { QStringLiteral("072") }, 1, { RespOK, RespOK, RespSim }, true,
            { QStringLiteral("Erro ECF Daruma"), QStringLiteral("ERRO ECF DARUMA"),
                QStringLiteral("REPETIR A OPERAÇÃO") },
            2 },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // The fake is started over before the return value and errors of the case are scripted, so
        // that nothing from the previous case leaks in.
        chamar<void()>("FalsoEcf_Reiniciar");
        chamar<void(int)>("FalsoEcf_Retorno", c.retorno);
        // The Latin-1 bytes are a temporary that lives until the end of this statement, which is
        // long enough for the pointer handed to the fake.
        for (const QString& e : c.erros)
            erro(e.toLatin1().constData());
        mensagens().limpar();
        for (int r : c.respostas)
            mensagens().responder(r);
        // The error number decides, not the method's return: with "000" a return of -1 still gives
        // true. With 072 and a "yes" the second attempt ends in "000", so the result is true as
        // well.
        EXPECT_EQ(ECF_AcionaGaveta(), c.resultado);
        EXPECT_EQ(titulos(), c.titulos);
        // This list constructor repeats the line comandos times, so the repeated 072 case expects
        // two equal entries.
        EXPECT_EQ(diario(), QStringList(qsizetype(c.comandos), gaveta));
    }
    // The texts: the technical one with the numbers, the plain one padded to 83 characters after the number.
    EXPECT_TRUE(mensagens().registros().at(0).texto.contains(QStringLiteral("Número Erro = [072] ")));
    // The boxes examined here are those of the last case, 072, since the records are cleared only
    // at the start of a case. Box 0 is the technical one, and its [1] is that case's retorno.
    EXPECT_TRUE(mensagens().registros().at(0).texto.endsWith(QStringLiteral("Retorno do Método = [1] ret 1. ")));
    // The number loses its leading zero, 072 becoming "Erro 72". The padding applies to the part
    // after it, so the whole text has 7 + 83 = 90 characters.
    EXPECT_EQ(mensagens().registros().at(1).texto,
        QStringLiteral("Erro 72") + QStringLiteral(" ECF Daruma: Fim do papel").leftJustified(83));
    EXPECT_EQ(DriverDaruma::TextoErro(403), QStringLiteral("Erro na codificação"));
    // The table has gaps between known numbers: 78 lies between 72 and 88 and still gives an empty
    // text.
    EXPECT_TRUE(DriverDaruma::TextoErro(78).isEmpty());
    EXPECT_TRUE(DriverDaruma::TextoErro(200).isEmpty());
}

// The Z reduction asks when none is pending; a pending one is printed before a coupon opens.
TEST_F(ComDarumaFalsa, ReducaoZ)
{
    // Answering "no" still counts as success; the journal shows the pending check alone and no
    // iReducaoZ_ECF_Daruma.
    mensagens().responder(RespNao);
    EXPECT_TRUE(ECF_ReducaoZ());
    EXPECT_EQ(diario(), QStringList { QStringLiteral("rVerificarReducaoZ_ECF_Daruma()") });

    // From here on the library reports a pending Z, so the two boxes that follow are notices and
    // the user is no longer asked.
    resposta("rVerificarReducaoZ_ECF_Daruma", "1");
    mensagens().limpar();
    mensagens().responder({ RespOK, RespOK });
    EXPECT_TRUE(driverImpressoraFiscal(EcfDaruma)->abreCupom(nullptr, QString()));
    EXPECT_EQ(titulos(), (QStringList { QStringLiteral("Z Pendente"), QStringLiteral("REDUÇÃO Z.") }));
    // The pending check appears twice because abreCupom makes one and the reduction makes its own.
    // The reduction must come before iCFAbrir_ECF_Daruma, whose arguments are blank for an empty
    // CPF.
    EXPECT_EQ(diario(),
        (QStringList { QStringLiteral("rVerificarReducaoZ_ECF_Daruma()"),
            QStringLiteral("rVerificarReducaoZ_ECF_Daruma()"), QStringLiteral("iReducaoZ_ECF_Daruma(|)"),
            QStringLiteral("iCFAbrir_ECF_Daruma(||)") }));
}

// Readings, cash and programming, with their arguments.
TEST_F(ComDarumaFalsa, LeiturasCaixaEProgramacao)
{
    // The reading asks for its kind; the typed "S" becomes LMFCompleta 0, set before the reading
    // is sent.
    entradas().digitar(QStringLiteral("S"));
    // Both date forms are accepted and reach the library as six digits: "28/02/26" becomes 280226.
    EXPECT_TRUE(ECF_LeituraMemoriaFiscal(QStringLiteral("010226"), QStringLiteral("28/02/26")));
    mensagens().responder(RespOK);
    // Text that is not a number is refused with a box before any command is sent, so the journal
    // holds a single iSangria_ECF_Daruma.
    EXPECT_FALSE(ECF_Sangria(QStringLiteral("dez reais")));
    EXPECT_TRUE(ECF_Sangria(QStringLiteral("12,50")));
    EXPECT_TRUE(ECF_Suprimento(QStringLiteral("100")));
    EXPECT_TRUE(ECF_ValeTroco(QStringLiteral("7,25")));
    EXPECT_TRUE(ECF_ProgramaTruncamento(0));
    EXPECT_TRUE(ECF_ProgramaHorarioVerao(QStringLiteral("D")));
    EXPECT_TRUE(ECF_ProgramaFormaPagamento(QStringLiteral("CARTAO"), false));
    // This rate is refused silently: no journal line, and the count of one box at the end belongs
    // to the refused cash amount.
    EXPECT_FALSE(ECF_ProgramaAliquota(QStringLiteral("T011700")));
    EXPECT_EQ(diario(),
        (QStringList { QStringLiteral("regAlterarValor_Daruma(ECF\\LMFCompleta|0)"),
            QStringLiteral("iMFLer_ECF_Daruma(010226|280226)"), QStringLiteral("iSangria_ECF_Daruma(12,50|SANGRIA)"),
            QStringLiteral("iSuprimento_ECF_Daruma(100|SUPRIMENTO)"),
            QStringLiteral("iSuprimento_ECF_Daruma(7,25|VALE TROCO)"),
            QStringLiteral("regAlterarValor_Daruma(ECF\\ArredondarTruncar|T)"),
            QStringLiteral("confDesabilitarHorarioVerao_ECF_Daruma()"),
            QStringLiteral("confCadastrarPadrao_ECF_Daruma(FPGTO|CARTAO)") }));
    EXPECT_EQ(mensagens().registros().size(), 1);
}

// The printer's rates as "code|rate" lines; a product without a unit of measure is sold as "UN".
TEST_F(ComDarumaFalsa, AliquotasEUnidade)
{
    resposta("rLerAliquotas_ECF_Daruma", "T1800;T0000;T0700;TF1;SIS1");
    // Only T rates above zero take a number, so T0000 is skipped and T0700 becomes 02 instead of
    // 03. TF1 and SIS1 lose their first letter and carry the rate 0.
    EXPECT_EQ(driverImpressoraFiscal(EcfDaruma)->aliquotas(),
        (QStringList {
            QStringLiteral("01|18,00"), QStringLiteral("02|07,00"), QStringLiteral("F1|0"), QStringLiteral("IS1|0") }));
    // Entries too short to hold a code, "X" and "T", yield no line.
    EXPECT_EQ(DriverDaruma::Aliquotas_Do_Texto(QStringLiteral("TI1;TN1;SFS1;SNS2;X;T")),
        (QStringList {
            QStringLiteral("I1|0"), QStringLiteral("N1|0"), QStringLiteral("FS1|0"), QStringLiteral("NS2|0") }));
    EXPECT_TRUE(mensagens().registros().isEmpty());
    // The search for the port reporting 0 is told; the rates are read anyway.
    chamar<void(int)>("FalsoEcf_Busca", 0);
    mensagens().responder(RespOK);
    EXPECT_EQ(driverImpressoraFiscal(EcfDaruma)->aliquotas().size(), 4);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("eBuscarPortaVelocidade_ECF_Daruma retornou 0,")));
    diario();

    mensagens().limpar();
    mensagens().responder(RespOK);
    // No product has this bar code, so the box about the unit appears and the sale still goes on
    // with "UN". The quantity 1 and price 3 are sent as "1,000" and "3,00".
    EXPECT_TRUE(ECF_VendeItem(nullptr, QStringLiteral("01"), QStringLiteral("001"), QStringLiteral("AVULSO"),
        QStringLiteral("SEM-CADASTRO"), Decimal(1), Decimal(3)));
    ASSERT_EQ(mensagens().registros().size(), 1);
    EXPECT_TRUE(mensagens().registros().at(0).texto.startsWith(
        QStringLiteral("A unidade de medida do produto [SEM-CADASTRO] |não está cadastrada")));
    EXPECT_EQ(
        diario(), QStringList { QStringLiteral("iCFVender_ECF_Daruma(01|1,000|3,00|D$|0,00|SEM-CADASTRO|UN|AVULSO)") });
}

} // namespace
} // namespace pellurix
