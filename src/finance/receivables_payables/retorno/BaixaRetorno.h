#pragma once

#include "finance/receivables_payables/retorno/LocalizaRetorno.h"

#include <QString>
#include <QStringList>

// The settlement of receivables from a bank return file: every paid slip (occurrence 06) of an open receivable
// billed to the file's bank settles it and books its credit, compensated, on the company's account at the bank, all
// in one unit of work. A slip paid below the receivable's value (discount and rebate counted) settles it as a partial
// payment by hand does: a balance receivable for the rest. A paid slip that settles nothing (no receivable, one
// already settled, one of a cancelled sale, a bad credit date) and a liquidation of another occurrence (settled by
// hand) are listed in the closing message: the bank credited that money. Reading a file again settles nothing
// twice, and says the file was settled already. A list of the box shows its first 20 lines and the count of the
// rest.
namespace pellurix::retorno {

struct ResultadoBaixaRetorno {
    bool concluida = false; // the unit of work committed
    int baixadas = 0;
    int jaBaixadas = 0; // paid slips whose receivable this very file settled when it was read before
    QList<PagoNaoBaixado> naoBaixados; // in the file's order
    QStringList diferencas; // the balance receivables made: "DIF0101/02 - R$ 40,00"
};

// From the file choice on: the open dialog, then Processa_Arquivo_Retorno. `filial` is the branch the
// credits are booked to.
ResultadoBaixaRetorno Baixa_Arquivo_Retorno(int filial);

// The question, the file read whole and every numeric field the settlement reads checked (a field that is not all
// digits refuses the file, naming line and field), the rights (asked once, before the unit of work), the unit with
// the progress window, then the box of what was done. Every message is shown after the unit ended.
ResultadoBaixaRetorno Processa_Arquivo_Retorno(int filial, const QString& arquivo);

} // namespace pellurix::retorno
