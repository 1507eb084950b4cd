/*
 * Turns a stored note status into a group, and the group into a colour or a name. Grupo_Status_NF
 * makes the decision, so a new code belongs in its lists, not in the functions that show it.
 */
#include "shared/fiscal/StatusNFe.h"

namespace pellurix::nfe {

bool Status_Na_Lista(const QString& status, const QString& lista)
{
    const QString s = status.trimmed();
    // The bars on both sides force a whole-code match: "10" is not found in "|100|150|". An empty
    // status belongs to no list.
    return !s.isEmpty() && lista.contains(QLatin1Char('|') + s + QLatin1Char('|'));
}

GrupoStatusNF Grupo_Status_NF(const QString& status)
{
    if (Status_Na_Lista(status, QStringLiteral("|100|150|A|")))
        return GrupoStatusNF::Autorizada;
    if (Status_Na_Lista(status, kListaCancelada))
        return GrupoStatusNF::Cancelada;
    if (Status_Na_Lista(status, kListaInutilizada))
        return GrupoStatusNF::Inutilizada;
    if (Status_Na_Lista(status, kListaDenegada))
        return GrupoStatusNF::Denegada;
    // Codes outside the four lists, rejections and an empty status among them, end here and are
    // shown as pending in fuchsia.
    return GrupoStatusNF::Outro;
}

CorStatusNF Cor_Grupo_Status(GrupoStatusNF grupo)
{
    switch (grupo) {
    case GrupoStatusNF::Autorizada:
        return CorStatusNF::Verde;
    case GrupoStatusNF::Cancelada:
        return CorStatusNF::Vermelho;
    case GrupoStatusNF::Inutilizada:
        return CorStatusNF::Preto;
    case GrupoStatusNF::Denegada:
        return CorStatusNF::Marrom;
    case GrupoStatusNF::Outro:
        break;
    }
    return CorStatusNF::Fucsia;
}

QString Nome_Status_NF(const QString& status, bool xmlEncontrado)
{
    switch (Grupo_Status_NF(status)) {
    case GrupoStatusNF::Autorizada:
        // The status alone does not make a note sent: without its XML it is listed as pending,
        // though its group and colour stay those of an authorised note.
        return xmlEncontrado ? QStringLiteral("ENVIADA") : QStringLiteral("PENDENTE");
    case GrupoStatusNF::Cancelada:
        return QStringLiteral("CANCELADA");
    case GrupoStatusNF::Inutilizada:
        return QStringLiteral("INUTILIZADA");
    case GrupoStatusNF::Denegada:
        return QStringLiteral("DENEGADA");
    case GrupoStatusNF::Outro:
        break;
    }
    return QStringLiteral("PENDENTE");
}

} // namespace pellurix::nfe
