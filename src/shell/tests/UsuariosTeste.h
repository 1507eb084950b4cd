/*
 * Builds the database and session state that user and access-right tests start from. SetUp lets
 * BancoTeste prepare its base, inserts branches, users, rights and a discount range in one SQL
 * batch, sets the passwords for those users and finally clears the user and branch in the shared
 * session. The order matters, because each step works on what the one before it left, and a fatal
 * failure ends the setup early.
 */
#pragma once

#include "shared/core/Sessao.h"
#include "shared/data/DadosCad.h"
#include "shared/data/Transacao.h"
#include "shared/seguranca/Senhas.h"
#include "testsupport/AmbienteTeste.h"

#include <QSqlQuery>

namespace pellurix {

// The demo database with a few more users: 1 principal (demo password "1"), 2 ordinary "ANA" with
// FUN_LOGF1 and CLI_CONS, 3 ordinary "BRUNO" without rights, 4 disabled "CARLA" with FUN_LOGF1 and
// CLI_EXC, 5 principal "GERENTE", 6 disabled principal "ANTIGO", 7 ordinary "BETO" with a 10% limit
// on plan 1, -2 the reseller "REV9"; branch 2 (configured) and 5 (without configuration).
class UsuariosTeste : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // A fatal assertion inside a called function returns from that function alone, so the
        // failure has to be tested here before going on.
        if (HasFatalFailure())
            return;
        // ANA holds FUN_LOGF1 on branch 1 but CLI_CONS on branch 2, so a lookup that ignores
        // FILIAL answers differently from one that filters by it. BRUNO's row leaves
        // STATUS_USUARIO out, so it takes the column's default. Branch 6 is the one added with
        // ATIVA 'N'.
        executarSql({
            "insert into FILIAIS (CODIGO, NOME, ATIVA) values (2, 'LOJA CENTRO', 'S')",
            "insert into FILIAIS (CODIGO, NOME, ATIVA) values (5, 'DEPOSITO', 'S')",
            "insert into FILIAIS (CODIGO, NOME, ATIVA) values (6, 'FECHADA', 'N')",
            "insert into CONFIG (CHAVE_CONFIG, SECAO_CAMPO, CONTEUDO, FILIAL) values (9001, 'EMPRESA-NOME', "
            "'LOJA', 2)",
            "insert into FUNCIONA (CODIGO, NOME, FILIAL, STATUS_USUARIO) values (2, 'ANA', 1, 'N')",
            "insert into FUNCIONA (CODIGO, NOME, FILIAL) values (3, 'BRUNO', 1)",
            "insert into FUNCIONA (CODIGO, NOME, FILIAL, STATUS_USUARIO) values (4, 'CARLA', 1, 'D')",
            "insert into FUNCIONA (CODIGO, NOME, FILIAL, STATUS_USUARIO) values (5, 'GERENTE', 1, 'P')",
            "insert into FUNCIONA (CODIGO, NOME, FILIAL, STATUS_USUARIO) values (6, 'ANTIGO', 1, 'D')",
            "insert into FUNCIONA (CODIGO, NOME, FILIAL, STATUS_USUARIO) values (7, 'BETO', 1, 'N')",
            "insert into FUNCIONA (CODIGO, NOME, FILIAL, STATUS_USUARIO) values (-2, 'REVENDA', 1, 'N')",
            "insert into ACESSOS (ORDEM, CODIGO_USUARIO, CODIGO_ACESSO, FILIAL) values (101, 2, 'FUN_LOGF1', 1)",
            "insert into ACESSOS (ORDEM, CODIGO_USUARIO, CODIGO_ACESSO, FILIAL) values (102, 2, 'CLI_CONS', 2)",
            "insert into ACESSOS (ORDEM, CODIGO_USUARIO, CODIGO_ACESSO, FILIAL) values (103, 4, 'FUN_LOGF1', 1)",
            "insert into ACESSOS (ORDEM, CODIGO_USUARIO, CODIGO_ACESSO, FILIAL) values (104, 4, 'CLI_EXC', 1)",
            "insert into FUNCIONA_COMISSAO (CODIGO_FUNCIONA, CODIGO_PLANO_PG, ORDEM, DESCONTO_MAXIMO_DE, "
            "DESCONTO_MAXIMO_ATE) values (7, 1, 1, 0, 10)",
        });
        if (HasFatalFailure())
            return;
        definirSenhas({ { 2, "ANA" }, { 3, "BRUNO" }, { 4, "CARLA" }, { 5, "GERENTE" }, { 6, "ANTIGO" }, { 7, "BETO" },
            { -2, "REV9" } });
        // The session is shared by the whole process, so codes left by an earlier test or by the
        // base setup would otherwise carry over into this one.
        sessao().iCodigoUsuario = 0;
        sessao().iCodigoFilial = 0;
    }
};

} // namespace pellurix
