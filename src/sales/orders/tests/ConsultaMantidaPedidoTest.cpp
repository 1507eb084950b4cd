/*
 * Checks the order screen's "Manter" option, which keeps one product look-up alive between items.
 * A factory installed by the fixture hands the screen a ConsultaProdutosFalsa, which answers from
 * a shared UsoDaConsulta and records there what the screen does with it. The tests set the answers
 * in uso first, send keys to the real window, then read the counters, the marks and the order's
 * items. The option itself is stored in the workstation's INI and tested on its own.
 */
#include "sales/orders/ConfigEntradaItens.h"
#include "sales/orders/forms/TF_Ped010_Dados_Entra.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "shared/ini/ArquivoIni.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/janelas/JanelaAtiva.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

namespace pellurix {
namespace {

// What the order screen did with the product look-up it keeps.
struct UsoDaConsulta {
    // Kept in the fixture rather than in the look-up, so the counts can still be read after the
    // look-up is destroyed.
    int criadas = 0;
    int liberadas = 0;
    QVariantMap ajustes;
    QStringList marcados;
    QStringList* retirados = nullptr; // the screen's list the look-up was given
    int resultado = ResultadoOK;
    bool precos = false;
    QVariantMap campos;
};

// The product look-up as the product windows would give it, answering from the test's state.
class ConsultaProdutosFalsa : public ConsultaProdutosMantida {
public:
    // Keeps the address of the screen's own list. The pointer is good for as long as the screen
    // lives, even after this look-up has been freed, and the test relies on that.
    ConsultaProdutosFalsa(UsoDaConsulta& uso, QStringList& retirados)
        : m_uso(uso)
    {
        ++m_uso.criadas;
        m_uso.retirados = &retirados;
    }
    ~ConsultaProdutosFalsa() override { ++m_uso.liberadas; }
    void ajustar(const QVariantMap& ajustes) override { m_uso.ajustes = ajustes; }
    // Returns at once with the preset result, so a key that opens the look-up doesn't wait for a
    // user.
    int executar() override { return m_uso.resultado; }
    QVariant campo(const QString& nome) const override { return m_uso.campos.value(nome); }
    bool precosVisiveis() const override { return m_uso.precos; }
    bool temLinhas() const override { return true; }
    void marcarProduto(const QString& codigo) override { m_uso.marcados << codigo; }

private:
    UsoDaConsulta& m_uso;
};

class ConsultaMantidaPedido : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        if (HasFatalFailure())
            return;
        // P100 costs 50 in price group 1 and 42.5 in group 2, so an item at 42.5 can only have
        // been priced from the chosen row.
        executarSql({
            "INSERT INTO PRODUTOS (CODIGO, NOME, MEDIDA, CODIGO_GRUPO, DESATIVADO, FRACIONAR_QTDE, "
            "CST_PARA_DENTRO, CSOSN_PARA_DENTRO, CFOP_PADRAO_PARA_DENTRO) VALUES ('P100', 'PRODUTO CEM', 'UN', 1, "
            "'N', 'N', '000', '102', 5.102)",
            "INSERT INTO GR_PRECO (CODIGO, NOME) VALUES (2, 'ATACADO')",
            "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) VALUES (101, 'P100', 1, 50)",
            "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) VALUES (102, 'P100', 2, 42.5)",
        });
        // The factory captures the fixture, so TearDown has to remove it before the fixture is
        // destroyed.
        definirConsultaProdutosMantida([this](QStringList& retirados) -> std::unique_ptr<ConsultaProdutosMantida> {
            return std::make_unique<ConsultaProdutosFalsa>(uso, retirados);
        });
    }
    void TearDown() override
    {
        definirConsultaProdutosMantida({});
        BancoTeste::TearDown();
    }
    void tecla(TF_Ped010_Dados_Entra& tela, int codigo, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // Keys go to the focused field, as they would from a keyboard, and to the window when no
        // field has focus. Pending events are processed afterwards so that the checks see their
        // effect.
        EntradasRoteirizadas::enviarTecla(tela.focusWidget() ? tela.focusWidget() : &tela, codigo, mods);
        QApplication::processEvents();
    }

    UsoDaConsulta uso;
};

