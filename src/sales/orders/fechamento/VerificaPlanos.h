#pragma once

#include "sales/orders/DocumentoPedido.h"

#include <QDate>
#include <QList>

// The checks of the payment lines before an order or quote is concluded: the average term against the
// salesperson's and the manager's limits, and per line the due date, the discount the user may give on
// the plan and the plan's minimum value. Each refusal is told to the user (or an authorisation asked).
namespace pellurix {

// Days from the document date to the due dates of the lines that carry a plan, over the number of all
// lines; 0 without lines.
Decimal PrazoMedio(const QList<PlanoPedido>& linhas, const QDate& dataDocumento);

// Geral-Pzo_Med_Vendedor / Geral-Pzo_Med_Gerente: a salesperson beyond his limit needs a principal
// user's password; a principal user beyond the manager's limit cannot conclude.
bool VerificaPrazoMedioPed(const DocumentoPedido& documento);

// Per line with a plan: no due date before the document date (cash and card plans aside), the
// discount share of the line within the salesperson's limit for the plan (or allowed), and a net total
// not below the plan's minimum value.
bool VerificaPlanosPagamentoPed(const DocumentoPedido& documento);

// False when some line is a credit sale (cumulative, bank slip, promissory note, booklet, post-dated
// cheque); true otherwise and without lines.
bool FxVerificaPlanoVista(const DocumentoPedido& documento);

} // namespace pellurix
