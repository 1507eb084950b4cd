#pragma once

#include "nfe/entry/tests/ApoioEntradaNF.h"

namespace pellurix::nfe {

// An issued NF of the history the wizard reads (its purpose answer, status, first CFOP and ICMS code).
struct NFHistorico {
    int chave = 0;
    int filial = 1;
    const char* cfop = "5,102";
    const char* motivo = "CONSUMO";
    const char* status = "100";
    const char* codigo = "102"; // CSOSN for CRT 1, CST otherwise
    const char* crt = "1";
};

// The entry base plus the natures, codes and messages the wizard and the item taxation read.
class BaseAssistenteNF : public BaseEntradaNF {
protected:
    void SetUp() override;
    void historico(const NFHistorico& nf);
    NotaEntrada nota;
};

} // namespace pellurix::nfe
