#pragma once

#include "registry/people_fiscal_finance/Comissoes.h"
#include "shared/cadastro/Cadastro.h"

// The register of employees, salespeople and users, with the commission table saved along.
namespace pellurix {

DefinicaoCadastro Cadastro_Funcionarios();

// The checks of Gravar, in order; the commission rows take part for a partner professional.
std::optional<Aviso> Valida_Funcionario(
    const RegistroCadastro& registro, bool inserindo, const QList<LinhaComissao>& comissao);

// True when another employee has this MEI CNPJ (compared punctuated).
bool CNPJ_Mei_Duplicado(const QString& cnpjMei, const QString& funcionario);

// Saves the employee and his commission table in one unit of work. With `usuario` a new employee becomes a user:
// a random provisional password (stored as a salted hash, to be changed at his first logon) and the logon right of
// his branch; the provisional password is answered (empty otherwise), for the screen to show once. A failure rolls
// everything back, leaves the code as it was and raises.
QString Grava_Funcionario(
    RegistroCadastro& registro, bool inserindo, bool usuario, const QList<LinhaComissao>& comissao);

// The four warning lines of the commission tab: its discount limits are not enforced for an employee who
// may give discounts above them (right DESC_MAIOR in some branch: lines 1 to 3) or is a principal user
// (line 4). Empty lines otherwise.
QStringList Aviso_Limites_Desconto(const QString& funcionario);

// The title of the commission tab: "Gerente: ", "Vendedor: " or "Funcionário: " + name + " ".
QString Titulo_Comissao(const RegistroCadastro& registro);

} // namespace pellurix
