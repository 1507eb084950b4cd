#include "devices/ComprovantesEcf.h"
#include "devices/tef/ArquivosTef.h"
#include "devices/tef/EstadoTef.h"
#include "devices/tef/TrocaFormasTef.h"
#include "devices/tef/VendaRemota.h"
#include "sales/consultation/TrocaFormasPagamento.h"
#include "sales/cupomfiscal/EmissaoCupomFiscalTef.h"
#include "sales/cupomfiscal/tests/CupomComTef.h"
#include "shared/data/SqlGenerico.h"
#include "shared/vendas/NotasDaVenda.h"

#include <gtest/gtest.h>

namespace pellurix {
namespace {

using namespace cupomfiscal;

TEST_F(CupomComTef, DinheiroECartaoImprimemCupomEComprovantesNaOrdem)
{
    int chave = 100;
    ASSERT_TRUE(Emite_Cupom_Fiscal_TEF(chave, 0, QStringLiteral("LOCAL")));
    lerDiario();
    const QStringList esperado = { QStringLiteral("Bematech_FI_AbreCupom"), QStringLiteral("Bematech_FI_VendeItem"),
        QStringLiteral("Bematech_FI_VendeItem"), QStringLiteral("Bematech_FI_IniciaFechamentoCupom"),
        QStringLiteral("Bematech_FI_EfetuaFormaPagamento"), QStringLiteral("Bematech_FI_EfetuaFormaPagamento"),
        QStringLiteral("Bematech_FI_TerminaFechamentoCupom"),
        QStringLiteral("Bematech_FI_AbreComprovanteNaoFiscalVinculado"),
        QStringLiteral("Bematech_FI_UsaComprovanteNaoFiscalVinculado"),
        QStringLiteral("Bematech_FI_FechaComprovanteNaoFiscalVinculado") };
    QStringList vistos;
    for (const QString& l : m_diario) {
        const QString nome = l.section(QLatin1Char('('), 0, 0);
        if (esperado.contains(nome)
            && (vistos.isEmpty() || vistos.last() != nome || nome.contains(QLatin1String("Item"))
                || nome.contains(QLatin1String("Forma"))))
            vistos << nome;
    }
    EXPECT_EQ(vistos, esperado) << m_diario.join(u'\n').toStdString();
    // Plans in CODIGO_PLANO order: cash first, then the card, with the network's approval in between.
    EXPECT_EQ(comandos(QStringLiteral("Bematech_FI_EfetuaFormaPagamento")),
        (QStringList { QStringLiteral("Bematech_FI_EfetuaFormaPagamento(DINHEIRO|10,00)"),
            QStringLiteral("Bematech_FI_EfetuaFormaPagamento(CARTAO CREDITO|20,75)") }));
    const QStringList h = headers();
    EXPECT_TRUE(h.contains(QStringLiteral("CRT")));
    EXPECT_LT(h.indexOf(QStringLiteral("CRT")), h.indexOf(QStringLiteral("CNF")));
    EXPECT_EQ(h.count(QStringLiteral("CNF")), 1) << "one confirmation for one transaction";
    EXPECT_FALSE(h.contains(QStringLiteral("NCN")));
    EXPECT_FALSE(tef::existe(trabalho(QStringLiteral("FormasPG_TEF.tmp"))));
    EXPECT_FALSE(tef::existe(trabalho(QStringLiteral("TEF001_001.Imp"))));
    EXPECT_TRUE(mensagens().inesperadas().isEmpty()) << mensagens().inesperadas().join(u'\n').toStdString();
}

TEST_F(CupomComTef, CartaoNegadoSemTrocaDeFormaCancelaOCupomERecuperaOTef)
{
    roteiro({ QStringLiteral("CRT nega") });
    mensagens().responder({ RespOK, RespOK });
    int chave = 100;
    EXPECT_FALSE(Emite_Cupom_Fiscal_TEF(chave, 0, QStringLiteral("LOCAL")));
    lerDiario();
    EXPECT_FALSE(comandos(QStringLiteral("Bematech_FI_CancelaCupom")).isEmpty()) << m_diario.join(u'\n').toStdString();
    EXPECT_EQ(comandos(QStringLiteral("Bematech_FI_EfetuaFormaPagamento")),
        QStringList { QStringLiteral("Bematech_FI_EfetuaFormaPagamento(DINHEIRO|10,00)") });
    EXPECT_TRUE(comandos(QStringLiteral("Bematech_FI_TerminaFechamentoCupom")).isEmpty());
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("TRANSACAO NEGADA")));
    EXPECT_TRUE(mensagens().inesperadas().isEmpty()) << mensagens().inesperadas().join(u'\n').toStdString();
}

