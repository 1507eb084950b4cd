#pragma once

#include "purchases/DocumentoCompra.h"

#include <QStringList>
#include <optional>

namespace pellurix {
struct TDescTransacao;
}

// Saving a purchase or a purchase order: the checks of the closing tab, the questions, and one unit of work
// that writes the header, takes back the stock of the lines as they are stored, writes and posts the lines,
// updates the product register when asked, and rewrites the payables or the cheque debits. A failure at any
// point leaves the database as it was.
namespace pellurix::compras {

// What the screen knows of the document besides its contents.
struct SituacaoGravacao {
    EstadoTela estado = EstadoTela::Insercao;
    qint64 chave = 0; // the loaded document's key; 0 for a new one
};

enum class CampoGravacao {
    Nenhum,
    Filial,
    Data,
    Duplicatas, // the payables grid (the row in `linha`)
    CentroCusto,
    Cheques,
    ContaCheque,
};

struct ResultadoGravacao {
    bool gravado = false;
    qint64 chave = 0;
    CampoGravacao foco = CampoGravacao::Nenhum;
    int linha = -1;
    bool mostrarItens = false; // the screen goes back to the lines tab
};

// The stock branch of a save: the chosen one when the setting allows choosing and the chooser is shown,
// otherwise the purchase branch.
int Filial_Estoque_Compra(int filialCompra, int filialEscolhida, bool escolhaVisivel);

// True (after telling the user) when a payable of the purchase is settled or a cheque movement compensated:
// such a document can no longer be re-saved or deleted.
bool Compra_Com_Pagamentos_Baixados(qint64 chave, const QString& acao);

// The save, with its checks and questions; every stop and failure is told. On success the key is in the
// result and in the document's state nothing else changes (the screen clears itself).
ResultadoGravacao Grava_Compra(DocumentoCompra& documento, const SituacaoGravacao& situacao);

// Shared with the delete, inside its unit of work: the purchase's payables, cheque debits (balances
// recomputed) and lines go; and the bank accounts a save or delete of the purchase locks.
void Exclui_Dependentes_Compra(pellurix::TDescTransacao& transacao, qint64 chave);
QStringList Contas_Bancarias_Compra(const DocumentoCompra& documento, qint64 chave);

} // namespace pellurix::compras
