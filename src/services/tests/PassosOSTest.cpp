/*
 * Runs the steps around a service order against the test database: the item limit, the choice
 * between order and quote, the same choice made by key press, and the return of parts to stock.
 * Replies to message boxes are queued before the call that shows them, and the recorded messages
 * are read afterwards. The fixture's helpers store the limit and read a product's stock back, so
 * the results are judged by what the database holds.
 */
#include "services/CargaOS.h"
#include "services/ConfirmacaoOS.h"
#include "services/EstornoOS.h"
#include "services/forms/TF_VenOS2Confirma.h"
#include "shared/config/Configuracao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "testsupport/AmbienteTeste.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QSqlQuery>

namespace pellurix {
namespace {

class PassosOS : public BancoTeste {
protected:
    // A product without a row gives -1, which no expectation here uses, so it cannot pass for the
    // zero stock expected of the box.
    static Decimal estoque(const char* produto)
    {
        QSqlQuery q = Executa_Select(QStringLiteral("select ESTOQUE_ATUAL_FILIAL1 from PRODUTOS where CODIGO = ?"),
            { QString::fromLatin1(produto) });
        return q.next() ? decimalDoCampo(q, 0) : Decimal(-1);
    }
    // ASSERT_TRUE needs a void function; when it fails it leaves this helper only, and the calling
    // test goes on.
    static void gravarLimite(const char* valor)
    {
        ASSERT_TRUE(
            ConfigGrava(QStringLiteral("OS-NrMaximoItensNaTelaOS"), QString::fromLatin1(valor), QStringLiteral("N")));
    }
};

TEST_F(PassosOS, LimiteDeItens)
{
    const QString configurar = QStringLiteral("A quantidade de ítens permitido para|a OS deve ser configurada.");
    const QString excedida
        = QStringLiteral("A quantidade de ítens permitido foi excedida.||Quantidade de itens permitido : 2");
    // The row is removed so that the first call meets an absent key rather than a stored value.
    executarSql({ "delete from CONFIG where SECAO_CAMPO = 'OS-NRMAXIMOITENSNATELAOS'" });
    mensagens().responder(RespOK);
    EXPECT_FALSE(Excedeu_qtde_itens_ped(1)) << "a missing key must be configured";
    ASSERT_FALSE(mensagens().registros().isEmpty());
    EXPECT_EQ(mensagens().registros().last().texto, configurar);
    // The limit is inclusive: with 2, two items pass and the third is refused. 0 lets even 500
    // through, and text that is no number is answered like a missing key.
    const struct {
        const char* limite;
        int itens;
        bool segue;
        QString mensagem;
    } casos[] = {
        { "0", 500, true, {} },
        { "2", 2, true, {} },
        { "2", 3, false, excedida },
        { "dez", 1, false, configurar },
    };
    for (const auto& c : casos) {
        gravarLimite(c.limite);
        // Clearing first makes last() the message of this case and not one left by the case
        // before.
        mensagens().limpar();
        if (!c.mensagem.isEmpty())
            mensagens().responder(RespOK);
        EXPECT_EQ(Excedeu_qtde_itens_ped(c.itens), c.segue) << c.limite << " " << c.itens;
        if (!c.mensagem.isEmpty()) {
            ASSERT_FALSE(mensagens().registros().isEmpty());
            EXPECT_EQ(mensagens().registros().last().texto, c.mensagem);
            EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("ERRO QUANT. ÍTENS"));
        }
    }
    gravarLimite("0");
    EXPECT_FALSE(Limite_Itens_OS().has_value()) << "0 is no limit for the grid either";
}

TEST_F(PassosOS, EscolhaEntreOSEOrcamento)
{
    QList<bool> permitidos;
    // The callback records the flag it receives and answers OSO even when a quote is not
    // permitted, so the refusal below has to come from Confirmar_OS itself.
    definirEscolhaTipoOS([&](bool orcamentoPermitido) -> std::optional<QString> {
        permitidos << orcamentoPermitido;
        return QStringLiteral("OSO");
    });
    ASSERT_TRUE(ConfigGrava(QStringLiteral("Geral-Data_Caixa"), QStringLiteral("S"), QStringLiteral("N")));
    QString tipo = QStringLiteral("OS");
    // With no stored date or type the quote is allowed, and the choice comes back through tipo.
    EXPECT_TRUE(Confirmar_OS({}, {}, tipo));
    EXPECT_EQ(tipo, QStringLiteral("OSO"));
    // A stored O.S. of a day whose cash register is not open cannot go back to being a quote.
    tipo = QStringLiteral("OS");
    EXPECT_FALSE(Confirmar_OS(QStringLiteral("01/02/2020"), QStringLiteral("OS"), tipo));
    EXPECT_EQ(tipo, QStringLiteral("OS"));
    EXPECT_EQ(permitidos, (QList<bool> { true, false }));

    ASSERT_TRUE(ConfigGrava(QStringLiteral("PEDIDO-RAMO_SALAO_BELEZA"), QStringLiteral("S"), QStringLiteral("N")));
    EXPECT_TRUE(Confirmar_OS({}, {}, tipo));
    EXPECT_EQ(permitidos.size(), 2) << "the beauty salon is not asked";
    // The callback holds a reference to the local list, so it is removed before that list goes out
    // of scope.
    definirEscolhaTipoOS({});
}

TEST_F(PassosOS, EscolhaPeloTeclado)
{
    const struct {
        bool permitido;
        int tecla;
        const char* tipo; // nullptr: still open
    } casos[] = {
        { true, Qt::Key_1, "OS" },
        { true, Qt::Key_2, "OSO" },
        { false, Qt::Key_2, nullptr },
        { false, Qt::Key_1, "OS" },
    };
    for (const auto& c : casos) {
        TF_VenOS2Confirma chooser(c.permitido);
        EXPECT_EQ(chooser.BtnOrcamento->isEnabled(), c.permitido);
        QKeyEvent e(QEvent::KeyPress, c.tecla, Qt::NoModifier);
        // The key event is handed straight to the handler, so the dialog needs neither to be shown
        // nor to run an event loop. Key 2 without permission must leave the type empty, while key
        // 1 still works.
        chooser.previsualizarTecla(&e);
        if (c.tipo) {
            EXPECT_EQ(chooser.result(), QDialog::Accepted);
            EXPECT_EQ(chooser.tipoEscolhido, QString::fromLatin1(c.tipo));
        } else {
            EXPECT_TRUE(chooser.tipoEscolhido.isEmpty());
        }
    }
}

TEST_F(PassosOS, PecasVoltamAoEstoqueDaFilialDaOrdem)
{
    // CAIXA12 keeps no stock of its own: PRODUTO_BAIXA names the pen and QTDE_BAIXA_PROD says 12
    // per box, so 2 boxes give back 24 pens, taking 120 to 144.
    executarSql({
        "INSERT INTO PRODUTOS (CODIGO, NOME, TIPO, ESTOQUE_ATUAL_FILIAL1, PRODUTO_BAIXA, QTDE_BAIXA_PROD) VALUES "
        "('CAIXA12', 'CAIXA COM 12', 'P', 0, '000000002.75', 12)",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, STATUS) VALUES (7, 'OS', 'OS01-9', 1, "
        "'F')",
        "INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE) VALUES (7, 1, '000000003.52', 2.5)",
        "INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE) VALUES (7, 2, 'CAIXA12', 2)",
    });
    // An order closed before the ledger began: its parts come back by the stock rule.
    documentosAnterioresAoRazao();
    const DadosOS dados = CarregaDadosParaQuerys(7);
    ASSERT_EQ(dados.itens.size(), 2);
    {
        // The inner block ends the unit of work before the stock is read, so the figures below are
        // the committed ones.
        UnidadeDeTrabalho unidade;
        EXPECT_TRUE(ExtornaItensOS(dados.itens, 7, unidade));
        unidade.commit();
    }
    EXPECT_EQ(estoque("000000003.52"), Decimal::fromString(u"42.5"));
    EXPECT_EQ(estoque("000000002.75"), Decimal(144)) << "a box returns its 12 units each";
    EXPECT_EQ(estoque("CAIXA12"), Decimal(0));
}

} // namespace
} // namespace pellurix
