#pragma once

#include "shared/core/Decimal.h"

#include <QString>

// Rights of the logged user. An action is asked for by its code: an entity and an operation
// ("CLI_NOVO", "PRO_EXC", "DPR_CONS"), "RL_" and a report, "LST_" and a listing, "CF_" and a
// fiscal-printer operation, or a single operation ("PED_DESPACHAR", "DESC_MAIOR", "CFG_GERAL").
// A principal user may do everything; others need an ACESSOS row for the action (whatever the branch); a disabled
// user nothing. The status is read at each check, so a user disabled while logged on loses his rights at his next
// action.
namespace pellurix {

// True when the logged user may run the action; otherwise, with `perguntar`, another user may authorise
// it with his password (he becomes iCodigoAutorizador). A disabled logged user is refused (told, with `perguntar`).
bool Verifica_Acesso(const QString& acao, bool perguntar);
// As Verifica_Acesso; the authorising user may also be one whose discount limit for the payment plan
// reaches the discount asked.
bool Verifica_Acesso_Desconto(const QString& acao, bool perguntar, int plano, const Decimal& desconto);
// The highest discount (percentage) the employee may give on the payment plan: a principal user 100, any other
// his highest limit for the plan in the commission table, 0 without one.
Decimal Desconto_Maximo_Funcionario(int funcionario, int plano);

// The user code (text) when the user has the right (a principal user always has), empty otherwise.
QString Le_Acesso_Usuario(const QString& usuario, const QString& acao);
bool Verifica_Usuario_Principal(int usuario);
// True, after the "ACESSO NEGADO" box, when the user is disabled.
bool Usuario_Desativado(int usuario);

QString Nome_Funcionario(int usuario);
QString Primeiro_Nome_Funcionario(int usuario);
// " Usuário : " and the first 24 characters of the name.
QString Texto_Usuario_Logado(int usuario);
QString Nome_Filial(int filial);

} // namespace pellurix
