// The type-12 driver on the fake Epson library, loaded through the program's loader.
#include "devices/epson/DriverEpson.h"

#include "devices/ApoioImpressoraFiscal.h"
#include "devices/tests/BibliotecaFalsa.h"
#include "shared/mensagens/MensagensRoteirizadas.h"

#include <QFile>

namespace pellurix {
namespace {

// Fixture for tests that drive the registered Epson driver against the fake library named by
// PELLURIX_EPSON_FALSO. Failures and canned replies are queued by function name, and diario()
// gives back the calls that reached the library, each as its name with the arguments joined by
// "|".
class ComEpsonFalsa : public ComFalsaDoFabricante {
protected:
    ComEpsonFalsa()
        : ComFalsaDoFabricante(EcfEpson, PELLURIX_EPSON_FALSO)
    {
    }
    // The cast is unchecked, so it holds only while the driver registered for EcfEpson is a
    // DriverEpson. It gives access to the members the common driver interface is not used for
    // here.
    DriverEpson& epson() { return *static_cast<DriverEpson*>(driverImpressoraFiscal(EcfEpson)); }
    // Makes the next `vezes` calls of `funcao` return `codigo` with `mensagem` as the result text.
    // With the default of 1 the first call fails and a repeat of it succeeds, which is what the
    // retry after the Z needs.
    void falha(const char* funcao, int codigo, const char* mensagem, int vezes = 1)
    {
        chamar<void(const char*, int, const char*, int)>("FalsoEcf_Falha", funcao, codigo, mensagem, vezes);
    }
    QStringList titulos()
    {
        QStringList t;
        for (const auto& r : mensagens().registros())
            t << r.titulo;
        return t;
    }
    // A payment table of the printer: entries of 44 characters, index then a 15-character description.
    static QByteArray tabela(const QStringList& descricoes)
    {
        QByteArray t;
        // Entry 3 with "CARTAO CREDITO" becomes "03", the 14 letters, one space up to the 15, then
        // 27 spaces up to 44. Neither padding step cuts, so a description longer than the space it
        // has would shift the entries after it.
        for (int i = 0; i < descricoes.size(); ++i)
            t += QStringLiteral("%1%2")
                     .arg(i + 1, 2, 10, QLatin1Char('0'))
                     .arg(descricoes[i], -15)
                     .leftJustified(44)
                     .toLatin1();
        return t;
    }
};

TEST(EpsonValores, EscalaEAliquotas)
{
    // The value is scaled by the number of decimals and written without a separator: 3.456 with 2
    // gives 345.6, rounded to "346", while the tie 234.5 from 2.345 goes down to "234". The minus
    // sign is kept here.
    const struct {
        int casas;
        const char16_t* valor;
        const char* texto;
    } valores[] = { { 2, u"3.456", "346" }, { 3, u"2", "2000" }, { 2, u"7", "700" }, { 2, u"12.5", "1250" },
        { 2, u"0.5", "50" }, { 2, u"-5", "-500" }, { 2, u"2.345", "234" }, { 2, u"0", "0" } };
    for (const auto& v : valores)
        EXPECT_EQ(DriverEpson::FormataValor(v.casas, Decimal::fromString(v.valor)), QLatin1String(v.texto)) << v.texto;
    // Numbers 01 to 10 become "T" and a letter counted from "a", so 07 is the seventh, "Tg". The
    // exempt-style pairs become one letter and "1", with NU and NN sharing "N1"; "T5" and "11"
    // fall outside both rules and pass unchanged.
    const struct {
        const char* codigo;
        const char* epson;
    } aliquotas[] = { { "01", "Ta" }, { "07", "Tg" }, { "10", "Tj" }, { "FF", "F1" }, { "II", "I1" }, { "NU", "N1" },
        { "NN", "N1" }, { "T5", "T5" }, { "11", "11" } };
    for (const auto& a : aliquotas)
        EXPECT_EQ(DriverEpson::AliquotaEpson(QLatin1String(a.codigo)), QLatin1String(a.epson)) << a.codigo;
}

// The settings file is created with its defaults at the first port opening; a coupon of the
// consumer with its arguments, the message lines, and the steps that send nothing.
TEST_F(ComEpsonFalsa, DiarioDaVenda)
{
    // A file left by an earlier run would keep its own values and the defaults checked below would
    // not be the ones written by the opening.
    QFile::remove(caminhoIniEpson());
    ASSERT_TRUE(ECF_AbrePorta());
    const ArquivoIni ini(caminhoIniEpson());
    ASSERT_TRUE(ini.existe());
    const QString secao = QStringLiteral("Impressora_Fiscal_Epson");
    EXPECT_EQ(ini.valor(secao, QStringLiteral("Imp_Fiscal-Velocidade"), {}), QStringLiteral("19200"));
    EXPECT_EQ(ini.valor(secao, QStringLiteral("Imp_Fiscal-LinhasPorItem"), {}), QStringLiteral("1"));
    EXPECT_EQ(ini.valor(secao, QStringLiteral("Imp_Fiscal-CasasDecimaisQuant"), {}), QStringLiteral("2"));
    EXPECT_EQ(ini.valor(secao, QStringLiteral("Imp_Fiscal-CasasDecimaisPreco"), {}), QStringLiteral("2"));
    // Reading the journal also empties it, so each later check sees only the calls made since the
    // previous one. The 19200 is the speed just found in the settings file.
    EXPECT_EQ(diario(), QStringList { QStringLiteral("EPSON_Serial_Abrir_Porta(19200|1)") });
    {
        // Quantity gets 3 decimals while price stays at 2, so the two scales can be told apart in
        // the item command: 2 goes as "2000|3" and 3.456 as "346|2". The inner scope ends the
        // writer before the driver reads the file again.
        ArquivoIni alterado(caminhoIniEpson());
        alterado.gravar(secao, QStringLiteral("Imp_Fiscal-CasasDecimaisQuant"), QStringLiteral("3"));
        ASSERT_TRUE(alterado.salvar());
    }

    DriverImpressoraFiscal& d = epson();
    FechamentoCupom f;
    f.cliente = QStringLiteral("CONSUMIDOR FINAL");
    f.vendedor = QStringLiteral("ANA");
    f.endereco = QStringLiteral(", , ");
    f.linhaTributos = QStringLiteral("Vr aprox dos Tributos R$3,88(38,84%) Fonte:IBPT");
    f.rodape1 = QStringLiteral("OBRIGADO");
    f.rodape2 = QStringLiteral("VOLTE");
    ASSERT_TRUE(d.abreCupom(nullptr, QStringLiteral("52998224725")));
    ASSERT_TRUE(d.vendeItem(nullptr,
        { QStringLiteral("07"), QStringLiteral("1.234.567"), QStringLiteral("CAFÉ"), Decimal(2),
            Decimal::fromString(u"3.456") }));
    // A zero adjustment succeeds without a command, which is why the journal has a single subtotal
    // entry. The -5 of the next call goes out as "500": its sign is dropped, unlike in
    // FormataValor.
    ASSERT_TRUE(d.iniciaFechamentoCupom(nullptr, true, Decimal()));
    ASSERT_TRUE(d.iniciaFechamentoCupom(nullptr, false, Decimal::fromString(u"-5")));
    // The index "03X" reaches the printer as "03", and the 10 as "1000|2".
    ASSERT_TRUE(d.efetuaFormaPagamento(nullptr, QStringLiteral("03X"), QStringLiteral("DINHEIRO"), {}, Decimal(10)));
    ASSERT_TRUE(d.terminaFechamentoCupom(nullptr, f));
    // The last argument makes leftJustified cut as well as pad, so a line always has exactly 56
    // columns.
    const auto l56 = [](const QString& t) { return t.leftJustified(56, QLatin1Char(' '), true); };
    // The order matters: the coupon's state is asked before the opening and the day's data after
    // it, both by abreCupom. The item loses the dots of its code and the accent of its name.
    // Footers are centred in 56 columns with the odd space on the right: "VOLTE" leaves 51, so 25
    // before and 26 after.
    EXPECT_EQ(diario(),
        (QStringList { QStringLiteral("EPSON_Serial_Abrir_Porta(19200|1)"),
            QStringLiteral("EPSON_Obter_Estado_Cupom(57)"),
            QStringLiteral("EPSON_Fiscal_Abrir_Cupom(52998224725||||2)"),
            QStringLiteral("EPSON_Obter_Dados_Jornada(70)"),
            QStringLiteral("EPSON_Fiscal_Vender_Item(1234567|CAFE|2000|3||346|2|Tg|1)"),
            QStringLiteral("EPSON_Fiscal_Desconto_Acrescimo_Subtotal(500|2|0|0)"),
            QStringLiteral("EPSON_Fiscal_Pagamento(03|1000|2||)"),
            QStringLiteral("EPSON_Fiscal_Imprimir_Mensagem(") + QString(56, QLatin1Char('-')) + QStringLiteral("|||")
                + l56(QStringLiteral("Vendedor: ANA")) + QStringLiteral("||<AS>") + l56(f.linhaTributos)
                + QLatin1Char('|') + QString(24, QLatin1Char(' ')) + QStringLiteral("OBRIGADO")
                + QString(24, QLatin1Char(' ')) + QLatin1Char('|') + QString(25, QLatin1Char(' '))
                + QStringLiteral("VOLTE") + QString(26, QLatin1Char(' ')) + QLatin1Char(')'),
            QStringLiteral("EPSON_Fiscal_Fechar_Cupom(1|0)") }));
    EXPECT_TRUE(mensagens().registros().isEmpty());

    // A blank payment index is told before any call.
    mensagens().responder(RespOK);
    EXPECT_FALSE(d.efetuaFormaPagamento(nullptr, QStringLiteral("  "), QStringLiteral("DINHEIRO"), {}, Decimal(1)));
    EXPECT_EQ(titulos(), QStringList { QStringLiteral("ECF - PLANO DE PAGAMENTO") });
    EXPECT_TRUE(diario().isEmpty());

    // With district and city, line 6 has them and line 8 the taxes; the second footer goes.
    f.cliente = QStringLiteral("MARIA");
    f.bairro = QStringLiteral("CENTRO");
    f.cidade = QStringLiteral("GOIANIA");
    f.estado = QStringLiteral("GO");
    ASSERT_TRUE(d.terminaFechamentoCupom(nullptr, f));
    // The message is the first call of the closing. The 31 characters skipped are the function
    // name and its opening parenthesis, and chopped drops the closing one. Splitting keeps the
    // empty lines, so the size is 8 whatever the lines hold.
    const QStringList linhas = diario().value(0).mid(31).chopped(1).split(QLatin1Char('|'));
    ASSERT_EQ(linhas.size(), 8);
    EXPECT_EQ(linhas[1], l56(QStringLiteral("Cliente.: MARIA")));
    // The "<AS>" mark stands outside the 56 columns of the text.
    EXPECT_EQ(linhas[5], QStringLiteral("<AS>") + l56(QStringLiteral("CENTRO, GOIANIA GO")));
    EXPECT_EQ(linhas[7], l56(f.linhaTributos));
}

// A failed command is told with the result text; the period limit brings a Z and one more opening; a
// Z that fails stops there.
TEST_F(ComEpsonFalsa, LimiteDoPeriodoEReducaoZ)
{
    DriverImpressoraFiscal& d = epson();
    falha("EPSON_Fiscal_Abrir_Cupom", 1, "Limite maximo do periodo fiscal atingido");
    // The answer is queued before the call because the box comes up while the driver is still
    // inside abreCupom.
    mensagens().responder(RespOK);
    EXPECT_TRUE(d.abreCupom(nullptr, QString()));
    EXPECT_EQ(titulos(), QStringList { QStringLiteral("REDUÇÃO Z PENDENTE - EPSON") });
    EXPECT_EQ(diario(),
        (QStringList { QStringLiteral("EPSON_Serial_Abrir_Porta(19200|1)"),
            QStringLiteral("EPSON_Obter_Estado_Cupom(57)"), QStringLiteral("EPSON_Fiscal_Abrir_Cupom(||||2)"),
            QStringLiteral("EPSON_RelatorioFiscal_RZ(||2|5)"), QStringLiteral("EPSON_Fiscal_Abrir_Cupom(||||2)"),
            QStringLiteral("EPSON_Obter_Dados_Jornada(70)") }));

    mensagens().limpar();
    // Five failures are queued, so a retry would fail too and the returned false alone would not
    // show that none was tried; the journal's size below does. Two answers follow, one for the
    // pending Z and one for its failure.
    falha("EPSON_Fiscal_Abrir_Cupom", 1, "Limite maximo do periodo fiscal atingido", 5);
    falha("EPSON_RelatorioFiscal_RZ", 7, "Erro de impressao");
    mensagens().responder({ RespOK, RespOK });
    EXPECT_FALSE(d.abreCupom(nullptr, QString()));
    EXPECT_EQ(titulos(),
        (QStringList { QStringLiteral("REDUÇÃO Z PENDENTE - EPSON"), QStringLiteral("ERRO REDUÇÃO Z - EPSON") }));
    // Only the beginning is compared, up to the fiscal state. In these texts "|" parts the lines
    // of the box.
    EXPECT_TRUE(mensagens().registros().at(1).texto.startsWith(
        QStringLiteral("Erro tentando emitir Redução Z. |Retorno da Função..:[ERRO] |Estado da Execução :[Erro de "
                       "impressao] |Comando............:[EPSON_RelatorioFiscal_RZ] |Estado do ECF .....:[Impressora "
                       "Online - Gaveta = 0 - Estação recibo -] |Estado Fiscal .....:[Modo Fiscalizado - ")));
    EXPECT_EQ(diario().size(), 4) << "no opening after the failed Z";

    // An invalid aliquot gets its own box before the failure's.
    mensagens().limpar();
    falha("EPSON_Fiscal_Vender_Item", 5, "ALIQUOTA INVALIDA");
    mensagens().responder({ RespOK, RespOK });
    EXPECT_FALSE(d.vendeItem(
        nullptr, { QStringLiteral("T5"), QStringLiteral("P1"), QStringLiteral("X"), Decimal(1), Decimal(1) }));
    EXPECT_EQ(titulos(),
        (QStringList { QStringLiteral("ALÍQUOTA INVÁLIDA - EPSON"), QStringLiteral("ERRO VENDENDO ÍTEM - EPSON") }));
}

// The payment look-up takes the first description containing the name; an empty table cannot take a new
// form; the change voucher programs "Contra-Vale" when the printer lacks it.
TEST_F(ComEpsonFalsa, TabelaDePagamentos)
{
    DriverEpson& d = epson();
    resposta("EPSON_Obter_Tabela_Pagamentos",
        tabela({ QStringLiteral("DINHEIRO"), QStringLiteral("CHEQUE"), QStringLiteral("CARTAO CREDITO"),
                   QStringLiteral("TICKET"), QStringLiteral("CARTAO") })
            .constData());
    // "CARTAO CREDITO" at 3 contains the name and comes before the exact "CARTAO" at 5, so the
    // order of the table decides. A name found nowhere gives an empty index rather than an error.
    EXPECT_EQ(d.IndiceFormaPagamento(QStringLiteral("CARTAO")), QStringLiteral("03"));
    EXPECT_EQ(d.IndiceFormaPagamento(QStringLiteral("PIX")), QString());
    EXPECT_EQ(d.QtdeFormasPagamento(), 5);
    // Drops the look-ups above from the journal, so the next check starts at the change voucher.
    diario();

    mensagens().responder(RespOK); // the plain notice of the programming
    EXPECT_TRUE(ECF_ValeTroco(QStringLiteral("7,25")));
    // The table is read three times, each after a port opening: twice before the programming,
    // whose index is the 5 forms plus 1, and again before the voucher. The 7,25 goes as "725|2",
    // and "01" is the index DINHEIRO has in this table. The port is closed after the programming
    // and at the end.
    EXPECT_EQ(diario(),
        (QStringList { QStringLiteral("EPSON_Serial_Abrir_Porta(19200|1)"),
            QStringLiteral("EPSON_Obter_Tabela_Pagamentos(881)"), QStringLiteral("EPSON_Serial_Abrir_Porta(19200|1)"),
            QStringLiteral("EPSON_Obter_Tabela_Pagamentos(881)"),
            QStringLiteral("EPSON_Config_Forma_Pagamento(0|6|Contra-Vale)"),
            QStringLiteral("EPSON_Serial_Fechar_Porta()"), QStringLiteral("EPSON_Serial_Abrir_Porta(19200|1)"),
            QStringLiteral("EPSON_Obter_Tabela_Pagamentos(881)"),
            QStringLiteral("EPSON_NaoFiscal_Cancelar_Pagamento(01||725|2)"),
            QStringLiteral("EPSON_Serial_Fechar_Porta()") }));

    // An empty reply means no entries, so the last index is 0 and the programming is refused.
    resposta("EPSON_Obter_Tabela_Pagamentos", "");
    mensagens().limpar();
    mensagens().responder(RespOK);
    EXPECT_FALSE(ECF_ProgramaFormaPagamento(QStringLiteral("PIX"), false));
    ASSERT_EQ(mensagens().registros().size(), 1);
    EXPECT_EQ(mensagens().registros().at(0).texto,
        QStringLiteral("ÍNDICE DA ULTIMA FORMA DE PAGAMENTO É INVÁLIDO. |ÍNDICE (0)"));
    // The whole journal is searched because the port opening and the table reading may still be
    // there; only the programming command must be absent.
    EXPECT_FALSE(diario().join(QLatin1Char('\n')).contains(QLatin1String("EPSON_Config_Forma_Pagamento")));
}

} // namespace
} // namespace pellurix
