#pragma once

#include "nfce/ComprovanteCancelamentoNFCe.h"

#include <QString>

// The cancellation receipt of an NFC-e: one page 73.5 mm wide, printed on the workstation's NFC-e printer
// (the preview without one) or written as a PDF in the "Enviados" folder and e-mailed.
namespace pellurix {

struct RelatorioBandas;

class TF_NFC110_CancelaNFC {
public:
    // Asks "Imprimir" or "E-Mail (&F12)" and does it; always false, as its callers expect. A print that fails
    // is told.
    bool Imprime_Comprovante_Cancelamento(const ComprovanteCancelamentoNFCe& dados);
};

// The receipt's page.
RelatorioBandas Relatorio_Comprovante_Cancelamento(const ComprovanteCancelamentoNFCe& dados);
// "<program folder>Enviados\ComprovanteCancelamento_NFCe_<number>.pdf"
QString Arquivo_PDF_Comprovante_Cancelamento(const QString& numero);

} // namespace pellurix
