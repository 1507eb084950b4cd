#pragma once

#include "sales/orders/DocumentoPedido.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// The checks of the payment lines before an order or quote is concluded: the average term against the
// salesperson's and the manager's limits, and per line the due date, the discount the user may give on
// the plan and the plan's minimum value. Each refusal is told to the user (or an authorisation asked).
namespace pellurix {

// The pieces the order's and the service order's checks share.
// The logged user's STATUS_USUARIO ("P" principal); nothing when he is not a registered employee.
std::optional<QString> StatusUsuarioLogado();
// A plan's VALOR_MINIMO rounded to the cent (0 when it has none).
Decimal ValorMinimoPlano(int codigoPlano);
// Average of the days from `referencia` to each due date, over all the dates; an invalid date counts 0 days.
Decimal PrazoMedioDias(const QList<QDate>& vencimentos, const QDate& referencia);

// What a user beyond his average-term limit is told. "%1" in a text is replaced by the configured limit.
struct TextosPrazoMedio {
    QString tituloExcedido;
    QString vendedor; // shown while a principal user's password is asked
    QString rotuloSenha;
    QString gerente; // the refusal of a principal user
};
// The average-term rule for an average already worked out: the logged user must be a registered employee;
// a principal user is held to Geral-Pzo_Med_Gerente, any other to Geral-Pzo_Med_Vendedor and beyond it needs
// a principal user's password. A limit that is no number is 0; an average equal to it passes.
bool VerificaPrazoMedio(const Decimal& prazo, const TextosPrazoMedio& textos);

// Days from the document date to the due dates of the lines that carry a plan, over the number of all
// lines; 0 without lines.
Decimal PrazoMedio(const QList<PlanoPedido>& linhas, const QDate& dataDocumento);

// Geral-Pzo_Med_Vendedor / Geral-Pzo_Med_Gerente: a salesperson beyond his limit needs a principal
// user's password; a principal user beyond the manager's limit cannot conclude.
bool VerificaPrazoMedioPed(const DocumentoPedido& documento);

// Per line with a plan: no due date before the document date (cash and card plans aside), the document's
// discount rate within the logged user's limit for the plan (a principal user has none; above it, allowed by the
// user's right to give more or by one authoriser who covers it), and a net total not below the plan's minimum
// value. Records on the document who gave the discount and who authorised it, for the save.
bool VerificaPlanosPagamentoPed(DocumentoPedido& documento);

// False when some line is a credit sale (cumulative, bank slip, promissory note, booklet, post-dated
// cheque); true otherwise and without lines.
bool FxVerificaPlanoVista(const DocumentoPedido& documento);

} // namespace pellurix
