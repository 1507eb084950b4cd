/*
 * Checks how a product gets its default tax row and its sale price, and how price rows draw their
 * keys from CONFIG_GENERATOR. Writes go through a UnidadeDeTrabalho in a block of its own and are
 * read back after it, because the outcome is settled only when the unit ends: rows stay if commit
 * was called and vanish if not, and the message of a failed insert appears then. The last test
 * repeats the price inserts on a server while a second connection draws from the same generator.
 */
#include "shared/produtos/ProdutoPadrao.h"

#include "shared/core/Sessao.h"
#include "shared/data/DadosCad.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/seguranca/Cifra.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/ServidorFirebird.h"

#include <QFile>
#include <QSqlError>

namespace pellurix {
namespace {

class ProdutoPadrao : public BancoTeste {
protected:
    // Reads the first price row of the product as decimal text, with eight places in these tests.
    // Without a row it returns an empty string and leaves chave untouched, so a reused variable
    // would still hold the previous key.
    QString preco(const QString& codigo, QString* chave = nullptr)
    {
        QSqlQuery q = Executa_Select(
            QStringLiteral("select CHAVE, PRECO_VENDA from PCO_PROD where CODIGO_PRODUTO = ?"), { codigo });
        if (!q.next())
            return {};
        if (chave)
            *chave = q.value(0).toString();
        return decimalDoCampo(q, 1).toString();
    }
};

TEST_F(ProdutoPadrao, LinhaTributariaSoDaFilialLogada)
{
    const QString codigo = QStringLiteral("000000002.75");
    const Condicao doProduto(QStringLiteral(" AND CODIGO_PRODUTO = ?"), { codigo });
    {
        UnidadeDeTrabalho unidade;
        // Any tax row the product already has is removed in the same unit, so the insert below
        // starts from none and must succeed.
        ExcluiRegistro(QStringLiteral("PRODUTOS_TRIB"),
            Condicao(QStringLiteral(" where CODIGO_PRODUTO = ?"), { codigo }), unidade);
        ASSERT_TRUE(Insere_Produto_Trib_Padrao(unidade, codigo));
        unidade.commit();
    }
    EXPECT_EQ(MostraCampo_Count(QStringLiteral("PRODUTOS_TRIB"), QStringLiteral("CODIGO_PRODUTO"), doProduto),
        QStringLiteral("1"));
    EXPECT_EQ(MostraCampo_Num(QStringLiteral("PRODUTOS_TRIB"), QStringLiteral("CODIGO_PRODUTO"), codigo,
                  QStringLiteral("CODIGO_FILIAL")),
        QStringLiteral("1"));
    EXPECT_EQ(MostraCampo_Txt(QStringLiteral("PRODUTOS_TRIB"), QStringLiteral("CODIGO_PRODUTO"), codigo,
                  QStringLiteral("CODIGO_TRIBUTO")),
        QStringLiteral("01"));

    // The answer is queued before the block because the message box opens at its closing brace,
    // when the unit is destroyed.
    mensagens().responder(RespOK);
    {
        UnidadeDeTrabalho unidade;
        // The row committed above makes this second insert fail; nothing is shown while the
        // transaction is still open.
        EXPECT_FALSE(Insere_Produto_Trib_Padrao(unidade, codigo)) << "the branch already has its row";
        EXPECT_TRUE(mensagens().registros().isEmpty()) << "told once the transaction ends";
    }
    ASSERT_EQ(mensagens().registros().size(), 1);
    EXPECT_TRUE(mensagens().registros().last().texto.startsWith(
        QStringLiteral("Um erro ocorreu ao inserir ProdutoTrib: 000000002.75. Informe ao suporte")));
}

TEST_F(ProdutoPadrao, PrecoComChaveRealinhadaEVirgulaDecimal)
{
    {
        UnidadeDeTrabalho unidade;
        // The condition takes in all positive keys, which empties the table for the key check
        // below.
        ExcluiRegistro(QStringLiteral("PCO_PROD"), Condicao(QStringLiteral(" where CHAVE > ?"), { 0 }), unidade);
        unidade.commit();
    }
    QString chave;
    {
        UnidadeDeTrabalho unidade;
        // The price is typed text with a dot for thousands and a comma for decimals: 1.234,56 must
        // be stored as 1234.56.
        ASSERT_TRUE(Insere_Preco_Produto(unidade, QStringLiteral("000000002.75"), QStringLiteral("1.234,56")));
        unidade.commit();
    }
    EXPECT_EQ(preco(QStringLiteral("000000002.75"), &chave), QStringLiteral("1234.56000000"));
    EXPECT_EQ(chave, QStringLiteral("1")) << "empty table: the sequence restarts at 0";
    {
        UnidadeDeTrabalho unidade;
        // Moving the only row from key 1 to 500 puts the table ahead of the last key handed out.
        // The next insert must give 501, not 2, and it has to see the 500 within its own unit,
        // since nothing is committed yet.
        AlteraRegistro(QStringLiteral("PCO_PROD"), QStringLiteral("CHAVE"), 500,
            Condicao(QStringLiteral(" where CHAVE = ?"), { 1 }), unidade);
        ASSERT_TRUE(Insere_Preco_Produto(unidade, QStringLiteral("000000003.52"), QStringLiteral("21,9")));
        unidade.commit();
    }
    EXPECT_EQ(preco(QStringLiteral("000000003.52"), &chave), QStringLiteral("21.90000000"));
    EXPECT_EQ(chave, QStringLiteral("501"));
}

TEST_F(ProdutoPadrao, GeradorDeChavesSoAvanca)
{
    // A gen_id step of 0 reads the generator without advancing it, so looking at the value does
    // not disturb the test.
    const auto gerador = [] {
        return Consulta_Valor_SQL(QStringLiteral("select gen_id(CONFIG_GENERATOR, 0) from rdb$database")).toLongLong();
    };
    Avanca_Generator_Ate(QStringLiteral("CONFIG_GENERATOR"), 900);
    EXPECT_EQ(gerador(), 900);
    {
        UnidadeDeTrabalho unidade;
        // This price draws 901 from the generator at 900. The unit ends without commit, so the row
        // goes, but Firebird generators stand outside transactions and the 901 stays used.
        ASSERT_TRUE(Insere_Preco_Produto(unidade, QStringLiteral("000000003.52"), QStringLiteral("1,00")));
    } // rolled back
    EXPECT_EQ(gerador(), 901) << "a price below the generator does not move it back; nor does the rollback";
    Avanca_Generator_Ate(QStringLiteral("CONFIG_GENERATOR"), 950);
    // Asking for 10 after 950 must change nothing: lowering the generator could hand out keys that
    // rows already hold.
    Avanca_Generator_Ate(QStringLiteral("CONFIG_GENERATOR"), 10);
    EXPECT_EQ(gerador(), 950);
}

// Two workstations on one server: one registers prices while the other copies settings with keys from the
// same generator, their transactions overlapping. No key is handed out twice and every row stays.
TEST_F(ProdutoPadrao, DuasEstacoesPrecosEConfiguracoesAoMesmoTempo)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    ServidorFirebirdTeste servidor;
    ASSERT_TRUE(servidor.iniciar()) << servidor.erro().toStdString();
    const QString arquivo = pasta(QStringLiteral("SERVIDOR.FDB"));
    ASSERT_TRUE(QFile::copy(bancoModelo(), arquivo));
    // QFile::copy carries the permissions of the source over, so the copy is made writable even if
    // the model is read-only.
    QFile::setPermissions(arquivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The connection settings must be written before Conecta_Banco_Dados; the password goes in as
    // the output of Cifra_Segredo, not as plain text.
    escreverConfigIB({ QStringLiteral("Database=") + servidor.endereco(arquivo), QStringLiteral("User_Name=SYSDBA"),
        QStringLiteral("Password=") + Cifra_Segredo(servidor.senha()) });
    ASSERT_TRUE(Conecta_Banco_Dados(QStringLiteral("Database"), false));
    {
        // The clone is a connection with a transaction of its own, playing the second workstation.
        // The block around it makes this handle go out of scope before removeDatabase, since Qt
        // warns about a connection still in use.
        QSqlDatabase estacao2 = QSqlDatabase::cloneDatabase(banco(), QStringLiteral("ESTACAO2"));
        ASSERT_TRUE(estacao2.open()) << estacao2.lastError().text().toStdString();
        // The generator stands above the settings' keys, as a copy of a branch's settings leaves it; the
        // prices' keys are far below.
        Consulta_Valor_SQL(QStringLiteral(
            "select gen_id(CONFIG_GENERATOR, (select max(CHAVE_CONFIG) from CONFIG)) from rdb$database"));
        const auto contar = [](const char* sql) { return Consulta_Valor_SQL(QString::fromLatin1(sql)).toInt(); };
        const int precos = contar("select count(*) from PCO_PROD");
        const int configuracoes = contar("select count(*) from CONFIG");
        const int rodadas = 10;
        for (int i = 0; i < rodadas; ++i) {
            // The order makes the transactions overlap: the price is inserted and left
            // uncommitted, the other station begins, inserts and commits, and only then does the
            // price commit. Both draw from CONFIG_GENERATOR in between.
            UnidadeDeTrabalho unidade;
            ASSERT_TRUE(Insere_Preco_Produto(unidade, QStringLiteral("000000002.75"), QString::number(i + 1)));
            ASSERT_TRUE(estacao2.transaction());
            QSqlQuery copia(estacao2);
            ASSERT_TRUE(copia.prepare(QStringLiteral("insert into CONFIG (CHAVE_CONFIG, SECAO_CAMPO, CONTEUDO, FILIAL) "
                                                     "values (gen_id(CONFIG_GENERATOR, 1), ?, 'S', 1)")));
            copia.addBindValue(QStringLiteral("TESTE-COPIA_%1").arg(i));
            EXPECT_TRUE(copia.exec()) << copia.lastError().text().toStdString();
            // The statement is finished first, so no active query is held across the commit of its
            // connection.
            copia.finish();
            ASSERT_TRUE(estacao2.commit()) << estacao2.lastError().text().toStdString();
            unidade.commit();
        }
        // The counts are compared with those taken before the loop, so rows already in the model
        // do not matter: ten rounds add ten rows to both tables.
        EXPECT_EQ(contar("select count(*) from PCO_PROD"), precos + rodadas);
        EXPECT_EQ(contar("select count(*) from CONFIG"), configuracoes + rodadas);
        estacao2.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("ESTACAO2"));
    // The main connection is closed here because servidor is destroyed on leaving the function,
    // and the connection should not outlive its server.
    F_DadosCad()->fechar();
}

} // namespace
} // namespace pellurix