// The order screen's coupon given up after the card was refused: the coupon document it made is cancelled, so the
// order keeps no coupon that never closed (it would pass for the sale's note).
TEST_F(CupomComTef, CupomDaTelaDoPedidoDesistidoCancelaSeuDocumento)
{
    resposta("Bematech_FI_NumeroCupom", "001234");
    roteiro({ QStringLiteral("CRT nega") });
    mensagens().responder({ RespOK, RespOK });
    int chave = 100;
    EXPECT_FALSE(EmissaoCupomFiscal_TEF(chave, tef::RedeRedecard));
    ASSERT_NE(chave, 100) << "the coupon document was made";
    EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("SELECT CANCELADO FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { chave })
                  .toString(),
        QStringLiteral("S"));
    EXPECT_FALSE(Primeira_Viva(Notas_Da_Venda(100)));
    EXPECT_TRUE(mensagens().inesperadas().isEmpty()) << mensagens().inesperadas().join(u'\n').toStdString();
}

TEST_F(CupomComTef, CartaoNegadoETrocaDeFormaPagaORestanteEFechaOCupom)
{
    roteiro({ QStringLiteral("CRT nega"), QStringLiteral("CRT ok 7777") });
    tef::instalarTrocaFormasTef();
    QList<int> posicoes;
    tef::definirDialogoTrocaFormas([&posicoes](int posicao, int, int) {
        posicoes << posicao;
        return tef::EscolhaFormasTef { tef::RedeRedecard, { QStringLiteral("1|10,00|") } };
    });
    mensagens().responder(RespOK);
    int chave = 100;
    const bool ok = Emite_Cupom_Fiscal_TEF(chave, 0, QStringLiteral("LOCAL"));
    tef::definirDialogoTrocaFormas({});
    Define_Alteracao_Forma_Pagamento_Tef({});
    EXPECT_TRUE(ok);
    EXPECT_EQ(posicoes, QList<int> { 2 });
    lerDiario();
    // The kept cash line is not registered twice; the card paid on the second try is.
    EXPECT_EQ(comandos(QStringLiteral("Bematech_FI_EfetuaFormaPagamento")),
        (QStringList { QStringLiteral("Bematech_FI_EfetuaFormaPagamento(DINHEIRO|10,00)"),
            QStringLiteral("Bematech_FI_EfetuaFormaPagamento(CARTAO CREDITO|20,75)") }));
    EXPECT_EQ(comandos(QStringLiteral("Bematech_FI_TerminaFechamentoCupom")).size(), 1);
    EXPECT_TRUE(comandos(QStringLiteral("Bematech_FI_CancelaCupom")).isEmpty());
    EXPECT_EQ(headers().filter(QStringLiteral("CRT")).size(), 2);
    EXPECT_TRUE(mensagens().inesperadas().isEmpty()) << mensagens().inesperadas().join(u'\n').toStdString();
}

