#include "sales/consultation/forms/ConsultasTablet.h"

#include "shared/forms/TF_ConsultaPadrao.h"

namespace pellurix {

void registrarConsultasTablet()
{
    Registra_Consulta_Padrao(QStringLiteral("TF_Cons_Vendedor_Tablet"),
        { QStringLiteral("F_Cons_Vendedor_Tablet"), QStringLiteral("Consultar vendedores"),
            QStringLiteral("select CODIGO, NOME from FUNCIONA where VENDEDOR = 'S' and "
                           "(STATUS_USUARIO is null or STATUS_USUARIO <> 'D') order by NOME"),
            {}, QStringLiteral("TabVendedores"), QStringLiteral("NOME") });
    Registra_Consulta_Padrao(QStringLiteral("TF_Cons_Entregador_Tablet"),
        { QStringLiteral("F_Cons_Entregador_Tablet"), QStringLiteral("Consultar entregadores"),
            QStringLiteral("select CODIGO, NOME from FUNCIONA where ENTREGADOR = 1 order by NOME"), {},
            QStringLiteral("TabEntregador"), QStringLiteral("NOME") });
}

} // namespace pellurix
