// The ECF_ routines: presentation mode, ports, types without coupons, the change rule, the closing
// message, the wait window, the readings and the small look-ups around the payments.
#include "devices/ComprovantesEcf.h"
#include "devices/apresentacao/ImpressoraApresentacao.h"
#include "devices/forms/EscolhaTruncamento.h"
#include "devices/forms/TF_Horario_Verao.h"
#include "devices/tests/ImpressoraTeste.h"
#include "shared/config/Configuracao.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "shared/mensagens/MensagensRoteirizadas.h"
#include "shared/sistema/AvisoAguarde.h"

#include <QPushButton>
#include <QTest>
#include <functional>

namespace pellurix {
namespace {

class PainelTexto : public PainelStatus {
public:
    void mostrar(const QString& texto) override { ultimo = texto; }
    QString ultimo;
};

class DespachoEcf : public ComImpressoraSimulada {
protected:
    void SetUp() override
    {
        ComImpressoraSimulada::SetUp();
        if (HasFatalFailure())
            return;
        impressora = &usarImpressora(EcfBematech);
        Reinicia_Cabecalho_Apresentacao();
        executarSql({
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, CODIGO_CLIENTE, VR_TOTAL_LIQUIDO, "
            "TROCO) VALUES (100, 'PED', 'PED01-7', 1, 1, 50, 50)",
            "INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VENCIMENTO, VALOR) VALUES (100, 1, 1, "
            "'2026-12-14', 20)",
            "INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VENCIMENTO, VALOR) VALUES (100, 2, 1, "
            "'2026-12-14', 30)",
        });
    }
    void TearDown() override
    {
        definirAvisoAguarde({}, {});
        ComImpressoraSimulada::TearDown();
    }
    void apresentacao(const QString& modelo)
    {
        ASSERT_TRUE(ConfigGrava(QStringLiteral("AA_DEMO-APRESENTACAO"), QStringLiteral("S"), {}));
        ASSERT_TRUE(ConfigGrava(QStringLiteral("AA_DEMO-MODELO_APRESENTACAO"), modelo, {}));
        ASSERT_TRUE(ConfigGrava(QStringLiteral("Imp_Fiscal-Rodape_2"), QStringLiteral("VOLTE SEMPRE"), {}));
        // No port: the demonstration's lines go to the LPT1 file.
        sessao().ConfigLocalMaq.iPortaImpressoraFiscal = 0;
    }
    ImpressoraFiscalSimulada* impressora = nullptr;
};

struct Rotina {
    const char* nome;
    std::function<bool()> chamar;
};

const Rotina kCupom[] = {
    { "AbrePorta", [] { return ECF_AbrePorta(); } },
    { "AbreCupom", [] { return ECF_AbreCupom(QStringLiteral("100"), nullptr, QString()); } },
    { "VendeItem",
        [] {
            return ECF_VendeItem(nullptr, QStringLiteral("01"), QStringLiteral("001"), QStringLiteral("ITEM"),
                QStringLiteral("P-1"), Decimal(1), Decimal(1));
        } },
    { "IniciaFechamento", [] { return ECF_IniciaFechamentoCupom(nullptr, true, Decimal()); } },
    { "EfetuaFormaPagamento",
        [] {
            return ECF_EfetuaFormaPagamento(QStringLiteral("100"), 1, nullptr, QStringLiteral("01"),
                QStringLiteral("DINHEIRO"), QString(), Decimal(20));
        } },
    { "TerminaFechamento",
        [] { return ECF_TerminaFechamentoCupom(nullptr, QStringLiteral("100"), QString(), QString()); } },
    { "FechaPorta", [] { return ECF_FechaPorta(); } },
    { "CancelaUltimoCupom", [] { return ECF_CancelaUltimoCupom(nullptr); } },
    { "CupomAberto", [] { return ECF_CupomAberto(); } },
    { "AvaliaRetorno", [] { return ECF_AvaliaRetorno(); } },
    { "AnalisaEstado", [] { return ECF_AnalisaEstado(QStringLiteral("Bematech_FI_LeituraX"), 1); } },
    { "NumeroCupom", [] { return ECF_NumeroCupom() == 999998; } },
    { "AbreComprovanteVinculado",
        [] {
            return ECF_AbreComprovanteVinculado(
                QStringLiteral("1"), QStringLiteral("CARTAO"), QStringLiteral("02"), Decimal(1));
        } },
    { "TextoComprovanteVinculado", [] { return ECF_TextoComprovanteVinculado(QStringLiteral("X")); } },
    { "FechaComprovanteVinculado", [] { return ECF_FechaComprovanteVinculado(); } },
    { "ComprovanteVinculadoAberto", [] { return ECF_ComprovanteVinculadoAberto(); } },
    { "AbreRelatorioGerencial", [] { return ECF_AbreRelatorioGerencial(); } },
    { "TextoRelatorioGerencial", [] { return ECF_TextoRelatorioGerencial(QStringLiteral("X")); } },
    { "FechaRelatorioGerencial", [] { return ECF_FechaRelatorioGerencial(); } },
    { "LeituraX", [] { return ECF_LeituraX(); } },
    { "ReducaoZ", [] { return ECF_ReducaoZ(); } },
    { "Sangria", [] { return ECF_Sangria(QStringLiteral("10,00")); } },
    { "Suprimento", [] { return ECF_Suprimento(QStringLiteral("10,00")); } },
    { "ValeTroco", [] { return ECF_ValeTroco(QStringLiteral("10,00")); } },
    { "AcionaGaveta", [] { return ECF_AcionaGaveta(); } },
    { "ProgramaTruncamento", [] { return ECF_ProgramaTruncamento(0); } },
    { "ProgramaHorarioVerao", [] { return ECF_ProgramaHorarioVerao(); } },
    { "ProgramaAliquota", [] { return ECF_ProgramaAliquota(QStringLiteral("T011700")); } },
};

// Presentation mode, whatever the operator's printer: the demonstration's answers, without the printer;
// "mi" counts as "MI". Another model refuses what the presentation printer would print.
TEST_F(DespachoEcf, ApresentacaoPorRotina)
{
    apresentacao(QStringLiteral("mi"));
    int avisos = 0;
    int fechados = 0;
    definirAvisoAguarde([&](const QString&) { ++avisos; }, [&] { ++fechados; });
    const QStringList falsas { QStringLiteral("TextoComprovanteVinculado"),
        QStringLiteral("ComprovanteVinculadoAberto"), QStringLiteral("AbreRelatorioGerencial"),
        QStringLiteral("LeituraX"), QStringLiteral("ReducaoZ"), QStringLiteral("ProgramaAliquota") };
    for (const Rotina& r : kCupom)
        EXPECT_EQ(r.chamar(), !falsas.contains(QString::fromLatin1(r.nome))) << r.nome;
    EXPECT_EQ(avisos, fechados);
    EXPECT_TRUE(impressora->operacoes().isEmpty());
    EXPECT_TRUE(mensagens().registros().isEmpty());

    PainelTexto painel;
    EXPECT_FALSE(ECF_ProgramaAliquota(QStringLiteral("T011700"), &painel));
    EXPECT_EQ(painel.ultimo, QStringLiteral("OPCAO NAO DISPONIVEL PARA ESTA IMPRESSORA"));

    apresentacao(QStringLiteral("XX"));
    const QStringList doModelo { QStringLiteral("AbreCupom"), QStringLiteral("EfetuaFormaPagamento"),
        QStringLiteral("TerminaFechamento"), QStringLiteral("FechaPorta"), QStringLiteral("AnalisaEstado") };
    for (const Rotina& r : kCupom) {
        if (doModelo.contains(QString::fromLatin1(r.nome))) {
            EXPECT_FALSE(r.chamar()) << r.nome;
        }
    }
}

// Ports outside the table are none: the printer is refused outside presentation mode. Type 13 has no
// coupon routines: every one answers false without a word and without the printer.
TEST_F(DespachoEcf, PortasETipoSemCupom)
{
    const struct {
        int codigo;
        const char* nome;
    } portas[] = { { 0, "NENHUMA" }, { 1, "COM1" }, { 8, "COM8" }, { 9, "LPT1" }, { 10, "LPT2" }, { 11, "NENHUMA" },
        { 12, "COM9" }, { -1, "NENHUMA" } };
    for (const auto& p : portas) {
        sessao().ConfigLocalMaq.iPortaImpressoraFiscal = p.codigo;
        EXPECT_EQ(Retorna_PortaImpressoraFiscal(), QString::fromLatin1(p.nome)) << p.codigo;
    }
    for (int porta : { 0, 11 }) {
        sessao().ConfigLocalMaq.iPortaImpressoraFiscal = porta;
        mensagens().responder(RespOK);
        EXPECT_FALSE(ECF_AbrePorta());
        EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("EMISSOR DE CUPOM FISCAL"));
        EXPECT_TRUE(mensagens().registros().last().texto.startsWith(
            QStringLiteral("A IMPRESSORA FISCAL NAO ESTA CONFIGURADA PARA O USUÁRIO(Operador)1")));
    }
    EXPECT_TRUE(impressora->operacoes().isEmpty());