// The card refused, and the cashier moves what it was to pay to cash in the payment change dialog (its writer saves the
// sale's rows): the coupon closes paid in cash and stands; no card receipt is asked for the refused line.
TEST_F(CupomComTef, CartaoNegadoTrocadoParaDinheiroFechaOCupomSemComprovante)
{
    roteiro({ QStringLiteral("CRT nega") });
    tef::instalarTrocaFormasTef();
    tef::definirDialogoTrocaFormas([](int posicao, int chave, int rede) -> std::optional<tef::EscolhaFormasTef> {
        TrocaFormasPagamento troca;
        if (!troca.carregar(chave, posicao))
            return std::nullopt;
        for (int linha = 0; linha < int(troca.planos().size()); ++linha) {
            if (!troca.planos()[std::size_t(linha)].desabilitado)
                troca.definirPlano(linha, 1);
        }
        if (!troca.confirmar(QStringLiteral("REDECARD")))
            return std::nullopt;
        return tef::EscolhaFormasTef { rede, troca.planosImpressos() };
    });
    // "TRANSACAO NEGADA", and the dialog's notice of the row already on the coupon.
    mensagens().responder({ RespOK, RespOK });
    int chave = 100;
    const bool ok = Emite_Cupom_Fiscal_TEF(chave, 0, QStringLiteral("LOCAL"));
    tef::definirDialogoTrocaFormas({});
    Define_Alteracao_Forma_Pagamento_Tef({});
    EXPECT_TRUE(ok);
    lerDiario();
    EXPECT_EQ(comandos(QStringLiteral("Bematech_FI_EfetuaFormaPagamento")),
        (QStringList { QStringLiteral("Bematech_FI_EfetuaFormaPagamento(DINHEIRO|10,00)"),
            QStringLiteral("Bematech_FI_EfetuaFormaPagamento(DINHEIRO|20,75)") }));
    EXPECT_EQ(comandos(QStringLiteral("Bematech_FI_TerminaFechamentoCupom")).size(), 1);
    EXPECT_TRUE(comandos(QStringLiteral("Bematech_FI_CancelaCupom")).isEmpty()) << m_diario.join(u'\n').toStdString();
    EXPECT_FALSE(mensagens().exibiu(QStringLiteral("Erro ao imprimir cupom vinculado de TEF")));
    EXPECT_FALSE(headers().contains(QStringLiteral("CNF")));
    EXPECT_TRUE(mensagens().inesperadas().isEmpty()) << mensagens().inesperadas().join(u'\n').toStdString();
}

// The receipt fails after the coupon closed: the coupon is cancelled on the printer and the card's approval undone
// (NCN), never confirmed, whether the card shares the coupon with cash or pays it whole.
class FalhaNoComprovante : public CupomComTef {
protected:
    void emitirSemComprovante()
    {
        // An approval without receipt lines leaves no receipt to print.
        roteiro({ QStringLiteral("CRT semcomprovante") });
        // The undone card's notice and the receipt's error.
        mensagens().responder({ RespOK, RespOK, RespOK });
        int chave = 100;
        EXPECT_FALSE(Emite_Cupom_Fiscal_TEF(chave, 0, QStringLiteral("LOCAL")));
        EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Erro ao imprimir cupom vinculado de TEF")));
        lerDiario();
        const auto termina = m_diario.indexOf(comandos(QStringLiteral("Bematech_FI_TerminaFechamentoCupom")).value(0));
        const auto cancela = m_diario.indexOf(QStringLiteral("Bematech_FI_CancelaCupom()"));
        EXPECT_GE(termina, 0);
        EXPECT_GT(cancela, termina) << m_diario.join(u'\n').toStdString();
        const QStringList h = headers();
        EXPECT_FALSE(h.contains(QStringLiteral("CNF"))) << h.join(u' ').toStdString();
        EXPECT_TRUE(h.contains(QStringLiteral("NCN"))) << h.join(u' ').toStdString();
    }
};

TEST_F(FalhaNoComprovante, CartaoEDinheiroCancelamOCupomEDesfazemOCartao)
{
    emitirSemComprovante();
}

TEST_F(FalhaNoComprovante, SoCartaoCancelaOCupomEDesfazOCartao)
{
    executarSql({ "DELETE FROM VEN_PLANO WHERE CHAVE_TABELA = 100 AND ORDEM = 2",
        "UPDATE VEN_PLANO SET VALOR = 30.75 WHERE CHAVE_TABELA = 100" });
    emitirSemComprovante();
}

