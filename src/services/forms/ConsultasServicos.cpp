#include "services/forms/ConsultasServicos.h"

#include "shared/forms/TF_ConsultaPadrao.h"

namespace pellurix {

void registrarConsultasServicos()
{
    Registra_Consulta_Padrao(QStringLiteral("TF_Cons_AndaOS"),
        { QStringLiteral("F_Cons_AndaOS"), QStringLiteral("Consultar andamentos de O.S. (F_Cons_AndaOS)"),
            QStringLiteral("select CODIGO, NOME, ABREVIATURA from ANDAMENTO_OS order by NOME"), {},
            QStringLiteral("TabAndaOSCons"), QStringLiteral("NOME") });
    Registra_Consulta_Padrao(QStringLiteral("TF_Cons_GruposDeServicos"),
        { QStringLiteral("F_Cons_GruposDeServicos"),
            QStringLiteral("Consultar grupos de serviços (F_Cons_GruposDeServicos)"),
            QStringLiteral("select CODIGO, NOME from GR_SERV order by NOME"), {}, QStringLiteral("TabGr_ServCons"),
            QStringLiteral("NOME") });
}

} // namespace pellurix
