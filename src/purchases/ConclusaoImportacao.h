#pragma once

#include "purchases/DocumentoCompra.h"
#include "purchases/ImportacaoNFe.h"

#include <QMetaType>
#include <QStringList>

// The hand-over of an imported NF-e to the purchase being entered: everything is built here first, and the
// purchase screen takes it at once, so a failure midway leaves the purchase as it was.
namespace pellurix::compras {

struct CompraImportada {
    // Header values taken from the invoice: supplier, key, series, number, model, observation, totals;
    // tipoPgto "P" when the invoice has instalments (else empty: the purchase keeps its own), tipoDoc "NF".
    CabecalhoCompra cabecalho;
    QList<ItemCompra> itens;
    QList<DuplicataCompra> duplicatas;
    QStringList avisos; // told to the user after the purchase is filled
};

// The ICMS difference a Simples Nacional buyer pays: internal rate of its state minus the interstate rate
// from the emitter's state, at most 5; a missing rate counts as 0.
Decimal Percentual_Diferencial_ICMS(const QString& ufEmitente, const QString& ufEmpresa);

// The purchase of the matched items, in the order of the supplier's codes. `filialCompra` selects the
// branch settings of the ICMS difference. Database failures raise.
CompraImportada Monta_Compra_Importada(const ImportacaoNFe& importacao, int filialCompra);

} // namespace pellurix::compras

Q_DECLARE_METATYPE(pellurix::compras::CompraImportada)
