#pragma once

#include "shared/core/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <utility>

namespace pellurix {
struct TDescTransacao;
class RazaoEstoque;
}

// The stock a purchase line stands for. Posting a line and reversing it are the same rule with opposite
// signs, each line in the branch it was (or is) posted to, so a delete or a re-save undoes exactly what the
// save posted. Every change is "col = col + ?": another workstation's sale of the same product in between is
// never overwritten.
namespace pellurix::compras {

enum class MovimentoCompra {
    Entrada, // the save posts the line ("INC COMPR")
    EstornoRegravacao, // a re-save takes back the line as it was loaded ("EXTOR COMPR")
    EstornoExclusao, // the delete takes it back ("EXC COMPR")
};

// What the audit line and the ledger name.
struct OrigemMovimento {
    qint64 chaveCompra = 0;
    QString numeroDoc;
    QDate data; // the purchase's date, the day its rows place the movement
    int linha = 0; // the purchase's line (COM_ITENS.ORDEM)
};

// The stock of the line's own item in the branch after the movement, and before it.
struct PosicaoEstoque {
    Decimal anterior;
    Decimal atual;
};

// The audit lines of the stock movements of one save or delete, kept while it runs and written together before
// it commits: one key reservation and one statement for each run of lines of the same action, in their order.
class AuditoriaEstoqueCompra {
public:
    void anotar(const QString& acao, const QString& historico);
    void gravar(pellurix::TDescTransacao& transacao);

private:
    QList<std::pair<QString, QStringList>> m_lotes;
};

// Other columns of a product's own row ("COL = ?" or an expression, and their values), written by the statement
// that moves its stock: a wide row is written once per line, not once per change.
struct ColunasProduto {
    QStringList atribuicoes;
    QVariantList valores;
};
// Writes them alone (an order's line, or a product whose stock stands in another one).
void Atualiza_Colunas_Produto(
    pellurix::TDescTransacao& transacao, const QString& codigo, const ColunasProduto& colunas);

// A product line ("PF"): the goods come in (entrada) or go back out (estorno) by the stock rule (a product whose
// stock another holds moves the holder; the sub-products it is made of stay), recorded in the ledger as the line's.
// One audit line per product's stock changed, noted in `auditoria`. `proprias` are written into the product's row as
// well.
PosicaoEstoque Move_Estoque_Produto_Compra(pellurix::RazaoEstoque& razao, AuditoriaEstoqueCompra& auditoria,
    MovimentoCompra movimento, const OrigemMovimento& origem, const QString& codigo, const Decimal& qtde, int filial,
    const ColunasProduto& proprias = {});

// A sub-product line ("SP"): the sub-product's own stock moves by the quantity, recorded as the line's.
PosicaoEstoque Move_Estoque_SubProduto_Compra(pellurix::RazaoEstoque& razao, MovimentoCompra movimento,
    const OrigemMovimento& origem, const QString& codigo, const Decimal& qtde, int filial);

// A purchase the ledger holds taken back (a re-save or a delete): what its rows say it moved goes out again, each row
// in the branch it entered, whatever the holders are now; one audit line per product's stock changed.
void Estorna_Movimentos_Compra(pellurix::RazaoEstoque& razao, AuditoriaEstoqueCompra& auditoria,
    MovimentoCompra movimento, const OrigemMovimento& origem);

// The product's stock in the branch, read in the caller's transaction (0 when empty or unknown).
Decimal Estoque_Na_Transacao(
    pellurix::TDescTransacao& transacao, const QString& tabela, const QString& codigo, int filial);

// A quantity as the audit lines and messages show it: its own places, trailing zeros dropped, decimal comma.
QString Texto_Quantidade(const Decimal& valor);

} // namespace pellurix::compras
