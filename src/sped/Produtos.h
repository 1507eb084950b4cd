#pragma once

#include "shared/core/Decimal.h"
#include "sped/Documentos.h"
#include "sped/MovimentoSped.h"

#include <QList>
#include <QString>

// The 0200 and 0190 working tables: the products that the C170 items name, and their units.
namespace pellurix::sped {

struct ProdutoR0200 {
    QString codigo;
    QString nome;
    QString unidade; // UNIDADE_DE_MEDIDA_DO_ESTOQUE
    QString codigoBarra;
    QString codigoAnterior;
    QString tipoItem = QStringLiteral("04");
    QString ncm;
    QString exIpi;
    QString codGen = QStringLiteral("32");
    QString codLst;
    Decimal aliquotaIcms; // the product's internal ICMS rate in the branch, 0 when none
};

struct UnidadeR0190 {
    QString medida;
    QString nome; // empty when MEDIDAS does not have it
};

// One row per product of the purchases' items, in the order they first appear. Sales add none: their items
// give no C170 record.
QList<ProdutoR0200> SpedFisc_CriaTab_R0200_ProdServ_Compr(
    const MovimentoSped& movimento, const QList<DocumentoC100>& compras);

// One row per unit of the listed products, in the products' order.
QList<UnidadeR0190> SpedFisc_CriaTab_R0190_UnidMedida(
    const MovimentoSped& movimento, const QList<ProdutoR0200>& produtos);

} // namespace pellurix::sped
