#pragma once

#include "shared/core/Sessao.h"

#include <QString>

namespace pellurix {

// The logs open in this run.
struct EstadoLogs {
    // Current operation log (an order-save log once an order was saved in this run).
    QString sArquivoLogAtual;
    // Day folder and file name of the order-save log being prepared by the order entry.
    QString sPastaLogPedOrc;
    QString sNomeLogPedOrc;
    // Day folder and file name of the NF-e send log; key of the sales document being sent as NF-e.
    QString sPastaLogEnvioNFe;
    QString sNomeLogEnvioNFe;
    int _iChaveVenda_NFe = 0;
};

inline EstadoLogs& estadoLogs()
{
    return estadoDaSessao<EstadoLogs>();
}

} // namespace pellurix
