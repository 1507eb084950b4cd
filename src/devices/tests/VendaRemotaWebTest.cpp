/*
 * Puts sales of two firms under the same key into a test web base, reads one through
 * tef::baseRemotaVenda() and then deletes it. Neither venda() nor excluirVenda() is given a firm:
 * it comes from the configuration, which SetUp must store before they are called.
 */
#include "devices/tef/VendaRemota.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/remoto/BaseRemota.h"
#include "testsupport/BancoBaseWebTeste.h"

namespace pellurix {
namespace {

// The cashier reads a remote sale of its own firm from the web base, amounts exact.
class VendaRemotaWeb : public BancoBaseWebTeste {
protected:
    void SetUp() override
    {
        BancoBaseWebTeste::SetUp();
        // A skip or failed assertion in the base SetUp leaves only that function, so this one has
        // to stop by itself when the base is not ready.
        if (!pronto())
            return;
        ASSERT_TRUE(ConfigGrava(QStringLiteral("FTP-CodigoClienteNorvadesk"), QStringLiteral("123"), QString()));
    }
};

TEST_F(VendaRemotaWeb, LeSoAVendaDaFirma)
{
    ASSERT_TRUE(servidor.executar(QStringLiteral(
        "INSERT INTO VEN_BASIC (COD_NORVADESK, CHAVE_TABELA, VR_TOTAL_LIQUIDO, VR_RECEBIDO, CLIENTE_NOME, "
        "CLIENTE_CGC_CPF, DESCONTO_VALOR, FRETE) VALUES (123, 9, 1234567.89, 1234570, 'Ana', '52998224725', 5.5, 2), "
        "(456, 9, 1, 1, 'Outra', '', 0, 0);"
        "INSERT INTO VEN_ITENS (COD_NORVADESK, CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, VALOR_TOTAL, NOME_PROD, "
        "COD_TRIBUTO) VALUES (123, 9, 1, 'P1', 2.5, 1234567.89, 'Produto', 'T1'), (456, 9, 1, 'X', 1, 1, 'X', 'T');"
        "INSERT INTO VEN_PLANO (COD_NORVADESK, CHAVE_TABELA, ORDEM, CODIGO_PLANO, VALOR, NATUREZA, "
        "ADMINISTRADORA_TEF) VALUES (123, 9, 1, 801, 1234567.89, 'CARTAO CRE', 'REDE'), "
        "(456, 9, 1, 7, 1, 'DINHEIRO', '');")))
        << servidor.erro().toStdString();
    // With null set, the next call has to supply a base of its own, and that is the one tested.
    tef::definirBaseRemotaVenda(nullptr);
    tef::BaseRemotaVenda* base = tef::baseRemotaVenda();
    ASSERT_NE(base, nullptr);
    const tef::VendaRemotaLida v = base->venda(9);
    EXPECT_EQ(v.totalLiquido, Decimal::fromString(u"1234567.89"));
    // 1234570 less 1234567.89 must be exactly 2.11, with no rounding left over from floating
    // point.
    EXPECT_EQ(v.recebido - v.totalLiquido, Decimal::fromString(u"2.11"));
    // Discount and freight arrive as one value: 5.5 less 2 gives 3.5.
    EXPECT_EQ(v.descontoMenosFrete, Decimal::fromString(u"3.5"));
    EXPECT_EQ(v.nomeCliente, QStringLiteral("Ana"));
    ASSERT_EQ(v.itens.size(), 1u);
    EXPECT_EQ(v.itens.front().codigoTributo, QStringLiteral("T1"));
    ASSERT_EQ(v.pagamentos.size(), 1u);
    EXPECT_EQ(v.pagamentos.front().natureza, QStringLiteral("CARTAO CRE"));
    EXPECT_EQ(v.pagamentos.front().administradoraTef, QStringLiteral("REDE"));

    // After the coupon, only this firm's rows go.
    EXPECT_TRUE(base->excluirVenda(9));
    EXPECT_EQ(servidor.consultar(QStringLiteral("SELECT COD_NORVADESK FROM VEN_BASIC")),
        QStringList { QStringLiteral("456") });
    // A missing sale throws and does not come back empty. Firm 456 still has a sale under key 9,
    // which must not be found in its place.
    EXPECT_THROW(base->venda(9), Erro);
}

} // namespace
} // namespace pellurix
