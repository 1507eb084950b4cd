#pragma once

#include "shared/core/Decimal.h"

#include <QString>

class QLineEdit;
class QWidget;

// The fields the settlement dialogs build alike: named edits, money edits and the cash account's name.
namespace pellurix {

// A named edit, read-only when asked.
QLineEdit* Campo_Baixa(const char* nome, QWidget* pai, bool somenteLeitura = false);

// A money edit of the payable settlements: right-aligned, "0,00" to begin with, as Campo_Valor_Sem_Sinal.
QLineEdit* Campo_Valor_Pagar(const char* nome, QWidget* pai);

// A money edit of the settlements, `texto` to begin with: a typed point is the decimal separator, and a minus is
// discarded (no amount typed there is negative: a discount of -10,00 was a surcharge no one asked for).
QLineEdit* Campo_Valor_Sem_Sinal(const char* nome, QWidget* pai, const QString& texto = {});

// The amount typed in an edit ("1.234,56"); zero when it is not a number.
Decimal Valor_Do_Campo(const QLineEdit* campo);

// An amount as the payable settlements show it ("1.234,56").
QString Texto_Valor_Pagar(const Decimal& valor);

// The name of the cash account typed; empty when none is typed or none has that number.
QString Nome_Da_Conta_Caixa(const QString& conta);

} // namespace pellurix
