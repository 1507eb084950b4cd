/*
 * Looks up employees in FUNCIONA by code, identifies a user by password and works out the service
 * charge. The look-ups share campoFuncionario, which first turns the typed code into a plain
 * number, so padded and unpadded codes find the same employee. The password functions borrow the
 * session's authoriser field and put it back before returning.
 */
#include "sales/orders/VendedorPedido.h"

#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/mensagens/Dialogos.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/texto/Texto.h"

namespace pellurix {

namespace {

// Blank counts as 0 and "007" as 7; text that is no whole number gives nothing, which
// campoFuncionario answers with an empty string without querying.
std::optional<qint64> codigoInteiro(const QString& codigo)
{
    const QString limpo = codigo.trimmed();
    if (limpo.isEmpty())
        return 0;
    bool ok = false;
    const qint64 valor = limpo.toLongLong(&ok);
    return ok ? std::optional<qint64>(valor) : std::nullopt;
}

QString campoFuncionario(const QString& codigo, const QString& campo)
{
    const auto numero = codigoInteiro(codigo);
    if (!numero)
        return {};
    return MostraCampo_Txt(QStringLiteral("FUNCIONA"), QStringLiteral("CODIGO"), QString::number(*numero), campo);
}

// Asks for a password through the authorisation dialog, where any enabled user's password answers: the
// dialog only names who typed it (iCodigoAutorizador, given back as it was), it logs nobody on.
std::optional<int> usuarioDaSenha(const QString& rotulo)
{
    // The dialog reports the user through this session field, so its value is saved first and
    // restored before the test below, on cancel as well as on success.
    Sessao& s = sessao();
    const int autorizadorAntes = s.iCodigoAutorizador;
    const bool digitou = Solicita_Autorizacao(rotulo, QString(), QString(), false);
    const int usuario = s.iCodigoAutorizador;
    s.iCodigoAutorizador = autorizadorAntes;
    if (!digitou || usuario <= 0)
        return std::nullopt;
    return usuario;
}

} // namespace

QString Normaliza_Codigo_Funcionario(const QString& codigo)
{
    return Somente_Numeros_Zeros(codigo, 3);
}

// A blank code is refused here because codigoInteiro would turn it into 0 and query for it. An
// answer of "0" also counts as not registered.
std::optional<QString> Funcionario_Registrado(const QString& codigo)
{
    if (codigo.trimmed().isEmpty())
        return std::nullopt;
    const QString achado = campoFuncionario(codigo, QStringLiteral("CODIGO"));
    if (achado.isEmpty() || achado == QLatin1String("0"))
        return std::nullopt;
    return achado;
}

QString Nome_Do_Funcionario(const QString& codigo)
{
    return campoFuncionario(codigo, QStringLiteral("NOME"));
}

bool Funcionario_E_Vendedor(const QString& codigo)
{
    return campoFuncionario(codigo, QStringLiteral("VENDEDOR")) == QLatin1String("S");
}

// Returns the code exactly as received when it is registered, not the form FUNCIONA holds. The
// fallback is the logged user's number without padding, so user 7 gives "7", not "007".
QString TrataVendEntreg(const QString& codigo)
{
    if (Funcionario_Registrado(codigo.trimmed().isEmpty() ? QStringLiteral("0") : codigo))
        return codigo;
    const QString logado = QString::number(sessao().iCodigoUsuario);
    ExibeMsg(QStringLiteral("Funcionário, Vendedor ou Entregador [") + codigo + QStringLiteral("]")
            + QStringLiteral(" não cadastrado.|")
            + QStringLiteral("ou não está configurado como vendedor e/ou como entregador.|")
            + QStringLiteral("Será assumido o código do usuário logado [") + logado + QStringLiteral("]|"),
        QStringLiteral("MSG-18052017115942 - VENDEDOR / Entregador inválido"), MsgAviso);
    return logado;
}

std::optional<int> Identifica_Vendedor_Por_Senha()
{
    return usuarioDaSenha(QStringLiteral("Senha do vendedor :"));
}

std::optional<int> Usuario_Da_Senha(const QString& rotulo)
{
    return usuarioDaSenha(rotulo);
}

// Halves go up: a base of 12.25 gives 1.225 and is charged as 1.23, where the half-to-even
// rounding of the journal totals would give 1.22.
Decimal Valor_Gorjeta(const Decimal& baseServico)
{
    return (baseServico * Decimal::fromUnidades(1, 1)).arredondado(2, Arredondamento::MeioParaCima);
}

QString Aviso_Gorjeta_Sem_Base()
{
    return QStringLiteral("Nenhum item tem taxa de serviço: a gorjeta de 10% não foi aplicada.|Marque \"Possui taxa "
                          "de serviço\" no cadastro dos produtos que a cobram.");
}

} // namespace pellurix
