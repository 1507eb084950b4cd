// The type-1 driver on the fake maker's library, loaded through the program's loader.
#include "devices/ComprovantesEcf.h"
#include "devices/tests/BibliotecaFalsa.h"
#include "shared/config/Configuracao.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "shared/mensagens/MensagensRoteirizadas.h"
#include "shared/seguranca/Acesso.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>

namespace pellurix {
namespace {

// Builds one printed line of exactly 48 characters, padding a short text and cutting a long one.
// "RUA A, 12, APTO 3" has 17 characters and gets 31 spaces.
QString col(const QString& texto)
{
    return texto.leftJustified(48, QLatin1Char(' '), true);
}

// Adds to the fake library an order whose rows the driver reads by key: the buyer for the closing
// message, and the received amount and change for the payments.
class VendaNaBematech : public ComBibliotecaFalsa {
protected:
    // The base fixture must have succeeded before rows are inserted, and its fatal assertions do
    // not stop this function by themselves.
    void SetUp() override
    {
        ComBibliotecaFalsa::SetUp();
        if (HasFatalFailure())
            return;
        // The two payment lines, 20.75 and 10, add up to the total of 30.75, while 40 was
        // received; the 9.25 of change shows up again in the last payment sent.
        executarSql({
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, CODIGO_CLIENTE, CODIGO_VENDEDOR, "
            "VR_TOTAL_LIQUIDO, VR_RECEBIDO, TROCO, DATA_EMISSAO) VALUES (100, 'PED', 'PED01-7', 1, 1, 1, 30.75, 40, "
            "9.25, '2026-12-01')",
            "INSERT INTO VEN_ORCA (CHAVE_TABELA, CLIENTE, ENDERECO, NUMERO_ENDE, COMPLE_ENDE, BAIRRO, CIDADE, ESTADO, "
            "CEP, CGC_CPF, INSC_EST_RG) VALUES (100, 'JOÃO DA SILVA', 'RUA A', '12', 'APTO 3', 'CENTRO', 'GOIÂNIA', "
            "'GO', '74000-000', '529.982.247-25', 'ISENTO')",
            "INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VENCIMENTO, VALOR) VALUES (100, 1, 4, "
            "'2027-01-10', 20.75)",
            "INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VENCIMENTO, VALOR) VALUES (100, 2, 1, "
            "'2026-12-14', 10)",
        });
        // Both footer lines are stored without padding; the expected message has them centred in
        // 48 columns.
        ASSERT_TRUE(
            ConfigGrava(QStringLiteral("Imp_Fiscal-Rodape_1"), QStringLiteral("OBRIGADO PELA PREFERENCIA"), {}));
        ASSERT_TRUE(ConfigGrava(QStringLiteral("Imp_Fiscal-Rodape_2"), QStringLiteral("VOLTE SEMPRE"), {}));
    }
};

// A whole sale: coupon with the buyer's CPF, two items, a discount, two payments of which the last
// carries the change, the closing message, a linked receipt and a management report.
TEST_F(VendaNaBematech, DiarioDaVendaIgualATabela)
{
    PainelTeste painel;
    // The steps use fatal assertions because each needs the state left by the one before, and a
    // later mismatch in the journal would only hide the first failure.
    ASSERT_TRUE(ECF_AbrePorta());
    ASSERT_TRUE(ECF_AbreCupom(QStringLiteral("100"), &painel, QStringLiteral("529.982.247-25")));
    EXPECT_EQ(painel.ultimo(), QStringLiteral("CUPOM FISCAL INICIADO COM SUCESSO!"));
    // Quantity and price are both 2.5 here; they reach the library as 2,500 and 2,50, with three
    // and two decimals. The second item, 1 at 24.5, shows which is which.
    ASSERT_TRUE(ECF_VendeItem(&painel, QStringLiteral("01"), QStringLiteral("001"), QStringLiteral("CANETA AZUL"),
        QStringLiteral("P-1"), Decimal::fromString(u"2.5"), Decimal::fromString(u"2.5")));
    EXPECT_EQ(painel.ultimo(), QStringLiteral("PRODUTO CANETA AZUL IMPRESSO COM SUCESSO!"));
    // The description has 41 characters and the library receives the first 29, ending in "96
    // FOLH".
    ASSERT_TRUE(ECF_VendeItem(&painel, QStringLiteral("FF"), QStringLiteral("002"),
        QStringLiteral("CADERNO UNIVERSITARIO 96 FOLHAS CAPA DURA"), QStringLiteral("P-2"), Decimal(1),
        Decimal::fromString(u"24.5")));
    ASSERT_TRUE(ECF_IniciaFechamentoCupom(&painel, true, Decimal::fromString(u"1.5")));
    ASSERT_TRUE(ECF_EfetuaFormaPagamento(QStringLiteral("100"), 1, &painel, QStringLiteral("02"),
        QStringLiteral("CARTAO CREDITO"), QString(), Decimal::fromString(u"20.75")));
    // The order's change is added to this line because it is the last one: 10 + 9.25 is sent as
    // 19,25. With the 20,75 of the card that makes the 40 received.
    ASSERT_TRUE(ECF_EfetuaFormaPagamento(
        QStringLiteral("100"), 2, &painel, QStringLiteral("01"), QStringLiteral("DINHEIRO"), QString(), Decimal(10)));
    // Only the order's key and two empty texts are passed, so buyer, seller, address and footer in
    // the message come from the database and the settings.
    ASSERT_TRUE(ECF_TerminaFechamentoCupom(&painel, QStringLiteral("100"), QString(), QString()));
    // The library takes the same data in another order: payment name, amount, then coupon number.
    // The code 02 is not sent.
    ASSERT_TRUE(ECF_AbreComprovanteVinculado(QStringLiteral("000123"), QStringLiteral("CARTAO CREDITO"),
        QStringLiteral("02"), Decimal::fromString(u"20.75")));
    ASSERT_TRUE(ECF_TextoComprovanteVinculado(QStringLiteral("VIA DO CLIENTE")));
    ASSERT_TRUE(ECF_FechaComprovanteVinculado());
    ASSERT_TRUE(ECF_AbreRelatorioGerencial());
    ASSERT_TRUE(ECF_TextoRelatorioGerencial(QStringLiteral("SEGUNDA VIA")));
    // An empty text still prints a line: it is sent as a line break, just like the one that opens
    // the report.
    ASSERT_TRUE(ECF_TextoRelatorioGerencial(QString()));
    ASSERT_TRUE(ECF_FechaRelatorioGerencial());
    ASSERT_TRUE(ECF_FechaPorta());

    // The lines are joined without line breaks, so their fixed width of 48 is what keeps them
    // apart on paper. The tax line fills the 48 columns by itself and needs no padding; its 11,94
    // is 38,84% of 30.75. The seller's name is looked up so that the test does not depend on it.
    const QString mensagem = col(QStringLiteral("Cliente.: JOÃO DA SILVA"))
        + col(QStringLiteral("CPF/CNPJ: 529.982.247-25")) + col(QStringLiteral("Vendedor: ") + Nome_Funcionario(1))
        + col(QStringLiteral("RUA A, 12, APTO 3")) + col(QStringLiteral("CENTRO, GOIÂNIA GO"))
        + QStringLiteral("Vr aprox dos Tributos R$11,94(38,84%) Fonte:IBPT")
        + QStringLiteral("           OBRIGADO PELA PREFERENCIA            ")
        + QStringLiteral("                  VOLTE SEMPRE                  ");
    // The whole list is compared, so a call that is missing, added or out of order fails the test.
    const QStringList esperado {
        QStringLiteral("Bematech_FI_AbrePortaSerial()"),
        QStringLiteral("Bematech_FI_FlagsFiscais()"),
        QStringLiteral("Bematech_FI_AbreCupom(529.982.247-25)"),
        QStringLiteral("Bematech_FI_VendeItem(P-1|CANETA AZUL|01|F|2,500|2|2,50|%|0000)"),
        QStringLiteral("Bematech_FI_VendeItem(P-2|CADERNO UNIVERSITARIO 96 FOLH|FF|F|1,000|2|24,50|%|0000)"),
        QStringLiteral("Bematech_FI_IniciaFechamentoCupom(D|$|1,50)"),
        QStringLiteral("Bematech_FI_EfetuaFormaPagamento(CARTAO CREDITO|20,75)"),
        // The last line carries the change: the amount handed over.
        QStringLiteral("Bematech_FI_EfetuaFormaPagamento(DINHEIRO|19,25)"),
        QStringLiteral("Bematech_FI_TerminaFechamentoCupom(") + mensagem + QLatin1Char(')'),
        QStringLiteral("Bematech_FI_AbreComprovanteNaoFiscalVinculado(CARTAO CREDITO|20,75|000123)"),
        QStringLiteral("Bematech_FI_UsaComprovanteNaoFiscalVinculado(VIA DO CLIENTE)"),
        QStringLiteral("Bematech_FI_FechaComprovanteNaoFiscalVinculado()"),
        QStringLiteral("Bematech_FI_RelatorioGerencial(\\r\\n)"),
        QStringLiteral("Bematech_FI_RelatorioGerencial(SEGUNDA VIA)"),
        QStringLiteral("Bematech_FI_RelatorioGerencial(\\r\\n)"),
        QStringLiteral("Bematech_FI_FechaRelatorioGerencial()"),
        QStringLiteral("Bematech_FI_FechaPortaSerial()"),
    };
    // Reading the journal also empties it, which is why the next comparison sees just the calls
    // made after this one.
    EXPECT_EQ(diario(), esperado);
    EXPECT_TRUE(mensagens().registros().isEmpty());

    // A coupon already open in the printer is used as it is.
    chamar<void(int)>("FalsoEcf_Flags", 1);
    // With the flag set the answer is true after the flags are read, and no opening command
    // follows.
    EXPECT_TRUE(ECF_AbreCupom(QStringLiteral("100"), &painel, QString()));
    EXPECT_EQ(diario(), QStringList { QStringLiteral("Bematech_FI_FlagsFiscais()") });
}

// How the driver judges the power check and the status bytes after a command.
TEST_F(ComBibliotecaFalsa, TabelaDeStatus)
{
    // The journal entries shared by several rows; the bar in the first one separates two empty
    // arguments.
    const QString z = QStringLiteral("Bematech_FI_ReducaoZ(|)");
    const QString x = QStringLiteral("Bematech_FI_LeituraX()");
    const QString reset = QStringLiteral("Bematech_FI_ResetaImpressora()");
    // No panel is given, which the operations accept; the messages and the journal are then what
    // is left to check.
    const auto vende = [] {
        return ECF_VendeItem(nullptr, QStringLiteral("01"), QStringLiteral("001"), QStringLiteral("ITEM"),
            QStringLiteral("P-1"), Decimal(1), Decimal(1));
    };
    const auto reducao = [] { return ECF_ReducaoZ(); };
    const auto leitura = [] { return ECF_LeituraX(); };
    // One row holds what the fake printer answers, the operation run and everything expected from
    // it. In these rows a power check other than 1 gives a message and an empty journal, while a
    // status judged as an error comes after the command and is followed by a reset.
    const struct {
        const char* caso;
        // The status bytes are read bit by bit here: 192 is 128 + 64, end of paper and low paper,
        // and gives both texts, while 64 alone is accepted. Value 2, coupon open, is normal after
        // an item but an error after a Z reduction. An ack of 21 fails even with clean status
        // bytes, and an ack of 0 passes.
        int ligada, ack, st1, st2;
        std::function<bool()> operacao;
        bool resultado;
        // Serves twice: as the texts expected, in order, and as the number of replies to prepare.
        QStringList mensagens;
        QStringList diario;
    } casos[] = {
        { "coupon open after an item", 1, 6, 2, 0, vende, true, {},
            { QStringLiteral("Bematech_FI_VendeItem(P-1|ITEM|01|F|1,000|2|1,00|%|0000)") } },
        { "coupon open after Z, strict", 1, 6, 2, 0, reducao, false,
            { QStringLiteral("Função executada: [Bematech_FI_ReducaoZ]|Cupom Fiscal Aberto|") }, { z, reset } },
        { "low paper alone", 1, 6, 64, 0, leitura, true, {}, { x } },
        { "end and low paper", 1, 6, 192, 0, leitura, false,
            { QStringLiteral("Função executada: [Bematech_FI_LeituraX]|Fim de Papel|Pouco Papel|") }, { x, reset } },
        { "rate not programmed", 1, 6, 0, 16, leitura, false,
            { QStringLiteral("Função executada: [Bematech_FI_LeituraX]|Alíquota não Programada|") }, { x, reset } },
        { "NAK", 1, 21, 0, 0, leitura, false,
            { QStringLiteral("A Impressora retornou NAK !|Erro de Protocolo de Comunicação !") }, { x, reset } },
        { "other ACK with clean status", 1, 0, 0, 0, leitura, true, {}, { x } },
        { "printer off", -6, 6, 0, 0, leitura, false, { QStringLiteral("A IMPRESSORA FISCAL SE ENCONTRA DESLIGADA.") },
            {} },
        { "port not opened", -5, 6, 0, 0, leitura, false, { QStringLiteral("Erro ao abrir a porta de comunicação.") },
            {} },
        { "no communication", 0, 6, 0, 0, leitura, false, { QStringLiteral("Erro de comunicação.") }, {} },
        { "rate not programmed (power)", -3, 6, 0, 0, leitura, false, { QStringLiteral("Alíquota não programada.") },
            {} },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // The fake library keeps its settings between calls, so it is restarted first and then
        // given the row's values; the other way round the restart could undo them.
        chamar<void()>("FalsoEcf_Reiniciar");
        ligada(c.ligada);
        status(c.ack, c.st1, c.st2);
        mensagens().limpar();
        // The replies have to be waiting before the operation runs, one for each box it is
        // expected to show.
        for (qsizetype i = 0; i < c.mensagens.size(); ++i)
            mensagens().responder(RespOK);
        EXPECT_EQ(c.operacao(), c.resultado);
        QStringList textos;
        for (const auto& r : mensagens().registros())
            textos << r.texto;
        EXPECT_EQ(textos, c.mensagens);
        // Reading the status bytes leaves no entry of its own, so the journal holds just the
        // command and a possible reset.
        EXPECT_EQ(diario(), c.diario);
    }

    // A command the library refuses is told with the meaning of its code.
    chamar<void()>("FalsoEcf_Reiniciar");
    // This is the return value of the library function itself, a different source of failure from
    // the power check and the status bytes.
    chamar<void(int)>("FalsoEcf_Retorno", -2);
    mensagens().limpar();
    mensagens().responder(RespOK);
    EXPECT_FALSE(ECF_LeituraX());
    EXPECT_EQ(mensagens().registros().last().texto,
        QStringLiteral("Função executada: [Bematech_FI_LeituraX]|Parâmetro inválido na função."));
    chamar<void(int)>("FalsoEcf_Retorno", 1);
    // Read only to empty the journal, so that the check for no calls below is not disturbed by the
    // refused command.
    diario();

    // Off: the panel says so, and opening a coupon tells it once.
    PainelTeste painel;
    ligada(-6);
    mensagens().limpar();
    // One reply for the drawer and one for the coupon, which matches the two messages counted
    // below.
    mensagens().responder({ RespOK, RespOK });
    EXPECT_FALSE(ECF_AcionaGaveta(&painel));
    EXPECT_EQ(painel.ultimo(), QStringLiteral("IMPRESSORA FISCAL DESLIGADA"));
    EXPECT_FALSE(ECF_AbreCupom(QStringLiteral("1"), &painel, QString()));
    EXPECT_EQ(mensagens().registros().size(), 2);
    // Both operations stop at the power check, before a command is sent.
    EXPECT_TRUE(diario().isEmpty());

    // A linked receipt of amount 0 sends no amount, and no coupon number when there is none.
    ligada(1);
    status(6, 0, 0);
    EXPECT_TRUE(ECF_AbreComprovanteVinculado(QString(), QStringLiteral("CARTAO"), QStringLiteral("02"), Decimal()));
    EXPECT_EQ(diario(), QStringList { QStringLiteral("Bematech_FI_AbreComprovanteNaoFiscalVinculado(CARTAO||)") });

    // The status alone, judged by whole values: a box for ST1 1 (with the technical line for user 1), the
    // retry question, a reset between attempts.
    status(6, 1, 0);
    mensagens().limpar();
    // The replies follow the order of the boxes: OK closes the explanation, and No to the question
    // ends the attempts and makes the answer false.
    mensagens().responder({ RespOK, RespNao });
    EXPECT_FALSE(ECF_AvaliaRetorno());
    ASSERT_EQ(mensagens().registros().size(), 2);
    EXPECT_EQ(mensagens().registros().at(0).texto,
        QStringLiteral("Parâmetro(s) inválido(s) !|Mensagem técnica:|Ack = 6 # St1 = 1 # St2 = 0"));
    EXPECT_EQ(mensagens().registros().at(1).texto, QStringLiteral("Deseja tentar imprimir novamente ?"));
    // The reset is sent even though no new attempt follows.
    EXPECT_EQ(diario(), QStringList { reset });
}

// The maker's library comes from the settings: none named, a missing file, or a file that lacks a
// function are told, naming it and the printer type; the operation answers false.
TEST_F(ComBibliotecaFalsa, CarregadorDaBiblioteca)
{
    // The messages are not cleared between the cases of this test, so each case looks at the last
    // one and the total is checked at the end.
    nomearBiblioteca(QString());
    mensagens().responder(RespOK);
    EXPECT_FALSE(ECF_LeituraX());
    ASSERT_EQ(mensagens().registros().size(), 1);
    EXPECT_TRUE(mensagens().registros().last().texto.startsWith(
        QStringLiteral("A biblioteca do fabricante (BEMAFI32.DLL) da impressora fiscal tipo 1 não está configurada")));
    EXPECT_TRUE(diario().isEmpty());

    const QString ausente = QStringLiteral("/caminho/que/nao/existe/BEMAFI32.DLL");
    nomearBiblioteca(ausente);
    mensagens().responder(RespOK);
    EXPECT_FALSE(ECF_AcionaGaveta());
    EXPECT_TRUE(
        mensagens().registros().last().texto.startsWith(QStringLiteral("Não foi possível carregar a biblioteca \"")
            + ausente + QStringLiteral("\" da impressora fiscal tipo 1.")));

    // A file that is no library.
    QTemporaryDir pasta;
    // The file has the usual library name, so it is the content that makes loading fail.
    const QString lixo = pasta.filePath(QStringLiteral("BEMAFI32.DLL"));
    QFile arquivo(lixo);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write("nao sou uma biblioteca");
    // Closing writes out the buffered text, so the loader finds the content and not an empty file.
    arquivo.close();
    nomearBiblioteca(lixo);
    mensagens().responder(RespOK);
    EXPECT_FALSE(ECF_LeituraX());
    EXPECT_TRUE(
        mensagens().registros().last().texto.startsWith(QStringLiteral("Não foi possível carregar a biblioteca \"")
            + lixo + QStringLiteral("\" da impressora fiscal tipo 1.")));

    // This build of the fake library lacks only what the drawer needs, so loading works and the
    // failure comes from looking up the function.
    nomearBiblioteca(QStringLiteral(PELLURIX_BEMAFI32_SEM_GAVETA));
    mensagens().responder(RespOK);
    EXPECT_FALSE(ECF_AcionaGaveta());
    EXPECT_TRUE(mensagens().registros().last().texto.startsWith(
        QStringLiteral("A função Bematech_FI_AcionaGaveta não foi encontrada na biblioteca")));
    EXPECT_TRUE(mensagens().registros().last().texto.contains(QStringLiteral("impressora fiscal tipo 1.")));
    // The functions it has still work.
    EXPECT_TRUE(ECF_LeituraX());
    // One message for each of the four failing cases; the reading that worked added none.
    EXPECT_EQ(mensagens().registros().size(), 4);
}

// The file named is the file loaded: a variant of it in a processor-specific subfolder beside it (here a
// copy that lacks the drawer function) is never taken instead.
TEST_F(ComBibliotecaFalsa, BibliotecaAbertaPeloCaminhoExato)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("BEMAFI32.DLL"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(PELLURIX_BEMAFI32_FALSO), arquivo));
    // Names of subfolders that a system's dynamic loader may search for a variant suited to the
    // processor, including a nested one.
    for (const char* subpasta : { "haswell", "x86-64-v3", "glibc-hwcaps/x86-64-v3", "tls" }) {
        const QString variante = pasta.filePath(QLatin1String(subpasta) + QStringLiteral("/BEMAFI32.DLL"));
        // Copying a file does not create its folder, so the path is made first.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(variante).path()));
        ASSERT_TRUE(QFile::copy(QStringLiteral(PELLURIX_BEMAFI32_SEM_GAVETA), variante));
    }
    nomearBiblioteca(arquivo);
    // The drawer is the operation to try because the variants lack its function: had one of them
    // been loaded, this would fail with a message.
    EXPECT_TRUE(ECF_AcionaGaveta());
    EXPECT_TRUE(mensagens().registros().isEmpty()) << mensagens().registros().value(0).texto.toStdString();
}

