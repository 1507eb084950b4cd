#pragma once

#include <QString>

// The settlement of receivables from a bank return file: every paid slip (occurrence 06) of an open
// receivable settles it and books its credit, compensated, on the company's account at the bank, all in
// one unit of work. A receivable already settled (by hand, or by reading the same file before) is left
// as it is and not counted, so reading a file again settles nothing twice.
namespace pellurix::retorno {

struct ResultadoBaixaRetorno {
    bool concluida = false; // the unit of work committed
    int baixadas = 0;
};

// From the file choice on: the open dialog, then Processa_Arquivo_Retorno. `filial` is the branch the
// credits are booked to.
ResultadoBaixaRetorno Baixa_Arquivo_Retorno(int filial);

// The question, the file read whole, the rights (asked once, before the unit of work), the unit, then the
// box of what was done. Every message is shown after the unit ended.
ResultadoBaixaRetorno Processa_Arquivo_Retorno(int filial, const QString& arquivo);

} // namespace pellurix::retorno
