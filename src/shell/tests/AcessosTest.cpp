#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/seguranca/Acesso.h"
#include "shell/acessos/EditorAcessos.h"
#include "shell/acessos/TabelaAcessos.h"
#include "shell/acessos/forms/TF_Acessos.h"
#include "shell/tests/UsuariosTeste.h"
#include "testsupport/OutraConexao.h"

#include <QComboBox>
#include <QListWidget>
#include <QSet>

namespace pellurix {
namespace {

TEST(Acessos, Catalogo)
{
    const QStringList codigos = Codigos_Acesso();
    EXPECT_EQ(codigos.size(), 365);
    EXPECT_EQ(QSet<QString>(codigos.begin(), codigos.end()).size(), 365);
    EXPECT_STREQ(Tabela_Acessos()[0].codigo, "CODIGO");
    EXPECT_EQ(codigos.first(), QStringLiteral("FIL_NOVO"));
    EXPECT_EQ(codigos.last(), QStringLiteral("VISTOT_CONS_VEN"));
    for (const QString& c : codigos)
        EXPECT_LE(c.size(), 15) << c.toStdString();

    const struct {
        const char *busca, *valor, *resultado, *esperado;
    } casos[] = {
        { "CODIGO", " ped_criar ", "NOME", "Criar novo pedido" },
        { "codigo", "FUN_LOGF12", "nome", "Efetuar logon na filial 12" },
        { "CODIGO", "PED_RE-IMP", "COD_SECAO", "ROT_DIA_PED_ORC" },
        { "CODIGO", "NOP_EDIT", "SECAO", "Cadastros / Naturezas de operação" },
        { "NOME", "criar novo pedido", "CODIGO", "PED_CRIAR" },
        // The first row wins when two share a description.
        { "NOME", "Emitir giro de vendas por cliente", "CODIGO", "RL_GV_CLI" },
        // An unknown column name means the code column.
        { "QUALQUER", "CLI_CONS", "NOME", "Consultar cliente" },
        { "CODIGO", "CLI_CONS", "OUTRA", "CLI_CONS" },
        { "CODIGO", "TROCA", "NOME", "" },
        { "CODIGO", "", "NOME", "" },
    };
    for (const auto& c : casos)
        EXPECT_EQ(Busca_Dado_Acesso(
                      QString::fromLatin1(c.busca), QString::fromLatin1(c.valor), QString::fromLatin1(c.resultado)),
            QString::fromUtf8(c.esperado))
            << c.valor;
    EXPECT_EQ(Indice_Coluna_Acesso(QStringLiteral(" conceder ")), 6);
    EXPECT_EQ(Indice_Coluna_Acesso(QStringLiteral("ORDEM")), 1);
}

TEST(Acessos, ListasDoEditor)
{
    const QList<ListaAcessos> listas = Gera_Acessos();
    EXPECT_EQ(listas.size(), 51);
    QStringList codigos;
    for (const ListaAcessos& l : listas) {
        for (const ItemAcesso& item : l.itens) {
            EXPECT_EQ(item.texto.indexOf(QLatin1Char('|')), 52);
            codigos << Codigo_Do_Item(item.texto);
        }
    }
    // Every code has its place, except the one of a section without a list.
    QStringList esperados = Codigos_Acesso();
    esperados.removeAll(QStringLiteral("NFE_NOVO"));
    codigos.sort();
    esperados.sort();
    EXPECT_EQ(codigos, esperados);
    const auto lista = [&](const char* nome) {
        for (const ListaAcessos& l : listas) {
            if (l.nome == QLatin1String(nome))
                return l;
        }
        return ListaAcessos {};
    };
    EXPECT_EQ(lista("CLB_Arquivos_Natureza").itens.size(), 8); // CFOP and natures share one section
    EXPECT_EQ(lista("CLB_Relatorio_Financeiro").itens.size(), 6 + 10 + 1 + 4);
    EXPECT_EQ(Secao_Da_Lista(lista("CLB_Relatorio_Financeiro")), QStringLiteral("REL_FINAN"));
    // A long description is cut in the list and whole in the catalogue.
    const QString longa = Descricao_Acesso(QStringLiteral("PED_CHQ_DEV_A"));
    EXPECT_GT(longa.size(), 52);
    EXPECT_EQ(
        Texto_Item_Acesso(longa, QStringLiteral("PED_CHQ_DEV_A")), longa.left(52) + QStringLiteral("|PED_CHQ_DEV_A|"));
    EXPECT_EQ(Codigo_Do_Item(QStringLiteral("x|PED_RE-IMP|")), QStringLiteral("PED_RE-IMP"));
}

class EditorAcessos : public UsuariosTeste {
protected:
    QStringList linhasDoUsuario(int usuario, QList<int>* filiais = nullptr)
    {
        QStringList codigos;
        QSqlQuery q = Executa_Select(
            QStringLiteral("select CODIGO_ACESSO, FILIAL from ACESSOS where CODIGO_USUARIO = ? order by CODIGO_ACESSO"),
            { usuario });
        while (q.next()) {
            codigos << q.value(0).toString();
            if (filiais)
                *filiais << q.value(1).toInt();
        }
        return codigos;
    }
};

TEST_F(EditorAcessos, RegrasDoDireito)
{
    // A principal user holds every code, also those no list shows.
    EXPECT_EQ(Le_Acesso_Usuario(QStringLiteral("5"), QStringLiteral("TROCA")), QStringLiteral("5"));
    // A grant made while branch 2 was logged on holds on branch 5.
    sessao().iCodigoUsuario = 2;
    sessao().iCodigoFilial = 5;
    EXPECT_TRUE(Verifica_Acesso(QStringLiteral("CLI_CONS"), false));
    EXPECT_FALSE(Verifica_Acesso(QStringLiteral("CLI_NOVO"), false));
}

TEST_F(EditorAcessos, GravarSubstituiAsLinhasDeTodasAsFiliais)
{
    sessao().iCodigoUsuario = 1;
    sessao().iCodigoFilial = 2;
    QList<ListaAcessos> listas = Gera_Acessos();
    Carrega_Acessos(listas, 2);
    EXPECT_EQ(Codigos_Marcados(listas), QStringList({ QStringLiteral("CLI_CONS"), QStringLiteral("FUN_LOGF1") }));

    Marca_Tudo(listas, false);
    for (ListaAcessos& l : listas) {
        for (ItemAcesso& item : l.itens) {
            const QString codigo = Codigo_Do_Item(item.texto);
            item.marcado = codigo == QLatin1String("CLI_EDIT") || codigo == QLatin1String("FUN_LOGF5")
                || codigo == QLatin1String("LST_FACT");
        }
    }
    mensagens().responder(RespOK);
    EXPECT_TRUE(Confirma_Acessos(2, QStringLiteral("N"), listas));
    EXPECT_EQ(mensagens().registros().last().texto, QStringLiteral("Acessos confirmados com sucesso !"));
    QList<int> filiais;
    EXPECT_EQ(linhasDoUsuario(2, &filiais),
        QStringList({ QStringLiteral("CLI_EDIT"), QStringLiteral("FUN_LOGF5"), QStringLiteral("LST_FACT") }));
    EXPECT_EQ(filiais, QList<int>({ 2, 2, 2 }));
    // Keys above every existing one, all different.
    EXPECT_EQ(
        Consulta_Valor_SQL(QStringLiteral("select count(distinct ORDEM) from ACESSOS where ORDEM > 104")).toInt(), 3);

    // Nothing ticked and principal: no rows, and he still holds everything.
    Marca_Tudo(listas, false);
    mensagens().responder(RespOK);
    EXPECT_TRUE(Confirma_Acessos(2, QStringLiteral("P"), listas));
    EXPECT_TRUE(linhasDoUsuario(2).isEmpty());
    EXPECT_TRUE(Verifica_Usuario_Principal(2));
}

TEST_F(EditorAcessos, FalhaAoGravarNaoMudaNada)
{
    sessao().iCodigoFilial = 1;
    QList<ListaAcessos> listas = Gera_Acessos();
    Marca_Tudo(listas, true);
    // A status the column cannot hold fails the last write: the deletes and inserts go back too.
    mensagens().responder(RespOK);
    EXPECT_FALSE(Confirma_Acessos(2, QStringLiteral("NN"), listas));
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("ERRO GRAVAR ACESSOS"));
    EXPECT_TRUE(mensagens().registros().last().texto.endsWith(QStringLiteral("|A Transação será cancelada")));
    EXPECT_EQ(linhasDoUsuario(2), QStringList({ QStringLiteral("CLI_CONS"), QStringLiteral("FUN_LOGF1") }));
}

// Another workstation saving the same user's row while this one saves his rights: this one's save runs again once the
// other committed and stands, with no database text shown.
TEST_F(EditorAcessos, GravacaoDeOutraEstacaoNoMesmoUsuarioRepetida)
{
    sessao().iCodigoFilial = 1;
    QList<ListaAcessos> listas = Gera_Acessos();
    Marca_Tudo(listas, false);
    {
        const teste::OutraConexaoSegura outra(caminhoBanco(),
            QStringLiteral("UPDATE FUNCIONA SET STATUS_USUARIO = 'D' WHERE CODIGO = 2"),
            std::chrono::milliseconds(500));
        mensagens().responder(RespOK);
        EXPECT_TRUE(Confirma_Acessos(2, QStringLiteral("N"), listas));
        EXPECT_TRUE(outra.erro().isEmpty()) << outra.erro().toStdString();
    }
    EXPECT_EQ(mensagens().registros().last().texto, QStringLiteral("Acessos confirmados com sucesso !"));
    EXPECT_TRUE(linhasDoUsuario(2).isEmpty());
    EXPECT_EQ(Status_Usuario(2), QStringLiteral("N"));
}

// The user's row held past the lock wait (a save left open elsewhere): the save asks whether to wait on, and stops
// when told not to, nothing written and no database text shown.
TEST_F(EditorAcessos, LinhaPresaEmOutraEstacaoPerguntaEParaSemGravar)
{
    sessao().iCodigoFilial = 1;
    escreverConfigIB({ QStringLiteral("Database=") + caminhoBanco(), QStringLiteral("User_Name=SYSDBA"),
        QStringLiteral("LockTimeout=1") });
    ASSERT_TRUE(Conecta_Banco_Dados(QStringLiteral("Database"), false));
    QList<ListaAcessos> listas = Gera_Acessos();
    Marca_Tudo(listas, false);
    {
        teste::OutraConexaoSegura outra(caminhoBanco(),
            QStringLiteral("UPDATE FUNCIONA SET STATUS_USUARIO = STATUS_USUARIO WHERE CODIGO = 2"),
            std::chrono::seconds(60));
        mensagens().responder(RespNao);
        EXPECT_FALSE(Confirma_Acessos(2, QStringLiteral("D"), listas));
        outra.soltar();
    }
    ASSERT_EQ(mensagens().registros().size(), 1);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("A gravação está esperando há ")))
        << mensagens().registros().last().texto.toStdString();
    EXPECT_EQ(linhasDoUsuario(2), QStringList({ QStringLiteral("CLI_CONS"), QStringLiteral("FUN_LOGF1") }));
    EXPECT_EQ(Status_Usuario(2), QStringLiteral("N"));
}

