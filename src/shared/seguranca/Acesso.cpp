/*
 * Decides whether a user may run an action, from his status in FUNCIONA and his rows in ACESSOS,
 * and reads the names and discount limits that go with users. The two Verifica_Acesso functions
 * share one path: the logged user's own right first, then, if he lacks it and asking is allowed,
 * another user's authorisation in a dialog. Nothing is cached here, so each check queries the
 * database again.
 */
#include "shared/seguranca/Acesso.h"

#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/mensagens/Dialogos.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QSqlQuery>

namespace pellurix {

namespace {
QString statusUsuario(int usuario)
{
    return MostraCampo_Txt(QStringLiteral("FUNCIONA"), QStringLiteral("CODIGO"), QString::number(usuario),
        QStringLiteral("STATUS_USUARIO"));
}

bool concedidoEmAcessos(int usuario, const QString& acao)
{
    // The lookup returns the same column it searches by, so any text at all means that a row for
    // this user and action exists.
    return !MostraCampo_Txt(QStringLiteral("ACESSOS"), QStringLiteral("CODIGO_USUARIO"), QString::number(usuario),
        QStringLiteral("CODIGO_USUARIO"), Condicao(QStringLiteral("and CODIGO_ACESSO = ?"), { acao }))
                .isEmpty();
}

void avisarDesativado()
{
    ExibeMsg(QStringLiteral("Usuário desativado.") + QStringLiteral("|") + QStringLiteral("Impossível efetuar logon ou")
            + QStringLiteral("|") + QStringLiteral("fazer alguma operaçao no sistema."),
        QStringLiteral("ACESSO NEGADO"), MsgErro);
}

enum class DireitoProprio { Tem, NaoTem, Desativado };

// The logged user's own right, his status read at this check: a user disabled while logged on loses his rights at
// his next action; a principal user holds every right; any other what ACESSOS grants him.
DireitoProprio direitoProprio(const QString& acao)
{
    const int usuario = sessao().iCodigoUsuario;
    const QString status = statusUsuario(usuario);
    // Tested before the grants, so ACESSOS rows left to a disabled user give him nothing.
    if (status == QLatin1String("D"))
        return DireitoProprio::Desativado;
    // A principal user is settled by his status alone, without a query on ACESSOS.
    if (status == QLatin1String("P") || concedidoEmAcessos(usuario, acao))
        return DireitoProprio::Tem;
    return DireitoProprio::NaoTem;
}

// Whether the check goes on to another user's authorisation: not for a disabled user, who is told so when asking.
bool seguePraAutorizacao(DireitoProprio direito, bool perguntar)
{
    if (direito == DireitoProprio::Desativado && perguntar)
        avisarDesativado();
    // True only for a user without the right when asking is allowed; with `perguntar` false, the
    // refusal is silent.
    return direito == DireitoProprio::NaoTem && perguntar;
}
} // namespace

bool Verifica_Acesso(const QString& acao, bool perguntar)
{
    const DireitoProprio direito = direitoProprio(acao);
    if (direito == DireitoProprio::Tem)
        return true;
    if (!seguePraAutorizacao(direito, perguntar))
        return false;
    return Solicita_Autorizacao(QStringLiteral("Senha para autorizaçao"), acao, QString(), false);
}

bool Verifica_Acesso_Desconto(const QString& acao, bool perguntar, int plano, const Decimal& desconto)
{
    const DireitoProprio direito = direitoProprio(acao);
    if (direito == DireitoProprio::Tem)
        return true;
    if (!seguePraAutorizacao(direito, perguntar))
        return false;
    // The discount and the plan matter only to the authorising user; the logged user's own right
    // was decided by the action alone.
    return Solicita_Autorizacao_Desconto(
        QStringLiteral("Senha para autorizaçao"), acao, QString(), false, desconto, plano);
}

QString Le_Acesso_Usuario(const QString& usuario, const QString& acao)
{
    // Checks the user passed in, not the logged one. Text that is not a number converts to 0 and
    // is looked up as user 0.
    if (Verifica_Usuario_Principal(usuario.toInt()) || concedidoEmAcessos(usuario.toInt(), acao))
        return usuario;
    return {};
}

bool Verifica_Usuario_Principal(int usuario)
{
    return statusUsuario(usuario) == QLatin1String("P");
}

bool Usuario_Desativado(int usuario)
{
    if (statusUsuario(usuario) != QLatin1String("D"))
        return false;
    avisarDesativado();
    return true;
}

QString Nome_Funcionario(int usuario)
{
    return MostraCampo_Txt(
        QStringLiteral("FUNCIONA"), QStringLiteral("CODIGO"), QString::number(usuario), QStringLiteral("NOME"));
}

QString Primeiro_Nome_Funcionario(int usuario)
{
    const QString nome = Nome_Funcionario(usuario);
    const qsizetype branco = nome.indexOf(QLatin1Char(' '));
    // A name without a blank is returned whole, and one that begins with a blank gives empty text.
    return branco < 0 ? nome : nome.left(branco);
}

QString Texto_Usuario_Logado(int usuario)
{
    return QStringLiteral(" Usuário : ") + Nome_Funcionario(usuario).left(24);
}

QString Nome_Filial(int filial)
{
    return MostraCampo_Txt(
        QStringLiteral("FILIAIS"), QStringLiteral("CODIGO"), QString::number(filial), QStringLiteral("NOME"));
}

Decimal Desconto_Maximo_Funcionario(int funcionario, int plano)
{
    // A principal user gives any discount, whatever his code; any other user, the code 1 included, his rows.
    if (Verifica_Usuario_Principal(funcionario))
        return Decimal(100);
    QSqlQuery q = Executa_Select(QStringLiteral("select max(DESCONTO_MAXIMO_ATE) from FUNCIONA_COMISSAO where "
                                                "CODIGO_FUNCIONA = ? and CODIGO_PLANO_PG = ?"),
        { funcionario, plano });
    // max() returns one row even when nothing matches, holding NULL, so the null test is what
    // detects a user without limits. With rows of 5 and 12.5 for the plan, the answer is 12.5.
    if (!q.next() || q.value(0).isNull())
        return Decimal();
    return decimalDoCampo(q, 0);
}

} // namespace pellurix