    sessao().ConfigLocalMaq.iPortaImpressoraFiscal = 1;
    sessao().ConfigLocalMaq.iTipoImpressoraFiscal = EcfBematechContadores;
    mensagens().limpar();
    for (const Rotina& r : kCupom)
        EXPECT_FALSE(r.chamar()) << r.nome;
    EXPECT_TRUE(mensagens().registros().isEmpty());
    // Only the counters see a Bematech.
    EXPECT_EQ(ECF_RetornaCRO(), 3);
    EXPECT_EQ(impressora->operacoes(), QStringList { QStringLiteral("CRO") });
}

// The change goes with the last payment line on the printers that print it (Bematech); Epson gets the
// plain value.
TEST_F(DespachoEcf, TrocoNaUltimaFormaDePagamento)
{
    ImpressoraFiscalSimulada& epson = usarImpressora(EcfEpson);
    const struct {
        int tipo;
        int ordem;
        ImpressoraFiscalSimulada* impressora;
        const char* enviado;
    } casos[] = {
        { EcfBematech, 2, impressora, "PAGAMENTO 01 DINHEIRO 80.00" },
        { EcfBematech, 1, impressora, "PAGAMENTO 01 DINHEIRO 30.00" },
        { EcfEpson, 2, &epson, "PAGAMENTO 01 DINHEIRO 30.00" },
    };
    for (const auto& c : casos) {
        sessao().ConfigLocalMaq.iTipoImpressoraFiscal = c.tipo;
        EXPECT_TRUE(ECF_EfetuaFormaPagamento(QStringLiteral("100"), c.ordem, nullptr, QStringLiteral("01"),
            QStringLiteral("DINHEIRO"), QString(), Decimal(30)));
        EXPECT_EQ(c.impressora->operacoes().last(), QString::fromLatin1(c.enviado));
    }
}

// The buyer's CPF/CNPJ on the coupon: as typed for Bematech, digits only for Epson, nothing for Elgin.
TEST_F(DespachoEcf, DocumentoDoCompradorPorTipo)
{
    const struct {
        int tipo;
        const char* enviado;
    } casos[] = { { EcfBematech, "ABRE_CUPOM 529.982.247-25" }, { EcfEpson, "ABRE_CUPOM 52998224725" },
        { EcfElgin, "ABRE_CUPOM" } };
    for (const auto& c : casos) {
        ImpressoraFiscalSimulada& simulada = usarImpressora(c.tipo);
        EXPECT_TRUE(ECF_AbreCupom(QStringLiteral("100"), nullptr, QStringLiteral("529.982.247-25")));
        EXPECT_EQ(simulada.operacoes(), QStringList { QString::fromLatin1(c.enviado) }) << c.tipo;
    }
}

// The closing message: eight pieces of 48 columns; without district and city the taxes line moves up
// and a line of dashes follows. A remote sale's taxes line carries no amount.
TEST_F(DespachoEcf, MensagemDeFechamento)
{
    FechamentoCupom f;
    f.cliente = QStringLiteral("MARIA");
    f.cpfCnpj = QStringLiteral("529.982.247-25");
    f.inscricao = QStringLiteral("ISENTO");
    f.vendedor = QStringLiteral("PEDRO");
    f.endereco = QStringLiteral("RUA B, 5, ");
    f.estado = QStringLiteral("GO");
    f.cep = QStringLiteral("74000-000");
    f.linhaTributos = Linha_Tributos_Aproximados(Decimal::fromString(u"100.005"));
    EXPECT_EQ(f.linhaTributos, QStringLiteral("Vr aprox dos Tributos R$38,84(38,84%) Fonte:IBPT"));
    f.rodape1 = QStringLiteral("R1");
    f.rodape2 = QStringLiteral("R2");
    const auto c = [](const char* t) { return QString::fromUtf8(t).leftJustified(48, QLatin1Char(' '), true); };
    const QString inicio
        = c("Cliente.: MARIA") + c("CPF/CNPJ: 529.982.247-25 IE/RG:ISENTO") + c("Vendedor: PEDRO") + c("RUA B, 5, ");
    EXPECT_EQ(Mensagem_Fechamento_Cupom(f),
        inicio + f.linhaTributos + QString(48, QLatin1Char('-')) + QStringLiteral("R1R2"));
    f.bairro = QStringLiteral("SETOR OESTE");
    f.cidade = QStringLiteral("GOIÂNIA");
    EXPECT_EQ(Mensagem_Fechamento_Cupom(f),
        inicio + c("SETOR OESTE, GOIÂNIA GO CEP:74000-000") + f.linhaTributos + QStringLiteral("R1R2"));
    EXPECT_EQ(Linha_Tributos_Aproximados(std::nullopt), QStringLiteral("Vr aprox dos Tributos (38,84%) Fonte:IBPT"));
}

// A driver that raises: the error reaches the caller and the wait window is closed.
TEST_F(DespachoEcf, AguardeFechadoQuandoODriverLanca)
{
    QStringList avisos;
    int fechados = 0;
    definirAvisoAguarde([&](const QString& texto) { avisos << texto; }, [&] { ++fechados; });
    impressora->lancar(QStringLiteral("LEITURA_X"));
    EXPECT_ANY_THROW(ECF_LeituraX());
    EXPECT_EQ(avisos, QStringList { QStringLiteral("Imprimindo Leitura X") });
    EXPECT_EQ(fechados, 1);
}

// The memory reading asks complete or simplified first, and refuses anything else; the rate's text
// gives the rate in hundredths after its three index characters.
TEST_F(DespachoEcf, MemoriaFiscalEAliquota)
{
    entradas().digitar(QStringLiteral("S"));
    EXPECT_TRUE(ECF_LeituraMemoriaFiscal(QStringLiteral("010126"), QStringLiteral("310126")));
    entradas().digitar(QStringLiteral("X"));
    mensagens().responder(RespOK);
    EXPECT_FALSE(ECF_LeituraMemoriaFiscal(QStringLiteral("010126"), QStringLiteral("310126")));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("opçao inválida")));
    // A date that is no date is refused before the question.
    mensagens().responder(RespOK);
    EXPECT_FALSE(ECF_LeituraMemoriaFiscal(QStringLiteral("310226"), QStringLiteral("310326")));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("A data \"310226\" não é válida")));
    // Asked even in presentation mode.
    apresentacao(QStringLiteral("MI"));
    entradas().digitar(QStringLiteral("C"));
    EXPECT_TRUE(ECF_LeituraMemoriaFiscal(QStringLiteral("010126"), QStringLiteral("310126")));
    EXPECT_EQ(entradas().registros().size(), 3);
    ASSERT_TRUE(ConfigGrava(QStringLiteral("AA_DEMO-APRESENTACAO"), QStringLiteral("N"), {}));

    EXPECT_TRUE(ECF_ProgramaAliquota(QStringLiteral("T011700")));
    EXPECT_TRUE(ECF_ProgramaAliquota(QStringLiteral("T01")));
    EXPECT_EQ(impressora->operacoes(),
        (QStringList { QStringLiteral("MEMORIA_FISCAL 010126 310126 S"), QStringLiteral("ALIQUOTA 17.00"),
            QStringLiteral("ALIQUOTA 0.00") }));

    PainelTexto painel;
    ECF_TrocaBobina(&painel);
    EXPECT_EQ(painel.ultimo, QStringLiteral("OPCAO NAO DISPONIVEL PARA ESTA IMPRESSORA"));
    QString quebra;
    ECF_QuebraLinha(quebra);
    EXPECT_EQ(quebra, QStringLiteral("\r\n"));
    sessao().ConfigLocalMaq.iTipoImpressoraFiscal = EcfEpson;
    ECF_QuebraLinha(quebra);
    EXPECT_EQ(quebra, QString());
}

