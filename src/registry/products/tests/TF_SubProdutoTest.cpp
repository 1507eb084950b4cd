/*
 * Drives the sub-product registration and lookup screens by calling their handlers directly, then
 * checks the result both in the screen fields and by SQL on the test database. Replies to message
 * boxes are queued before the handler that asks for them, and each test ends by requiring that no
 * unexpected message appeared. The first test carries one record through insert, save, branch
 * change and delete, so its steps depend on their order.
 */
#include "registry/products/forms/TF_SubProduto.h"

#include "shared/data/SqlGenerico.h"
#include "testsupport/AmbienteTeste.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>

namespace pellurix {
namespace {

class TelaSubProduto : public BancoTeste {
protected:
    // Does nothing unless PELLURIX_CAPTURAS names a folder, so ordinary runs write no images. The
    // folder is created on demand and the result of the save is not checked, so a failed capture
    // does not fail a test.
    static void capturar(QWidget& janela, const char* nome)
    {
        const QString pasta = qEnvironmentVariable("PELLURIX_CAPTURAS");
        if (pasta.isEmpty())
            return;
        QDir().mkpath(pasta);
        janela.grab().save(pasta + QLatin1Char('/') + QString::fromLatin1(nome) + QStringLiteral(".png"));
    }
};

// Novo, the supplier found by Enter, a stock typed in branch 2; after the save the code is the
// generator's, and choosing branch 1 shows that branch's stock.
TEST_F(TelaSubProduto, NovoComFornecedorEEstoqueDeOutraFilial)
{
    TF_SubProduto tela;
    tela.show();
    tela.BtnNovoClick();
    EXPECT_FALSE(tela.texto(QStringLiteral("C_Cadastro")).trimmed().isEmpty());
    tela.definirTexto(QStringLiteral("C_Nome"), QStringLiteral("ARRUELA"));
    tela.definirTexto(QStringLiteral("C_Forn"), QStringLiteral("1"));
    tela.C_FornEnter();
    EXPECT_EQ(tela.C_Nome_for->text(), QStringLiteral("DIVERSOS"));
    // Typed with a decimal comma. Leaving the field with a purchase price filled in is what
    // disables the dollar price.
    tela.definirTexto(QStringLiteral("C_PcoCompra"), QStringLiteral("2,5"));
    tela.C_PcoCompraExit();
    EXPECT_FALSE(tela.controle(QStringLiteral("C_PcoCompraDolar"))->isEnabled());
    // Index 1 is the second branch, so the 40 typed next must land in ESTOQUE_ATUAL_FILIAL2, read
    // back below as 40.00.
    tela.CB_Estoque_Filial->setCurrentIndex(1);
    tela.C_Estoque->setText(QStringLiteral("40"));
    capturar(tela, "subproduto-cadastro");
    tela.BtnGravarClick();
    ASSERT_EQ(tela.estado(), EstadoCadastro::Navegando);
    const QString codigo = tela.texto(QStringLiteral("C_Cod"));
    EXPECT_EQ(codigo, QStringLiteral("2"));
    EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("select NOME || '/' || ESTOQUE_ATUAL_FILIAL2 from SUB_PRODUTO where "
                                                "CODIGO = ?"),
                  { codigo })
                  .toString(),
        QStringLiteral("ARRUELA/40.00"));
    EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("select DESATIVADO from SUB_PRODUTO where CODIGO = ?"), { codigo }),
        QStringLiteral("N"));
    tela.CB_Estoque_Filial->setCurrentIndex(0);
    tela.CB_Estoque_FilialChange();
    EXPECT_EQ(tela.C_Estoque->text(), QStringLiteral("0,0000"));

    // The answer has to be queued before the click, because the delete handler asks its question
    // while it runs.
    mensagens().responder(RespSim);
    tela.BtnExcluirClick();
    EXPECT_EQ(mensagens().registros().last().texto, QStringLiteral("Deseja realmente excluir o sub-produto |ARRUELA?"));
    EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("select count(*) from SUB_PRODUTO where CODIGO = ?"), { codigo }),
        QStringLiteral("0"));

    // The default sub-product is neither changed nor deleted.
    tela.definirTexto(QStringLiteral("C_Cod"), QStringLiteral("1"));
    mensagens().responder(RespOK);
    tela.BtnEditarClick();
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("é default (padrão) do sistema")));
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
}

TEST_F(TelaSubProduto, ConsultaPorCodigoENadaEncontrado)
{
    TF_Cons_SubProduto consulta;
    consulta.show();
    capturar(consulta, "subproduto-consulta");
    // The list is already filled when the screen opens; no filter has been run at this point.
    ASSERT_GE(consulta.modelo().rowCount(), 1);
    consulta.Edit_Consultar_Grid->setText(QStringLiteral("NAO EXISTE"));
    mensagens().responder(RespOK);
    consulta.Filtra_SubProdutos();
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Nada encontrado pelo campo Nome")));
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
}

} // namespace
} // namespace pellurix
