#pragma once

#include "shared/core/Decimal.h"

#include <QString>
#include <QStringList>
#include <functional>

// Items sold in fractions of a unit (a pizza in halves, thirds, quarters): one rule for the order screen
// and the restaurant tables.
namespace pellurix {

// The quantity of the next fraction of a whole cut in `n`: 1/n to two places, the third of three thirds
// made 0,34 so that they add up to one. `soma` carries the fractions proposed since the last whole.
Decimal Proxima_Fracao(int n, Decimal& soma);

// The choices of "Pizzaria.Ini" [PIZZARIA] Fracao ("|" between entries); empty when file or key is missing.
QStringList Fracoes_Pizzaria(const QString& arquivoIni);
// The count of an entry: its first character, 1 when it is not a digit.
int Qtde_Da_Fracao(const QString& entrada);

// The dialog "Fração de Itens" (installed by the windows library): the count chosen for the product
// named, 0 when cancelled or when no dialog is installed.
void definirDialogoFracao(std::function<int(const QString& nomeProduto)> dialogo);
int Escolhe_Fracao(const QString& nomeProduto);

} // namespace pellurix
