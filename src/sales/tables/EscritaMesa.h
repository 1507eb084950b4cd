#pragma once

#include "sales/tables/Mesas.h"

#include <functional>
#include <optional>

// The writers of a table's lines. Each is one short unit of work that first locks the table's VEN_BASIC
// row, checks the table is still open and reads its lines from the database, never from a screen: two
// workstations adding to one table queue on that row, and nothing is lost or doubled. A lock or update
// conflict starts the unit again, for a bounded time; then the table is reported busy.
namespace pellurix {

struct TDescTransacao;

// "closed or cancelled elsewhere", "line changed elsewhere", "busy": refusals that wrote nothing.
class MesaIndisponivel : public ErroMesa {
public:
    using ErroMesa::ErroMesa;
};

// Runs `trabalho` in a unit of work of its own, started again while another workstation holds a row it
// locks or changed it meanwhile; past the bounded wait, the refusal `ocupada` (nothing written).
void Em_Unidade_Disputada(const std::function<void(TDescTransacao&)>& trabalho, const QString& ocupada);
// Runs `trabalho` in a unit of work holding the lock of the open table `chave` (restarted on a conflict).
void Na_Mesa_Travada(int chave, const std::function<void(TDescTransacao&)>& trabalho);
// The lock of an open table inside the caller's unit of work; refuses a settled, cancelled or missing one.
void Trava_Mesa(int chave, TDescTransacao& transacao);

// Writes one new line (ORDEM = highest + 1) with the product's tax data, and the table's total. The line's total
// is quantity x price to the cent unless given (the last fraction of a pizza).
void Insere_Item_Mesa(int chave, const QString& produto, const Decimal& qtde, const Decimal& unitario,
    const std::optional<Decimal>& total = std::nullopt);
// Rewrites quantity and price of the line as shown (its number, product, quantity and price as the screen
// read them); a line that differs in the database changes nothing and is refused.
void Altera_Item_Mesa(int chave, const ItemMesa& comoMostrado, const Decimal& qtde, const Decimal& unitario);
// Deletes the line as shown and renumbers the later ones (ORDEM stays 1..n).
void Exclui_Item_Mesa(int chave, const ItemMesa& comoMostrado);
// The 10 % service charge: old charge lines out, a new line of 10 % of the lines whose product carries
// the charge, and the total. Returns the charge. "NENHUM" service product: refused before any write.
Decimal Aplica_Gorjeta(int chave);

// The product of the waiter's charge (PEDIDO-COD_PROD_REF_SERVICO_GARCON); nothing when "NENHUM" or empty.
struct Gorjeta {
    QString produto;
};
std::optional<Gorjeta> Le_Gorjeta();
// In the caller's unit of work (the table locked): whether the table has a charge line; the charge line
// written again at 10 % of what bears it now (returns the charge); the same, dropped when nothing bears it any
// more (Recalcula); and the charge following the lines: a table with a charge line gets it recomputed.
bool Tem_Gorjeta(int chave, const std::optional<Gorjeta>& gorjeta, TDescTransacao& transacao);
Decimal Regrava_Gorjeta(int chave, const Gorjeta& gorjeta, TDescTransacao& transacao);
void Recalcula_Gorjeta(int chave, const Gorjeta& gorjeta, TDescTransacao& transacao);
void Segue_Gorjeta(int chave, const std::optional<Gorjeta>& gorjeta, TDescTransacao& transacao);
// Stores the waiter of an open table when it differs.
void Troca_Garcon_Mesa(int chave, int garcon);

// In the caller's unit of work (the table locked): one line at the total given; the table's total.
void insereLinhaMesa(int chave, const QString& produto, const Decimal& qtde, const Decimal& unitario,
    const Decimal& total, TDescTransacao& transacao);
void gravaTotalMesa(int chave, TDescTransacao& transacao);

} // namespace pellurix
