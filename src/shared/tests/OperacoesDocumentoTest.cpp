/*
 * Runs three operations on sale documents against the test database: receiving a fiscal coupon,
 * cancelling a document and deleting empty duplicates. Each test seeds its rows with plain SQL,
 * calls the operation and reads the stored columns back as text through the fixture's helpers.
 * Receipt and cancellation work inside a unit of work that the test commits, and both are called
 * twice to show that repeating them changes nothing more. The clean-up of duplicates receives no
 * unit, and its log is checked as well as the tables.
 */
#include "shared/vendas/OperacoesDocumento.h"

#include "shared/config/Configuracao.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/estoque/Estoque.h"
#include "testsupport/AmbienteTeste.h"

#include <QDirIterator>
#include <QFile>
#include <QSqlQuery>

namespace pellurix {
namespace {

// The seed statements spell this code out again in their SQL, so a change here has to be made
// there too.
const char* kProduto = "000000002.75";

// The helpers return every column as text, which lets a test join several short columns and
// compare them in one go, as in "SF1234".
class OperacoesDocumento : public BancoTeste {
protected:
    // The column name is pasted into the SQL, because a column cannot be a bound parameter; pass
    // only literals. The key is bound.
    QString campo(int chave, const char* coluna)
    {
        return textoDoCampoDe(QStringLiteral("select ") + QLatin1String(coluna)
                + QStringLiteral(" from VEN_BASIC where CHAVE_TABELA = ?"),
            chave);
    }
    // Gives the first column of the first row. A query without rows returns a marker instead of
    // empty text, so a missing document is not mistaken for a blank column; existe() depends on
    // that.
    QString textoDoCampoDe(const QString& sql, const QVariant& valor)
    {
        QSqlQuery q = Executa_Select(sql, { valor });
        return q.next() ? textoDoCampo(q, 0) : QStringLiteral("<sem linha>");
    }
    bool existe(int chave) { return campo(chave, "CHAVE_TABELA") != QLatin1String("<sem linha>"); }
    // Everything the miscellaneous logs of the installation hold.
    QString logsDiversos()
    {
        QString texto;
        // The iterator promises no order across files and subfolders, so callers may only count or
        // search phrases, not rely on their sequence.
        QDirIterator arquivos(pasta(QStringLiteral("LogPellu/Diversos")), QDir::Files, QDirIterator::Subdirectories);
        while (arquivos.hasNext()) {
            QFile arquivo(arquivos.next());
            if (arquivo.open(QIODevice::ReadOnly))
                texto += QString::fromLatin1(arquivo.readAll());
        }
        return texto;
    }
};

TEST_F(OperacoesDocumento, RecebimentoDoCupomUmaVezSoBaixaOEstoque)
{
    // Sub-product 1 is used twice per unit of the product, so its stock has to move along with it.
    // Document 299 carries the number PED01-5 that each coupon below names in ORIGEM_DOC, which is
    // how the receipt finds the order to link.
    executarSql({
        "UPDATE PRODUTOS SET ESTOQUE_ATUAL_FILIAL1 = 10 WHERE CODIGO = '000000002.75'",
        "UPDATE SUB_PRODUTO SET ESTOQUE_ATUAL_FILIAL1 = 20 WHERE CODIGO = '1'",
        "INSERT INTO SUB_PRODUTO_ITENS (CODIGO_PRODUTO, CODIGO_SUB_PRODUTO, QTDE_UTILIZADA) VALUES ('000000002.75', "
        "'1', 2)",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL) VALUES (299, 'PED', 'PED01-5', 1)",
    });
    // The stock runs on from row to row, so the order of the cases matters: 10 - 1,25 = 8,75 after
    // the first, 8,75 - 1,25 = 7,5 after the second, and no change in the last two. Either setting
    // alone makes the receipt of a PED lower the stock; with neither it stays, and for the ECF row
    // it stays even with both on.
    const struct {
        const char* tipo;
        const char* baixar; // Imp_Fiscal-Baixar_Estoque
        const char* aposCaixa; // Imp_Fiscal-Bx_Est_Apos_Rec_Cx
        int chave;
        const char* estoque; // product's stock after two receipts of 1,25
    } casos[] = {
        { "PED", "S", "N", 300, "8.75" },
        { "PED", "N", "S", 301, "7.5" },
        { "PED", "N", "N", 302, "7.5" },
        { "ECF", "S", "S", 303, "7.5" },
    };
    for (const auto& c : casos) {
        ConfigGrava(QStringLiteral("Imp_Fiscal-Baixar_Estoque"), QLatin1String(c.baixar), QStringLiteral("N"));
        ConfigGrava(QStringLiteral("Imp_Fiscal-Bx_Est_Apos_Rec_Cx"), QLatin1String(c.aposCaixa), QStringLiteral("N"));
        const QString chave = QString::number(c.chave);
        {
            // The document is committed in a unit of its own, so the receipts below find it
            // already stored.
            UnidadeDeTrabalho u;
            InsereRegisto(QStringLiteral("VEN_BASIC"),
                { "CHAVE_TABELA", "TIPO_DOC", "NR_PED_ORC_OS", "FILIAL", "RECEBIDO", "STATUS", "ORIGEM_DOC" },
                { c.chave, c.tipo, QStringLiteral("DOC-") + chave, 1, "N", "A", "PED01-5" }, u);
            // 1250 units with 3 decimals is 1,250, built without a double.
            InsereRegisto(QStringLiteral("VEN_ITENS"), { "CHAVE_TABELA", "ORDEM", "CODIGO_PRODUTO", "QTDE" },
                { c.chave, 1, kProduto, QVariant::fromValue(Decimal::fromUnidades(1250, 3)) }, u);
            u.commit();
        }
        // Both receipts must answer true, but only the first may move the stock. Lowering it twice
        // would leave 7,5 instead of 8,75 in the first case.
        for (int vez = 0; vez < 2; ++vez) {
            UnidadeDeTrabalho u;
            EXPECT_TRUE(Registra_Recebimento_Cupom(c.chave, QDate(2026, 12, 14), u, QStringLiteral("1234")));
            u.commit();
        }
        // normalizado() drops trailing zeros, so the text matches the table whatever scale the
        // stored column has.
        EXPECT_EQ(Estoque_Produto_Filial(QLatin1String(kProduto), 1).normalizado().toString(), QLatin1String(c.estoque))
            << c.chave;
        EXPECT_EQ(campo(c.chave, "RECEBIDO") + campo(c.chave, "STATUS") + campo(c.chave, "NR_CUPOM_FISCAL"),
            QStringLiteral("SF1234"));
        EXPECT_EQ(campo(c.chave, "DATA_QUITACAO"), QStringLiteral("14/12/2026"));
    }
    EXPECT_EQ(campo(299, "VINCULO_DOC"), QStringLiteral("1234")) << "the order is linked to its coupon";
    // 1,25 x 2 of the sub-product left with each receipt that moved the stock.
    EXPECT_EQ(Estoque_SubProduto_Filial(QStringLiteral("1"), 0).normalizado().toString(), QStringLiteral("15"));
}

TEST_F(OperacoesDocumento, CancelamentoUmaVezSo)
{
    // Starts out received, closed and paid, so that each column the cancellation has to reset
    // holds something to lose.
    executarSql({
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, RECEBIDO, CANCELADO, VENDA, "
        "DATA_QUITACAO, DATA_FECHAMENTO, FORMA_PGTO, STATUS) VALUES (310, 'PED', 'PED01-9', 1, 'S', 'N', 'S', "
        "'2026-12-01', '2026-12-01', 'DIN', 'F')",
    });
    {
        UnidadeDeTrabalho u;
        EXPECT_TRUE(Cancela_Documento_Venda(310, u));
        u.commit();
    }
    // In order: no longer received, cancelled, no longer a sale, and STATUS left at F.
    EXPECT_EQ(campo(310, "RECEBIDO") + campo(310, "CANCELADO") + campo(310, "VENDA") + campo(310, "STATUS"),
        QStringLiteral("NSNF"));
    // Joined text is empty only if all three columns are empty, so one comparison covers both
    // dates and the payment form.
    EXPECT_EQ(campo(310, "DATA_QUITACAO") + campo(310, "DATA_FECHAMENTO") + campo(310, "FORMA_PGTO"), QString());

    // Cancelled already: a second cancellation writes nothing.
    executarSql({ "UPDATE VEN_BASIC SET RECEBIDO = 'S' WHERE CHAVE_TABELA = 310" });
    {
        UnidadeDeTrabalho u;
        EXPECT_TRUE(Cancela_Documento_Venda(310, u));
        u.commit();
    }
    // The S put back by hand works as a marker: the first cancellation turned this column to N, so
    // a second one that wrote again would do the same here.
    EXPECT_EQ(campo(310, "RECEBIDO"), QStringLiteral("S"));
}

TEST_F(OperacoesDocumento, DuplicadosVaziosDeHojeSaoExcluidos)
{
    // A row is deleted only if its number occurs more than once among today's documents and it has
    // neither items nor services. Each group of rows below varies one of these conditions.
    executarSql({
        // PED01-7: one copy with an item (kept), one empty that got its client row (deleted).
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, DATA_EMISSAO) "
        "VALUES (401, 'PED', 'PED01-7', 1, CURRENT_DATE)",
        "INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE) VALUES (401, 1, '000000002.75', 1)",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, DATA_EMISSAO) "
        "VALUES (402, 'PED', 'PED01-7', 1, CURRENT_DATE)",
        "INSERT INTO VEN_ORCA (CHAVE_TABELA, CLIENTE) VALUES (402, 'CONSUMIDOR')",
        "INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VALOR) VALUES (402, 1, 1, 0)",
        // PED01-8: both empty, both deleted.
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, DATA_EMISSAO) "
        "VALUES (403, 'PED', 'PED01-8', 1, CURRENT_DATE)",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, DATA_EMISSAO) "
        "VALUES (404, 'PED', 'PED01-8', 1, CURRENT_DATE)",
        // OS01-3: a service order with services and no item is not empty.
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, DATA_EMISSAO) "
        "VALUES (405, 'OS', 'OS01-3', 1, CURRENT_DATE)",
        "INSERT INTO VEN_SERV (CHAVE_TABELA, ORDEM) VALUES (405, 1)",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, DATA_EMISSAO) "
        "VALUES (406, 'OS', 'OS01-3', 1, CURRENT_DATE)",
        "INSERT INTO VEN_SERV (CHAVE_TABELA, ORDEM) VALUES (406, 1)",
        // PED01-6 doubled yesterday, and PED01-9 single today: not this clean-up's business.
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, DATA_EMISSAO) "
        "VALUES (407, 'PED', 'PED01-6', 1, CURRENT_DATE - 1)",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, DATA_EMISSAO) "
        "VALUES (408, 'PED', 'PED01-6', 1, CURRENT_DATE - 1)",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, DATA_EMISSAO) "
        "VALUES (409, 'PED', 'PED01-9', 1, CURRENT_DATE)",
    });
    // No unit is passed, so there is nothing for the test to commit; the log checked below reports
    // the commits.
    EXPECT_TRUE(Exclui_Pedidos_Duplicados_Sem_Itens());
    // Three documents go, 402 to 404, and the log counts further down rest on that number.
    const struct {
        int chave;
        bool fica;
    } casos[] = { { 401, true }, { 402, false }, { 403, false }, { 404, false }, { 405, true }, { 406, true },
        { 407, true }, { 408, true }, { 409, true } };
    for (const auto& c : casos)
        EXPECT_EQ(existe(c.chave), c.fica) << c.chave;
    // The client row has to go with its document, or it would be left without an owner.
    EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("select count(*) from VEN_ORCA where CHAVE_TABELA = 402")).toInt(), 0);
    const QString log = logsDiversos();
    // One line for each deleted document and one for each commit. The text was read before the
    // second run, so the phrase for "nothing to delete" must still be absent.
    EXPECT_EQ(log.count(QStringLiteral("SEM NENHUM ITEM")), 3);
    EXPECT_EQ(log.count(QStringLiteral("Commitou exclusao de duplicidade do pedido sem itens")), 3);
    EXPECT_FALSE(log.contains(QStringLiteral("NAO FOI necessario")));

    // Only OS01-3 is still doubled and nothing of it is empty: the log says so, and the answer is true.
    EXPECT_TRUE(Exclui_Pedidos_Duplicados_Sem_Itens());
    // With 402 gone, 401 is the only PED01-7 and no longer a duplicate.
    EXPECT_TRUE(existe(401));
    // The logs are read again here, because the string taken above is a copy from before this run.
    EXPECT_TRUE(logsDiversos().contains(QStringLiteral("OK, NAO FOI necessario excluir NENHUM PEDIDO em duplicidade")));
}

} // namespace
} // namespace pellurix
