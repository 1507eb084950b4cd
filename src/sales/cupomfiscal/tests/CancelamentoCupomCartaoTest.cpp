#include "devices/tef/ArquivosTef.h"
#include "devices/tef/CartoesGravados.h"
#include "devices/tef/EstadoTef.h"
#include "devices/tef/OperacoesTef.h"
#include "finance/cash/CargaDocumentoCaixa.h"
#include "finance/cash/RecebimentoCaixa.h"
#include "platform/Relogio.h"
#include "sales/cupomfiscal/EmissaoCupomFiscalTef.h"
#include "sales/cupomfiscal/tests/CupomComTef.h"
#include "sales/cupomfiscal/tests/ImpressoraQueNumera.h"
#include "sales/orders/salvos/PedidoSalvo.h"
#include "shared/caixa/AberturaCaixa.h"

#include <gtest/gtest.h>

namespace pellurix {
namespace {

// Where the coupon of order 100 (cash 10,00 and a credit card of 20,75 through the network) is issued.
enum class Estrada { Caixa, TelaDoPedido };

// The printer's last coupon, 1235, issued for order 100 with today's register open, then cancelled by the cashier as
// the last coupon (F6).
class UltimoCupomComCartao : public CupomComTef, public ::testing::WithParamInterface<Estrada> {
protected:
    void SetUp() override
    {
        CupomComTef::SetUp();
        if (HasFatalFailure())
            return;
        auto impressora = std::make_unique<ImpressoraQueNumera>();
        simulada = impressora.get();
        definirDriverImpressoraFiscal(EcfBematech, std::move(impressora));
        mensagens().responder(RespOK);
        ASSERT_TRUE(Abre_Caixa(QStringLiteral("01"), QStringLiteral("LOJA"),
            plataforma::hoje().toString(QStringLiteral("dd/MM/yyyy")), {}));
        ASSERT_NO_FATAL_FAILURE(emitir());
        ASSERT_EQ(headers().count(QStringLiteral("CNF")), 1);
        mensagens().limpar();
    }
    void TearDown() override
    {
        caixa::registrarEmissorCupomCaixa({});
        CupomComTef::TearDown();
    }
    void emitir()
    {
        if (GetParam() == Estrada::TelaDoPedido) {
            int chave = 100;
            ASSERT_TRUE(cupomfiscal::EmissaoCupomFiscal_TEF(chave, tef::RedeRedecard))
                << mensagens().inesperadas().join(u'|').toStdString();
            documento = chave;
        } else {
            caixa::registrarEmissorCupomCaixa(&cupomfiscal::Emite_Cupom_Fiscal_TEF);
            caixa::DocumentoNoCaixa doc;
            ASSERT_TRUE(caixa::Carrega_Documento_Local(doc, 100));
            mensagens().responder({ RespSim, RespOK });
            ASSERT_TRUE(caixa::Recebe_Documento_Com_Cupom(doc)) << mensagens().inesperadas().join(u'|').toStdString();
            documento
                = Consulta_Valor_SQL(QStringLiteral("SELECT MAX(CHAVE_TABELA) FROM VEN_BASIC WHERE TIPO_DOC = 'ECF'"))
                      .toInt();
        }
    }
    QString doDocumento(const char* coluna, int chave) const
    {
        return Consulta_Valor_SQL(
            QStringLiteral("SELECT %1 FROM VEN_BASIC WHERE CHAVE_TABELA = ?").arg(coluna), { chave })
            .toString()
            .trimmed();
    }
    int cancelamentos() const { return int(simulada->operacoes().filter(QStringLiteral("CANCELA_CUPOM")).size()); }
    ImpressoraFiscalSimulada* simulada = nullptr;
    int documento = 0;
};

// The coupon's document and the order's link name the coupon printed; the card is cancelled at the network with the
// coupon: one CNC naming the card's NSU and its 20,75, the coupon document cancelled, the operator told by value and
// CV, no transaction left to settle.
TEST_P(UltimoCupomComCartao, CancelaOCartaoNaRedeComOCupom)
{
    EXPECT_EQ(doDocumento("NR_CUPOM_FISCAL", documento), QStringLiteral("1235"));
    EXPECT_EQ(doDocumento("VINCULO_DOC", 100), QStringLiteral("1235"));
    mensagens().responder({ RespSim, RespOK, RespOK, RespOK });
    EXPECT_TRUE(caixa::Cancela_Ultimo_Cupom(QStringLiteral("LOCAL")))
        << mensagens().inesperadas().join(u'|').toStdString();
    EXPECT_EQ(cancelamentos(), 1);
    EXPECT_EQ(doDocumento("CANCELADO", documento), QStringLiteral("S"));
    const QStringList h = headers();
    ASSERT_EQ(h.count(QStringLiteral("CNC")), 1) << h.join(u' ').toStdString();
    const QByteArray cnc = pedidos().at(h.indexOf(QStringLiteral("CNC")));
    EXPECT_TRUE(cnc.contains("003-000 = 2075\r\n")) << cnc.toStdString();
    EXPECT_TRUE(cnc.contains("012-000 = 5001\r\n")) << cnc.toStdString();
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Cancelada: CV 5001 - REDECARD - R$ 20,75")));
    EXPECT_FALSE(tef::existe(trabalho(tef::kArquivoFormas)));
    EXPECT_TRUE(tef::Cartoes_Do_Cupom(documento).empty());
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
}

// With the card's manager not answering the card cannot be cancelled: the coupon is not cancelled either, on the
// printer or in the database, and its card stays kept for a later cancellation.
TEST_P(UltimoCupomComCartao, SemOGerenciadorOCupomFica)
{
    pararGerenciador();
    mensagens().responder({ RespSim, RespOK, RespOK, RespOK, RespOK });
    EXPECT_FALSE(caixa::Cancela_Ultimo_Cupom(QStringLiteral("LOCAL")));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("O cupom não foi cancelado.")));
    EXPECT_EQ(cancelamentos(), 0);
    EXPECT_EQ(doDocumento("CANCELADO", documento), QStringLiteral("N"));
    EXPECT_FALSE(headers().contains(QStringLiteral("CNC")));
    EXPECT_EQ(tef::Cartoes_Do_Cupom(documento).size(), 1u);
}

// The consultation cancels a coupon document as a document only: one paid by card is refused there, pointing to the
// till's cancellation that cancels its card too; nothing changes.
TEST_P(UltimoCupomComCartao, ConsultaNaoCancelaOCupomPagoComCartao)
{
    mensagens().responder(RespOK);
    EXPECT_FALSE(Cancela_Documento(documento, true));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("foi pago com cartão: cancele-o no caixa que o emitiu (F6)")));
    EXPECT_EQ(doDocumento("CANCELADO", documento), QStringLiteral("N"));
    EXPECT_FALSE(headers().contains(QStringLiteral("CNC")));
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Estradas, UltimoCupomComCartao, ::testing::Values(Estrada::Caixa, Estrada::TelaDoPedido),
    [](const ::testing::TestParamInfo<Estrada>& info) {
        return std::string(info.param == Estrada::Caixa ? "Caixa" : "TelaDoPedido");
    });

} // namespace
} // namespace pellurix