// Truncation and rounding ask the printer's state first; an unknown mode sends nothing.
TEST_F(ComBibliotecaFalsa, TruncamentoEArredondamento)
{
    // Mode 2 is refused before the printer is asked for its state.
    EXPECT_FALSE(ECF_ProgramaTruncamento(2));
    EXPECT_TRUE(diario().isEmpty());

    // The prepared answer says the printer is already truncating. Asking for truncation (0) then
    // gives a message and no command, while asking for rounding (1) is a real change and is sent.
    resposta("Bematech_FI_VerificaTruncamento", "1");
    mensagens().responder(RespOK);
    EXPECT_FALSE(ECF_ProgramaTruncamento(0));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("A impressora fiscal já esta em modo truncamento.")));
    EXPECT_TRUE(ECF_ProgramaTruncamento(1));
    // The extra parentheses keep the commas of the list from being taken as separate macro
    // arguments.
    EXPECT_EQ(diario(),
        (QStringList { QStringLiteral("Bematech_FI_VerificaTruncamento(2)"),
            QStringLiteral("Bematech_FI_VerificaTruncamento(2)"),
            QStringLiteral("Bematech_FI_ProgramaArredondamento()") }));
}

// Cash and programming commands with their arguments; counters read from the printer (type 13 too).
TEST_F(ComBibliotecaFalsa, CaixaProgramacaoEContadores)
{
    // Amounts typed by hand are normalised: the currency sign and the thousands point go and the
    // decimals are filled up, giving 1234,50.
    EXPECT_TRUE(ECF_Sangria(QStringLiteral("R$ 1.234,5")));
    EXPECT_TRUE(ECF_Suprimento(QStringLiteral("100")));
    EXPECT_TRUE(ECF_ValeTroco(QStringLiteral("7,25")));
    // The last four digits are the rate in hundredths: 1700 is sent as 17,00.
    EXPECT_TRUE(ECF_ProgramaAliquota(QStringLiteral("T011700")));
    // The name is cut to 16 characters, "CARTAO DE CREDIT".
    EXPECT_TRUE(ECF_ProgramaFormaPagamento(QStringLiteral("CARTAO DE CREDITO VISA"), true));
    EXPECT_TRUE(ECF_ProgramaHorarioVerao(QStringLiteral("D")));
    // The fiscal memory reading asks for an entry, so the answer must be ready before the call.
    entradas().digitar(QStringLiteral("C"));
    // Dates are accepted with or without slashes, and both forms are sent with a four-digit year:
    // 010226 becomes 01/02/2026.
    EXPECT_TRUE(ECF_LeituraMemoriaFiscal(QStringLiteral("010226"), QStringLiteral("28/02/26")));
    EXPECT_EQ(diario(),
        (QStringList { QStringLiteral("Bematech_FI_Sangria(1234,50)"),
            QStringLiteral("Bematech_FI_Suprimento(100,00|Dinheiro)"),
            QStringLiteral("Bematech_FI_EstornoFormasPagamento(Dinheiro|Contra-Vale|7,25)"),
            QStringLiteral("Bematech_FI_ProgramaAliquota(17,00|1)"),
            QStringLiteral("Bematech_FI_ProgramaFormaPagamentoMFD(CARTAO DE CREDIT|0)"),
            QStringLiteral("Bematech_FI_ProgramaHorarioVerao()"),
            QStringLiteral("Bematech_FI_LeituraMemoriaFiscalData(01/02/2026|28/02/2026)") }));

    resposta("Bematech_FI_NumeroCupom", "001234");
    resposta("Bematech_FI_NumeroSerie", "BE0912AB3456");
    // Totals come as digits with two implied decimals, so 000000000123456 is read as 1234.56.
    resposta("Bematech_FI_VendaBruta", "000000000123456");
    resposta("Bematech_FI_GrandeTotal", "000000098765432");
    // Read before the loop, while the printer type is still the one that has coupons.
    EXPECT_EQ(ECF_NumeroCupom(), 1234);
    for (int tipo : { int(EcfBematech), int(EcfBematechContadores) }) {
        // The type is taken from the session at the time of the call, so changing it here is
        // enough to switch; it stays at the second type after the loop.
        sessao().ConfigLocalMaq.iTipoImpressoraFiscal = tipo;
        QString serie;
        ECF_NumeroSerie(serie);
        // The letters are dropped and the digits kept: BE0912AB3456 gives 09123456.
        EXPECT_EQ(serie, QStringLiteral("09123456"));
        EXPECT_EQ(ECF_RetornaCRO(), 1);
        EXPECT_EQ(TotalVendasBrutaECF_DoDia(), Decimal::fromString(u"1234.56"));
        EXPECT_EQ(TotalVendasGeralECF_GT(), Decimal::fromString(u"987654.32"));
    }
    // Type 13 has counters, but no coupons.
    EXPECT_EQ(ECF_NumeroCupom(), 0);
    EXPECT_FALSE(ECF_AbreCupom(QStringLiteral("1"), nullptr, QString()));
    // Type 13 refuses the coupon without showing a message.
    EXPECT_TRUE(mensagens().registros().isEmpty());
}

} // namespace
} // namespace pellurix
