#pragma once

#include "shared/core/Decimal.h"

#include <QByteArray>
#include <QString>

// The presentation coupon printer: in presentation mode the sale road prints a simulated, clearly
// non-fiscal coupon on a receipt printer, models "MI" and "CI". Everything goes as raw text to the fiscal
// printer's port ("LPT1" when none is set): a COM port to its serial device, an LPT port to the file of
// that name in the program's folder (the printer share or device the installation maps there). Items
// are not printed.
namespace pellurix {

class PainelStatus;

// The header of the model's first coupon of the run (later calls answer true at once); with the column
// titles when asked. False for a model other than "MI" and "CI", and when the printer refuses a line.
bool Abre_Cupom_Apresentacao(const QString& modelo, bool comColunas);
// One line (CR LF appended) with the effects the model's printer knows. False, after the model's box,
// when the port cannot be written.
bool Imprime_Linha_Apresentacao(const QString& modelo, const QString& texto, int tipoLetra, bool italico,
    bool sublinhado, bool expandido, bool negrito);
// Nothing stays open between lines: true for "MI" and "CI", false for another model.
bool Fecha_Porta_Apresentacao(const QString& modelo);
// Whether the header was printed in this run.
bool CabecalhoImpresso();
// A new run as far as the header goes (tests).
void Reinicia_Cabecalho_Apresentacao();

bool Imprime_FormaPagamento_Apresentacao(
    PainelStatus* painel, const QString& nome, const QString& textoExtra, const Decimal& valor);
bool Imprime_Rodape_Apresentacao(PainelStatus* painel);

// Appends the bytes to the fiscal printer's port as the presentation printer reaches it.
bool Grava_Porta_Apresentacao(const QByteArray& bytes);

} // namespace pellurix
