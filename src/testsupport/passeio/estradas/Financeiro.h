#pragma once

#include "finance/receivables_payables/FormasPagamentoPagar.h"
#include "shared/core/Decimal.h"
#include "testsupport/passeio/Estrada.h"
#include "testsupport/passeio/estradas/Digitacao.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

// What the roads of the office's money share: the texts its screens show and take, the amounts a user types,
// the payment forms of a payable, the words of a refusal. And the bank's return road, in a file of its own.
namespace pellurix::passeio {

// The plan accounts the walk's settlements name: the bank's receipts (the one the return books to) and the
// general expenses.
inline constexpr int kContaRecebimentos = 4;
inline constexpr int kContaPagamentos = 1;

int filialDaSessao();
// The branch as the screens' branch list shows it ("001 - LOJA").
QString filialNaTela();
// Money as the screens write it ("1.234,56"), and a screen's text read back.
QString dinheiro(const Decimal& valor);
Decimal valorDigitado(const QString& texto);
// A part of `total` the user types: between `de` and `ate` per cent of it, to the cent (at least one cent).
Decimal parteDe(ContextoPasso& c, const Decimal& total, int de = 10, int ate = 90);
QString nomeCliente(int codigo);
// A document's state ("A" open, "Q" settled) in words.
QString nomeSituacao(const QString& situacao);

// The keys a statement answers (first column), in its order.
QList<qint64> chaves(const QString& sql, const QVariantList& valores = {});
// Σ `coluna` of the rows of `tabela` whose `chave` is one of `valores`.
Decimal somaDe(const QString& tabela, const QString& coluna, const QString& chave, const QList<qint64>& valores);

// One of the accounts the settlement screens' bank account list offers.
QString contaBancariaDaTela(ContextoPasso& c);

// A customer's post-dated cheque still with the shop, worth less than `total` (or as much, `ateOTotal`): its key and
// value; key 0 when none.
std::pair<qint64, Decimal> chequeDeCliente(ContextoPasso& c, const Decimal& total, bool ateOTotal);

// The payment forms of a payable's settlement as the grid is typed: one or two rows of the forms offered (a bank
// form with its account, document and history), sometimes a customer's post-dated cheque still with the shop
// passed on for part of it; the rows add up to `total`, but for a slip of the finger now and then.
QList<FormaPagamentoPagar> formasPagar(ContextoPasso& c, const QStringList& formasOferecidas, const Decimal& total);
QString descreverFormas(const QList<FormaPagamentoPagar>& formas);

// A screen that offers two things on what it lists (settle or delete, cancel or delete): the one drawn (`primeiro` when
// `oPrimeiro`, else `segundo`), the other when there is nothing to do the one drawn on; nothing when there is nothing
// for either.
std::optional<Desfecho> umDosDois(bool oPrimeiro, const std::function<std::optional<Desfecho>()>& primeiro,
    const std::function<std::optional<Desfecho>()>& segundo);

// What the screen's button did: done (`oQue` + " " + `participio`), or refused with the box that said why
// (`oQue` + " não " + the participle's first word + ": " + the box).
Desfecho respostaDaTela(ContextoPasso& c, bool fez, const QString& oQue, const QString& participio);

// The groups of the office's money besides the receivables (estradasDeFinanceiro gathers them).
QList<Estrada> estradasDePagar(); // payables: settled alone or together, cancelled, typed, deleted
QList<Estrada> estradasDeCheques(); // clients' post-dated cheques: received, deposited, returned
QList<Estrada> estradasDoBanco(); // bank movements and their reconciliation
QList<Estrada> estradasDeValesECartoes(); // employee vouchers and card batches

// Day 0 set up the shop's Safra slips and account (the return road then issues slips of both banks).
bool bancoSafraConfigurado();

// "receber.retorno": slips of open receivables sent to the bank in a remittance, the bank's return file read.
Desfecho retornoDoBanco(ContextoPasso& c);

} // namespace pellurix::passeio
