/*
 * Loads a sale from the web base into the till and checks that it belongs to the right firm and
 * arrives complete. The fixture sets the branch and the firm's code and registers a remote origin
 * whose choice of order comes from a member that each test can alter. Verifica_Consulta_Remota
 * decides whether the web base can be consulted, and Carrega_Documento_Remoto then fills the
 * till's document from the chosen order. The registered origin lives outside the fixture, so it is
 * removed after every test.
 */
#include "finance/cash/OrigemRemotaCaixaWeb.h"

#include "devices/tef/VendaRemota.h"
#include "finance/cash/CargaDocumentoCaixa.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/mensagens/MensagensRoteirizadas.h"
#include "testsupport/BancoBaseWebTeste.h"

namespace pellurix {
namespace {

// The cashier of a remote installation takes the orders sent to the till from the web base.
class OrigemRemotaCaixaWeb : public BancoBaseWebTeste {
protected:
    void SetUp() override
    {
        BancoBaseWebTeste::SetUp();
        // The settings below need the bases that the parent prepares, so nothing more is done when
        // it is not ready.
        if (!pronto())
            return;
        sessao().ConfigLocalMaq.sFilialEcf = QStringLiteral("1");
        tef::definirBaseRemotaVenda(nullptr);
        ASSERT_TRUE(ConfigGrava(QStringLiteral("FTP-CodigoClienteNorvadesk"), QStringLiteral("123"), QString()));
        ASSERT_TRUE(ConfigGrava(
            QStringLiteral("Geral-Passaporte_Para_Tornar_Este_Sistema_Em_Remoto"), QStringLiteral("P"), QString()));
        // The callback reads escolha at the moment of each call, so a test may change the choice
        // after the origin is registered. It holds a pointer to this fixture.
        caixa::definirOrigemRemotaCaixa(caixa::Origem_Remota_Caixa_Web([this] { return escolha; }));
    }
    void TearDown() override
    {
        // Removed before the fixture is destroyed, since the registered callback points into it.
        caixa::definirOrigemRemotaCaixa(nullptr);
        tef::definirBaseRemotaVenda(nullptr);
        BancoBaseWebTeste::TearDown();
    }
    // The default matches the sale of key 9 and order 000045 inserted for firm 123; an empty value
    // stands for a choice the user cancelled.
    std::optional<caixa::PedidoRemotoEscolhido> escolha = caixa::PedidoRemotoEscolhido { 9, QStringLiteral("000045") };
};

TEST_F(OrigemRemotaCaixaWeb, CarregaSoOPedidoDaFirmaComItensEPagamentos)
{
    // Both firms sent a sale of key 9; the other firm's order 10 must not reach this till either.
    ASSERT_TRUE(servidor.executar(QStringLiteral(
        "INSERT INTO VEN_BASIC (COD_NORVADESK, CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, VR_TOTAL_LIQUIDO, VR_RECEBIDO, "
        "CLIENTE_NOME) VALUES (123, 9, 'PED', '000045', 1234567.89, 1234567.89, 'Ana'), "
        "(456, 9, 'PED', '000777', 1, 1, 'Outra'), (456, 10, 'PED', '000778', 2, 2, 'Outra');"
        "INSERT INTO VEN_ITENS (COD_NORVADESK, CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, VALOR_TOTAL, NOME_PROD, "
        "COD_TRIBUTO) VALUES (123, 9, 1, 'P1', 2.5, 1000000, 'Produto', 'T1'), "
        "(123, 9, 2, 'P2', 1, 234567.89, 'Outro', 'T1'), (456, 9, 1, 'X', 1, 1, 'X', 'T');"
        "INSERT INTO VEN_PLANO (COD_NORVADESK, CHAVE_TABELA, ORDEM, CODIGO_PLANO, VALOR, NATUREZA, "
        "ADMINISTRADORA_TEF) VALUES (123, 9, 1, 801, 1234567.89, 'CARTAO CRE', 'REDE'), "
        "(456, 9, 1, 7, 1, 'DINHEIRO', '');")))
        << servidor.erro().toStdString();

    ASSERT_TRUE(caixa::Verifica_Consulta_Remota());
    caixa::DocumentoNoCaixa doc;
    ASSERT_TRUE(caixa::Carrega_Documento_Remoto(doc));
    EXPECT_EQ(doc.chave, 9);
    EXPECT_EQ(doc.origem, QStringLiteral("REMOTO"));
    EXPECT_EQ(doc.numero, QStringLiteral("000045"));
    EXPECT_EQ(doc.cliente, QStringLiteral("Ana"));
    // The total comes as text with a decimal comma and no thousands separator.
    EXPECT_EQ(doc.total, QStringLiteral("1234567,89"));

    // The loaded sale carries its own items and payment lines only.
    const std::unique_ptr<caixa::OrigemRemotaCaixa> origem = caixa::Origem_Remota_Caixa_Web([this] { return escolha; });
    // The document shows only the header, so the sale is fetched again straight from an origin to
    // look at its lines.
    const std::optional<caixa::VendaRemotaCaixa> venda = origem->selecionar();
    ASSERT_TRUE(venda);
    // Firm 456 also has an item and a payment under key 9. A query by key alone would bring three
    // items and two payments instead of two and one.
    ASSERT_EQ(venda->itens.size(), 2u);
    EXPECT_EQ(venda->itens[1].codigoProduto, QStringLiteral("P2"));
    ASSERT_EQ(venda->pagamentos.size(), 1u);
    EXPECT_EQ(venda->pagamentos.front().natureza, QStringLiteral("CARTAO CRE"));
    EXPECT_EQ(venda->pagamentos.front().valor, Decimal::fromString(u"1234567.89"));
    EXPECT_TRUE(mensagens().registros().empty());

    // Cancelled choice: nothing is loaded.
    escolha = std::nullopt;
    caixa::DocumentoNoCaixa vazio;
    EXPECT_FALSE(caixa::Carrega_Documento_Remoto(vazio));
    // The key keeps its initial 0, so a cancelled choice does not leave a half-filled document.
    EXPECT_EQ(vazio.chave, 0);
}

TEST_F(OrigemRemotaCaixaWeb, SemFilialOuSemServidorRecusa)
{
    // No branch code on this workstation: refused before any connection.
    sessao().ConfigLocalMaq.sFilialEcf = QStringLiteral("0");
    EXPECT_FALSE(caixa::Verifica_Consulta_Remota());
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Código Filial não cadastrado")));

    // The server is down: after the retries the user is asked; "Não" refuses.
    sessao().ConfigLocalMaq.sFilialEcf = QStringLiteral("1");
    mensagens().limpar();
    servidor.parar();
    // A single No is queued, and exactly one box is expected: the retries before the question must
    // stay silent, and the refusal must not add a notice after it.
    mensagens().responder({ RespNao });
    EXPECT_FALSE(caixa::Verifica_Consulta_Remota());
    ASSERT_EQ(mensagens().registros().size(), 1u);
    EXPECT_EQ(mensagens().registros().front().tipo, int(MsgPergunta));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Deseja continuar a processar o MySql por mais 5 segundos ?")));
}

} // namespace
} // namespace pellurix