TEST_F(EditorAcessos, ImportarETrocarTudoNaTela)
{
    sessao().iCodigoUsuario = 1;
    sessao().iCodigoFilial = 1;
    alvoAcessos().sUsuarioAcessos = QStringLiteral("3");
    TF_Acessos editor;
    editor.show();
    EXPECT_EQ(editor.usuario(), 3);
    EXPECT_EQ(editor.RgStatus->currentIndex(), 0);
    EXPECT_TRUE(Codigos_Marcados(editor.listas()).isEmpty());

    // The toggle ticks everything, then unticks it.
    EXPECT_TRUE(editor.Marca_Tudo());
    EXPECT_EQ(Codigos_Marcados(editor.listas()).size(), 364);
    EXPECT_FALSE(editor.Marca_Tudo());
    EXPECT_TRUE(Codigos_Marcados(editor.listas()).isEmpty());

    // Importing CARLA's ticks: the edited user and his status stay.
    editor.lista(QStringLiteral("CLB_Arquivos_Clientes"))->item(0)->setCheckState(Qt::Checked);
    consultas().escolher({ { QStringLiteral("TabFuncionaConsCODIGO"), 4 },
        { QStringLiteral("TabFuncionaConsNOME"), QStringLiteral("CARLA") } });
    mensagens().responder(RespOK);
    editor.BtnImportarClick();
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("IMPORTAR ACESSOS"));
    EXPECT_EQ(
        Codigos_Marcados(editor.listas()), QStringList({ QStringLiteral("CLI_EXC"), QStringLiteral("FUN_LOGF1") }));
    EXPECT_EQ(editor.usuario(), 3);
    EXPECT_TRUE(linhasDoUsuario(3).isEmpty()); // nothing stored before the confirmation

    mensagens().responder(RespOK);
    editor.BtnOKClick();
    EXPECT_EQ(linhasDoUsuario(3), QStringList({ QStringLiteral("CLI_EXC"), QStringLiteral("FUN_LOGF1") }));
    EXPECT_FALSE(editor.isVisible());
}

} // namespace
} // namespace pellurix
