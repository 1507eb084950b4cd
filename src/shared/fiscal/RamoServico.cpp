/*
 * Checks and completes the service code a branch needs before it issues a document with services.
 * One function reads the branch's setting and reports a missing code to the user, and the other
 * turns such a code into a list item.
 */
#include "shared/fiscal/RamoServico.h"

#include "shared/config/Configuracao.h"
#include "shared/mensagens/ExibeMsg.h"

namespace pellurix {

bool Verifica_Ramo_Servico(const QString& filial, const QString& documento)
{
    // Five characters after trimming is the length of a full item such as "01.01". A group code
    // such as "14" fails here, although Item_Lista_Servico would complete it.
    if (Le_Config_Filial_Silencioso(QStringLiteral("TXT"), QStringLiteral("OS-RAMO_SERVICO"), filial, false)
            .trimmed()
            .size()
        >= 5)
        return true;
    ExibeMsg(QStringLiteral("Acesse as Configurações, aba NFS-e, e selecione o \"Código do Serviço (LC 116) Prestado "
                            "Pela Empresa\".||Para emitir uma ")
            + documento
            + QStringLiteral(" com Serviços (CFOP 5,933),|é preciso configurar o Código do Serviço Prestado Pela "
                             "Empresa."),
        QStringLiteral("Configuração do Ramo de Serviço"), MsgErro);
    return false;
}

QString Item_Lista_Servico(const QString& ramoServico)
{
    const QString ramo = ramoServico.trimmed();
    if (ramo.isEmpty())
        return QStringLiteral("01.01");
    return ramo.size() == 2 ? ramo + QStringLiteral(".01") : ramo;
}

} // namespace pellurix