TEST_F(DespachoEcf, RemovePagamentoDaLista)
{
    QStringList lista { QStringLiteral("4|20,75|"), QStringLiteral("1|10,00|"), QStringLiteral("4|20,75|") };
    EXPECT_FALSE(Remove_Pagamento_Lista(lista, 4, Decimal::fromString(u"20.74")));
    EXPECT_FALSE(Remove_Pagamento_Lista(lista, 5, Decimal::fromString(u"20.75")));
    EXPECT_TRUE(Remove_Pagamento_Lista(lista, 4, Decimal::fromString(u"20.75")));
    EXPECT_EQ(lista, (QStringList { QStringLiteral("1|10,00|"), QStringLiteral("4|20,75|") }));
    EXPECT_TRUE(Remove_Pagamento_Lista(lista, 1, Decimal(10)));
    EXPECT_EQ(lista, QStringList { QStringLiteral("4|20,75|") });
}

TEST_F(DespachoEcf, AliquotaDoTributoETef)
{
    executarSql({ "INSERT INTO TRIBUTOS (CODIGO, CODIGO_FILIAL, IMPOSTO) VALUES ('Q1', 1, 17)",
        "INSERT INTO TRIBUTOS (CODIGO, CODIGO_FILIAL, IMPOSTO) VALUES ('Q1', 2, 12)" });
    EXPECT_EQ(Retorna_Aliquota_Tributo(QString(), QStringLiteral("Q1")), Decimal(17));
    EXPECT_EQ(Retorna_Aliquota_Tributo(QStringLiteral("2"), QStringLiteral("Q1")), Decimal(12));
    EXPECT_EQ(Retorna_Aliquota_Tributo(QString(), QStringLiteral("Q1' or '1'='1")), Decimal());

    sessao().ConfigLocalMaq.bTEFHabilitado = true;
    EXPECT_TRUE(TEF_Habilitado());
    mensagens().responder(RespOK);
    EXPECT_FALSE(TEF_AlteraFormaPagamento(2, QStringLiteral("100"), QStringLiteral("123"), 1, Decimal(30)));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("O pagamento por TEF não está disponível nesta instalação.")));
}

