/*
 * Registers the walk's cashiers and logs its workstations on. cadastrarOperadores takes each
 * cashier through the register, the password change and the rights, in that order;
 * operadoresDoPasseio later finds them by the start of their name, so the prefix written and the
 * prefix searched must stay the same. entrarComo logs one on with the password senhaDoOperador
 * works out from the code, which is why no password is stored here.
 */
#include "testsupport/passeio/estradas/Operadores.h"

#include "registry/people_fiscal_finance/Funcionarios.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shell/acessos/EditorAcessos.h"
#include "shell/logon/Logon.h"
#include "testsupport/mes/FilialOficina.h"

#include <QSqlQuery>

namespace pellurix::passeio {

namespace {

constexpr auto kPrefixoCaixa = "OPERADOR DE CAIXA ";

// Two valid CPFs of the cashiers.
const char* const kCpfs[] = { "529.982.247-25", "111.444.777-35" };

} // namespace

QStringList cadastrarOperadores()
{
    QStringList falhas;
    int numero = 0;
    for (const char* cpf : kCpfs) {
        ++numero;
        RegistroCadastro r;
        // Gives each column of the register's definition a value before the few that matter are
        // set: "N" for the yes/no kinds, empty for the rest.
        for (const CampoCadastro& c : Cadastro_Funcionarios().campos)
            r.insert(
                c.coluna, c.tipo == TipoCampo::SimNao || c.tipo == TipoCampo::Marca ? QStringLiteral("N") : QString());
        r.insert(QStringLiteral("CODIGO"), QString());
        r.insert(QStringLiteral("NOME"), QLatin1String(kPrefixoCaixa) + QString::number(numero));
        r.insert(QStringLiteral("CPF"), QLatin1String(cpf));
        r.insert(QStringLiteral("FILIAL"), QStringLiteral("1"));
        r.insert(QStringLiteral("DATA_NASCIMENTO"), QStringLiteral("  /  /    "));
        QString provisoria;
        try {
            if (const auto aviso = Valida_Funcionario(r, true, {})) {
                falhas << QStringLiteral("operador %1 recusado: %2").arg(numero).arg(aviso->texto);
                continue;
            }
            provisoria = Grava_Funcionario(r, true, true, {});
        } catch (const std::exception& e) {
            falhas << QStringLiteral("operador %1 não cadastrado: %2").arg(numero).arg(textoDoErro(e));
            continue;
        }
        // The code went in empty and is read back after the save, because the password and the
        // rights both depend on it.
        const int codigo = r.value(QStringLiteral("CODIGO")).toInt();
        // His first password is the provisional one the register showed, which he changes before his first logon.
        const QString senha = senhaDoOperador(codigo);
        if (Confirma_Mudanca_Senha(provisoria, senha, senha) != ResultadoMudancaSenha::Gravada) {
            falhas << QStringLiteral("senha do operador %1 não trocada").arg(codigo);
            continue;
        }
        QList<ListaAcessos> acessos = Gera_Acessos();
        Marca_Tudo(acessos, true);
        // The marks must be set before this call, which receives the list as it stands. A failure
        // here is reported, but the cashier stays registered with his new password.
        if (!Confirma_Acessos(codigo, QStringLiteral("N"), acessos))
            falhas << QStringLiteral("acessos do operador %1 não gravados").arg(codigo);
    }
    return falhas;
}

QList<int> operadoresDoPasseio()
{
    // User 1 heads the list without being looked up, so the list is not empty even when no cashier
    // is registered.
    QList<int> codigos { 1 };
    QSqlQuery q
        = Executa_Select(QStringLiteral("SELECT CODIGO FROM FUNCIONA WHERE NOME STARTING WITH ? ORDER BY CODIGO"),
            { QLatin1String(kPrefixoCaixa) });
    while (q.next())
        codigos << q.value(0).toInt();
    return codigos;
}

QString senhaDoOperador(int codigo)
{
    return codigo == mes::kGerente ? QLatin1String(mes::kSenhaDoGerente) : QStringLiteral("caixa%1").arg(codigo);
}

QString entrarComo(int filial, int operador)
{
    if (operador == mes::kGerente) {
        if (const QString falha = mes::trocarSenhaInicialDoGerente(); !falha.isEmpty())
            return falha;
    }
    if (!Confirma_Logon(PedidoLogon { senhaDoOperador(operador), filial }))
        return QStringLiteral("logon do usuário %1 na filial %2 recusado").arg(operador).arg(filial);
    // An accepted logon is not enough: the session must also hold the branch and user asked for,
    // as later steps read both from it.
    if (sessao().iCodigoFilial != filial || sessao().iCodigoUsuario != operador)
        return QStringLiteral("o logon do usuário %1 na filial %2 deixou a sessão no usuário %3, filial %4")
            .arg(operador)
            .arg(filial)
            .arg(sessao().iCodigoUsuario)
            .arg(sessao().iCodigoFilial);
    return {};
}

} // namespace pellurix::passeio
