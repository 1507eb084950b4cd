#include "shared/produtos/ProdutoPadrao.h"

#include "shared/core/Sessao.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "testsupport/AmbienteTeste.h"

namespace pellurix {
namespace {

class ProdutoPadrao : public BancoTeste {
protected:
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

    mensagens().responder(RespOK);
    UnidadeDeTrabalho unidade;
    EXPECT_FALSE(Insere_Produto_Trib_Padrao(unidade, codigo)) << "the branch already has its row";
    EXPECT_TRUE(mensagens().registros().last().texto.startsWith(
        QStringLiteral("Um erro ocorreu ao inserir ProdutoTrib: 000000002.75. Informe ao suporte")));
}

TEST_F(ProdutoPadrao, PrecoComChaveRealinhadaEVirgulaDecimal)
{
    {
        UnidadeDeTrabalho unidade;
        ExcluiRegistro(QStringLiteral("PCO_PROD"), Condicao(QStringLiteral(" where CHAVE > ?"), { 0 }), unidade);
        unidade.commit();
    }
    QString chave;
    {
        UnidadeDeTrabalho unidade;
        ASSERT_TRUE(Insere_Preco_Produto(unidade, QStringLiteral("000000002.75"), QStringLiteral("1.234,56")));
        unidade.commit();
    }
    EXPECT_EQ(preco(QStringLiteral("000000002.75"), &chave), QStringLiteral("1234.56000000"));
    EXPECT_EQ(chave, QStringLiteral("1")) << "empty table: the sequence restarts at 0";
    {
        UnidadeDeTrabalho unidade;
        AlteraRegistro(QStringLiteral("PCO_PROD"), QStringLiteral("CHAVE"), 500,
            Condicao(QStringLiteral(" where CHAVE = ?"), { 1 }), unidade);
        ASSERT_TRUE(Insere_Preco_Produto(unidade, QStringLiteral("000000003.52"), QStringLiteral("21,9")));
        unidade.commit();
    }
    EXPECT_EQ(preco(QStringLiteral("000000003.52"), &chave), QStringLiteral("21.90000000"));
    EXPECT_EQ(chave, QStringLiteral("501"));
}

} // namespace
} // namespace pellurix