// Esc cancels the truncation choice; the daylight-saving dialog answers 1 or 7 by its buttons and
// neither when it is closed by its window.
TEST_F(DespachoEcf, Dialogos)
{
    entradas().cancelar();
    EXPECT_EQ(Escolhe_Truncamento_Arredondamento(), -1);
    entradas().escolher(1);
    EXPECT_EQ(Escolhe_Truncamento_Arredondamento(), 1);

    const struct {
        const char* caso;
        std::function<void(TF_Horario_Verao&)> acao;
        int resultado;
    } casos[] = {
        { "in force", [](TF_Horario_Verao& d) { QTest::mouseClick(d.SpeedButton7, Qt::LeftButton); }, 1 },
        { "not in force", [](TF_Horario_Verao& d) { QTest::mouseClick(d.SpeedButton1, Qt::LeftButton); }, 7 },
        { "close box", [](TF_Horario_Verao& d) { d.close(); }, 0 },
    };
    for (const auto& c : casos) {
        TF_Horario_Verao dialogo;
        dialogo.show();
        c.acao(dialogo);
        EXPECT_FALSE(dialogo.isVisible()) << c.caso;
        EXPECT_EQ(dialogo.result(), c.resultado) << c.caso;
    }
}

} // namespace
} // namespace pellurix
