#pragma once

#include <QChar>
#include <QString>

class QLineEdit;

// Key filters and exit checks of the amount edits.
namespace pellurix {

class TRealEdit;

// Rewrites the edit with its value in the money mask of the configuration; false when that fails.
bool Formata_RealEdit_Moeda(TRealEdit* edit);
// Display format "10.d", d the decimals written in the text (2 to 10; 2 without a comma).
void Ajusta_Casas_RealEdit(TRealEdit* edit, const QString& valor);

// Exit check of the purchase screen's amount edits: the text normalised, and cut to n places (with a
// notice, the focus back in the edit) when it has more. A text that is no number raises Erro.
void OnExitEditDecimaisDinamicos(int maximoCasas, QLineEdit* edit);
// The same check, reformatting by the automatic decimals of money.
void OnExitEditDecimaisDinamicos_Auto(int maximoCasas, QLineEdit* edit);

// KeyPress filters: the key that passes, or the null character.
QChar Filtra_Tecla_Numerica(QChar tecla);
QChar Filtra_Tecla_Decimal(QChar tecla, const QString& textoAtual, bool permiteDecimais);

} // namespace pellurix
