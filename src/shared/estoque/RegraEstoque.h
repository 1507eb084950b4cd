#pragma once

#include "shared/core/Decimal.h"
#include "shared/estoque/MovimentoEstoque.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace pellurix {

struct TDescTransacao;
class RazaoEstoque;

// Why a document moves a product; what the stock rows do follows from it alone.
enum class SentidoEstoque {
    Entrada, // goods come in as goods (purchase, adjustment, transfer in): the product alone
    Saida, // goods go out as goods (a purchase undone, adjustment, transfer out): the product alone
    SaidaAoCliente, // sale, coupon, service-order closing, exit NF: the components it is made of are consumed too
    VoltaDoCliente, // that exit undone (cancellation, return, reopening): the components come back
};

// The stock rule for the products of a document, read once (in the caller's transaction) for all of them.
class RegraEstoque {
public:
    RegraEstoque(TDescTransacao& transacao, const QStringList& produtos);
    // Read outside any unit of work (a report).
    explicit RegraEstoque(const QStringList& produtos);
    // The rows `quantidade` units of `produto` (one of the document's) move; see Linhas_Estoque_Movidas.
    QList<LinhaEstoque> linhas(const QString& produto, const Decimal& quantidade, SentidoEstoque sentido) const;
    // Every row of linhas() applied in the branch and recorded in the ledger for `origem`.
    void mover(RazaoEstoque& razao, const QString& produto, int filial, const Decimal& quantidade,
        SentidoEstoque sentido, const OrigemEstoque& origem) const;

private:
    void ler(const QStringList& produtos);

    struct Vinculo {
        QString tabela; // the holder's ("PRODUTOS", "SUB_PRODUTO", empty when registered nowhere)
        QString codigo;
        Decimal fator;
    };
    QHash<QString, Vinculo> m_titulares;
    QHash<QString, QList<Vinculo>> m_componentes;
};

// The stock rows `quantidade` units of `produto` move. A product whose stock another holds (PRODUTO_BAIXA, a product
// or a sub-product) moves the holder by QTDE_BAIXA_PROD times the quantity, else it moves itself; a product made of
// sub-products (SUB_PRODUTO_ITENS) also moves them by QTDE_UTILIZADA times the quantity when it leaves to a customer
// or that exit is undone, never on an entry or exit of the product as goods. Read in the caller's transaction.
QList<LinhaEstoque> Linhas_Estoque_Movidas(
    TDescTransacao& transacao, const QString& produto, const Decimal& quantidade, SentidoEstoque sentido);

// Adds the row's delta to its stock column of `filial` and records it in the ledger for `origem` (RazaoEstoque::mover).
void Aplica_Linha_Estoque(TDescTransacao& transacao, const LinhaEstoque& linha, int filial, const OrigemEstoque& origem);

// Every row of Linhas_Estoque_Movidas applied and recorded.
void Move_Estoque_Documento(TDescTransacao& transacao, const QString& produto, int filial, const Decimal& quantidade,
    SentidoEstoque sentido, const OrigemEstoque& origem);

// Stock of `produto` that entered `filial` (negative: left it) on `diaMovimento`, by a document whose own rows the
// inventory of a past day reads on `diaDocumento` (an earlier document altered, deleted or reopened; a document dated
// on another day than it moved the stock; a date changed after the stock moved). Recorded when the days differ, so
// that inventory undoes the movement by the day it happened.
void Anota_Dia_Do_Estoque(TDescTransacao& transacao, const QString& produto, int filial, const Decimal& quantidade,
    const QDate& diaDocumento, const QDate& diaMovimento);

} // namespace pellurix
