/*
 * Exercises authorisation by another user's password, the technician's lock, the discount limit,
 * the loss of rights on being disabled, and the window listing an order's items. Each dialog test
 * follows one order: message answers and typed entries are queued, the function under test runs
 * and consumes them, then the records of both are read back. The session carries the result too:
 * the logged-on user is what gets checked, and iCodigoAutorizador receives whoever authorised.
 * Since the records accumulate, tests clear them before reading by index or expecting none.
 */
#include "platform/Relogio.h"
#include "shared/core/Sessao.h"
#include "shared/dialogos/Autorizacao.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "shared/seguranca/Acesso.h"
#include "shared/seguranca/JanelasAcesso.h"
#include "shell/autorizacao/TecnicoSuporte.h"
#include "shell/autorizacao/forms/TF_VenOrcaAcesUsu1.h"
#include "shell/forms/ProgramaPrincipal.h"
#include "shell/tests/UsuariosTeste.h"

#include <QLabel>
#include <QTableWidget>

namespace pellurix {
namespace {

class Autoriza : public UsuariosTeste {
protected:
    void SetUp() override
    {
        // The base runs first and the session is set after it, so whatever it leaves there, the
        // test starts as user 3 on branch 1.
        UsuariosTeste::SetUp();
        sessao().iCodigoUsuario = 3; // BRUNO, who holds nothing
        sessao().iCodigoFilial = 1;
        Instala_Janelas_Acesso(); // the catalogue the dialog quotes
    }
    void TearDown() override
    {
        // Both hooks outlive a single test, so they are cleared here to keep the next one from
        // inheriting them.
        definirJanelaLogon(nullptr);
        definirDescricaoAcesso(nullptr);
        UsuariosTeste::TearDown();
    }
};

// A request for a plain right: neither the manager-only flag nor the discount flag is set, so the
// amount and the payment plan stay at zero.
PedidoAutorizacao direito(const char* acao)
{
    return PedidoAutorizacao { QString::fromLatin1(acao), false, false, Decimal(), 0 };
}

TEST_F(Autoriza, ModosPorTipoDeUsuario)
{
    // The manager request names no right: its flag alone decides, which is why the common user ANA
    // is refused with a text of its own.
    const PedidoAutorizacao gerente { QString(), true, false, Decimal(), 0 };
    // These two requests straddle BETO's 10% limit on plan 1: 10 is accepted and 10.5 refused, so
    // the limit itself is still allowed.
    const PedidoAutorizacao desconto10 { QStringLiteral("DESC_MAIOR"), false, true, Decimal::fromString(u"10"), 1 };
    const PedidoAutorizacao desconto105 { QStringLiteral("DESC_MAIOR"), false, true, Decimal::fromString(u"10.5"), 1 };
    const struct {
        const char* caso;
        PedidoAutorizacao pedido;
        const char* senha;
        int autorizador; // 0: refused
        // Null when the case must show no message at all.
        const char* titulo;
        // Only the beginning of the message is compared with this.
        const char* texto;
    } casos[] = {
        { "principal sem linhas", direito("CLI_EXC"), "GERENTE", 5, nullptr, nullptr },
        { "comum com o direito", direito("CLI_CONS"), "ana", 2, nullptr, nullptr },
        { "comum sem o direito", direito("CLI_EXC"), "BETO", 0, "AUTORIZAÇÃO NEGADA",
            "Prezado usuário BETO-007, |estás tentando autorizar esta transação, |porém você também não tem acesso "
            "para:|[Excluir cliente *]" },
        { "desativado com o direito", direito("CLI_EXC"), "CARLA", 0, "ACESSO NEGADO", "Usuário desativado." },
        { "gerente: desativado", gerente, "ANTIGO", 0, "ACESSO NEGADO", "Usuário desativado." },
        { "senha de ninguém", direito("CLI_EXC"), "XYZ", 0, "ACESSO NEGADO", "Senha inexistente" },
        { "senha em branco", gerente, "", 0, "ACESSO NEGADO", "Senha inexistente" },
        { "gerente: comum", gerente, "ANA", 0, "ACESSO NEGADO",
            "Acesso negado.||Acesso restrito apenas ao gerente de sistema !" },
        { "gerente: principal", gerente, "GERENTE", 5, nullptr, nullptr },
        { "desconto no limite", desconto10, "BETO", 7, nullptr, nullptr },
        { "desconto acima do limite", desconto105, "BETO", 0, "AUTORIZAÇÃO NEGADA",
            "Prezado usuário BETO-007, |estás tentando autorizar esta transação, |porém seu limite de desconto para "
            "este plano de pagamento é:|[10%]" },
        { "desconto: principal tem 100%", desconto105, "GERENTE", 5, nullptr, nullptr },
        // The password the installation gave user 1, never changed by him, authorises nothing.
        { "senha da instalação", desconto105, "1", 0, "ACESSO NEGADO",
            "Esta senha ainda não foi trocada pelo seu usuário e não autoriza nenhuma operação." },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        mensagens().limpar();
        // 99 is no case's expected code, so the check below proves that a success overwrites it
        // and a refusal resets it to 0.
        sessao().iCodigoAutorizador = 99; // left by an earlier operation
        if (c.titulo)
            mensagens().responder(RespOK);
        // The result is empty on a refusal; value_or(0) below turns that into the table's 0, the
        // same value the session must then hold.
        const std::optional<int> autorizador = Confirma_Autorizacao_Acesso(QString::fromUtf8(c.senha), c.pedido);
        EXPECT_EQ(autorizador.value_or(0), c.autorizador);
        EXPECT_EQ(sessao().iCodigoAutorizador, c.autorizador);
        if (c.titulo) {
            // An assertion, not an expectation, because the next lines index the first record.
            ASSERT_EQ(mensagens().registros().size(), 1);
            EXPECT_EQ(mensagens().registros()[0].titulo, QString::fromUtf8(c.titulo));
            EXPECT_TRUE(mensagens().registros()[0].texto.startsWith(QString::fromUtf8(c.texto)))
                << mensagens().registros()[0].texto.toStdString();
        } else {
            EXPECT_TRUE(mensagens().registros().isEmpty());
        }
    }
}

TEST_F(Autoriza, VerificaAcessoPedeAutorizacao)
{
    // A wrong password keeps the dialog open; the manager's then authorises.
    mensagens().responder(RespOK);
    entradas().digitar(QStringLiteral("ana"));
    // Three backspaces remove the "ana" left from the first attempt; without them the field would
    // hold "anagerente".
    entradas().digitar(QStringLiteral("\b\b\bgerente")); // the refused text stays in the field
    EXPECT_TRUE(Verifica_Acesso(QStringLiteral("CLI_EXC"), true));
    EXPECT_EQ(sessao().iCodigoAutorizador, 5);
    // Authorising does not log the manager on: the session still belongs to user 3.
    EXPECT_EQ(sessao().iCodigoUsuario, 3);
    ASSERT_EQ(entradas().registros().size(), 2);
    const PedidoEntrada& pedido = entradas().registros()[0].pedido;
    EXPECT_EQ(pedido.formulario, QStringLiteral("F_AutorizaAcesso"));
    EXPECT_EQ(pedido.rotulo, QStringLiteral("Senha para autorizaçao"));
    // The lines of the dialog name the user who lacks the right, with his code in three digits,
    // and quote the right's description instead of its code.
    EXPECT_EQ(pedido.opcoes,
        QStringList({ QStringLiteral("Acesso negado."), QString(), QStringLiteral("Prezado usuário BRUNO-003,"),
            QStringLiteral("você não tem acesso para :"), QStringLiteral("[Excluir cliente *]") }));

    // Esc: refused, and nobody stays recorded as authoriser.
    entradas().cancelar();
    EXPECT_FALSE(Verifica_Acesso(QStringLiteral("CLI_EXC"), true));

    // The discount goes through the same window.
    entradas().digitar(QStringLiteral("BETO"));
    // 9.99 is below BETO's 10% on plan 1, so his password is enough and his code 7 replaces the
    // previous authoriser.
    EXPECT_TRUE(Verifica_Acesso_Desconto(QStringLiteral("DESC_MAIOR"), true, 1, Decimal::fromString(u"9.99")));
    EXPECT_EQ(sessao().iCodigoAutorizador, 7);
}

TEST_F(Autoriza, TravaDoTecnico)
{
    const QString pergunta = QStringLiteral("ACESSO RESTRITO AOS TÉCNICOS DE SUPORTE");
    // The reseller's password opens it, typed in lower case too; user 2's does not.
    mensagens().responder(RespSim);
    entradas().digitar(QStringLiteral("rev9"));
    EXPECT_TRUE(Autoriza_Acesso_Tecnico(QStringLiteral("Zerar alíquotas")));
    EXPECT_EQ(mensagens().registros()[0].titulo, pergunta);
    // The question and the password window show the operation in upper case, accents included:
    // "alíquotas" becomes "ALÍQUOTAS".
    EXPECT_TRUE(mensagens().registros()[0].texto.contains(QStringLiteral("\"ZERAR ALÍQUOTAS\"")));
    EXPECT_EQ(entradas().registros().last().pedido.titulo, QStringLiteral("Autorizaçao para ZERAR ALÍQUOTAS"));

    mensagens().limpar();
    // Two answers in order: yes to the question, then OK to the refusal, which is therefore record
    // 1 below.
    mensagens().responder({ RespSim, RespOK });
    entradas().digitar(QStringLiteral("ANA"));
    EXPECT_FALSE(Autoriza_Acesso_Tecnico(QStringLiteral("Zerar alíquotas")));
    // Unlike the question, the refusal's title keeps the operation's name as the caller wrote it.
    EXPECT_EQ(mensagens().registros()[1].titulo, QStringLiteral("ERRO! NA AUTORIZAÇAO PARA : Zerar alíquotas"));

    // "Não": no password is asked.
    mensagens().limpar();
    // The passwords of the earlier attempts are still recorded; clearing them lets the empty check
    // below speak for this call alone.
    entradas().limpar();
    mensagens().responder(RespNao);
    EXPECT_FALSE(Autoriza_Acesso_Tecnico(QStringLiteral("Zerar alíquotas")));
    EXPECT_TRUE(entradas().registros().isEmpty());

    // A tagged operation takes only the master password of support, from the installation's settings.
    mensagens().limpar();
    mensagens().responder({ RespSim, RespOK });
    entradas().digitar(QStringLiteral("1"));
    EXPECT_FALSE(Autoriza_Acesso_Tecnico(QStringLiteral("#USER_QUORVANE#Telas antigas")));
    // The tag selects the kind of password and is dropped from the name shown.
    EXPECT_EQ(mensagens().registros()[1].titulo, QStringLiteral("ERRO! NA AUTORIZAÇAO PARA : Telas antigas"));
    mensagens().responder(RespSim);
    entradas().digitar(QStringLiteral("kq6081929364402086"));
    EXPECT_TRUE(Autoriza_Acesso_Tecnico(QStringLiteral("#USER_QUORVANE#Telas antigas")));
}

TEST_F(Autoriza, LimiteDeDesconto)
{
    // The limit depends on employee and payment plan: user 7 has 10 on plan 1 but only the default
    // Decimal on plan 2, while user 1 gets 100 on plan 9.
    EXPECT_EQ(Desconto_Maximo_Funcionario(1, 9), Decimal::fromString(u"100"));
    EXPECT_EQ(Desconto_Maximo_Funcionario(7, 1), Decimal::fromString(u"10"));
    EXPECT_EQ(Desconto_Maximo_Funcionario(7, 2), Decimal());
}

// The technician's lock takes user 1's or the reseller's password as each stands now: the installation's "1" opens
// nothing until user 1 changed it, and a disabled technician opens nothing with his own.
TEST_F(Autoriza, TravaDoTecnicoLeASituacaoDoTecnico)
{
    // One attempt from a clean record, so that a later exibiu() sees only its messages. `recusada`
    // queues the extra OK that a refusal's message needs.
    const auto tentar = [&](const char* senha, bool recusada) {
        mensagens().limpar();
        entradas().limpar();
        mensagens().responder(RespSim);
        if (recusada)
            mensagens().responder(RespOK);
        entradas().digitar(QString::fromLatin1(senha));
        return Autoriza_Acesso_Tecnico(QStringLiteral("Limpeza nos arquivos"));
    };
    EXPECT_FALSE(tentar("1", true)) << "the installation's password opened the lock";
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Esta senha ainda não foi trocada pelo seu usuário")));

    definirSenhas({ { 1, "TEC1" } });
    EXPECT_TRUE(tentar("TEC1", false));
    EXPECT_TRUE(tentar("REV9", false));

    // -2 is the reseller's code. The passwords stay the same, so the refusals below come from the
    // status alone.
    executarSql({ "update FUNCIONA set STATUS_USUARIO = 'D' where CODIGO in (1, -2)" });
    for (const char* senha : { "TEC1", "REV9" }) {
        SCOPED_TRACE(senha);
        EXPECT_FALSE(tentar(senha, true)) << "a disabled technician opened the lock";
        EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Usuário desativado.")));
    }
}

// Rights are read at each check: a user disabled while logged on (a principal one too) loses them at his next
// action, and is not offered another user's authorisation.
TEST_F(Autoriza, DesativadoDuranteASessaoPerdeOsDireitos)
{
    // User 2 holds CLI_CONS by a stored row and user 5 by being principal, so both sources of a
    // right are covered.
    for (const int usuario : { 2, 5 }) {
        SCOPED_TRACE(usuario);
        sessao().iCodigoUsuario = usuario;
        EXPECT_TRUE(Verifica_Acesso(QStringLiteral("CLI_CONS"), false));
        // Both users are disabled in each pass, while the session stays logged on.
        executarSql({ "update FUNCIONA set STATUS_USUARIO = 'D' where CODIGO in (2, 5)" });
        EXPECT_FALSE(Verifica_Acesso(QStringLiteral("CLI_CONS"), false)) << "a disabled user kept his right";
        mensagens().limpar();
        mensagens().responder(RespOK);
        EXPECT_FALSE(Verifica_Acesso(QStringLiteral("CLI_CONS"), true));
        EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Usuário desativado.")));
        EXPECT_TRUE(entradas().registros().isEmpty()) << "no authorisation is offered to a disabled user";
        // Each gets his own status back, N for 2 and P for 5; otherwise the pass for user 5 would
        // fail at its first check.
        executarSql({ "update FUNCIONA set STATUS_USUARIO = 'N' where CODIGO = 2",
            "update FUNCIONA set STATUS_USUARIO = 'P' where CODIGO = 5" });
    }
}

TEST_F(Autoriza, ItensDoPedidoParaAutorizar)
{
    TF_VenOrcaAcesUsu1 dialogo;
    // The price comes before the quantity here, while the grid shows the quantity in column 3 and
    // the price in column 4.
    dialogo.Adiciona_Item_Cancelado(3, QStringLiteral("000000012.3"), Decimal::fromString(u"12.5"),
        Decimal::fromString(u"2.000"), QStringLiteral("PARAFUSO"));
    EXPECT_EQ(dialogo.Panel_SubTit->text(), QStringLiteral("Ítem do documento cancelado"));
    dialogo.Adiciona_Item_Cancelado(4, QStringLiteral("000000013.1"), Decimal::fromString(u"1"),
        Decimal::fromString(u"1"), QStringLiteral("PORCA"));
    // The second cancelled item turns the heading to the plural; the altered prices have their own
    // heading, still singular below after one item.
    EXPECT_EQ(dialogo.Panel_SubTit->text(), QStringLiteral("Ítens do documento cancelados"));
    dialogo.Adiciona_Item_Preco_Alterado(5, QStringLiteral("000000014.2"), Decimal::fromString(u"1100"),
        Decimal::fromString(u"1234.5"), QStringLiteral("MOTOR"));
    EXPECT_EQ(dialogo.SubTituloValorAlterado->text(), QStringLiteral("Ítem do documento com valor unitário alterado"));

    const QTableWidget* cancelados = dialogo.StringGrid_ItensCanc;
    // Row 0 holds the column titles, so two cancelled items make three rows. Asserted because
    // item() returns null for a missing cell.
    ASSERT_EQ(cancelados->rowCount(), 3);
    EXPECT_EQ(cancelados->item(0, 0)->text(), QStringLiteral("Ítem"));
    // The quantity 2.000 loses its trailing zeros, whereas amounts keep two decimals; both are
    // padded on the left to align at the right.
    EXPECT_EQ(cancelados->item(1, 3)->text(), QStringLiteral("         2"));
    EXPECT_EQ(cancelados->item(1, 4)->text(), QStringLiteral("      12,50"));
    const QTableWidget* precos = dialogo.StringGrid_ItensAltPco;
    ASSERT_EQ(precos->rowCount(), 2);
    // The typed price is passed first and the table's second, but the grid shows them the other
    // way round: 1234,50, then 1100,00.
    EXPECT_EQ(precos->item(1, 3)->text(), QStringLiteral("    1234,50")); // the table's price
    EXPECT_EQ(precos->item(1, 4)->text(), QStringLiteral("    1100,00")); // the one typed

    // The entry has to be queued before the dialog runs, since Executa_Dialogo takes its input
    // from there.
    entradas().digitar(QString());
    EXPECT_EQ(Executa_Dialogo(dialogo), QDialog::Accepted);
    EXPECT_EQ(entradas().registros().last().pedido.opcoes.size(), 3);
}

} // namespace
} // namespace pellurix
