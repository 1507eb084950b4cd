/*
 * Registers two ready-made look-ups, products and product sub-groups, each with its window name,
 * title, select, grid name and the field NOME.
 */
#include "registry/products/ConsultasProdutos.h"

#include "shared/forms/TF_ConsultaPadrao.h"

namespace pellurix {

void registrarConsultasProdutos()
{
    // A null DESATIVADO counts as active here: the "<> 'S'" test alone gives unknown for null and
    // would drop the row.
    Registra_Consulta_Padrao(QStringLiteral("TF_Cons_Produtos_PC"),
        { QStringLiteral("F_Cons_Produtos_PC"), QStringLiteral("Consultar produtos (F_Cons_Produtos_PC)"),
            QStringLiteral("select CODIGO, NOME, MEDIDA from PRODUTOS where DESATIVADO is null or "
                           "DESATIVADO <> 'S' order by NOME"),
            {}, QStringLiteral("TabProdutosCons"), QStringLiteral("NOME") });
    Registra_Consulta_Padrao(QStringLiteral("TF_Cons_SubGruposDeProd"),
        { QStringLiteral("F_Cons_SubGruposDeProd"),
            QStringLiteral("Consultar sub-grupos de produtos (F_Cons_SubGruposDeProd)"),
            QStringLiteral("select CODIGO, NOME from SUBG_PR order by NOME"), {}, QStringLiteral("TabSubG_PrCons"),
            QStringLiteral("NOME") });
}

} // namespace pellurix
