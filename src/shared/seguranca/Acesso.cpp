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

bool temAcessoDireto(const QString& acao)
{
    const int usuario = sessao().iCodigoUsuario;
    return Verifica_Usuario_Principal(usuario) || !Le_Acesso_Usuario(QString::number(usuario), acao).isEmpty();
}
} // namespace

bool Verifica_Acesso(const QString& acao, bool perguntar)
{
    if (temAcessoDireto(acao))
        return true;
    if (!perguntar)
        return false;
    return Solicita_Autorizacao(QStringLiteral("Senha para autorizaçao"), acao, QString(), false);
}

bool Verifica_Acesso_Desconto(const QString& acao, bool perguntar, int plano, const Decimal& desconto)
{
    if (temAcessoDireto(acao))
        return true;
    if (!perguntar)
        return false;
    return Solicita_Autorizacao_Desconto(
        QStringLiteral("Senha para autorizaçao"), acao, QString(), false, desconto, plano);
}

QString Le_Acesso_Usuario(const QString& usuario, const QString& acao)
{
    if (Verifica_Usuario_Principal(usuario.toInt()))
        return usuario;
    return MostraCampo_Txt(QStringLiteral("ACESSOS"), QStringLiteral("CODIGO_USUARIO"), usuario,
        QStringLiteral("CODIGO_USUARIO"), Condicao(QStringLiteral("and CODIGO_ACESSO = ?"), { acao }));
}

bool Verifica_Usuario_Principal(int usuario)
{
    return statusUsuario(usuario) == QLatin1String("P");
}

bool Usuario_Desativado(int usuario)
{
    if (statusUsuario(usuario) != QLatin1String("D"))
        return false;
    ExibeMsg(QStringLiteral("Usuário desativado.") + QStringLiteral("|") + QStringLiteral("Impossível efetuar logon ou")
            + QStringLiteral("|") + QStringLiteral("fazer alguma operaçao no sistema."),
        QStringLiteral("ACESSO NEGADO"), MsgErro);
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
    if (funcionario == 1)
        return Decimal::fromString(u"100");
    QSqlQuery q = Executa_Select(QStringLiteral("select max(DESCONTO_MAXIMO_ATE) from FUNCIONA_COMISSAO where "
                                                "CODIGO_FUNCIONA = ? and CODIGO_PLANO_PG = ?"),
        { funcionario, plano });
    if (!q.next() || q.value(0).isNull())
        return Decimal();
    return decimalDoCampo(q, 0);
}

} // namespace pellurix
