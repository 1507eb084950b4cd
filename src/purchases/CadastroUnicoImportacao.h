#pragma once

#include "purchases/ImportacaoNFe.h"

#include <QStringList>

// One product per invoice item, however many registrations of it run: every registration of a product for an
// imported item takes the same lock row of CONFIG in its unit of work (held until the unit ends; another
// workstation's registration waits for it, up to the connection's lock wait), then looks the item up as the
// automatic matching does, by barcode and by the supplier's code the product learned. A registration another
// workstation committed meanwhile is seen, so the second one finds it instead of writing a copy.
namespace pellurix {
struct TDescTransacao;
}

namespace pellurix::compras {

inline const QString kTravaCadastroImportacao = QStringLiteral("COMPRAS-CADASTRO_PRODUTO_IMPORTADO_EM_ANDAMENTO");

// Inserts the lock row (branch 1) when the database has none yet, in a transaction of its own, before any unit
// that locks it. Two workstations that both insert it leave two rows, which every registration locks together.
// False after telling the failure.
bool Prepara_Trava_Cadastro_Importacao();

// Inside the registration's unit: the lock taken, then the registered product standing for the item (any of the
// barcodes given, else the supplier's code as learned in PESQUISA1); empty code when none. Raises when the lock
// cannot be had (another registration held it past the lock wait) or its row is missing.
ProdutoEncontrado Produto_Ja_Cadastrado_Importacao(
    const QStringList& codigosBarra, const QString& codigoFornecedor, TDescTransacao& transacao);

} // namespace pellurix::compras
