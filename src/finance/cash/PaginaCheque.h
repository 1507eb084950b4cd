#pragma once

#include "shared/core/Decimal.h"
#include "shared/impressao/RelatorioTexto.h"

#include <QString>
#include <optional>

// The own cheque printed in text mode: 137 columns by 66 lines at 17 cpi and 8 lpi, each item at the line
// and column the branch's "Cheque-" keys give, printed only when its flag is "S".
namespace pellurix {

struct DadosChequeTexto {
    Decimal valor;
    QString nominal;
    QString data; // "dd/MM/yyyy"
};

// The two lines of the amount in words: the first 70 characters and the rest ("#" when nothing is left),
// each followed by a blank and "#" up to 70 characters.
std::pair<QString, QString> Linhas_Extenso_Cheque(const Decimal& valor);

// The page; nothing (after the error box) when a position of the configuration is not an integer.
std::optional<RelatorioTexto> Compoe_Cheque_Texto(const DadosChequeTexto& cheque);

// The text-mode print of the register: the output chooser ("Copia de cheque"), then the page previewed or
// printed. False when cancelled or not composed.
bool Imprime_Cheque_Texto(const DadosChequeTexto& cheque);

} // namespace pellurix