TEST_F(CupomComTef, RecusasAntesDaImpressora)
{
    struct Caso {
        const char* sql;
        const char* desfazer;
        const char* mensagem;
    };
    // Change of 5 on a sale of 30,75.
    const Caso casos[] = {
        { "UPDATE VEN_BASIC SET VR_TOTAL_LIQUIDO = 0 WHERE CHAVE_TABELA = 100",
            "UPDATE VEN_BASIC SET VR_TOTAL_LIQUIDO = 30.75 WHERE CHAVE_TABELA = 100", "não pode ser R$ (0,00) zero" },
        { "UPDATE VEN_BASIC SET TROCO = 31 WHERE CHAVE_TABELA = 100",
            "UPDATE VEN_BASIC SET TROCO = 5 WHERE CHAVE_TABELA = 100", "maior que o valor total líquido" },
        { "DELETE FROM VEN_PLANO WHERE CHAVE_TABELA = 100 AND CODIGO_PLANO = 1",
            "UPDATE VEN_BASIC SET TROCO = 5 WHERE CHAVE_TABELA = 100", "Não é permitido efetuar troco" },
    };
    executarSql({ "UPDATE VEN_BASIC SET TROCO = 5 WHERE CHAVE_TABELA = 100" });
    for (const Caso& c : casos) {
        executarSql({ c.sql });
        mensagens().limpar();
        mensagens().responder(RespOK);
        int chave = 100;
        EXPECT_FALSE(Emite_Cupom_Fiscal_TEF(chave, 0, QStringLiteral("LOCAL")));
        EXPECT_TRUE(mensagens().exibiu(QString::fromUtf8(c.mensagem))) << c.mensagem;
        lerDiario();
        EXPECT_TRUE(comandos(QStringLiteral("Bematech_FI_AbrePortaSerial")).isEmpty()) << c.mensagem;
        EXPECT_TRUE(headers().isEmpty());
        EXPECT_TRUE(mensagens().inesperadas().isEmpty()) << mensagens().inesperadas().join(u'\n').toStdString();
        executarSql({ c.desfazer });
    }
}

TEST_F(CupomComTef, FreteMaiorQueDescontoFechaComAcrescimoEServicosSaemDasFormas)
{
    executarSql({ "UPDATE VEN_BASIC SET DESCONTO_VALOR = 0, FRETE = 2.25 WHERE CHAVE_TABELA = 100",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL) VALUES (200, 'PED', 'PED01-8', 1)",
        "INSERT INTO VEN_SERV (CHAVE_TABELA, ORDEM, QTDE, VALOR_UNITARIO) VALUES (200, 1, 2, 1)" });
    int chave = 100;
    ASSERT_TRUE(Emite_Cupom_Fiscal_TEF(chave, 200, QStringLiteral("LOCAL")));
    lerDiario();
    EXPECT_EQ(comandos(QStringLiteral("Bematech_FI_IniciaFechamentoCupom")),
        QStringList { QStringLiteral("Bematech_FI_IniciaFechamentoCupom(A|$|2,25)") });
    EXPECT_EQ(comandos(QStringLiteral("Bematech_FI_EfetuaFormaPagamento")),
        (QStringList { QStringLiteral("Bematech_FI_EfetuaFormaPagamento(DINHEIRO|8,00)"),
            QStringLiteral("Bematech_FI_EfetuaFormaPagamento(CARTAO CREDITO|18,75)") }));
}

TEST_F(CupomComTef, CupomDaTelaDoPedidoERecebidoComSintegra)
{
    executarSql({ "UPDATE VEN_BASIC SET TIPO_DOC = 'PED' WHERE CHAVE_TABELA = 100",
        "INSERT INTO CONFIG (CHAVE_CONFIG, SECAO_CAMPO, CONTEUDO, FILIAL) VALUES (99001, 'GERAL-USARSINTEGRA', 'S', "
        "1)" });
    resposta("Bematech_FI_NumeroCupom", "000123");
    mensagens().responder(RespOK);
    int chave = 100;
    ASSERT_TRUE(EmissaoCupomFiscal_TEF(chave, tef::RedeRedecard));
    EXPECT_NE(chave, 100);
    EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("select RECEBIDO from VEN_BASIC where CHAVE_TABELA = %1").arg(chave)),
        QStringLiteral("S"));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Cupom fiscal emitido. SinteGra gravado !")));
    // The card (the order's first line, so no receipt follows it) is confirmed once the coupon stands.
    EXPECT_EQ(headers().count(QStringLiteral("CNF")), 1) << headers().join(u' ').toStdString();
    EXPECT_FALSE(tef::existe(trabalho(QStringLiteral("FormasPG_TEF.tmp"))));
}

