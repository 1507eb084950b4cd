/*
 * Checks what printing from the consultation does with a sale document: which choices are offered
 * first and which key reaches the printed page. The fixture inserts linked rows in VEN_BASIC and
 * VEN_NF and installs a recording form as the current order-print form, so a full-page print shows
 * up as a key in a list. The choice dialog is replaced by a lambda that records the buttons
 * offered and returns a fixed answer. The recorder goes in after the rows and comes out before the
 * base teardown.
 */
#include "sales/consultation/impressao/ImpressaoConsulta.h"
#include "shared/core/Sessao.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "shared/impressao/DespachoDocumentoVenda.h"
#include "shared/impressao/ImpressaoCorrente.h"
#include "shared/vendas/DocumentoVenda.h"
#include "testsupport/AmbienteTeste.h"

#include <gtest/gtest.h>

namespace pellurix {
namespace {

// Records full pages alone; the other outputs are empty, so a document sent to one of them is
// simply missing from the list of keys.
class PaginaGravada : public FormularioImpressaoPedido {
public:
    explicit PaginaGravada(QList<int>& chaves)
        : m_chaves(chaves)
    {
    }
    void paginaInteira(int chave, bool) override { m_chaves << chave; }
    void meiaPagina(int, bool) override { }
    void modoTexto(int, const QString&, const QString&) override { }
    void comandaTexto(int, int) override { }
    void comandaGrafica(int) override { }
    void notasPromissorias(const TIDDocVenda&, const QString&) override { }
    void carne(const TIDDocVenda&, const QString&) override { }

private:
    // A reference to the fixture's list, so the list must outlive this object, which the
    // current-form holder owns once it is installed.
    QList<int>& m_chaves;
};

class ImpressaoDaConsulta : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone; without this check
        // the inserts would run on a database that is not ready.
        if (HasFatalFailure())
            return;
        reiniciarImpressaoCorrente();
        // Two kinds of link are set up: invoice 9704 points to order 9703 by key, in
        // VEN_NF.PEDIDO_RECUPERADO, while 9706 names its service order by number, in ORIGEM_DOC.
        executarSql({
            "UPDATE CONFIG SET CONTEUDO = 'N' WHERE SECAO_CAMPO = 'PEDIDO-EXIGIRLAYOUTIMPRESSAO'",
            "UPDATE CONFIG SET CONTEUDO = 'A-PAGINA_INTEIRA_A4.LAY' WHERE SECAO_CAMPO = "
            "'PEDIDO-LAYOUTIMPRESSAOSERIMPRESSO'",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL) VALUES (9701, 'ORC', 'ORC01-71', 1)",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL) VALUES (9702, 'PED', 'PED01-72', 1)",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL) VALUES (9703, 'PED', 'PED01-73', 1)",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL) VALUES (9704, 'NF', NULL, 1)",
            "INSERT INTO VEN_NF (CHAVE_TABELA, PEDIDO_RECUPERADO) VALUES (9704, 9703)",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL) VALUES (9705, 'OS', 'OS01-75', 1)",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, ORIGEM_DOC, FILIAL) VALUES (9706, 'NFC', 'OS01-75', 1)",
        });
        definirFormularioImpressaoPedido(std::make_unique<PaginaGravada>(impressas));
    }
    void TearDown() override
    {
        // Drops the recorder while the list it refers to still exists.
        definirFormularioImpressaoPedido(nullptr);
        BancoTeste::TearDown();
    }
    QList<int> impressas;
};

TEST_F(ImpressaoDaConsulta, DialogoSoComDocumentoFiscal)
{
    QList<BotoesOpcaoImpressao> perguntas;
    // Answer 1 prints the order itself, as key 9703 shows further down.
    const auto escolher = [&perguntas](const BotoesOpcaoImpressao& b) {
        perguntas << b;
        return 1;
    };
    // A quote and an order without fiscal documents print at once.
    Imprime_Da_Consulta({ QStringLiteral("ORC01-71"), 9701 }, escolher);
    Imprime_Da_Consulta({ QStringLiteral("PED01-72"), 9702 }, escolher);
    // Still empty, so the choice was not requested for either document.
    EXPECT_TRUE(perguntas.isEmpty());
    EXPECT_EQ(impressas, (QList<int> { 9701, 9702 }));
    // An order with an NF-e: order and NF-e offered.
    EXPECT_EQ(Documentos_Fiscais_Vinculados(QStringLiteral("PED01-73"), QStringLiteral("9703")), QStringLiteral("NF"));
    Imprime_Da_Consulta({ QStringLiteral("PED01-73"), 9703 }, escolher);
    // ASSERT stops the test here, before an empty list is indexed.
    ASSERT_EQ(perguntas.size(), 1);
    EXPECT_TRUE(perguntas[0].pedido && perguntas[0].nfe && !perguntas[0].nfce && !perguntas[0].os);
    EXPECT_EQ(impressas.last(), 9703);
    // A service order with an NFC-e: only NFC-e and O.S.; closed, nothing printed.
    EXPECT_EQ(Documentos_Fiscais_Vinculados(QStringLiteral("OS01-75"), QStringLiteral("9705")), QStringLiteral("|NFC"));
    Imprime_Da_Consulta({ QStringLiteral("OS01-75"), 9705 }, [&perguntas](const BotoesOpcaoImpressao& b) {
        perguntas << b;
        return 2;
    });
    ASSERT_EQ(perguntas.size(), 2);
    EXPECT_TRUE(!perguntas[1].pedido && perguntas[1].nfce && !perguntas[1].nfe && perguntas[1].os);
    // The three keys are 9701, 9702 and 9703; answer 2 added none.
    EXPECT_EQ(impressas.size(), 3);
    // No row has the number PED01-1, so these flags follow from the two texts passed in.
    const BotoesOpcaoImpressao ambos = Botoes_Opcao_Impressao(QStringLiteral("NF|NFC"), QStringLiteral("PED01-1"));
    EXPECT_TRUE(ambos.pedido && ambos.nfce && ambos.nfe && !ambos.os);
}

TEST_F(ImpressaoDaConsulta, LayoutDeCupomPedeODireitoENaoImprime)
{
    // A user without CF_EMITIR is asked for an authorising password; refused, nothing more happens.
    executarSql({ "UPDATE CONFIG SET CONTEUDO = 'C-CUPOM_FISCAL.LAY' WHERE SECAO_CAMPO = "
                  "'PEDIDO-LAYOUTIMPRESSAOSERIMPRESSO'",
        "insert into FUNCIONA (CODIGO, NOME, FILIAL) values (3, 'BRUNO', 1)" });
    sessao().iCodigoUsuario = 3;
    // The refusal is queued before the call, because the password is asked for inside
    // Imprime_Documento_Venda.
    entradas().cancelar();
    TIDDocVenda pedido;
    pedido.TIPO_DOC = QStringLiteral("PED");
    pedido.NR_PED_ORC_OS = QStringLiteral("PED01-72");
    pedido.CHAVE_TABELA = QStringLiteral("9702");
    Imprime_Documento_Venda(pedido);
    EXPECT_EQ(entradas().registros().size(), 1);
    // Granted (the principal user): the coupon layout names no output here.
    sessao().iCodigoUsuario = 1;
    Imprime_Documento_Venda(pedido);
    // Checked once after both calls, so it covers the refused print and the granted one.
    EXPECT_TRUE(impressas.isEmpty());
}

} // namespace
} // namespace pellurix
