#pragma once

#include "dfe/nfe/modelo/ItemNFe.h"
#include "shared/core/Decimal.h"

#include <QString>

// PIS and COFINS of an NFC-e item, its CEST and its fuel (ANP) group.
namespace pellurix {

struct PisCofinsItemNFCe {
    QString cst; // CST_PIS_COFINS
    Decimal valorComDesconto;
    Decimal basePis, aliquotaPis, valorPis; // VR_BC_PIS_Q07, ALIQ_PIS, VR_PIS_Q09
    Decimal baseCofins, aliquotaCofins, valorCofins; // VR_BC_COFINS_S08, ALIQ_COFINS, VR_COFINS_S11
    bool baseZerada = false; // Simples Nacional issuer with NFE_SIMPLES_PIS_BC_ZERADA "S"
};

// The groups are set by the CST's family; any other code (blank included) leaves them as the model made them.
void PreenchePisCofinsNFCe(const PisCofinsItemNFCe& p, dfe::nfe::TDetCollectionItem& item);

// CFOP digits of a fuel sale.
bool CfopCombustivelNFCe(const QString& cfopDigitos);

// "2400100" where the item may carry substitution (the document has ICMS-ST, or the item's CST or CSOSN
// is one of substitution), unless the program folder holds "USAR_CEST.NAO" or the item is CST 90 and
// CSOSN 900; empty otherwise.
QString CestItemNFCe(const QString& cfopDigitos, const Decimal& icmsSubstDocumento, const QString& cst,
    const QString& csosn, bool arquivoUsarCestNao);

struct AnpProdutoNFCe {
    QString codigo; // PRODUTOS.PESQUISA2
    QString descricao; // PRODUTOS.OBS2
};
// Fills the comb group. Raises Erro when the product has no ANP data (after the error box naming the
// item) or its code is not a number.
void PreencheCombustivelNFCe(const QString& codigoProduto, const AnpProdutoNFCe& anp, const QString& ufEmpresa,
    dfe::nfe::TDetCollectionItem& item);

} // namespace pellurix
