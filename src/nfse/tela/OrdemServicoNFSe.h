#pragma once

#include "services/DocumentoOS.h"
#include "shared/core/Decimal.h"

#include <QList>
#include <QString>
#include <optional>

// The service order an NFS-e bills ("Recup. OS" on the NFS-e screen, the order's own billing): its client is the
// taker, its services are described and summed. Only a closed or settled order of the branch, without a live NFS-e,
// is billed: the order is the sale and the NFS-e its note, so the books count the service once.
namespace pellurix::nfse {

struct OrdemParaNFSe {
    int chave = 0;
    QString numero; // "OS02-12"
    int cliente = 0;
    QString descricao; // "O.S. OS02-12: 2 x SERVICE; 1 x OTHER"
    Decimal valor; // the services of the order
};

// What the NFS-e of an order's services says: "O.S. <number>: 2 x SERVICE; 1 x OTHER".
QString Descricao_NFSe_Da_OS(const QString& numero, const QList<ItemOS>& servicos);

// The order of key `chave` ready to be billed on `filial`; nothing (after the message saying why) when it is not
// a service order of that branch, is open or cancelled, has no service or has a live NFS-e already.
std::optional<OrdemParaNFSe> Le_OS_Para_NFSe(int chave, int filial);

} // namespace pellurix::nfse