// "Manter" of the order screen, per workstation: on when the key is "S" or missing, off otherwise.
TEST_F(ConsultaMantidaPedido, ManterLidoEGravadoNoIniDaEstacao)
{
    const struct {
        const char* valor;
        bool manter;
    } casos[] = { { "", true }, { "S", true }, { "N", false }, { "X", false } };
    // "X" shows that another value doesn't count as on; the empty one must read like a missing
    // key.
    for (const auto& caso : casos) {
        Grava_Config_Ini(Arquivo_Ini_Maquina_Local(), QStringLiteral("GERAL"),
            QStringLiteral("PEDIDO_FOCAR_ULTIMA_CONSULTA"), QString::fromLatin1(caso.valor));
        EXPECT_EQ(Le_Mantem_Consulta_Produtos(), caso.manter) << caso.valor;
    }
    for (const bool manter : { false, true }) {
        Grava_Mantem_Consulta_Produtos(manter);
        EXPECT_EQ(Le_Config_Ini(Arquivo_Ini_Maquina_Local(), QStringLiteral("GERAL"),
                      QStringLiteral("PEDIDO_FOCAR_ULTIMA_CONSULTA")),
            manter ? QStringLiteral("S") : QStringLiteral("N"));
        EXPECT_EQ(Le_Mantem_Consulta_Produtos(), manter);
    }
}

// F3 with "Manter" ticked: the look-up is created once and kept, opened in the order mode; the price row
// chosen in its price list prices the item; the item written marks its product there, the item deleted goes
// to the list of marks to clear. Unticking frees the look-up and that list; then each F3 has its own.
TEST_F(ConsultaMantidaPedido, ConsultaMantidaDaPrecoEMarcaProdutos)
{
    TF_Ped010_Dados_Entra tela;
    tela.resize(1100, 800);
    ASSERT_TRUE(mostrarAtiva(tela));
    QApplication::processEvents();
    ASSERT_TRUE(tela.cbMantemConsulta->isChecked()) << "no key in the workstation's INI";

    uso.precos = true;
    uso.campos = { { QStringLiteral("TabProdutosConsCODIGO"), QStringLiteral("P100") },
        { QStringLiteral("TabProdutosConsCODIGO_GRUPO"), 1 }, { QStringLiteral("TabPrecoGRUPO_DE_PRECO"), 2 },
        { QStringLiteral("TabPrecoPRECO_VENDA"), QVariant::fromValue(Decimal::fromString(u"42.5")) } };
    tecla(tela, Qt::Key_F3);
    EXPECT_EQ(uso.ajustes.value(QStringLiteral("Tag")).toInt(), 99);
    EXPECT_TRUE(uso.ajustes.value(QStringLiteral("bMantemConsulta")).toBool());
    EXPECT_EQ(tela.documento().linha.codigo, QStringLiteral("P100"));
    // The marker begins with the price group of the chosen row, here 2.
    EXPECT_EQ(tela.documento().linha.marcadorPreco, QStringLiteral("2#0"));
    EXPECT_EQ(tela.documento().linha.valorUnitario, Decimal::fromString(u"42.5"));
    // The two Returns below go to whatever has focus, so the entry must be at the quantity for
    // them to write the item.
    ASSERT_EQ(tela.focusWidget(), tela.C_quantidade_Item);
    tecla(tela, Qt::Key_Return);
    tecla(tela, Qt::Key_Return);
    ASSERT_EQ(tela.documento().TabItens.size(), 1);
    EXPECT_EQ(tela.documento().TabItens[0].valorUnitario, Decimal::fromString(u"42.5"));
    EXPECT_EQ(tela.documento().TabItens[0].GR_PRECO_PRODUTO, 2);
    EXPECT_EQ(uso.marcados, QStringList { QStringLiteral("P100") });

    // The second F3 is cancelled: no product is wanted, only proof that the same look-up is opened
    // again.
    uso.resultado = ResultadoCancelar;
    tecla(tela, Qt::Key_F3);
    EXPECT_EQ(uso.criadas, 1) << "kept between items";
    EXPECT_EQ(uso.liberadas, 0);

    mensagens().responder(RespSim); // "Confirma o cancelamento do ítem?"
    tecla(tela, Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_TRUE(tela.documento().TabItens.isEmpty());
    ASSERT_NE(uso.retirados, nullptr);
    // The product is listed between bars here, while marcarProduto receives the bare code.
    EXPECT_EQ(*uso.retirados, QStringList { QStringLiteral("|P100|") });

    // The click must do three things: free the look-up, empty the list of marks and save the
    // option as off.
    tela.cbMantemConsulta->click();
    EXPECT_EQ(uso.liberadas, 1);
    EXPECT_TRUE(uso.retirados->isEmpty()) << "freed with the look-up";
    EXPECT_FALSE(Le_Mantem_Consulta_Produtos());

    tecla(tela, Qt::Key_F3);
    EXPECT_FALSE(uso.ajustes.value(QStringLiteral("bMantemConsulta")).toBool());
    EXPECT_EQ(uso.criadas, 2);
    // The second look-up was created and destroyed within a single F3, so both counters stand at
    // 2.
    EXPECT_EQ(uso.liberadas, 2) << "without Manter, freed after each use";
}

} // namespace
} // namespace pellurix
