/*
 * Decides whether the owner of a typed password may authorise an action, and builds the refusal
 * texts. Confirma_Autorizacao_Acesso finds the user by the password alone, then runs its tests in
 * a fixed order, leaving at the first refusal. The result goes both to the caller and to the
 * session's iCodigoAutorizador, which is filled only after the last test.
 */
#include "shared/seguranca/ConfirmacaoAutorizacao.h"

#include "shared/core/Sessao.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/seguranca/Acesso.h"
#include "shared/seguranca/JanelasAcesso.h"
#include "shared/seguranca/Senhas.h"

namespace pellurix {

namespace {
QString codigoTresDigitos(int codigo)
{
    // Pads for display: 7 becomes "007", while 1234 stays whole.
    return QString::number(codigo).rightJustified(3, QLatin1Char('0'));
}

QString comoNumero(const Decimal& valor)
{
    return valor.normalizado().toString().replace(QLatin1Char('.'), QLatin1Char(','));
}

// The catalogue of rights belongs to the shell; without it installed the description is empty.
QString descricaoDoCodigo(const QString& acao)
{
    return descricaoAcesso() ? descricaoAcesso()(acao) : QString();
}

QString inicioRecusa(int usuario)
{
    return QStringLiteral("Prezado usuário ") + Nome_Funcionario(usuario) + QLatin1Char('-')
        + codigoTresDigitos(usuario) + QStringLiteral(", |")
        + QStringLiteral("estás tentando autorizar esta transação, |");
}
} // namespace

void recusaSenhaATrocar()
{
    ExibeMsg(QStringLiteral("Esta senha ainda não foi trocada pelo seu usuário e não autoriza nenhuma operação.|Ele "
                            "deve trocá-la no seu primeiro logon (Alt. Senha)."),
        QStringLiteral("ACESSO NEGADO"), MsgErro);
}

QStringList Linhas_Acesso_Negado(const QString& acao)
{
    const int usuario = sessao().iCodigoUsuario;
    return { QStringLiteral("Acesso negado."), QString(),
        QStringLiteral("Prezado usuário ") + Nome_Funcionario(usuario) + QLatin1Char('-') + codigoTresDigitos(usuario)
            + QLatin1Char(','),
        QStringLiteral("você não tem acesso para :"), QLatin1Char('[') + descricaoDoCodigo(acao) + QLatin1Char(']') };
}

std::optional<int> Confirma_Autorizacao_Acesso(const QString& senha, const PedidoAutorizacao& pedido)
{
    Sessao& s = sessao();
    // Cleared before any test, so that neither a refusal nor an exception on the way leaves the
    // previous authoriser's code in the session.
    s.iCodigoAutorizador = 0;
    const QString acao = pedido.acao.trimmed();
    const std::optional<int> encontrado = Localiza_Usuario_Por_Senha(senha);
    if (!encontrado || *encontrado <= 0) {
        ExibeMsg(QStringLiteral("Senha inexistente"), QStringLiteral("ACESSO NEGADO"), MsgErro);
        return std::nullopt;
    }
    const int usuario = *encontrado;
    // Comes before the rights are looked at, so a principal user with a password still to be
    // changed is refused as well.
    if (Senha_A_Trocar(usuario, senha)) {
        recusaSenhaATrocar();
        return std::nullopt;
    }
    const bool principal = Verifica_Usuario_Principal(usuario);
    // Entered only when an action is named and the user is neither principal nor holder of its
    // code. Outside discount mode that is a refusal; in discount mode the limit decides instead.
    if (!acao.isEmpty() && !principal && Le_Acesso_Usuario(QString::number(usuario), acao).isEmpty()) {
        const QString descricao = descricaoDoCodigo(acao);
        if (!pedido.modoDesconto) {
            ExibeMsg(inicioRecusa(usuario) + QStringLiteral("porém você também não tem acesso para:|[") + descricao
                    + QLatin1Char(']'),
                QStringLiteral("AUTORIZAÇÃO NEGADA"), MsgErro);
            return std::nullopt;
        }
        const Decimal limite = Desconto_Maximo_Funcionario(usuario, pedido.plano);
        // The limit itself is allowed: with a limit of 10, a request for 10 passes and one for
        // 10.5 is refused.
        if (limite < pedido.desconto) {
            ExibeMsg(inicioRecusa(usuario)
                    + QStringLiteral("porém seu limite de desconto para este plano de pagamento é:|[")
                    + comoNumero(limite) + QStringLiteral("%]"),
                QStringLiteral("AUTORIZAÇÃO NEGADA"), MsgErro);
            return std::nullopt;
        }
    }
    if (Usuario_Desativado(usuario))
        return std::nullopt;
    // Holding the action's code, or a sufficient discount limit, is not enough here: passing the
    // tests above does not replace being principal.
    if (pedido.somenteGerente && !principal) {
        ExibeMsg(QStringLiteral("Acesso negado.||Acesso restrito apenas ao gerente de sistema !"),
            QStringLiteral("ACESSO NEGADO"), MsgErro);
        return std::nullopt;
    }
    s.iCodigoAutorizador = usuario;
    return usuario;
}

} // namespace pellurix
