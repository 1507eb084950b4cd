#pragma once

#include "shared/core/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <random>

namespace pellurix {
struct DocumentoPedido;
}

// The restaurant of a day of the month: tables opened on free numbers, served from the stocked goods, now and
// then joined, their bill split between payment kinds, and closed through the order conclusion, each with the
// NFC-e the installation issues on it. Runs on the process's connected database, with the scripted message box
// answering the questions a waiter and a cashier answer.
namespace pellurix::mes {

struct MesaFechada {
    int chavePedido = 0;
    QString numeroPedido; // "PED01-57"
    QString mesa; // "05"
    Decimal total; // the order's net total
    QList<int> planos; // the payment plans the bill was split into, in line order
    Decimal troco; // the change handed back on a note above a cash bill
    bool juntada = false; // another table was joined into it
    bool comTaxa = false; // the waiter's charge was applied
    int chaveNFCe = 0; // the NFC document (0: none issued)
    int numeroNFCe = 0;
    QString chaveAcesso; // 44 digits
    int statusNFCe = 0; // VEN_NF.STATUS_NF: 100 authorised, -50 offline contingency
};

struct ResultadoMesas {
    QList<MesaFechada> mesas;
    int juntadas = 0; // tables cancelled into another
    Decimal total; // sum of the closed tables' totals
    QStringList falhas; // what went wrong, in Portuguese; empty when every table closed with its NFC-e
};

// `quantas` tables of the branch in session closed on `dia` (the clock already on it). Products are the
// branch's active goods with a group-1 price and stock for what is served; the waiter is the lowest
// employee code. Every table the road opened ends closed or joined.
ResultadoMesas Executa_Mesas_Do_Dia(const QDate& dia, std::mt19937& sorteio, int quantas = 10);

// The waiter's and the cashier's parts of a table, for roads that take them one at a time.
struct ProdutoMesa {
    QString codigo;
    Decimal estoque; // what may still be served of it
};
// The goods a waiter may serve: active products with a price in group 1 and stock in the branch.
QList<ProdutoMesa> Produtos_Serviveis(int filial);
// The lowest employee code that sells; empty when none.
QString Garcon_Da_Casa();
// The lowest table number no open table of the branch holds (1..99), else "NOVA MESA".
QString Mesa_Livre(int filial);
// `linhas` lines typed by the waiter on the table: a product drawn among those with a whole unit left, its code
// resolved, the proposed price taken, one to three units within what is left (taken off `produtos`).
void Serve_Mesa(int chave, QList<ProdutoMesa>& produtos, std::mt19937& sorteio, int linhas);
// The cashier's bill on the table's sale, reopened: one kind for the whole bill; now and then a note above a cash
// bill with its change (answered in `troco`), or a part on a card or PIX and the rest in cash. False when the
// payment was not taken.
bool Paga_Mesa(DocumentoPedido& venda, std::mt19937& sorteio, const QDate& dia, Decimal& troco);

} // namespace pellurix::mes
