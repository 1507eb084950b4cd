#pragma once

#include "nfe/entry/NotaEntrada.h"

#include <QDate>
#include <QHash>
#include <memory>

// Services on the NF's items outside the item editor: the stock of a stored NF put back when it is
// reopened or cancelled, the automatic weight, the product complement of an item's name and the
// complementary-information text.
namespace pellurix {
struct TDescTransacao;
}

namespace pellurix::nfe {

// Puts back, in the caller's open transaction, what the stored NF's ledger rows say its save moved (an exit's goods
// and the components they consumed come back, an entry's go out again), whatever its setting, holders and recipes
// are now: nothing when it moved nothing. An NF saved before the ledger began is undone by the stock rule as it
// stands: an exit ("S") or return ("R") comes back, an entry ("E") goes out again, in the NF's branch; nothing when
// the NF does not move stock (Nota_Fiscal-Baixar_Estoque, read now) or came from an order, whose stock the order
// moves. Errors raise so the caller rolls back.
void ExtornarItensNF(const QString& operacao, const QString& chaveNF, TDescTransacao& transacao);

// The stored NF about to be dated `emissao` (its signing) after its save moved the stock on the date it bore: that
// movement is recorded on the day it happened (Anota_Dia_Do_Estoque), so the inventory of a past day does not move
// it to the new date. Call in the unit that changes the date, before the change; nothing when the NF moved no stock.
void Anota_Nova_Emissao_NF(const QString& chaveNF, const QDate& emissao, TDescTransacao& transacao);

// Rows of a table whose key column is one of the codes, read in a few statements (the codes bound in
// groups): the key and the other column, by key.
QHash<QString, QString> Valores_Por_Codigos(
    const QString& tabela, const QString& chave, const QString& coluna, const QStringList& codigos);

// With Nota_Fiscal-PesoAutomatico "S": sum of PESO × quantity of the items into both weights; else 0.
Decimal AtualizaPesoProdutosNF(NotaEntrada& nota);

// The longest complement a product name allows (59 − its length; never below 0).
int Limite_Complemento(const QString& nomeBase);
// Asks the complement of the item's product (Pedido-ComplementoProduto "S"); false only when cancelled.
bool Edita_Complemento_Produto(ItemNF& item);

// The memo without any ";" (the DANFE's field separator).
QString Sem_Ponto_E_Virgula(const QString& texto);
// "<valor_aproveitamento>" and "<aliquota_do_mes>" replaced by the Simples credit of the items.
QString ConverteObsPara_Aproveitamento_DeCredito(const NotaEntrada& nota, const QString& memo);

} // namespace pellurix::nfe
