#pragma once

#include "services/DocumentoOS.h"
#include "testsupport/passeio/Estrada.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <random>

// What the workshop's roads share (branch 2, the workshop in the Federal District): its register day, the orders
// they act on, and the steps a clerk takes on the service-order screen and the receivables screen. Each step takes
// the step's generator and, where it has one, the meeting point (nothing on day 0).
namespace pellurix::passeio {

using Encontro = std::function<void()>;

// A date as the screens' masked fields take it: "dd/mm/yyyy".
QString dataDigitada(const QDate& data);

// The technician the clerk types on the items tab: the first employee who sells.
int tecnicoDaOficina();

// The workshop's register of the date open for what the roads book into it: when the date has no register day yet,
// the day before closed and the date's opened from the register screen, as the day's first clerk does. The refusal in
// Portuguese; empty when open.
QString caixaDaOficinaNoDia(const QDate& data);

// An order or quote of the logged branch (VEN_BASIC as VB) the road can act on, `condicao` telling which, save in the
// walk's share of steps that draw any of them (the program's refusals are roads too); the step's target of kind "os",
// a meeting's guest taking its host's. 0 when there is none.
int escolherOrdem(ContextoPasso& c, const QString& condicao);
// The stored status of an order ("A", "F", "Q"); empty when it no longer exists.
QString situacaoDaOrdem(int chave);
// The answer when the branch has no order to choose: `oQue` says which were looked for ("aberta", "fechada" ...).
Desfecho semOrdem(const QString& oQue);

// What the roads look for, as conditions on VB: an order or quote open; a service order not cancelled, open, closed,
// closed with its closing still undoable (its register day open, nothing of it received: what a reopening undoes),
// closed with something left to receive (an open receivable, or none at all: paid on the order itself).
QString ordemAberta();
QString osViva();
QString osAberta();
QString osFechada();
QString osFechadaReabrivel();
QString osAQuitar();

// The O.S./quote chooser of the items tab, answered by the clerk while the step types: "O.S.", or a quote
// `orcamentos` times in a hundred when the screen offers it.
class EscolhaDoTipo {
public:
    EscolhaDoTipo(std::mt19937& sorteio, int orcamentos);
    ~EscolhaDoTipo();
    EscolhaDoTipo(const EscolhaDoTipo&) = delete;
    EscolhaDoTipo& operator=(const EscolhaDoTipo&) = delete;
};

// How a new or altered order is paid on the closing tab.
enum class PagamentoOS {
    Dinheiro, // the proposed cash row
    Boleto, // one slip due in 30 days
    EntradaEBoletos, // a third in cash, the rest in two slips due in 30 and 60 days
};
PagamentoOS sortearPagamento(std::mt19937& sorteio);
// The closing tab: the row it proposes, then the plan as given, due from `hoje`. False when no plan is registered.
bool digitarPlanos(DocumentoOS& d, PagamentoOS pagamento, const QDate& hoje);
// A change in the item grid of a loaded order: a line added (a part in stock or a service), a quantity changed, or a
// line taken out (while another is left).
void alterarItens(DocumentoOS& d, std::mt19937& sorteio);

// A new service order typed on the screen and concluded: one or two services and up to two parts in stock at the
// branch, for a registered client of the branch's state, paid as given; the O.S./quote choice answered "O.S."
// unless `orcamentos` in a hundred. The meeting point before the conclusion.
// `chaveGravada` receives the key of the saved document.
Desfecho gravarOrdem(std::mt19937& sorteio, const QDateTime& momento, PagamentoOS pagamento, int orcamentos,
    const Encontro& encontro = {}, int* chaveGravada = nullptr);

// The screen's "&Fechar O.S." on the order, the closing date typed as `data`.
Desfecho fecharOrdem(int chave, const QDate& data);

// The receivables of an order in a situation ("A" open, "Q" settled), in their order.
QList<qint64> receberDaOrdem(int chave, const QString& situacao);

// A closed order settled: one of its open receivables on the receivables screen (in part when `parcial`), or, when
// it has none, the order itself on the service-order screen ("Quitar O.S.", `data` typed; its first question is the
// meeting point).
Desfecho quitarOrdem(std::mt19937& sorteio, int chave, const QDate& data, bool parcial, const Encontro& encontro = {});

// The receivables screen's "Baixar" of one receivable, its value received in full or (`parcial`) in half, the
// balance due in 30 days.
Desfecho baixarReceber(
    std::mt19937& sorteio, qint64 ordem, const QDate& data, bool parcial, const Encontro& encontro = {});

} // namespace pellurix::passeio