class VendaRemotaTeste : public tef::BaseRemotaVenda {
public:
    tef::VendaRemotaLida venda(int) override
    {
        tef::VendaRemotaLida v;
        v.totalLiquido = Decimal::fromString(u"40.75");
        v.recebido = Decimal::fromString(u"45.75");
        v.cpfCnpj = QStringLiteral("529.982.247-25");
        v.nomeCliente = QStringLiteral("MARIA");
        v.descontoMenosFrete = Decimal::fromString(u"0.75");
        v.itens.push_back({ 1, QStringLiteral("P1"), QStringLiteral("CANETA"), QStringLiteral("FF"), Decimal(1),
            Decimal::fromString(u"40.75") });
        v.pagamentos = pagamentos(0);
        return v;
    }
    std::vector<tef::PagamentoRemoto> pagamentos(int) override
    {
        return { { 1, QStringLiteral("DINHEIRO"), QStringLiteral("01"), QStringLiteral("DINHEIRO"), Decimal(10), {}, 1,
                     {} },
            { 2, QStringLiteral("CHEQ VISTA"), QStringLiteral("02"), QStringLiteral("CHEQUE"), Decimal(10), {}, 2, {} },
            { 4, QStringLiteral("CARTAO CRE"), QStringLiteral("04"), QStringLiteral("CARTAO CREDITO"),
                Decimal::fromString(u"20.75"), {}, 3, QStringLiteral("REDECARD") } };
    }
    bool excluirVenda(int chave) override
    {
        excluidas << chave;
        return exclui;
    }
    QList<int> excluidas;
    bool exclui = true;
};

TEST_F(CupomComTef, VendaRemotaLevaOTrocoEmUmaLinhaSoEEExcluidaLa)
{
    auto base = std::make_unique<VendaRemotaTeste>();
    VendaRemotaTeste& remota = *base;
    tef::definirBaseRemotaVenda(std::move(base));
    mensagens().responder(RespOK);
    int chave = 777;
    const bool ok = Emite_Cupom_Fiscal_TEF(chave, 0, QStringLiteral("REMOTO"));
    const QList<int> excluidas = remota.excluidas;
    tef::definirBaseRemotaVenda(nullptr);
    ASSERT_TRUE(ok);
    lerDiario();
    EXPECT_EQ(comandos(QStringLiteral("Bematech_FI_EfetuaFormaPagamento")),
        (QStringList { QStringLiteral("Bematech_FI_EfetuaFormaPagamento(DINHEIRO|10,00)"),
            QStringLiteral("Bematech_FI_EfetuaFormaPagamento(CHEQUE|15,00)"),
            QStringLiteral("Bematech_FI_EfetuaFormaPagamento(CARTAO CREDITO|20,75)") }));
    EXPECT_EQ(excluidas, QList<int> { 777 });
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Cupom fiscal emitido !")));
}

// The coupon printed, the remote base refusing the delete: retried, then a warning; the coupon stands.
TEST_F(CupomComTef, VendaRemotaNaoExcluidaAvisaEOCupomFica)
{
    auto base = std::make_unique<VendaRemotaTeste>();
    VendaRemotaTeste& remota = *base;
    remota.exclui = false;
    tef::definirBaseRemotaVenda(std::move(base));
    mensagens().responder(RespOK);
    int chave = 777;
    const bool ok = Emite_Cupom_Fiscal_TEF(chave, 0, QStringLiteral("REMOTO"));
    const QList<int> excluidas = remota.excluidas;
    tef::definirBaseRemotaVenda(nullptr);
    EXPECT_TRUE(ok);
    EXPECT_EQ(excluidas, (QList<int> { 777, 777, 777 }));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("não foi excluída da base remota")));
}

// The web base out of reach: after the retry questions ("Não") the remote sale is refused, nothing printed.
TEST_F(CupomComTef, VendaRemotaComABaseForaDoArERecusada)
{
    mensagens().responder({ RespNao, RespNao });
    int chave = 777;
    EXPECT_FALSE(Emite_Cupom_Fiscal_TEF(chave, 0, QStringLiteral("REMOTO")));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Deseja continuar a processar o MySql por mais 5 segundos ?")));
}

} // namespace
} // namespace pellurix
