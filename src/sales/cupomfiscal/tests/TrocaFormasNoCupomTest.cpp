#include "devices/tef/TrocaFormasTef.h"
#include "finance/cash/CargaDocumentoCaixa.h"
#include "finance/cash/FechamentoCaixa.h"
#include "finance/cash/RecebimentoCaixa.h"
#include "sales/consultation/TrocaFormasPagamento.h"
#include "sales/cupomfiscal/EmissaoCupomFiscalTef.h"
#include "sales/cupomfiscal/tests/CupomComTef.h"
#include "sales/cupomfiscal/tests/ImpressoraQueNumera.h"
#include "sales/orders/gravacao/GravaPedido.h"
#include "sales/orders/tests/TurnosDaVenda.h"
#include "sales/orders/tests/VendaExemplo.h"
#include "testsupport/Literais.h"

#include <gtest/gtest.h>

namespace pellurix {
namespace {

using teste::valorSql;

constexpr int kPlanoDinheiro = 1;
constexpr int kPlanoCartao = 4;

// The plan the cashier moves the refused card's 100,00 to, and what the sale's books hold afterwards.
struct Troca {
    const char* nome;
    int plano;
    bool turnoFechado; // shift 01, the order's, closed (with 0,00) and shift 02 open when the till receives it
    const char* receber; // the order's receivables, "situation value"
    int turno01; // what each shift's register counts
    int turno02;
};

// An order of 100,00 paid by one credit-card line, saved in today's shift 01 with the register checked, received at
// the till with its coupon: the network refuses the card, and in the payment change dialog the cashier moves it to
// another plan. The order is the sale whose money that is: its plans, its receivables and the register it counts in
// follow the coupon's; once its shift has closed, that shift stays as it closed and the money comes into the open one.
class TrocaFormasNoCupom : public CupomComTef, public ::testing::WithParamInterface<Troca> {
protected:
    void SetUp() override
    {
        CupomComTef::SetUp();
        if (HasFatalFailure())
            return;
        definirDriverImpressoraFiscal(EcfBematech, std::make_unique<ImpressoraQueNumera>());
        teste::prepararBancoVenda();
        executarSql(
            { "UPDATE PLANOS_PG SET NOME_PLANO_JUNTO_AO_ECF = 'BOLETO', INDICE_ECF = '08' WHERE CODIGO_PLANO = 8" });
        ASSERT_TRUE(teste::abrirTurnoDeHoje(mensagens(), "01"));
        PedidoParaGravar p = teste::vendaExemplo(plataforma::hoje());
        p.planos = { LinhaPagamento {
            1, kPlanoCartao, QStringLiteral("CARTÃO DE CRÉDITO"), plataforma::hoje(), Decimal(100), {} } };
        const ResultadoGravacaoPedido r = GravarPed(p);
        ASSERT_TRUE(r.gravado()) << mensagens().inesperadas().join(u'|').toStdString();
        pedido = r.chave;
        if (GetParam().turnoFechado) {
            ASSERT_EQ(Grava_Fechamento_Caixa(teste::turnoDeHoje("01")), ResultadoFechamento::Fechado);
            ASSERT_TRUE(teste::abrirTurnoDeHoje(mensagens(), "02"));
        }
        caixa::registrarEmissorCupomCaixa(&cupomfiscal::Emite_Cupom_Fiscal_TEF);
        tef::instalarTrocaFormasTef();
        mensagens().limpar();
    }
    void TearDown() override
    {
        tef::definirDialogoTrocaFormas({});
        caixa::registrarEmissorCupomCaixa({});
        CupomComTef::TearDown();
    }
    // The coupon, the card refused and the dialog confirmed on the coupon's rows as the cashier fills it.
    bool receberTrocandoPara(int plano)
    {
        roteiro({ QStringLiteral("CRT nega") });
        tef::definirDialogoTrocaFormas(
            [plano](int posicao, int chave, int rede) -> std::optional<tef::EscolhaFormasTef> {
                TrocaFormasPagamento troca;
                if (!troca.carregar(chave, posicao))
                    return std::nullopt;
                for (int linha = 0; linha < int(troca.planos().size()); ++linha) {
                    troca.definirPlano(linha, plano);
                    if (troca.planoAPrazo(linha))
                        troca.definirVencimento(linha, plataforma::hoje().addDays(30));
                }
                if (!troca.confirmar(QStringLiteral("REDECARD")))
                    return std::nullopt;
                return tef::EscolhaFormasTef { rede, troca.planosImpressos() };
            });
        caixa::DocumentoNoCaixa doc;
        if (!caixa::Carrega_Documento_Local(doc, pedido))
            return false;
        // No CPF on the coupon, the receipt's question, "TRANSACAO NEGADA", the receipt's success.
        mensagens().responder({ RespNao, RespSim, RespOK, RespOK });
        return caixa::Recebe_Documento_Com_Cupom(doc);
    }
    QString planos(int chave) const
    {
        return valorSql(QStringLiteral(
            "SELECT LIST(CODIGO_PLANO || ' ' || CAST(VALOR AS NUMERIC(18, 2))) FROM VEN_PLANO WHERE CHAVE_TABELA = %1")
                            .arg(chave));
    }
    QString receber() const
    {
        return valorSql(
            QStringLiteral("SELECT LIST(SITUACAO || ' ' || VALOR) FROM DUP_REC WHERE CHAVE_TABELA_VENDA = %1")
                .arg(pedido));
    }
    int pedido = 0;
};

TEST_P(TrocaFormasNoCupom, PlanosReceberECaixaDoPedidoSeguemOCupom)
{
    const Troca& t = GetParam();
    ASSERT_TRUE(receberTrocandoPara(t.plano)) << mensagens().inesperadas().join(u'|').toStdString();
    const int cupom
        = valorSql(QStringLiteral("SELECT MAX(CHAVE_TABELA) FROM VEN_BASIC WHERE TIPO_DOC = 'ECF'")).toInt();
    const QString novos = QStringLiteral("%1 100.00").arg(t.plano);
    EXPECT_EQ(planos(cupom), novos);
    EXPECT_EQ(planos(pedido), novos) << "the order's plans are the sale's";
    EXPECT_EQ(receber(), QString::fromUtf8(t.receber));
    EXPECT_EQ(Saldo_Dia_Caixa(teste::turnoDeHoje("01")), Decimal(t.turno01));
    if (t.turnoFechado) {
        EXPECT_EQ(Saldo_Dia_Caixa(teste::turnoDeHoje("02")), Decimal(t.turno02));
    }
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Trocas, TrocaFormasNoCupom,
    ::testing::Values(Troca { "ParaDinheiro", kPlanoDinheiro, false, "", 100, 0 },
        Troca { "ParaBoleto", teste::kPlanoBoleto, false, "A 100.00", 0, 0 },
        Troca { "DeTurnoFechadoParaDinheiro", kPlanoDinheiro, true, "", 0, 100 }),
    [](const ::testing::TestParamInfo<Troca>& info) { return std::string(info.param.nome); });

} // namespace
} // namespace pellurix
