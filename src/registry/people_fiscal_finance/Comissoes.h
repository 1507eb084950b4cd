#pragma once

#include "shared/core/Decimal.h"

#include <QList>
#include <QString>

// The commission table of an employee: per payment plan, discount bands with the commission earned.
namespace pellurix {

struct TDescTransacao;

struct LinhaComissao {
    int plano = 0;
    QString nomePlano;
    Decimal comissao;
    Decimal descontoDe;
    Decimal descontoAte;
    Decimal premiacao;
};

// One band typed in the commission-plan dialog.
struct FaixaComissao {
    Decimal descontoDe;
    Decimal descontoAte;
    Decimal comissao;
};

// The rows plus one zero row for every plan missing from them, ordered by plan.
QList<LinhaComissao> Preenche_Planos_Comissao(QList<LinhaComissao> linhas);
// The employee's stored table, ordered by plan and upper bound (several bands of a plan stay apart).
QList<LinhaComissao> Carrega_Comissao_Funcionario(int funcionario);
// Every band of the dialog for every plan, plan by plan. Several bands of one plan are the point of it.
QList<LinhaComissao> Aplica_Plano_Comissao(const QList<FaixaComissao>& faixas);
// How many rows have this plan (a typed row whose plan is already there is refused).
int Conta_Plano_Comissao(const QList<LinhaComissao>& linhas, int plano);
// The lower bound of a band appended after the others: the upper bound before it plus 0.0001.
Decimal Proximo_Desconto_De(const QList<FaixaComissao>& faixas);
// The name of a plan; empty when there is none.
QString Nome_Plano(int plano);

// Replaces the employee's table by the rows, numbered in their order; rows of plans that no longer
// exist are dropped. In the caller's unit of work.
void Grava_Comissao_Funcionario(int funcionario, const QList<LinhaComissao>& linhas, TDescTransacao& transacao);
// Gives every other employee exactly these rows, in one unit of work, with the audit line. It changes every
// employee's discount limits: the logged user needs the right to change employees (FUN_EDIT), or another user's
// authorisation; false, nothing written, when refused.
bool Exporta_Plano_Comissao(int funcionario, const QString& nome, const QList<LinhaComissao>& linhas);

} // namespace pellurix
